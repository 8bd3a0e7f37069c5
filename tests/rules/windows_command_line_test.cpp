/*
 * Checks the Windows-style command-line rules against tables of cases. SplitArguments must give,
 * for each line, the exact arguments: their text, whether quoting was seen and where quoted
 * wildcards sit. QuoteArgument must write each text so that SplitArguments gives it back unchanged
 * as a single argument. CloseOpenQuote must close any quote a field leaves open, so that a name
 * added after a blank becomes an argument of its own and the earlier arguments keep their text.
 */
#include "rules/windows_command_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace rules {

// Lets failures print the arguments readably.
void PrintTo(const CommandArgument& arg, std::ostream* os)
{
    *os << (arg.quoted ? "quoted " : "plain ") << '[' << arg.text << ']';
    // Each quoted wildcard's index is printed on its own, so a failure shows which positions
    // differ.
    for (std::size_t at : arg.quotedWildcards) *os << " quoted wildcard at " << at;
}

namespace {

CommandArgument Plain(const char* text)
{
    return {text, false, {}};
}

// Wildcard positions are indices into the argument's text after splitting, such as {0, 2} for *.*
// written inside quotes.
CommandArgument Quoted(const char* text, std::vector<std::size_t> wildcards = {})
{
    return {text, true, std::move(wildcards)};
}

struct SplitCase {
    const char* what;
    std::string line;
    std::vector<CommandArgument> expected;
};

TEST(SplitArguments, FollowsTheWindowsRuntimeRules)
{
    const std::vector<SplitCase> cases = {
        {"empty line", "", {}},
        {"only blanks and tabs", " \t  ", {}},
        {"blanks and tabs separate, runs of them count once",
         " a\tb  \t c \t",
         {Plain("a"), Plain("b"), Plain("c")}},
        {"quoted argument with blanks", R"("a b" c)",
         {Quoted("a b"), Plain("c")}},
        {"quotes in the middle of an argument", R"(a"b c"d)",
         {Quoted("ab cd")}},
        {"lone quote pair is an empty argument", R"("" x "")",
         {Quoted(""), Plain("x"), Quoted("")}},
        {"doubled quote inside quotes is a literal quote", R"("a""b c" d)",
         {Quoted(R"(a"b c)"), Plain("d")}},
        {"four quotes give one quote", R"("""")", {Quoted(R"(")")}},
        {"unterminated quote runs to the end", R"("a b)", {Quoted("a b")}},
        {"backslashes not before a quote are literal", R"(a\\b c\d)",
         {Plain(R"(a\\b)"), Plain(R"(c\d)")}},
        {"one backslash before a quote: literal quote, no quoting", R"(a\"b c)",
         {Plain(R"(a"b)"), Plain("c")}},
        {"two backslashes before a quote: one backslash, quoting starts", R"(a\\"b c")",
         {Quoted(R"(a\b c)")}},
        {"three backslashes before a quote: backslash and literal quote", R"(a\\\"b)",
         {Plain(R"(a\"b)")}},
        {"four backslashes before a quote", R"(a\\\\"b c")",
         {Quoted(R"(a\\b c)")}},
        {"trailing backslash of an unquoted argument", R"(C:\dir\)",
         {Plain(R"(C:\dir\)")}},
        {"doubled trailing backslash before a closing quote", R"("C:\my dir\\" x)",
         {Quoted(R"(C:\my dir\)"), Plain("x")}},
        {"single trailing backslash escapes the closing quote", R"("C:\my dir\" x)",
         {Quoted(R"(C:\my dir" x)")}},
        {"Japanese names, quoted and not", R"("ファイル 1.exe" 日本.exe)",
         {Quoted("ファイル 1.exe"), Plain("日本.exe")}},
        {"names starting with a dash stay arguments", R"(-- -file.exe "-x y")",
         {Plain("--"), Plain("-file.exe"), Quoted("-x y")}},
        {"shell characters are ordinary", R"(; touch $(x) `y` | &)",
         {Plain(";"), Plain("touch"), Plain("$(x)"), Plain("`y`"), Plain("|"),
          Plain("&")}},
        {"a quoted wildcard's place is kept", R"("*.*" *.*)",
         {Quoted("*.*", {0, 2}), Plain("*.*")}},
        {"only those inside the quotes", R"("my progs"/*.exe a"?"?)",
         {Quoted("my progs/*.exe"), Quoted("a??", {1})}},
    };
    for (const SplitCase& c : cases) {
        // The comparison covers the whole vector, so the quoted flag and the wildcard positions
        // must match as well as the text.
        EXPECT_EQ(SplitArguments(c.line), c.expected) << c.what << ": " << c.line;
    }
}

// Every argument written by QuoteArgument comes back as itself, quoted where the runtime
// would otherwise split or expand it; plain names stay as they are.
TEST(QuoteArgument, ComesBackExactlyAndNeverExpanded)
{
    // The ideographic space U+3000 is neither a blank nor a tab, so that name stays unquoted,
    // while the ordinary space in the case before it forces quotes.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"a.exe", "a.exe"},
        {"-9", "-9"},
        {".\\-d", ".\\-d"},
        {"C:\\dir\\", "C:\\dir\\"},
        {"", R"("")"},
        {"a b.exe", R"("a b.exe")"},
        {"a\tb", "\"a\tb\""},
        {"*.exe", R"("*.exe")"},
        {"what?.exe", R"("what?.exe")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(C:\my dir\)", R"("C:\my dir\\")"},
        {R"(a\"b)", R"("a\\\"b")"},
        {"圧縮 ツール.exe", R"("圧縮 ツール.exe")"},
        {"圧縮\u3000ツール.exe", "圧縮\u3000ツール.exe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteArgument(c.text), c.written) << c.text;
        // The leading "x " supplies a known first argument, so the written text must come back as
        // exactly one more argument, at index 1. The empty text, written as "", is also checked
        // this way.
        const std::vector<CommandArgument> back = SplitArguments("x " + QuoteArgument(c.text));
        // ASSERT ends the test on a wrong count, so back[1] is never read out of range.
        ASSERT_EQ(back.size(), 2u) << c.text;
        EXPECT_EQ(back[1].text, c.text);
        // Each '*' and '?' inside the quotes: a name's own on Linux.
        std::vector<std::size_t> wildcards;
        // Each '*' and '?' in a case is expected inside quotes, since QuoteArgument quotes any
        // text that contains them. For example, what?.exe expects {4} and *.exe expects {0}.
        for (std::size_t i = 0; c.text[i] != '\0'; ++i)
            if (c.text[i] == '*' || c.text[i] == '?') wildcards.push_back(i);
        EXPECT_EQ(back[1].quotedWildcards, wildcards) << c.text;
    }
}

// A field that leaves a quote open is closed before a name is added, so that the name
// stays whole.
TEST(CloseOpenQuote, ClosesWhatIsOpenAndKeepsItsBackslashes)
{
    const struct {
        const char* text;
        const char* closed;
    } cases[] = {
        {"", ""},
        {"x.exe", "x.exe"},
        {R"(x.exe")", R"(x.exe"")"},
        {R"("a b.exe")", R"("a b.exe")"},
        {R"("a b.exe)", R"("a b.exe")"},
        {R"("a b.exe )", R"("a b.exe ")"},
        {R"("C:\my dir\)", R"("C:\my dir\\")"},
        {R"("C:\my dir\\)", R"("C:\my dir\\\\")"},
        {R"(a\"b)", R"(a\"b)"},    // an escaped quote opens nothing
        {R"("a""b)", R"("a""b")"},  // "" inside quotes: still open
        {"x ", "x "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CloseOpenQuote(c.text), c.closed) << c.text;
        // What follows after a blank is an argument of its own.
        const std::vector<CommandArgument> before = SplitArguments(c.text);
        std::vector<CommandArgument> after = SplitArguments(CloseOpenQuote(c.text) + " \"/p/with blank.exe\"");
        ASSERT_EQ(after.size(), before.size() + 1) << c.text;
        EXPECT_EQ(after.back().text, "/p/with blank.exe") << c.text;
        // Only the texts are compared, so the quoted flag of each earlier argument is not checked
        // here.
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].text, before[i].text) << c.text;
    }
}

}  // namespace
}  // namespace rules
