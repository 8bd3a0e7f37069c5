#include "platform/worker_thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// One thread waits at most; a run that finds none waiting gets a new one.
class KeptThreads {
public:
    // Never destroyed: a waiting thread outlives everything else.
    static KeptThreads& Instance()
    {
        static KeptThreads* kept = new KeptThreads;
        return *kept;
    }

    void Start(std::function<void()> run)
    {
        {
            std::lock_guard lock(mutex_);
            if (waiting_ && !next_) {
                next_ = std::move(run);
                handed_.notify_one();
                return;
            }
        }
        std::thread([this, run = std::move(run)]() mutable { Serve(std::move(run)); }).detach();
    }

private:
    void Serve(std::function<void()> run)
    {
        for (;;) {
            run();
            run = nullptr;
            std::unique_lock lock(mutex_);
            if (waiting_) return;  // another already waits
            waiting_ = true;
            handed_.wait(lock, [this] { return bool(next_); });
            run = std::move(next_);
            next_ = nullptr;
            waiting_ = false;
        }
    }

    std::mutex mutex_;
    std::condition_variable handed_;
    bool waiting_ = false;        // a thread waits for a run
    std::function<void()> next_;  // the run handed to it
};

}  // namespace

void StartWorkerThread(std::function<void()> run) { KeptThreads::Instance().Start(std::move(run)); }

}  // namespace platform
