#pragma once
// The process tests' fixture on Linux: the stand-in script as the packer, the environment
// it reads set through setenv.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../packer_run.h"
#include "scratch_folder.h"

// Alive and not a zombie: a process that has ended shows state Z until it is reaped.
inline bool ProcessRuns(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The stand-in packer copied to ".../フォルダ a b/upx", and a separate working folder.
class PackerProcessTest : public testing_support::PackerTestBase {
protected:
    // The longest text the stand-in can be given to write (the kernel takes 128 KiB for
    // one variable): more than a pipe holds.
    static constexpr std::size_t kLongestVariable = 100000;
    // What a flood writes: far more than anything keeps.
    static constexpr const char* kFloodBytes = "100000000";
    static constexpr const char* kLineBreak = "\n";
    // The reports during a run carry the output kept since the last.
    static constexpr bool kReportsCarryOutput = true;

    PackerProcessTest()
    {
        ClearStandInVariables();
        const std::string folder = scratch_.Folder("フォルダ a b");
        packer_ = folder + "/upx";
        std::filesystem::copy_file(KELPRA_FIXTURES "/fake-upx", packer_);
        workFolder_ = scratch_.Folder("作業 dir");
    }
    ~PackerProcessTest() override { ClearStandInVariables(); }

    std::string PackerPath() const override { return packer_; }
    void SetVariable(const char* name, const std::string& value) const override
    {
        setenv(name, value.c_str(), 1);
    }
    std::string ScratchFile(const std::string& name, const std::string& bytes) const override
    {
        return scratch_.File(name, bytes);
    }
    std::string ReadBytes(const std::string& path) const override
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool EndsSoon(unsigned long pid) const override
    {
        for (int i = 0; i < 200; ++i) {
            if (!ProcessRuns(static_cast<pid_t>(pid))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(static_cast<pid_t>(pid), SIGKILL);
        return false;
    }

    bool Runs(unsigned long pid) const override { return ProcessRuns(static_cast<pid_t>(pid)); }
    void EndProcess(unsigned long pid) const override { kill(static_cast<pid_t>(pid), SIGTERM); }
    std::string ScratchPath(const std::string& name) const override { return scratch_.Path() + "/" + name; }
    bool Exists(const std::string& path) const override { return std::filesystem::exists(path); }
    std::size_t OpenCount() const override
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
        return count;
    }

    // Each refusal says why, in the system's words (the test program keeps the C locale),
    // after the program it tried to start where one was named.
    std::vector<Unstartable> UnstartableCases() const override
    {
        const std::string folder = scratch_.Folder("bad");
        const std::string notExecutable = scratch_.File("bad/plain", "#!/bin/sh\necho hi\n", 0644);
        const std::string noInterpreterLine = scratch_.File("bad/script", "echo hi\n", 0755);
        const std::string garbage =
            scratch_.File("bad/garbage", std::string("\x7f" "ELF\x02\x01\0\0junk", 13), 0755);
        // Past what the kernel takes for arguments whatever the stack limit (6 MB).
        std::string tooLong;
        while (tooLong.size() < 7'000'000) tooLong += " " + std::string(240, 'n') + ".exe";
        return {
            {"no program", "", "-V", ENOENT, "No such file or directory"},
            {"missing program", folder + "/upx", "-V", ENOENT, folder + "/upx: No such file or directory"},
            {"not executable", notExecutable, "-V", EACCES, notExecutable + ": Permission denied"},
            {"text file without #! line", noInterpreterLine, "-V", ENOEXEC,
             noInterpreterLine + ": Exec format error"},
            {"garbage", garbage, "-V", ENOEXEC, garbage + ": Exec format error"},
            {"a folder", folder, "-V", EACCES, folder + ": Permission denied"},
            // No search along PATH for a bare name.
            {"bare name", "sh", "-c true", ENOENT, "sh: No such file or directory"},
            {"argument list too long", packer_, tooLong, E2BIG, packer_ + ": Argument list too long"},
        };
    }
    std::string LongestStartableArguments() const override { return "-V"; }

    testing_support::ScratchFolder scratch_;
    std::string packer_;
    std::string workFolder_;
};
