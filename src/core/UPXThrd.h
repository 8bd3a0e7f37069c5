#pragma once
// The packer worker: runs one packer command beside the UI thread, reports its progress
// as status texts, and hands the captured output to its completion handler. It knows no
// window: both reports go to the handlers it was made with, each run in the UI thread
// through the gate. It frees itself once the completion handler has returned.
// Beside the output it keeps what the packer wrote to standard error and, when the packer
// could not be started, the system's reason.

#include <functional>
#include <memory>
#include <string>

#include "rules/packer_command.h"

namespace core {

class UiGate;

class TUPXThread {
public:
    using TNotifyEvent = std::function<void(TUPXThread* Sender)>;
    using TStatusEvent = std::function<void(int Index, const std::string& Text)>;

    // Starts the run at once. gate: how the worker reaches the UI thread. OnStatus gets
    // each status text of the run; OnTerminate is called once when the run is over,
    // whatever its outcome. Both run in the UI thread.
    TUPXThread(const rules::PackerInvocation& Command, std::shared_ptr<core::UiGate> gate,
               TStatusEvent OnStatus, TNotifyEvent OnTerminate);
    TUPXThread(const TUPXThread&) = delete;
    TUPXThread& operator=(const TUPXThread&) = delete;

    // UI thread, from the completion handler: the first bytes of the packer's output.
    std::string GetOutput() const { return FOutput; }
    // The first bytes the packer wrote to standard error.
    std::string GetErrorOutput() const { return FErrorOutput; }
    // Why the packer could not be started, as the system words it; empty when it started.
    std::string GetStartError() const { return FStartError; }

    // Limit of the captured output, and of the captured error output.
    static constexpr std::size_t OutputLimit = 4000;

private:
    ~TUPXThread() = default;  // only the worker itself deletes it

    void ThreadProc();
    void Execute();
    void SetStatus(int Index, const std::string& Text);
    void UpdateStatus();

    const rules::PackerInvocation FCommand;  // the packer's path and its arguments
    std::string FStatusText;
    int FStatusIndex = 0;
    std::string FOutput;
    std::string FErrorOutput;
    std::string FStartError;
    std::shared_ptr<core::UiGate> FGate;
    const TStatusEvent FOnStatus;
    const TNotifyEvent FOnTerminate;
};

// Status texts of a run.
inline constexpr char kStatusStartFailed[] = "upxの起動に失敗しました。";
inline constexpr char kStatusRunning[] = "upxの実行中...";
inline constexpr char kStatusNoOutput[] = "upxの出力を取得できませんでした。";

}  // namespace core
