#pragma once
// The main window: the file-name field, the level slider, the output pane, the status
// line and the menus, with every handler behind them.

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class UiGate;
}
class QSizeGrip;
class TUPXThread;

// The output pane's list of lines. The pane shows the list; inside a bulk update it is
// redrawn once, when the last update ends.
class TMemoLines {
public:
    explicit TMemoLines(QPlainTextEdit* view) : view_(view) {}
    void Clear();
    void Add(const std::string& line);
    void BeginUpdate() { ++updates_; }
    void EndUpdate();
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int i) const { return lines_[static_cast<size_t>(i)]; }
    const std::vector<std::string>& Strings() const { return lines_; }
    int RedrawCount() const { return redraws_; }

private:
    void Changed();
    QPlainTextEdit* view_;
    std::vector<std::string> lines_;
    int updates_ = 0;
    bool dirty_ = false;
    int redraws_ = 0;
};

class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent) : QPlainTextEdit(parent), Lines(this) {}
    TMemoLines Lines;
};

// A status bar of panels side by side; the last one reaches the right edge and holds the
// size grip.
class TStatusBar : public QWidget {
public:
    struct TStatusPanel {
        std::string Text;
        int Width = 50;
    };
    explicit TStatusBar(QWidget* parent);
    std::vector<TStatusPanel> Panels;
    void Update() { repaint(); }  // paint now, not at the next idle moment

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QSizeGrip* grip_;
};

// The open dialog: remembers its last confirmed choice and opens on its first file.
class TOpenDialog {
public:
    struct Entry {
        std::string name;
        std::vector<std::string> patterns;  // matched without regard to case
    };
    std::vector<Entry> Filter;
    std::string FileName;            // first file of the last confirmed choice
    std::vector<std::string> Files;  // full paths of the last confirmed choice
    // Shows the dialog; true when a choice was confirmed. Moves the current directory to
    // the folder of the chosen files.
    bool Execute(QWidget* owner);
    // The most the chosen names may take together, as the dialog's name buffer.
    static constexpr std::size_t NamesLimit = 65519;
};

// What a test replaces so that nothing blocks on a dialog, a sound or the keyboard.
struct TKelpraHooks {
    std::function<std::string()> ProgramFileName;
    std::function<void()> MessageBeep;
    // A modal message box: text, caption, with an error icon or none.
    std::function<void(QWidget* owner, const QString& text, const QString& caption, bool error)>
        MessageBox;
    // Runs the open dialog; returns the chosen full paths, or nothing when cancelled.
    std::function<bool(QWidget* owner, const TOpenDialog& dialog, std::vector<std::string>& files)>
        OpenFiles;
    std::function<bool()> ShiftHeld;
    TKelpraHooks();  // the real desktop
};
extern TKelpraHooks KelpraHooks;

class TKelpraMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TKelpraMain(QWidget* parent = nullptr);
    ~TKelpraMain() override;

    TStatusBar* StatusBar1;
    TMemo* Memo1;
    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* Exit1;
    QWidget* Panel1;
    QLineEdit* EditFileName1;
    QLabel* Label1;
    QPushButton* ButtonBrowse;
    TOpenDialog OpenDialog1;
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

    void StatusBar1Resize();
    void Exit1Click();
    void Compress1Click();
    void Panel1Resize();
    void Decompress1Click();
    void Test1Click();
    void List1Click();
    void Help1Click();
    void Version1Click();
    void License1Click();
    void ButtonBrowseClick();
    void FormCreate();
    void About1Click();
    void FormShow();
    void FormDestroy();
    void FormCloseQuery(bool& CanClose);
    // The full paths of the items dropped on the window, in their order.
    void WMDropFiles(const std::vector<std::string>& Items);

    void ShowStatus(int Index, const std::string& Text);

    // Window bounds as the settings file holds them: outer position and size.
    int Left() const;
    int Top() const;
    int Height() const;
    int Width() const;
    void SetLeft(int Value);
    void SetTop(int Value);
    void SetHeight(int Value);
    void SetWidth(int Value);

    bool FEditFileNameAdd = false;
    int FRunCount = 0;

    void DoCommand(const std::string& Option);
    void RunPacker(const std::string& CommandLine, const std::string& EchoLine);
    void PackerTerminated(TUPXThread* Sender);
    void LoadSettings();
    void SaveSettings();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddOutputLines(const std::string& Text);
    // The general error report: a box with the error's text and a full stop.
    void ShowException(const std::exception& error);
    std::string ProgramDirectory() const;

    std::shared_ptr<platform::UiGate> FGate;
    bool FShown = false;
    // Outer bounds as loaded, kept until the window manager's frame is known: loading
    // happens before the window is mapped, when the frame still counts as nothing.
    std::optional<QRect> FLoadedBounds;
    QSize FDesignSize;
    void KeepLoadedBounds();
};

extern TKelpraMain* KelpraMain;
