#pragma once
// A fresh folder for one test, named and filled through the ANSI calls, as the program
// itself sees paths: bytes in the ANSI code page. Removed with everything in it afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <windows.h>

namespace testing_support {

inline std::wstring Wide(const std::string& ansi)
{
    std::wstring wide(ansi.size(), L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                      wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return wide;
}

inline std::string ReadAnsiFile(const std::string& path)
{
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(file, buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
    CloseHandle(file);
    return bytes;
}

inline bool AnsiFileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class AnsiFolder {
public:
    AnsiFolder()
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        std::random_device seed;
        do {
            path_ = std::string(temp) + "kelpra-" + std::to_string(seed());
        } while (!CreateDirectoryA(path_.c_str(), nullptr));
    }
    ~AnsiFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Wide(path_), ignored);
    }
    AnsiFolder(const AnsiFolder&) = delete;
    AnsiFolder& operator=(const AnsiFolder&) = delete;

    const std::string& Path() const { return path_; }

    // Full path of a folder directly inside, created.
    std::string Folder(const std::string& name) const
    {
        const std::string full = path_ + "\\" + name;
        if (!CreateDirectoryA(full.c_str(), nullptr)) ADD_FAILURE() << "no folder " << name;
        return full;
    }

    // Writes a file (its folder must exist) and returns its full path.
    std::string File(const std::string& relative, const std::string& bytes = "") const
    {
        const std::string full = path_ + "\\" + relative;
        HANDLE file = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD n = 0;
        if (file == INVALID_HANDLE_VALUE ||
            !WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr)) {
            ADD_FAILURE() << "cannot write " << relative;
        }
        CloseHandle(file);
        return full;
    }

private:
    std::string path_;
};

// Makes `folder` the current directory until the end of the scope.
class InAnsiFolder {
public:
    explicit InAnsiFolder(const std::string& folder)
    {
        GetCurrentDirectoryA(sizeof previous_, previous_);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~InAnsiFolder() { SetCurrentDirectoryA(previous_); }
    InAnsiFolder(const InAnsiFolder&) = delete;
    InAnsiFolder& operator=(const InAnsiFolder&) = delete;

private:
    char previous_[MAX_PATH * 2] = {};
};

}  // namespace testing_support
