// A flood of output through the Qt window: the stand-in packer pours 1 GB (of which the
// first MiB is kept and shown) while a 1 ms timer measures how long the event loop goes without
// turning. Against it: the same loop while `cat` drains the same bytes beside it. Peak
// memory of the 1 GB run is compared with a 1 KB run.
// Usage: flood_bench [bytes] [runs]   (defaults 1000000000 and 3). Qt's offscreen platform
// unless QT_QPA_PLATFORM says otherwise. Prints figures only.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../../tests/support/kelpra_main_probe.h"
#include "../command_path.h"
#include "qt/kelpra_window.h"

namespace {

// The process's peak resident memory since the last reset, in KiB.
long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The event loop's longest pause while `running` holds: the largest gap between ticks of
// a 1 ms timer.
struct Loop {
    double longestMs = 0;
    long ticks = 0;
    double seconds = 0;
};

Loop Turn(const std::function<bool()>& running)
{
    Loop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        loop.longestMs = std::max(loop.longestMs, (now - last) / 1e6);
        last = now;
        ++loop.ticks;
    });
    timer.start();
    while (running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    loop.seconds = clock.nsecsElapsed() / 1e9;
    return loop;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string bytes = argc > 1 ? argv[1] : "1000000000";
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::StandInFolder folder;
    std::filesystem::remove(folder.Packer());
    std::filesystem::copy_file(KELPRA_FIXTURES "/fake-upx", folder.Packer());
    TKelpraWindow window([&] { return folder.ProgramFile(); });
    window.show();
    while (!window.windowHandle()->isExposed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();

    auto kelpraRun = [&](const std::string& size, long& peak) {
        ::setenv("FAKE_UPX_FLOOD", size.c_str(), 1);
        ResetPeak();
        window.Version1->trigger();
        const Loop loop = Turn([&] { return KelpraMainProbe::RunCount(window.Kelpra()) != 0; });
        peak = PeakKiB();
        // The echo, an empty line, the output, and for a flood past the limit the cut line.
        if (KelpraMainProbe::MemoLines(window.Kelpra()).Count() != (size == "1024" ? 3 : 4)) {
            std::fprintf(stderr, "the flood did not reach the pane\n");
            std::exit(1);
        }
        return loop;
    };
    auto catRun = [&] {
        ::setenv("FAKE_UPX_FLOOD", bytes.c_str(), 1);
        const std::string packer = folder.Packer();
        char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"),
                        const_cast<char*>("\"$0\" -V | cat >/dev/null"), const_cast<char*>(packer.c_str()),
                        nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) std::exit(1);
        bool ended = false;
        QTimer reaper;
        QObject::connect(&reaper, &QTimer::timeout, [&] { ended = ::waitpid(pid, nullptr, WNOHANG) == pid; });
        reaper.start(5);
        return Turn([&] { return !ended; });
    };

    long peakSmall = 0, peakLarge = 0;
    kelpraRun("1024", peakSmall);  // warming up
    std::vector<double> small, kelpraGap, catGap, kelpraSeconds, catSeconds, smallPeaks, largePeaks;
    for (int i = 0; i < runs; ++i) {
        const Loop s = kelpraRun("1024", peakSmall);
        const Loop k = kelpraRun(bytes, peakLarge);
        const Loop c = catRun();
        small.push_back(s.longestMs);
        kelpraGap.push_back(k.longestMs);
        catGap.push_back(c.longestMs);
        kelpraSeconds.push_back(k.seconds);
        catSeconds.push_back(c.seconds);
        smallPeaks.push_back(static_cast<double>(peakSmall));
        largePeaks.push_back(static_cast<double>(peakLarge));
        std::printf("run %d: 1 KB peak %ld KiB; %s bytes: peak %ld KiB, %.2f s, longest gap %.2f ms "
                    "(%ld ticks); cat: %.2f s, longest gap %.2f ms (%ld ticks)\n",
                    i + 1, peakSmall, bytes.c_str(), peakLarge, k.seconds, k.longestMs, k.ticks, c.seconds,
                    c.longestMs, c.ticks);
    }
    std::printf("flood of %s bytes on %s, medians of %d runs:\n", bytes.c_str(),
                QApplication::platformName().toStdString().c_str(), runs);
    std::printf("  peak memory: %.0f KiB, a 1 KB run %.0f KiB: %+.0f KiB\n", bench::Median(largePeaks),
                bench::Median(smallPeaks), bench::Median(largePeaks) - bench::Median(smallPeaks));
    std::printf("  event loop's longest gap: %.2f ms while Kelpra reads, %.2f ms while cat drains "
                "(ratio %.2f); %.2f ms in a 1 KB run\n",
                bench::Median(kelpraGap), bench::Median(catGap), bench::Median(kelpraGap) / bench::Median(catGap),
                bench::Median(small));
    std::printf("  duration: %.2f s through Kelpra, %.2f s through cat\n", bench::Median(kelpraSeconds),
                bench::Median(catSeconds));
    return 0;
}
