#include "platform/system.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "ansi_folder.h"
#include "rules/file_path.h"
#include "rules/settings_path.h"

namespace {

TEST(ProgramFileName, IsTheRunningTestProgramInTheAnsiCodePage)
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

// Under code page 932 the system's own lead-byte test keeps a second byte 0x5C ('\') of
// ソ, 表 or 能 inside its character.
TEST(NativePathSyntax, FollowsTheAnsiCodePage)
{
    if (GetACP() != 932) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    const rules::PathSyntax syntax = platform::NativePathSyntax();
    EXPECT_EQ(rules::ExtractFilePath("C:\\ソフト\\kelpra.exe", syntax), "C:\\ソフト\\");
    EXPECT_EQ(rules::ExtractFilePath("C:\\表", syntax), "C:\\");
    EXPECT_EQ(rules::SettingsPathFor("C:\\能力\\kelpra.exe", syntax), "C:\\能力\\kelpra.INI");
    EXPECT_EQ(rules::ApplicationTitle("C:\\ソフト\\KELPRA.EXE", syntax), "Kelpra");
}

}  // namespace
