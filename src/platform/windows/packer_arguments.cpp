#include "platform/packer_arguments.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace platform {

std::vector<std::string> FolderEntries(const std::string& folder)
{
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileExW(Wide(folder + "*").c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return {};
    std::vector<std::string> names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(Utf8(name));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

const rules::PatternSyntax& NativePatternSyntax() { return rules::kWindowsPatternSyntax; }

bool PackerTakes(const std::string& argument) { return AnsiHolds(Wide(argument)); }

}  // namespace platform
