// The whole command path on the core, headless: from the Version item's handler to the
// pane filled and the Command menu enabled again, with a view that draws nothing and a UI
// thread that is a plain queue, against the bare spawn of the same 1 KB stand-in packer.
// Then where the time goes, from timestamps of each step.
// Usage: command_path_bench [runs]   (default 200). Prints figures only.

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "command_path.h"
#include "core/kelpra_view.h"
#include "../tests/support/kelpra_main_probe.h"
#include "core/Main.h"
#include "core/ui_gate.h"

namespace {

using bench::Clock;

// The moments of one run, by what happened.
struct Timeline {
    std::vector<std::pair<std::string, Clock::time_point>> marks;
    void Mark(std::string what) { marks.emplace_back(std::move(what), Clock::now()); }
};
Timeline timeline;

// The UI thread's event loop: calls handed over by the worker, run in their order.
class EventQueue {
public:
    void Post(std::function<void()> call)
    {
        {
            std::lock_guard lock(mutex_);
            timeline.Mark("post");
            calls_.push_back(std::move(call));
        }
        posted_.notify_one();
    }
    void RunOne()
    {
        std::function<void()> call;
        {
            std::unique_lock lock(mutex_);
            posted_.wait(lock, [this] { return !calls_.empty(); });
            call = std::move(calls_.front());
            calls_.pop_front();
        }
        timeline.Mark("run");
        call();
        timeline.Mark("ran");
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> calls_;
};

// A window that shows nothing; it only notes when it is asked to.
class MinimalView : public core::TKelpraView {
public:
    std::optional<std::string> FileNameText() override { return std::string(); }
    void SetFileNameText(const std::string&) override {}
    int TrackBarPosition() override { return 7; }
    void ShowMemoLines(const std::vector<std::string>&, std::size_t) override { timeline.Mark("pane"); }
    void PaintStatusBar(const std::vector<core::StatusPanel>&) override { timeline.Mark("status"); }
    void Announce(const std::string&) override {}
    int StatusBarWidth() override { return 536; }
    void SetCommandMenuEnabled(bool enabled) override { timeline.Mark(enabled ? "menu on" : "menu off"); }
    void SetStopMenuEnabled(bool) override {}
    rules::PanelLayoutInput MeasurePanel() override { return {}; }
    void ApplyPanelLayout(const rules::PanelLayout&) override {}
    std::vector<rules::WindowBounds> ScreenAreas() override { return {}; }
    int TitleBarHeight() override { return 0; }
    rules::WindowBounds Bounds() override { return {245, 131, 536, 370}; }
    void SetBounds(const rules::WindowBounds&) override {}
    rules::WindowSizeLimits SizeLimits() override { return {10, 40, 1290, 830}; }
    void AlertSound() override {}
    void ShowMessageBox(const std::string&, const std::string&, bool) override {}
    core::OpenDialogResult ExecuteOpenDialog(const core::OpenDialogSetup&, std::vector<std::string>&) override
    {
        return core::OpenDialogResult::Cancelled;
    }
    bool ShiftHeld() override { return false; }
    void Close() override {}
};

// Time between the n-th mark named `from` and the first mark named `to` after it.
double Between(const Timeline& t, const std::string& from, int n, const std::string& to)
{
    for (size_t i = 0; i < t.marks.size(); ++i) {
        if (t.marks[i].first != from || n-- > 0) continue;
        for (size_t j = i + 1; j < t.marks.size(); ++j)
            if (t.marks[j].first == to) return bench::MsBetween(t.marks[i].second, t.marks[j].second);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    bench::StandInFolder folder;
    EventQueue queue;
    MinimalView view;
    core::TKelpraMain kelpra(view, core::UiGate::Open([&](std::function<void()> call) { queue.Post(std::move(call)); }));
    kelpra.ProgramFileName = [&] { return folder.ProgramFile(); };

    std::vector<double> path, bare;
    std::map<std::string, std::vector<double>> steps;
    for (int i = 0; i < runs + 5; ++i) {
        timeline.marks.clear();
        timeline.Mark("click");
        kelpra.Version1Click();
        while (KelpraMainProbe::RunCount(kelpra) != 0) queue.RunOne();
        timeline.Mark("done");
        const double bareMs = bench::BareSpawn(folder.Packer());
        if (KelpraMainProbe::MemoLines(kelpra).Count() != 18 || bareMs < 0) {
            std::fprintf(stderr, "the stand-in packer did not run as it should\n");
            return 1;
        }
        if (i < 5) continue;  // warming up
        path.push_back(Between(timeline, "click", 0, "done"));
        bare.push_back(bareMs);
        const Timeline& t = timeline;
        steps["click to menu off (pane, status)"].push_back(Between(t, "click", 0, "menu off"));
        steps["worker start and packer spawn"].push_back(Between(t, "menu off", 0, "post"));
        steps["hand-over 1: post to run"].push_back(Between(t, "post", 0, "run"));
        steps["packer runs, read, reaped"].push_back(Between(t, "ran", 0, "post"));
        steps["hand-over 2: post to run"].push_back(Between(t, "post", 1, "run"));
        steps["hand-over 3: post to run"].push_back(Between(t, "post", 2, "run"));
        steps["completion: pane refill, menu on"].push_back(Between(t, "run", 2, "ran"));
    }
    bench::PrintComparison("command path on the core, minimal view", path, bare);
    std::printf("where the time goes (medians of each step):\n");
    for (const char* step : {"click to menu off (pane, status)", "worker start and packer spawn",
                             "hand-over 1: post to run", "packer runs, read, reaped",
                             "hand-over 2: post to run",
                             "hand-over 3: post to run", "completion: pane refill, menu on"})
        bench::PrintSpread(step, steps[step]);
    kelpra.FormDestroy();
    return 0;
}
