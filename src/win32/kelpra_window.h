#pragma once
// The Win32 front-end of the main window: the native controls of the window's
// description (core/main_form.h). Every event goes to the window's behaviour
// (core/Main.h), which reaches these controls back through TKelpraView. Texts cross to
// the controls through win32/text.h. kelpra_window.cpp builds the window and forwards
// its events; the output pane, the status bar and the window's placement have files of
// their own (output_pane, status_bar, window_placement).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/kelpra_view.h"
#include "core/Main.h"
#include "core/main_form.h"

class Announcer;

class TKelpraWindow : public core::TKelpraView {
public:
    explicit TKelpraWindow(HINSTANCE instance);
    ~TKelpraWindow() override;
    TKelpraWindow(const TKelpraWindow&) = delete;
    TKelpraWindow& operator=(const TKelpraWindow&) = delete;

    // Shows the window, runs the message loop until the window closes, then takes the
    // window down; the process's exit code.
    int Run(int showCommand);

    HWND Handle = nullptr;
    HWND StatusBar1 = nullptr;
    HWND Memo1 = nullptr;
    HMENU MainMenu1 = nullptr;
    HWND EditFileName1 = nullptr;
    HWND ButtonBrowse = nullptr;
    HWND TrackBar1 = nullptr;

    // TKelpraView
    std::optional<std::string> FileNameText() override;
    void SetFileNameText(const std::string& text) override;
    int TrackBarPosition() override;
    void ShowMemoLines(const std::vector<std::string>& lines, std::size_t kept) override;
    void PaintStatusBar(const std::vector<core::StatusPanel>& panels) override;
    void Announce(const std::string& text) override;
    int StatusBarWidth() override;
    void SetCommandMenuEnabled(bool enabled) override;
    void SetStopMenuEnabled(bool enabled) override;
    rules::PanelLayoutInput MeasurePanel() override;
    void ApplyPanelLayout(const rules::PanelLayout& layout) override;
    rules::WindowBounds Bounds() override;
    void SetBounds(const rules::WindowBounds& bounds) override;
    rules::WindowSizeLimits SizeLimits() override;
    std::vector<rules::WindowBounds> ScreenAreas() override;
    int TitleBarHeight() override;
    void AlertSound() override;
    void ShowMessageBox(const std::string& text, const std::string& caption, bool error) override;
    core::OpenDialogResult ExecuteOpenDialog(const core::OpenDialogSetup& setup,
                                              std::vector<std::string>& files) override;
    bool ShiftHeld() override;
    void Close() override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    HWND MakeControl(std::size_t index);
    HMENU MakeMenus();
    HWND Control(std::string_view name) const { return FControls.at(core::ControlIndex(name)); }
    void ClientResized();
    // The end of the program: hidden, the settings saved, no hand-over run any more. Once.
    void ShutDown();
    void DropFiles(HDROP drop);

    // The panel and the status bar keep their design heights whatever the window's size.
    static inline const int kPanelHeight = core::kControls[core::ControlIndex("Panel1")].Bounds.Height;
    static inline const int kStatusBarHeight = core::kControls[core::ControlIndex("StatusBar1")].Bounds.Height;

    HINSTANCE FInstance;
    HFONT FFont = nullptr;      // the window's font
    HFONT FMemoFont = nullptr;  // the output pane's fixed-pitch font
    HWND FFocus = nullptr;      // the control that had the focus when the window was left
    int FClientWidth = -1;      // the width the layout was last applied for
    bool FShutDown = false;
    std::array<HWND, core::kControlCount> FControls{};  // none for the panel: see CreateControls
    std::array<HWND, rules::kSliderCaptionCount> FSliderCaptions{};
    std::unique_ptr<Announcer> FAnnouncer;  // made with the first announcement
    std::unique_ptr<core::TKelpraMain> FKelpra;
};
