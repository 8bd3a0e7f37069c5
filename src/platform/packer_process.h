#pragma once
// One run of the packer as a child process: started from a single command-line string,
// with standard output captured through a pipe and standard input and error inherited.
// On Windows the system starts it from that string as it is; elsewhere the string is
// split by the Windows rules and wildcards are expanded as the packer's runtime would.
// No shell is involved at any point.

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class PackerProcess {
public:
    PackerProcess();
    PackerProcess(const PackerProcess&) = delete;
    PackerProcess& operator=(const PackerProcess&) = delete;
    // Closes what is still open and reaps the child if it has ended; never kills it.
    // A child still running goes on by itself (its writes to standard output then fail,
    // as on Windows, rather than end it) and stays unreaped after its end, since reaping
    // it would mean waiting for it.
    ~PackerProcess();

    // Starts the program named by the first token of commandLine, in the current
    // directory and environment of this process, with no signal blocked and SIGPIPE
    // ignored, whatever this process does with them. False when it cannot be started
    // (missing, not executable, empty command line, no pipe); nothing is left open then.
    bool Start(const std::string& commandLine);

    // Waits until the child has ended by itself, draining its standard output all along
    // so it never blocks on a full pipe. Keeps the first `limit` bytes in `output` and
    // drops the rest. Returns true when at least one byte was read.
    // Wakes as soon as the child ends; no time limit. Output that a grandchild still
    // holding the pipe writes later is not waited for. One wait per Start.
    bool WaitForEnd(std::string& output, std::size_t limit);

private:
    struct State;  // the system's handles of the child and the pipe
    std::unique_ptr<State> state_;
};

}  // namespace platform
