#include "platform/packer_process.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/linux/descriptors.h"
#include "platform/linux/output_pipe.h"
#include "platform/linux/packer_wait.h"
#include "platform/linux/process_group.h"
#include "platform/linux/pseudo_terminal.h"
#include "platform/linux/spawn.h"
#include "platform/linux/system_error.h"
#include "platform/packer_capture.h"
#include "platform/stop_request.h"
#include "rules/packer_arguments.h"

extern char** environ;

namespace platform {

struct PackerProcess::State {
    RunningChild child;
    int outFd = -1;
    int errFd = -1;
    bool terminal = false;  // standard output is a pseudo-terminal
    std::vector<std::string> files;  // the packer's file arguments, which its frames name
    int startError = 0;
    std::string program;  // the program Start tried to start, named in its reason
    std::string folder;   // the working folder, where it could not be entered: named instead
    StopRequest stop;
    std::optional<ProcessGroup> group;  // once the packer exists
};

PackerProcess::PackerProcess() : state_(std::make_unique<State>()) {}

PackerProcess::~PackerProcess()
{
    State& s = *state_;
    CloseFd(s.outFd);
    CloseFd(s.errFd);
    CloseFd(s.child.pidfd);
    {
        // No stop may wake what is closed.
        const auto lock = s.stop.Lock();
        s.stop.Detach();
        CloseFd(s.child.wakeFd);
    }
    // A child that is still running is left alone: it cannot be reaped without waiting
    // for it, so it stays a zombie after its end until this program exits.
    if (s.child.pid >= 0) waitpid(s.child.pid, nullptr, WNOHANG);
}

int PackerProcess::StartError() const { return state_->startError; }

std::string PackerProcess::StartErrorText() const
{
    const State& s = *state_;
    if (s.startError == 0) return {};
    const std::string reason = SystemErrorText(s.startError);
    if (!s.folder.empty()) return s.folder + ": " + reason;
    return s.program.empty() ? reason : s.program + ": " + reason;
}

bool PackerProcess::Start(const rules::PackerInvocation& invocation)
{
    State& s = *state_;
    if (s.child.pid >= 0 || s.outFd >= 0) return false;  // one run per object
    s.startError = 0;
    s.program.clear();
    s.folder.clear();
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
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) return fail(errno, {out[0], out[1], err[0], err[1]});
    // No terminal for its input: from one, the packer takes its help for what it prints
    // and writes it to standard error.
    int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (none >= 0) none = AboveStandardStreams(none);
    if (none < 0) return fail(errno, {out[0], out[1], err[0], err[1], wake});
    int error = 0;
    bool inFolder = false;
    const pid_t pid = Spawn(args, invocation.folder, env, none, out[1], err[1], error, inFolder);
    if (inFolder) s.folder = invocation.folder;
    // Only the child may hold the write ends, so each pipe ends when the child's copy does.
    close(none);
    close(out[1]);
    close(err[1]);
    if (pid < 0) return fail(error, {out[0], err[0], wake});
    // Non-blocking, so that a grandchild still holding a write end after the child has
    // ended cannot keep the last read waiting.
    for (int fd : {out[0], err[0]}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    s.child.pid = pid;
    s.outFd = out[0];
    s.errFd = err[0];
    s.terminal = terminal;
    if (terminal) s.files = rules::PackerFileArguments(rest);
    // -1 on an old kernel: the wait then polls. Debian 12's <sys/pidfd.h> lacks C linkage
    // for C++, so the system call is made directly.
    s.child.pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    const auto lock = s.stop.Lock();
    s.child.wakeFd = wake;
    s.stop.Attach(s.group.emplace(pid, wake));
    return true;
}

void PackerProcess::Stop() { state_->stop.Ask(); }

void PackerProcess::SetStopCheck(StopCheck check) { state_->stop.SetCheck(std::move(check)); }

PackerEnd PackerProcess::WaitForEnd(std::string& output, std::string& errors, std::size_t limit,
                                    const PackerReport& report)
{
    State& s = *state_;
    output.clear();
    errors.clear();
    if (s.child.pid < 0 || s.outFd < 0) return {};

    KeptStream out(output, limit);
    KeptStream err(errors, limit);
    rules::TerminalOutput terminal(s.files);
    OutputPipe outPipe(s.outFd, out, s.terminal ? &terminal : nullptr);
    OutputPipe errPipe(s.errFd, err);
    PackerReporter reporter(output, report, true);
    PackerEnd end = PackerWait(s.child, s.stop, *s.group, outPipe, errPipe, reporter, terminal).Run();
    CloseFd(s.outFd);
    CloseFd(s.errFd);
    CloseFd(s.child.pidfd);
    end.outputBytes = out.Total();
    end.errorBytes = err.Total();
    end.outputReported = reporter.Reported();
    return end;
}

}  // namespace platform
