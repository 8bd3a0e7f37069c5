#pragma once
// A test's own program folder below a fresh temporary directory, with the stand-in packer
// where the program looks for it: beside the program file. The stand-in's variables start
// cleared, and the current directory is given back afterwards.

#include <gtest/gtest.h>

#include "stand_in.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/wide_text.h"

// The program's texts are UTF-8; the file system's names are wide.
using platform::Utf8;
using platform::Wide;
// The stand-in packer upx.exe, built beside the test program.
inline std::filesystem::path StandInPacker()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path() / "upx.exe";
}
#else
inline std::filesystem::path StandInPacker() { return std::filesystem::path(KELPRA_FIXTURES) / "fake-upx"; }
#endif

class ProgramFolderTest : public ::testing::Test {
protected:
    // folderName: the program's folder below a fresh temporary directory.
    void SetUpProgram(const std::string& folderName = "prog", bool withPacker = true)
    {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() /
               ("kelpra-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
        fs::remove_all(root);
#ifdef _WIN32
        programDir = root / Wide(folderName);
        programFile = programDir / "kelpra.exe";
        packerFile = programDir / "upx.exe";
#else
        programDir = root / folderName;
        programFile = programDir / "kelpra";
        packerFile = programDir / "upx";
#endif
        fs::create_directories(programDir);
        if (withPacker) fs::copy_file(StandInPacker(), packerFile);
        savedDir = fs::current_path();
        ClearStandInVariables();
    }

    void SetUp() override { SetUpProgram(); }

    void TearDown() override
    {
        namespace fs = std::filesystem;
        fs::current_path(savedDir);
        std::error_code ec;
#ifdef _WIN32
        // A read-only file cannot be removed here: give back what a test took.
        for (const auto& entry : fs::recursive_directory_iterator(root, ec))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
#endif
        fs::remove_all(root, ec);
    }

    // A path as the program itself holds it (UTF-8 on Windows, the bytes on Linux).
    static std::string PathText(const std::filesystem::path& path)
    {
#ifdef _WIN32
        return Utf8(path.wstring());
#else
        return path.string();
#endif
    }

    // The program file's path as the program itself holds it.
    std::string ProgramFileName() const { return PathText(programFile); }

    std::filesystem::path root, programDir, programFile, packerFile, savedDir;

private:
    static inline int counter_ = 0;
};
