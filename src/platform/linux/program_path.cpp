/*
 * Reads this program's own path from /proc/self/exe; empty where that fails.
 */
#include "platform/program_path.h"

#include <climits>
#include <unistd.h>

namespace platform {

std::string ProgramFileName()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    // A completely full buffer may hold a truncated path.
    if (n <= 0 || n == static_cast<ssize_t>(sizeof buf)) return {};
    return std::string(buf, static_cast<size_t>(n));
}

}  // namespace platform
