/*
 * Opens a raw pseudo-terminal pair for a child's output, and builds a copy of the environment with
 * TERM set to dumb.
 */
#include "platform/linux/pseudo_terminal.h"

#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace platform {

bool OpenTerminal(int& master, int& slave)
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return false;
    char name[128];
    slave = -1;
    if (grantpt(master) == 0 && unlockpt(master) == 0 && ptsname_r(master, name, sizeof name) == 0)
        slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios mode{};
    if (slave >= 0 && tcgetattr(slave, &mode) == 0) {
        cfmakeraw(&mode);
        if (tcsetattr(slave, TCSANOW, &mode) == 0) return true;
    }
    // Any failure after the master opened closes both ends, so the caller is left with no
    // descriptors to close.
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
    return false;
}

std::vector<char*> DumbTerminalEnvironment(std::string& term)
{
    term = "TERM=dumb";
    std::vector<char*> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Every TERM entry is dropped, so no earlier one can override the entry appended below.
        if (std::strncmp(*entry, "TERM=", 5) != 0) env.push_back(*entry);
    }
    env.push_back(term.data());
    env.push_back(nullptr);
    return env;
}

}  // namespace platform
