#include "platform/packer_process.h"

#include <algorithm>
#include <atomic>
#include <vector>
#include <windows.h>

namespace platform {

namespace {

// The pipe's size suggestion and the reads' size.
constexpr DWORD kPipeSize = 4000;
constexpr DWORD kReadChunk = 64 * 1024;

void Close(HANDLE& handle)
{
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

// Reads the pipe in a thread of its own, so the packer never blocks on a full pipe while
// the worker waits for the process. Keeps the first `limit` bytes of the stream.
struct PipeReader {
    PipeReader(HANDLE pipe, std::size_t limit) : pipe(pipe), limit(limit) {}

    HANDLE pipe;
    std::size_t limit;
    std::string kept;
    std::size_t total = 0;
    // Set once the packer has ended: from then on only what the pipe holds is read, so
    // that a grandchild still holding the write end cannot keep the reader waiting.
    std::atomic<bool> packerEnded{false};
    std::vector<char> buffer = std::vector<char>(kReadChunk);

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
        static_cast<PipeReader*>(self)->Run();
        return 0;
    }
};

}  // namespace

struct PackerProcess::State {
    HANDLE process = nullptr;
    HANDLE readEnd = nullptr;
};

PackerProcess::PackerProcess() : state_(std::make_unique<State>()) {}

PackerProcess::~PackerProcess()
{
    // A packer still running goes on by itself; its writes to the closed pipe then fail.
    Close(state_->readEnd);
    Close(state_->process);
}

bool PackerProcess::Start(const std::string& commandLine)
{
    // One run per object.
    if (state_->process != nullptr || state_->readEnd != nullptr) return false;

    // The packer's window hidden, its standard output the pipe; standard input and error
    // as this program was started with them.
    STARTUPINFOA startup{};
    GetStartupInfoA(&startup);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, kPipeSize)) return false;
    // Only the write end goes to the packer: a read end it held would keep the pipe from
    // ever ending.
    if (!SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0)) {
        Close(readEnd);
        Close(writeEnd);
        return false;
    }
    startup.hStdOutput = writeEnd;

    // The command line as composed: the system takes the program from its front, and the
    // packer's runtime splits the rest and expands its wildcards.
    std::string mutableLine = commandLine;
    PROCESS_INFORMATION started{};
    const BOOL ok = CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   nullptr, &startup, &started);
    // The packer holds its own copy; with ours closed the pipe ends when the packer's does.
    Close(writeEnd);
    if (!ok) {
        Close(readEnd);
        return false;
    }
    CloseHandle(started.hThread);
    state_->process = started.hProcess;
    state_->readEnd = readEnd;
    return true;
}

bool PackerProcess::WaitForEnd(std::string& output, std::size_t limit)
{
    output.clear();
    if (state_->process == nullptr || state_->readEnd == nullptr) return false;

    PipeReader reader{state_->readEnd, limit};
    HANDLE thread = CreateThread(nullptr, 0, PipeReader::ThreadProc, &reader, 0, nullptr);
    if (thread == nullptr) {
        // No thread to read with: the pipe is looked at while waiting instead.
        while (WaitForSingleObject(state_->process, 10) == WAIT_TIMEOUT) reader.DrainHeld();
        reader.DrainHeld();
    } else {
        WaitForSingleObject(state_->process, INFINITE);
        // Everything the packer wrote is in the pipe or read by now. A read still waiting
        // then waits for a grandchild at most: it is woken and the reader takes only what
        // the pipe holds. The wake-up is repeated in case the reader was between reads.
        reader.packerEnded = true;
        while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) {
            CancelSynchronousIo(thread);
            WaitForSingleObject(thread, 1);
        }
        CloseHandle(thread);
    }
    Close(state_->readEnd);
    Close(state_->process);
    output = std::move(reader.kept);
    return reader.total > 0;
}

}  // namespace platform
