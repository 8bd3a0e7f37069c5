// The packer started by CreateProcessW from the command line as composed, against the
// stand-in upx.exe, whose C runtime splits the line (in the ANSI code page) and expands
// its wildcards.

#include "platform/packer_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>
#include <vector>
#include <windows.h>

#include "packer_fixture.h"

namespace platform {
namespace {

using testing_support::FileExists;
using testing_support::InFolder;
using testing_support::ReadFileBytes;
using testing_support::RunPacker;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

DWORD HandleCount()
{
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

// Waits up to ten seconds for a file the stand-in writes to hold at least `lines` lines;
// gives them as the program's text.
std::vector<std::string> AwaitLines(const std::string& path, std::size_t lines)
{
    for (int i = 0; i < 200 && Lines(ReadFileBytes(path)).size() < lines; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Lines(FromStandIn(ReadFileBytes(path)));
}


TEST_F(PackerProcessTest, FloodOfTwentyMegabytesEndsAndKeepsTheLimit)
{
    SetVariable("FAKE_UPX_FLOOD", "20000000");
    EXPECT_EQ(Run(" -d big.exe"), (Result{true, std::string(kLimit, 'x'), ""}));
}

// Each refusal says why, in the system's words; a line past the 32,767 characters the
// system takes says so too.
TEST_F(PackerProcessTest, UnstartablePackersFailWithTheirReasonAndLeaveNothingOpen)
{
    const std::string bad = scratch_.Folder("bad");
    const std::string notAProgram = scratch_.File("bad\\upx.exe", "echo hi\r\n");
    const std::string record = scratch_.Path() + "\\record.txt";
    SetVariable("FAKE_UPX_RECORD", record);
    // The longest line the system takes: 32,767 characters with the terminating one (the
    // folder's name has characters of three bytes).
    std::string longest = CommandLine(" ");
    longest += std::string(32766 - Wide(longest).size(), 'n');
    const struct {
        const char* what;
        std::string line;
        DWORD error;  // 0: any
    } cases[] = {
        {"empty command line", "", 0},
        {"blanks only", "  \t ", 0},
        {"empty quoted program", "\"\" -V", 0},
        {"missing program", "\"" + scratch_.Path() + "\\upx\" -V", ERROR_FILE_NOT_FOUND},
        {"not a program", "\"" + bad + "\\upx\" -V", ERROR_BAD_EXE_FORMAT},
        {"a folder", "\"" + bad + "\" -V", 0},
        {"command line too long", longest + "n", ERROR_FILENAME_EXCED_RANGE},
    };
    const DWORD handlesBefore = HandleCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PackerProcess process;
        EXPECT_FALSE(process.Start(c.line));
        EXPECT_NE(process.StartError(), 0);
        if (c.error != 0) {
            EXPECT_EQ(process.StartError(), static_cast<int>(c.error));
        }
        // The system's own words, with the program in place of "%1".
        const std::string reason = process.StartErrorText();
        EXPECT_NE(reason, "");
        EXPECT_EQ(reason.find("%1"), std::string::npos) << reason;
        EXPECT_NE(reason.rfind("Error ", 0), 0u) << reason;
        EXPECT_NE(reason.back(), '\n') << reason;
        EXPECT_EQ(HandleCount(), handlesBefore);
        std::string output, errors;
        EXPECT_EQ(process.WaitForEnd(output, errors, kLimit).way, PackerEnd::Way::Unknown);
    }
    EXPECT_FALSE(FileExists(record));

    PackerProcess started;
    ASSERT_TRUE(started.Start(longest)) << started.StartErrorText();
    EXPECT_EQ(started.StartError(), 0);
    EXPECT_EQ(started.StartErrorText(), "");
    std::string output, errors;
    started.WaitForEnd(output, errors, kLimit);
    EXPECT_EQ(AwaitLines(record, 2).size(), 2u) << "the longest line did not reach the packer";
}

// A missing packer's reason names the file the system looked for, so that it is not
// taken for a missing file argument.
TEST_F(PackerProcessTest, TheReasonNamesTheFileItTriedToStart)
{
    PackerProcess process;
    EXPECT_FALSE(process.Start("\"" + scratch_.Path() + "\\upx\" -l ls"));
    const std::string reason = process.StartErrorText();
    EXPECT_EQ(reason.rfind(scratch_.Path() + "\\upx.exe: ", 0), 0u) << reason;
    EXPECT_GT(reason.size(), scratch_.Path().size() + 10) << reason;
}

// A packer that an unhandled exception ends says which, after all it wrote before.
TEST_F(PackerProcessTest, APackerEndedByAnExceptionSaysWhich)
{
    for (const unsigned long code : {0xC0000005ul, 0xC00000FDul, 0x80000003ul}) {
        SCOPED_TRACE(code);
        ClearStandInVariables();
        SetVariable("FAKE_UPX_FLOOD", "5000");
        SetVariable("FAKE_UPX_EXCEPTION", std::to_string(code));
        PackerEnd end;
        Run(" a.exe", &end);
        EXPECT_EQ(end.way, PackerEnd::Way::Exception);
        EXPECT_EQ(end.code, code);
        EXPECT_EQ(end.outputBytes, 5000u);
    }
}

TEST_F(PackerProcessTest, TheLineReachesThePackersRuntimeAsComposedInOurDirectory)
{
    const std::string record = scratch_.Path() + "\\record.txt";
    SetVariable("FAKE_UPX_RECORD", record);
    scratch_.File("作業 dir\\B.exe");
    scratch_.File("作業 dir\\a.exe");
    scratch_.File("作業 dir\\表.exe");
    InFolder inWork(workFolder_);

    // No shell: '&', '|' and '>' are plain characters; the runtime splits at blanks,
    // honours quotes and expands the wildcard.
    EXPECT_TRUE(Run(R"( -9 "my file.exe" 日本語.exe "say \"hi\"" & echo hacked > hacked | x)"
                    R"( "" *.exe)")
                    .gotOutput);

    const std::vector<std::string> lines = AwaitLines(record, 1);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], workFolder_);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 11),
              (std::vector<std::string>{"-9", "my file.exe", "日本語.exe", R"(say "hi")", "&",
                                        "echo", "hacked", ">", "hacked", "|"}));
    EXPECT_EQ(lines[11], "x");
    EXPECT_EQ(lines[12], "");
    // The matches, in the order the file system lists them.
    std::vector<std::string> matches(lines.begin() + 13, lines.end());
    std::sort(matches.begin(), matches.end());
    EXPECT_EQ(matches, (std::vector<std::string>{"B.exe", "a.exe", "表.exe"}));
    EXPECT_FALSE(FileExists(workFolder_ + "\\hacked"));
}

// A program folder named outside the ANSI code page (Hangul is in neither 932 nor 1252):
// the system is given the packer's path apart, so it starts, and its runtime reads the
// arguments as composed. A packer missing there is named in the reason as it is.
TEST_F(PackerProcessTest, StartsFromAFolderTheAnsiCodePageCannotName)
{
    const std::string folder = scratch_.Folder("한국 ソ");
    ASSERT_TRUE(CopyFileW(Wide(folder_ + "\\upx.exe").c_str(), Wide(folder + "\\upx.exe").c_str(), TRUE));
    const std::string record = scratch_.Path() + "\\record.txt";
    SetVariable("FAKE_UPX_RECORD", record);
    scratch_.File("作業 dir\\a b.exe");
    InFolder inWork(workFolder_);

    EXPECT_TRUE(RunPacker("\"" + folder + "\\upx\" -9 \"a b.exe\" *.exe").gotOutput);
    EXPECT_EQ(AwaitLines(record, 4),
              (std::vector<std::string>{workFolder_, "-9", "a b.exe", "a b.exe"}));

    PackerProcess missing;
    EXPECT_FALSE(missing.Start("\"" + folder + "\\none\" -V"));
    EXPECT_EQ(missing.StartError(), ERROR_FILE_NOT_FOUND);
}

// The lingering helper holds both pipes, standard output and standard error.
TEST_F(PackerProcessTest, ReturnsWhenThePackerEndsEvenIfAGrandchildHoldsThePipes)
{
    const std::string pidFile = scratch_.Path() + "\\linger.pid";
    SetVariable("FAKE_UPX_LINGER", "5");
    SetVariable("FAKE_UPX_LINGER_PIDFILE", pidFile);
    PrintBytes("done\r\n");

    EXPECT_EQ(Run(" a.exe"), (Result{true, "done\r\n", ""}));

    const DWORD grandchild = std::stoul("0" + ReadFileBytes(pidFile));
    ASSERT_GT(grandchild, 0u);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, grandchild);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "WaitForEnd waited for the grandchild";
    TerminateProcess(process, 0);
    CloseHandle(process);
}

TEST_F(PackerProcessTest, LeavingWithoutWaitingNeitherKillsThePackerNorKeepsHandles)
{
    const std::string record = scratch_.Path() + "\\record.txt";
    SetVariable("FAKE_UPX_SLEEP", "0.3");
    SetVariable("FAKE_UPX_RECORD", record);
    const DWORD handlesBefore = HandleCount();
    {
        PackerProcess process;
        ASSERT_TRUE(process.Start(CommandLine(" a.exe")));
    }
    EXPECT_EQ(HandleCount(), handlesBefore);
    // The packer goes on and records its arguments after its sleep.
    EXPECT_EQ(AwaitLines(record, 2).size(), 2u);
}

// The reader may go away during a run (the window closed). The packer's writes must then
// fail and the packer carry on to its end: it holds no read end of its own that would
// keep the pipe open and let it block on a full pipe forever.
TEST_F(PackerProcessTest, PackerOutlivesItsReader)
{
    const std::string end = scratch_.Path() + "\\end.txt";
    SetVariable("FAKE_UPX_TRICKLE", "3");
    SetVariable("FAKE_UPX_FLOOD", "1000000");
    SetVariable("FAKE_UPX_END", end);
    {
        PackerProcess process;
        ASSERT_TRUE(process.Start(CommandLine(" a.exe")));
    }  // the reader goes away while the packer writes
    const std::vector<std::string> lines = AwaitLines(end, 2);
    ASSERT_EQ(lines.size(), 2u) << "the packer did not reach its end";
    EXPECT_EQ(lines[0], "end");
    EXPECT_GE(std::stoi(lines[1]), 1);
}

}  // namespace
}  // namespace platform
