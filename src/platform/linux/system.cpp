#include "platform/system.h"

#include <cerrno>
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

bool ChangeCurrentDirectory(const std::string& folder)
{
    return !folder.empty() && chdir(folder.c_str()) == 0;
}

std::string CurrentDirectory()
{
    // Any length: a folder's path has no limit here.
    std::string folder(PATH_MAX, '\0');
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) return {};
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    // "(unreachable)/..." names a folder outside this process's root: no path to it.
    if (folder.empty() || folder.front() != '/') return {};
    if (folder.back() != '/') folder += '/';
    return folder;
}

rules::PathSyntax NativePathSyntax() { return rules::kPosixPathSyntax; }

rules::PathSyntax PackerPathSyntax() { return rules::kPosixPathSyntax; }

std::filesystem::path FilePath(const std::string& name) { return name; }

// Programs here are files with the execute permission, under any name.
bool ProgramsByPermission() { return true; }

}  // namespace platform
