#include "core/UPXThrd.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "core/ui_gate.h"
#include "platform/packer_process.h"
#include "platform/worker_thread.h"
#include "rules/output_lines.h"
#include "rules/packer_arguments.h"

namespace core {

namespace {

// How much of a text fits `room` bytes, cut before a character (not inside its UTF-8 bytes).
std::size_t KeptPart(const std::string& text, std::size_t room)
{
    if (text.size() <= room) return text.size();
    while (room > 0 && (static_cast<unsigned char>(text[room]) & 0xC0) == 0x80) --room;
    return room;
}

long long Milliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

platform::PackerEnd CombinedEnd(const platform::PackerEnd& sofar, const platform::PackerEnd& next)
{
    using Way = platform::PackerEnd::Way;
    // Unknown, well, an error status (the higher the worse), abnormal.
    auto rank = [](const platform::PackerEnd& end) -> unsigned long long {
        switch (end.way) {
        case Way::Unknown: return 0;
        case Way::Exited: return 1 + static_cast<unsigned long long>(end.code);
        default: return 1ULL << 40;
        }
    };
    platform::PackerEnd end = rank(next) > rank(sofar) ? next : sofar;
    end.outputBytes = sofar.outputBytes + next.outputBytes;
    end.errorBytes = sofar.errorBytes + next.errorBytes;
    end.stopped = sofar.stopped || next.stopped;
    return end;
}

class TUPXThread::Run {
public:
    Run(const std::vector<rules::PackerInvocation>& Runs, std::shared_ptr<core::UiGate> gate,
        StartEvent OnStarted, TerminateEvent OnTerminate, OutputEvent OnOutput);

    // The worker's thread: the runs, then the completion handler.
    void ThreadProc();
    void Stop();

private:
    void Execute();
    // One run of the packer; false where the rest are not to follow (it could not start,
    // or it was stopped).
    bool ExecuteRun(const rules::PackerInvocation& Command, platform::PackerProcess& Packer, bool First);
    // Hands the lines and where the run is to OnOutput, unless nothing changed.
    void ReportRun(std::string_view fresh, const std::optional<rules::PackerProgress>& progress);

    const std::vector<rules::PackerInvocation> FRuns;  // the packer's path and its arguments
    RunResult FResult;
    rules::LineSplitter FOutputLines;
    RunProgress FRunProgress;  // where the run was last told to be
    long long FStarted = 0;  // when the packer started, in steady-clock milliseconds
    std::optional<platform::PackerFileWatch> FFiles;  // for the commands on files
    // One for each run, made at the start, so that a stop reaches the one running and
    // those still to come.
    std::vector<std::unique_ptr<platform::PackerProcess>> FPackers;
    std::atomic<bool> FStopAsked{false};
    std::shared_ptr<core::UiGate> FGate;
    const StartEvent FOnStarted;
    const TerminateEvent FOnTerminate;
    const OutputEvent FOnOutput;
};

TUPXThread::TUPXThread(const rules::PackerInvocation& Command, std::shared_ptr<core::UiGate> gate,
                       StartEvent OnStarted, TerminateEvent OnTerminate, OutputEvent OnOutput)
    : TUPXThread(std::vector<rules::PackerInvocation>{Command}, std::move(gate), std::move(OnStarted),
                 std::move(OnTerminate), std::move(OnOutput))
{
}

TUPXThread::TUPXThread(const std::vector<rules::PackerInvocation>& Runs, std::shared_ptr<core::UiGate> gate,
                       StartEvent OnStarted, TerminateEvent OnTerminate, OutputEvent OnOutput)
    : FRun(std::make_shared<Run>(Runs, std::move(gate), std::move(OnStarted), std::move(OnTerminate),
                                 std::move(OnOutput)))
{
    // Last: everything the run reads is in place before it begins. The thread holds the
    // run as long as it needs it, however long its owner keeps this.
    platform::StartWorkerThread([run = FRun] { run->ThreadProc(); });
}

TUPXThread::~TUPXThread() = default;

void TUPXThread::Stop() { FRun->Stop(); }

TUPXThread::Run::Run(const std::vector<rules::PackerInvocation>& Runs, std::shared_ptr<core::UiGate> gate,
                     StartEvent OnStarted, TerminateEvent OnTerminate, OutputEvent OnOutput)
    : FRuns(Runs),
      FGate(std::move(gate)),
      FOnStarted(std::move(OnStarted)),
      FOnTerminate(std::move(OnTerminate)),
      FOnOutput(std::move(OnOutput))
{
    for (std::size_t i = 0; i < FRuns.size(); ++i) FPackers.push_back(std::make_unique<platform::PackerProcess>());
}

void TUPXThread::Run::ThreadProc()
{
    // The completion handler must run once for every worker, whatever escapes the run:
    // only it lowers the run count and gives the Command menu back.
    try {
        Execute();
    } catch (...) {
    }
    try {
        FGate->Synchronize([this] {
            if (FOnTerminate) FOnTerminate(FResult);
        });
    } catch (...) {
    }
}

void TUPXThread::Run::Stop()
{
    // The flag first: a run about to start then either sees it or is stopped here.
    FStopAsked = true;
    for (const auto& packer : FPackers) packer->Stop();
}

void TUPXThread::Run::Execute()
{
    for (std::size_t i = 0; i < FRuns.size(); ++i) {
        if (i > 0 && FStopAsked) {
            // Stopped between two runs: the rest are not started.
            FResult.end.stopped = true;
            break;
        }
        if (!ExecuteRun(FRuns[i], *FPackers[i], i == 0)) break;
    }
}

bool TUPXThread::Run::ExecuteRun(const rules::PackerInvocation& Command, platform::PackerProcess& Packer, bool First)
{
    // The run's files as they are before the packer can touch them; a stop then ends the
    // packer only at a moment when each of them is whole.
    const RunFiles files(rules::PackerArguments(Command.arguments), Command.folder);
    if (files.WritesFiles())
        Packer.SetStopCheck([&files](const std::vector<rules::HeldFile>& held) { return files.SafeToEnd(held); });
    // Which file the packer is on, told by its temporary files; the names it will take are
    // noted now, before the packer can make one.
    if (Command.onTerminal && FOnOutput) FFiles.emplace(rules::PackerArguments(Command.arguments), Command.folder);
    if (!Packer.Start(Command)) {
        FResult.startFailed = true;
        FResult.startError = Packer.StartErrorText();
        return false;
    }
    if (First) {
        if (FOnStarted) FGate->Synchronize(FOnStarted);
        FStarted = Milliseconds();
    }
    std::string output;
    std::string errors;
    platform::PackerReport report;
    if (FOnOutput) {
        report = [this](std::string_view fresh, const std::optional<rules::PackerProgress>& progress) {
            ReportRun(fresh, progress);
        };
    }
    FOutputLines = rules::LineSplitter();
    const platform::PackerEnd end = Packer.WaitForEnd(output, errors, OutputLimit, report);
    // The runs together keep as much as one would: a later run's text is cut to what is
    // left, before a character.
    if (!First) {
        output.resize(std::max(KeptPart(output, OutputLimit - std::min(OutputLimit, FResult.output.size())), end.outputReported));
        errors.resize(KeptPart(errors, OutputLimit - std::min(OutputLimit, FResult.errorOutput.size())));
    }
    FOutputLines.Take(std::string_view(output).substr(end.outputReported), FResult.outputLinesLeft);
    FOutputLines.Finish(FResult.outputLinesLeft);
    FResult.output += output;
    FResult.errorOutput += errors;
    FResult.end = CombinedEnd(FResult.end, end);
    if (end.stopped) {
        FResult.recovered = files.AfterStop(end);
        return false;
    }
    if (&Command != &FRuns.back() && FOnOutput && !FResult.outputLinesLeft.empty()) {
        // A run's last lines before the next run's first.
        FGate->Synchronize([this] { FOnOutput(FResult.outputLinesLeft, FRunProgress); });
        FResult.outputLinesLeft.clear();
    }
    return true;
}

void TUPXThread::Run::ReportRun(std::string_view fresh, const std::optional<rules::PackerProgress>& progress)
{
    std::vector<std::string> lines;
    FOutputLines.Take(fresh, lines);
    RunProgress now{(Milliseconds() - FStarted) / 1000, progress, std::nullopt};
    if (FFiles) now.position = FFiles->Look();
    if (lines.empty() && now == FRunProgress) return;
    FRunProgress = std::move(now);
    FGate->Synchronize([&] { FOnOutput(lines, FRunProgress); });
}

}  // namespace core
