#include "platform/packer_arguments.h"

#include <windows.h>

#include "platform/windows/command_line.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace {

// Letters as the system matches names: CompareStringOrdinal without regard to case, which
// uses the system's uppercase table (the packer's runtime and the file system alike).
bool SameLetterAsSystem(char32_t a, char32_t b)
{
    if (a == b) return true;
    auto units = [](char32_t c, WCHAR* out) -> int {
        if (c < 0x10000) {
            out[0] = static_cast<WCHAR>(c);
            return 1;
        }
        out[0] = static_cast<WCHAR>(0xD800 + ((c - 0x10000) >> 10));
        out[1] = static_cast<WCHAR>(0xDC00 + ((c - 0x10000) & 0x3FF));
        return 2;
    };
    WCHAR x[2], y[2];
    const int nx = units(a, x);
    const int ny = units(b, y);
    return CompareStringOrdinal(x, nx, y, ny, TRUE) == CSTR_EQUAL;
}

const rules::PatternSyntax kSyntax = [] {
    rules::PatternSyntax syntax = rules::kWindowsPatternSyntax;
    syntax.sameLetter = SameLetterAsSystem;
    return syntax;
}();

}  // namespace

std::vector<rules::FolderEntry> FolderEntries(const std::string& folder)
{
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileExW(Wide(folder + "*").c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return {};
    std::vector<rules::FolderEntry> entries;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({Utf8(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0});
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return entries;
}

const rules::PatternSyntax& NativePatternSyntax() { return kSyntax; }

bool PackerTakes(const std::string& argument) { return AnsiHolds(Wide(argument)); }

std::string LongFileName(const std::string& name)
{
    const std::wstring typed = Wide(name);
    const DWORD size = GetLongPathNameW(typed.c_str(), nullptr, 0);
    if (size == 0) return name;  // no such file: the packer says so
    std::wstring full(size, L'\0');
    const DWORD length = GetLongPathNameW(typed.c_str(), full.data(), size);
    if (length == 0 || length >= size) return name;
    full.resize(length);
    return Utf8(full);
}

bool UnmatchedPatternGoesAsTyped() { return false; }

std::size_t ArgumentRoom(const std::string& program) { return ArgumentRoomOnLine(program); }

std::size_t ArgumentCost(const std::string& argument) { return ArgumentCostOnLine(argument); }

}  // namespace platform
