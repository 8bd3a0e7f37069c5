// The settings file's Windows side: the file attributes, access list and streams, a file
// held open by another program, and paths that no ANSI code page holds.

#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include "../../support/utf16_bytes.h"
#include "scratch_folder.h"
#include "platform/ini_file.h"
#include "platform/system.h"
#include "platform/windows/system_error.h"
#include "rules/file_path.h"

namespace {

using testing_support::ScratchFolder;
using testing_support::ReadFileBytes;
using testing_support::Wide;

std::size_t EntriesIn(const std::string& folder)
{
    std::size_t n = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") ++n;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return n;
}

TEST(SettingsFile, ReadOnlyFileIsRefusedAndKept)
{
    ScratchFolder scratch;
    const std::string path = scratch.File("kelpra.INI", "[Main]\r\nLeft=1\r\n");
    SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY);
    // The system's reason is told: access denied, in the user's language.
    std::string reason;
    EXPECT_FALSE(platform::ReplaceSettingsFile(path, "[Main]\r\nLeft=2\r\n", &reason));
    EXPECT_EQ(reason, platform::SystemErrorText(ERROR_ACCESS_DENIED, path));
    EXPECT_EQ(ReadFileBytes(path), "[Main]\r\nLeft=1\r\n");
    EXPECT_TRUE(GetFileAttributesW(Wide(path).c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(EntriesIn(scratch.Path()), 1u);
    SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Wine's replace carries no attribute over; the save keeps them all the same.
TEST(SettingsFile, AHiddenSystemFileStaysSo)
{
    ScratchFolder scratch;
    const std::string path = scratch.File("kelpra.INI", "[Main]\r\nLeft=1\r\n");
    SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_TRUE(platform::ReplaceSettingsFile(path, "[Main]\r\nLeft=2\r\n"));
    EXPECT_EQ(ReadFileBytes(path), "[Main]\r\nLeft=2\r\n");
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(EntriesIn(scratch.Path()), 1u);
}

// The file's access list as text; empty where it cannot be read.
std::wstring AccessList(const std::string& path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(Wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    wchar_t* text = nullptr;
    std::wstring list;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                             DACL_SECURITY_INFORMATION, &text, nullptr))
        list = text;
    LocalFree(text);
    LocalFree(descriptor);
    return list;
}

bool SetAccessList(const std::string& path, const wchar_t* list)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(list, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    const bool set = GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) &&
                     SetNamedSecurityInfoW(Wide(path).data(), SE_FILE_OBJECT,
                                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                           nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
    LocalFree(descriptor);
    return set;
}

// A file given an access list of its own and a second stream keeps both through a save,
// which replaces its content. Wine 8 can show neither: it keeps an access list only as
// the Unix file's mode (read back otherwise than set), its replace carries nothing over,
// and "name:stream" is a file of its own there.
TEST(SettingsFile, ItsAccessListAndStreamsStay)
{
    ScratchFolder scratch;
    const std::string path = scratch.File("kelpra.INI", "[Main]\r\nLeft=1\r\n");
    // Everyone may do anything (so that the folder can be removed), the users read.
    ASSERT_TRUE(SetAccessList(path, L"D:P(A;;FA;;;WD)(A;;FR;;;BU)"));
    const std::wstring list = AccessList(path);
    scratch.File("kelpra.INI:notes", "kept");
    if (list.rfind(L"D:P(", 0) != 0 || EntriesIn(scratch.Path()) != 1)
        GTEST_SKIP() << "this system keeps no access list as set (" << platform::Utf8(list)
                     << ") or no second stream of a file (Wine)";

    EXPECT_TRUE(platform::ReplaceSettingsFile(path, "[Main]\r\nLeft=2\r\n"));
    EXPECT_EQ(ReadFileBytes(path), "[Main]\r\nLeft=2\r\n");
    EXPECT_EQ(AccessList(path), list);
    EXPECT_EQ(ReadFileBytes(path + ":notes"), "kept");
    EXPECT_EQ(EntriesIn(scratch.Path()), 1u);
}

// Another program holds the file open without letting it be replaced (no delete
// sharing): the new file cannot be put in place, and the old one stays whole.
TEST(SettingsFile, FileHeldOpenByAnotherProgramIsKept)
{
    ScratchFolder scratch;
    const std::string path = scratch.File("kelpra.INI", "[Main]\r\nLeft=1\r\n");
    HANDLE held = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(platform::ReplaceSettingsFile(path, "[Main]\r\nLeft=2\r\n"));
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(path), "[Main]\r\nLeft=1\r\n");
    EXPECT_EQ(EntriesIn(scratch.Path()), 1u);
}

// A process started from the stand-in packer beside the test program; it sleeps that long.
PROCESS_INFORMATION StartSleeper(const char* seconds)
{
    const std::string standIn =
        rules::ExtractFilePath(platform::ProgramFileName(), platform::NativePathSyntax()) + "upx.exe";
    std::wstring commandLine = L"\"" + Wide(standIn) + L"\"";
    SetEnvironmentVariableW(L"FAKE_UPX_SLEEP", Wide(seconds).c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    EXPECT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &started));
    SetEnvironmentVariableW(L"FAKE_UPX_SLEEP", nullptr);
    return started;
}

// A save that was interrupted (the program ended between writing its temporary file and
// putting it in place) leaves that file; the next save removes it. A save under way in
// another running program, and files of other names, are left alone.
TEST(SettingsFile, TemporaryFilesOfInterruptedSavesAreRemovedAtTheNextSave)
{
    ScratchFolder scratch;
    const std::string path = scratch.File("kelpra.INI", "[Main]\r\nLeft=1\r\n");
    PROCESS_INFORMATION ended = StartSleeper("0");
    WaitForSingleObject(ended.hProcess, 10000);
    CloseHandle(ended.hThread);
    CloseHandle(ended.hProcess);
    PROCESS_INFORMATION running = StartSleeper("30");
    const std::string endedTemp = "kelpra.INI." + std::to_string(ended.dwProcessId) + ".123.tmp";
    const std::string ownTemp = "kelpra.INI." + std::to_string(GetCurrentProcessId()) + ".45.tmp";
    const std::string runningTemp = "kelpra.INI." + std::to_string(running.dwProcessId) + ".67.tmp";
    for (const std::string& name : {endedTemp, ownTemp, runningTemp, std::string("kelpra.INI.notes.tmp"),
                                    std::string("kelpra.INI.1.2.txt"), std::string("other.INI.1.2.tmp")})
        scratch.File(name, "[Main]\r\n");

    EXPECT_TRUE(platform::ReplaceSettingsFile(path, "[Main]\r\nLeft=2\r\n"));
    TerminateProcess(running.hProcess, 0);
    CloseHandle(running.hThread);
    CloseHandle(running.hProcess);
    EXPECT_EQ(ReadFileBytes(path), "[Main]\r\nLeft=2\r\n");
    EXPECT_FALSE(testing_support::FileExists(scratch.Path() + "\\" + endedTemp));
    EXPECT_FALSE(testing_support::FileExists(scratch.Path() + "\\" + ownTemp));
    EXPECT_TRUE(testing_support::FileExists(scratch.Path() + "\\" + runningTemp));
    EXPECT_EQ(EntriesIn(scratch.Path()), 5u);
}

TEST(SettingsFile, DeviceNamesAreNoSettingsFile)
{
    EXPECT_EQ(platform::ReadSettingsFile("NUL"), std::nullopt);
    EXPECT_FALSE(platform::ReplaceSettingsFile("NUL", "[Main]\r\n"));
}

// The same file read and written through the system's own profile functions and through
// TIniFile: the same numbers, and the same bytes after a save (a new file's CR LF, a
// UTF-8 mark kept, UTF-16 either way round written back as UTF-16).
TEST(SettingsFile, AsTheSystemsProfileFunctions)
{
    const struct {
        const char* what;
        std::string bytes;  // empty: no file yet
    } cases[] = {
        {"new file", ""},
        {"ANSI", "[Other]\r\nx=1\r\n[Main]\r\nLeft=300\r\n"},
        {"UTF-8 mark", "\xEF\xBB\xBF[Main]\r\nLeft=300\r\n[Other]\r\nx=1\r\n"},
        {"UTF-16LE", Utf16Bytes(u"\uFEFF[Main]\r\nLeft=300\r\n[他]\r\nk=ケ\U0001F600\r\n")},
        {"UTF-16BE", Utf16Bytes(u"\uFEFF[Main]\r\nLeft=300\r\n[他]\r\nk=ケ\r\n", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        const std::string ours = scratch.Path() + "\\ours.INI";
        const std::string theirs = scratch.Path() + "\\theirs.INI";
        if (!c.bytes.empty()) {
            scratch.File("ours.INI", c.bytes);
            scratch.File("theirs.INI", c.bytes);
        }
        {
            platform::TIniFile ini(ours);
            EXPECT_EQ(ini.ReadInteger("Main", "Left", -1),
                      static_cast<int>(GetPrivateProfileIntA("Main", "Left", -1, theirs.c_str())));
            ini.WriteInteger("Main", "Left", 245);
            ini.WriteInteger("Main", "Top", 131);
            ini.UpdateFile();
        }
        WritePrivateProfileStringA("Main", "Left", "245", theirs.c_str());
        WritePrivateProfileStringA("Main", "Top", "131", theirs.c_str());
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, theirs.c_str());  // flushed
        EXPECT_EQ(ReadFileBytes(ours), ReadFileBytes(theirs));
    }
}

// The program's folder may be named in any characters the system takes (Hangul is in
// neither code page 932 nor 1252): the file is written, read back, and found under its
// name by the system.
TEST(SettingsFile, FolderNamedOutsideTheAnsiCodePage)
{
    ScratchFolder scratch;
    const std::string path = scratch.Folder("ソフト 表 한국") + "\\能.INI";
    {
        platform::TIniFile ini(path);
        ini.WriteInteger("Main", "Left", 245);
        ini.UpdateFile();
    }
    platform::TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Main", "Left", 0), 245);
    const std::wstring wide = testing_support::Wide(scratch.Path()) +
                              L"\\\u30bd\u30d5\u30c8 \u8868 \ud55c\uad6d\\\u80fd.INI";
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace

namespace {

// Whether a save can go beside the program is asked by making a file there, which is gone
// again at once; a folder that is not there cannot take one.
TEST(SettingsPlace, AFolderIsAskedByMakingAFileThatGoesAgain)
{
    ScratchFolder scratch;
    const std::string folder = scratch.Folder("ソフト表");
    EXPECT_TRUE(platform::SettingsFolderWritable(folder + "\\kelpra.INI"));
    EXPECT_EQ(EntriesIn(folder), 0u);
    EXPECT_FALSE(platform::SettingsFolderWritable(scratch.Path() + "\\gone\\kelpra.INI"));
    EXPECT_FALSE(platform::SettingsFileExists(folder + "\\kelpra.INI"));
}

// The user's folder is %APPDATA%\Kelpra; a save there makes it and the folders above it
// where missing. A file in a folder's place is no folder.
TEST(SettingsPlace, TheUsersFolderIsInAppDataAndMadeOnASave)
{
    wchar_t appData[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(platform::UserSettingsFolder(), platform::Utf8(std::wstring(appData, n)) + "\\Kelpra");

    ScratchFolder scratch;
    const std::string file = scratch.Path() + "\\Roaming\\田中\\Kelpra\\kelpra.INI";
    ASSERT_TRUE(platform::MakeSettingsFolder(file));
    EXPECT_TRUE(GetFileAttributesW(Wide(scratch.Path() + "\\Roaming\\田中\\Kelpra").c_str()) &
                FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(platform::MakeSettingsFolder(file));
    EXPECT_TRUE(platform::ReplaceSettingsFile(file, "[Main]\r\n"));
    EXPECT_TRUE(platform::SettingsFileExists(file));
    const std::string plain = scratch.File("plain", "x");
    EXPECT_FALSE(platform::MakeSettingsFolder(plain + "\\Kelpra\\kelpra.INI"));
    EXPECT_EQ(ReadFileBytes(plain), "x");
}

}  // namespace
