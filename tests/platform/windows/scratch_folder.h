#pragma once
// A fresh folder for one test, named and filled through the wide calls from paths in
// UTF-8, as the program itself holds them. Removed with everything in it afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <windows.h>

#include "platform/windows/wide_text.h"

namespace testing_support {

using platform::Wide;

inline std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(file, buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
    CloseHandle(file);
    return bytes;
}

inline bool FileExists(const std::string& path)
{
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        std::random_device seed;
        do {
            path_ = platform::Utf8(temp) + "kelpra-" + std::to_string(seed());
        } while (!CreateDirectoryW(Wide(path_).c_str(), nullptr));
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Wide(path_), ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

    // Full path of a folder directly inside, created.
    std::string Folder(const std::string& name) const
    {
        const std::string full = path_ + "\\" + name;
        if (!CreateDirectoryW(Wide(full).c_str(), nullptr)) ADD_FAILURE() << "no folder " << name;
        return full;
    }

    // Writes a file (its folder must exist) and returns its full path.
    std::string File(const std::string& relative, const std::string& bytes = "") const
    {
        const std::string full = path_ + "\\" + relative;
        HANDLE file = CreateFileW(Wide(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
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
class InFolder {
public:
    explicit InFolder(const std::string& folder)
    {
        GetCurrentDirectoryW(MAX_PATH * 2, previous_);
        SetCurrentDirectoryW(Wide(folder).c_str());
    }
    ~InFolder() { SetCurrentDirectoryW(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    wchar_t previous_[MAX_PATH * 2] = {};
};

}  // namespace testing_support
