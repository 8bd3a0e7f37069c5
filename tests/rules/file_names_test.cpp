/*
 * Tests the conversion between file names and the single-line field. JoinFileNames replaces the
 * field's text or appends to it, quoting names by Windows command-line rules, and SplitArguments
 * must give those names back unchanged. OpenDialogNamesLength counts the buffer a multi-name open
 * dialog needs. SortFileNamesForField drops names the field cannot carry and counts them.
 */
#include "rules/file_names.h"

#include <gtest/gtest.h>

#include "rules/wildcard.h"
#include "rules/windows_command_line.h"

namespace {

TEST(JoinFileNames, JoiningRule)
{
    // A name is quoted when it holds a space, a tab, '*', '?' or a quote, but not for an
    // ideographic space. Backslashes are doubled only when they come before a quote or end a
    // quoted name. In append mode, a quote the field leaves open is closed first. A trailing
    // backslash inside that open quote is doubled so that it does not escape the closing quote.
    const struct {
        const char* name;
        std::string field;
        bool append;
        std::vector<std::string> names;
        std::string text;
    } cases[] = {
        {"replace: the dropped path alone", "old.exe", false, {"/d/new.exe"}, "/d/new.exe"},
        {"append a name with a blank", "old.exe", true, {"/d/my app.exe"}, "old.exe \"/d/my app.exe\""},
        {"append to an empty field: no leading blank", "", true, {"/d/a.exe"}, "/d/a.exe"},
        {"append after a trailing blank: a second blank", "old.exe ", true, {"/d/a"}, "old.exe  /d/a"},
        {"three names, only the blank one quoted", "x", false,
         {"/d/a.exe", "/d/b c.exe", "/d/d.exe"}, "/d/a.exe \"/d/b c.exe\" /d/d.exe"},
        {"full-width space is no blank", "", false, {"/d/圧縮\u3000ツール"}, "/d/圧縮\u3000ツール"},
        {"a tab, which would split the name, quoted", "", false, {"/d/a\tb"}, "\"/d/a\tb\""},
        {"leading hyphen kept", "", false, {"-o", "/d/-x"}, "-o /d/-x"},
        {"no names leaves replace mode empty", "keep", false, {}, ""},
        {"no names in append mode keeps the field", "keep", true, {}, "keep"},
        {"the field's own text is never changed", "\"a b\" x?.exe", true, {"/d/c"},
         "\"a b\" x?.exe /d/c"},
        // A quote the field leaves open is closed first: the added name stays one name.
        {"a stray quote closed before a name", "x.exe\"", true, {"/p/with blank.exe"},
         "x.exe\"\" \"/p/with blank.exe\""},
        {"an open quoted name closed", "\"/p/my app", true, {"/p/b.exe"}, "\"/p/my app\" /p/b.exe"},
        {"an open quote's backslash kept", "\"C:\\my dir\\", true, {"b.exe"},
         "\"C:\\my dir\\\\\" b.exe"},
        {"replace mode: the field's quote goes with it", "x.exe\"", false, {"/p/a b"}, "\"/p/a b\""},
        // Characters a name can hold here but not on Windows.
        {"'*' quoted", "", false, {"/d/*.exe"}, "\"/d/*.exe\""},
        {"'?' quoted", "", false, {"/d/x?.exe", "/d/x1.exe"}, "\"/d/x?.exe\" /d/x1.exe"},
        {"a quote escaped", "", false, {"/d/say \"hi\""}, R"("/d/say \"hi\"")"},
        {"a quote alone makes quoting", "", false, {"/d/a\"b"}, R"("/d/a\"b")"},
        {"backslashes before a quote doubled", "", false, {R"(/d/a\\"b)"}, R"("/d/a\\\\\"b")"},
        {"trailing backslashes inside quotes doubled", "", false, {R"(/d/my dir\\)"},
         R"("/d/my dir\\\\")"},
        {"other backslashes inside quotes kept", "", false, {R"(/d/a\b c\d)"}, R"("/d/a\b c\d")"},
        {"backslashes without quoting kept", "", false, {R"(/d/a\b\)"}, R"(/d/a\b\)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::JoinFileNames(c.field, c.append, c.names), c.text) << c.name;
}

// The packer gets back exactly the joined names, one argument each, and a name holding a
// wildcard character arrives with it inside quotes, which keeps it the name's own on Linux.
TEST(JoinFileNames, SplittingGivesTheNamesBack)
{
    // These names hold quotes, runs of trailing backslashes, wildcards, tabs, ideographic spaces,
    // leading dashes and bytes that are not UTF-8, which together cover each quoting path.
    const std::vector<std::string> names = {
        "/d/plain.exe",
        "/d/my app.exe",
        "  blanks  around  ",
        "/d/say \"hi\"",
        "\"",
        "\"\"",
        "/d/a\"b c",
        R"(/d/x\"y)",
        R"(/d/x\\"y z)",
        R"(/d/my dir\)",
        R"(/d/my dir\\\)",
        R"(C:\dir\a b.exe)",
        R"(/d/no blank\)",
        R"(\)",
        "/d/*.exe",
        "/d/x?.exe",
        "*",
        "/d/*\"?\\",
        "/d/圧縮 ツール.exe",
        "/d/圧縮\u3000ツール.exe",
        "\u3000",
        "\u3000\u3000",
        "/d/a\tb",
        "-o",
        "-x y.exe",
        "/d/a\xff\xfe b",
    };
    const std::vector<rules::CommandArgument> args =
        rules::SplitArguments(rules::JoinFileNames("", false, names));
    // An equal count shows that no name was merged into its neighbour or split apart.
    ASSERT_EQ(args.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(args[i].text, names[i]);
        // Because each '*' and '?' arrives inside quotes, POSIX pattern syntax finds no wildcard
        // in it.
        EXPECT_TRUE(rules::WildcardsOf(args[i], rules::kPosixPatternSyntax).empty()) << names[i];
    }
    // A name of blanks alone still names a file in the field.
    EXPECT_EQ(rules::JoinFileNames("", false, {"\u3000"}), "\"\u3000\"");
}

// One path counts its full length plus two terminators. Several paths count their shared folder
// once, without its trailing separator unless it is a root such as "C:\" or "/". Each last part
// then adds its length plus one, and a final terminator adds one more. Example: "C:\dir" (6+1),
// "a.exe" (5+1), "bb.exe" (6+1) and a final 1 make 21.
TEST(OpenDialogNamesLength, TheFolderOnceThenTheNames)
{
    const rules::PathSyntax windows = rules::kWindowsPathSyntax;
    const struct {
        const char* what;
        rules::PathSyntax syntax;
        std::vector<std::string> paths;
        std::size_t length;
    } cases[] = {
        {"none", rules::kPosixPathSyntax, {}, 0},
        {"one path and two terminators", windows, {"C:\\d\\a.exe"}, 10 + 2},
        {"folder, names, terminators", windows, {"C:\\dir\\a.exe", "C:\\dir\\bb.exe"},
         6 + 1 + 5 + 1 + 6 + 1 + 1},
        {"a root folder keeps its separator", windows, {"C:\\a.exe", "C:\\b.exe"}, 3 + 1 + 5 + 1 + 5 + 1 + 1},
        {"Linux", rules::kPosixPathSyntax, {"/d/a", "/d/b"}, 2 + 1 + 1 + 1 + 1 + 1 + 1},
        {"Linux root", rules::kPosixPathSyntax, {"/a", "/b"}, 1 + 1 + 1 + 1 + 1 + 1 + 1},
    };
    for (const auto& c : cases) EXPECT_EQ(rules::OpenDialogNamesLength(c.paths, c.syntax), c.length) << c.what;

    // 1,500 names of 15 characters in a folder of 50: the full paths would add up to
    // 99,000, the dialog's buffer holds them in 25,552.
    const std::string folder = "C:\\" + std::string(46, 'f') + "\\";
    std::vector<std::string> many(1500, folder + std::string(11, 'n') + ".exe");
    // The 50-character folder counts as 49 because its trailing separator is dropped, and each
    // 15-character name adds 16.
    EXPECT_EQ(rules::OpenDialogNamesLength(many, windows), 49 + 1 + 1500 * 16 + 1);
}

// A name holding CR or LF would become two names once SingleLineText turns the break into a blank,
// so it is left out. An empty name is left out as well. Bytes that are not valid UTF-8 are no
// reason to drop a name.
TEST(SortFileNamesForField, NamesTheFieldCannotCarryAreLeftOut)
{
    const struct {
        const char* name;
        std::vector<std::string> names;
        std::vector<std::string> taken;
        std::size_t leftOut;
    } cases[] = {
        {"nothing to leave out", {"/d/a.exe", "/d/my app.exe", "/d/a\tb"},
         {"/d/a.exe", "/d/my app.exe", "/d/a\tb"}, 0},
        {"a line feed, beside the two names it would become",
         {"/d/report", "/d/report\nfinal.exe", "/d/final.exe"}, {"/d/report", "/d/final.exe"}, 1},
        {"a carriage return", {"/d/a\rb.exe"}, {}, 1},
        {"CR LF, and a break at the end", {"/d/a\r\nb", "/d/c\n", "/d/e.exe"}, {"/d/e.exe"}, 2},
        {"the mark for a name not taken exactly", {"", "/d/a.exe", ""}, {"/d/a.exe"}, 2},
        {"bytes that are no text are no reason", {"/d/caf\xe9.exe", "/d/\xff\xfe.exe"},
         {"/d/caf\xe9.exe", "/d/\xff\xfe.exe"}, 0},
        {"none", {}, {}, 0},
    };
    for (const auto& c : cases) {
        const rules::FieldFileNames sorted = rules::SortFileNamesForField(c.names);
        EXPECT_EQ(sorted.taken, c.taken) << c.name;
        EXPECT_EQ(sorted.leftOut, c.leftOut) << c.name;
    }
}

}  // namespace
