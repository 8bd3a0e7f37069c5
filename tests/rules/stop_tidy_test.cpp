#include "rules/stop_tidy.h"

#include <gtest/gtest.h>

#include "rules/temporary_file.h"

namespace {

using rules::FileFacts;
using rules::FileIdentity;
using rules::HeldFile;

const FileIdentity kFile{1, 10};    // a file of the run
const FileIdentity kOther{1, 20};   // a file the packer made
const FileIdentity kSecond{1, 30};  // another file of the run
const FileIdentity kSystem{2, 40};  // a file of the system's the packer's runtime holds

// Names of the packer's own, here those that end in ".upx".
bool Made(const HeldFile& file)
{
    return file.path.size() > 4 && file.path.compare(file.path.size() - 4, 4, ".upx") == 0;
}

TEST(CommandWritesFiles, LevelsAndDecompressAlone)
{
    const struct {
        std::vector<std::string> arguments;
        bool writes;
    } cases[] = {
        {{"-1", "a"}, true}, {{"-9", "a"}, true}, {{"--best", "a"}, true}, {{"-d", "a"}, true},
        {{"-t", "a"}, false}, {{"-l", "a"}, false}, {{"-L"}, false}, {{"-h"}, false}, {{"-V"}, false},
        {{}, false}, {{"-10", "a"}, false}, {{"a"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(rules::CommandWritesFiles(c.arguments), c.writes) << ::testing::PrintToString(c.arguments);
}

// A packer may be ended while it works on a file (it holds it, or writes its result), never
// between two files (it holds nothing while it removes, renames, sets times and mode),
// nor while it writes into a file of the run (its result copied back into a hard-linked
// file).
TEST(SafeToEnd, OnlyWhileAtWorkAndWritingNoFileOfTheRun)
{
    const struct {
        const char* what;
        std::vector<HeldFile> held;
        bool safe;
    } cases[] = {
        {"nothing held", {}, false},
        {"reading its file", {{kFile, false, "a"}}, true},
        {"writing its result", {{kFile, false, "a"}, {kOther, true, "a.upx"}}, true},
        {"writing its result, the file deleted meanwhile", {{kOther, true, "a.upx"}}, true},
        {"reading something else (its own program)", {{kOther, false, "upx"}}, false},
        {"copying its result into the file", {{kOther, false, "a.upx"}, {kFile, true, "a"}}, false},
        {"reading the second file", {{kSecond, false, "b"}}, true},
        // Under Wine a program's runtime holds system files with write access.
        {"between two files, a system file held", {{kSystem, true, "C:\\windows\\system32\\mscoree.dll"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(rules::SafeToEnd(c.held, {kFile, kSecond}, Made), c.safe) << c.what;
}

TEST(UnfinishedFiles, WrittenAndNoneOfTheRunsOnce)
{
    const std::vector<HeldFile> held{{kFile, false, "a"},
                                     {kOther, true, "a.upx"},
                                     {kOther, true, "a.upx"},
                                     {kSecond, true, "b"},
                                     {kSystem, true, "C:\\windows\\system32\\mscoree.dll"}};
    const std::vector<HeldFile> unfinished = rules::UnfinishedFiles(held, {kFile, kSecond}, Made);
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(unfinished[0].path, "a.upx");
}

TEST(IsTemporaryFileName, EveryAttemptAndNoOtherName)
{
    const rules::PathSyntax& posix = rules::kPosixPathSyntax;
    for (int attempt : {0, 1, 2, 500, 999})
        EXPECT_TRUE(rules::IsTemporaryFileName("d/a.exe", rules::TemporaryFileName("d/a.exe", attempt, posix), posix));
    for (const char* other : {"d/a.exe", "d/a.up", "d/a.0000", "d/a.00x", "d/b.upx", "a.upx", "d/a.999"})
        EXPECT_FALSE(rules::IsTemporaryFileName("d/a.exe", other, posix)) << other;
}

TEST(CompareFacts, ByIdentitySizeTimeAndMode)
{
    FileFacts before{true, kFile, 100, 5, 6, 0100755, 0, 0};
    FileFacts absent;
    FileFacts otherFile = before;
    otherFile.id = kOther;
    FileFacts longer = before;
    longer.size = 50;
    FileFacts touched = before;
    touched.modified = 7;
    FileFacts private_ = before;
    private_.mode = 0100600;
    FileFacts read = before;
    read.accessed = 99;  // reading it changes nothing
    const struct {
        FileFacts before, now;
        rules::NameChange change;
    } cases[] = {
        {before, before, rules::NameChange::None},     {before, read, rules::NameChange::None},
        {before, otherFile, rules::NameChange::Rewritten}, {before, longer, rules::NameChange::Rewritten},
        {before, touched, rules::NameChange::Rewritten}, {before, private_, rules::NameChange::Rewritten},
        {before, absent, rules::NameChange::Gone},     {absent, before, rules::NameChange::Made},
        {absent, absent, rules::NameChange::None},
    };
    for (const auto& c : cases) EXPECT_EQ(rules::CompareFacts(c.before, c.now), c.change);
}

// As the packer was seen to name its backups (-k): "a.bin" gives "a.bi~", "c.e" gives
// "c.e~", "b" gives "b.~".
TEST(PackerMadeNames, TemporaryNamesThenBackups)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(rules::PackerMadeNames("a.bin", {"-1", "a.bin"}, 2, rules::kPosixPathSyntax), (V{"a.upx", "a.000"}));
    EXPECT_EQ(rules::PackerMadeNames("a.bin", {"-1", "-k", "a.bin"}, 0, rules::kPosixPathSyntax),
              (V{"a.bin~", "a.bi~"}));
    EXPECT_EQ(rules::PackerMadeNames("c.e", {"--backup", "c.e"}, 0, rules::kPosixPathSyntax), (V{"c.e~", "c.~"}));
    EXPECT_EQ(rules::PackerMadeNames("d.x/b", {"-k"}, 1, rules::kPosixPathSyntax), (V{"d.x/b.upx", "d.x/b.~"}));
}

TEST(PackerOutputName, EachFormTheLastCounts)
{
    const struct {
        std::vector<std::string> arguments;
        const char* output;
    } cases[] = {
        {{"-1", "a"}, ""},
        {{"-1", "-o", "out", "a"}, "out"},
        {{"-1", "-oout", "a"}, "out"},
        {{"-1", "--output=x/out", "a"}, "x/out"},
        {{"-1", "-o", "one", "-o", "two", "a"}, "two"},
        {{"-1", "--", "-o", "a"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rules::PackerOutputName(c.arguments), c.output);
}

}  // namespace
