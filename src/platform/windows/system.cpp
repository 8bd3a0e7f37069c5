#include "platform/system.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace platform {

std::string ProgramFileName()
{
    // MAX_PATH first; a longer path (allowed where long paths are enabled) gets a larger
    // buffer rather than being cut, since a cut path would name another folder.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::wstring path(size, L'\0');
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), size);
        if (n == 0) return {};
        if (n < size) {
            path.resize(n);
            return Utf8(path);
        }
    }
    return {};
}

bool ChangeCurrentDirectory(const std::string& folder)
{
    return !folder.empty() && SetCurrentDirectoryW(Wide(folder).c_str());
}

std::string CurrentDirectory()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::wstring folder(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, folder.data());
    if (length == 0 || length >= size) return {};
    folder.resize(length);
    if (folder.back() != L'\\') folder += L'\\';
    return Utf8(folder);
}

rules::PathSyntax NativePathSyntax() { return rules::kWindowsPathSyntax; }

rules::PathSyntax PackerPathSyntax() { return rules::kWindowsPackerPathSyntax; }

// The library would read a narrow name in the ANSI code page.
std::filesystem::path FilePath(const std::string& name) { return Wide(name); }

// Programs here are told by their extension: the program's own filter is all there is.
bool ProgramsByPermission() { return false; }

}  // namespace platform
