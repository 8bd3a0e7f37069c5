#include "platform/settings_file.h"

#include <random>
#include <windows.h>

#include "platform/windows/wide_text.h"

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

// A new file beside `path` that no file has yet, opened for writing; its name in tempPath.
HANDLE CreateTemp(const std::wstring& path, std::wstring& tempPath)
{
    std::random_device seed;
    std::mt19937 gen(seed());
    for (int tries = 0; tries < 100; ++tries) {
        tempPath = path + L"." + std::to_wstring(gen() % 1000000000u) + L".tmp";
        HANDLE file = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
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

bool ReplaceSettingsFile(const std::string& pathText, const std::string& bytes)
{
    const std::wstring path = Wide(pathText);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    if (exists) {
        // A read-only file stays as it is, even where the folder would allow the rename;
        // so does one that we may not write (checked by opening it for writing).
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
        Handle probe(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.valid() || GetFileType(probe.get()) != FILE_TYPE_DISK) return false;
    }

    std::wstring temp;
    Handle file(CreateTemp(path, temp));
    if (!file.valid()) return false;
    const bool ok = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get()) && file.Close() &&
                    // A hidden or system file stays so.
                    (!exists || SetFileAttributesW(temp.c_str(), attributes & kKeptAttributes)) &&
                    MoveFileExW(temp.c_str(), path.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        file.Close();
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
