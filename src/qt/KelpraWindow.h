#pragma once
// The Qt front-end of the main window: the controls, named as in the window's
// description, drawn with Qt Widgets. Every event goes to the window's behaviour
// (core/Main.h), which reaches these controls back through TKelpraView.

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/KelpraView.h"
#include "core/Main.h"

class QSizeGrip;

// A status bar of panels side by side; the last one reaches the right edge and holds the
// size grip.
class TStatusBar : public QWidget {
public:
    explicit TStatusBar(QWidget* parent);
    std::vector<core::TStatusPanel> Panels;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QSizeGrip* grip_;
};

// What a test replaces so that nothing blocks on a dialog, a sound or the keyboard.
struct TDesktopHooks {
    std::function<void()> MessageBeep;
    // A modal message box: text, caption, with an error icon or none.
    std::function<void(QWidget* owner, const QString& text, const QString& caption, bool error)>
        MessageBox;
    // Runs the open dialog; the chosen full paths, or false when cancelled.
    std::function<bool(QWidget* owner, const core::TOpenDialogSetup& setup,
                       std::vector<std::string>& files)>
        OpenFiles;
    std::function<bool()> ShiftHeld;
    TDesktopHooks();  // the real desktop
};
extern TDesktopHooks DesktopHooks;

class TKelpraWindow : public QMainWindow, public core::TKelpraView {
public:
    // programFileName: replaces the running program's path (tests); empty for the real one.
    explicit TKelpraWindow(std::function<std::string()> programFileName = {});
    ~TKelpraWindow() override;

    TStatusBar* StatusBar1;
    QPlainTextEdit* Memo1;
    QMenuBar* MainMenu1;
    QMenu* File1;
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
    QAction* N1;
    QAction* Help1;
    QAction* Version1;
    QAction* License1;
    QMenu* Help2;
    QAction* About1;

    // The window's behaviour and state.
    TKelpraMain& Kelpra() { return *FKelpra; }

    // TKelpraView
    std::string FileNameText() override;
    void SetFileNameText(const std::string& text) override;
    int TrackBarPosition() override;
    void ShowMemoLines(const std::vector<std::string>& lines) override;
    void PaintStatusBar(const std::vector<core::TStatusPanel>& panels) override;
    int StatusBarWidth() override;
    void SetCommandMenuEnabled(bool enabled) override;
    rules::PanelLayoutInput MeasurePanel() override;
    void ApplyPanelLayout(const rules::PanelLayout& layout) override;
    rules::WindowBounds Bounds() override;
    void SetBounds(const rules::WindowBounds& bounds) override;
    rules::WindowSizeLimits SizeLimits() override;
    void MessageBeep() override;
    void MessageBox(const std::string& text, const std::string& caption, bool error) override;
    bool ExecuteOpenDialog(const core::TOpenDialogSetup& setup,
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
    void KeepLoadedBounds();

    std::unique_ptr<TKelpraMain> FKelpra;
    bool FShown = false;
    // Outer bounds as loaded, kept until the window manager's frame is known: loading
    // happens before the window is mapped, when the frame still counts as nothing.
    std::optional<QRect> FLoadedBounds;
    QSize FDesignSize;
};
