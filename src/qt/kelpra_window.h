#pragma once
// The Qt front-end of the main window: the controls of the window's description
// (core/main_form.h), drawn with Qt Widgets. Every event goes to the window's behaviour
// (core/Main.h), which reaches these controls back through TKelpraView. kelpra_window.cpp
// builds the window and forwards its events; the output pane, the status bar and the
// window's placement have files of their own (output_pane, status_bar, window_placement).

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/kelpra_view.h"
#include "core/Main.h"
#include "core/main_form.h"
#include "qt/desktop.h"
#include "qt/status_bar.h"

class TKelpraWindow : public QMainWindow, public core::TKelpraView {
public:
    // programFileName: replaces the running program's path (tests); empty for the real one.
    explicit TKelpraWindow(std::function<std::string()> programFileName = {});
    ~TKelpraWindow() override;

    TStatusBar* StatusBar1;
    QPlainTextEdit* Memo1;
    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* Stop1;
    QAction* Exit1;
    QWidget* Panel1;
    QLineEdit* EditFileName1;
    QLabel* Label1;
    QPushButton* ButtonBrowse;
    QSlider* TrackBar1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QMenu* Command1;
    QAction* Compress1;
    QAction* Decompress1;
    QAction* Test1;
    QAction* List1;
    QAction* Help1;
    QAction* Version1;
    QAction* License1;
    QMenu* Help2;
    QAction* About1;

    // The window's behaviour and state.
    core::TKelpraMain& Kelpra() { return *FKelpra; }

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
    bool PositionKnown() override;
    std::vector<rules::WindowBounds> ScreenAreas() override;
    int TitleBarHeight() override;
    void AlertSound() override;
    void ShowMessageBox(const std::string& text, const std::string& caption, bool error) override;
    core::OpenDialogResult ExecuteOpenDialog(const core::OpenDialogSetup& setup,
                                              std::vector<std::string>& files) override;
    bool ShiftHeld() override;
    void Close() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps, in their order.
    void SetUpForm();           // the window's name, caption and background
    void MakeMenus();           // the menu bar from the description
    void MakeControls();        // the controls from the description: the panel on top, the
                                // pane below, the status bar at the bottom; Tab and mnemonics
    void NameControls();        // the controls and menus as the window's fields
    void ForwardEvents();       // the controls' own events to the behaviour's handlers
    void TakeDrops();           // files dropped anywhere on the window
    void PlaceAtDesignSize();   // where and how large the window opens without settings

    QWidget* MakeControl(const core::ControlDescription& control);
    // The control or menu entry of that name, as built.
    template <class T>
    T* Control(std::string_view name) const
    {
        return static_cast<T*>(FControls.at(core::ControlIndex(name)));
    }
    QAction* MenuEntry(std::string_view name) const { return FMenuEntries.at(core::MenuIndex(name)); }
    // The loaded bounds put right once the window manager's frame is known.
    void KeepLoadedBounds();
    // The size limits with a frame of these total widths and heights.
    rules::WindowSizeLimits SizeLimitsWithFrame(int frameWidth, int frameHeight);

    std::array<QWidget*, core::kControlCount> FControls{};
    std::array<QAction*, core::kMenuCount> FMenuEntries{};  // a menu by its menuAction()
    std::array<QLabel*, rules::kSliderCaptionCount> FSliderCaptions{};

    std::unique_ptr<core::TKelpraMain> FKelpra;
    bool FShown = false;
    // Outer bounds as loaded, kept until the window manager's frame is known: loading
    // happens before the window is mapped, when the frame still counts as nothing.
    std::optional<QRect> FLoadedBounds;
    QSize FDesignSize;
};
