#include "platform/packer_process.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>
#include <windows.h>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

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

// Reads a pipe without a thread of its own: one overlapped read at a time, whose event
// is waited for beside the packer's end, so that a packer filling either pipe never blocks.
// Keeps the first `limit` bytes of the stream.
struct PipeReader {
    PipeReader(HANDLE pipe, std::size_t limit) : pipe(pipe), limit(limit)
    {
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~PipeReader()
    {
        if (reading) Finish(true);
        if (overlapped.hEvent != nullptr) CloseHandle(overlapped.hEvent);
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    HANDLE pipe;
    std::size_t limit;
    std::string kept;
    std::size_t total = 0;
    OVERLAPPED overlapped{};
    bool reading = false;  // a read is under way
    bool open = true;      // the pipe has not ended
    std::vector<char> buffer = std::vector<char>(kReadChunk);

    // What signals the read's end: its event, or the pipe itself without one.
    HANDLE Signal() const { return overlapped.hEvent != nullptr ? overlapped.hEvent : pipe; }

    void Keep(DWORD n)
    {
        total += n;
        if (kept.size() < limit) {
            kept.append(buffer.data(), std::min<std::size_t>(n, limit - kept.size()));
        }
    }

    // Ends the read under way, cancelled or waited for; false once nothing came.
    bool Finish(bool cancel)
    {
        if (cancel) CancelIoEx(pipe, &overlapped);
        DWORD n = 0;
        const bool got = GetOverlappedResult(pipe, &overlapped, &n, TRUE);
        reading = false;
        if (got) Keep(n);
        return got;
    }

    // Takes the reads that are done and starts the next, until one has to wait or the pipe
    // has ended (every write end closed).
    void Read()
    {
        while (open) {
            if (reading) {
                DWORD n = 0;
                if (!GetOverlappedResult(pipe, &overlapped, &n, FALSE)) {
                    if (GetLastError() == ERROR_IO_INCOMPLETE) return;
                    reading = false;
                    open = false;
                    return;
                }
                reading = false;
                Keep(n);
            }
            if (!ReadFile(pipe, buffer.data(), kReadChunk, nullptr, &overlapped) &&
                GetLastError() != ERROR_IO_PENDING) {
                open = false;
                return;
            }
            reading = true;
        }
    }

    // Once the packer has ended: takes what the pipe holds now and no more, so that a
    // grandchild still holding the write end cannot keep the reader waiting.
    void TakeHeld()
    {
        for (;;) {
            Read();
            if (!reading) return;
            DWORD held = 0;
            const bool empty = !PeekNamedPipe(pipe, nullptr, 0, nullptr, &held, nullptr) || held == 0;
            if (!Finish(empty)) return;
        }
    }
};

// A pipe whose read end takes overlapped reads: a named pipe of a name of its own, as the
// system makes an anonymous one. Only the write end goes to the packer: a read end it held
// would keep its pipe from ever ending.
bool MakePipe(HANDLE& read, HANDLE& write, SECURITY_ATTRIBUTES* inheritable)
{
    static std::atomic<unsigned> serial{0};
    const std::wstring name = L"\\\\.\\pipe\\kelpra-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(serial++);
    read = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                            0, kPipeSize, 0, nullptr);
    if (read == INVALID_HANDLE_VALUE) {
        read = nullptr;
        return false;
    }
    write = CreateFileW(name.c_str(), GENERIC_WRITE, 0, inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (write == INVALID_HANDLE_VALUE) {
        write = nullptr;
        return false;
    }
    return true;
}

// The program's name as the system takes it from the front of the command line, and
// where the arguments begin after it.
struct ProgramToken {
    std::string program;
    std::size_t end = 0;
};

ProgramToken ProgramOf(const std::string& commandLine)
{
    std::size_t begin = commandLine.find_first_not_of(" \t");
    if (begin == std::string::npos) return {{}, commandLine.size()};
    if (commandLine[begin] == '"') {
        const std::size_t end = commandLine.find('"', ++begin);
        if (end == std::string::npos) return {commandLine.substr(begin), commandLine.size()};
        return {commandLine.substr(begin, end - begin), end + 1};
    }
    const std::size_t end = std::min(commandLine.find_first_of(" \t", begin), commandLine.size());
    return {commandLine.substr(begin, end - begin), end};
}

// The file the system runs for a program named without an extension: the name with
// ".exe", the system's own rule.
std::wstring ProgramFile(std::wstring program)
{
    const std::size_t name = program.find_last_of(L"\\:") + 1;  // 0 when there is none
    if (program.find(L'.', name) == std::wstring::npos) program += L".exe";
    return program;
}

// What the system is given to start the packer: the program's path apart (empty: taken
// from the line) and the command line as wide characters.
struct Launch {
    std::wstring application;
    std::wstring commandLine;
};

// The packer reads its command line in the ANSI code page. Where that cannot hold the
// program's own path (its folder named outside the code page), the packer would read a
// look-alike of it, or '?' that its runtime expands, as its first argument: the system is
// then given the path apart, and the line names the program by its file name alone. The
// arguments are those of the line as composed either way.
Launch LaunchOf(const std::string& commandLine, const ProgramToken& token)
{
    std::wstring program = Wide(token.program);
    if (AnsiHolds(program)) return {{}, Wide(commandLine)};
    program = ProgramFile(std::move(program));
    const std::size_t name = program.find_last_of(L"\\:") + 1;  // 0 when there is none
    return {program, L"\"" + program.substr(name) + L"\"" + Wide(commandLine.substr(token.end))};
}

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
    const State& s = *state_;
    if (s.startError == 0) return {};
    const std::string reason = SystemErrorText(s.startError, s.program);
    // Words that do not name the program get its file in front, as it was looked for.
    if (s.program.empty() || reason.find(s.program) != std::string::npos) return reason;
    return Utf8(ProgramFile(Wide(s.program))) + ": " + reason;
}

bool PackerProcess::Start(const std::string& commandLine)
{
    State& s = *state_;
    // One run per object.
    if (s.process != nullptr || s.outRead != nullptr) return false;
    s.startError = 0;
    const ProgramToken token = ProgramOf(commandLine);
    s.program = token.program;
    Launch launch = LaunchOf(commandLine, token);

    // The packer's window hidden, its standard output and error the pipes; standard input
    // as this program was started with it.
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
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
    if (launch.commandLine.size() >= 32767) return fail(ERROR_FILENAME_EXCED_RANGE);

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    if (!MakePipe(outRead, outWrite, &inheritable) || !MakePipe(errRead, errWrite, &inheritable)) {
        return fail(GetLastError());
    }
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;

    // The command line as composed: the system takes the program from its front, and the
    // packer's runtime splits the rest and expands its wildcards.
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(launch.application.empty() ? nullptr : launch.application.c_str(),
                        launch.commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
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

PackerEnd PackerProcess::WaitForEnd(std::string& output, std::string& errors, std::size_t limit)
{
    State& s = *state_;
    output.clear();
    errors.clear();
    if (s.process == nullptr || s.outRead == nullptr) return {};

    // Both pipes are read as data comes, by this thread alone, while it waits for the
    // packer's end.
    PipeReader readers[2] = {{s.outRead, limit}, {s.errRead, limit}};
    for (PipeReader& reader : readers) reader.Read();
    for (;;) {
        HANDLE signals[3] = {s.process};
        DWORD count = 1;
        for (PipeReader& reader : readers) {
            if (reader.reading) signals[count++] = reader.Signal();
        }
        const DWORD woken = WaitForMultipleObjects(count, signals, FALSE, INFINITE);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) break;
        for (PipeReader& reader : readers) reader.Read();
    }
    // Everything the packer wrote is in the pipes or read by now.
    for (PipeReader& reader : readers) reader.TakeHeld();
    PackerEnd end = EndOf(s.process);
    Close(s.outRead);
    Close(s.errRead);
    Close(s.process);
    output = Utf8FromAnsi(readers[0].kept);
    errors = Utf8FromAnsi(readers[1].kept);
    end.outputBytes = readers[0].total;
    end.errorBytes = readers[1].total;
    return end;
}

}  // namespace platform
