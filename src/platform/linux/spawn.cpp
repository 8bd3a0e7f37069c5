#include "platform/linux/spawn.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/linux/descriptors.h"

namespace platform {

namespace {

// Room the kernel wants for these arguments and this environment: each string with its
// NUL and its pointer. It takes a quarter of the stack limit for them at most.
std::size_t ArgumentSpace(const std::vector<std::string>& args, char* const* env)
{
    std::size_t bytes = 0;
    for (const std::string& arg : args) bytes += arg.size() + 1 + sizeof(char*);
    for (char* const* entry = env; *entry != nullptr; ++entry) {
        bytes += std::strlen(*entry) + 1 + sizeof(char*);
    }
    return bytes;
}

// The stack limit the child needs so that the kernel takes this much in arguments: false
// when the current one serves. Never past the hard limit; beyond 6 MB the kernel refuses
// whatever the limit, and the exec then fails with E2BIG.
bool StackLimitFor(std::size_t argumentSpace, rlimit& limit)
{
    // The program's path and a script's interpreter line come on top.
    constexpr rlim_t kSlack = 64 * 1024;
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    const rlim_t wanted = 4 * (static_cast<rlim_t>(argumentSpace) + kSlack);
    if (wanted <= limit.rlim_cur || limit.rlim_cur >= limit.rlim_max) return false;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    return true;
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& args, const std::string& folder, char* const* env, int inFd, int outFd,
            int errFd, int& error, bool& inFolder)
{
    rlimit raised{};
    const rlimit* stack = StackLimitFor(ArgumentSpace(args, env), raised) ? &raised : nullptr;
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // The child runs on this process's memory until its exec: no signal handler of ours
    // may run in it, so every signal stays blocked until it has put them aside.
    // The child sends the errno of a failed start through this; a successful exec closes
    // it unwritten. (Not a variable shared through vfork: a sanitizer may make it a fork.)
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = errno;
        return -1;
    }
    // Above the standard streams, which the child sets up before it reports.
    report[1] = AboveStandardStreams(report[1]);
    if (report[1] < 0) {
        close(report[0]);
        error = EMFILE;
        return -1;
    }
    const int highestFd = HighestDescriptor();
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
        // The stack limit is the child's own (rlimits are not shared through vfork); a
        // plain system call. Should it fail, the exec says whether the list fits.
        if (stack != nullptr) setrlimit(RLIMIT_STACK, stack);
        // The errno of the step that failed, and whether it was entering the folder, which
        // the reason then names in place of the program.
        int failure[2] = {0, 0};
        if (!folder.empty() && chdir(folder.c_str()) != 0) {
            failure[0] = errno;
            failure[1] = 1;
        // A process group of its own, so that a stop reaches whatever the packer starts;
        // the parent waits for the exec, so the group exists before it can be signalled.
        } else if (setpgid(0, 0) != 0 || sigaction(SIGPIPE, &ignore, nullptr) != 0 ||
            dup2(inFd, STDIN_FILENO) < 0 || dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0 ||
            sigprocmask(SIG_SETMASK, &none, nullptr) != 0) {
            failure[0] = errno;
        } else {
            // The report pipe stays: the exec closes it, or it carries the failure.
            CloseInheritedDescriptors(report[1], highestFd);
            execve(argv[0], argv.data(), env);
            failure[0] = errno;
        }
        [[maybe_unused]] const ssize_t sent = write(report[1], &failure, sizeof failure);
        _exit(127);
    }
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        error = forkError;
        return -1;
    }
    int failure[2] = {0, 0};
    ssize_t n;
    do n = read(report[0], &failure, sizeof failure);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == 0) return pid;
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    error = n == static_cast<ssize_t>(sizeof failure) ? failure[0] : EIO;
    inFolder = n == static_cast<ssize_t>(sizeof failure) && failure[1] != 0;
    return -1;
}

}  // namespace platform
