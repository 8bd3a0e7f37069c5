#include "platform/packer_arguments.h"

#include <dirent.h>
#include <limits>
#include <sys/stat.h>

namespace platform {

std::vector<rules::FolderEntry> FolderEntries(const std::string& named)
{
    const std::string folder = named.empty() || named.back() == '/' ? named : named + '/';
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return {};
    std::vector<rules::FolderEntry> entries;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Through a link to what it names: a link to nothing, a folder, a device or a pipe
        // (which the packer would wait on) is no file to pack.
        struct stat status {};
        const bool file = stat((folder + name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
        entries.push_back({name, file});
    }
    closedir(dir);
    return entries;
}

const rules::PatternSyntax& NativePatternSyntax() { return rules::kPosixPatternSyntax; }

bool PackerTakes(const std::string&) { return true; }

std::string LongFileName(const std::string&, const std::string& name) { return name; }

bool UnmatchedPatternGoesAsTyped() { return true; }

// The kernel takes as many arguments as the packer's stack limit allows, and says so
// where they are too many.
std::size_t ArgumentRoom(const std::string&) { return std::numeric_limits<std::size_t>::max(); }

std::size_t ArgumentCost(const std::string& argument) { return argument.size() + 1; }

}  // namespace platform
