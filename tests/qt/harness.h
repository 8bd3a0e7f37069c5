#pragma once
// A headless Qt window with the desktop replaced: the program file lives in a temporary
// folder of the test's own, the packer there is the stand-in script, and beeps, message
// boxes, the open dialog and the Shift key are recorded or scripted.

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include "../support/file_bytes.h"
#include "../support/stand_in.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "qt/KelpraWindow.h"

namespace fs = std::filesystem;

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Keeps the UI thread serving events until pred holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& pred, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

struct MessageBoxCall {
    QString text, caption;
    bool error;
};

class WindowTest : public ::testing::Test {
protected:
    // folderName: the program's folder below a fresh temporary directory.
    void SetUpProgram(const std::string& folderName = "prog", bool withPacker = true)
    {
        root = fs::temp_directory_path() /
               ("kelpra-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
        fs::remove_all(root);
        programDir = root / folderName;
        fs::create_directories(programDir);
        programFile = programDir / "kelpra";
        if (withPacker) fs::copy_file(fs::path(KELPRA_FIXTURES) / "fake-upx", programDir / "upx");
        savedDir = fs::current_path();
        for (const char* var : kStandInVariables)
            ::unsetenv(var);

        DesktopHooks.MessageBeep = [this] { ++beeps; };
        DesktopHooks.MessageBox = [this](QWidget*, const QString& text, const QString& caption,
                                         bool error) { boxes.push_back({text, caption, error}); };
        DesktopHooks.OpenFiles = [this](QWidget*, const core::TOpenDialogSetup& setup,
                                        std::vector<std::string>& files) {
            dialogFileNames.push_back(setup.FileName);
            if (!dialogChoice) return false;
            files = *dialogChoice;
            return true;
        };
        DesktopHooks.ShiftHeld = [this] { return shiftHeld; };
    }

    void SetUp() override { SetUpProgram(); }

    void TearDown() override
    {
        if (window) {
            WaitUntil([this] { return Kelpra().FRunCount == 0; });
            window.reset();
        }
        DesktopHooks = TDesktopHooks();
        fs::current_path(savedDir);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    TKelpraWindow& Show()
    {
        window = std::make_unique<TKelpraWindow>([this] { return programFile.string(); });
        window->show();
        QApplication::processEvents();
        return *window;
    }

    // Runs a command and waits for its completion.
    void RunAndWait(void (TKelpraMain::*handler)())
    {
        (Kelpra().*handler)();
        ASSERT_TRUE(WaitUntil([this] { return Kelpra().FRunCount == 0; })) << "the run never ended";
    }

    TKelpraMain& Kelpra() const { return window->Kelpra(); }
    std::vector<std::string> PaneLines() const { return Kelpra().MemoLines.Strings(); }
    std::string StatusLine() const { return window->StatusBar1->Panels[0].Text; }
    bool CommandMenuEnabled() const { return window->Command1->menuAction()->isEnabled(); }

    fs::path root, programDir, programFile, savedDir;
    std::unique_ptr<TKelpraWindow> window;
    int beeps = 0;
    std::vector<MessageBoxCall> boxes;
    std::unique_ptr<std::vector<std::string>> dialogChoice;  // null: the user cancels
    std::vector<std::string> dialogFileNames;               // what each opening started on
    bool shiftHeld = false;

private:
    static inline int counter_ = 0;
};
