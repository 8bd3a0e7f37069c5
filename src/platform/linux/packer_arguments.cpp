#include "platform/packer_arguments.h"

#include <dirent.h>

namespace platform {

std::vector<std::string> FolderEntries(const std::string& folder)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return {};
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

const rules::PatternSyntax& NativePatternSyntax() { return rules::kPosixPatternSyntax; }

bool PackerTakes(const std::string&) { return true; }

}  // namespace platform
