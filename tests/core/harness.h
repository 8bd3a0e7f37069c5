#pragma once
// The window's behaviour with a fake front-end: the screen is a set of plain values, the
// UI thread's event loop is a queue the test pumps, and the program file lives in a
// program folder of the test's own with the stand-in packer beside it.

#include <gtest/gtest.h>

#include "../support/core_names.h"
#include "../support/file_bytes.h"
#include "../support/kelpra_main_probe.h"
#include "../support/program_folder.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/kelpra_view.h"
#include "core/Main.h"
#include "core/ui_gate.h"


namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

#ifdef _WIN32
// The packer inherits the system's environment block; a path's c_str() is wide here.
inline int setenv(const char* name, const wchar_t* value, int)
{
    return SetEnvironmentVariableW(Wide(name).c_str(), value) ? 0 : -1;
}
inline int setenv(const char* name, const char* value, int)
{
    return setenv(name, Wide(value).c_str(), 1);
}
inline int unsetenv(const char* name) { return SetEnvironmentVariableW(Wide(name).c_str(), nullptr) ? 0 : -1; }
#endif

// The UI thread's queue of handed-over calls; the test thread is the UI thread.
class EventQueue {
public:
    void Post(std::function<void()> call)
    {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        }
        posted_.notify_all();
    }
    // Runs what is queued, waiting up to `ms` for something to come.
    void Pump(int ms = 10)
    {
        std::deque<std::function<void()>> calls;
        {
            std::unique_lock lock(mutex_);
            posted_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !calls_.empty(); });
            calls.swap(calls_);
        }
        for (auto& call : calls) call();
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> calls_;
};

struct MessageBoxCall {
    std::string text, caption;
    bool error;
};

// The screen as plain values, and a record of what was asked of it.
class FakeView : public core::TKelpraView {
public:
    std::string fileName;
    int position = 7;
    Lines memo;
    int memoRedraws = 0;
    std::vector<std::size_t> memoKept;  // of every redraw
    std::vector<core::StatusPanel> panels;  // as last painted
    int statusPaints = 0;
    int statusBarWidth = 536;
    bool commandMenuEnabled = true;
    rules::PanelLayoutInput panel{536, 96, 20, {48, 60, 6, 22, 6, 6}};
    std::vector<rules::PanelLayout> layouts;  // every layout applied
    rules::WindowBounds bounds{245, 131, 536, 370};
    std::vector<rules::WindowBounds> boundsSet;  // every change, in order
    rules::WindowSizeLimits limits{10, 40, 1290, 830};
    int beeps = 0;
    std::vector<MessageBoxCall> boxes;
    std::unique_ptr<Lines> dialogChoice;  // null: the user cancels
    bool dialogTooMany = false;           // the choice does not fit the dialog's buffer
    std::vector<std::string> dialogFileNames;  // what each opening started on
    std::vector<core::OpenDialogSetup> dialogs;
    bool shiftHeld = false;
    std::function<void()> onClose;  // the close request
    // Runs while the box or the dialog is open, as a modal loop would.
    std::function<void()> whileModal;

    bool fileNameHeld = true;  // false: the field holds text the core's bytes cannot carry
    std::optional<std::string> FileNameText() override
    {
        if (!fileNameHeld) return std::nullopt;
        return fileName;
    }
    void SetFileNameText(const std::string& text) override
    {
        fileName = text;
        ++fileNameSets;
    }
    int fileNameSets = 0;
    int TrackBarPosition() override { return position; }
    void ShowMemoLines(const Lines& lines, std::size_t kept) override
    {
        // What it is told is kept must be what it shows.
        EXPECT_LE(kept, memo.size());
        EXPECT_TRUE(std::equal(memo.begin(), memo.begin() + std::min(kept, memo.size()), lines.begin()));
        memoKept.push_back(kept);
        memo = lines;
        ++memoRedraws;
    }
    std::vector<std::string> announced;  // every announcement, in order
    void Announce(const std::string& text) override { announced.push_back(text); }
    std::vector<std::string> statusShown;  // the status line of every paint, in order
    void PaintStatusBar(const std::vector<core::StatusPanel>& p) override
    {
        panels = p;
        ++statusPaints;
        if (!p.empty()) statusShown.push_back(p[0].Text);
    }
    int StatusBarWidth() override { return statusBarWidth; }
    void SetCommandMenuEnabled(bool enabled) override { commandMenuEnabled = enabled; }
    bool stopMenuEnabled = true;  // as a front-end builds it, before the window's behaviour
    void SetStopMenuEnabled(bool enabled) override { stopMenuEnabled = enabled; }
    rules::PanelLayoutInput MeasurePanel() override { return panel; }
    void ApplyPanelLayout(const rules::PanelLayout& layout) override { layouts.push_back(layout); }
    rules::WindowBounds Bounds() override { return bounds; }
    void SetBounds(const rules::WindowBounds& b) override
    {
        bounds = b;
        boundsSet.push_back(b);
    }
    rules::WindowSizeLimits SizeLimits() override { return limits; }
    bool positionKnown = true;
    bool PositionKnown() override { return positionKnown; }
    std::vector<rules::WindowBounds> screens;  // none known: nothing is moved into reach
    std::vector<rules::WindowBounds> ScreenAreas() override { return screens; }
    int TitleBarHeight() override { return 20; }
    void AlertSound() override { ++beeps; }
    void ShowMessageBox(const std::string& text, const std::string& caption, bool error) override
    {
        boxes.push_back({text, caption, error});
        if (whileModal) whileModal();
    }
    core::OpenDialogResult ExecuteOpenDialog(const core::OpenDialogSetup& setup, Lines& files) override
    {
        dialogs.push_back(setup);
        dialogFileNames.push_back(setup.FileName);
        if (whileModal) whileModal();
        if (dialogTooMany) return core::OpenDialogResult::TooMany;
        if (!dialogChoice) return core::OpenDialogResult::Cancelled;
        files = *dialogChoice;
        return core::OpenDialogResult::Chosen;
    }
    bool ShiftHeld() override { return shiftHeld; }
    void Close() override
    {
        if (onClose) onClose();
    }
};

class CoreTest : public ProgramFolderTest {
protected:
    void TearDown() override
    {
        if (kelpra) {
            WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; });
            Destroy();
        }
        ProgramFolderTest::TearDown();
    }

    // Creates the window's behaviour and shows it, as start-up does.
    TKelpraMain& Show()
    {
        gate = core::UiGate::Open([this](std::function<void()> call) { queue.Post(std::move(call)); });
        kelpra = std::make_unique<TKelpraMain>(view, gate);
        kelpra->ProgramFileName =
            programFileName ? programFileName : [this] { return ProgramFileName(); };
        if (settingsFolderWritable) kelpra->SettingsFolderWritable = settingsFolderWritable;
        if (userSettingsFolder) kelpra->UserSettingsFolder = userSettingsFolder;
        // As a front-end forwards the close request.
        view.onClose = [this] {
            bool canClose = true;
            if (kelpra->HandleEvent([&] { kelpra->FormCloseQuery(canClose); }) && canClose)
                closed = true;
        };
        kelpra->Panel1Resize();
        kelpra->StatusBar1Resize();
        kelpra->HandleEvent([this] { kelpra->FormShow(); });  // as a front-end shows it
        return *kelpra;
    }

    // The end of the program: the window's destruction.
    void Destroy()
    {
        kelpra->HandleEvent([this] { kelpra->FormDestroy(); });
        kelpra.reset();
    }

    // Keeps the UI thread serving handed-over calls until pred holds or the time is up.
    bool WaitUntil(const std::function<bool()>& pred, int ms = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            queue.Pump();
        }
        return true;
    }

    // Runs a command and waits for its completion.
    void RunAndWait(void (TKelpraMain::*handler)())
    {
        (kelpra.get()->*handler)();
        ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; })) << "the run never ended";
    }

    Lines PaneLines() const { return KelpraMainProbe::MemoLines(*kelpra).Strings(); }
    std::string StatusLine() const { return KelpraMainProbe::StatusPanels(*kelpra)[0].Text; }
    // What the screen shows on the status line.
    std::string ShownStatusLine() const { return view.panels.empty() ? "" : view.panels[0].Text; }

    // Where the system says the program is, when a test says otherwise than its folder.
    std::function<std::string()> programFileName;
    // The system's facts the settings file is chosen on, when a test says otherwise: the
    // tests may run as root, who can write any folder.
    std::function<bool(const std::string&)> settingsFolderWritable;
    std::function<std::string()> userSettingsFolder;
    FakeView view;
    EventQueue queue;
    std::shared_ptr<core::UiGate> gate;
    std::unique_ptr<TKelpraMain> kelpra;
    bool closed = false;
};
