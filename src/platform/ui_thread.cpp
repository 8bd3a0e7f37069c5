/*
 * Hands a call from a worker to the UI thread by queuing a lambda on a receiver QObject, then
 * blocks on a condition variable until the lambda marks the call done or Close marks the gate
 * shut. The gate and every queued lambda share one State through shared_ptr, so a lambda still
 * queued keeps its mutex and flags alive.
 */
#include "platform/ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace platform {

struct UiGate::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    QObject* receiver = nullptr;  // lives in the UI thread until Close
};

UiGate::UiGate() : state_(std::make_shared<State>()) {}

UiGate::~UiGate() { Close(); }

std::shared_ptr<UiGate> UiGate::Open()
{
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<UiGate> gate(new UiGate);
    // A QObject belongs to the thread that creates it, so queued calls on it run in the UI
    // thread's event loop.
    gate->state_->receiver = new QObject;
    return gate;
}

void UiGate::Close()
{
    QObject* receiver = nullptr;
    {
        std::lock_guard lock(state_->mutex);
        // A second Close, such as the destructor's after an explicit one, stops here.
        if (!state_->open) return;
        state_->open = false;
        receiver = state_->receiver;
        state_->receiver = nullptr;
    }
    state_->changed.notify_all();
    delete receiver;  // drops calls still queued for it
}

bool UiGate::Synchronize(const std::function<void()>& fn)
{
    struct Call {
        bool done = false;
        std::exception_ptr error;
    };
    auto call = std::make_shared<Call>();
    auto state = state_;

    // The lock is held from the open check until the wait releases it, so Close cannot slip in
    // unseen.
    std::unique_lock lock(state->mutex);
    if (!state->open) return false;
    QMetaObject::invokeMethod(
        state->receiver,
        [state, call, fn] {
            // Runs in the UI thread, where Close also runs: the gate cannot close under us.
            try {
                fn();
            } catch (...) {
                call->error = std::current_exception();
            }
            {
                // Setting done under the mutex keeps the waiter from checking the predicate and
                // then missing the notify.
                std::lock_guard done(state->mutex);
                call->done = true;
            }
            state->changed.notify_all();
        },
        Qt::QueuedConnection);
    state->changed.wait(lock, [&] { return call->done || !state->open; });
    if (!call->done) return false;
    if (call->error) std::rethrow_exception(call->error);
    return true;
}

}  // namespace platform
