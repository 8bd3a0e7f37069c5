#include "platform/system.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "scratch_folder.h"
#include "rules/file_path.h"

namespace {

TEST(ProgramFileName, IsTheRunningTestProgramAsTheSystemNamesIt)
{
    const std::string path = platform::ProgramFileName();
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path.substr(1, 2), ":\\");
    const rules::PathSyntax syntax = platform::NativePathSyntax();
    EXPECT_EQ(path.substr(rules::ExtractFilePath(path, syntax).size()), "platform_tests.exe");
    // The same file as the system's wide name of it.
    wchar_t wide[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, wide, MAX_PATH);
    EXPECT_EQ(testing_support::Wide(path), std::wstring(wide, n));
}

// The folder the dialog chose becomes the packer's current directory, whatever its name.
TEST(ChangeCurrentDirectory, EntersAFolderTheAnsiCodePageCannotName)
{
    testing_support::ScratchFolder scratch;
    const std::string folder = scratch.Folder("한국 表");
    testing_support::InFolder restore(scratch.Path());
    platform::ChangeCurrentDirectory(folder);
    wchar_t current[MAX_PATH];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, current);
    EXPECT_EQ(std::wstring(current, n), testing_support::Wide(folder));
    platform::ChangeCurrentDirectory(folder + "\\gone");  // stays where it is
    EXPECT_EQ(std::wstring(current, GetCurrentDirectoryW(MAX_PATH, current)), testing_support::Wide(folder));
}

}  // namespace
