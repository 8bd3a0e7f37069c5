#include "platform/linux/packer_wait.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Without a pidfd the end of the child is looked for this often.
constexpr int kFallbackPollMs = 20;

// How the child's wait status says it ended.
PackerEnd EndOf(int status)
{
    PackerEnd end;
    if (WIFEXITED(status)) {
        end.way = PackerEnd::Way::Exited;
        end.code = static_cast<unsigned long>(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        end.way = PackerEnd::Way::Signal;
        end.code = static_cast<unsigned long>(WTERMSIG(status));
        if (const char* name = sigabbrev_np(WTERMSIG(status))) end.signalName = std::string("SIG") + name;
    }
    return end;
}

// The shorter of two waits in milliseconds, -1 being none.
int Sooner(int a, int b)
{
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}

}  // namespace

PackerWait::PackerWait(RunningChild& child, StopRequest& stop, ProcessGroup& group, OutputPipe& out,
                       OutputPipe& err, PackerReporter& reporter, const rules::TerminalOutput& terminal)
    : child_(child), stop_(stop), group_(group), out_(out), err_(err), reporter_(reporter), terminal_(terminal),
      buffer_(kReadChunk)
{
}

bool PackerWait::Reap(bool block)
{
    // Under the stop's lock, so that the group is never signalled once reaped.
    const auto lock = stop_.Lock();
    for (;;) {
        int status = 0;
        // What a stopped packer started goes with it, while its group is still its own.
        if (stop_.Asked() && block) group_.Kill();
        const pid_t r = waitpid(child_.pid, &status, block ? 0 : WNOHANG);
        if (r < 0 && errno == EINTR) continue;
        if (r == child_.pid) end_ = EndOf(status);
        // ECHILD: reaped by the system already (SIGCHLD ignored); its end is unknown.
        if (r == child_.pid || (r < 0 && errno == ECHILD)) {
            child_.pid = -1;
            group_.Reaped();
            stop_.Detach();
            stopAsked_ = stop_.Asked();
            return true;
        }
        return false;
    }
}

int PackerWait::PollTimeout()
{
    const int timeout = child_.pidfd >= 0 ? -1 : kFallbackPollMs;
    const auto lock = stop_.Lock();
    stop_.LookAtHeld();
    return Sooner(Sooner(timeout, stop_.UntilLook()), group_.KillOnceGraceIsOver());
}

void PackerWait::Woken()
{
    std::uint64_t count;
    [[maybe_unused]] const ssize_t n = read(child_.wakeFd, &count, sizeof count);
}

PackerEnd PackerWait::Run()
{
    bool ended = false;
    while (!ended) {
        pollfd fds[4] = {{child_.pidfd, POLLIN, 0}, {out_.Fd(), POLLIN, 0}, {err_.Fd(), POLLIN, 0},
                         {child_.wakeFd, POLLIN, 0}};
        const int rc = poll(fds, 4, reporter_.Wait(terminal_.Progress(), PollTimeout()));
        if (rc < 0 && errno != EINTR) {
            poll(nullptr, 0, kFallbackPollMs);  // out of kernel memory: try again shortly
            continue;
        }
        if (rc > 0 && fds[3].revents != 0) Woken();
        if (rc > 0 || child_.pidfd < 0) {
            if (fds[1].revents != 0) out_.Drain(buffer_);
            if (fds[2].revents != 0) err_.Drain(buffer_);
            ended = child_.pidfd >= 0 ? fds[0].revents != 0 : Reap(false);
        }
        if (!ended) reporter_.Tell(terminal_.Progress());
    }
    if (child_.pid >= 0) Reap(true);
    // Whatever the child wrote last; what a grandchild may still write is not waited for.
    out_.Drain(buffer_);
    err_.Drain(buffer_);
    // A grandchild still holds the terminal: what it drew so far ends here.
    out_.FinishTerminal();

    end_.stopped = EndedByStop(stopAsked_, end_);
    if (end_.stopped) {
        const auto lock = stop_.Lock();
        end_.heldAtStop = stop_.TakeHeldAtStop();
        end_.endedByStop = end_.way == PackerEnd::Way::Signal && group_.Signalled();
    }
    return end_;
}

}  // namespace platform
