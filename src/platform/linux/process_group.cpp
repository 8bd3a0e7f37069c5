#include "platform/linux/process_group.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "platform/linux/open_files.h"

namespace platform {

namespace {

constexpr std::chrono::milliseconds kStopGrace{PackerProcess::kStopGraceMs};

// The state letter of a process in /proc ("R", "S", "T" stopped, "t" held by a tracer, "Z"
// ended); 0 where it is gone.
char ProcessState(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[512];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    // The name in parentheses may hold anything; the state follows its last ")".
    const char* close = std::strrchr(text, ')');
    return close != nullptr && close[1] == ' ' ? close[2] : 0;
}

// Waits until a process sent SIGSTOP has stopped (or ended); its state then.
char WaitStopped(pid_t pid)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    for (;;) {
        const char state = ProcessState(pid);
        if (state == 'T' || state == 't' || state == 'Z' || state == 'X' || state == 0) return state;
        if (std::chrono::steady_clock::now() > until) return state;
        const timespec pause{0, 100 * 1000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

void ProcessGroup::End()
{
    if (group_ < 0 || termDone_) return;
    kill(-group_, SIGTERM);
    termDone_ = true;
    termSent_ = std::chrono::steady_clock::now();
    Wake();
}

void ProcessGroup::Hold()
{
    if (group_ >= 0) kill(-group_, SIGSTOP);
}

StopRequest::Target::Held ProcessGroup::Look()
{
    if (group_ < 0) return Held::Ended;
    kill(-group_, SIGSTOP);
    const char state = WaitStopped(leader_);
    if (state == 'Z' || state == 'X' || state == 0) return Held::Ended;
    // Not stopped: in a call that does not yield to the stop (a vfork's parent waits so for
    // its child, which the stop holds).
    if (state != 'T' && state != 't') return Held::Busy;
    return Held::Still;
}

std::vector<rules::HeldFile> ProcessGroup::OpenFiles() { return HeldFiles(leader_); }

void ProcessGroup::Release()
{
    if (group_ >= 0) kill(-group_, SIGCONT);
}

void ProcessGroup::Kill()
{
    if (group_ < 0 || killDone_) return;
    kill(-group_, SIGKILL);
    killDone_ = true;
}

void ProcessGroup::Wake()
{
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
    }
}

int ProcessGroup::KillOnceGraceIsOver()
{
    if (!termDone_ || killDone_) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        termSent_ + kStopGrace - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        Kill();
        return -1;
    }
    return static_cast<int>(left.count()) + 1;
}

}  // namespace platform
