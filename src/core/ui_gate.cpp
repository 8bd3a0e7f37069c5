/*
 * Runs a worker's call on the UI thread through the front-end's post function, then blocks the
 * worker on a condition variable until the call has run or the gate closes. The mutex-guarded open
 * flag in the shared State is read by both sides, and each queued call holds its own reference to
 * State, so the call stays valid after the gate object is gone.
 */
#include "core/ui_gate.h"

#include <condition_variable>
#include <exception>
#include <mutex>

namespace core {

struct UiGate::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
};

UiGate::UiGate(Post post) : state_(std::make_shared<State>()), post_(std::move(post)) {}

UiGate::~UiGate() { Close(); }

std::shared_ptr<UiGate> UiGate::Open(Post post)
{
    return std::shared_ptr<UiGate>(new UiGate(std::move(post)));
}

void UiGate::Close()
{
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->open) return;
        state_->open = false;
    }
    state_->changed.notify_all();
}

bool UiGate::Synchronize(const std::function<void()>& fn)
{
    struct Call {
        bool done = false;
        std::exception_ptr error;
    };
    auto call = std::make_shared<Call>();
    auto state = state_;

    std::unique_lock lock(state->mutex);
    if (!state->open) return false;
    post_([state, call, fn] {
        // Runs in the UI thread, where Close also runs: the gate cannot close under us
        // once it is found open here.
        {
            std::lock_guard open(state->mutex);
            if (!state->open) return;  // queued before the window went; dropped
        }
        try {
            fn();
        } catch (...) {
            call->error = std::current_exception();
        }
        {
            std::lock_guard done(state->mutex);
            call->done = true;
        }
        state->changed.notify_all();
    });
    // Woken either when the call marks itself done or by Close, and a close before the call ran
    // leaves done false.
    state->changed.wait(lock, [&] { return call->done || !state->open; });
    if (!call->done) return false;
    if (call->error) std::rethrow_exception(call->error);
    return true;
}

}  // namespace core
