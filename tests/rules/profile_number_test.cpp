/*
 * Checks rules::ParseProfileInteger against tables of text and expected int, where a refused text
 * must return the default passed in. The decimal rows cover signs, leading spaces, leading zeros
 * and both ends of the int range. The hex rows cover the prefixes 0x, 0X, x, X and $, and read the
 * digits as a 32-bit pattern. The refused rows cover trailing text, tabs, signs before a hex
 * prefix and values that need more than 32 bits.
 */
#include "rules/profile_number.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDef = 4711;  // produced by no valid row below

struct Row {
    const char* text;
    int expected;
};

class ParseProfileIntegerTest : public testing::TestWithParam<Row> {};

TEST_P(ParseProfileIntegerTest, ReadsByTheNumberRule)
{
    const Row& row = GetParam();
    // The text is printed in quotes so that the blanks in rows like "  7" or "7 " show in a
    // failure message.
    EXPECT_EQ(rules::ParseProfileInteger(row.text, kDef), row.expected) << '"' << row.text << '"';
}

// The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
// Leading zeros do not count toward overflow, so 21 digits still give the highest int.
INSTANTIATE_TEST_SUITE_P(Decimal, ParseProfileIntegerTest,
                         testing::Values(Row{"0", 0}, Row{"2", 2}, Row{"-1", -1},
                                         Row{"-10", -10}, Row{"+5", 5}, Row{"  7", 7},
                                         Row{"007", 7}, Row{"-0", 0}, Row{"245", 245},
                                         Row{"2147483647", 2147483647},
                                         Row{"-2147483648", -2147483647 - 1},
                                         Row{"000000000002147483647", 2147483647},
                                         Row{"-00000000002147483648", -2147483647 - 1}));

// Hex digits fill a 32-bit pattern, so 0xFFFFFFFF gives -1 and 0x80000000 gives the lowest int.
// Zeros before them are ignored, so "$000000000FFFFFFFF" also gives -1.
INSTANTIATE_TEST_SUITE_P(Hex, ParseProfileIntegerTest,
                         testing::Values(Row{"0x20", 32}, Row{"$20", 32}, Row{"x20", 32},
                                         Row{"X20", 32}, Row{"0X20", 32}, Row{"0xff", 255},
                                         Row{"$aBc", 0xABC}, Row{"  $10", 16},
                                         Row{"0xFFFFFFFF", -1}, Row{"$ffffffff", -1},
                                         Row{"x7FFFFFFF", 2147483647},
                                         Row{"0x80000000", -2147483647 - 1},
                                         Row{"0x000000001", 1}, Row{"$000000000FFFFFFFF", -1},
                                         Row{"0x0", 0}));

// Leading spaces are allowed but a leading tab or any trailing blank is not. "0x100000000" and
// "$123456789" are refused because they need more than 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Refused, ParseProfileIntegerTest,
    testing::Values(Row{"", kDef}, Row{" ", kDef}, Row{"12abc", kDef}, Row{"7 ", kDef},
                    Row{"true", kDef}, Row{"-", kDef}, Row{"+", kDef}, Row{"+-1", kDef},
                    Row{"- 1", kDef}, Row{"\t7", kDef}, Row{"1.5", kDef}, Row{"1e3", kDef},
                    Row{"2147483648", kDef}, Row{"-2147483649", kDef},
                    Row{"99999999999999999999", kDef}, Row{"-0x1", kDef}, Row{"+$1", kDef},
                    Row{"0x-1", kDef}, Row{"0x100000000", kDef}, Row{"$123456789", kDef},
                    Row{"x", kDef}, Row{"$", kDef}, Row{"0x", kDef}, Row{"0X", kDef},
                    Row{"0xg", kDef}, Row{"00x1", kDef}, Row{"0x1 ", kDef}, Row{"$ 1", kDef}));

// Shows that the default is returned as given, 0 included, with no fixed value meaning failure.
TEST(ParseProfileInteger, ReturnsTheGivenDefault)
{
    EXPECT_EQ(rules::ParseProfileInteger("x", -3), -3);
    EXPECT_EQ(rules::ParseProfileInteger("x", 0), 0);
}

}  // namespace
