#pragma once
// What the window's behaviour reads or changes on screen. Each front-end (one per
// toolkit) implements it over its own controls; the core (Main.h) never sees a control.
// Texts are UTF-8 (on Linux, a file name's bytes as the system holds them): a front-end
// converts them at this edge.

#include <optional>
#include <string>
#include <vector>

#include "rules/layout.h"
#include "rules/window_bounds.h"

namespace core {

struct StatusPanel {
    std::string Text;
    int Width = 50;
};

// The open dialog as the program sets it up: a filter of named pattern lists, and the
// first file of the last confirmed choice to open on.
struct OpenDialogSetup {
    struct Entry {
        std::string Name;
        std::vector<std::string> Patterns;  // matched without regard to case
        // Also every file the user may run, whatever its name (where programs are told by
        // their permission to run rather than by an extension).
        bool Executables = false;
    };
    std::vector<Entry> Filter;
    std::string FileName;
};

// What came of the open dialog: names chosen; cancelled (or the dialog failed); or a
// choice whose names need more than rules::kOpenDialogNamesLimit characters of its name
// buffer, which the system's dialog refuses.
enum class OpenDialogResult { Chosen, Cancelled, TooMany };

class TKelpraView {
public:
    virtual ~TKelpraView() = default;

    // The file-name field EditFileName1; none when it holds text the packer cannot be given
    // exactly (on Windows, a character outside the ANSI code page, in which it reads its
    // command line).
    virtual std::optional<std::string> FileNameText() = 0;
    virtual void SetFileNameText(const std::string& text) = 0;
    // The level slider TrackBar1, 1..10.
    virtual int TrackBarPosition() = 0;

    // The output pane Memo1: shows exactly these lines (one redraw). The first `kept` of
    // them are on screen already, as they are: a pane that only grew needs only the rest.
    virtual void ShowMemoLines(const std::vector<std::string>& lines, std::size_t kept) = 0;
    // The status bar StatusBar1: shows these panels and repaints before returning.
    virtual void PaintStatusBar(const std::vector<StatusPanel>& panels) = 0;
    // Tells assistive technology this text once, as it stands now: read late, it still
    // says the same, whatever the status line says by then. Nothing changes on screen.
    virtual void Announce(const std::string& text) = 0;
    virtual int StatusBarWidth() = 0;
    // The Command menu Command1 as a whole.
    virtual void SetCommandMenuEnabled(bool enabled) = 0;
    // The File menu's item Stop1, which stops a run.
    virtual void SetStopMenuEnabled(bool enabled) = 0;

    // Panel1's width and what its layout reads; and the layout applied to its controls.
    virtual rules::PanelLayoutInput MeasurePanel() = 0;
    virtual void ApplyPanelLayout(const rules::PanelLayout& layout) = 0;

    // The window's outer bounds (frame included), and the outer sizes the platform can
    // show at all.
    virtual rules::WindowBounds Bounds() = 0;
    virtual void SetBounds(const rules::WindowBounds& bounds) = 0;
    virtual rules::WindowSizeLimits SizeLimits() = 0;
    // Whether the system tells where the window is: a Wayland desktop places windows
    // itself and tells no program where (what Bounds() gives there as the position is no
    // place on the screen).
    virtual bool PositionKnown() { return true; }
    // The area each screen offers windows, and the height of the window's title bar.
    virtual std::vector<rules::WindowBounds> ScreenAreas() = 0;
    virtual int TitleBarHeight() = 0;

    // The system's default alert sound.
    virtual void AlertSound() = 0;
    // A modal box owned by the window with one OK button; an error icon or none.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption, bool error) = 0;
    // Shows the open dialog (several existing files); when Chosen, the chosen full paths
    // in the order the dialog reports them. A name the front-end cannot give as the system
    // holds it comes as the empty text.
    virtual OpenDialogResult ExecuteOpenDialog(const OpenDialogSetup& setup,
                                                std::vector<std::string>& files) = 0;
    // Whether Shift is down now, as the close request is handled.
    virtual bool ShiftHeld() = 0;
    // Makes the window's close request, which comes back as FormCloseQuery.
    virtual void Close() = 0;
};

}  // namespace core
