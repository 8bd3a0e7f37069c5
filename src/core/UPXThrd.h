#pragma once
// The packer worker: runs one packer command beside the UI thread, reports its progress
// as status texts, and hands the captured output to its completion handler. It knows no
// window: both reports go to the handlers it was made with, each run in the UI thread
// through the gate. It frees itself once the completion handler has returned.
// Beside the output it keeps what the packer wrote to standard error, how the packer
// ended and how much it wrote, and, when the packer could not be started, the system's
// reason.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/packer_file_watch.h"
#include "platform/packer_process.h"
#include "core/run_files.h"

#include "rules/output_lines.h"
#include "rules/packer_command.h"
#include "rules/terminal_output.h"

namespace core {

class UiGate;

class TUPXThread {
public:
    using NotifyEvent = std::function<void(TUPXThread* Sender)>;
    using StatusEvent = std::function<void(int Index, const std::string& Text)>;
    using OutputEvent = std::function<void(const std::vector<std::string>& Lines, const std::string& StatusText)>;

    // Starts the run at once. gate: how the worker reaches the UI thread. OnStatus gets
    // each status text of the run that is to be heard (its start and its end); OnTerminate
    // is called once when the run is over, whatever its outcome. OnOutput, where given,
    // gets while the run goes the output's lines as the packer completes them and the
    // status line's text (the time gone by and the packer's progress), about once a second
    // and whenever either changed: nothing of it is to be heard. All run in the UI thread.
    TUPXThread(const rules::PackerInvocation& Command, std::shared_ptr<core::UiGate> gate,
               StatusEvent OnStatus, NotifyEvent OnTerminate, OutputEvent OnOutput = {});
    // The same for a command whose names need several runs of the packer: they run one
    // after another as one run, their output one after another, their errors after it;
    // the end is the worst of theirs (CombinedEnd). One that cannot start ends the rest.
    TUPXThread(const std::vector<rules::PackerInvocation>& Runs, std::shared_ptr<core::UiGate> gate,
               StatusEvent OnStatus, NotifyEvent OnTerminate, OutputEvent OnOutput = {});
    TUPXThread(const TUPXThread&) = delete;
    TUPXThread& operator=(const TUPXThread&) = delete;

    // UI thread, from the completion handler: the first bytes of the packer's output.
    std::string GetOutput() const { return FOutput; }
    // The output's lines that OnOutput did not get: its last, unfinished line, or all of
    // them without OnOutput.
    std::vector<std::string> GetOutputLinesLeft() const { return FOutputLinesLeft; }
    // The first bytes the packer wrote to standard error.
    std::string GetErrorOutput() const { return FErrorOutput; }
    // Why the packer could not be started, as the system words it; empty when it started.
    std::string GetStartError() const { return FStartError; }
    // How the packer ended and how much it wrote; Way::Unknown when it did not start.
    platform::PackerEnd GetEnd() const { return FEnd; }
    // After a stopped run: what was done with the files of the run, and what they are now.
    std::vector<StopOutcome> GetRecovered() const { return FRecovered; }

    // UI thread, until the completion handler has run: ends the packer, also one not
    // started yet, at a moment when every file is whole, and skips the runs still to come.
    // The run then ends as stopped, the file the packer was making removed.
    void Stop();

    // Limit of the captured output, and of the captured error output: what a packer
    // reports (its help text, a list of many files) fits, a flood does not grow memory.
    static constexpr std::size_t OutputLimit = 1024 * 1024;

private:
    ~TUPXThread() = default;  // only the worker itself deletes it

    void ThreadProc();
    void Execute();
    // One run of the packer; false where the rest are not to follow (it could not start,
    // or it was stopped).
    bool ExecuteRun(const rules::PackerInvocation& Command, platform::PackerProcess& Packer, bool First);
    void SetStatus(int Index, const std::string& Text);
    void UpdateStatus();
    // Hands the lines and the text to OnOutput, unless nothing changed.
    void ReportRun(const std::string& output, const std::optional<rules::PackerProgress>& progress);

    const std::vector<rules::PackerInvocation> FRuns;  // the packer's path and its arguments
    std::string FStatusText;
    int FStatusIndex = 0;
    bool FEndStatus = false;  // FStatusText is the end's, shown with the end
    std::string FOutput;
    rules::LineSplitter FOutputLines;
    std::size_t FOutputTaken = 0;  // bytes of the output given to FOutputLines
    std::vector<std::string> FOutputLinesLeft;
    std::string FRunText;  // the running status text last handed over
    long long FStarted = 0;  // when the packer started, in steady-clock milliseconds
    std::string FErrorOutput;
    std::string FStartError;
    platform::PackerEnd FEnd;
    std::vector<StopOutcome> FRecovered;
    std::optional<platform::PackerFileWatch> FFiles;  // for the commands on files
    // One for each run, made at the start, so that a stop reaches the one running and
    // those still to come.
    std::vector<std::unique_ptr<platform::PackerProcess>> FPackers;
    std::atomic<bool> FStopAsked{false};
    std::shared_ptr<core::UiGate> FGate;
    const StatusEvent FOnStatus;
    const NotifyEvent FOnTerminate;
    const OutputEvent FOnOutput;
};

// The status line while a run goes: the running text, the time gone by (0:07, 1:02:03;
// none in the first second, unless with the progress), the file the packer is on and
// which of how many (as the file system shows it) and, where the packer draws it, its
// progress: the pass of all passes (none for a file packed in one) and how far its bar is.
// The file is the one the progress names where it names one; the count then goes with it
// only where both name the same file.
std::string RunningStatusText(long long seconds, const std::optional<rules::PackerProgress>& progress,
                              const std::optional<platform::PackerFilePosition>& position = std::nullopt);

// How runs one after another ended, as one: a stop in any of them; the worst way (an
// abnormal end, then an error exit status, the highest) and what each stream brought,
// summed.
platform::PackerEnd CombinedEnd(const platform::PackerEnd& sofar, const platform::PackerEnd& next);

// The status line at the end of a run that started: that it was stopped, else how the
// packer ended when that was not well (an abnormal end, else an error exit status, else no
// output), then whether a stream was cut at `limit`. Empty after a run that went well.
std::string EndStatusText(const platform::PackerEnd& end, std::size_t limit);
// The lines that end the pane after such a run: one for each stream cut at `limit`,
// saying how much was left out, then one for an abnormal end; for a stopped run instead,
// one for each file of the run that is not as it was, then that it was stopped.
std::vector<std::string> EndLines(const platform::PackerEnd& end, std::size_t limit,
                                  const std::vector<StopOutcome>& recovered = {});

}  // namespace core
