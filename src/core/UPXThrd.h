#pragma once
// The packer worker: runs one packer command beside the UI thread, reports progress on
// the status line, and hands the captured output to its completion handler. It frees
// itself once the handler has returned.

#include <functional>
#include <memory>
#include <string>

namespace core {
class UiGate;
}
class TKelpraMain;

class TUPXThread {
public:
    using TNotifyEvent = std::function<void(TUPXThread* Sender)>;

    // Starts the run at once. gate: how the worker reaches the UI thread; owner: the
    // window whose status line it writes, reached only through the gate.
    TUPXThread(const std::string& CommandLine, std::shared_ptr<core::UiGate> gate,
               TKelpraMain& owner);
    TUPXThread(const TUPXThread&) = delete;
    TUPXThread& operator=(const TUPXThread&) = delete;

    // Called once in the UI thread when the run is over, whatever its outcome. Attach it
    // before the UI thread takes up its next message; it is read only in the UI thread.
    TNotifyEvent OnTerminate;

    // UI thread, from the completion handler: the first bytes of the packer's output.
    std::string GetOutput() const { return FOutput; }

    // Limit of the captured output.
    static constexpr std::size_t OutputLimit = 4000;

private:
    ~TUPXThread() = default;  // only the worker itself deletes it

    void ThreadProc();
    void Execute();
    void SetStatus(int Index, const std::string& Text);
    void UpdateStatus();

    const std::string FCommandLine;
    std::string FStatusText;
    int FStatusIndex = 0;
    std::string FOutput;
    std::shared_ptr<core::UiGate> FGate;
    TKelpraMain& FOwner;
};

// Status texts of a run.
inline constexpr char kStatusStartFailed[] = "upxの起動に失敗しました。";
inline constexpr char kStatusRunning[] = "upxの実行中...";
inline constexpr char kStatusNoOutput[] = "upxの出力を取得できませんでした。";
