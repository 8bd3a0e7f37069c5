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
#include "core/line_list.h"
#include "core/open_dialog.h"
#include "rules/packer_command.h"
#include "rules/settings_path.h"

struct KelpraMainProbe;

namespace core {

class UiGate;

class TUPXThread;
struct RunResult;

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
    // The system's facts on which the settings file is chosen (rules::ChooseSettingsFiles):
    // whether a save can go beside the program, and the user's own settings folder.
    // Replaceable so tests can close a folder to a user that may write anywhere.
    std::function<bool(const std::string&)> SettingsFolderWritable;
    std::function<std::string()> UserSettingsFolder;

    // Event handlers, called by the front-end.
    void StatusBar1Resize();
    // Stops the run that is going, if any: the packer ends, and the run ends as stopped.
    void Stop1Click();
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

    // Runs an event handler so that an error that passes through it goes to the general
    // error report (one box, the same on both systems) instead of ending the program. A
    // front-end calls every handler this way. False when an error passed.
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

private:
    // Tests and benchmarks look at the window's state through it.
    friend struct ::KelpraMainProbe;

    // Sets a status panel; a non-empty status line is heard unless `heard` is false.
    void ShowStatus(int Index, const std::string& Text, bool heard = true);
    // What a run shows as it goes: the output's new lines and the status line, not heard.
    void ShowRunOutput(const std::vector<std::string>& Lines, const std::string& StatusText);
    // A refused command or choice: the reason on the status line, and the alert sound.
    void Refuse(const std::string& Text);
    // A command refused for its names: the pane shows the command and every name, the
    // status line the text and the first name.
    void RefuseNames(const char* Text, const std::vector<std::string>& Names, const std::string& EchoLine);
    // The general error report: a box with the error's text and a full stop.
    void ShowException(const std::exception& error);
    void DoCommand(const std::string& Option);
    // Runs: the packer's runs, one after another (more than one only where its names need
    // more than one command line).
    void RunPacker(const std::vector<rules::PackerInvocation>& Runs, const std::string& EchoLine);
    // The completion handler: the run's end, worded into the status line and the pane.
    void PackerTerminated(const RunResult& Result);
    void LoadSettings();
    void SaveSettings();
    void AddOutputLines(const std::string& Text);
    // Names chosen or dropped, into the field by the joining rule.
    void AddFileNames(const std::vector<std::string>& Names);
    // The program file's path as read at its first use; empty when it could not be read.
    const std::string& ProgramFile();
    std::string ProgramDirectory();
    // Where the settings are read from and saved to, chosen at the first use (the load at
    // start-up) and kept; nullopt where the program's own path is unknown.
    const std::optional<rules::SettingsFiles>& SettingsFiles();
    // Changes one bound, the other three as they are, as the system would show it.
    void SetBound(int rules::WindowBounds::*bound, int value);

    // State, as the window holds it.
    bool FEditFileNameAdd = false;
    // Whether a run is going (0 or 1): the one place that says so.
    int FRunCount = 0;
    // The worker of the run going, held to stop it; let go of at the run's end, or with
    // the window, its thread then keeping what the run still needs.
    std::unique_ptr<TUPXThread> FWorker;
    std::vector<core::StatusPanel> StatusPanels;  // panel 0 is the status line
    LineList MemoLines;
    TOpenDialog OpenDialog1;

    core::TKelpraView& FView;
    std::shared_ptr<core::UiGate> FGate;
    std::optional<std::string> FProgramFile;
    bool FSettingsChosen = false;
    std::optional<rules::SettingsFiles> FSettingsFiles;
    // Left and Top as loaded: saved again where the system cannot tell the position.
    std::optional<std::pair<int, int>> FLoadedPosition;
};

}  // namespace core
