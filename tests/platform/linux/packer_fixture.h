#pragma once
// The process tests' fixture on Linux: the stand-in script as the packer, the environment
// it reads set through setenv.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../packer_run.h"
#include "scratch_folder.h"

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

    testing_support::ScratchFolder scratch_;
    std::string packer_;
    std::string workFolder_;
};
