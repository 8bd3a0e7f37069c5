// How long kelpra.exe takes (Windows; here under Wine): from its start to its window being
// shown, and from a command to the output pane filled, against a bare CreateProcess with a
// pipe read of the same packer. Prints the medians and the ratio.
//
// Usage: window_latency_bench FOLDER [RUNS]
//   FOLDER holds kelpra.exe and the stand-in upx.exe (tests/fixtures/fake-upx.c) beside it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "window_probe.h"
#include "core/main_form.h"
#include "platform/windows/wide_text.h"

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Looks every millisecond, at the pane as at the bare run's pipe, so that both figures
// carry the same delay of being looked at. Gives up after 10 s, or when `process` (if any)
// has ended.
constexpr DWORD kLookEveryMs = 1;

template <typename Done>
bool WaitFor(HANDLE process, Done done)
{
    const double end = probe::Seconds() + 10;
    for (;;) {
        if (done()) return true;
        if (probe::Seconds() > end) return false;
        if (process == nullptr)
            Sleep(kLookEveryMs);
        else if (WaitForSingleObject(process, kLookEveryMs) == WAIT_OBJECT_0)
            return false;
    }
}

bool Shown()
{
    HWND window = probe::FindKelpra();
    return window && IsWindowVisible(window);
}

PROCESS_INFORMATION StartKelpra(const std::string& folder)
{
    std::string commandLine = "\"" + folder + "\\kelpra.exe\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "cannot start %s\n", commandLine.c_str());
        std::exit(1);
    }
    CloseHandle(process.hThread);
    return process;
}

void CloseKelpra(const PROCESS_INFORMATION& process)
{
    PostMessageW(probe::FindKelpra(), WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hProcess);
}

// The output pane, found once before the runs: finding it on each look would be the
// benchmark's own work, measured as the program's.
HWND pane = nullptr;

// A pipe nothing is written to, peeked at by each look of a command as the bare run's
// pipe is by each of its looks.
HANDLE quietPipe = nullptr;

// Each look does the same two things in both runs: it reads the pane's text and peeks at
// a pipe; only what ends the wait differs. Reading the pane is a message that the
// program's UI thread has to serve, under Wine a round of requests to its server: asked
// only during a command, a thousand a second, that work fell on the two cores while the
// packer started and ran, and on none of the bare run's. The text comes in one message,
// as the pipe's bytes come in one read: asking for its length first, and for the text
// once that changed, put two more rounds between the filled pane and its being seen.
std::wstring PaneText()
{
    static std::vector<wchar_t> text(16384);
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(pane, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 1000, &copied))
        return {};
    return std::wstring(text.data(), std::min<std::size_t>(copied, text.size()));
}

DWORD PipeHeld(HANDLE pipe)
{
    DWORD held = 0;
    return PeekNamedPipe(pipe, nullptr, 0, nullptr, &held, nullptr) ? held : 0;
}

// The pane holds the stand-in's report: its last line has come. (Once a command has been
// sent, the pane holds its echo alone until the run's output comes.)
bool PaneFilled()
{
    const bool filled = PaneText().find(L"arguments:") != std::wstring::npos;
    PipeHeld(quietPipe);
    return filled;
}

// The same packer run bare: started hidden with its output in a pipe, read to its end.
double BareRun(const std::string& folder)
{
    const double start = probe::Seconds();
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = writeEnd;
    std::string commandLine = "\"" + folder + "\\upx.exe\" -V";
    PROCESS_INFORMATION process{};
    CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                   &startup, &process);
    CloseHandle(writeEnd);
    // Read as it comes, looked at as often as the pane is.
    std::string output;
    const bool reported = WaitFor(nullptr, [&] {
        PaneText();
        char buffer[4096];
        DWORD n = 0;
        while (PipeHeld(readEnd) > 0 && ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
            output.append(buffer, n);
        return output.find("arguments:") != std::string::npos;
    });
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    if (!reported) {
        std::fprintf(stderr, "the packer reported nothing\n");
        std::exit(1);
    }
    return probe::Seconds() - start;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const int starts = std::max(1, runs / 4);

    std::vector<double> startup;
    for (int i = 0; i < starts; ++i) {
        const double start = probe::Seconds();
        PROCESS_INFORMATION process = StartKelpra(folder);
        if (!WaitFor(process.hProcess, Shown)) return 1;
        startup.push_back(probe::Seconds() - start);
        CloseKelpra(process);
    }

    PROCESS_INFORMATION process = StartKelpra(folder);
    if (!WaitFor(process.hProcess, Shown)) return 1;
    const HWND window = probe::FindKelpra();
    pane = probe::Control(window, kelpra_win32::ControlId(core::ControlIndex("Memo1")));
    HANDLE quietWrite = nullptr;
    CreatePipe(&quietPipe, &quietWrite, nullptr, 0);
    // A command and a bare run in turns, so that both meet the same load.
    std::vector<double> command, bare;
    for (int i = 0; i < runs; ++i) {
        const double start = probe::Seconds();
        // Returns once the run has started: the pane then holds the echo alone.
        SendMessageW(window, WM_COMMAND, kelpra_win32::CommandId(core::MenuIndex("Version1")), 0);
        if (!WaitFor(process.hProcess, PaneFilled)) {
            std::fprintf(stderr, "run %d: the pane was never filled; it holds:\n%s\n", i + 1,
                         platform::Utf8(probe::Text(pane)).c_str());
            return 1;
        }
        command.push_back(probe::Seconds() - start);
        bare.push_back(BareRun(folder));
    }
    CloseKelpra(process);
    CloseHandle(quietPipe);
    CloseHandle(quietWrite);

    const double shown = Median(startup), filled = Median(command), alone = Median(bare);
    std::printf("start-up to window shown:      %8.1f ms (median of %d)\n", shown * 1e3, starts);
    std::printf("command to pane filled:        %8.1f ms (median of %d)\n", filled * 1e3, runs);
    std::printf("bare CreateProcess + pipe read:%8.1f ms (median of %d)\n", alone * 1e3, runs);
    std::printf("ratio command / bare:          %8.2f\n", filled / alone);
    // Each command against the bare run right after it: on a machine whose load changes
    // while the benchmark runs, a steadier figure than the ratio of the medians.
    std::vector<double> pairs;
    for (std::size_t i = 0; i < command.size(); ++i) pairs.push_back(command[i] / bare[i]);
    std::sort(pairs.begin(), pairs.end());
    std::printf("ratio run by run:              %8.2f (middle half %.2f-%.2f)\n", Median(pairs),
                pairs[pairs.size() / 4], pairs[pairs.size() * 3 / 4]);
    return 0;
}
