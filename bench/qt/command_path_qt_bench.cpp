// The whole command path through the Qt window: from the Version item's action to the
// pane filled and painted and the Command menu enabled again, against the bare spawn of
// the same 1 KB stand-in packer in the same process. Then where the time goes, from
// timestamps of what the window is asked to do.
// Usage: command_path_qt_bench [runs]   (default 200). Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise; on a virtual X server:
//   xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb command_path_qt_bench
// Prints figures only.

#include <QApplication>
#include <QWindow>
#include <cstdlib>
#include <map>

#include "../../tests/support/kelpra_main_probe.h"
#include "../command_path.h"
#include "qt/kelpra_window.h"

namespace {

using bench::Clock;

struct Mark {
    const char* what;
    Clock::time_point begin, end;
};
std::vector<Mark> marks;

// The window, with every status paint, pane refill and menu change timed.
class TimedWindow : public TKelpraWindow {
public:
    using TKelpraWindow::TKelpraWindow;
    void ShowMemoLines(const std::vector<std::string>& lines, std::size_t kept) override
    {
        const auto begin = Clock::now();
        TKelpraWindow::ShowMemoLines(lines, kept);
        marks.push_back({"pane", begin, Clock::now()});
    }
    void PaintStatusBar(const std::vector<core::StatusPanel>& panels) override
    {
        const auto begin = Clock::now();
        TKelpraWindow::PaintStatusBar(panels);
        marks.push_back({"status", begin, Clock::now()});
    }
    void SetCommandMenuEnabled(bool enabled) override
    {
        const auto begin = Clock::now();
        TKelpraWindow::SetCommandMenuEnabled(enabled);
        marks.push_back({enabled ? "menu on" : "menu off", begin, Clock::now()});
    }
};

// The n-th mark of a kind.
const Mark& Nth(const char* what, int n)
{
    for (const Mark& m : marks)
        if (std::string(m.what) == what && n-- == 0) return m;
    std::fprintf(stderr, "no mark %s\n", what);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::StandInFolder folder;
    TimedWindow window([&] { return folder.ProgramFile(); });
    window.show();
    while (!window.windowHandle()->isExposed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();

    std::vector<double> path, bare;
    std::map<std::string, std::vector<double>> steps;
    for (int i = 0; i < runs + 5; ++i) {
        marks.clear();
        const auto click = Clock::now();
        window.Version1->trigger();
        while (KelpraMainProbe::RunCount(window.Kelpra()) != 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto handled = Clock::now();
        QCoreApplication::processEvents();  // the pane and the menu bar painted
        const auto done = Clock::now();
        const double bareMs = bench::BareSpawn(folder.Packer());
        if (KelpraMainProbe::MemoLines(window.Kelpra()).Count() != 18 || bareMs < 0) {
            std::fprintf(stderr, "the stand-in packer did not run as it should\n");
            return 1;
        }
        if (i < 5) continue;  // warming up
        path.push_back(bench::MsBetween(click, done));
        bare.push_back(bareMs);
        // Status paints: cleared by the command, "running", cleared by the worker. Pane: the
        // echo and the empty line in one redraw, then the output.
        const Mark &menuOff = Nth("menu off", 0), &running = Nth("status", 1), &cleared = Nth("status", 2),
                   &refill = Nth("pane", 1), &menuOn = Nth("menu on", 0);
        double statusMs = 0, paneMs = 0;
        for (const Mark& m : marks) {
            if (std::string(m.what) == "status") statusMs += bench::MsBetween(m.begin, m.end);
            if (std::string(m.what) == "pane") paneMs += bench::MsBetween(m.begin, m.end);
        }
        steps["click to menu off"].push_back(bench::MsBetween(click, menuOff.end));
        steps["worker, spawn, hand-over 1"].push_back(bench::MsBetween(menuOff.end, running.begin));
        steps["packer runs, hand-over 2"].push_back(bench::MsBetween(running.end, cleared.begin));
        steps["hand-over 3"].push_back(bench::MsBetween(cleared.end, refill.begin));
        steps["refill to menu on"].push_back(bench::MsBetween(refill.begin, menuOn.end));
        steps["menu on to painted"].push_back(bench::MsBetween(menuOn.end, done));
        steps["  status paints (3, all)"].push_back(statusMs);
        steps["  pane updates (2, all)"].push_back(paneMs);
        steps["  final paint"].push_back(bench::MsBetween(handled, done));
    }
    const std::string what = "command path through the Qt window on " + QApplication::platformName().toStdString();
    bench::PrintComparison(what.c_str(), path, bare);
    std::printf("where the time goes (medians of each step; indented: summed over the run):\n");
    for (const char* step : {"click to menu off", "worker, spawn, hand-over 1", "packer runs, hand-over 2",
                             "hand-over 3", "refill to menu on", "menu on to painted",
                             "  status paints (3, all)", "  pane updates (2, all)", "  final paint"})
        bench::PrintSpread(step, steps[step]);
    return 0;
}
