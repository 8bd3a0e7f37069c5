#pragma once
// The packer's process group as a stop reaches it on Linux: the packer leads a group of its
// own, so that whatever it starts is stopped with it.

#include <chrono>
#include <sys/types.h>
#include <vector>

#include "platform/stop_request.h"

namespace platform {

// Signalled only while its leader is unreaped (Reaped says when that ends), so that its
// number cannot belong to another group by then. Every call with the stop's lock held.
class ProcessGroup final : public StopRequest::Target {
public:
    // leader: the packer, whose pid is the group's; wakeFd: an eventfd that wakes the run's
    // wait.
    ProcessGroup(pid_t leader, int wakeFd) : leader_(leader), group_(leader), wakeFd_(wakeFd) {}

    // SIGTERM to the group once, and the wait woken; SIGKILL follows after the grace
    // (KillOnceGraceIsOver).
    void End() override;
    void Hold() override;  // SIGSTOP
    Held Look() override;
    std::vector<rules::HeldFile> OpenFiles() override;
    void Release() override;  // SIGCONT
    void Kill() override;     // SIGKILL to the group once
    void Wake() override;

    // From the wait: SIGKILL where the grace after SIGTERM is over; the milliseconds left
    // until then, -1 where none is coming.
    int KillOnceGraceIsOver();
    // The leader is reaped: no signal goes any more.
    void Reaped() { group_ = -1; }
    // The stop sent a signal of its own that ends the packer.
    bool Signalled() const { return termDone_ || killDone_; }

private:
    pid_t leader_;
    pid_t group_;  // the group while it can be signalled, else -1
    int wakeFd_;
    std::chrono::steady_clock::time_point termSent_;
    bool termDone_ = false;
    bool killDone_ = false;
};

}  // namespace platform
