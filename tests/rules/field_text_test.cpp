/*
 * Tests SingleLineText, which turns each line break into one blank and keeps every other byte. It
 * also tests HoldsOnlyBlanks, which accepts only spaces, tabs and ideographic spaces.
 */
#include "rules/field_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SingleLineText, EachLineBreakBecomesOneBlank)
{
    // CR LF counts as a single break, but LF followed by CR counts as two. A NUL byte inside the
    // text is carried through.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a.exe b.exe", "a.exe b.exe"},
        {"a.exe\nb.exe", "a.exe b.exe"},
        {"a.exe\r\nb.exe", "a.exe b.exe"},
        {"a.exe\rb.exe", "a.exe b.exe"},
        {"a\n\rb", "a  b"},  // LF then CR: two breaks
        {"a\r\n\r\nb", "a  b"},
        {"\r\n", " "},
        {"a\tb\x01", "a\tb\x01"},  // other control bytes stay
        {"圧縮\n.exe", "圧縮 .exe"},
        {std::string("a\0b\nc", 5), std::string("a\0b c", 5)},
    };
    for (const auto& [text, single] : cases) EXPECT_EQ(rules::SingleLineText(text), single) << text;
}

TEST(HoldsOnlyBlanks, SpacesTabsAndIdeographicSpacesNameNothing)
{
    // The cut sequence "\xe3\x80" is only the start of U+3000, so it does not count as a blank.
    const std::pair<std::string, bool> cases[] = {
        {"", true},          {" ", true},       {"\t \t", true},   {"\u3000", true},
        {" \u3000\t", true}, {"a", false},      {" a ", false},    {"\"\"", false},
        {"\u3001", false},   {"\xe3\x80", false}, {"\n", false},
    };
    for (const auto& [text, blank] : cases) EXPECT_EQ(rules::HoldsOnlyBlanks(text), blank) << text;
}

}  // namespace
