#include "platform/packer_arguments.h"

#include <windows.h>

#include "platform/windows/command_line.h"
#include "platform/windows/wide_text.h"
#include "rules/file_path.h"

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
    const bool inside = rules::LastPartAt(folder, rules::kWindowsPackerPathSyntax) == folder.size();
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileExW(Wide(folder + (inside ? "*" : "\\*")).c_str(), FindExInfoBasic, &found,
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

namespace {

// The long form of a path; empty where there is no such file.
std::wstring LongPath(const std::wstring& path)
{
    const DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring full(size, L'\0');
    const DWORD length = GetLongPathNameW(path.c_str(), full.data(), size);
    if (length == 0 || length >= size) return {};
    full.resize(length);
    return full;
}

}  // namespace

std::string LongFileName(const std::string& folder, const std::string& name)
{
    // Read in the folder, and given back in the form it was typed in: whatever goes
    // before the typed name's own parts ("", "\", "C:") in front of their long forms.
    const rules::PathSyntax syntax = rules::kWindowsPackerPathSyntax;
    const std::string path = rules::PathInFolder(folder, name, syntax);
    const std::wstring full = LongPath(Wide(path));
    if (full.empty()) return name;  // no such file: the packer says so
    if (path == name) return Utf8(full);
    std::size_t own = 0;  // where the typed name's own parts start
    if (name.size() >= 2 && name[1] == ':') own = 2;
    else if (name.front() == '\\' || name.front() == '/') own = 1;
    const std::string base = path.substr(0, path.size() - (name.size() - own));
    std::wstring longBase = LongPath(Wide(base));
    if (!longBase.empty() && rules::LastPartAt(longBase, syntax) != longBase.size() &&
        rules::LastPartAt(base, syntax) == base.size())
        longBase += L'\\';
    if (longBase.empty() || full.compare(0, longBase.size(), longBase) != 0) return name;
    return name.substr(0, own) + Utf8(full.substr(longBase.size()));
}

bool UnmatchedPatternGoesAsTyped() { return false; }

std::size_t ArgumentRoom(const std::string& program) { return ArgumentRoomOnLine(program); }

std::size_t ArgumentCost(const std::string& argument) { return ArgumentCostOnLine(argument); }

}  // namespace platform
