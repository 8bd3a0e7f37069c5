#include "rules/windows_command_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace rules {

// Lets failures print the arguments readably.
void PrintTo(const CommandArgument& arg, std::ostream* os)
{
    *os << (arg.quoted ? "quoted " : "plain ") << '[' << arg.text << ']';
}

namespace {

CommandArgument Plain(const char* text)
{
    return {text, false};
}

CommandArgument Quoted(const char* text)
{
    return {text, true};
}

struct SplitCase {
    const char* what;
    std::string line;
    std::vector<CommandArgument> expected;
};

TEST(SplitCommandLine, FollowsTheWindowsRuntimeRules)
{
    const std::vector<SplitCase> cases = {
        {"empty line", "", {}},
        {"only blanks and tabs", " \t  ", {}},
        {"unquoted program", "upx -9 a.exe", {Plain("upx"), Plain("-9"), Plain("a.exe")}},
        {"quoted program with blanks and Japanese",
         R"("/opt/my tools/フォルダ/upx" -d)",
         {Quoted("/opt/my tools/フォルダ/upx"), Plain("-d")}},
        {"unquoted program stops at the first blank",
         "/opt/my tools/upx -d",
         {Plain("/opt/my"), Plain("tools/upx"), Plain("-d")}},
        {"leading blanks before the program are skipped",
         " \t\"/a b/upx\" x",
         {Quoted("/a b/upx"), Plain("x")}},
        {"program: backslashes are plain, even before the closing quote",
         R"("C:\dir\" x)",
         {Quoted(R"(C:\dir\)"), Plain("x")}},
        {"program: quotes in the middle only toggle",
         R"(/a"b c"d e)",
         {Quoted("/ab cd"), Plain("e")}},
        {"program alone, no arguments", R"("/a/upx")", {Quoted("/a/upx")}},
        {"empty quoted program", R"("" -V)", {Quoted(""), Plain("-V")}},
        {"program: a doubled quote inside quotes is a literal quote",
         R"("/x/a""b/upx" -V)", {Quoted(R"(/x/a"b/upx)"), Plain("-V")}},
        {"program: a folder that is one quote, after a backslash",
         R"("/x/a""/""/upx")", {Quoted(R"(/x/a"/"/upx)")}},
        {"program: a doubled quote outside quotes only toggles twice",
         R"(/x/a""b -V)", {Quoted("/x/ab"), Plain("-V")}},
        {"blanks and tabs separate, runs of them count once",
         "p a\tb  \t c \t",
         {Plain("p"), Plain("a"), Plain("b"), Plain("c")}},
        {"quoted argument with blanks", R"(p "a b" c)",
         {Plain("p"), Quoted("a b"), Plain("c")}},
        {"quotes in the middle of an argument", R"(p a"b c"d)",
         {Plain("p"), Quoted("ab cd")}},
        {"lone quote pair is an empty argument", R"(p "" x "")",
         {Plain("p"), Quoted(""), Plain("x"), Quoted("")}},
        {"doubled quote inside quotes is a literal quote", R"(p "a""b c" d)",
         {Plain("p"), Quoted(R"(a"b c)"), Plain("d")}},
        {"four quotes give one quote", R"(p """")", {Plain("p"), Quoted(R"(")")}},
        {"unterminated quote runs to the end", R"(p "a b)", {Plain("p"), Quoted("a b")}},
        {"backslashes not before a quote are literal", R"(p a\\b c\d)",
         {Plain("p"), Plain(R"(a\\b)"), Plain(R"(c\d)")}},
        {"one backslash before a quote: literal quote, no quoting", R"(p a\"b c)",
         {Plain("p"), Plain(R"(a"b)"), Plain("c")}},
        {"two backslashes before a quote: one backslash, quoting starts", R"(p a\\"b c")",
         {Plain("p"), Quoted(R"(a\b c)")}},
        {"three backslashes before a quote: backslash and literal quote", R"(p a\\\"b)",
         {Plain("p"), Plain(R"(a\"b)")}},
        {"four backslashes before a quote", R"(p a\\\\"b c")",
         {Plain("p"), Quoted(R"(a\\b c)")}},
        {"trailing backslash of an unquoted argument", R"(p C:\dir\)",
         {Plain("p"), Plain(R"(C:\dir\)")}},
        {"doubled trailing backslash before a closing quote", R"(p "C:\my dir\\" x)",
         {Plain("p"), Quoted(R"(C:\my dir\)"), Plain("x")}},
        {"single trailing backslash escapes the closing quote", R"(p "C:\my dir\" x)",
         {Plain("p"), Quoted(R"(C:\my dir" x)")}},
        {"Japanese names, quoted and not", R"(p "ファイル 1.exe" 日本.exe)",
         {Plain("p"), Quoted("ファイル 1.exe"), Plain("日本.exe")}},
        {"names starting with a dash stay arguments", R"(p -- -file.exe "-x y")",
         {Plain("p"), Plain("--"), Plain("-file.exe"), Quoted("-x y")}},
        {"shell characters are ordinary", R"(p ; touch $(x) `y` | &)",
         {Plain("p"), Plain(";"), Plain("touch"), Plain("$(x)"), Plain("`y`"), Plain("|"),
          Plain("&")}},
        {"quoted wildcard is marked quoted", R"(p "*.*" *.*)",
         {Plain("p"), Quoted("*.*"), Plain("*.*")}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.what << ": " << c.line;
    }
}

}  // namespace
}  // namespace rules
