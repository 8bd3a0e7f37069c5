#include "rules/wildcard.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(WildcardMatches, FollowsTheWindowsRules)
{
    const std::vector<MatchCase> cases = {
        // Letters without regard to case, in both directions.
        {"*.exe", "A.EXE", true},
        {"*.EXE", "a.exe", true},
        {"Setup.Exe", "sETUP.eXE", true},
        // Only ASCII letters fold; other bytes must be equal.
        {"Äb", "ÄB", true},
        {"Ä", "ä", false},
        // '*' and backtracking.
        {"*.exe", "a.exe.bak", false},
        {"*.exe", ".exe", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbYcZ", false},
        {"*x", "xxx", true},
        {"*", "noext", true},
        {"*", ".hidden", true},
        // '?' is exactly one character, a Japanese one included.
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "abbc", false},
        {"?.txt", "あ.txt", true},
        {"??.txt", "あ.txt", false},
        {"*??", "あ", false},
        {"*.ex?", "prog.exe", true},
        // The DOS rule: a pattern ending in ".*" also takes names without a dot.
        {"*.*", "noext", true},
        {"*.*", ".hidden", true},
        {"*.*", "a.b.c", true},
        {"setup.*", "setup", true},
        {"setup.*", "SETUP.EXE", true},
        {"setup.*", "setupx", false},
        {"s*.*", "sub", true},
        {"*.e*", "noext", false},
        // No other pattern characters: brackets and backslashes are literal.
        {"[ab]", "a", false},
        {"[ab]", "[ab]", true},
        {"a\\b", "a\\b", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(WildcardMatches(c.pattern, c.name), c.matches)
            << "pattern " << c.pattern << ", name " << c.name;
    }
}

TEST(HasWildcard, SeesStarAndQuestionMark)
{
    EXPECT_TRUE(HasWildcard("*.exe"));
    EXPECT_TRUE(HasWildcard("sub/a?.exe"));
    EXPECT_FALSE(HasWildcard("sub/a.exe"));
    EXPECT_FALSE(HasWildcard("[a].exe"));
}

TEST(SortedIgnoringCase, FoldsLettersToLowerCase)
{
    // Folding to lower case puts '_' (0x5F) before every letter; bytes of Japanese
    // names come after ASCII.
    EXPECT_EQ(SortedIgnoringCase({"b", "あ", "B2", "_x", "c", "A"}),
              (std::vector<std::string>{"_x", "A", "b", "B2", "c", "あ"}));
    // Names that differ only in case come out in the same order from any input order.
    EXPECT_EQ(SortedIgnoringCase({"a.exe", "A.exe", "b"}),
              (std::vector<std::string>{"A.exe", "a.exe", "b"}));
    EXPECT_EQ(SortedIgnoringCase({"b", "A.exe", "a.exe"}),
              (std::vector<std::string>{"A.exe", "a.exe", "b"}));
}

TEST(SplitPattern, CutsAfterTheLastSeparator)
{
    struct Case {
        const PatternSyntax& syntax;
        const char* pattern;
        const char* folder;
        const char* name;
    };
    const PatternSyntax& posix = kPosixPatternSyntax;
    const PatternSyntax& windows = kWindowsPatternSyntax;
    const std::vector<Case> cases = {
        {posix, "*.exe", "", "*.exe"},
        {posix, "sub/*.exe", "sub/", "*.exe"},
        {posix, "/abs/フォルダ/a?", "/abs/フォルダ/", "a?"},
        {posix, "/*", "/", "*"},
        {posix, "dir/", "dir/", ""},
        {posix, "a\\b*", "", "a\\b*"},  // a backslash is part of a Linux name
        {windows, "a\\b*", "a\\", "b*"},
        {windows, "sub/*.exe", "sub/", "*.exe"},
        {windows, "C:*.exe", "C:", "*.exe"},
        {windows, "C:\\ソフト\\*.*", "C:\\ソフト\\", "*.*"},
    };
    for (const Case& c : cases) {
        const PatternParts parts = SplitPattern(c.pattern, c.syntax.separators);
        EXPECT_EQ(parts.folder, c.folder) << c.pattern;
        EXPECT_EQ(parts.name, c.name) << c.pattern;
    }
}

// A name a pattern matched reaches the packer as a file: one that would start with '-'
// gets the current folder in front; any other keeps the form the runtime gives it.
TEST(MatchedName, ANameStartingWithADashIsWrittenAsAFile)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* onLinux;
        const char* onWindows;
    };
    const std::vector<Case> cases = {
        {"", "a.exe", "a.exe", "a.exe"},
        {"", "-d", "./-d", ".\\-d"},
        {"", "--best", "./--best", ".\\--best"},
        {"", "-", "./-", ".\\-"},
        {"", "-x y.exe", "./-x y.exe", ".\\-x y.exe"},
        {"", "a b.exe", "a b.exe", "a b.exe"},
        {"", "a-d", "a-d", "a-d"},
        {"sub/", "-d", "sub/-d", "sub/-d"},
        {"", ".-d", ".-d", ".-d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchedName(c.folder, c.name, kPosixPatternSyntax), c.onLinux) << c.name;
        EXPECT_EQ(MatchedName(c.folder, c.name, kWindowsPatternSyntax), c.onWindows) << c.name;
    }
}

// Arguments against a made-up folder tree: what the packer gets for each word.
TEST(ExpandArguments, PatternsBecomeTheirMatchesEverythingElseStaysAsTyped)
{
    const FolderListing list = [](const std::string& folder) -> std::vector<std::string> {
        if (folder.empty()) return {"b.exe", "-d", "A.EXE", "-x.y", "a b.exe", "readme", ".hidden"};
        if (folder == "sub/") return {"-d", "c.exe"};
        return {};
    };
    using Names = std::vector<std::string>;
    const struct {
        CommandArgument typed;
        Names names;
        bool patternGivable;
    } cases[] = {
        {{"-9", false}, {"-9"}, false},
        {{"-k", false}, {"-k"}, false},  // a typed option stays an option
        {{"*.exe", false}, {"a b.exe", "A.EXE", "b.exe"}, true},
        {{"*", false}, {"./-d", "./-x.y", ".hidden", "a b.exe", "A.EXE", "b.exe", "readme"}, false},
        {{"*.*", false}, {"./-d", "./-x.y", ".hidden", "a b.exe", "A.EXE", "b.exe", "readme"}, false},
        {{"-*", false}, {"./-d", "./-x.y"}, false},
        {{"sub/*", false}, {"sub/-d", "sub/c.exe"}, true},
        {{"*.exe", true}, {"*.exe"}, false},  // quoted: taken literally
        {{"*.zip", false}, {"*.zip"}, false},  // no match: as typed
        {{"nosuch/*", false}, {"nosuch/*"}, false},
        {{"a.exe", false}, {"a.exe"}, false},
    };
    for (const auto& c : cases) {
        const std::vector<ExpandedArgument> expanded =
            ExpandArguments({c.typed}, list, kPosixPatternSyntax);
        ASSERT_EQ(expanded.size(), 1u);
        EXPECT_EQ(expanded[0].typed, c.typed);
        EXPECT_EQ(expanded[0].names, c.names) << c.typed.text;
        EXPECT_EQ(expanded[0].patternGivable, c.patternGivable) << c.typed.text;
    }
    const std::vector<ExpandedArgument> all = ExpandArguments(
        {{"-9", false}, {"*.exe", false}, {"x", true}}, list, kWindowsPatternSyntax);
    EXPECT_EQ(PackerArguments(all), (Names{"-9", "a b.exe", "A.EXE", "b.exe", "x"}));
    EXPECT_EQ(PackerArguments(ExpandArguments({{"-*", false}}, list, kWindowsPatternSyntax)),
              (Names{".\\-d", ".\\-x.y"}));
}

}  // namespace
}  // namespace rules
