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

TEST(SplitPattern, CutsAfterTheLastSlash)
{
    struct Case {
        const char* pattern;
        const char* folder;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"*.exe", "", "*.exe"},
        {"sub/*.exe", "sub/", "*.exe"},
        {"/abs/フォルダ/a?", "/abs/フォルダ/", "a?"},
        {"/*", "/", "*"},
        {"dir/", "dir/", ""},
        {"a\\b*", "", "a\\b*"},
    };
    for (const Case& c : cases) {
        const PatternParts parts = SplitPattern(c.pattern);
        EXPECT_EQ(parts.folder, c.folder) << c.pattern;
        EXPECT_EQ(parts.name, c.name) << c.pattern;
    }
}

}  // namespace
}  // namespace rules
