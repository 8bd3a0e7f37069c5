#pragma once
// A stop of one packer run, the same on every system, between the thread that asks for it
// (any) and the run's thread. A stop asked for before the packer exists is carried out as
// soon as it does. Without a check the packer is ended at once. With one, the packer and
// what it started are held still and the check is asked with the files the packer has open;
// where it says no, the packer goes on for a moment and is asked again, until the check
// says yes or the grace is over, and is ended then.

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/packer_process.h"
#include "rules/stop_tidy.h"

namespace platform {

class StopRequest {
public:
    // What the system does to the running packer, always with the request's lock held.
    class Target {
    public:
        // Where a packer held for a look is.
        enum class Held {
            Still,  // held: its open files can be looked at
            Busy,   // in a call that does not yield to a hold; to be looked at once it returns
            Ended,  // it ended by itself
        };
        // A stop without a check: ends the packer and what it started.
        virtual void End() = 0;
        // Holds the packer and what it started still, for a look.
        virtual void Hold() = 0;
        // Holds it again where it was let go on, and tells where it is.
        virtual Held Look() = 0;
        // The plain files the held packer has open.
        virtual std::vector<rules::HeldFile> OpenFiles() = 0;
        // Lets the held packer go on.
        virtual void Release() = 0;
        // Ends the packer and what it started where they are.
        virtual void Kill() = 0;
        // Wakes the run's wait, which looks at a held packer.
        virtual void Wake() = 0;

    protected:
        ~Target() = default;
    };

    // Locks the request; each call below but Ask and SetCheck expects it held.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

    // Any thread, also before Start: the stop.
    void Ask();
    // Before Start: the check a stop asks. Without one a stop ends the packer at once.
    void SetCheck(StopCheck check);

    // The packer exists and is reached through `target` until Detach: a stop asked for
    // before is carried out now.
    void Attach(Target& target);
    // The packer is gone (reaped), so nothing may reach it any more.
    void Detach() { target_ = nullptr; }
    bool Asked() const { return asked_; }
    // A check is set: the stop will hold the packer and wake the run's wait for its looks.
    bool Checks() const { return static_cast<bool>(check_); }

    // From the run's thread: the held packer looked at, once it is due; ended where the
    // check says it may be or the grace is over, else let go on for a moment.
    void LookAtHeld();
    // Milliseconds until the held packer is to be looked at again; -1 for none.
    int UntilLook() const;
    // The files the packer held open when the check let it be ended; none where it was
    // ended without the check's yes.
    std::optional<std::vector<rules::HeldFile>> TakeHeldAtStop() { return std::move(heldAtStop_); }

private:
    using Clock = std::chrono::steady_clock;
    void Carry();  // the stop itself
    void Kill();

    std::mutex mutex_;
    Target* target_ = nullptr;
    bool asked_ = false;
    StopCheck check_;
    bool holding_ = false;
    bool killed_ = false;
    Clock::time_point holdSince_;
    Clock::time_point nextLook_;
    std::optional<std::vector<rules::HeldFile>> heldAtStop_;
};

}  // namespace platform
