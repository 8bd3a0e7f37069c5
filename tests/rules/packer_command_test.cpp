#include "rules/packer_command.h"

#include <gtest/gtest.h>

#include "rules/windows_command_line.h"

namespace {

struct EchoCase {
    const char* option;
    const char* field;
    int position;
    const char* echo;  // nullptr: refused
};

// Every command with a field holding names and with an empty one, and every level.
const EchoCase kEchoCases[] = {
    {"", "a.exe b.dll", 9, "upx -9 a.exe b.dll"},
    {"", "a.exe b.dll", 7, "upx a.exe b.dll"},
    {"", "a.exe b.dll", 10, "upx --best a.exe b.dll"},
    {"", "a.exe", 1, "upx -1 a.exe"},
    {"", "a.exe", 6, "upx -6 a.exe"},
    {"", "a.exe", 8, "upx -8 a.exe"},
    {"", "", 9, nullptr},
    {"", "", 7, nullptr},
    {"-d", "a.exe b.dll", 9, "upx -d a.exe b.dll"},
    {"-d", "", 9, "upx -d"},
    {"-d", "a.exe", 3, "upx -d a.exe"},  // the slider counts for Compress only
    {"-t", "a.exe b.dll", 9, "upx -t a.exe b.dll"},
    {"-t", "", 9, "upx -t *.*"},
    {"-l", "a.exe b.dll", 9, "upx -l a.exe b.dll"},
    {"-l", "", 9, "upx -l *.*"},
    {"-L", "a.exe b.dll", 9, "upx -L"},  // licence, help and version take no files
    {"-L", "", 9, "upx -L"},
    {"-h", "a.exe b.dll", 9, "upx -h"},
    {"-h", "", 9, "upx -h"},
    {"-V", "a.exe b.dll", 9, "upx -V"},
    {"-V", "", 9, "upx -V"},
    // The field is passed on untouched: blanks only, options and wildcards of its own.
    {"", "  ", 9, "upx -9   "},
    {"-t", " ", 9, "upx -t  "},
    {"", "--best -o x.exe *.exe", 7, "upx --best -o x.exe *.exe"},
    {"", "\"C:\\Program Files\\a.exe\" -b", 7, "upx \"C:\\Program Files\\a.exe\" -b"},
};

TEST(ComposeCommand, EchoLinesForEveryCommandAndLevel)
{
    for (const auto& c : kEchoCases) {
        SCOPED_TRACE(std::string("option '") + c.option + "' field '" + c.field + "' position " +
                     std::to_string(c.position));
        auto r = rules::ComposeCommand(c.option, c.field, c.position, "/opt/kelpra/");
        if (!c.echo) {
            EXPECT_TRUE(r.refused);
            EXPECT_EQ(r.echoLine, "");
            EXPECT_EQ(r.commandLine, "");
            continue;
        }
        EXPECT_FALSE(r.refused);
        EXPECT_EQ(r.echoLine, c.echo);
        // The command line is the echo line with "upx" replaced by the quoted full path.
        EXPECT_EQ(r.commandLine, "\"/opt/kelpra/upx\"" + std::string(c.echo + 3));
    }
}

TEST(ComposeCommand, OptionsAreComparedExactly)
{
    // "-l" lists files, "-L" shows the licence; neither is mistaken for the other.
    EXPECT_EQ(rules::ComposeCommand("-l", "", 7, "/d/").echoLine, "upx -l *.*");
    EXPECT_EQ(rules::ComposeCommand("-L", "", 7, "/d/").echoLine, "upx -L");
    EXPECT_EQ(rules::ComposeCommand("-v", "a", 7, "/d/").echoLine, "upx -v a");
}

TEST(ComposeCommand, ProgramFolderWithBlanksAndJapanese)
{
    auto r = rules::ComposeCommand("-V", "", 7, "/home/user/圧縮 ツール/");
    EXPECT_EQ(r.commandLine, "\"/home/user/圧縮 ツール/upx\" -V");
    EXPECT_EQ(r.echoLine, "upx -V");
}

// The first token comes back as the packer's full path from any folder a system can
// hold; a Windows path (no '"') is written as it always was.
TEST(ComposeCommand, ProgramFolderWithQuotesBackslashesAndBlanks)
{
    const struct {
        const char* folder;
        const char* commandLine;
    } cases[] = {
        {"/home/u/say \"hi\"/", R"("/home/u/say ""hi""/upx" -V)"},
        {"/home/u/\"/", R"("/home/u/""/upx" -V)"},
        {"/home/u/a\\\"b \\/", R"("/home/u/a\""b \/upx" -V)"},
        {"/home/u/\"\"\"/", R"("/home/u/""""""/upx" -V)"},
        {"/home/u/tab\there/", "\"/home/u/tab\there/upx\" -V"},
        {"C:\\Program Files\\Kelpra\\", R"("C:\Program Files\Kelpra\upx" -V)"},
        {"C:\\圧縮 ツール\\", R"("C:\圧縮 ツール\upx" -V)"},
    };
    for (const auto& c : cases) {
        const auto r = rules::ComposeCommand("-V", "a.exe", 7, c.folder);
        EXPECT_EQ(r.commandLine, c.commandLine) << c.folder;
        const auto args = rules::SplitCommandLine(r.commandLine);
        ASSERT_EQ(args.size(), 2u) << c.folder;
        EXPECT_EQ(args[0].text, std::string(c.folder) + "upx");
        EXPECT_EQ(args[1].text, "-V");
    }
}

}  // namespace
