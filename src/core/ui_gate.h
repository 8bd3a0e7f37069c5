#pragma once
// Handing calls from a worker thread to the UI thread and waiting until they have run.
// A gate belongs to one window: once it is closed (when the window starts to go away)
// no handed-over call runs any more, and workers waiting on it are let go at once, so a
// worker can never reach a window that is gone.
//
// The gate itself knows no toolkit: each front-end gives it the one thing that differs,
// a way to queue a call for its UI thread's event loop.

#include <functional>
#include <memory>

namespace core {

class UiGate {
public:
    // Queues a call to run later in the UI thread; may be called from any thread. A call
    // it cannot queue may be dropped: the gate notices when it closes.
    using Post = std::function<void(std::function<void()> call)>;

    // UI thread: a new open gate whose calls are queued by post.
    static std::shared_ptr<UiGate> Open(Post post);

    // UI thread: from now on nothing handed over runs; waiting workers return at once.
    void Close();

    // Worker thread: runs fn in the UI thread and returns when it has run. An error that
    // fn raises is raised again here. Returns false, without running fn, once the gate
    // is closed. Never call it from the UI thread itself.
    bool Synchronize(const std::function<void()>& fn);

    ~UiGate();
    UiGate(const UiGate&) = delete;
    UiGate& operator=(const UiGate&) = delete;

private:
    explicit UiGate(Post post);
    struct State;
    std::shared_ptr<State> state_;
    Post post_;
};

}  // namespace core
