#include "platform/system.h"

#include <windows.h>

#include "platform/windows/wide_text.h"
#include "rules/temporary_file.h"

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

void ChangeCurrentDirectory(const std::string& folder)
{
    if (!folder.empty() && !SetCurrentDirectoryW(Wide(folder).c_str())) {
        // Gone meanwhile: the current directory stays.
    }
}

rules::PathSyntax NativePathSyntax() { return rules::kWindowsPathSyntax; }

rules::PathSyntax PackerPathSyntax() { return rules::kWindowsPackerPathSyntax; }

// The library would read a narrow name in the ANSI code page.
std::filesystem::path FilePath(const std::string& name) { return Wide(name); }

// Programs here are told by their extension: the program's own filter is all there is.
bool ProgramsByPermission() { return false; }

}  // namespace platform
