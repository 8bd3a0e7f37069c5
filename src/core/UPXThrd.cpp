#include "core/UPXThrd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/texts.h"
#include "core/ui_gate.h"
#include "platform/packer_process.h"
#include "platform/worker_thread.h"

namespace core {

namespace {

// A count with its thousands grouped: "1,234,567".
std::string Grouped(std::size_t n)
{
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// How an abnormal end is worded; empty for an end that is not one.
std::string AbnormalEndText(const platform::PackerEnd& end)
{
    using Way = platform::PackerEnd::Way;
    if (end.way == Way::Signal) {
        std::string how = kSignalCause + std::to_string(end.code);
        if (!end.signalName.empty()) how += " " + end.signalName;
        return AbnormalEndLine(how);
    }
    if (end.way == Way::Exception) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", end.code);
        return AbnormalEndLine(kExceptionCause + std::string(code));
    }
    return {};
}

// What the pane says of a file of a stopped run.
std::string RecoveredLine(const StopOutcome& outcome)
{
    using Kind = StopOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Removed:
        return kTemporaryRemoved + outcome.name;
    case Kind::NotRemoved:
        return kTemporaryNotRemoved + outcome.name;
    case Kind::Packed:
        return kFilePacked + outcome.name;
    case Kind::Unpacked:
        return kFileUnpacked + outcome.name;
    case Kind::Rewritten:
        return kFileRewritten + outcome.name;
    case Kind::Changed:
        return kFileChanged + outcome.name;
    case Kind::Gone:
        return kFileGone + outcome.name;
    case Kind::Made:
        return kFileMade + outcome.name;
    }
    return {};
}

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

std::string RunningStatusText(long long seconds, const std::optional<rules::PackerProgress>& progress,
                              const std::optional<platform::PackerFilePosition>& position)
{
    // A run of less than a second, as most are, shows no time.
    if (seconds < 1 && !progress) return kStatusRunning;
    char elapsed[32];
    if (seconds >= 3600)
        std::snprintf(elapsed, sizeof elapsed, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(elapsed, sizeof elapsed, "%lld:%02lld", seconds / 60, seconds % 60);
    std::string text = std::string(kStatusRunning) + " " + elapsed;
    const bool named = progress && !progress->file.empty();
    if (named) text += "  " + progress->file;
    if (position && (!named || progress->file == position->file)) {
        if (!named) text += "  " + position->file;
        text += "  " + std::to_string(position->number) + "/" + std::to_string(position->count);
    }
    if (!progress) return text;
    if (progress->passes > 0)
        text += std::string("  ") + kPass + std::to_string(progress->pass) + "/" + std::to_string(progress->passes);
    if (progress->cells > 0) text += "  " + std::to_string(progress->filled * 100 / progress->cells) + "%";
    return text;
}

std::string EndStatusText(const platform::PackerEnd& end, std::size_t limit)
{
    // Asked for: neither an abnormal end nor an error.
    std::string text = end.stopped ? kStatusStopped : AbnormalEndText(end);
    if (text.empty() && end.way == platform::PackerEnd::Way::Exited && end.code != 0)
        text = ErrorExitText(static_cast<int>(end.code));
    if (text.empty() && end.outputBytes == 0) text = kStatusNoOutput;
    if (end.outputBytes > limit || end.errorBytes > limit) text += kStatusCut;
    return text;
}

std::vector<std::string> EndLines(const platform::PackerEnd& end, std::size_t limit,
                                  const std::vector<StopOutcome>& recovered)
{
    std::vector<std::string> lines;
    if (end.outputBytes > limit)
        lines.push_back(OutputLeftOutLine(Grouped(end.outputBytes - limit)));
    if (end.errorBytes > limit)
        lines.push_back(ErrorOutputLeftOutLine(Grouped(end.errorBytes - limit)));
    if (end.stopped) {
        for (const StopOutcome& outcome : recovered)
            lines.push_back(RecoveredLine(outcome));
        lines.push_back(kStatusStopped);
    } else if (std::string abnormal = AbnormalEndText(end); !abnormal.empty()) {
        lines.push_back(std::move(abnormal));
    }
    return lines;
}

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

TUPXThread::TUPXThread(const rules::PackerInvocation& Command, std::shared_ptr<core::UiGate> gate,
                       StatusEvent OnStatus, NotifyEvent OnTerminate, OutputEvent OnOutput)
    : TUPXThread(std::vector<rules::PackerInvocation>{Command}, std::move(gate), std::move(OnStatus),
                 std::move(OnTerminate), std::move(OnOutput))
{
}

TUPXThread::TUPXThread(const std::vector<rules::PackerInvocation>& Runs, std::shared_ptr<core::UiGate> gate,
                       StatusEvent OnStatus, NotifyEvent OnTerminate, OutputEvent OnOutput)
    : FRuns(Runs),
      FGate(std::move(gate)),
      FOnStatus(std::move(OnStatus)),
      FOnTerminate(std::move(OnTerminate)),
      FOnOutput(std::move(OnOutput))
{
    for (std::size_t i = 0; i < FRuns.size(); ++i) FPackers.push_back(std::make_unique<platform::PackerProcess>());
    // Last: everything the run reads is in place before it begins.
    platform::StartWorkerThread([this] { ThreadProc(); });
}

void TUPXThread::ThreadProc()
{
    // The completion handler must run once for every worker, whatever escapes the run:
    // only it lowers the run count and gives the Command menu back.
    try {
        Execute();
    } catch (...) {
    }
    try {
        FGate->Synchronize([this] {
            // The end's status line, then the end: one hand-over, as each costs the window a
            // turn of its message loop. A status line that fails holds up no end.
            if (FEndStatus) {
                try {
                    UpdateStatus();
                } catch (...) {
                }
            }
            if (FOnTerminate) FOnTerminate(this);
        });
    } catch (...) {
    }
    delete this;
}

void TUPXThread::Stop()
{
    // The flag first: a run about to start then either sees it or is stopped here.
    FStopAsked = true;
    for (const auto& packer : FPackers) packer->Stop();
}

void TUPXThread::Execute()
{
    for (std::size_t i = 0; i < FRuns.size(); ++i) {
        if (i > 0 && FStopAsked) {
            // Stopped between two runs: the rest are not started.
            FEnd.stopped = true;
            break;
        }
        if (!ExecuteRun(FRuns[i], *FPackers[i], i == 0)) break;
    }
    if (FStartError.empty()) {
        // Shown with the end itself.
        FStatusIndex = 0;
        FStatusText = EndStatusText(FEnd, OutputLimit);
        FEndStatus = true;
    }
}

bool TUPXThread::ExecuteRun(const rules::PackerInvocation& Command, platform::PackerProcess& Packer, bool First)
{
    // The run's files as they are before the packer can touch them; a stop then ends the
    // packer only at a moment when each of them is whole.
    const RunFiles files(rules::PackerArguments(Command.arguments));
    if (files.WritesFiles())
        Packer.SetStopCheck([&files](const std::vector<rules::HeldFile>& held) { return files.SafeToEnd(held); });
    // Which file the packer is on, told by its temporary files; the names it will take are
    // noted now, before the packer can make one.
    if (Command.onTerminal && FOnOutput) FFiles.emplace(rules::PackerArguments(Command.arguments));
    if (!Packer.Start(Command)) {
        FStartError = Packer.StartErrorText();
        SetStatus(0, kStatusStartFailed);
        return false;
    }
    if (First) {
        SetStatus(0, kStatusRunning);
        FStarted = Milliseconds();
    }
    std::string output;
    std::string errors;
    platform::PackerReport report;
    if (FOnOutput) {
        report = [this](const std::string& kept, const std::optional<rules::PackerProgress>& progress) {
            ReportRun(kept, progress);
        };
    }
    FOutputTaken = 0;
    FOutputLines = rules::LineSplitter();
    const platform::PackerEnd end = Packer.WaitForEnd(output, errors, OutputLimit, report);
    // The runs together keep as much as one would: a later run's text is cut to what is
    // left, before a character.
    if (!First) {
        output.resize(std::max(KeptPart(output, OutputLimit - std::min(OutputLimit, FOutput.size())), FOutputTaken));
        errors.resize(KeptPart(errors, OutputLimit - std::min(OutputLimit, FErrorOutput.size())));
    }
    FOutputLines.Take(std::string_view(output).substr(FOutputTaken), FOutputLinesLeft);
    FOutputLines.Finish(FOutputLinesLeft);
    FOutput += output;
    FErrorOutput += errors;
    FEnd = CombinedEnd(FEnd, end);
    if (end.stopped) {
        FRecovered = files.AfterStop(end);
        return false;
    }
    if (&Command != &FRuns.back() && FOnOutput && !FOutputLinesLeft.empty()) {
        // A run's last lines before the next run's first.
        FGate->Synchronize([this] { FOnOutput(FOutputLinesLeft, FRunText.empty() ? kStatusRunning : FRunText); });
        FOutputLinesLeft.clear();
    }
    return true;
}

void TUPXThread::SetStatus(int Index, const std::string& Text)
{
    FStatusIndex = Index;
    FStatusText = Text;
    FGate->Synchronize([this] { UpdateStatus(); });
}

void TUPXThread::ReportRun(const std::string& output, const std::optional<rules::PackerProgress>& progress)
{
    std::vector<std::string> lines;
    FOutputLines.Take(std::string_view(output).substr(FOutputTaken), lines);
    FOutputTaken = output.size();
    std::optional<platform::PackerFilePosition> position;
    if (FFiles) position = FFiles->Look();
    std::string text = RunningStatusText((Milliseconds() - FStarted) / 1000, progress, position);
    if (lines.empty() && text == FRunText) return;
    FRunText = text;
    FGate->Synchronize([&] { FOnOutput(lines, text); });
}

void TUPXThread::UpdateStatus()
{
    if (FOnStatus) FOnStatus(FStatusIndex, FStatusText);
}

}  // namespace core
