/*
 * Builds the packer's extended start-up record: a hidden window, the two pipe ends as standard
 * output and error, the null device as standard input when it opens, and an attribute list that
 * restricts inheritance to those handles. The record points into this object's members, so the
 * object must outlive the CreateProcessW call that uses Info().
 */
#include "platform/windows/packer_startup.h"

#include "platform/windows/handle.h"

namespace platform {

PackerStartup::PackerStartup(HANDLE output, HANDLE error)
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
    // A failed open is kept as null, so the destructor's Close and the check below share one empty
    // value; the packer then starts with no standard input in its record.
    if (input_ == INVALID_HANDLE_VALUE) input_ = nullptr;
    if (input_ != nullptr) {
        info_.StartupInfo.hStdInput = input_;
        handles_[count++] = input_;
    }
    SIZE_T size = 0;
    // This call only reports the size the list needs, and it fails by design, so its result is not
    // checked.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    list_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_.data());
    if (size == 0 || !InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    info_.lpAttributeList = list;
    // The list keeps a pointer to handles_, which is a member and so lasts as long as the list;
    // count is 2, or 3 with the null device.
    ready_ = UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_,
                                       count * sizeof(HANDLE), nullptr, nullptr);
}

PackerStartup::~PackerStartup()
{
    if (info_.lpAttributeList != nullptr) DeleteProcThreadAttributeList(info_.lpAttributeList);
    Close(input_);
}

}  // namespace platform
