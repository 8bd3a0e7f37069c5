#include "rules/profile_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace {

using rules::ReadProfileString;
using rules::WriteProfileString;

struct ReadRow {
    const char* what;
    std::string content;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

class ReadProfileStringTest : public testing::TestWithParam<ReadRow> {};

TEST_P(ReadProfileStringTest, FindsTheValue)
{
    const ReadRow& row = GetParam();
    EXPECT_EQ(ReadProfileString(row.content, row.section, row.key), row.expected);
}

// Reading from where the section starts, as several reads of one section do.
TEST_P(ReadProfileStringTest, FindsTheValueFromItsSectionOn)
{
    const ReadRow& row = GetParam();
    const std::size_t at = rules::FindProfileSection(row.content, row.section);
    const std::optional<std::string> value =
        at == std::string::npos
            ? std::nullopt
            : ReadProfileString(std::string_view(row.content).substr(at), row.section, row.key);
    EXPECT_EQ(value, row.expected);
}

const std::string kFile =
    "; Kelpra\r\n"
    "Left=1\r\n"  // before any section: belongs to none
    "[Other]\r\n"
    "Left=2\r\n"
    "\r\n"
    "[Main]\r\n"
    "Left=245\r\n"
    "Top=131\r\n"
    "[Last]\r\n"
    "Top=3";

INSTANTIATE_TEST_SUITE_P(
    Rows, ReadProfileStringTest,
    testing::Values(
        ReadRow{"in its own section", kFile, "Main", "Left", "245"},
        ReadRow{"other section", kFile, "Other", "Left", "2"},
        ReadRow{"last line without ending", kFile, "Last", "Top", "3"},
        ReadRow{"key of another section", kFile, "Last", "Left", std::nullopt},
        ReadRow{"missing section", kFile, "None", "Left", std::nullopt},
        ReadRow{"missing key", kFile, "Main", "Width", std::nullopt},
        ReadRow{"empty content", "", "Main", "Left", std::nullopt},
        ReadRow{"section name case", "[main]\nLeft=1\n", "Main", "Left", "1"},
        ReadRow{"asked in other case", "[Main]\nLeft=1\n", "MAIN", "LEFT", "1"},
        ReadRow{"key name case", "[MAIN]\nleft=1\n", "Main", "Left", "1"},
        ReadRow{"LF line ends", "[Main]\nTop=5\nLeft=6\n", "Main", "Left", "6"},
        ReadRow{"blanks around =", "[Main]\n  Left \t=  12 \t\r\n", "Main", "Left", "12"},
        ReadRow{"blanks in header", "  [  Main\t]  \nLeft=1\n", "Main", "Left", "1"},
        ReadRow{"text after ]", "[Main] x\nLeft=1\n", "Main", "Left", "1"},
        ReadRow{"asked with blanks", "[Main]\nLeft=1\n", " Main ", " Left ", "1"},
        ReadRow{"empty value", "[Main]\nLeft=\n", "Main", "Left", ""},
        ReadRow{"second = is value", "[Main]\nLeft=a=b\n", "Main", "Left", "a=b"},
        ReadRow{"double quotes", "[Main]\nLeft=\" 7 \"\n", "Main", "Left", " 7 "},
        ReadRow{"single quotes", "[Main]\nLeft='7'\n", "Main", "Left", "7"},
        ReadRow{"empty quotes", "[Main]\nLeft=\"\"\n", "Main", "Left", ""},
        ReadRow{"unpaired quote", "[Main]\nLeft=\"7\n", "Main", "Left", "\"7"},
        ReadRow{"mixed quotes", "[Main]\nLeft=\"7'\n", "Main", "Left", "\"7'"},
        ReadRow{"lone quote", "[Main]\nLeft=\"\n", "Main", "Left", "\""},
        ReadRow{"comment", "[Main]\n;Left=1\n", "Main", "Left", std::nullopt},
        ReadRow{"indented comment", "[Main]\n  ; Left=1\nLeft=2\n", "Main", "Left", "2"},
        ReadRow{"line without =", "[Main]\nLeft\nLeft=3\n", "Main", "Left", "3"},
        ReadRow{"duplicate key: first", "[Main]\nLeft=1\nLeft=2\n", "Main", "Left", "1"},
        // Only the first section of a name is searched.
        ReadRow{"duplicate section", "[Main]\nTop=1\n[main]\nLeft=2\n", "Main", "Left",
                std::nullopt},
        ReadRow{"unclosed header is no section", "[Main]\n[Other\nLeft=1\n", "Main", "Left",
                "1"},
        ReadRow{"header inside a line is none", "x [Main]\nLeft=1\n", "Main", "Left",
                std::nullopt},
        ReadRow{"header after a lone CR is none", "x\r[Main]\nLeft=1\n", "Main", "Left",
                std::nullopt},
        ReadRow{"header after other brackets", "[x\n a[b]\n\v[Main] x\nLeft=1", "Main",
                "Left", "1"},
        ReadRow{"key in a section that only looks alike", "[Main=1]\nLeft=1\n", "Main", "Left",
                std::nullopt},
        ReadRow{"prefix of a name", "[Main2]\nLeft=1\n[Main]\nLeft2=2\n", "Main", "Left",
                std::nullopt},
        ReadRow{"UTF-8 bytes kept", "[Main]\nName=ケルプラ\n", "Main", "Name", "ケルプラ"}),
    [](const testing::TestParamInfo<ReadRow>& info) {
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ReadProfileString, CutsLongValues)
{
    const std::string value(3000, '7');
    const auto read = ReadProfileString("[Main]\nLeft=" + value + "\n", "Main", "Left");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, value.substr(0, rules::kProfileValueMax));
}

TEST(WriteProfileString, CreatesTheFileKeyByKey)
{
    std::string file;
    file = WriteProfileString(file, "Main", "Left", "245");
    file = WriteProfileString(file, "Main", "Top", "131");
    file = WriteProfileString(file, "Main", "Height", "400");
    file = WriteProfileString(file, "Main", "Width", "520");
    file = WriteProfileString(file, "Main", "EditFileNameAdd", "0");
    EXPECT_EQ(file, "[Main]\nLeft=245\nTop=131\nHeight=400\nWidth=520\nEditFileNameAdd=0\n");

    // Writing them again in the same order changes nothing but the values.
    file = WriteProfileString(file, "Main", "Left", "-10");
    file = WriteProfileString(file, "Main", "EditFileNameAdd", "1");
    EXPECT_EQ(file, "[Main]\nLeft=-10\nTop=131\nHeight=400\nWidth=520\nEditFileNameAdd=1\n");
}

TEST(WriteProfileString, ReplacesOnlyTheValue)
{
    const std::string before =
        "; comment\r\n"
        "\r\n"
        "[Other]\r\n"
        "Left=2\r\n"
        "  \r\n"
        "[mAiN]\r\n"
        "  lEFT = 10  \r\n"
        "Top=\"131\"\r\n"
        "junk line\r\n"
        "\r\n"
        "[Last]\r\n"
        "x=y\r\n";
    std::string after = WriteProfileString(before, "Main", "Left", "245");
    after = WriteProfileString(after, "Main", "Top", "7");
    EXPECT_EQ(after,
              "; comment\r\n"
              "\r\n"
              "[Other]\r\n"
              "Left=2\r\n"
              "  \r\n"
              "[mAiN]\r\n"
              "  lEFT = 245\r\n"
              "Top=7\r\n"
              "junk line\r\n"
              "\r\n"
              "[Last]\r\n"
              "x=y\r\n");
    EXPECT_EQ(ReadProfileString(after, "Main", "Left"), "245");
    EXPECT_EQ(ReadProfileString(after, "Other", "Left"), "2");
}

TEST(WriteProfileString, EmptyValueIsReplaced)
{
    EXPECT_EQ(WriteProfileString("[Main]\nLeft=\nTop=1\n", "Main", "Left", "5"),
              "[Main]\nLeft=5\nTop=1\n");
    EXPECT_EQ(WriteProfileString("[Main]\nLeft=  \nTop=1\n", "Main", "Left", "5"),
              "[Main]\nLeft=5\nTop=1\n");
}

TEST(WriteProfileString, FirstOfDuplicateKeysIsWritten)
{
    const std::string after = WriteProfileString("[Main]\nLeft=1\nLeft=2\n", "Main", "Left", "3");
    EXPECT_EQ(after, "[Main]\nLeft=3\nLeft=2\n");
    EXPECT_EQ(ReadProfileString(after, "Main", "Left"), "3");
}

TEST(WriteProfileString, FirstOfDuplicateSectionsGetsTheNewKey)
{
    const std::string after =
        WriteProfileString("[Main]\nTop=1\n[Main]\nLeft=2\n", "Main", "Left", "3");
    EXPECT_EQ(after, "[Main]\nTop=1\nLeft=3\n[Main]\nLeft=2\n");
    EXPECT_EQ(ReadProfileString(after, "Main", "Left"), "3");
}

TEST(WriteProfileString, NewKeyLandsInsideItsSection)
{
    // After the last non-blank line of the section, before the blank lines that part it
    // from the next one.
    EXPECT_EQ(WriteProfileString("[A]\na=1\n[Main]\nLeft=1\n; note\n\n\n[B]\nb=2\n", "Main",
                                 "Top", "2"),
              "[A]\na=1\n[Main]\nLeft=1\n; note\nTop=2\n\n\n[B]\nb=2\n");
    // A section with nothing but its header.
    EXPECT_EQ(WriteProfileString("[Main]\n\n[B]\n", "Main", "Top", "2"),
              "[Main]\nTop=2\n\n[B]\n");
    EXPECT_EQ(WriteProfileString("[Main]\r\n[B]\r\n", "main", "Top", "2"),
              "[Main]\r\nTop=2\r\n[B]\r\n");
}

TEST(WriteProfileString, NewSectionGoesAtTheEnd)
{
    EXPECT_EQ(WriteProfileString("[Other]\nx=1\n", "Main", "Left", "5"),
              "[Other]\nx=1\n[Main]\nLeft=5\n");
    EXPECT_EQ(WriteProfileString("[Other]\r\nx=1\r\n\r\n", "Main", "Left", "5"),
              "[Other]\r\nx=1\r\n\r\n[Main]\r\nLeft=5\r\n");
    // A key before any section is no key of "Main".
    EXPECT_EQ(WriteProfileString("Left=1\n", "Main", "Left", "5"), "Left=1\n[Main]\nLeft=5\n");
}

TEST(WriteProfileString, FileWithoutFinalLineBreak)
{
    // The value on the unended last line is replaced, and the line stays unended.
    EXPECT_EQ(WriteProfileString("[Main]\r\nLeft=1", "Main", "Left", "2"), "[Main]\r\nLeft=2");
    // A line added after it ends the old last line first.
    EXPECT_EQ(WriteProfileString("[Main]\r\nLeft=1", "Main", "Top", "2"),
              "[Main]\r\nLeft=1\r\nTop=2\r\n");
    EXPECT_EQ(WriteProfileString("[Other]", "Main", "Top", "2"), "[Other]\n[Main]\nTop=2\n");
    EXPECT_EQ(WriteProfileString("[Main]", "Main", "Top", "2"), "[Main]\nTop=2\n");
}

TEST(WriteProfileString, LineEndsFollowTheFirstLine)
{
    EXPECT_EQ(WriteProfileString("[A]\r\n", "Main", "Left", "1"), "[A]\r\n[Main]\r\nLeft=1\r\n");
    EXPECT_EQ(WriteProfileString("[A]\n", "Main", "Left", "1"), "[A]\n[Main]\nLeft=1\n");
}

}  // namespace
