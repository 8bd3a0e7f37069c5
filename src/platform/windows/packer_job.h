#pragma once
// The job that holds the packer and all it starts on Windows, as a stop reaches it.

#include <vector>
#include <windows.h>

#include "platform/stop_request.h"

namespace platform {

// Every call but the constructor and the destructor with the stop's lock held. Where the
// system gives no job, the packer alone is reached.
class PackerJob final : public StopRequest::Target {
public:
    // The exit code of a packer ended by a stop: the system's own "cancelled by the user".
    static constexpr UINT kStoppedExitCode = ERROR_CANCELLED;

    // job: null where there is none; process: the packer, still this object's caller's;
    // wake: an event that wakes the run's wait, or null. Job and event are this object's.
    PackerJob(HANDLE job, HANDLE process, HANDLE wake) : job_(job), process_(process), wake_(wake) {}
    ~PackerJob();
    PackerJob(const PackerJob&) = delete;
    PackerJob& operator=(const PackerJob&) = delete;

    void End() override;  // the job terminated, or the packer where there is no job
    void Hold() override;  // every process of the job suspended
    Held Look() override;
    std::vector<rules::HeldFile> OpenFiles() override;
    void Release() override;
    void Kill() override { End(); }
    void Wake() override;

    // The event the wait waits for beside the packer's end; null for none.
    HANDLE WakeEvent() const { return wake_; }
    // Once the packer has ended after a stop: what it started goes with it.
    void EndWhatItStarted();
    // The stop terminated the packer.
    bool Ended() const { return ended_; }

private:
    HANDLE job_;
    HANDLE process_;
    HANDLE wake_;
    std::vector<DWORD> held_;  // the processes held for the last look
    bool suspended_ = false;
    bool ended_ = false;
};

}  // namespace platform
