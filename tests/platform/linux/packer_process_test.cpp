#include "platform/packer_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "packer_fixture.h"

namespace platform {
namespace {

using testing_support::InFolder;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t OpenDescriptorCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// Alive and not a zombie: a process that has ended shows state Z until it is reaped.
bool ProcessRuns(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}


TEST_F(PackerProcessTest, FloodOfOneHundredMegabytesEndsAndKeepsTheLimit)
{
    setenv("FAKE_UPX_FLOOD", "100000000", 1);
    EXPECT_EQ(Run(" -d big.exe"), (Result{true, std::string(kLimit, 'x')}));
}

TEST_F(PackerProcessTest, UnstartablePackersFailAndLeaveNothingOpen)
{
    const std::string folder = scratch_.Folder("bad");
    const std::string notExecutable = scratch_.File("bad/plain", "#!/bin/sh\necho hi\n", 0644);
    const std::string noInterpreterLine = scratch_.File("bad/script", "echo hi\n", 0755);
    const std::string record = scratch_.Path() + "/record.txt";
    setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty command line", ""},
        {"blanks only", "  \t "},
        {"empty quoted program", "\"\" -V"},
        {"missing program", "\"" + folder + "/upx\" -V"},
        {"not executable", "\"" + notExecutable + "\" -V"},
        {"text file without #! line", "\"" + noInterpreterLine + "\" -V"},
        {"a folder", "\"" + folder + "\" -V"},
        // Unquoted, the path ends at its first blank.
        {"path with blanks, unquoted", packer_ + " -V"},
        // No search along PATH for a bare name.
        {"bare name", "sh -c true"},
    };
    const std::size_t descriptorsBefore = OpenDescriptorCount();
    for (const auto& [what, line] : cases) {
        PackerProcess process;
        EXPECT_FALSE(process.Start(line)) << what;
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore) << what;
        std::string output;
        EXPECT_FALSE(process.WaitForEnd(output, kLimit)) << what;
    }
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(PackerProcessTest, ArgumentsArriveAsPlainArgumentsInOurDirectory)
{
    const std::string record = scratch_.Path() + "/record.txt";
    setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    scratch_.File("作業 dir/B.exe");
    scratch_.File("作業 dir/a.exe");
    InFolder inWork(workFolder_);

    EXPECT_TRUE(Run(R"( -9 "my file.exe" 日本語.exe -x.exe "say \"hi\"" "; touch hacked")"
                    R"( $(touch hacked) `touch hacked` ; touch hacked "" *.exe "*.exe")")
                    .gotOutput);

    const std::vector<std::string> expected = {
        workFolder_, "-9", "my file.exe", "日本語.exe", "-x.exe", R"(say "hi")", "; touch hacked",
        "$(touch", "hacked)", "`touch", "hacked`", ";", "touch", "hacked", "",
        "a.exe", "B.exe", "*.exe",
    };
    EXPECT_EQ(ReadLines(record), expected);
    EXPECT_FALSE(std::filesystem::exists(workFolder_ + "/hacked"));
    EXPECT_FALSE(std::filesystem::exists(scratch_.Path() + "/hacked"));
}

TEST_F(PackerProcessTest, ReturnsWhenThePackerEndsEvenIfAGrandchildHoldsTheOutput)
{
    const std::string pidFile = scratch_.Path() + "/linger.pid";
    setenv("FAKE_UPX_LINGER", "5", 1);
    setenv("FAKE_UPX_LINGER_PIDFILE", pidFile.c_str(), 1);
    PrintBytes("done\n");

    EXPECT_EQ(Run(" a.exe"), (Result{true, "done\n"}));

    const pid_t grandchild = std::atoi(ReadFile(pidFile).c_str());
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(ProcessRuns(grandchild)) << "WaitForEnd waited for the grandchild";
    kill(grandchild, SIGTERM);
}

TEST_F(PackerProcessTest, LeavingWithoutWaitingNeitherKillsThePackerNorKeepsDescriptors)
{
    const std::string record = scratch_.Path() + "/record.txt";
    setenv("FAKE_UPX_SLEEP", "0.3", 1);
    setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    const std::size_t descriptorsBefore = OpenDescriptorCount();
    {
        PackerProcess process;
        ASSERT_TRUE(process.Start(CommandLine(" a.exe")));
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    // The packer goes on and records its arguments after its sleep.
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(std::filesystem::exists(record));
}

void IgnoreSignal(int) {}

// The window that reads the packer's output may go away during a run. The packer must
// then see its writes fail, as on Windows, and not be ended by SIGPIPE, whatever this
// process does with SIGPIPE itself; and this process's own handling stays as it was.
TEST_F(PackerProcessTest, PackerOutlivesItsReaderWhateverWeDoWithSigpipe)
{
    const std::string end = scratch_.Path() + "/end.txt";
    setenv("FAKE_UPX_TRICKLE", "3", 1);
    setenv("FAKE_UPX_END", end.c_str(), 1);
    const struct {
        const char* what;
        void (*handler)(int);
        bool blocked;
    } cases[] = {
        {"default", SIG_DFL, false},
        {"ignored", SIG_IGN, false},
        {"caught", IgnoreSignal, false},
        {"blocked", SIG_DFL, true},
    };
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &saved), 0);
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    for (const auto& c : cases) {
        std::filesystem::remove(end);
        struct sigaction ours {};
        ours.sa_handler = c.handler;
        ASSERT_EQ(sigaction(SIGPIPE, &ours, nullptr), 0);
        if (c.blocked) pthread_sigmask(SIG_BLOCK, &pipeOnly, nullptr);
        {
            PackerProcess process;
            ASSERT_TRUE(process.Start(CommandLine(" a.exe"))) << c.what;
        }  // the reader goes away while the packer writes
        if (c.blocked) pthread_sigmask(SIG_UNBLOCK, &pipeOnly, nullptr);
        struct sigaction now {};
        sigaction(SIGPIPE, nullptr, &now);
        EXPECT_EQ(now.sa_handler, c.handler) << c.what;

        for (int i = 0; i < 200 && ReadLines(end).size() < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::vector<std::string> lines = ReadLines(end);
        ASSERT_EQ(lines.size(), 2u) << c.what << ": the packer did not reach its end";
        EXPECT_EQ(lines[0], "end") << c.what;
        // At least one write met the missing reader, and the packer carried on.
        EXPECT_GE(std::atoi(lines[1].c_str()), 1) << c.what;
    }
    sigaction(SIGPIPE, &saved, nullptr);
}

}  // namespace
}  // namespace platform
