#include "core/UPXThrd.h"

#include <thread>

#include "core/Main.h"
#include "core/ui_gate.h"
#include "platform/packer_process.h"

TUPXThread::TUPXThread(const std::string& CommandLine, std::shared_ptr<core::UiGate> gate,
                       TKelpraMain& owner)
    : FCommandLine(CommandLine), FGate(std::move(gate)), FOwner(owner)
{
    // Last: everything the run reads is in place before it begins.
    std::thread([this] { ThreadProc(); }).detach();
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
            if (OnTerminate) OnTerminate(this);
        });
    } catch (...) {
    }
    delete this;
}

void TUPXThread::Execute()
{
    platform::PackerProcess packer;
    if (!packer.Start(FCommandLine)) {
        SetStatus(0, kStatusStartFailed);
        return;
    }
    SetStatus(0, kStatusRunning);
    std::string output;
    if (packer.WaitForEnd(output, OutputLimit)) {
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
    FOwner.ShowStatus(FStatusIndex, FStatusText);
}
