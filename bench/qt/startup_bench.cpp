// Start-up to the window shown and idle: a fresh process that builds Kelpra's window
// (as the program's main block does) against two yardsticks, started in turns, and the
// memory each holds once idle:
//   - a plain Qt window of the same widgets and texts, at the same places, in Qt's own
//     fonts, with nothing behind them (no settings, no worker, no icon);
//   - a minimal Qt Widgets window (menu bar, line edit, text pane, status bar) with Latin
//     texts, as earlier rounds measured against.
// Each child is this program again, so all load the same libraries.
// Usage: startup_bench [runs]   (default 20 of each). Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise. Every child runs on one processor, the last this program
// may use (`taskset -c N startup_bench` picks another): the processors of a virtual machine
// can differ in speed by a third, and a child that landed on either made the figures of
// each window two heaps. Prints figures only.

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sched.h>
#include <sys/resource.h>

#include "../command_path.h"
#include "core/main_form.h"
#include "kelpra_version.h"
#include "qt/kelpra_window.h"

namespace {

// Resident memory from /proc/self/status, in KiB: all of it, and the part mapped from
// files (libraries, fonts).
std::string Memory()
{
    std::ifstream status("/proc/self/status");
    std::string line, rss, file;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key, value;
        fields >> key >> value;
        if (key == "VmRSS:") rss = value;
        if (key == "RssFile:") file = value;
    }
    return rss + " " + file;
}

// The yardstick of the same widgets and texts: the window's description built with plain
// Qt widgets, as anyone would write the window by hand.
std::unique_ptr<QMainWindow> SameWidgetsAndTexts()
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QString::fromUtf8(core::kForm.Caption));
    QMenu* menu = nullptr;
    for (const core::MenuDescription& d : core::kMenus) {
        if (d.Kind == core::MenuKind::Menu) menu = window->menuBar()->addMenu(QString::fromUtf8(d.Caption));
        else if (d.Kind == core::MenuKind::Item) menu->addAction(QString::fromUtf8(d.Caption));
        else menu->addSeparator();
    }
    auto* client = new QWidget(window.get());
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* panel = nullptr;
    for (const core::ControlDescription& d : core::kControls) {
        const QRect bounds(d.Bounds.Left, d.Bounds.Top, d.Bounds.Width, d.Bounds.Height);
        const QString caption = QString::fromUtf8(d.Caption);
        QWidget* control = nullptr;
        switch (d.Kind) {
        case core::ControlKind::Panel:
            control = panel = new QWidget(client);
            panel->setFixedHeight(bounds.height());
            break;
        case core::ControlKind::Label:
            control = new QLabel(caption, panel);
            control->move(bounds.topLeft());
            control->resize(control->sizeHint());
            break;
        case core::ControlKind::Edit:
            control = new QLineEdit(caption, panel);
            control->setGeometry(bounds);
            break;
        case core::ControlKind::Button:
            control = new QPushButton(caption, panel);
            control->setGeometry(bounds);
            break;
        case core::ControlKind::TrackBar: {
            auto* slider = new QSlider(Qt::Horizontal, panel);
            slider->setRange(core::kTrackBar1.Min, core::kTrackBar1.Max);
            slider->setValue(core::kTrackBar1.Position);
            slider->setTickPosition(QSlider::TicksBelow);
            control = slider;
            control->setGeometry(bounds);
            break;
        }
        case core::ControlKind::Memo: {
            auto* memo = new QPlainTextEdit(client);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // as the pane shows it
            control = memo;
            break;
        }
        case core::ControlKind::StatusBar:
            window->statusBar()->showMessage(QStringLiteral(" "));
            continue;
        }
        if (!*d.Parent) column->addWidget(control, d.Kind == core::ControlKind::Memo ? 1 : 0);
    }
    window->setCentralWidget(client);
    window->setGeometry(core::kForm.Left, core::kForm.Top, core::kForm.ClientWidth, core::kForm.ClientHeight);
    return window;
}

// The child: builds one window, shows it, waits until it is painted and nothing more is
// pending, then reports its memory and leaves without tearing anything down.
int Child(int argc, char** argv, const std::string& kind, const std::string& programFile)
{
    QApplication application(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (kind == "same") {
        window = SameWidgetsAndTexts();
    } else if (kind == "kelpra") {
        QApplication::setApplicationVersion(QStringLiteral(KELPRA_VERSION_FILE));
        QApplication::setWindowIcon(QIcon(QStringLiteral(KELPRA_FIXTURES "/../../src/qt/resources/kelpra.png")));
        window = std::make_unique<TKelpraWindow>([programFile] { return programFile; });
    } else {
        window = std::make_unique<QMainWindow>();
        window->setWindowTitle(QStringLiteral("Kelpra"));
        for (const char* title : {"File", "Command", "Help"}) window->menuBar()->addMenu(title)->addAction("Item");
        auto* client = new QWidget(window.get());
        auto* column = new QVBoxLayout(client);
        column->addWidget(new QLineEdit(client));
        column->addWidget(new QPlainTextEdit(client), 1);
        window->setCentralWidget(client);
        window->statusBar()->showMessage(QStringLiteral(" "));
        window->setGeometry(245, 131, 536, 346);
    }
    window->show();
    while (!window->windowHandle()->isExposed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    std::printf("%s\n", Memory().c_str());
    std::fflush(stdout);
    std::_Exit(0);
}

struct Start {
    double ms = -1;
    double cpuMs = 0;  // the child's own processor time, less shaken by a busy machine
    long rssKiB = 0, fileKiB = 0;
};

Start RunChild(const char* mode, const std::string& programFile)
{
    const auto start = bench::Clock::now();
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>("--child"), const_cast<char*>(mode),
                    const_cast<char*>(programFile.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    Start result;
    if (rc == 0) {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(n));
            if (text.find('\n') != std::string::npos) break;
        }
        result.ms = bench::MsBetween(start, bench::Clock::now());
        std::istringstream(text) >> result.rssKiB >> result.fileKiB;
        rusage usage{};
        ::wait4(pid, nullptr, 0, &usage);
        result.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    ::close(fds[0]);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return Child(argc, argv, argv[2], argv[3]);

    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    int processor = -1;
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) processor = cpu;
    if (processor >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        sched_setaffinity(0, sizeof one, &one);  // the children inherit it
    }
    bench::StandInFolder folder;  // a program folder without a settings file
    struct Series {
        const char* mode;
        const char* title;
        std::vector<double> ms, cpuMs, rssKiB, fileKiB;
    };
    Series series[] = {{"kelpra", "Kelpra's window", {}, {}, {}, {}},
                       {"same", "same widgets and texts, plain Qt", {}, {}, {}, {}},
                       {"minimal", "minimal Qt Widgets window", {}, {}, {}, {}}};
    for (int i = 0; i < runs + 2; ++i) {
        for (Series& s : series) {
            const Start start = RunChild(s.mode, folder.ProgramFile());
            if (start.ms < 0 || start.rssKiB == 0) {
                std::fprintf(stderr, "a child did not report\n");
                return 1;
            }
            if (i < 2) continue;  // warming up the file cache
            s.ms.push_back(start.ms);
            s.cpuMs.push_back(start.cpuMs);
            s.rssKiB.push_back(static_cast<double>(start.rssKiB));
            s.fileKiB.push_back(static_cast<double>(start.fileKiB));
        }
    }
    const Series& kelpra = series[0];
    const auto ratios = [&](auto figure) {
        for (const Series& s : series)
            if (&s != &kelpra)
                std::printf("  ratio to the %s: %.2f of the medians, %.2f of the least\n", s.title,
                            bench::Median(figure(kelpra)) / bench::Median(figure(s)),
                            *std::min_element(figure(kelpra).begin(), figure(kelpra).end()) /
                                *std::min_element(figure(s).begin(), figure(s).end()));
    };
    std::printf("start-up to shown and idle on %s: %d runs each, in turns, on processor %d\n",
                qgetenv("QT_QPA_PLATFORM").constData(), runs, processor);
    for (const Series& s : series) bench::PrintSpread(s.title, s.ms);
    ratios([](const Series& s) -> const std::vector<double>& { return s.ms; });
    std::printf("processor time of the child, to the same point:\n");
    for (const Series& s : series) bench::PrintSpread(s.title, s.cpuMs);
    ratios([](const Series& s) -> const std::vector<double>& { return s.cpuMs; });
    std::printf("idle memory (medians), KiB resident (from files):\n");
    for (const Series& s : series)
        std::printf("  %-34s %.0f (%.0f); Kelpra's ratio to it %.2f\n", s.title, bench::Median(s.rssKiB),
                    bench::Median(s.fileKiB), bench::Median(kelpra.rssKiB) / bench::Median(s.rssKiB));
    return 0;
}
