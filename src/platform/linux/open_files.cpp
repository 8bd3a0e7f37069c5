/*
 * Lists the plain files a process holds open by walking /proc/<pid>/fd. A stat through each link
 * gives the file's device and inode, readlink gives its path, and the flags in the matching fdinfo
 * entry tell whether it was opened for writing.
 */
#include "platform/linux/open_files.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::vector<rules::HeldFile> HeldFiles(pid_t pid)
{
    std::vector<rules::HeldFile> held;
    char folder[64];
    std::snprintf(folder, sizeof folder, "/proc/%d/fd", static_cast<int>(pid));
    DIR* dir = opendir(folder);
    if (dir == nullptr) return held;
    while (const dirent* entry = readdir(dir)) {
        // Only numeric entries are descriptors, which skips "." and "..".
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const std::string link = std::string(folder) + "/" + entry->d_name;
        struct stat st {};
        // stat follows the link to the open file itself, so pipes, sockets and files that cannot
        // be reached are left out.
        if (stat(link.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        rules::HeldFile file;
        file.id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
        char target[PATH_MAX];
        const ssize_t n = readlink(link.c_str(), target, sizeof target);
        // The path stays empty when readlink fails or fills the whole buffer, since the text may
        // then be cut short.
        if (n > 0 && static_cast<std::size_t>(n) < sizeof target) file.path.assign(target, static_cast<std::size_t>(n));
        const std::string info = "/proc/" + std::to_string(pid) + "/fdinfo/" + entry->d_name;
        const int fd = open(info.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char text[256];
            const ssize_t got = read(fd, text, sizeof text - 1);
            close(fd);
            text[got > 0 ? got : 0] = '\0';
            if (const char* flags = std::strstr(text, "flags:")) {
                // fdinfo gives the flags in octal. For example, 0100002 masked with O_ACCMODE
                // gives 2, which is O_RDWR, so the file counts as writing.
                const long value = std::strtol(flags + 6, nullptr, 8);
                file.writing = (value & O_ACCMODE) != O_RDONLY;
            }
        }
        held.push_back(std::move(file));
    }
    closedir(dir);
    return held;
}

}  // namespace platform
