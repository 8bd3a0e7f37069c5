#pragma once
// A headless Qt window with the desktop replaced: the program file lives in a program
// folder of the test's own with the stand-in packer beside it, and beeps, message boxes,
// the open dialog and the Shift key are recorded or scripted.

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include "../support/core_names.h"
#include "../support/file_bytes.h"
#include "../support/kelpra_main_probe.h"
#include "../support/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "qt/kelpra_window.h"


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

class WindowTest : public ProgramFolderTest {
protected:
    WindowTest()
    {
        desktopHooks.alertSound = [this] { ++beeps; };
        desktopHooks.showMessageBox = [this](QWidget*, const QString& text, const QString& caption,
                                         bool error) { boxes.push_back({text, caption, error}); };
        desktopHooks.openFiles = [this](QWidget*, const core::OpenDialogSetup& setup,
                                        std::vector<std::string>& files) {
            dialogFileNames.push_back(setup.FileName);
            if (!dialogChoice) return core::OpenDialogResult::Cancelled;
            files = *dialogChoice;
            return core::OpenDialogResult::Chosen;
        };
        desktopHooks.shiftHeld = [this] { return shiftHeld; };
    }

    void TearDown() override
    {
        if (window) {
            WaitUntil([this] { return KelpraMainProbe::RunCount(Kelpra()) == 0; });
            window.reset();
        }
        desktopHooks = DesktopHooks();
        ProgramFolderTest::TearDown();
    }

    TKelpraWindow& Show()
    {
        window = std::make_unique<TKelpraWindow>([this] { return ProgramFileName(); });
        window->show();
        QApplication::processEvents();
        return *window;
    }

    // Runs a command and waits for its completion.
    void RunAndWait(void (TKelpraMain::*handler)())
    {
        (Kelpra().*handler)();
        ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(Kelpra()) == 0; })) << "the run never ended";
    }

    TKelpraMain& Kelpra() const { return window->Kelpra(); }
    std::vector<std::string> PaneLines() const { return KelpraMainProbe::MemoLines(Kelpra()).Strings(); }
    std::string StatusLine() const { return window->StatusBar1->Panels[0].Text; }
    bool CommandMenuEnabled() const { return window->Command1->menuAction()->isEnabled(); }

    std::unique_ptr<TKelpraWindow> window;
    int beeps = 0;
    std::vector<MessageBoxCall> boxes;
    std::unique_ptr<std::vector<std::string>> dialogChoice;  // null: the user cancels
    std::vector<std::string> dialogFileNames;               // what each opening started on
    bool shiftHeld = false;
};
