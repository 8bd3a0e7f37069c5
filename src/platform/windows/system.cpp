#include "platform/system.h"

#include <windows.h>

namespace platform {

namespace {

// The ANSI code page's own test (code page 932: 0x81-0x9F and 0xE0-0xFC).
bool AnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }

}  // namespace

std::string ProgramFileName()
{
    // MAX_PATH first; a longer path (allowed where long paths are enabled) gets a larger
    // buffer rather than being cut, since a cut path would name another folder.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::string path(size, '\0');
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), size);
        if (n == 0) return {};
        if (n < size) {
            path.resize(n);
            return path;
        }
    }
    return {};
}

void ChangeCurrentDirectory(const std::string& folder)
{
    if (!folder.empty() && !SetCurrentDirectoryA(folder.c_str())) {
        // Gone meanwhile: the current directory stays.
    }
}

rules::PathSyntax NativePathSyntax() { return rules::WindowsPathSyntax(AnsiLeadByte); }

// Programs here are told by their extension: the program's own filter is all there is.
std::vector<std::pair<std::string, std::vector<std::string>>> ProgramFilterExtras() { return {}; }

}  // namespace platform
