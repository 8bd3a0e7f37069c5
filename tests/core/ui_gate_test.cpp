// The gate between a worker and the UI thread, on its own: a call the worker handed over
// that is still in the UI thread's queue when the window goes away.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/ui_gate.h"

namespace {

// The UI thread's queue, run only when the test says so.
class HeldQueue {
public:
    void Post(std::function<void()> call)
    {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        }
        posted_.notify_all();
    }
    bool WaitForOne()
    {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, std::chrono::seconds(10), [this] { return !calls_.empty(); });
    }
    void RunAll()
    {
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard lock(mutex_);
            calls.swap(calls_);
        }
        for (auto& call : calls) call();
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<std::function<void()>> calls_;
};

// Queued, then the gate closes (and, in the second case, goes away with its window), then
// the queue runs: the call must not run, and the worker has been let go with false.
TEST(UiGate, ACallQueuedBeforeTheGateClosedDoesNotRunAfterIt)
{
    for (const bool gateGoesAway : {false, true}) {
        SCOPED_TRACE(gateGoesAway ? "gate destroyed before the queue runs" : "gate closed");
        HeldQueue queue;
        std::shared_ptr<core::UiGate> gate =
            core::UiGate::Open([&queue](std::function<void()> call) { queue.Post(std::move(call)); });
        auto ran = std::make_shared<bool>(false);
        bool handedOver = true;
        std::thread worker([&handedOver, ran, gate] {
            handedOver = gate->Synchronize([ran] { *ran = true; });
        });
        ASSERT_TRUE(queue.WaitForOne()) << "the worker never handed its call over";
        gate->Close();
        worker.join();  // let go without the call having run
        EXPECT_FALSE(handedOver);
        if (gateGoesAway) gate.reset();
        queue.RunAll();
        EXPECT_FALSE(*ran);
    }
}

}  // namespace
