#include "rules/packer_command.h"

#include <gtest/gtest.h>

#include "rules/windows_command_line.h"

namespace {

struct EchoCase {
    const char* option;
    const char* field;
    int position;
    const char* echo;  // nullptr: refused
    std::vector<std::string> arguments;  // what the packer gets, before any pattern is expanded
};

// Every command with a field holding names and with an empty one, and every level.
const EchoCase kEchoCases[] = {
    {"", "a.exe b.dll", 9, "upx -9 a.exe b.dll", {"-9", "a.exe", "b.dll"}},
    {"", "a.exe b.dll", 7, "upx -7 a.exe b.dll", {"-7", "a.exe", "b.dll"}},
    {"", "a.exe b.dll", 10, "upx --best a.exe b.dll", {"--best", "a.exe", "b.dll"}},
    {"", "a.exe", 1, "upx -1 a.exe", {"-1", "a.exe"}},
    {"", "a.exe", 6, "upx -6 a.exe", {"-6", "a.exe"}},
    {"", "a.exe", 8, "upx -8 a.exe", {"-8", "a.exe"}},
    {"", "", 9, nullptr, {}},
    {"", "", 7, nullptr, {}},
    {"-d", "a.exe b.dll", 9, "upx -d a.exe b.dll", {"-d", "a.exe", "b.dll"}},
    {"-d", "", 9, "upx -d", {"-d"}},
    {"-d", "a.exe", 3, "upx -d a.exe", {"-d", "a.exe"}},  // the slider counts for Compress only
    {"-t", "a.exe b.dll", 9, "upx -t a.exe b.dll", {"-t", "a.exe", "b.dll"}},
    {"-t", "", 9, "upx -t *.*", {"-t", "*.*"}},
    {"-l", "a.exe b.dll", 9, "upx -l a.exe b.dll", {"-l", "a.exe", "b.dll"}},
    {"-l", "", 9, "upx -l *.*", {"-l", "*.*"}},
    {"-L", "a.exe b.dll", 9, "upx -L", {"-L"}},  // licence, help and version take no files
    {"-L", "", 9, "upx -L", {"-L"}},
    {"-h", "a.exe b.dll", 9, "upx -h", {"-h"}},
    {"-h", "", 9, "upx -h", {"-h"}},
    {"-V", "a.exe b.dll", 9, "upx -V", {"-V"}},
    {"-V", "", 9, "upx -V", {"-V"}},
    // A field of blanks names nothing: spaces, tabs, ideographic spaces.
    {"", "  ", 9, nullptr, {}},
    {"", " \t\u3000 ", 9, nullptr, {}},
    {"-t", " ", 9, "upx -t *.*", {"-t", "*.*"}},
    {"-l", "\u3000", 9, "upx -l *.*", {"-l", "*.*"}},
    {"-d", "\t", 9, "upx -d", {"-d"}},
    // The field is passed on as typed: options and wildcards of its own.
    {"", "--best -o x.exe *.exe", 7, "upx -7 --best -o x.exe *.exe",
     {"-7", "--best", "-o", "x.exe", "*.exe"}},
    {"", "\"C:\\Program Files\\a.exe\" -b", 7, "upx -7 \"C:\\Program Files\\a.exe\" -b",
     {"-7", "C:\\Program Files\\a.exe", "-b"}},
    {"", " a.exe ", 9, "upx -9  a.exe ", {"-9", "a.exe"}},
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
            EXPECT_TRUE(r.arguments.empty());
            continue;
        }
        EXPECT_FALSE(r.refused);
        EXPECT_EQ(r.echoLine, c.echo);
        EXPECT_EQ(r.program, "/opt/kelpra/upx");
        std::vector<std::string> texts;
        for (const rules::CommandArgument& argument : r.arguments) texts.push_back(argument.text);
        EXPECT_EQ(texts, c.arguments);
    }
}

TEST(ComposeCommand, OptionsAreComparedExactly)
{
    // "-l" lists files, "-L" shows the licence; neither is mistaken for the other.
    EXPECT_EQ(rules::ComposeCommand("-l", "", 7, "/d/").echoLine, "upx -l *.*");
    EXPECT_EQ(rules::ComposeCommand("-L", "", 7, "/d/").echoLine, "upx -L");
    EXPECT_EQ(rules::ComposeCommand("-v", "a", 7, "/d/").echoLine, "upx -v a");
}

// The commands on files run on a terminal, where the packer prints each file's line when it
// is done and draws its progress; licence, help and version print one text and need none.
TEST(ComposeCommand, OnlyCommandsOnFilesRunOnATerminal)
{
    const struct {
        const char* option;
        bool onTerminal;
    } cases[] = {{"", true},    {"-d", true},  {"-t", true},  {"-l", true},
                 {"-L", false}, {"-h", false}, {"-V", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(rules::ComposeCommand(c.option, "a.exe", 9, "/d/").onTerminal, c.onTerminal);
        EXPECT_EQ(rules::ComposeCommand(c.option, "", 9, "/d/").onTerminal, c.onTerminal || !*c.option);
    }
}

// The packer's path is the program's folder and "upx", passed apart from the arguments,
// whatever the folder holds.
TEST(ComposeCommand, ProgramFromAnyFolder)
{
    for (const char* folder : {"/home/user/圧縮 ツール/", "/home/u/say \"hi\"/", "/home/u/tab\there/",
                               "C:\\Program Files\\Kelpra\\", "C:\\圧縮 ツール\\"}) {
        const auto r = rules::ComposeCommand("-V", "a.exe", 7, folder);
        EXPECT_EQ(r.program, std::string(folder) + "upx");
        EXPECT_EQ(r.arguments, (std::vector<rules::CommandArgument>{{"-V", false, {}}}));
        EXPECT_EQ(r.echoLine, "upx -V");
    }
}

// Kelpra's own "*.*" is a pattern to expand; a quoted one typed in the field keeps where its
// wildcards stood inside quotes (literal on Linux).
TEST(ComposeCommand, FileWordsKeepWhetherTheyWereQuoted)
{
    EXPECT_EQ(rules::ComposeCommand("-t", "", 7, "/d/").arguments,
              (std::vector<rules::CommandArgument>{{"-t", false, {}}, {"*.*", false, {}}}));
    EXPECT_EQ(rules::ComposeCommand("", R"("*.exe" "a b.exe" c)", 3, "/d/").arguments,
              (std::vector<rules::CommandArgument>{
                  {"-3", false, {}}, {"*.exe", true, {0}}, {"a b.exe", true, {}}, {"c", false, {}}}));
}

// The packer's arguments name their command by its option or, for Compress, by a level;
// nothing else names one (the stop's tidy-up and the run's files go by it).
TEST(CommandOfArguments, TheOptionOrALevelFirst)
{
    const struct {
        std::vector<std::string> arguments;
        const rules::PackerMenuCommand* command;
    } cases[] = {
        {{"-1", "a"}, &rules::kCompress}, {{"-9", "a"}, &rules::kCompress}, {{"--best", "a"}, &rules::kCompress},
        {{"-d", "a"}, &rules::kDecompress}, {{"-t", "*.*"}, &rules::kTest}, {{"-l", "a"}, &rules::kList},
        {{"-L"}, &rules::kLicense}, {{"-h"}, &rules::kHelp}, {{"-V"}, &rules::kVersion},
        {{}, nullptr}, {{""}, nullptr}, {{"-10", "a"}, nullptr}, {{"-0", "a"}, nullptr}, {{"-v"}, nullptr},
        {{"--best=1"}, nullptr}, {{"a", "-d"}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::CommandOfArguments(c.arguments), c.command) << ::testing::PrintToString(c.arguments);
}

// Each item's option finds its own row, exactly; an option of none is passed with the field
// and writes nothing.
TEST(MenuCommand, EachOptionItsRow)
{
    const struct {
        const char* option;
        const rules::PackerMenuCommand* command;
    } cases[] = {
        {"", &rules::kCompress}, {"-d", &rules::kDecompress}, {"-t", &rules::kTest}, {"-l", &rules::kList},
        {"-L", &rules::kLicense}, {"-h", &rules::kHelp}, {"-V", &rules::kVersion},
    };
    for (const auto& c : cases) EXPECT_EQ(&rules::MenuCommand(c.option), c.command) << c.option;
    for (const char* other : {"-v", "-D", "--help", " -d"}) {
        const rules::PackerMenuCommand& command = rules::MenuCommand(other);
        EXPECT_TRUE(command.takesFiles) << other;
        EXPECT_EQ(command.emptyField, rules::EmptyField::Nothing) << other;
        EXPECT_FALSE(command.writesFiles) << other;
    }
}

}  // namespace
