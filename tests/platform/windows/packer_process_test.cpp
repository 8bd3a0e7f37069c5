// The packer started by CreateProcessA from the command line as composed, against the
// stand-in upx.exe, whose C runtime splits the line and expands its wildcards.

#include "platform/packer_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>
#include <vector>
#include <windows.h>

#include "ansi_folder.h"
#include "platform/program_path.h"
#include "rules/file_path.h"
#include "platform/path_syntax.h"

namespace platform {
namespace {

using testing_support::AnsiFileExists;
using testing_support::AnsiFolder;
using testing_support::InAnsiFolder;
using testing_support::ReadAnsiFile;

constexpr std::size_t kLimit = 4000;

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

// Waits up to ten seconds for a file to hold at least `lines` lines.
std::vector<std::string> AwaitLines(const std::string& path, std::size_t lines)
{
    for (int i = 0; i < 200 && Lines(ReadAnsiFile(path)).size() < lines; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Lines(ReadAnsiFile(path));
}

// The stand-in copied to "...\フォルダ ソ a b\upx.exe" (ソ's second byte is '\'), and a
// separate working folder.
class PackerProcessTest : public ::testing::Test {
protected:
    PackerProcessTest()
    {
        ClearStandInVariables();
        folder_ = scratch_.Folder("フォルダ ソ a b");
        const std::string standIn =
            rules::ExtractFilePath(ProgramFileName(), NativePathSyntax()) + "upx.exe";
        EXPECT_TRUE(CopyFileA(standIn.c_str(), (folder_ + "\\upx.exe").c_str(), TRUE))
            << standIn;
        workFolder_ = scratch_.Folder("作業 dir");
    }
    ~PackerProcessTest() override { ClearStandInVariables(); }

    static void ClearStandInVariables()
    {
        for (const char* name : {"FAKE_UPX_RECORD", "FAKE_UPX_STDOUT", "FAKE_UPX_STDERR",
                                 "FAKE_UPX_FLOOD", "FAKE_UPX_SLEEP", "FAKE_UPX_EXIT",
                                 "FAKE_UPX_LINGER", "FAKE_UPX_LINGER_PIDFILE",
                                 "FAKE_UPX_TRICKLE", "FAKE_UPX_END"}) {
            SetEnvironmentVariableA(name, nullptr);
        }
    }
    static void Set(const char* name, const std::string& value)
    {
        SetEnvironmentVariableA(name, value.c_str());
    }

    // The command line as the window composes it: the packer's path in quotes, without
    // ".exe", then the rest.
    std::string CommandLine(const std::string& rest = "") const
    {
        return "\"" + folder_ + "\\upx\"" + rest;
    }

    struct Result {
        bool gotOutput = false;
        std::string output;
        bool operator==(const Result&) const = default;
        friend std::ostream& operator<<(std::ostream& os, const Result& r)
        {
            return os << (r.gotOutput ? "output " : "no output ")
                      << ::testing::PrintToString(r.output);
        }
    };

    Result Run(const std::string& arguments) const
    {
        Result result;
        PackerProcess process;
        if (!process.Start(CommandLine(arguments))) {
            ADD_FAILURE() << "the packer did not start: " << arguments;
            return result;
        }
        result.gotOutput = process.WaitForEnd(result.output, kLimit);
        return result;
    }

    // Makes the stand-in print exactly these bytes.
    void PrintBytes(const std::string& bytes)
    {
        Set("FAKE_UPX_STDOUT", scratch_.File("stdout.bin", bytes));
    }

    AnsiFolder scratch_;
    std::string folder_;
    std::string workFolder_;
};

TEST_F(PackerProcessTest, CapturesTheReport)
{
    EXPECT_EQ(Run(" -V"), (Result{true, "Ultimate Packer stand-in\narguments: -V\n"}));
}

TEST_F(PackerProcessTest, KeepsTheFirstBytesUpToTheLimit)
{
    // Japanese text so that the cut at 4000 falls inside a character; sizes beyond the
    // pipe's 4000 bytes show that the packer is drained while it runs.
    std::string text;
    while (text.size() < 300000) text += "圧縮しました: file.exe\r\n";
    for (const std::size_t size : {std::size_t{1}, kLimit - 1, kLimit, kLimit + 1,
                                   std::size_t{70000}, std::size_t{300000}}) {
        PrintBytes(text.substr(0, size));
        EXPECT_EQ(Run(" -l a.exe"), (Result{true, text.substr(0, std::min(size, kLimit))}))
            << size;
    }
}

TEST_F(PackerProcessTest, FloodOfTwentyMegabytesEndsAndKeepsTheLimit)
{
    Set("FAKE_UPX_FLOOD", "20000000");
    EXPECT_EQ(Run(" -d big.exe"), (Result{true, std::string(kLimit, 'x')}));
}

TEST_F(PackerProcessTest, OnlyStandardOutputCountsWhateverTheExitCode)
{
    struct Case {
        const char* what;
        const char* stdoutBytes;  // nullptr: none set
        const char* stderrText;   // nullptr: none set
        const char* exitCode;
        Result expected;
    };
    const std::vector<Case> cases = {
        {"nothing written", "", nullptr, "0", {false, ""}},
        {"only standard error", nullptr, "upx: a.exe: NotPackableException", "2", {false, ""}},
        {"report and standard error", "report line\r\n", "upx: a.exe: warning", "0",
         {true, "report line\r\n"}},
        {"error exit with a report", "upx: broken.exe: CantPackException\r\n", nullptr, "1",
         {true, "upx: broken.exe: CantPackException\r\n"}},
    };
    for (const Case& c : cases) {
        ClearStandInVariables();
        if (c.stdoutBytes != nullptr) PrintBytes(c.stdoutBytes);
        if (c.stderrText != nullptr) Set("FAKE_UPX_STDERR", c.stderrText);
        Set("FAKE_UPX_EXIT", c.exitCode);
        EXPECT_EQ(Run(" a.exe"), c.expected) << c.what;
    }
}

TEST_F(PackerProcessTest, UnstartablePackersFailAndLeaveNothingOpen)
{
    const std::string bad = scratch_.Folder("bad");
    const std::string notAProgram = scratch_.File("bad\\upx.exe", "echo hi\r\n");
    const std::string record = scratch_.Path() + "\\record.txt";
    Set("FAKE_UPX_RECORD", record);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty command line", ""},
        {"blanks only", "  \t "},
        {"empty quoted program", "\"\" -V"},
        {"missing program", "\"" + scratch_.Path() + "\\upx\" -V"},
        {"not a program", "\"" + bad + "\\upx\" -V"},
        {"a folder", "\"" + bad + "\" -V"},
    };
    const DWORD handlesBefore = HandleCount();
    for (const auto& [what, line] : cases) {
        PackerProcess process;
        EXPECT_FALSE(process.Start(line)) << what;
        EXPECT_EQ(HandleCount(), handlesBefore) << what;
        std::string output;
        EXPECT_FALSE(process.WaitForEnd(output, kLimit)) << what;
    }
    EXPECT_FALSE(AnsiFileExists(record));
}

TEST_F(PackerProcessTest, TheLineReachesThePackersRuntimeAsComposedInOurDirectory)
{
    const std::string record = scratch_.Path() + "\\record.txt";
    Set("FAKE_UPX_RECORD", record);
    scratch_.File("作業 dir\\B.exe");
    scratch_.File("作業 dir\\a.exe");
    scratch_.File("作業 dir\\表.exe");
    InAnsiFolder inWork(workFolder_);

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
    EXPECT_FALSE(AnsiFileExists(workFolder_ + "\\hacked"));
}

TEST_F(PackerProcessTest, ReturnsWhenThePackerEndsEvenIfAGrandchildHoldsTheOutput)
{
    const std::string pidFile = scratch_.Path() + "\\linger.pid";
    Set("FAKE_UPX_LINGER", "5");
    Set("FAKE_UPX_LINGER_PIDFILE", pidFile);
    PrintBytes("done\r\n");

    EXPECT_EQ(Run(" a.exe"), (Result{true, "done\r\n"}));

    const DWORD grandchild = std::stoul("0" + ReadAnsiFile(pidFile));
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
    Set("FAKE_UPX_SLEEP", "0.3");
    Set("FAKE_UPX_RECORD", record);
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
    Set("FAKE_UPX_TRICKLE", "3");
    Set("FAKE_UPX_FLOOD", "1000000");
    Set("FAKE_UPX_END", end);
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
