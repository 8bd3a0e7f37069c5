/*
 * Drains a non-blocking descriptor into a KeptStream. Terminal output first goes through
 * TerminalOutput, so the stream keeps what a pipe would have carried, and FinishTerminal flushes
 * what the translation still holds.
 */
#include "platform/linux/output_pipe.h"

#include <cerrno>
#include <string_view>
#include <unistd.h>

#include "platform/linux/descriptors.h"

namespace platform {

void OutputPipe::FinishTerminal()
{
    if (fd_ < 0 || terminal_ == nullptr) return;
    // plain_ is reused, so it is cleared before each translation and only the new text reaches the
    // stream.
    plain_.clear();
    terminal_->Finish(plain_);
    stream_.Take(plain_);
}

bool OutputPipe::Drain(std::vector<char>& buffer)
{
    if (fd_ < 0) return false;
    for (;;) {
        const ssize_t n = read(fd_, buffer.data(), buffer.size());
        if (n > 0) {
            const std::string_view got(buffer.data(), static_cast<std::size_t>(n));
            if (terminal_ == nullptr) {
                stream_.Take(got);
                continue;
            }
            plain_.clear();
            terminal_->Take(got, plain_);
            stream_.Take(plain_);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN means nothing more is there for now, and the descriptor stays open for the next
        // poll.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        // The end; a terminal's once its last writer has gone (EIO), its bytes all read.
        FinishTerminal();
        CloseFd(fd_);
        return false;
    }
}

}  // namespace platform
