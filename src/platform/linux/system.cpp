#include "platform/system.h"

#include <climits>
#include <unistd.h>

namespace platform {

std::string ProgramFileName()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof buf)) return {};
    return std::string(buf, static_cast<size_t>(n));
}

void ChangeCurrentDirectory(const std::string& folder)
{
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        // Gone meanwhile: the current directory stays.
    }
}

rules::PathSyntax NativePathSyntax() { return rules::kPosixPathSyntax; }

rules::PathSyntax PackerPathSyntax() { return rules::kPosixPathSyntax; }

std::filesystem::path FilePath(const std::string& name) { return name; }

// Programs here are files with the execute permission, under any name.
bool ProgramsByPermission() { return true; }

}  // namespace platform
