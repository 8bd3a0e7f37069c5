#include "rules/wildcard.h"
#include "rules/packer_arguments.h"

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
        // Beyond ASCII too, as the system folds them: Latin, Greek, Cyrillic, full width.
        {"é*.exe", "Écran.exe", true},
        {"Äb", "äB", true},
        {"σ*", "Σοφία", true},
        {"д?.exe", "ДА.exe", true},
        {"ａ*.exe", "Ａpp.exe", true},
        {"ä", "a", false},
        {"ß", "ss", false},  // one character is never two
        // '*' and backtracking.
        {"*.exe", "a.exe.bak", false},
        {"*.exe", ".exe", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbYcZ", false},
        {"*x", "xxx", true},
        {"*", "noext", true},
        {"*", ".hidden", true},  // no dot rule on Windows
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
        // And one ending in ".": the names without a dot.
        {"*.", "noext", true},
        {"*.", "a.exe", false},
        {"*.", "dotted.", true},
        {"n*.", "noext", true},
        {"n*.", "other", false},
        // No other pattern characters: brackets and backslashes are literal.
        {"[ab]", "a", false},
        {"[ab]", "[ab]", true},
        {"a\\b", "a\\b", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(WildcardMatches(c.pattern, c.name, kWindowsPatternSyntax), c.matches)
            << "pattern " << c.pattern << ", name " << c.name;
    }
}

// Linux: the same rules, but a name starting with '.' needs a pattern starting with '.',
// and bytes that are no UTF-8 stand for themselves.
TEST(WildcardMatches, OnLinuxADotNameNeedsADotPattern)
{
    const std::vector<MatchCase> cases = {
        {"*", ".hidden", false},
        {"*.exe", ".hidden.exe", false},
        {"?hidden", ".hidden", false},
        {"*.*", ".hidden", false},
        {".*", ".hidden", true},
        {".h*", ".hidden", true},
        {"*", "a.hidden", true},
        {"*.", "noext", true},
        {"*.*", "noext", true},
        {"é*.exe", "Écran.exe", true},
        {"?.exe", "\xff.exe", true},
        {"\xfe*", "\xfe\xff", true},
        {"\xfe*", "\xff\xfe", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(WildcardMatches(c.pattern, c.name, kPosixPatternSyntax), c.matches)
            << "pattern " << c.pattern << ", name " << c.name;
    }
}

// Linux: a '*' or '?' typed inside quotes is the name's own character.
TEST(WildcardsOf, QuotedOnesAreLiteralOnLinuxOnly)
{
    struct Case {
        const char* typed;
        std::vector<std::size_t> onLinux;
        std::vector<std::size_t> onWindows;
    };
    const std::vector<Case> cases = {
        {"*.exe", {0}, {0}},
        {R"("*.exe")", {}, {0}},
        {R"("my progs"/*.exe)", {9}, {9}},
        {R"("my*"/*.exe)", {4}, {2, 4}},
        {R"(a"?"?)", {2}, {1, 2}},
        {"plain", {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<CommandArgument> args = SplitArguments(c.typed);
        ASSERT_EQ(args.size(), 1u) << c.typed;
        EXPECT_EQ(WildcardsOf(args[0], kPosixPatternSyntax), c.onLinux) << c.typed;
        EXPECT_EQ(WildcardsOf(args[0], kWindowsPatternSyntax), c.onWindows) << c.typed;
    }
    // Matched by where its wildcards are: "a*" with a literal '*' is that name alone.
    EXPECT_TRUE(WildcardMatchesAt("a*", {}, "a*", kPosixPatternSyntax));
    EXPECT_FALSE(WildcardMatchesAt("a*", {}, "ab", kPosixPatternSyntax));
    EXPECT_TRUE(WildcardMatchesAt("a*?", {2}, "a*b", kPosixPatternSyntax));
    EXPECT_FALSE(WildcardMatchesAt("a*?", {2}, "abb", kPosixPatternSyntax));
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
        {"-x/", "q.exe", "./-x/q.exe", ".\\-x/q.exe"},
        {"-x\\", "q.exe", "./-x\\q.exe", ".\\-x\\q.exe"},
        {"", ".-d", ".-d", ".-d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchedName(c.folder, c.name, kPosixPatternSyntax), c.onLinux) << c.name;
        EXPECT_EQ(MatchedName(c.folder, c.name, kWindowsPatternSyntax), c.onWindows) << c.name;
    }
}

// Arguments against a made-up folder tree: what the packer gets for each word.
TEST(ExpandArguments, PatternsBecomeTheirFilesEverythingElseStaysAsTyped)
{
    const FolderListing list = [](const std::string& folder) -> std::vector<FolderEntry> {
        if (folder.empty())
            return {{"b.exe"}, {"-d"}, {"A.EXE"}, {"-x.y"}, {"a b.exe"}, {"readme"}, {".hidden.exe"},
                    {"folder.exe", false}, {"dir", false}, {"star*.exe"}, {"Écran.exe"}};
        if (folder == "sub/") return {{"-d"}, {"c.exe"}};
        if (folder == "my progs/" || folder == "-x/" || folder == "-x\\") return {{"q.exe"}, {"r.txt"}};
        return {};
    };
    using Names = std::vector<std::string>;
    const struct {
        const char* typed;
        const PatternSyntax& syntax;
        Names names;
        bool pattern;
        bool matched;
    } cases[] = {
        {"-9", kPosixPatternSyntax, {"-9"}, false, false},
        {"-k", kPosixPatternSyntax, {"-k"}, false, false},  // a typed option stays an option
        {"*.exe", kPosixPatternSyntax, {"a b.exe", "A.EXE", "b.exe", "star*.exe", "Écran.exe"}, true, true},
        {"*.exe", kWindowsPatternSyntax, {".hidden.exe", "a b.exe", "A.EXE", "b.exe", "star*.exe", "Écran.exe"}, true, true},
        {"*", kPosixPatternSyntax, {"./-d", "./-x.y", "a b.exe", "A.EXE", "b.exe", "readme", "star*.exe", "Écran.exe"}, true, true},
        {".*", kPosixPatternSyntax, {".hidden.exe"}, true, true},
        {"-*", kPosixPatternSyntax, {"./-d", "./-x.y"}, true, true},
        {"*.", kPosixPatternSyntax, {"./-d", "readme"}, true, true},
        {"é*", kWindowsPatternSyntax, {"Écran.exe"}, true, true},
        {"sub/*", kPosixPatternSyntax, {"sub/-d", "sub/c.exe"}, true, true},
        {"-x/*.exe", kPosixPatternSyntax, {"./-x/q.exe"}, true, true},
        {"-x\\*.exe", kWindowsPatternSyntax, {".\\-x\\q.exe"}, true, true},
        {R"("my progs"/*.exe)", kPosixPatternSyntax, {"my progs/q.exe"}, true, true},
        {R"("my progs/*.exe")", kWindowsPatternSyntax, {"my progs/q.exe"}, true, true},
        // Quoted on Linux: the name's own '*'.
        {R"("star*.exe")", kPosixPatternSyntax, {"star*.exe"}, false, false},
        {R"("*.exe")", kPosixPatternSyntax, {"*.exe"}, false, false},
        {R"(star"*".exe)", kPosixPatternSyntax, {"star*.exe"}, false, false},
        // Folders never match.
        {"folder.*", kWindowsPatternSyntax, {"folder.*"}, true, false},
        {"d*", kPosixPatternSyntax, {"d*"}, true, false},
        // No match: as typed, and said so.
        {"*.zip", kPosixPatternSyntax, {"*.zip"}, true, false},
        {"nosuch/*", kPosixPatternSyntax, {"nosuch/*"}, true, false},
        {"s*/c.exe", kPosixPatternSyntax, {"s*/c.exe"}, true, false},  // a wildcard in a folder
        {"a.exe", kPosixPatternSyntax, {"a.exe"}, false, false},
    };
    for (const auto& c : cases) {
        const std::vector<CommandArgument> typed = SplitArguments(c.typed);
        ASSERT_EQ(typed.size(), 1u);
        const std::vector<ExpandedArgument> expanded = ExpandArguments(typed, list, c.syntax);
        ASSERT_EQ(expanded.size(), 1u);
        EXPECT_EQ(expanded[0].typed, typed[0]);
        EXPECT_EQ(expanded[0].names, c.names) << c.typed;
        EXPECT_EQ(expanded[0].pattern, c.pattern) << c.typed;
        EXPECT_EQ(expanded[0].matched, c.matched) << c.typed;
    }
    const std::vector<ExpandedArgument> all =
        ExpandArguments(SplitArguments(R"(-9 *.exe "x")"), list, kWindowsPatternSyntax);
    EXPECT_EQ(PackerArguments(all), (Names{"-9", ".hidden.exe", "a b.exe", "A.EXE", "b.exe", "star*.exe", "Écran.exe", "x"}));
    EXPECT_EQ(PackerArguments(ExpandArguments({{"-*", false, {}}}, list, kWindowsPatternSyntax)),
              (Names{".\\-d", ".\\-x.y"}));
}

}  // namespace
}  // namespace rules
