#pragma once
// One of the packer's output streams read on Linux, non-blocking, as data comes.

#include <string>
#include <vector>

#include "platform/packer_capture.h"
#include "rules/terminal_output.h"

namespace platform {

// Reads a descriptor into a kept stream. From a terminal, the bytes a pipe would have
// given are the ones kept and counted.
class OutputPipe {
public:
    // fd: the read end, closed here once the stream ends; terminal: where it is one, the
    // translation of what comes, else null.
    OutputPipe(int& fd, KeptStream& stream, rules::TerminalOutput* terminal = nullptr)
        : fd_(fd), stream_(stream), terminal_(terminal)
    {
    }

    int Fd() const { return fd_; }
    // Reads all the descriptor holds now. False once it is at its end (no writer left) or
    // broken; it is closed then.
    bool Drain(std::vector<char>& buffer);
    // Once the packer has ended while a grandchild still holds the terminal: what it drew
    // so far ends here, as a pipe run would have ended.
    void FinishTerminal();

private:
    int& fd_;
    KeptStream& stream_;
    rules::TerminalOutput* terminal_;
    std::string plain_;
};

}  // namespace platform
