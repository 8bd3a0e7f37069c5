// Start-up to the window shown and idle: a fresh process that builds Kelpra's window
// (as the program's main block does) against one that builds a minimal Qt Widgets window
// (menu bar, line edit, text pane, status bar), started in turns, and the memory each
// holds once idle. Each child is this program again, so both load the same libraries.
// Usage: startup_bench [runs]   (default 20 of each). Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise. Prints figures only.

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

#include "../command_path.h"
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

// The child: builds one window, shows it, waits until it is painted and nothing more is
// pending, then reports its memory and leaves without tearing anything down.
int Child(int argc, char** argv, bool kelpra, const std::string& programFile)
{
    QApplication application(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (kelpra) {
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
        return Child(argc, argv, std::strcmp(argv[2], "kelpra") == 0, argv[3]);

    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    bench::StandInFolder folder;  // a program folder without a settings file
    std::vector<double> kelpraMs, minimalMs, kelpraCpu, minimalCpu;
    std::vector<double> kelpraRss, minimalRss, kelpraFile, minimalFile;
    for (int i = 0; i < runs + 2; ++i) {
        const Start k = RunChild("kelpra", folder.ProgramFile());
        const Start m = RunChild("minimal", folder.ProgramFile());
        if (k.ms < 0 || m.ms < 0 || k.rssKiB == 0 || m.rssKiB == 0) {
            std::fprintf(stderr, "a child did not report\n");
            return 1;
        }
        if (i < 2) continue;  // warming up the file cache
        kelpraMs.push_back(k.ms);
        minimalMs.push_back(m.ms);
        kelpraCpu.push_back(k.cpuMs);
        minimalCpu.push_back(m.cpuMs);
        kelpraRss.push_back(static_cast<double>(k.rssKiB));
        minimalRss.push_back(static_cast<double>(m.rssKiB));
        kelpraFile.push_back(static_cast<double>(k.fileKiB));
        minimalFile.push_back(static_cast<double>(m.fileKiB));
    }
    std::printf("start-up to shown and idle on %s: %d runs each, in turns\n",
                qgetenv("QT_QPA_PLATFORM").constData(), runs);
    bench::PrintSpread("Kelpra's window", kelpraMs);
    bench::PrintSpread("minimal Qt Widgets window", minimalMs);
    std::printf("  ratio %.2f (medians)\n", bench::Median(kelpraMs) / bench::Median(minimalMs));
    std::printf("processor time of the child, to the same point:\n");
    bench::PrintSpread("Kelpra's window", kelpraCpu);
    bench::PrintSpread("minimal Qt Widgets window", minimalCpu);
    std::printf("  ratio %.2f (medians)\n", bench::Median(kelpraCpu) / bench::Median(minimalCpu));
    std::printf("idle memory (medians): Kelpra %.0f KiB resident (%.0f from files), minimal %.0f KiB "
                "(%.0f from files); ratio %.2f\n",
                bench::Median(kelpraRss), bench::Median(kelpraFile), bench::Median(minimalRss),
                bench::Median(minimalFile), bench::Median(kelpraRss) / bench::Median(minimalRss));
    return 0;
}
