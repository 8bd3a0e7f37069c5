#pragma once
// The packer worker: runs one packer command beside the UI thread and tells what happens
// to the handlers it was made with, each called in the UI thread through the gate: that
// the packer started, the output's lines and the run's progress as it goes, and at the end
// the whole result as one value. It knows no window and words nothing; the window says it
// all (core/run_texts.h).
// Its owner may let go of it at any time: the run goes on by itself on its thread, which
// keeps what it needs until it is done, and is neither waited for nor stopped.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/packer_file_watch.h"
#include "platform/packer_process.h"
#include "core/run_files.h"

#include "rules/packer_command.h"
#include "rules/terminal_output.h"

namespace core {

class UiGate;

// Where a run that goes is.
struct RunProgress {
    long long seconds = 0;  // whole seconds since the packer started
    std::optional<rules::PackerProgress> progress;  // as the packer draws it on a terminal
    // The file it is on and which of how many, as its temporary files tell.
    std::optional<platform::PackerFilePosition> position;
    bool operator==(const RunProgress&) const = default;
};

// How a run ended, handed over once, whatever the outcome.
struct RunResult {
    std::string output;  // the first bytes of the packer's output (TUPXThread::OutputLimit)
    // The output's lines that the output handler did not get: its last, unfinished line,
    // or all of them without that handler.
    std::vector<std::string> outputLinesLeft;
    std::string errorOutput;   // the first bytes the packer wrote to standard error
    bool startFailed = false;  // a packer could not be started; the runs after it were not
    std::string startError;    // why, as the system words it
    platform::PackerEnd end;   // how the packer ended and how much it wrote; Way::Unknown when it did not start
    // After a stopped run: what was done with the files of the run, and what they are now.
    std::vector<StopOutcome> recovered;
};

class TUPXThread {
public:
    using StartEvent = std::function<void()>;
    using TerminateEvent = std::function<void(const RunResult& Result)>;
    using OutputEvent = std::function<void(const std::vector<std::string>& Lines, const RunProgress& Progress)>;

    // Starts the run at once. gate: how the worker reaches the UI thread. OnStarted is
    // called once the packer has started; OnTerminate once when the run is over, whatever
    // its outcome. OnOutput, where given, gets while the run goes the output's lines as
    // the packer completes them and where the run is, about once a second and whenever
    // either changed. All run in the UI thread.
    TUPXThread(const rules::PackerInvocation& Command, std::shared_ptr<core::UiGate> gate,
               StartEvent OnStarted, TerminateEvent OnTerminate, OutputEvent OnOutput = {});
    // The same for a command whose names need several runs of the packer: they run one
    // after another as one run, their output one after another, their errors after it;
    // the end is the worst of theirs (CombinedEnd). One that cannot start ends the rest.
    TUPXThread(const std::vector<rules::PackerInvocation>& Runs, std::shared_ptr<core::UiGate> gate,
               StartEvent OnStarted, TerminateEvent OnTerminate, OutputEvent OnOutput = {});
    // Lets go of the run: one still going goes on by itself.
    ~TUPXThread();
    TUPXThread(const TUPXThread&) = delete;
    TUPXThread& operator=(const TUPXThread&) = delete;

    // UI thread, until the completion handler has run: ends the packer, also one not
    // started yet, at a moment when every file is whole, and skips the runs still to come.
    // The run then ends as stopped, the file the packer was making removed.
    void Stop();

    // Limit of the captured output, and of the captured error output: what a packer
    // reports (its help text, a list of many files) fits, a flood does not grow memory.
    static constexpr std::size_t OutputLimit = 1024 * 1024;

private:
    // The run itself, shared with its thread, which holds it until it is done.
    class Run;
    std::shared_ptr<Run> FRun;
};

// How runs one after another ended, as one: a stop in any of them; the worst way (an
// abnormal end, then an error exit status, the highest) and what each stream brought,
// summed.
platform::PackerEnd CombinedEnd(const platform::PackerEnd& sofar, const platform::PackerEnd& next);

}  // namespace core
