#include "platform/packer_process.h"
#include "platform/linux/system_error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <initializer_list>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "rules/packer_arguments.h"

extern char** environ;

namespace platform {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Without a pidfd the end of the child is looked for this often.
constexpr int kFallbackPollMs = 20;
// How long a stopped packer has to end after SIGTERM before its group gets SIGKILL, and
// how long a held one may go on before it is ended wherever it is.
constexpr std::chrono::milliseconds kStopGrace{PackerProcess::kStopGraceMs};
constexpr std::chrono::milliseconds kStopStep{PackerProcess::kStopStepMs};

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

// This process's environment with TERM=dumb in place of any TERM: a packer on a terminal
// then draws its progress without colours. The strings stay this process's own.
std::vector<char*> DumbTerminalEnvironment(std::string& term)
{
    term = "TERM=dumb";
    std::vector<char*> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "TERM=", 5) != 0) env.push_back(*entry);
    }
    env.push_back(term.data());
    env.push_back(nullptr);
    return env;
}

// A pseudo-terminal for the child's standard output; false where none can be had. It is
// nobody's controlling terminal (O_NOCTTY, and the child is no session leader that could
// take it), so its hang-up when this side closes signals no one: the packer's writes then
// fail, as into a pipe without reader, and it goes on. Output processing is off, so that
// LF comes as LF.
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
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
    return false;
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

// Closes every descriptor from 3 up but `keep`, in a child between vfork and exec: only
// plain system calls, nothing that allocates or takes a lock. Descriptors this process
// inherited without close-on-exec (from a shell or a launcher) would otherwise reach the
// packer. `highest` is the last descriptor there can be, for kernels without close_range.
void CloseInheritedDescriptors(int keep, int highest)
{
    const auto closeRange = [](unsigned first, unsigned last) {
        return first > last || syscall(SYS_close_range, first, last, 0) == 0;
    };
    const unsigned kept = static_cast<unsigned>(keep);
    if (closeRange(STDERR_FILENO + 1, kept - 1) && closeRange(kept + 1, ~0U)) return;
    for (int fd = STDERR_FILENO + 1; fd <= highest; ++fd) {
        if (fd != keep) close(fd);
    }
}

// The highest descriptor this process can hold.
int HighestDescriptor()
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY ||
        files.rlim_cur > static_cast<rlim_t>(INT_MAX))
        return 65535;
    return static_cast<int>(files.rlim_cur) - 1;
}

// Moves a descriptor above standard input, output and error (keeping close-on-exec), so
// that setting up the child's standard output cannot overwrite its standard error or the
// other way round. -1 when that fails.
int AboveStandardStreams(int fd)
{
    if (fd > STDERR_FILENO) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

// Starts args[0] in `folder` (where not empty) with its standard input on `inFd`, its
// standard output on `outFd` and its standard error on `errFd` (all above the standard
// streams); the pid, or -1 with the reason in `error`. No PATH
// search and no retry through /bin/sh for a file that is not a program. `stack`, when
// given, is the child's stack limit, raised so that the kernel takes a long argument list.
//
// The packer starts as from a terminal, whatever this process blocks, but with SIGPIPE
// ignored: a packer whose reader has gone (the window closed during a run) then sees its
// writes fail with EPIPE and carries on, as on Windows, instead of dying halfway through
// a file. posix_spawn can only reset a signal to its default, so the child sets itself up
// the way posix_spawn does it inside: vfork, which copies nothing of this process (a
// fork of the whole program costs milliseconds and stalls the window meanwhile).
pid_t Spawn(const std::vector<std::string>& args, const std::string& folder, char* const* env, int inFd, int outFd,
            int errFd, const rlimit* stack, int& error)
{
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
        int failure = 0;
        // A process group of its own, so that a stop reaches whatever the packer starts;
        // the parent waits for the exec, so the group exists before it can be signalled.
        if (setpgid(0, 0) != 0 || (!folder.empty() && chdir(folder.c_str()) != 0) ||
            sigaction(SIGPIPE, &ignore, nullptr) != 0 ||
            dup2(inFd, STDIN_FILENO) < 0 || dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0 ||
            sigprocmask(SIG_SETMASK, &none, nullptr) != 0) {
            failure = errno;
        } else {
            // The report pipe stays: the exec closes it, or it carries the failure.
            CloseInheritedDescriptors(report[1], highestFd);
            execve(argv[0], argv.data(), env);
            failure = errno;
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
    int failure = 0;
    ssize_t n;
    do n = read(report[0], &failure, sizeof failure);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == 0) return pid;
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    error = n == static_cast<ssize_t>(sizeof failure) ? failure : EIO;
    return -1;
}

// One of the child's output streams as it is read: the first bytes kept, all counted. From
// a terminal, the bytes a pipe would have given are the ones kept and counted.
struct Capture {
    int& fd;
    std::string& kept;
    std::size_t limit;
    rules::TerminalOutput* terminal = nullptr;
    std::size_t total = 0;
    std::string plain = {};

    void Keep(std::string_view bytes)
    {
        total += bytes.size();
        if (kept.size() < limit) kept.append(bytes.substr(0, limit - kept.size()));
    }
    // A terminal's end: what it still held is kept as a pipe run would have ended.
    void FinishTerminal()
    {
        plain.clear();
        terminal->Finish(plain);
        Keep(plain);
    }

    // Reads all the pipe holds now. False once the pipe is at its end (no writer left)
    // or broken; the descriptor is closed then.
    bool Drain(std::vector<char>& buffer)
    {
        for (;;) {
            const ssize_t n = read(fd, buffer.data(), buffer.size());
            if (n > 0) {
                const std::string_view got(buffer.data(), static_cast<std::size_t>(n));
                if (terminal == nullptr) {
                    Keep(got);
                    continue;
                }
                plain.clear();
                terminal->Take(got, plain);
                Keep(plain);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            // The end; a terminal's once its last writer has gone (EIO), its bytes all read.
            if (terminal != nullptr) FinishTerminal();
            CloseFd(fd);
            return false;
        }
    }
};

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

// The plain files a process has open, each with whether it may write to it.
std::vector<rules::HeldFile> HeldFiles(pid_t pid)
{
    std::vector<rules::HeldFile> held;
    char folder[64];
    std::snprintf(folder, sizeof folder, "/proc/%d/fd", static_cast<int>(pid));
    DIR* dir = opendir(folder);
    if (dir == nullptr) return held;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const std::string link = std::string(folder) + "/" + entry->d_name;
        struct stat st {};
        if (stat(link.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        rules::HeldFile file;
        file.id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
        char target[PATH_MAX];
        const ssize_t n = readlink(link.c_str(), target, sizeof target);
        if (n > 0 && static_cast<std::size_t>(n) < sizeof target) file.path.assign(target, static_cast<std::size_t>(n));
        const std::string info = "/proc/" + std::to_string(pid) + "/fdinfo/" + entry->d_name;
        const int fd = open(info.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char text[256];
            const ssize_t got = read(fd, text, sizeof text - 1);
            close(fd);
            text[got > 0 ? got : 0] = '\0';
            if (const char* flags = std::strstr(text, "flags:")) {
                const long value = std::strtol(flags + 6, nullptr, 8);
                file.writing = (value & O_ACCMODE) != O_RDONLY;
            }
        }
        held.push_back(std::move(file));
    }
    closedir(dir);
    return held;
}

}  // namespace

struct PackerProcess::State {
    pid_t pid = -1;
    int pidfd = -1;
    int outFd = -1;
    int errFd = -1;
    bool terminal = false;  // standard output is a pseudo-terminal
    std::vector<std::string> files;  // the packer's file arguments, which its frames name
    int startError = 0;
    std::string program;  // the program Start tried to start, named in its reason

    // Between Stop (any thread) and the run's thread. The group is signalled only while
    // its leader is unreaped, so that its number cannot belong to another group by then.
    std::mutex stopMutex;
    bool stopAsked = false;
    pid_t group = -1;    // the child's process group while it can be signalled
    int wakeFd = -1;     // an eventfd that wakes WaitForEnd for a stop
    std::chrono::steady_clock::time_point termSent;  // when SIGTERM went
    bool termDone = false;
    bool killDone = false;
    // A stop with a check: the group held still and asked, until the check says yes.
    StopCheck check;
    bool holding = false;
    std::chrono::steady_clock::time_point holdSince;
    std::chrono::steady_clock::time_point nextLook;
    std::optional<std::vector<rules::HeldFile>> heldAtStop;

    // With stopMutex held: the stop itself, at once where there is no check.
    void StopNow()
    {
        if (!check) {
            Terminate();
            return;
        }
        if (group < 0 || holding) return;
        kill(-group, SIGSTOP);
        holding = true;
        holdSince = nextLook = std::chrono::steady_clock::now();
        Wake();
    }
    // With stopMutex held, from WaitForEnd: the held packer looked at, once it is due; ended
    // where the check says it may be or the grace is over, else let go on for a moment.
    void LookAtHeld()
    {
        if (!holding || killDone || group < 0) return;
        const auto now = std::chrono::steady_clock::now();
        if (now < nextLook) return;
        kill(-group, SIGSTOP);
        const char state = WaitStopped(pid);
        if (state == 'Z' || state == 'X' || state == 0) return;  // it ended by itself
        if (state != 'T' && state != 't') {
            // In a call that does not yield to the stop (a vfork's parent waits so for its
            // child, which the stop holds): let go on, and looked at once it has returned.
            if (now - holdSince >= kStopGrace) {
                Kill();
                return;
            }
            kill(-group, SIGCONT);
            nextLook = now + kStopStep;
            return;
        }
        std::vector<rules::HeldFile> held = HeldFiles(pid);
        if (check(held)) {
            heldAtStop = std::move(held);
            Kill();
        } else if (now - holdSince >= kStopGrace) {
            Kill();
        } else {
            kill(-group, SIGCONT);
            // It goes on at least as long as it was held for the look.
            const auto looked = std::chrono::steady_clock::now() - now;
            nextLook = now + looked + std::max<std::chrono::steady_clock::duration>(kStopStep, looked);
        }
    }
    // The time until the held packer is to be looked at again; -1 for none.
    int UntilLook() const
    {
        if (!holding || killDone || group < 0) return -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextLook - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(0, left.count()));
    }
    void Wake()
    {
        if (wakeFd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
        }
    }

    // With stopMutex held: SIGTERM to the group once, and WaitForEnd woken.
    void Terminate()
    {
        if (group < 0 || termDone) return;
        kill(-group, SIGTERM);
        termDone = true;
        termSent = std::chrono::steady_clock::now();
        Wake();
    }
    // With stopMutex held: SIGKILL to the group once.
    void Kill()
    {
        if (group < 0 || killDone) return;
        kill(-group, SIGKILL);
        killDone = true;
    }
};

PackerProcess::PackerProcess() : state_(std::make_unique<State>()) {}

PackerProcess::~PackerProcess()
{
    CloseFd(state_->outFd);
    CloseFd(state_->errFd);
    CloseFd(state_->pidfd);
    CloseFd(state_->wakeFd);
    // A child that is still running is left alone: it cannot be reaped without waiting
    // for it, so it stays a zombie after its end until this program exits.
    if (state_->pid >= 0) waitpid(state_->pid, nullptr, WNOHANG);
}

int PackerProcess::StartError() const { return state_->startError; }

std::string PackerProcess::StartErrorText() const
{
    const State& s = *state_;
    if (s.startError == 0) return {};
    const std::string reason = SystemErrorText(s.startError);
    return s.program.empty() ? reason : s.program + ": " + reason;
}

bool PackerProcess::Start(const rules::PackerInvocation& invocation)
{
    State& s = *state_;
    if (s.pid >= 0 || s.outFd >= 0) return false;  // one run per object
    s.startError = 0;
    s.program.clear();
    // Says why, closes what is given, and fails.
    auto fail = [&s](int error, std::initializer_list<int> fds) {
        for (int fd : fds) {
            if (fd >= 0) close(fd);
        }
        s.startError = error;
        return false;
    };

    // No program named: as a program that is not there.
    if (invocation.program.empty()) return fail(ENOENT, {});
    std::vector<std::string> args{invocation.program};
    s.program = args.front();
    const std::vector<std::string> rest = rules::PackerArguments(invocation.arguments);
    args.insert(args.end(), rest.begin(), rest.end());

    int out[2];
    int err[2];
    const bool terminal = invocation.onTerminal && OpenTerminal(out[0], out[1]);
    if (!terminal && pipe2(out, O_CLOEXEC) != 0) return fail(errno, {});
    if (pipe2(err, O_CLOEXEC) != 0) return fail(errno, {out[0], out[1]});
    for (int* fd : {&out[0], &out[1], &err[0], &err[1]}) *fd = AboveStandardStreams(*fd);
    if (out[0] < 0 || out[1] < 0 || err[0] < 0 || err[1] < 0) {
        return fail(EMFILE, {out[0], out[1], err[0], err[1]});
    }
    std::string term;
    const std::vector<char*> dumb = terminal ? DumbTerminalEnvironment(term) : std::vector<char*>();
    char* const* env = terminal ? dumb.data() : environ;
    rlimit stack{};
    const bool raiseStack = StackLimitFor(ArgumentSpace(args, env), stack);
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) return fail(errno, {out[0], out[1], err[0], err[1]});
    // No terminal for its input: from one, the packer takes its help for what it prints
    // and writes it to standard error.
    int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (none >= 0) none = AboveStandardStreams(none);
    if (none < 0) return fail(errno, {out[0], out[1], err[0], err[1], wake});
    int error = 0;
    const pid_t pid = Spawn(args, invocation.folder, env, none, out[1], err[1], raiseStack ? &stack : nullptr, error);
    // Only the child may hold the write ends, so each pipe ends when the child's copy does.
    close(none);
    close(out[1]);
    close(err[1]);
    if (pid < 0) return fail(error, {out[0], err[0], wake});
    // Non-blocking, so that a grandchild still holding a write end after the child has
    // ended cannot keep the last read waiting.
    for (int fd : {out[0], err[0]}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    s.pid = pid;
    s.outFd = out[0];
    s.errFd = err[0];
    s.terminal = terminal;
    if (terminal) s.files = rules::PackerFileArguments(rest);
    s.pidfd = OpenPidfd(pid);  // -1 on an old kernel: WaitForEnd then polls
    std::lock_guard lock(s.stopMutex);
    s.group = pid;
    s.wakeFd = wake;
    if (s.stopAsked) s.StopNow();  // asked for before the packer existed
    return true;
}

void PackerProcess::Stop()
{
    State& s = *state_;
    std::lock_guard lock(s.stopMutex);
    s.stopAsked = true;
    s.StopNow();
}

void PackerProcess::SetStopCheck(StopCheck check)
{
    std::lock_guard lock(state_->stopMutex);
    state_->check = std::move(check);
}

PackerEnd PackerProcess::WaitForEnd(std::string& output, std::string& errors, std::size_t limit,
                                    const PackerReport& report)
{
    State& s = *state_;
    output.clear();
    errors.clear();
    if (s.pid < 0 || s.outFd < 0) return {};

    std::vector<char> buffer(kReadChunk);
    rules::TerminalOutput terminal(s.files);
    Capture out{s.outFd, output, limit, s.terminal ? &terminal : nullptr};
    Capture err{s.errFd, errors, limit};
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(kReportIntervalMs);
    const auto batch = std::chrono::milliseconds(kReportBatchMs);
    auto reported = Clock::now();
    std::size_t reportedBytes = 0;
    std::optional<rules::PackerProgress> reportedProgress;
    auto changed = [&] { return output.size() != reportedBytes || terminal.Progress() != reportedProgress; };
    // Tells what changed, once its batch is over, or that time went by.
    auto tell = [&](bool due) {
        if (!report) return;
        if (!due && (!changed() || Clock::now() - reported < batch)) return;
        reported = Clock::now();
        reportedBytes = output.size();
        reportedProgress = terminal.Progress();
        report(output, reportedProgress);
    };
    // How long a poll may wait before the next report is due.
    auto untilReport = [&](int longest) {
        if (!report) return longest;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            reported + (changed() ? batch : interval) - Clock::now());
        const int ms = static_cast<int>(std::max<long long>(0, left.count()) + 1);
        return longest < 0 ? ms : std::min(longest, ms);
    };
    PackerEnd end;
    bool stopAsked = false;
    // True once the child is gone, with how it ended in `end`; with block false it only
    // looks. Under the stop's lock, so that its group is never signalled once reaped.
    auto reap = [&s, &end, &stopAsked](bool block) {
        std::lock_guard lock(s.stopMutex);
        for (;;) {
            int status = 0;
            // What a stopped packer started goes with it, while its group is still its own.
            if (s.stopAsked && block) s.Kill();
            const pid_t r = waitpid(s.pid, &status, block ? 0 : WNOHANG);
            if (r < 0 && errno == EINTR) continue;
            if (r == s.pid) end = EndOf(status);
            // ECHILD: reaped by the system already (SIGCHLD ignored); its end is unknown.
            if (r == s.pid || (r < 0 && errno == ECHILD)) {
                s.pid = -1;
                s.group = -1;
                stopAsked = s.stopAsked;
                return true;
            }
            return false;
        }
    };
    // How long poll may wait: until the packer's end, or a stopped packer's time is up.
    auto pollTimeout = [&s]() {
        int timeout = s.pidfd >= 0 ? -1 : kFallbackPollMs;
        std::lock_guard lock(s.stopMutex);
        s.LookAtHeld();
        if (const int look = s.UntilLook(); look >= 0) timeout = timeout < 0 ? look : std::min(timeout, look);
        if (!s.termDone || s.killDone) return timeout;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            s.termSent + kStopGrace - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            s.Kill();
            return timeout;
        }
        const int leftMs = static_cast<int>(left.count()) + 1;
        return timeout < 0 ? leftMs : std::min(timeout, leftMs);
    };

    // Both pipes are read as data comes, so a child that fills either never blocks.
    bool ended = false;
    bool framed = false;  // a frame came
    while (!ended) {
        pollfd fds[4] = {{s.pidfd, POLLIN, 0}, {out.fd, POLLIN, 0}, {err.fd, POLLIN, 0},
                         {s.wakeFd, POLLIN, 0}};
        const int rc = poll(fds, 4, untilReport(pollTimeout()));
        if (rc < 0 && errno != EINTR) {
            poll(nullptr, 0, kFallbackPollMs);  // out of kernel memory: try again shortly
            continue;
        }
        if (rc > 0 && fds[3].revents != 0) {
            std::uint64_t count;
            [[maybe_unused]] const ssize_t n = read(s.wakeFd, &count, sizeof count);
        }
        if (rc > 0 || s.pidfd < 0) {
            if (out.fd >= 0 && fds[1].revents != 0) out.Drain(buffer);
            if (err.fd >= 0 && fds[2].revents != 0) err.Drain(buffer);
            ended = s.pidfd >= 0 ? fds[0].revents != 0 : reap(false);
        }
        // The run's first frame is told at once: a file packed in a tenth of a second shows
        // its progress too.
        const bool firstFrame = !framed && terminal.Progress().has_value();
        framed = framed || firstFrame;
        if (!ended) tell(firstFrame || Clock::now() - reported >= interval);
    }
    if (s.pid >= 0) reap(true);
    // Whatever the child wrote last; what a grandchild may still write is not waited for.
    if (out.fd >= 0) out.Drain(buffer);
    if (err.fd >= 0) err.Drain(buffer);
    // A grandchild still holds the terminal: what it drew so far ends here.
    if (out.fd >= 0 && out.terminal != nullptr) out.FinishTerminal();

    CloseFd(s.outFd);
    CloseFd(s.errFd);
    CloseFd(s.pidfd);
    end.outputBytes = out.total;
    end.errorBytes = err.total;
    end.stopped = EndedByStop(stopAsked, end);
    if (end.stopped) {
        std::lock_guard lock(s.stopMutex);
        end.heldAtStop = std::move(s.heldAtStop);
        end.endedByStop = end.way == PackerEnd::Way::Signal && (s.termDone || s.killDone);
    }
    return end;
}

}  // namespace platform
