#include "platform/packer_process.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/linux/argument_expansion.h"
#include "rules/command_line.h"

extern char** environ;

namespace platform {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Without a pidfd the end of the child is looked for this often.
constexpr int kFallbackPollMs = 20;

// Debian 12's <sys/pidfd.h> lacks C linkage for C++, so the system call is made directly.
int OpenPidfd(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

void CloseFd(int& fd)
{
    if (fd >= 0) {
        close(fd);  // never retried: on Linux the descriptor is gone even on EINTR
        fd = -1;
    }
}

// Starts args[0] with its standard output on `outFd`; the pid, or -1. No PATH search and
// no retry through /bin/sh for a file that is not a program.
//
// The packer starts as from a terminal, whatever this process blocks, but with SIGPIPE
// ignored: a packer whose reader has gone (the window closed during a run) then sees its
// writes fail with EPIPE and carries on, as on Windows, instead of dying halfway through
// a file. posix_spawn can only reset a signal to its default, so the child sets itself up
// the way posix_spawn does it inside: vfork, which copies nothing of this process (a
// fork of the whole program costs milliseconds and stalls the window meanwhile).
pid_t Spawn(const std::vector<std::string>& args, int outFd)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // The child runs on this process's memory until its exec: no signal handler of ours
    // may run in it, so every signal stays blocked until it has put them aside.
    // The child sends the errno of a failed start through this; a successful exec closes
    // it unwritten. (Not a variable shared through vfork: a sanitizer may make it a fork.)
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t pid = vfork();
    if (pid == 0) {
        for (int sig = 1; sig < NSIG; ++sig) {
            struct sigaction action {};
            if (sigaction(sig, nullptr, &action) != 0 || action.sa_handler == SIG_IGN ||
                action.sa_handler == SIG_DFL)
                continue;
            action.sa_handler = SIG_DFL;
            action.sa_flags = 0;
            sigaction(sig, &action, nullptr);
        }
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigset_t none;
        sigemptyset(&none);
        int error = 0;
        if (sigaction(SIGPIPE, &ignore, nullptr) != 0 ||
            (outFd == STDOUT_FILENO ? fcntl(outFd, F_SETFD, 0) : dup2(outFd, STDOUT_FILENO)) < 0 ||
            sigprocmask(SIG_SETMASK, &none, nullptr) != 0) {
            error = errno;
        } else {
            execve(argv[0], argv.data(), environ);
            error = errno;
        }
        [[maybe_unused]] const ssize_t sent = write(report[1], &error, sizeof error);
        _exit(127);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return -1;
    }
    int error = 0;
    ssize_t n;
    do n = read(report[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == 0) return pid;
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return -1;
}

}  // namespace

struct PackerProcess::State {
    pid_t pid = -1;
    int pidfd = -1;
    int readFd = -1;
};

PackerProcess::PackerProcess() : state_(std::make_unique<State>()) {}

PackerProcess::~PackerProcess()
{
    int& readFd_ = state_->readFd;
    int& pidfd_ = state_->pidfd;
    pid_t& pid_ = state_->pid;
    CloseFd(readFd_);
    CloseFd(pidfd_);
    // A child that is still running is left alone: it cannot be reaped without waiting
    // for it, so it stays a zombie after its end until this program exits.
    if (pid_ >= 0) waitpid(pid_, nullptr, WNOHANG);
}

bool PackerProcess::Start(const std::string& commandLine)
{
    int& readFd_ = state_->readFd;
    int& pidfd_ = state_->pidfd;
    pid_t& pid_ = state_->pid;
    if (pid_ >= 0 || readFd_ >= 0) return false;  // one run per object

    const std::vector<rules::CommandArgument> split = rules::SplitCommandLine(commandLine);
    if (split.empty() || split.front().text.empty()) return false;
    // The program itself is never expanded.
    std::vector<std::string> args{split.front().text};
    const std::vector<std::string> rest =
        ExpandArguments(std::vector<rules::CommandArgument>(split.begin() + 1, split.end()));
    args.insert(args.end(), rest.begin(), rest.end());

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t pid = Spawn(args, fds[1]);
    // Only the child may hold the write end, so the pipe ends when the child's copies do.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    // Non-blocking, so that a grandchild still holding the write end after the child has
    // ended cannot keep the last read waiting.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    readFd_ = fds[0];
    pidfd_ = OpenPidfd(pid);  // -1 on an old kernel: WaitForEnd then polls
    return true;
}

bool PackerProcess::WaitForEnd(std::string& output, std::size_t limit)
{
    int& readFd_ = state_->readFd;
    int& pidfd_ = state_->pidfd;
    pid_t& pid_ = state_->pid;
    output.clear();
    if (pid_ < 0 || readFd_ < 0) return false;

    std::vector<char> buffer(kReadChunk);
    std::size_t total = 0;
    // Reads all the pipe holds now, keeping the first `limit` bytes of the whole stream.
    // False once the pipe is at its end (no writer left) or broken.
    auto drain = [&]() {
        for (;;) {
            const ssize_t n = read(readFd_, buffer.data(), buffer.size());
            if (n > 0) {
                const auto got = static_cast<std::size_t>(n);
                total += got;
                if (output.size() < limit) {
                    output.append(buffer.data(), std::min(got, limit - output.size()));
                }
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    };
    // True once the child is gone; with block false it only looks.
    auto reap = [&](bool block) {
        for (;;) {
            const pid_t r = waitpid(pid_, nullptr, block ? 0 : WNOHANG);
            if (r < 0 && errno == EINTR) continue;
            // ECHILD: reaped by the system already (SIGCHLD ignored).
            if (r == pid_ || (r < 0 && errno == ECHILD)) {
                pid_ = -1;
                return true;
            }
            return false;
        }
    };

    bool pipeOpen = true;
    bool ended = false;
    while (!ended) {
        pollfd fds[2] = {{pidfd_, POLLIN, 0}, {pipeOpen ? readFd_ : -1, POLLIN, 0}};
        const int rc = poll(fds, 2, pidfd_ >= 0 ? -1 : kFallbackPollMs);
        if (rc < 0 && errno != EINTR) {
            poll(nullptr, 0, kFallbackPollMs);  // out of kernel memory: try again shortly
            continue;
        }
        if (rc <= 0 && pidfd_ >= 0) continue;
        if (pipeOpen && fds[1].revents != 0) pipeOpen = drain();
        ended = pidfd_ >= 0 ? fds[0].revents != 0 : reap(false);
    }
    if (pid_ >= 0) reap(true);
    // Whatever the child wrote last; what a grandchild may still write is not waited for.
    if (pipeOpen) drain();

    CloseFd(readFd_);
    CloseFd(pidfd_);
    return total > 0;
}

}  // namespace platform
