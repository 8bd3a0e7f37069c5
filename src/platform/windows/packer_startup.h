#pragma once
// How the packer is started on Windows: its start-up record and the handles it inherits.

#include <vector>
#include <windows.h>

namespace platform {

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
    PackerStartup(HANDLE output, HANDLE error);
    ~PackerStartup();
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

}  // namespace platform
