#include "platform/settings_file.h"

#include <random>
#include <windows.h>
#include <shlobj.h>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"
#include "rules/file_path.h"

namespace platform {

const std::string_view kSettingsLineEnd = "\r\n";

namespace {

// Closes a handle on every way out.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now and reports whether the close succeeded.
    bool Close()
    {
        const bool ok = !valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What a new file takes over from the one it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool ReadAll(HANDLE file, std::string& out, bool* tooLarge)
{
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && static_cast<unsigned long long>(size.QuadPart) > kSettingsFileLimit) {
        if (tooLarge) *tooLarge = true;
        return false;
    }
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buf, sizeof buf, &n, nullptr)) return false;
        if (n == 0) return true;
        out.append(buf, n);
        if (out.size() > kSettingsFileLimit) {  // grew while being read
            if (tooLarge) *tooLarge = true;
            return false;
        }
    }
}

bool WriteAll(HANDLE file, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        if (!WriteFile(file, bytes.data() + done, chunk, &n, nullptr)) return false;
        done += n;
    }
    return true;
}

// The temporary files of a save are named "<file>.<process id>.<number>.tmp", beside it.
std::wstring TempPrefix(const std::wstring& path) { return path + L"."; }

// A new name of this save's beside `path`.
std::wstring TempName(const std::wstring& path)
{
    return TempPrefix(path) + std::to_wstring(GetCurrentProcessId()) + L"." +
           std::to_wstring(std::random_device{}() % 1000000000u) + L".tmp";
}

// A new file beside `path` that no file has yet, opened for writing; its name in tempPath.
HANDLE CreateTemp(const std::wstring& path, std::wstring& tempPath)
{
    for (int tries = 0; tries < 100; ++tries) {
        tempPath = TempName(path);
        HANDLE file = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Puts the complete new file `temp` in place of the existing file `path` by the system's
// replace, which carries the old file's access list, streams and attributes over to it.
// The old file is moved to a name of this save's rather than deleted at once, so that it
// is never lost: where the replace stopped half way (the old file moved aside, the new
// one not moved in), the new one is moved in, or else the old one back. A replace that
// cannot carry the old file's security over fails and leaves the file as it was.
bool ReplaceExisting(const std::wstring& path, const std::wstring& temp)
{
    std::wstring backup;
    for (int tries = 0; tries < 100; ++tries)
        if (GetFileAttributesW((backup = TempName(path)).c_str()) == INVALID_FILE_ATTRIBUTES) break;
    if (ReplaceFileW(path.c_str(), temp.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
        DeleteFileW(backup.c_str());
        return true;
    }
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;  // still in place
    if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(backup.c_str());
        return true;
    }
    MoveFileExW(backup.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
    return false;
}

bool Running(DWORD process)
{
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
    if (handle == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // another user's
    const bool running = WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    CloseHandle(handle);
    return running;
}

// Removes what saves that were interrupted (the program ended, the machine went down)
// left beside `path`: a temporary file of a process that has ended, or of this one. A
// save under way in another running program keeps its file.
void RemoveLeftTemps(const std::wstring& path)
{
    const std::wstring prefix = TempPrefix(path);
    const std::size_t folderEnd = rules::LastPartAt(path, rules::kWindowsPathSyntax);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((prefix + L"*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    const std::wstring namePrefix = prefix.substr(folderEnd);
    do {
        // "<process id>.<number>" between the prefix and ".tmp", digits alone.
        const std::wstring name = found.cFileName;
        if (name.size() <= namePrefix.size() + 4 || name.compare(0, namePrefix.size(), namePrefix) != 0)
            continue;
        const std::wstring middle = name.substr(namePrefix.size(), name.size() - namePrefix.size() - 4);
        const std::size_t dot = middle.find(L'.');
        const auto digits = [](const std::wstring& text) {
            return !text.empty() && text.size() <= 10 &&
                   text.find_first_not_of(L"0123456789") == std::wstring::npos;
        };
        if (dot == std::wstring::npos || !digits(middle.substr(0, dot)) || !digits(middle.substr(dot + 1)))
            continue;
        const DWORD process = static_cast<DWORD>(std::stoul(middle.substr(0, dot)));
        if (process != GetCurrentProcessId() && Running(process)) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        DeleteFileW((path.substr(0, folderEnd) + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

std::optional<std::string> ReadSettingsFile(const std::string& path, bool* tooLarge)
{
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::string();
        return std::nullopt;
    }
    // A device (NUL, CON, a pipe) in the file's place is no settings file.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
    std::string bytes;
    if (!ReadAll(file.get(), bytes, tooLarge)) return std::nullopt;
    return bytes;
}

namespace {

bool Replace(const std::string& pathText, const std::string& bytes)
{
    const std::wstring path = Wide(pathText);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    if (exists) {
        // A read-only file stays as it is, even where the folder would allow the rename;
        // so does one that we may not write (checked by opening it for writing).
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        Handle probe(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.valid()) return false;
        if (GetFileType(probe.get()) != FILE_TYPE_DISK) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
    }

    RemoveLeftTemps(path);
    std::wstring temp;
    Handle file(CreateTemp(path, temp));
    if (!file.valid()) return false;
    const bool ok = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get()) && file.Close() &&
                    (exists ? // A hidden or system file stays so, also where the system's
                              // replace carries nothing over (Wine's).
                              SetFileAttributesW(temp.c_str(), attributes & kKeptAttributes) &&
                                  ReplaceExisting(path, temp)
                            : MoveFileExW(temp.c_str(), path.c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    if (!ok) {
        const DWORD error = GetLastError();
        file.Close();
        DeleteFileW(temp.c_str());
        SetLastError(error);
        return false;
    }
    return true;
}

}  // namespace

bool ReplaceSettingsFile(const std::string& path, const std::string& bytes, std::string* reason)
{
    SetLastError(0);
    if (Replace(path, bytes)) return true;
    if (reason != nullptr) {
        const DWORD error = GetLastError();
        *reason = SystemErrorText(error != 0 ? error : ERROR_WRITE_FAULT, path);
    }
    return false;
}

bool SettingsFolderWritable(const std::string& pathText)
{
    // The folder's access list decides, with the user's groups and privileges: asked by
    // making a file there, which goes again as its handle closes.
    const std::wstring path = Wide(pathText);
    std::wstring probe;
    for (int tries = 0; tries < 100; ++tries) {
        probe = TempName(path);
        HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

bool SettingsFileExists(const std::string& path)
{
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string UserSettingsFolder()
{
    PWSTR folder = nullptr;
    std::string result;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &folder) == S_OK &&
        folder != nullptr && folder[0] != L'\0')
        result = Utf8(std::wstring(folder) + L"\\Kelpra");
    CoTaskMemFree(folder);
    return result;
}

bool MakeSettingsFolder(const std::string& path)
{
    std::string folder = rules::ExtractFilePath(path, rules::kWindowsPathSyntax);
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    if (folder.empty()) return true;
    const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder.back() == '\\' || folder.back() == ':' || !MakeSettingsFolder(folder)) return false;
    return CreateDirectoryW(Wide(folder).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace platform
