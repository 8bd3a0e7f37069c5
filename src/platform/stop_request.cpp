/*
 * Carries one stop of a packer run through a Target, under a mutex shared by the asking thread and
 * the run's thread. Ask marks the stop. Once a target is attached, the packer is then ended at
 * once, or, with a check set, held while the run's wait is woken. LookAtHeld, called by the run's
 * thread when UntilLook says a look is due, kills the packer once the check agrees or the grace is
 * over.
 */
#include "platform/stop_request.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::chrono::milliseconds kStopGrace{PackerProcess::kStopGraceMs};
constexpr std::chrono::milliseconds kStopStep{PackerProcess::kStopStepMs};

}  // namespace

void StopRequest::Ask()
{
    std::lock_guard lock(mutex_);
    asked_ = true;
    Carry();
}

void StopRequest::SetCheck(StopCheck check)
{
    std::lock_guard lock(mutex_);
    check_ = std::move(check);
}

void StopRequest::Attach(Target& target)
{
    // Attach takes no lock of its own; the caller holds the lock from Lock.
    target_ = &target;
    if (asked_) Carry();  // asked for before the packer existed
}

void StopRequest::Carry()
{
    if (target_ == nullptr) return;
    if (!check_) {
        target_->End();
        return;
    }
    // A repeated Ask while holding does nothing, so the grace counts from the first hold only.
    if (holding_) return;
    target_->Hold();
    holding_ = true;
    holdSince_ = nextLook_ = Clock::now();
    target_->Wake();
}

void StopRequest::Kill()
{
    target_->Kill();
    killed_ = true;
}

void StopRequest::LookAtHeld()
{
    if (!holding_ || killed_ || target_ == nullptr) return;
    const auto now = Clock::now();
    if (now < nextLook_) return;
    switch (target_->Look()) {
    case Target::Held::Ended:
        return;
    case Target::Held::Busy:
        if (now - holdSince_ >= kStopGrace) {
            Kill();
            return;
        }
        target_->Release();
        nextLook_ = now + kStopStep;
        return;
    case Target::Held::Still:
        break;
    }
    std::vector<rules::HeldFile> held = target_->OpenFiles();
    if (check_(held)) {
        heldAtStop_ = std::move(held);
        Kill();
    } else if (now - holdSince_ >= kStopGrace) {
        Kill();
    } else {
        target_->Release();
        // It goes on at least as long as it was held for the look.
        const auto looked = Clock::now() - now;
        // A 5 ms look lets the packer run 5 ms and looks again 10 ms after `now`; a 1 ms look
        // gives the 2 ms step, 3 ms after.
        nextLook_ = now + looked + std::max<Clock::duration>(kStopStep, looked);
    }
}

int StopRequest::UntilLook() const
{
    if (!holding_ || killed_ || target_ == nullptr) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextLook_ - Clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

}  // namespace platform
