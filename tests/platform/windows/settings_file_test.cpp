// The settings file's Windows side: the file attributes, a file held open by another
// program, and paths in the ANSI code page.

#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "ansi_folder.h"
#include "platform/ini_file.h"

namespace {

using testing_support::AnsiFolder;
using testing_support::ReadAnsiFile;

std::size_t EntriesIn(const std::string& folder)
{
    std::size_t n = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") ++n;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return n;
}

TEST(SettingsFile, ReadOnlyFileIsRefusedAndKept)
{
    AnsiFolder scratch;
    const std::string path = scratch.File("kelpra.INI", "[Main]\r\nLeft=1\r\n");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(platform::ReplaceSettingsFile(path, "[Main]\r\nLeft=2\r\n"));
    EXPECT_EQ(ReadAnsiFile(path), "[Main]\r\nLeft=1\r\n");
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(EntriesIn(scratch.Path()), 1u);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(SettingsFile, AHiddenFileStaysHidden)
{
    AnsiFolder scratch;
    const std::string path = scratch.File("kelpra.INI", "[Main]\r\nLeft=1\r\n");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(platform::ReplaceSettingsFile(path, "[Main]\r\nLeft=2\r\n"));
    EXPECT_EQ(ReadAnsiFile(path), "[Main]\r\nLeft=2\r\n");
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(EntriesIn(scratch.Path()), 1u);
}

// Another program holds the file open without letting it be replaced (no delete
// sharing): the new file cannot be put in place, and the old one stays whole.
TEST(SettingsFile, FileHeldOpenByAnotherProgramIsKept)
{
    AnsiFolder scratch;
    const std::string path = scratch.File("kelpra.INI", "[Main]\r\nLeft=1\r\n");
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(platform::ReplaceSettingsFile(path, "[Main]\r\nLeft=2\r\n"));
    CloseHandle(held);
    EXPECT_EQ(ReadAnsiFile(path), "[Main]\r\nLeft=1\r\n");
    EXPECT_EQ(EntriesIn(scratch.Path()), 1u);
}

TEST(SettingsFile, DeviceNamesAreNoSettingsFile)
{
    EXPECT_EQ(platform::ReadSettingsFile("NUL"), std::nullopt);
    EXPECT_FALSE(platform::ReplaceSettingsFile("NUL", "[Main]\r\n"));
}

// A folder whose name ends in ソ (second byte '\') holds the file as named in the ANSI
// code page: written, read back, and found under its Japanese name by the wide calls.
TEST(SettingsFile, JapaneseFolderInTheAnsiCodePage)
{
    if (GetACP() != 932) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    AnsiFolder scratch;
    const std::string path = scratch.Folder("ソフト 表") + "\\能.INI";
    {
        platform::TIniFile ini(path);
        ini.WriteInteger("Main", "Left", 245);
        ini.UpdateFile();
    }
    platform::TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Main", "Left", 0), 245);
    const std::wstring wide =
        testing_support::Wide(scratch.Path()) + L"\\\u30bd\u30d5\u30c8 \u8868\\\u80fd.INI";
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
