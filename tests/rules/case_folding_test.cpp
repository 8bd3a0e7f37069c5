/*
 * Tests the case folding of single code points: FoldCase maps a letter to its folded form, and
 * SameLetterFolded compares two letters after folding.
 */
#include "rules/case_folding.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

TEST(FoldCase, OneLetterOneFold)
{
    // Final sigma, long s and the Kelvin sign fold into ordinary letters, and capital sharp s
    // folds to ß. İ is left as it is, and full-width letters fold within the full-width range.
    const struct {
        char32_t letter;
        char32_t folded;
    } cases[] = {
        {U'A', U'a'}, {U'z', U'z'}, {U'0', U'0'}, {U'É', U'é'}, {U'Ā', U'ā'}, {U'ā', U'ā'},
        {U'Σ', U'σ'}, {U'ς', U'σ'}, {U'Д', U'д'}, {U'Ａ', U'ａ'}, {U'Ｚ', U'ｚ'},
        {U'ẞ', U'ß'}, {U'ß', U'ß'}, {U'İ', U'İ'}, {U'K', U'k'},  // Kelvin sign
        {U'ſ', U's'}, {U'ｱ', U'ｱ'}, {U'あ', U'あ'}, {U'𐐀', U'𐐨'}, {0x10FFFF, 0x10FFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldCase(c.letter), c.folded) << static_cast<unsigned>(c.letter);
    // Folding twice is folding once.
    for (char32_t c = 0; c < 0x20000; ++c) ASSERT_EQ(FoldCase(FoldCase(c)), FoldCase(c)) << static_cast<unsigned>(c);
}

TEST(SameLetterFolded, BothWays)
{
    EXPECT_TRUE(SameLetterFolded(U'é', U'É'));
    EXPECT_TRUE(SameLetterFolded(U'É', U'é'));
    EXPECT_TRUE(SameLetterFolded(U'ａ', U'Ａ'));
    // Folding never joins a full-width letter with its ASCII form, nor an accented letter with its
    // base.
    EXPECT_FALSE(SameLetterFolded(U'a', U'ａ'));
    EXPECT_FALSE(SameLetterFolded(U'e', U'é'));
}

}  // namespace
}  // namespace rules
