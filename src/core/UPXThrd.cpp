#include "core/UPXThrd.h"

#include "core/ui_gate.h"
#include "platform/packer_process.h"
#include "platform/worker_thread.h"

namespace core {

TUPXThread::TUPXThread(const rules::PackerInvocation& Command, std::shared_ptr<core::UiGate> gate,
                       TStatusEvent OnStatus, TNotifyEvent OnTerminate)
    : FCommand(Command),
      FGate(std::move(gate)),
      FOnStatus(std::move(OnStatus)),
      FOnTerminate(std::move(OnTerminate))
{
    // Last: everything the run reads is in place before it begins.
    platform::StartWorkerThread([this] { ThreadProc(); });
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
    if (!packer.Start(FCommand)) {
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
