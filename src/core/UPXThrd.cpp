#include "core/UPXThrd.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/ui_gate.h"
#include "platform/packer_process.h"

namespace core {

namespace {

// Each run gets a thread of its own beside the UI thread. A thread whose run is over waits
// for the next run rather than ending: under Wine starting a thread costs about 5 ms, a
// tenth of a whole short packer command. One thread waits at most; a run that finds none
// waiting gets a new one.
class KeptThreads {
public:
    static void Run(std::function<void()> run)
    {
        KeptThreads& kept = Instance();
        {
            std::lock_guard lock(kept.mutex_);
            if (kept.waiting_ && !kept.next_) {
                kept.next_ = std::move(run);
                kept.handed_.notify_one();
                return;
            }
        }
        std::thread([run = std::move(run)]() mutable { Instance().Serve(std::move(run)); }).detach();
    }

private:
    // Never destroyed: a waiting thread may outlive everything else.
    static KeptThreads& Instance()
    {
        static KeptThreads* kept = new KeptThreads;
        return *kept;
    }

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
    bool waiting_ = false;          // a thread waits for a run
    std::function<void()> next_;    // the run handed to it
};

}  // namespace

TUPXThread::TUPXThread(const std::string& CommandLine, std::shared_ptr<core::UiGate> gate,
                       TStatusEvent OnStatus, TNotifyEvent OnTerminate)
    : FCommandLine(CommandLine),
      FGate(std::move(gate)),
      FOnStatus(std::move(OnStatus)),
      FOnTerminate(std::move(OnTerminate))
{
    // Last: everything the run reads is in place before it begins.
    KeptThreads::Run([this] { ThreadProc(); });
}

void TUPXThread::ThreadProc()
{
    // The completion handler must run once for every worker, whatever escapes the run:
    // only it lowers the run count and gives the Command menu back.
    try {
        Execute();
    } catch (...) {
    }
    try {
        FGate->Synchronize([this] {
            if (FOnTerminate) FOnTerminate(this);
        });
    } catch (...) {
    }
    delete this;
}

void TUPXThread::Execute()
{
    platform::PackerProcess packer;
    if (!packer.Start(FCommandLine)) {
        FStartError = packer.StartErrorText();
        SetStatus(0, kStatusStartFailed);
        return;
    }
    SetStatus(0, kStatusRunning);
    std::string output;
    std::string errors;
    const bool gotOutput = packer.WaitForEnd(output, errors, OutputLimit);
    FErrorOutput = std::move(errors);
    if (gotOutput) {
        SetStatus(0, "");
        FOutput = std::move(output);
    } else {
        SetStatus(0, kStatusNoOutput);
    }
}

void TUPXThread::SetStatus(int Index, const std::string& Text)
{
    FStatusIndex = Index;
    FStatusText = Text;
    FGate->Synchronize([this] { UpdateStatus(); });
}

void TUPXThread::UpdateStatus()
{
    if (FOnStatus) FOnStatus(FStatusIndex, FStatusText);
}

}  // namespace core
