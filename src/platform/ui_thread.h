#pragma once
// Handing calls from a worker thread to the UI thread and waiting until they have run.
// A gate belongs to one window: once it is closed (when the window starts to go away)
// no handed-over call runs any more, and workers waiting on it are let go at once, so a
// worker can never reach a window that is gone.

#include <functional>
#include <memory>

namespace platform {

class UiGate {
public:
    // UI thread: a new open gate whose calls run in the calling thread's event loop.
    static std::shared_ptr<UiGate> Open();

    // UI thread: from now on nothing handed over runs; waiting workers return at once.
    void Close();

    // Worker thread: runs fn in the UI thread and returns when it has run. An error that
    // fn raises is raised again here. Returns false, without running fn, once the gate
    // is closed. Never call it from the UI thread itself.
    bool Synchronize(const std::function<void()>& fn);

    ~UiGate();

private:
    UiGate();
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
