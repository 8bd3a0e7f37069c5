#include "platform/packer_process.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>
#include <windows.h>

#include "platform/windows/system_error.h"

namespace platform {

namespace {

// The pipes' size suggestion and the reads' size.
constexpr DWORD kPipeSize = 4000;
constexpr DWORD kReadChunk = 64 * 1024;

void Close(HANDLE& handle)
{
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

// Reads a pipe in a thread of its own, so the packer never blocks on a full pipe while the
// worker waits for the process. Keeps the first `limit` bytes of the stream.
struct PipeReader {
    PipeReader(HANDLE pipe, std::size_t limit) : pipe(pipe), limit(limit) {}

    HANDLE pipe;
    std::size_t limit;
    std::string kept;
    std::size_t total = 0;
    // Set once the packer has ended: from then on only what the pipe holds is read, so
    // that a grandchild still holding the write end cannot keep the reader waiting.
    std::atomic<bool> packerEnded{false};
    // Set as the reader's last touch of this object: waiting for it, rather than for the
    // thread's end, spares the system's thread teardown (milliseconds under Wine).
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<char> buffer = std::vector<char>(kReadChunk);

    ~PipeReader()
    {
        if (done != nullptr) CloseHandle(done);
    }

    void Keep(DWORD n)
    {
        total += n;
        if (kept.size() < limit) {
            kept.append(buffer.data(), std::min<std::size_t>(n, limit - kept.size()));
        }
    }

    // Reads what the pipe holds now, without waiting for more.
    void DrainHeld()
    {
        DWORD held = 0;
        DWORD n = 0;
        while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &held, nullptr) && held > 0 &&
               ReadFile(pipe, buffer.data(), std::min(held, kReadChunk), &n, nullptr) && n > 0) {
            Keep(n);
        }
    }

    void Run()
    {
        for (;;) {
            if (packerEnded) {
                DrainHeld();
                return;
            }
            DWORD n = 0;
            if (ReadFile(pipe, buffer.data(), kReadChunk, &n, nullptr)) {
                Keep(n);
            } else if (GetLastError() != ERROR_OPERATION_ABORTED) {
                return;  // every write end is closed: the output is complete
            }
            // Aborted: woken because the packer has ended; the loop drains what is held.
        }
    }

    static DWORD WINAPI ThreadProc(void* self)
    {
        auto* reader = static_cast<PipeReader*>(self);
        reader->Run();
        SetEvent(reader->done);
        return 0;
    }
};

// The program's name as the system takes it from the front of the command line.
std::string ProgramOf(const std::string& commandLine)
{
    std::size_t begin = commandLine.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    if (commandLine[begin] == '"') {
        const std::size_t end = commandLine.find('"', ++begin);
        return commandLine.substr(begin, end == std::string::npos ? end : end - begin);
    }
    const std::size_t end = commandLine.find_first_of(" \t", begin);
    return commandLine.substr(begin, end == std::string::npos ? end : end - begin);
}

}  // namespace

struct PackerProcess::State {
    HANDLE process = nullptr;
    HANDLE outRead = nullptr;
    HANDLE errRead = nullptr;
    DWORD startError = 0;
    std::string program;  // named in the reason of a failed start
};

PackerProcess::PackerProcess() : state_(std::make_unique<State>()) {}

PackerProcess::~PackerProcess()
{
    // A packer still running goes on by itself; its writes to the closed pipes then fail.
    Close(state_->outRead);
    Close(state_->errRead);
    Close(state_->process);
}

int PackerProcess::StartError() const { return static_cast<int>(state_->startError); }

std::string PackerProcess::StartErrorText() const
{
    return state_->startError != 0 ? SystemErrorText(state_->startError, state_->program)
                                   : std::string();
}

bool PackerProcess::Start(const std::string& commandLine)
{
    State& s = *state_;
    // One run per object.
    if (s.process != nullptr || s.outRead != nullptr) return false;
    s.startError = 0;
    s.program = ProgramOf(commandLine);

    // The packer's window hidden, its standard output and error the pipes; standard input
    // as this program was started with it.
    STARTUPINFOA startup{};
    GetStartupInfoA(&startup);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;

    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    // Says why, closes what is open, and fails.
    auto fail = [&](DWORD error) {
        for (HANDLE* handle : {&outRead, &outWrite, &errRead, &errWrite}) Close(*handle);
        s.startError = error != 0 ? error : ERROR_GEN_FAILURE;
        return false;
    };
    // The system takes 32,767 characters with the terminating one; some of its versions
    // report a longer line only as a bad parameter.
    if (WideOf(commandLine).size() >= 32767) return fail(ERROR_FILENAME_EXCED_RANGE);

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // Only the write ends go to the packer: a read end it held would keep its pipe from
    // ever ending.
    if (!CreatePipe(&outRead, &outWrite, &inheritable, kPipeSize) ||
        !SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0) ||
        !CreatePipe(&errRead, &errWrite, &inheritable, kPipeSize) ||
        !SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0)) {
        return fail(GetLastError());
    }
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;

    // The command line as composed: the system takes the program from its front, and the
    // packer's runtime splits the rest and expands its wildcards.
    std::string mutableLine = commandLine;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return fail(GetLastError());
    }
    // The packer holds its own copies; with ours closed each pipe ends when the packer's
    // copy does.
    Close(outWrite);
    Close(errWrite);
    CloseHandle(started.hThread);
    s.process = started.hProcess;
    s.outRead = outRead;
    s.errRead = errRead;
    return true;
}

bool PackerProcess::WaitForEnd(std::string& output, std::string& errors, std::size_t limit)
{
    State& s = *state_;
    output.clear();
    errors.clear();
    if (s.process == nullptr || s.outRead == nullptr) return false;

    // Both pipes are read as data comes, each in a thread of its own, so a packer that
    // fills either never blocks.
    PipeReader readers[2] = {{s.outRead, limit}, {s.errRead, limit}};
    HANDLE threads[2];
    bool polling = false;
    for (int i = 0; i < 2; ++i) {
        threads[i] = readers[i].done != nullptr
                         ? CreateThread(nullptr, 0, PipeReader::ThreadProc, &readers[i], 0, nullptr)
                         : nullptr;
        polling |= threads[i] == nullptr;
    }
    if (polling) {
        // A pipe without a thread to read it is looked at while waiting instead.
        while (WaitForSingleObject(s.process, 10) == WAIT_TIMEOUT) {
            for (int i = 0; i < 2; ++i) {
                if (threads[i] == nullptr) readers[i].DrainHeld();
            }
        }
    } else {
        WaitForSingleObject(s.process, INFINITE);
    }
    // Everything the packer wrote is in the pipes or read by now. A read still waiting
    // then waits for a grandchild at most: it is woken and the reader takes only what its
    // pipe holds. The wake-up is repeated in case the reader was between reads.
    for (int i = 0; i < 2; ++i) {
        readers[i].packerEnded = true;
        if (threads[i] == nullptr) {
            readers[i].DrainHeld();
            continue;
        }
        while (WaitForSingleObject(readers[i].done, 0) == WAIT_TIMEOUT) {
            CancelSynchronousIo(threads[i]);
            WaitForSingleObject(readers[i].done, 1);
        }
        CloseHandle(threads[i]);
    }
    Close(s.outRead);
    Close(s.errRead);
    Close(s.process);
    output = std::move(readers[0].kept);
    errors = std::move(readers[1].kept);
    return readers[0].total > 0;
}

}  // namespace platform
