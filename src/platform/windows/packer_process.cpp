#include "platform/packer_process.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>
#include <windows.h>
#include <bcrypt.h>

#include "platform/windows/command_line.h"
#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace {

// The exit code of a packer ended by a stop: the system's own "cancelled by the user".
constexpr UINT kStoppedExitCode = ERROR_CANCELLED;

// The pipes' buffer, a suggestion the system may round: the size the program has always
// asked for. The packer never waits on it for long, as the worker drains the pipe while
// the packer runs; the reads take what has gathered in bigger pieces.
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

// What lets the current user alone open a pipe: an access list of one entry, for the user
// this program runs as. Made once, in place (the descriptor points into its list).
class UserOnlySecurity {
public:
    UserOnlySecurity()
    {
        if (!Make()) error_ = GetLastError() != 0 ? GetLastError() : ERROR_GEN_FAILURE;
    }
    UserOnlySecurity(const UserOnlySecurity&) = delete;
    UserOnlySecurity& operator=(const UserOnlySecurity&) = delete;

    // Null when the system would not tell the user; the reason is then the thread's last
    // error.
    SECURITY_DESCRIPTOR* Descriptor() const
    {
        if (error_ == 0) return &descriptor_;
        SetLastError(error_);
        return nullptr;
    }

private:
    bool Make()
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        user_.resize(size);
        const bool gotUser = size != 0 && GetTokenInformation(token, TokenUser, user_.data(), size, &size);
        CloseHandle(token);
        if (!gotUser) return false;
        PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
        acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
        ACL* acl = reinterpret_cast<ACL*>(acl_.data());
        return InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
               AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) &&
               InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
               SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE);
    }

    std::vector<BYTE> user_;  // the token's user, its SID inside
    std::vector<BYTE> acl_;
    mutable SECURITY_DESCRIPTOR descriptor_{};
    DWORD error_ = 0;
};

// A name no other program can know before the pipe is made: this process's id and 128
// random bits. A guessable name could be taken first by any local program, failing every
// run, or opened by it to read the packer's report.
bool PipeName(std::wstring& name)
{
    unsigned char random[16];
    const NTSTATUS status = BCryptGenRandom(nullptr, random, sizeof random, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status < 0) {
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
    static const wchar_t kDigits[] = L"0123456789abcdef";
    name = L"\\\\.\\pipe\\kelpra-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (unsigned char byte : random) {
        name += kDigits[byte >> 4];
        name += kDigits[byte & 15];
    }
    return true;
}

// A pipe whose read end takes overlapped reads: a named pipe of a name of its own, as the
// system makes an anonymous one, that only the current user may open. Only the write end
// goes to the packer: a read end it held would keep its pipe from ever ending.
bool MakePipe(HANDLE& read, HANDLE& write, SECURITY_ATTRIBUTES* inheritable)
{
    std::wstring name;
    if (!PipeName(name)) return false;
    static const UserOnlySecurity security;
    SECURITY_ATTRIBUTES userOnly{sizeof userOnly, security.Descriptor(), FALSE};
    if (userOnly.lpSecurityDescriptor == nullptr) return false;
    read = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                            0, kPipeSize, 0, &userOnly);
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

// What the packer is started with: a start-up record of its own, all zero but its hidden
// window and its standard handles, and the list of the only handles it inherits: its
// pipe ends and the null device as its standard input. This program's own record is not
// passed on: it can hold the C runtime's table of files inherited from whoever started
// this program (a launcher's spawn), which the packer's runtime would take in place of
// its standard handles, sending its report there. Nor does the packer get any other
// handle that happens to be inheritable here.
class PackerStartup {
public:
    // output, error: inheritable handles.
    PackerStartup(HANDLE output, HANDLE error)
    {
        info_.StartupInfo.cb = sizeof info_;
        info_.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
        info_.StartupInfo.wShowWindow = SW_HIDE;
        info_.StartupInfo.hStdOutput = output;
        info_.StartupInfo.hStdError = error;
        DWORD count = 0;
        handles_[count++] = output;
        handles_[count++] = error;
        // The null device as its input, never a console: reading from one, the packer would
        // take its help for what it prints and write it to standard error.
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        input_ = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (input_ == INVALID_HANDLE_VALUE) input_ = nullptr;
        if (input_ != nullptr) {
            info_.StartupInfo.hStdInput = input_;
            handles_[count++] = input_;
        }
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        list_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_.data());
        if (size == 0 || !InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        info_.lpAttributeList = list;
        ready_ = UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_,
                                           count * sizeof(HANDLE), nullptr, nullptr);
    }
    ~PackerStartup()
    {
        if (info_.lpAttributeList != nullptr) DeleteProcThreadAttributeList(info_.lpAttributeList);
        Close(input_);
    }
    PackerStartup(const PackerStartup&) = delete;
    PackerStartup& operator=(const PackerStartup&) = delete;

    // False when the list could not be made; the reason is the thread's last error.
    bool Ready() const { return ready_; }
    // For CreateProcessW, with kCreationFlags.
    STARTUPINFOW* Info() { return &info_.StartupInfo; }
    static constexpr DWORD kCreationFlags = EXTENDED_STARTUPINFO_PRESENT;

private:
    STARTUPINFOEXW info_{};
    HANDLE input_ = nullptr;  // the null device, inheritable
    HANDLE handles_[3] = {};
    std::vector<unsigned char> list_;
    bool ready_ = false;
};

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


// The held packer: its processes suspended while the stop looks at the files it has open.
using ProcessCall = LONG(NTAPI*)(HANDLE);
ProcessCall NtProcessCall(const char* name)
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr ? reinterpret_cast<ProcessCall>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)))
                            : nullptr;
}

// The processes of the job, or the packer alone where there is no job.
std::vector<DWORD> RunProcesses(HANDLE job, HANDLE process)
{
    std::vector<DWORD> ids;
    struct {
        JOBOBJECT_BASIC_PROCESS_ID_LIST list;
        ULONG_PTR more[255];
    } list{};
    if (job != nullptr &&
        QueryInformationJobObject(job, JobObjectBasicProcessIdList, &list, sizeof list, nullptr)) {
        for (DWORD i = 0; i < list.list.NumberOfProcessIdsInList && i < 256; ++i)
            ids.push_back(static_cast<DWORD>(list.list.ProcessIdList[i]));
    }
    if (ids.empty()) ids.push_back(GetProcessId(process));
    return ids;
}

void SuspendProcesses(const std::vector<DWORD>& ids, bool suspend)
{
    static const ProcessCall call = NtProcessCall(suspend ? "NtSuspendProcess" : "NtResumeProcess");
    static const ProcessCall resume = NtProcessCall("NtResumeProcess");
    const ProcessCall act = suspend ? call : resume;
    if (act == nullptr) return;
    for (DWORD id : ids) {
        if (HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, id)) {
            act(process);
            CloseHandle(process);
        }
    }
}

// The system's list of every open handle (SystemExtendedHandleInformation).
struct HandleEntry {
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};
struct HandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleEntry entries[1];
};

// The plain files a process has open, each with whether it may write to it.
std::vector<rules::HeldFile> HeldFiles(HANDLE process)
{
    std::vector<rules::HeldFile> held;
    using Query = LONG(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto query = ntdll != nullptr
                           ? reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQuerySystemInformation")))
                           : nullptr;
    if (query == nullptr) return held;
    constexpr ULONG kExtendedHandleInformation = 64;
    constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);
    std::vector<char> buffer(1 << 20);
    LONG status;
    for (;;) {
        ULONG needed = 0;
        status = query(kExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status != kLengthMismatch || buffer.size() >= (256u << 20)) break;
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
    }
    if (status < 0) return held;
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    const ULONG_PTR id = GetProcessId(process);
    for (ULONG_PTR i = 0; i < list->count; ++i) {
        const HandleEntry& entry = list->entries[i];
        if (entry.processId != id) continue;
        HANDLE copy = nullptr;
        if (!DuplicateHandle(process, reinterpret_cast<HANDLE>(entry.handle), GetCurrentProcess(), &copy, 0, FALSE,
                             DUPLICATE_SAME_ACCESS))
            continue;
        // Only files on a disk: a pipe's handle may keep a query waiting.
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileType(copy) == FILE_TYPE_DISK && GetFileInformationByHandle(copy, &info) &&
            !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            rules::HeldFile file;
            file.id = {info.dwVolumeSerialNumber,
                       (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
            file.writing = (entry.grantedAccess & (FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
            wchar_t path[32768];
            const DWORD n = GetFinalPathNameByHandleW(copy, path, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (n > 0 && n < 32768) {
                std::wstring name(path, n);
                if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) name = L"\\\\" + name.substr(8);
                else if (name.rfind(L"\\\\?\\", 0) == 0) name = name.substr(4);
                file.path = Utf8(name);
            }
            held.push_back(std::move(file));
        }
        CloseHandle(copy);
    }
    return held;
}

}  // namespace

struct PackerProcess::State {
    HANDLE process = nullptr;
    HANDLE outRead = nullptr;
    HANDLE errRead = nullptr;
    DWORD startError = 0;
    std::string program;  // named in the reason of a failed start

    // Between Stop (any thread) and the run's thread.
    std::mutex stopMutex;
    bool stopAsked = false;
    // The job that holds the packer and all it starts, open while the run lasts; where the
    // system gives none, the packer alone (`process`) is ended.
    HANDLE job = nullptr;
    bool running = false;
    // A stop with a check: the packer held still (suspended) and asked, until the check
    // says yes; `wake` tells WaitForEnd.
    StopCheck check;
    HANDLE wake = nullptr;
    bool holding = false;
    bool suspended = false;
    bool ended = false;
    std::chrono::steady_clock::time_point holdSince;
    std::chrono::steady_clock::time_point nextLook;
    std::optional<std::vector<rules::HeldFile>> heldAtStop;

    // With stopMutex held: ends what the packer is, or what it holds.
    void Terminate()
    {
        if (!running) return;
        if (job == nullptr || !TerminateJobObject(job, kStoppedExitCode))
            TerminateProcess(process, kStoppedExitCode);
        ended = true;
    }
    // With stopMutex held: the stop itself, at once where there is no check.
    void StopNow()
    {
        if (!check) {
            Terminate();
            return;
        }
        if (!running || holding) return;
        SuspendProcesses(RunProcesses(job, process), true);
        holding = suspended = true;
        holdSince = nextLook = std::chrono::steady_clock::now();
        if (wake != nullptr) SetEvent(wake);
    }
    // With stopMutex held, from WaitForEnd: the held packer looked at once it is due; ended
    // where the check says it may be or the grace is over, else let go on for a moment.
    void LookAtHeld()
    {
        if (!holding || ended || !running) return;
        const auto now = std::chrono::steady_clock::now();
        if (now < nextLook) return;
        const std::vector<DWORD> ids = RunProcesses(job, process);
        if (!suspended) SuspendProcesses(ids, true);
        suspended = true;
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return;  // it ended by itself
        std::vector<rules::HeldFile> held = HeldFiles(process);
        if (check(held)) {
            heldAtStop = std::move(held);
            Terminate();
        } else if (now - holdSince >= std::chrono::milliseconds(PackerProcess::kStopGraceMs)) {
            Terminate();
        } else {
            SuspendProcesses(ids, false);
            suspended = false;
            // It goes on at least as long as it was held for the look.
            const auto looked = std::chrono::steady_clock::now() - now;
            nextLook = now + looked +
                       std::max<std::chrono::steady_clock::duration>(
                           std::chrono::milliseconds(PackerProcess::kStopStepMs), looked);
        }
    }
    // Milliseconds until the held packer is to be looked at again; INFINITE for none.
    DWORD UntilLook() const
    {
        if (!holding || ended || !running) return INFINITE;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextLook - std::chrono::steady_clock::now());
        return static_cast<DWORD>(std::max<long long>(0, left.count()));
    }
};

PackerProcess::PackerProcess() : state_(std::make_unique<State>()) {}

PackerProcess::~PackerProcess()
{
    // A packer still running goes on by itself; its writes to the closed pipes then fail.
    Close(state_->outRead);
    Close(state_->errRead);
    Close(state_->process);
    // Not killing on close: a packer still running goes on.
    Close(state_->job);
    Close(state_->wake);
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

bool PackerProcess::Start(const rules::PackerInvocation& invocation)
{
    State& s = *state_;
    // One run per object.
    if (s.process != nullptr || s.outRead != nullptr) return false;
    s.startError = 0;
    s.program = invocation.program;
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
        return fail(GetLastError());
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
        std::lock_guard lock(s.stopMutex);
        s.job = job;
        s.running = true;
        if (s.check && s.wake == nullptr) s.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (s.stopAsked) s.StopNow();  // asked for before the packer existed
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    return true;
}

void PackerProcess::Stop()
{
    State& s = *state_;
    std::lock_guard lock(s.stopMutex);
    s.stopAsked = true;
    s.StopNow();
}

void PackerProcess::SetStopCheck(StopCheck check)
{
    std::lock_guard lock(state_->stopMutex);
    state_->check = std::move(check);
}

PackerEnd PackerProcess::WaitForEnd(std::string& output, std::string& errors, std::size_t limit,
                                    const PackerReport& report)
{
    State& s = *state_;
    output.clear();
    errors.clear();
    if (s.process == nullptr || s.outRead == nullptr) return {};

    // Both pipes are read as data comes, by this thread alone, while it waits for the
    // packer's end.
    PipeReader readers[2] = {{s.outRead, limit}, {s.errRead, limit}};
    for (PipeReader& reader : readers) reader.Read();
    ULONGLONG due = GetTickCount64() + kReportIntervalMs;
    for (;;) {
        HANDLE signals[4] = {s.process};
        DWORD count = 1;
        for (PipeReader& reader : readers) {
            if (reader.reading) signals[count++] = reader.Signal();
        }
        DWORD look;
        {
            std::lock_guard lock(s.stopMutex);
            s.LookAtHeld();
            look = s.UntilLook();
            if (s.wake != nullptr) signals[count++] = s.wake;
        }
        // The output comes in the packer's code page, whole only at the end: while the run
        // goes, only the time is told.
        const ULONGLONG now = GetTickCount64();
        if (report && now >= due) {
            report(output, std::nullopt);
            due = now + kReportIntervalMs;
        }
        const DWORD wait = std::min<DWORD>(report ? static_cast<DWORD>(due - now) : INFINITE, look);
        const DWORD woken = WaitForMultipleObjects(count, signals, FALSE, wait);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) break;
        for (PipeReader& reader : readers) reader.Read();
    }
    // Everything the packer wrote is in the pipes or read by now.
    for (PipeReader& reader : readers) reader.TakeHeld();
    PackerEnd end = EndOf(s.process);
    {
        std::lock_guard lock(s.stopMutex);
        // What a stopped packer started goes with it.
        if (s.stopAsked && s.job != nullptr) TerminateJobObject(s.job, kStoppedExitCode);
        end.stopped = EndedByStop(s.stopAsked, end);
        if (end.stopped) end.heldAtStop = std::move(s.heldAtStop);
        end.endedByStop = end.stopped && s.ended && end.code == kStoppedExitCode;
        s.running = false;
        Close(s.job);
        Close(s.process);
    }
    Close(s.outRead);
    Close(s.errRead);
    output = Utf8FromAnsi(readers[0].kept);
    errors = Utf8FromAnsi(readers[1].kept);
    end.outputBytes = readers[0].total;
    end.errorBytes = readers[1].total;
    return end;
}

}  // namespace platform
