#pragma once
// The process tests' fixture on Windows: the stand-in upx.exe built beside the test
// program, copied into a folder of its own; the environment it reads set in the system's
// block, which the packer inherits. The stand-in, like the packer, is a program of the
// ANSI code page.

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

#include "../packer_run.h"
#include "scratch_folder.h"
#include "platform/windows/wide_text.h"
#include "platform/system.h"
#include "rules/file_path.h"

// The stand-in copied to "...\フォルダ ソ a b\upx.exe" (ソ's second byte in code page 932
// is '\'), and a separate working folder.
class PackerProcessTest : public testing_support::PackerTestBase {
protected:
    // The longest text the stand-in can be given to write (a variable holds 32,767
    // characters): more than the pipe's 4000 bytes.
    static constexpr std::size_t kLongestVariable = 30000;
    // What a flood writes: far more than anything keeps.
    static constexpr const char* kFloodBytes = "20000000";
    static constexpr const char* kLineBreak = "\r\n";
    // The output is the program's text only at the end (it comes in the packer's code
    // page): the reports during a run tell only the time.
    static constexpr bool kReportsCarryOutput = false;

    PackerProcessTest()
    {
        ClearStandInVariables();
        folder_ = scratch_.Folder("フォルダ ソ a b");
        const std::string standIn =
            rules::ExtractFilePath(platform::ProgramFileName(), platform::NativePathSyntax()) +
            "upx.exe";
        EXPECT_TRUE(CopyFileW(platform::Wide(standIn).c_str(),
                              platform::Wide(folder_ + "\\upx.exe").c_str(), TRUE))
            << standIn;
        workFolder_ = scratch_.Folder("作業 dir");
    }
    ~PackerProcessTest() override { ClearStandInVariables(); }

    // The packer's path without ".exe", as the window composes it.
    std::string PackerPath() const override { return folder_ + "\\upx"; }
    // In the system's environment block, which the packer inherits.
    void SetVariable(const char* name, const std::string& value) const override
    {
        SetEnvironmentVariableW(platform::Wide(name).c_str(), platform::Wide(value).c_str());
    }
    std::string ScratchFile(const std::string& name, const std::string& bytes) const override
    {
        return scratch_.File(name, bytes);
    }
    std::string ReadBytes(const std::string& path) const override
    {
        return testing_support::ReadFileBytes(path);
    }
    bool EndsSoon(unsigned long pid) const override
    {
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
        if (process == nullptr) return true;  // gone already
        const bool ended = WaitForSingleObject(process, 2000) == WAIT_OBJECT_0;
        if (!ended) TerminateProcess(process, 0);
        CloseHandle(process);
        return ended;
    }

    bool Runs(unsigned long pid) const override
    {
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
        if (process == nullptr) return false;
        const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
        CloseHandle(process);
        return runs;
    }
    void EndProcess(unsigned long pid) const override
    {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid))) {
            TerminateProcess(process, 0);
            CloseHandle(process);
        }
    }
    std::string ScratchPath(const std::string& name) const override { return scratch_.Path() + "\\" + name; }
    bool Exists(const std::string& path) const override { return testing_support::FileExists(path); }
    std::size_t OpenCount() const override
    {
        DWORD count = 0;
        GetProcessHandleCount(GetCurrentProcess(), &count);
        return count;
    }

    // Each refusal says why, in the system's words.
    std::vector<Unstartable> UnstartableCases() const override
    {
        const std::string bad = scratch_.Folder("bad");
        scratch_.File("bad\\upx.exe", "echo hi\r\n");
        return {
            {"no program", "", "-V", 0, ""},
            {"blanks only", "  \t ", "-V", 0, ""},
            {"missing program", scratch_.Path() + "\\upx", "-V", ERROR_FILE_NOT_FOUND, ""},
            {"not a program", bad + "\\upx", "-V", ERROR_BAD_EXE_FORMAT, ""},
            {"a folder", bad, "-V", 0, ""},
            // A line past the 32,767 characters the system takes says so too.
            {"command line too long", PackerPath(), LongestStartableArguments() + "n", ERROR_FILENAME_EXCED_RANGE,
             ""},
        };
    }
    // The longest line the system takes: 32,767 characters with the terminating one (the
    // folder's name has characters of three bytes).
    std::string LongestStartableArguments() const override
    {
        return std::string(32766 - platform::Wide("\"" + PackerPath() + "\" ").size(), 'n');
    }

    testing_support::ScratchFolder scratch_;
    std::string folder_;
    std::string workFolder_;
};
