#pragma once
// The main window's behaviour: the run control, the commands, the status line, the
// settings, file-name entry by dialog and drop, and the layout rules applied on resize.
// It holds the window's state and reaches the screen only through its front-end's
// TKelpraView; no toolkit is seen here. A front-end forwards each event to the handler
// of the same name.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/kelpra_view.h"
#include "kelpra_version.h"
#include "rules/packer_command.h"

namespace core {

class UiGate;

class TUPXThread;

// The output pane's list of lines. Inside a bulk update the pane is redrawn once, when
// the last update ends.
class TMemoLines {
public:
    explicit TMemoLines(core::TKelpraView& view) : view_(view) {}
    void Clear();
    void Add(const std::string& line);
    void BeginUpdate() { ++updates_; }
    void EndUpdate();
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::vector<std::string>& Strings() const { return lines_; }

private:
    void Changed();
    core::TKelpraView& view_;
    std::vector<std::string> lines_;
    int updates_ = 0;
    bool dirty_ = false;
    std::size_t kept_ = 0;  // lines on screen, unchanged since the last redraw
};

// The open dialog: its setup, and the last confirmed choice.
class TOpenDialog {
public:
    core::TOpenDialogSetup Setup;    // Setup.FileName: first file of the last choice
    std::vector<std::string> Files;  // full paths of the last confirmed choice
    // Shows the dialog. A confirmed choice is kept in Files and moves the current
    // directory to the folder of the chosen files; otherwise nothing changes.
    core::TOpenDialogResult Execute(core::TKelpraView& view);
    // The dialog's name buffer: what a choice may take (rules::OpenDialogNamesLength).
    static constexpr std::size_t NamesLimit = 65519;
};

class TKelpraMain {
public:
    // gate: how the workers of this window reach the UI thread. Runs FormCreate.
    TKelpraMain(core::TKelpraView& view, std::shared_ptr<core::UiGate> gate);
    // Lets go of any run still going (it is neither waited for nor stopped).
    ~TKelpraMain();
    TKelpraMain(const TKelpraMain&) = delete;
    TKelpraMain& operator=(const TKelpraMain&) = delete;

    // Where the running program file is, or the empty text when the system cannot say;
    // replaceable so tests can put the program elsewhere. Asked once, at the first use
    // (start-up): a program file replaced or moved while the program runs moves neither
    // its packer nor its settings.
    std::function<std::string()> ProgramFileName;

    // Event handlers, called by the front-end.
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
    // First step of the window's destruction: no worker reaches the window any more,
    // then the settings are saved.
    void FormDestroy();
    void FormCloseQuery(bool& CanClose);
    // The full paths of the items dropped on the window, in their order; the empty text
    // for one the front-end could not take as the system holds it.
    void WMDropFiles(const std::vector<std::string>& Items);

    void ShowStatus(int Index, const std::string& Text);

    // State, as the window holds it.
    bool FEditFileNameAdd = false;
    int FRunCount = 0;
    std::vector<core::TStatusPanel> StatusPanels;  // panel 0 is the status line
    TMemoLines MemoLines;
    TOpenDialog OpenDialog1;

    void DoCommand(const std::string& Option);
    void RunPacker(const rules::PackerInvocation& Command, const std::string& EchoLine);
    void PackerTerminated(TUPXThread* Sender);
    void LoadSettings();
    void SaveSettings();

    // Runs an event handler as the application's message loop does: an error that passes
    // through it goes to the general error report. A front-end calls every handler this
    // way. False when an error passed.
    template <class Handler>
    bool HandleEvent(Handler&& handler)
    {
        try {
            handler();
            return true;
        } catch (const std::exception& error) {
            ShowException(error);
            return false;
        }
    }

    // The general error report: a box with the error's text and a full stop.
    void ShowException(const std::exception& error);

private:
    void AddOutputLines(const std::string& Text);
    // Names chosen or dropped, into the field by the joining rule.
    void AddFileNames(const std::vector<std::string>& Names);
    // The program file's path as read at its first use; empty when it could not be read.
    const std::string& ProgramFile();
    std::string ProgramDirectory();
    // Changes one bound, the other three as they are, as the system would show it.
    void SetBound(int rules::WindowBounds::*bound, int value);

    core::TKelpraView& FView;
    std::shared_ptr<core::UiGate> FGate;
    std::optional<std::string> FProgramFile;
    // Left and Top as loaded: saved again where the system cannot tell the position.
    std::optional<std::pair<int, int>> FLoadedPosition;
};

// Texts of the window.
inline constexpr char kAskFileName[] = "ファイル名を指定してください。";
inline constexpr char kNameNotGivable[] = "upxに渡せないファイル名があります。";
inline constexpr char kTooManyChosen[] = "選択したファイルが多すぎます。";
// Without the program's own path there is no packer beside it and no settings file.
inline constexpr char kProgramPathUnknown[] = "プログラムの場所を読み取れません。";
inline constexpr char kAboutText[] = "Kelpra Version " KELPRA_VERSION_SHORT " (C) 2026 Kelpra developers";
inline constexpr char kAboutCaption[] = "Kelpra";

}  // namespace core
