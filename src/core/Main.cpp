#include "core/Main.h"

#include <tuple>

#include "core/UPXThrd.h"
#include "core/run_texts.h"
#include "core/texts.h"
#include "core/ui_gate.h"
#include "platform/packer_arguments.h"
#include "platform/system.h"
#include "platform/ini_file.h"
#include "platform/settings_file.h"
#include "rules/packer_command.h"
#include "rules/file_names.h"
#include "rules/file_path.h"
#include "rules/output_lines.h"
#include "rules/settings_path.h"

namespace core {

namespace {

const char kSection[] = "Main";

// Holds the pane's redraw until the end of the scope, also when adding lines fails.
struct BulkUpdate {
    LineList& lines;
    explicit BulkUpdate(LineList& l) : lines(l) { lines.BeginUpdate(); }
    ~BulkUpdate() { lines.EndUpdate(); }
};

}  // namespace

// --- the window --------------------------------------------------------------------------

TKelpraMain::TKelpraMain(core::TKelpraView& view, std::shared_ptr<core::UiGate> gate)
    : ProgramFileName(platform::ProgramFileName),
      SettingsFolderWritable(platform::SettingsFolderWritable),
      UserSettingsFolder(platform::UserSettingsFolder),
      StatusPanels(2),
      MemoLines(view),
      FView(view),
      FGate(std::move(gate))
{
    OpenDialog1.Setup.Filter = {{kFilterPrograms, {"*.EXE", "*.DLL"}, platform::ProgramsByPermission()}};
    // Where programs are told by their permission, not by an extension, the rest of the
    // files are one filter away.
    if (platform::ProgramsByPermission()) OpenDialog1.Setup.Filter.push_back({kFilterAllFiles, {"*"}});
    FormCreate();
}

TKelpraMain::~TKelpraMain() { FGate->Close(); }

void TKelpraMain::FormCreate()
{
    FRunCount = 0;
    FView.SetStopMenuEnabled(false);
}

void TKelpraMain::ShowException(const std::exception& error)
{
    // Titled as the window is, whatever the program file is called. The settings file's
    // errors are worded here; any other error gives its own text.
    std::string text = error.what();
    if (const auto* write = dynamic_cast<const platform::IniWriteError*>(&error))
        text = CannotWriteText(write->path(), write->reason());
    else if (const auto* large = dynamic_cast<const platform::IniTooLargeError*>(&error))
        text = TooLargeText(large->path());
    FView.ShowMessageBox(text + ".", kAboutCaption, true);
}

void TKelpraMain::ShowStatus(int Index, const std::string& Text, bool heard)
{
    auto& panel = StatusPanels.at(static_cast<size_t>(Index));
    std::string text = " " + Text;
    if (panel.Text != text) panel.Text = std::move(text);
    FView.PaintStatusBar(StatusPanels);
    // Each thing the line says is heard, also when said again; a cleared line is not.
    if (heard && Index == 0 && !Text.empty()) FView.Announce(Text);
}

void TKelpraMain::ShowRunOutput(const std::vector<std::string>& Lines, const std::string& StatusText)
{
    if (!Lines.empty()) {
        BulkUpdate update(MemoLines);
        for (const std::string& line : Lines) MemoLines.Add(line);
    }
    // Read on the status line when asked for, never said on every change.
    ShowStatus(0, StatusText, false);
}

void TKelpraMain::Refuse(const std::string& Text)
{
    ShowStatus(0, Text);
    FView.AlertSound();
}

void TKelpraMain::Exit1Click() { FView.Close(); }

void TKelpraMain::Stop1Click()
{
    if (FRunCount == 0) return;
    FWorker->Stop();
    // Asked once; the end of the run says when it has stopped.
    FView.SetStopMenuEnabled(false);
}

void TKelpraMain::About1Click()
{
    // Where the settings are kept, as a user who looks for the file needs to know.
    const auto& files = SettingsFiles();
    FView.ShowMessageBox(files ? std::string(kAboutText) + "\n" + kAboutSettingsFile + files->write
                               : std::string(kAboutText),
                         kAboutCaption, false);
}

// --- commands ----------------------------------------------------------------------------

// Each item passes its command's option; the table of commands says the rest.
void TKelpraMain::Compress1Click() { DoCommand(rules::kCompress.option); }
void TKelpraMain::Decompress1Click() { DoCommand(rules::kDecompress.option); }
void TKelpraMain::Test1Click() { DoCommand(rules::kTest.option); }
void TKelpraMain::List1Click() { DoCommand(rules::kList.option); }
void TKelpraMain::License1Click() { DoCommand(rules::kLicense.option); }
void TKelpraMain::Help1Click() { DoCommand(rules::kHelp.option); }
void TKelpraMain::Version1Click() { DoCommand(rules::kVersion.option); }

const std::string& TKelpraMain::ProgramFile()
{
    if (!FProgramFile) FProgramFile = ProgramFileName ? ProgramFileName() : std::string();
    return *FProgramFile;
}

std::string TKelpraMain::ProgramDirectory()
{
    return rules::ExtractFilePath(ProgramFile(), platform::NativePathSyntax());
}

void TKelpraMain::DoCommand(const std::string& Option)
{
    if (ProgramFile().empty()) {
        // No folder to take the packer from: never the current one in its place.
        Refuse(kProgramPathUnknown);
        return;
    }
    ShowStatus(0, "");
    const std::optional<std::string> fieldText = FView.FileNameText();
    if (!fieldText && rules::CommandTakesFiles(Option)) {
        // Never another name in its place: the command is refused.
        Refuse(kNameNotGivable);
        return;
    }
    const rules::PackerCommand command = rules::ComposeCommand(
        Option, fieldText.value_or(""), FView.TrackBarPosition(), ProgramDirectory());
    if (command.refused) {
        Refuse(kAskFileName);
        return;
    }
    // Patterns are expanded here, so that a name the packer would get as another one
    // refuses the command before anything is sent; in the folder the dialog chose last,
    // which the runs carry to the packer.
    const platform::PackerRuns runs = platform::PackerRunsFor(command, OpenDialog1.WorkingFolder());
    if (runs.refusal != platform::PackerRuns::Refusal::None) {
        RefuseNames(runs.refusal == platform::PackerRuns::Refusal::NoMatch ? kNoMatchFirst
                                                                           : kNameNotGivableFirst,
                    runs.refused, command.echoLine);
        return;
    }
    RunPacker(runs.runs, command.echoLine);
}

void TKelpraMain::RefuseNames(const char* Text, const std::vector<std::string>& Names,
                              const std::string& EchoLine)
{
    if (FRunCount >= 1) return;  // the pane is the run's
    // The pane is this command's: the refused command, then every name that refused it.
    {
        BulkUpdate update(MemoLines);
        MemoLines.Clear();
        MemoLines.Add(">" + EchoLine);
        MemoLines.Add("");
        for (const std::string& name : Names) MemoLines.Add(name);
    }
    Refuse(Text + Names.front());
}

void TKelpraMain::RunPacker(const std::vector<rules::PackerInvocation>& Runs, const std::string& EchoLine)
{
    if (FRunCount >= 1) return;
    // The worker first, so that the packer starts while the pane and the menu are being
    // prepared: the worker's reports reach the window only once this step has returned.
    ++FRunCount;
    bool started = true;
    try {
        FWorker = std::make_unique<TUPXThread>(
            Runs, FGate,
            [this] { ShowStatus(0, kStatusRunning); },
            [this](const RunResult& Result) { PackerTerminated(Result); },
            [this](const std::vector<std::string>& Lines, const RunProgress& Progress) {
                ShowRunOutput(Lines, RunningStatusText(Progress.seconds, Progress.progress, Progress.position));
            });
    } catch (const std::exception&) {
        // No thread could be made: no completion will follow.
        --FRunCount;
        started = false;
    }
    // One redraw for the three changes: nothing is painted between them anyway.
    MemoLines.BeginUpdate();
    MemoLines.Clear();
    MemoLines.Add(">" + EchoLine);
    MemoLines.Add("");
    MemoLines.EndUpdate();
    if (started) {
        FView.SetCommandMenuEnabled(false);
        FView.SetStopMenuEnabled(true);
    } else
        ShowStatus(0, kStatusStartFailed);
}

void TKelpraMain::PackerTerminated(const RunResult& Result)
{
    --FRunCount;
    // Its thread lets go of it once this returns.
    FWorker.reset();
    // Heard unless blank: how the run ended, when that was not well.
    ShowStatus(0, Result.startFailed ? std::string(kStatusStartFailed)
                                     : EndStatusText(Result.end, TUPXThread::OutputLimit));
    {
        // The rest of the output (its lines came as the packer printed them), then the
        // packer's error lines, then why it could not start (only one
        // of the three parts is there then), then what was left out and how the packer
        // ended when that was abnormal, shown with one redraw.
        BulkUpdate update(MemoLines);
        for (const std::string& line : Result.outputLinesLeft) MemoLines.Add(line);
        AddOutputLines(Result.errorOutput);
        AddOutputLines(Result.startError);
        for (const std::string& line : EndLines(Result.end, TUPXThread::OutputLimit, Result.recovered))
            MemoLines.Add(line);
    }
    FView.SetCommandMenuEnabled(true);
    FView.SetStopMenuEnabled(false);
    // A run that ended well leaves the line blank, which is not heard: its end is said
    // apart. Any other end was heard as the status line said it above.
    if (StatusPanels[0].Text == " ") FView.Announce(kAnnounceFinished);
}

void TKelpraMain::AddOutputLines(const std::string& Text)
{
    BulkUpdate update(MemoLines);
    for (const auto& line : rules::SplitLines(Text)) MemoLines.Add(line);
}

// --- layout ------------------------------------------------------------------------------

void TKelpraMain::Panel1Resize() { FView.ApplyPanelLayout(rules::ComputePanelLayout(FView.MeasurePanel())); }

void TKelpraMain::StatusBar1Resize()
{
    std::vector<int> others;
    for (size_t i = 1; i < StatusPanels.size(); ++i) others.push_back(StatusPanels[i].Width);
    StatusPanels[0].Width = rules::StatusLineWidth(FView.StatusBarWidth(), others);
    FView.PaintStatusBar(StatusPanels);
}

// --- file names --------------------------------------------------------------------------

void TKelpraMain::ButtonBrowseClick()
{
    switch (OpenDialog1.Execute(FView)) {
    case core::OpenDialogResult::Cancelled:
        return;
    case core::OpenDialogResult::TooMany:
        // Nothing of the choice is taken, and the user is told why.
        Refuse(kTooManyChosen);
        return;
    case core::OpenDialogResult::Chosen:
        break;
    }
    if (OpenDialog1.Files.empty()) return;
    AddFileNames(OpenDialog1.Files);
}

void TKelpraMain::WMDropFiles(const std::vector<std::string>& Items)
{
    if (Items.empty()) return;
    AddFileNames(Items);
}

void TKelpraMain::AddFileNames(const std::vector<std::string>& Names)
{
    // A name the packer would get as another name (or as two) is left out, and said so.
    rules::FieldFileNames names = rules::SortFileNamesForField(Names);
    if (!names.taken.empty()) {
        const std::optional<std::string> fieldText = FView.FileNameText();
        if (fieldText || !FEditFileNameAdd)
            FView.SetFileNameText(
                rules::JoinFileNames(fieldText.value_or(""), FEditFileNameAdd, names.taken));
        else  // the field's own text cannot be carried: appending would change it
            names.leftOut += names.taken.size();
    }
    if (names.leftOut > 0) {
        Refuse(kNameNotGivable);
    }
}

// --- settings ----------------------------------------------------------------------------

void TKelpraMain::FormShow()
{
    if (ProgramFile().empty()) {
        // Said once, here; commands and the settings are refused from now on.
        FView.ShowMessageBox(kProgramPathUnknown, kAboutCaption, true);
        return;
    }
    LoadSettings();
}

void TKelpraMain::FormDestroy()
{
    // From here on no worker reaches the window; a run still going is left to itself.
    FGate->Close();
    SaveSettings();
}

void TKelpraMain::FormCloseQuery(bool& CanClose)
{
    if (FView.ShiftHeld()) {
        SaveSettings();
        CanClose = false;
    }
}

void TKelpraMain::SetBound(int rules::WindowBounds::*bound, int value)
{
    rules::WindowBounds bounds = FView.Bounds();
    bounds.*bound = value;
    FView.SetBounds(rules::FitWindowSize(bounds, FView.SizeLimits()));
}

const std::optional<rules::SettingsFiles>& TKelpraMain::SettingsFiles()
{
    if (!FSettingsChosen && !ProgramFile().empty()) {
        rules::SettingsPlaces places;
        places.beside = rules::SettingsPathFor(ProgramFile(), platform::NativePathSyntax());
        places.besideWritable = SettingsFolderWritable(places.beside);
        // The user's folder is asked only where it is needed.
        if (!places.besideWritable)
            places.user = rules::UserSettingsPath(UserSettingsFolder(), platform::NativePathSyntax());
        places.userExists = !places.user.empty() && platform::SettingsFileExists(places.user);
        FSettingsFiles = rules::ChooseSettingsFiles(places);
    }
    FSettingsChosen = true;
    return FSettingsFiles;
}

void TKelpraMain::LoadSettings()
{
    if (!SettingsFiles()) return;  // no settings file beside an unknown program
    platform::TIniFile ini(SettingsFiles()->read);
    using B = rules::WindowBounds;
    const int left = ini.ReadInteger(kSection, "Left", FView.Bounds().left);
    SetBound(&B::left, left);
    const int top = ini.ReadInteger(kSection, "Top", FView.Bounds().top);
    SetBound(&B::top, top);
    FLoadedPosition.emplace(left, top);
    SetBound(&B::height, ini.ReadInteger(kSection, "Height", FView.Bounds().height));
    SetBound(&B::width, ini.ReadInteger(kSection, "Width", FView.Bounds().width));
    // A size too small to show the input row, the slider and a line of the pane (Height=0)
    // is raised to one that does.
    const rules::WindowBounds read = FView.Bounds();
    const rules::WindowBounds usable = rules::KeepUsableSize(read, FView.SizeLimits());
    if (usable != read) FView.SetBounds(usable);
    // Bounds saved on a screen that is gone or smaller now, or a window grown with a large
    // font: wholly on the screen where it fits, else where the user can reach it.
    const rules::WindowBounds loaded = FView.Bounds();
    const rules::WindowBounds onScreen =
        rules::KeepOnScreen(loaded, FView.ScreenAreas(), FView.TitleBarHeight());
    if (onScreen != loaded) FView.SetBounds(onScreen);
    FEditFileNameAdd = ini.ReadBool(kSection, "EditFileNameAdd", false);
}

void TKelpraMain::SaveSettings()
{
    if (!SettingsFiles()) return;  // said at start-up
    const std::string& path = SettingsFiles()->write;
    platform::TIniFile ini(path);
    rules::WindowBounds bounds = FView.Bounds();
    // A position the system does not tell would overwrite the one saved in a session
    // that tells it (X11 and Wayland sessions share the file).
    if (!FView.PositionKnown() && FLoadedPosition)
        std::tie(bounds.left, bounds.top) = *FLoadedPosition;
    ini.WriteInteger(kSection, "Left", bounds.left);
    ini.WriteInteger(kSection, "Top", bounds.top);
    ini.WriteInteger(kSection, "Height", bounds.height);
    ini.WriteInteger(kSection, "Width", bounds.width);
    ini.WriteBool(kSection, "EditFileNameAdd", FEditFileNameAdd);
    // The user's own folder may not be there yet; where it cannot be made, the save says
    // that the file cannot be written.
    platform::MakeSettingsFolder(path);
    ini.UpdateFile();
}

}  // namespace core
