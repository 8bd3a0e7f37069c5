/*
 * Acts on the packer's job when a stop reaches it. It ends the job, or the process if that fails,
 * and it suspends or resumes each process in the job through ntdll's NtSuspendProcess and
 * NtResumeProcess. It also sets the wake event. Look records the processes it held in held_, and
 * Release resumes that set. The suspended_ flag stops Look from suspending again after Hold.
 */
#include "platform/windows/packer_job.h"

#include "platform/windows/handle.h"
#include "platform/windows/open_files.h"

namespace platform {

namespace {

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
        // Together with the struct's own single slot, this makes room for 256 ids.
        ULONG_PTR more[255];
    } list{};
    if (job != nullptr &&
        QueryInformationJobObject(job, JobObjectBasicProcessIdList, &list, sizeof list, nullptr)) {
        // The bound of 256 keeps reads inside the buffer.
        for (DWORD i = 0; i < list.list.NumberOfProcessIdsInList && i < 256; ++i)
            ids.push_back(static_cast<DWORD>(list.list.ProcessIdList[i]));
    }
    // With no job, a failed query or an empty list, the packer alone is used.
    if (ids.empty()) ids.push_back(GetProcessId(process));
    return ids;
}

void SuspendProcesses(const std::vector<DWORD>& ids, bool suspend)
{
    // Each function is looked up once, on the first call. If either is missing, nothing is done.
    static const ProcessCall suspendCall = NtProcessCall("NtSuspendProcess");
    static const ProcessCall resumeCall = NtProcessCall("NtResumeProcess");
    const ProcessCall act = suspend ? suspendCall : resumeCall;
    if (act == nullptr) return;
    for (DWORD id : ids) {
        // A process that has exited or cannot be opened is skipped.
        if (HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, id)) {
            act(process);
            CloseHandle(process);
        }
    }
}

}  // namespace

PackerJob::~PackerJob()
{
    // Not killing on close: a packer still running goes on.
    Close(job_);
    // process_ is not closed, since it stays the caller's.
    Close(wake_);
}

void PackerJob::End()
{
    // ended_ is set even when both terminations fail.
    if (job_ == nullptr || !TerminateJobObject(job_, kStoppedExitCode)) TerminateProcess(process_, kStoppedExitCode);
    ended_ = true;
}

void PackerJob::Hold()
{
    SuspendProcesses(RunProcesses(job_, process_), true);
    suspended_ = true;
}

StopRequest::Target::Held PackerJob::Look()
{
    held_ = RunProcesses(job_, process_);
    if (!suspended_) SuspendProcesses(held_, true);
    suspended_ = true;
    // The zero timeout only polls whether the packer has ended.
    return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0 ? Held::Ended : Held::Still;
}

std::vector<rules::HeldFile> PackerJob::OpenFiles() { return HeldFiles(process_); }

void PackerJob::Release()
{
    SuspendProcesses(held_, false);
    suspended_ = false;
}

void PackerJob::Wake()
{
    if (wake_ != nullptr) SetEvent(wake_);
}

void PackerJob::EndWhatItStarted()
{
    if (job_ != nullptr) TerminateJobObject(job_, kStoppedExitCode);
}

}  // namespace platform
