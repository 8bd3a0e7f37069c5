// A run carries its working folder as a value: its patterns are expanded there, its names
// read there and the packer started there, wherever this process's current directory is.
// Each system's fixture (packer_fixture.h in its folder) supplies the stand-in packer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packer_fixture.h"
#include "platform/packer_arguments.h"
#include "platform/packer_file_watch.h"
#include "platform/system.h"
#include "rules/file_path.h"
#include "rules/packer_arguments.h"

namespace {

std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = bytes.find('\n', from)) != std::string::npos; from = end + 1) {
        std::string line = bytes.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST_F(PackerProcessTest, ARunGoesInTheWorkingFolderItCarries)
{
    const std::string record = ScratchFile("record.txt", "");
    SetVariable("FAKE_UPX_RECORD", record);
    for (const char* name : {"作業 dir/b.exe", "作業 dir/a.exe", "作業 dir/-d.exe"}) ScratchFile(name, "");
    scratch_.Folder("作業 dir/sub");
    ScratchFile("作業 dir/sub/c.exe", "");
    // This process stands in another folder, holding files the patterns would match there.
    const std::string elsewhere = scratch_.Folder("elsewhere");
    for (const char* name : {"elsewhere/x.exe", "elsewhere/a.exe"}) ScratchFile(name, "");
    testing_support::InFolder inElsewhere(elsewhere);

    const std::string programDir = rules::ExtractFilePath(PackerPath(), platform::NativePathSyntax());
    const platform::PackerRuns runs =
        platform::PackerRunsFor(rules::ComposeCommand("-t", "*.exe sub/*.exe a.exe", 7, programDir), workFolder_);
    ASSERT_EQ(runs.refusal, platform::PackerRuns::Refusal::None);
    ASSERT_EQ(runs.runs.size(), 1u);
    const rules::PackerInvocation& run = runs.runs[0];
    EXPECT_EQ(run.folder, workFolder_);
    const std::vector<std::string> given = {
        "-t", platform::NativePatternSyntax().currentFolder.data() + std::string("-d.exe"), "a.exe", "b.exe",
        "sub/c.exe", "a.exe"};
    EXPECT_EQ(rules::PackerArguments(run.arguments), given);

    testing_support::RunPacker(run);
    std::vector<std::string> expected{workFolder_};
    expected.insert(expected.end(), given.begin(), given.end());
    EXPECT_EQ(Lines(ReadBytes(record)), expected);
}

// A folder that cannot be entered (gone since it was chosen) starts nothing, rather than
// running the packer somewhere else.
TEST_F(PackerProcessTest, AWorkingFolderThatIsGoneStartsNothing)
{
    const std::string record = ScratchFile("record.txt", "");
    SetVariable("FAKE_UPX_RECORD", record);
    rules::PackerInvocation run = Command("-V");
    run.folder = scratch_.Path() + "/gone";
    platform::PackerProcess process;
    EXPECT_FALSE(process.Start(run));
    EXPECT_NE(process.StartError(), 0);
    // The reason names the folder, not the packer, which is there.
    EXPECT_EQ(process.StartErrorText().rfind(run.folder + ": ", 0), 0u) << process.StartErrorText();
    EXPECT_EQ(ReadBytes(record), "");
}

}  // namespace
