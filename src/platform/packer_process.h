#pragma once
// One run of the packer as a child process: started as a program and its arguments, with
// standard output and standard error captured and the null device as standard input (a
// terminal there would make the packer print its help to standard error). Standard error
// is a pipe. Standard output is a pseudo-terminal on Linux, so that the packer draws its
// progress and prints each result line at once; what it writes there is taken back to what
// it writes to a pipe (rules/terminal_output.h) as it comes. Where no pseudo-terminal can
// be had, and on Windows, standard output is a pipe too. Linux hands the arguments over as
// they are; Windows writes them on one command line that the packer's runtime reads back
// as the same arguments. No shell is involved at any point.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/packer_command.h"
#include "rules/stop_tidy.h"
#include "rules/terminal_output.h"

namespace platform {

// How a run of the packer ended, as WaitForEnd found it.
struct PackerEnd {
    enum class Way {
        Unknown,    // no end could be read (nothing was started, or the system reaped it)
        Exited,     // it ended by itself; code is its exit status
        Signal,     // Linux: a signal ended it; code is the signal's number
        Exception,  // Windows: an exception ended it; code is the exception's code
    };
    Way way = Way::Unknown;
    unsigned long code = 0;
    std::string signalName;  // the signal's abbreviation ("SIGKILL"), where known
    // All the bytes that came on each stream, kept or not (standard output as a pipe run
    // would have given it).
    std::size_t outputBytes = 0;
    std::size_t errorBytes = 0;
    // The first bytes of the kept standard output that reports handed over while the run
    // went; the rest came after the last report.
    std::size_t outputReported = 0;
    // The run ended by a stop (EndedByStop).
    bool stopped = false;
    // With a stop check (SetStopCheck): the files the packer held open at the moment the
    // check found it safe to end, where it was ended at such a moment; nullopt where it was
    // ended without one (none came within the grace) or ended by itself.
    std::optional<std::vector<rules::HeldFile>> heldAtStop;
    // The stop ended it (a signal of the stop's; the job terminated), not the packer itself.
    bool endedByStop = false;
};

// Whether a packer held still with these files open may be ended now.
using StopCheck = std::function<bool(const std::vector<rules::HeldFile>& held)>;

// Whether a run ended by a stop: one was asked for before the end came, and the packer did
// not end well by itself (a stop asked for just as it finished its work is none).
inline bool EndedByStop(bool stopAsked, const PackerEnd& end)
{
    return stopAsked && !(end.way == PackerEnd::Way::Exited && end.code == 0);
}

// What WaitForEnd tells as the run goes, in its own thread: the standard output kept since
// the last report (valid during the call only) and the packer's latest progress, none where
// it draws none.
using PackerReport =
    std::function<void(std::string_view fresh, const std::optional<rules::PackerProgress>& progress)>;

class PackerProcess {
public:
    PackerProcess();
    PackerProcess(const PackerProcess&) = delete;
    PackerProcess& operator=(const PackerProcess&) = delete;
    // Closes what is still open and reaps the child if it has ended; never kills it.
    // A child still running goes on by itself (its writes to the pipes then fail, as on
    // Windows, rather than end it) and stays unreaped after its end, since reaping it
    // would mean waiting for it.
    ~PackerProcess();

    // Starts the program with these arguments, in the invocation's working folder (this
    // process's current directory where it names none) and this process's environment,
    // with no signal blocked and SIGPIPE ignored, whatever this process does with them.
    // False when it cannot be started (missing, not executable, not a program, too long a
    // list of arguments, no pipe, a working folder that cannot be entered); nothing is
    // left open then, and StartError tells why.
    bool Start(const rules::PackerInvocation& invocation);

    // Why Start failed: the system's error number (errno; GetLastError() on Windows);
    // 0 when it did not fail.
    int StartError() const;
    // The same as the system words it, in the user's language and in UTF-8, after the
    // program it tried to start ("/opt/kelpra/upx: No such file or directory") where the
    // system's words do not name it. Empty when Start did not fail.
    std::string StartErrorText() const;

    // Waits until the child has ended by itself, draining both of its pipes all along so
    // it never blocks on a full one. Keeps the first `limit` bytes of standard output in
    // `output` and those of standard error in `errors`, and drops the rest (on Windows the
    // bytes kept, in the packer's ANSI code page, are given as the program's UTF-8).
    // Returns how the child ended and how many bytes came on each stream.
    // Wakes as soon as the child ends; no time limit. What a grandchild still holding a
    // pipe writes later is not waited for. One wait per Start.
    // `report`, where given, is called with the output kept since its last call when some
    // came or the progress changed, at most once every kReportBatchMs, and every
    // kReportIntervalMs otherwise (so a caller can show the time going), and at once for
    // the run's first progress frame (platform/packer_capture.h). What came in the run's
    // last kReportBatchMs is left to the end: a short run, as most are, hands nothing over
    // while it goes unless it draws its progress; PackerEnd::outputReported tells where
    // the rest begins. On Windows the output is whole only at the end, in the packer's
    // code page: the reports there tell only the time.
    PackerEnd WaitForEnd(std::string& output, std::string& errors, std::size_t limit,
                         const PackerReport& report = {});

    static constexpr int kReportIntervalMs = 1000;
    static constexpr int kReportBatchMs = 50;

    // Ends the packer and whatever it started, from any thread, also before or while Start
    // runs (the packer is then ended as soon as it exists) and while WaitForEnd waits, which
    // then returns once it has ended. Linux: the packer runs in a process group of its own,
    // which gets SIGTERM and, where the packer has not ended about 2 s later, SIGKILL.
    // Windows: the job object that holds the packer and what it started is terminated.
    // With a stop check, the packer and what it started are first held still (Linux:
    // SIGSTOP to the group; Windows: the job's processes suspended) and the check is asked
    // with the files the packer holds open; where it says no, the packer goes on for a
    // moment and is asked again, until it says yes or kStopGrace is over, and is then ended
    // (SIGKILL; the job terminated). WaitForEnd does this, in its thread.
    // Returns at once; nothing once the run is over.
    void Stop();

    // Before Start: the check a stop asks (above). Without one a stop ends the packer at
    // once.
    void SetStopCheck(StopCheck check);

    static constexpr int kStopGraceMs = 2000;
    // How long a held packer that may not be ended yet goes on before it is held again.
    static constexpr int kStopStepMs = 2;

private:
    struct State;  // the system's handles of the child and the pipes
    std::unique_ptr<State> state_;
};

}  // namespace platform
