#pragma once
// The process tests' fixture on Linux: the stand-in script as the packer, the environment
// it reads set through setenv.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

    testing_support::ScratchFolder scratch_;
    std::string packer_;
    std::string workFolder_;
};
