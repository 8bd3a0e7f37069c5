/*
 * Small descriptor helpers for starting the packer: closing one descriptor, moving one above the
 * standard streams, and closing inherited ones in the child.
 */
#include "platform/linux/descriptors.h"

#include <climits>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

void CloseFd(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

int AboveStandardStreams(int fd)
{
    if (fd > STDERR_FILENO) return fd;
    // This takes the lowest free descriptor from 3 up, with close-on-exec set (fd 1 becomes 3 when
    // 3 is free). The original is closed whether or not the move worked.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

int HighestDescriptor()
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY ||
        files.rlim_cur > static_cast<rlim_t>(INT_MAX))
        return 65535;
    return static_cast<int>(files.rlim_cur) - 1;
}

void CloseInheritedDescriptors(int keep, int highest)
{
    const auto closeRange = [](unsigned first, unsigned last) {
        return first > last || syscall(SYS_close_range, first, last, 0) == 0;
    };
    const unsigned kept = static_cast<unsigned>(keep);
    // Two ranges skip `keep`: with keep 5 they close 3–4 and 6 upward. With keep 3 the first range
    // is empty. Only when both calls succeed is the one-by-one loop skipped.
    if (closeRange(STDERR_FILENO + 1, kept - 1) && closeRange(kept + 1, ~0U)) return;
    for (int fd = STDERR_FILENO + 1; fd <= highest; ++fd) {
        if (fd != keep) close(fd);
    }
}

}  // namespace platform
