#include "platform/packer_process.h"

#include <mutex>
#include <optional>
#include <string>
#include <windows.h>

#include "platform/packer_capture.h"
#include "platform/stop_request.h"
#include "platform/windows/command_line.h"
#include "platform/windows/handle.h"
#include "platform/windows/packer_job.h"
#include "platform/windows/packer_pipe.h"
#include "platform/windows/packer_startup.h"
#include "platform/windows/pipe_reader.h"
#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace {

// How an ended process ended. An unhandled exception ends a process with the exception's
// code as its exit code: a status of the warning or error severity (0x8..., 0xC...),
// which no program returns as its own exit code in practice.
PackerEnd EndOf(HANDLE process)
{
    PackerEnd end;
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code) || code == STILL_ACTIVE) return end;
    const DWORD severity = code & 0xF0000000;
    end.way = severity == 0x80000000 || severity == 0xC0000000 ? PackerEnd::Way::Exception
                                                               : PackerEnd::Way::Exited;
    end.code = code;
    return end;
}


}  // namespace

struct PackerProcess::State {
    HANDLE process = nullptr;
    HANDLE outRead = nullptr;
    HANDLE errRead = nullptr;
    DWORD startError = 0;
    std::string program;  // named in the reason of a failed start
    std::string folder;   // the working folder, where it was not there: named instead
    StopRequest stop;
    // While the run lasts, under the stop's lock.
    std::optional<PackerJob> job;
};

PackerProcess::PackerProcess() : state_(std::make_unique<State>()) {}

PackerProcess::~PackerProcess()
{
    State& s = *state_;
    // A packer still running goes on by itself; its writes to the closed pipes then fail.
    Close(s.outRead);
    Close(s.errRead);
    {
        const auto lock = s.stop.Lock();
        s.stop.Detach();
        s.job.reset();
    }
    Close(s.process);
}

int PackerProcess::StartError() const { return static_cast<int>(state_->startError); }

std::string PackerProcess::StartErrorText() const
{
    const State& s = *state_;
    if (s.startError == 0) return {};
    const std::string reason = SystemErrorText(s.startError, s.program);
    if (!s.folder.empty()) return s.folder + ": " + reason;
    // Words that do not name the program get its file in front, as it was looked for.
    if (s.program.empty() || reason.find(s.program) != std::string::npos) return reason;
    return Utf8(ProgramFile(Wide(s.program))) + ": " + reason;
}

bool PackerProcess::Start(const rules::PackerInvocation& invocation)
{
    State& s = *state_;
    // One run per object.
    if (s.process != nullptr || s.outRead != nullptr) return false;
    s.startError = 0;
    s.program = invocation.program;
    s.folder.clear();
    Launch launch = LaunchOf(invocation);

    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    // Says why, closes what is open, and fails.
    auto fail = [&](DWORD error) {
        for (HANDLE* handle : {&outRead, &outWrite, &errRead, &errWrite}) Close(*handle);
        s.startError = error != 0 ? error : ERROR_GEN_FAILURE;
        return false;
    };
    if (!Fits(launch.commandLine)) return fail(ERROR_FILENAME_EXCED_RANGE);

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    if (!MakePipe(outRead, outWrite, &inheritable) || !MakePipe(errRead, errWrite, &inheritable)) {
        return fail(GetLastError());
    }
    // The packer's window hidden, its standard output and error the pipes, its standard
    // input the null device.
    PackerStartup startup(outWrite, errWrite);
    if (!startup.Ready()) return fail(GetLastError());

    // The system takes the program from the line's front, or from the path given apart; the
    // packer's runtime splits the rest into the same arguments. It starts suspended, so
    // that it is in its job before it can start anything that would escape a stop; in
    // the run's working folder.
    PROCESS_INFORMATION started{};
    const std::wstring folder = Wide(invocation.folder);
    if (!CreateProcessW(launch.application.empty() ? nullptr : launch.application.c_str(),
                        launch.commandLine.data(), nullptr, nullptr, TRUE,
                        PackerStartup::kCreationFlags | CREATE_SUSPENDED, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), startup.Info(), &started)) {
        const DWORD error = GetLastError();
        // A folder gone since it was chosen is what the reason names, not the packer.
        if (!folder.empty()) {
            const DWORD attributes = GetFileAttributesW(folder.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
                s.folder = invocation.folder;
        }
        return fail(error);
    }
    // The packer holds its own copies; with ours closed each pipe ends when the packer's
    // copy does.
    Close(outWrite);
    Close(errWrite);
    // A job the system will not give or take the packer into leaves only the packer to stop.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job != nullptr && !AssignProcessToJobObject(job, started.hProcess)) Close(job);
    s.process = started.hProcess;
    s.outRead = outRead;
    s.errRead = errRead;
    {
        const auto lock = s.stop.Lock();
        HANDLE wake = s.stop.Checks() ? CreateEventW(nullptr, FALSE, FALSE, nullptr) : nullptr;
        s.stop.Attach(s.job.emplace(job, started.hProcess, wake));
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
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
    if (s.process == nullptr || s.outRead == nullptr) return {};

    // Both pipes are read as data comes, by this thread alone, while it waits for the
    // packer's end. The output comes in the packer's code page, whole only at the end: while
    // the run goes, only the time is told.
    std::string outputBytes, errorBytes;
    KeptStream out(outputBytes, limit);
    KeptStream err(errorBytes, limit);
    PackerReporter reporter(outputBytes, report, false);
    {
        PipeReader readers[2] = {{s.outRead, out}, {s.errRead, err}};
        for (PipeReader& reader : readers) reader.Read();
        for (;;) {
            HANDLE signals[4] = {s.process};
            DWORD count = 1;
            for (PipeReader& reader : readers) {
                if (reader.reading) signals[count++] = reader.Signal();
            }
            int look;
            {
                const auto lock = s.stop.Lock();
                s.stop.LookAtHeld();
                look = s.stop.UntilLook();
                if (HANDLE wake = s.job->WakeEvent()) signals[count++] = wake;
            }
            reporter.Tell(std::nullopt);
            const int wait = reporter.Wait(std::nullopt, look);
            const DWORD woken = WaitForMultipleObjects(count, signals, FALSE, wait < 0 ? INFINITE : static_cast<DWORD>(wait));
            if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) break;
            for (PipeReader& reader : readers) reader.Read();
        }
        // Everything the packer wrote is in the pipes or read by now.
        for (PipeReader& reader : readers) reader.TakeHeld();
    }
    PackerEnd end = EndOf(s.process);
    {
        const auto lock = s.stop.Lock();
        // What a stopped packer started goes with it.
        if (s.stop.Asked()) s.job->EndWhatItStarted();
        end.stopped = EndedByStop(s.stop.Asked(), end);
        if (end.stopped) end.heldAtStop = s.stop.TakeHeldAtStop();
        end.endedByStop = end.stopped && s.job->Ended() && end.code == PackerJob::kStoppedExitCode;
        s.stop.Detach();
        s.job.reset();
        Close(s.process);
    }
    Close(s.outRead);
    Close(s.errRead);
    output = Utf8FromAnsi(outputBytes);
    errors = Utf8FromAnsi(errorBytes);
    end.outputBytes = out.Total();
    end.errorBytes = err.Total();
    end.outputReported = reporter.Reported();
    return end;
}

}  // namespace platform
