#include "win32/kelpra_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <functional>

#include "core/ui_gate.h"
#include "win32/announcer.h"
#include "win32/kelpra_ids.h"
#include "win32/open_dialog.h"
#include "win32/output_pane.h"
#include "win32/text.h"

using namespace kelpra_win32;

namespace {

// A call that a worker hands to the UI thread: a heap-allocated std::function in lParam.
constexpr UINT kRunCall = WM_APP + 1;

std::wstring WindowText(HWND control)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A control's rectangle in its parent's client coordinates.
RECT ControlRect(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void SetLeft(HWND control, int left)
{
    SetWindowPos(control, nullptr, left, ControlRect(control).top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetWidth(HWND control, int width)
{
    const RECT r = ControlRect(control);
    SetWindowPos(control, nullptr, 0, 0, std::max(0, width), r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT PixelFont(const std::string& face)
{
    return CreateFontW(-core::kForm.FontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Wide(face).c_str());
}

// The window class and styles of each kind of control. The panel has no window here: its
// controls are the window's own, and it stands at the client area's top left, so their
// rectangles are the same.
struct ControlClass {
    const wchar_t* name;
    DWORD style, exStyle;
};
ControlClass ClassOf(core::ControlKind kind, bool centred)
{
    switch (kind) {
    case core::ControlKind::Panel: break;
    case core::ControlKind::Label: return {WC_STATICW, DWORD(centred ? SS_CENTER : SS_LEFT), 0};
    case core::ControlKind::Edit: return {WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case core::ControlKind::Button: return {WC_BUTTONW, BS_PUSHBUTTON, 0};
    case core::ControlKind::TrackBar:
        return {TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH, 0};
    case core::ControlKind::Memo:
        return {WC_EDITW, WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE};
    case core::ControlKind::StatusBar:
        // Sized and placed by the window: at its design height whatever its font.
        return {STATUSCLASSNAMEW, SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0};
    }
    return {nullptr, 0, 0};
}

// Calls handed over by a worker run in the window procedure; also while a modal box, the
// open dialog or a menu runs its own message loop.
std::shared_ptr<core::UiGate> OpenUiGate(HWND window)
{
    return core::UiGate::Open([window](std::function<void()> call) {
        auto* posted = new std::function<void()>(std::move(call));
        if (!PostMessageW(window, kRunCall, 0, reinterpret_cast<LPARAM>(posted))) delete posted;
    });
}

}  // namespace

// --- the window --------------------------------------------------------------------------

TKelpraWindow::TKelpraWindow(HINSTANCE instance) : FInstance(instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    FFont = PixelFont(core::kForm.Font);
    FMemoFont = PixelFont(core::kForm.FixedFont);
    MainMenu1 = MakeMenus();

    // The client area at its design size and position; not shown yet.
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT outer{0, 0, core::kForm.ClientWidth, core::kForm.ClientHeight};
    AdjustWindowRectEx(&outer, style, TRUE, 0);
    CreateWindowExW(0, kWindowClass, Wide(core::kForm.Caption).c_str(), style,
                    core::kForm.Left, core::kForm.Top, outer.right - outer.left,
                    outer.bottom - outer.top, nullptr, MainMenu1, instance, this);

    FKelpra = std::make_unique<core::TKelpraMain>(*this, OpenUiGate(Handle));
    DragAcceptFiles(Handle, TRUE);
    ClientResized();
}

TKelpraWindow::~TKelpraWindow()
{
    if (Handle) DestroyWindow(Handle);
    DeleteObject(FFont);
    DeleteObject(FMemoFont);
}

void TKelpraWindow::CreateControls()
{
    // Creation order is the order of Tab and of mnemonics: a label's mnemonic moves the
    // focus to the control that follows it.
    for (std::size_t i = 0; i < core::kControlCount; ++i) FControls[i] = MakeControl(i);
    for (int i = 0; i < rules::kSliderCaptionCount; ++i)
        FSliderCaptions[i] = Control(core::kSliderCaptions[i]);

    StatusBar1 = Control("StatusBar1");
    Memo1 = Control("Memo1");
    EditFileName1 = Control("EditFileName1");
    ButtonBrowse = Control("ButtonBrowse");
    TrackBar1 = Control("TrackBar1");

    SendMessageW(EditFileName1, EM_SETLIMITTEXT, 0, 0);  // the most an edit control holds
    const core::TrackBarSettings& slider = core::kTrackBar1;
    SendMessageW(TrackBar1, TBM_SETRANGE, FALSE, MAKELPARAM(slider.Min, slider.Max));
    SendMessageW(TrackBar1, TBM_SETTICFREQ, 1, 0);
    SendMessageW(TrackBar1, TBM_SETLINESIZE, 0, slider.LineSize);
    SendMessageW(TrackBar1, TBM_SETPAGESIZE, 0, slider.PageSize);
    SendMessageW(TrackBar1, TBM_SETTHUMBLENGTH, slider.ThumbLength, 0);
    SendMessageW(TrackBar1, TBM_SETPOS, TRUE, slider.Position);
    PreparePane(Memo1);
    FFocus = EditFileName1;
}

HWND TKelpraWindow::MakeControl(std::size_t index)
{
    const core::ControlDescription& d = core::kControls[index];
    const ControlClass kind = ClassOf(d.Kind, d.Centred);
    if (!kind.name) return nullptr;
    const std::wstring caption = Wide(d.Caption);
    HFONT font = d.Font == core::FontKind::Window ? FFont
                 : d.Font == core::FontKind::Fixed ? FMemoFont
                                                    : nullptr;
    int width = d.Bounds.Width, height = d.Bounds.Height;
    if (d.Kind == core::ControlKind::Label) {
        // As large as its text in its font.
        RECT size{0, 0, 0, 0};
        HDC dc = GetDC(Handle);
        HGDIOBJ old = SelectObject(dc, font);
        DrawTextW(dc, caption.c_str(), -1, &size, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, old);
        ReleaseDC(Handle, dc);
        width = size.right;
        height = size.bottom;
    }
    HWND control = CreateWindowExW(
        kind.exStyle, kind.name, caption.c_str(),
        WS_CHILD | WS_VISIBLE | kind.style | (d.TabStop ? WS_TABSTOP : 0), d.Bounds.Left,
        d.Bounds.Top, width, height, Handle,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(index))), FInstance, nullptr);
    if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

HMENU TKelpraWindow::MakeMenus()
{
    HMENU bar = CreateMenu();
    HMENU menu = nullptr;
    for (std::size_t i = 0; i < core::kMenuCount; ++i) {
        const core::MenuDescription& d = core::kMenus[i];
        switch (d.Kind) {
        case core::MenuKind::Menu:
            menu = CreatePopupMenu();
            AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), Wide(d.Caption).c_str());
            break;
        case core::MenuKind::Item:
            AppendMenuW(menu, MF_STRING, CommandId(i), Wide(d.Caption).c_str());
            break;
        case core::MenuKind::Separator:
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            break;
        }
    }
    return bar;
}

int TKelpraWindow::Run(int showCommand)
{
    FKelpra->HandleEvent([this] { FKelpra->FormShow(); });
    ShowWindow(Handle, showCommand);
    UpdateWindow(Handle);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab between the controls and the labels' mnemonics, as in a dialog.
        if (IsDialogMessageW(Handle, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    ShutDown();
    DestroyWindow(Handle);
    return 0;
}

void TKelpraWindow::ShutDown()
{
    if (FShutDown) return;
    FShutDown = true;
    ShowWindow(Handle, SW_HIDE);
    // Closes the gate: nothing handed over runs from here on.
    FKelpra->HandleEvent([this] { FKelpra->FormDestroy(); });
    // Calls still queued are let go unrun; their workers were let go by the gate.
    MSG message;
    while (PeekMessageW(&message, Handle, kRunCall, kRunCall, PM_REMOVE))
        delete reinterpret_cast<std::function<void()>*>(message.lParam);
}

LRESULT CALLBACK TKelpraWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TKelpraWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->Handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TKelpraWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->Handle = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No error may pass through the system's frames: it goes to the general error report.
    if (!self->FKelpra) return self->HandleMessage(message, wParam, lParam);
    LRESULT result = 0;
    self->FKelpra->HandleEvent([&] { result = self->HandleMessage(message, wParam, lParam); });
    return result;
}

LRESULT TKelpraWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        CreateControls();
        return 0;
    case kRunCall: {
        std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lParam));
        (*call)();
        return 0;
    }
    case WM_SIZE:
        // A minimized window keeps its layout for when it comes back.
        if (FKelpra && wParam != SIZE_MINIMIZED) ClientResized();
        return 0;
    case WM_COMMAND:
        if (lParam == 0 && HIWORD(wParam) == 0 && LOWORD(wParam) >= kFirstCommandId)
            core::MenuClick(*FKelpra, LOWORD(wParam) - kFirstCommandId);
        else if (reinterpret_cast<HWND>(lParam) == ButtonBrowse && HIWORD(wParam) == BN_CLICKED)
            FKelpra->ButtonBrowseClick();
        return 0;  // IDOK and IDCANCEL (Enter, Escape) do nothing
    case WM_DROPFILES:
        DropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;  // a run in progress holds up no logoff, as it holds up no close
    case WM_ENDSESSION:
        // The session ends: the process goes once this returns, without the message
        // loop's end. Save as a normal exit does.
        if (wParam) ShutDown();
        return 0;
    case WM_CLOSE: {
        bool CanClose = true;
        FKelpra->FormCloseQuery(CanClose);
        if (CanClose) PostQuitMessage(0);
        return 0;
    }
    case WM_ACTIVATE:
        // The focus goes back where it was when the window was left.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(Handle, focus)) FFocus = focus;
        } else if (FFocus) {
            SetFocus(FFocus);
        }
        return 0;
    case WM_SETFOCUS:
        if (FFocus) SetFocus(FFocus);
        return 0;
    case WM_NEXTDLGCTL: {
        // What a dialog's own procedure does: the dialog keyboard handling moves the focus
        // this way for a label's mnemonic (to the label, then on to the next tab stop).
        HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(Handle, GetFocus(), wParam != 0);
        if (!next) return 0;
        SetFocus(next);
        if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessageW(next, EM_SETSEL, 0, -1);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        // The read-only pane keeps the colours of a text field.
        if (reinterpret_cast<HWND>(lParam) == Memo1) return PaneColours(reinterpret_cast<HDC>(wParam));
        break;
    }
    return DefWindowProcW(Handle, message, wParam, lParam);
}

void TKelpraWindow::ClientResized()
{
    RECT client;
    GetClientRect(Handle, &client);
    const int width = client.right, height = client.bottom;
    MoveWindow(Memo1, 0, kPanelHeight, width, std::max(0, height - kPanelHeight - kStatusBarHeight),
               TRUE);
    MoveWindow(StatusBar1, 0, height - kStatusBarHeight, width, kStatusBarHeight, TRUE);
    // The panel and the status bar have fixed heights: only a new width concerns them.
    if (width == FClientWidth) return;
    FClientWidth = width;
    FKelpra->Panel1Resize();
    FKelpra->StatusBar1Resize();
}

void TKelpraWindow::DropFiles(HDROP drop)
{
    std::vector<std::string> items;
    {
        struct Finish {
            HDROP drop;
            ~Finish() { DragFinish(drop); }
        } finish{drop};
        // The true names, wide; one the code page cannot hold is marked as not taken,
        // never replaced by a look-alike or by its short name.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            const UINT length = DragQueryFileW(drop, i, nullptr, 0);
            std::wstring name(length + 1, L'\0');
            name.resize(DragQueryFileW(drop, i, name.data(), length + 1));
            items.push_back(PackerText(name).value_or(""));
        }
    }
    FKelpra->WMDropFiles(items);
}

// --- TKelpraView -------------------------------------------------------------------------

std::optional<std::string> TKelpraWindow::FileNameText() { return PackerText(WindowText(EditFileName1)); }

void TKelpraWindow::SetFileNameText(const std::string& text)
{
    SetWindowTextW(EditFileName1, Wide(text).c_str());
}

int TKelpraWindow::TrackBarPosition()
{
    return static_cast<int>(SendMessageW(TrackBar1, TBM_GETPOS, 0, 0));
}

void TKelpraWindow::Announce(const std::string& text)
{
    if (!FAnnouncer) FAnnouncer = std::make_unique<Announcer>(Handle);
    FAnnouncer->Announce(Wide(text));
}

void TKelpraWindow::SetCommandMenuEnabled(bool enabled)
{
    // Its place on the menu bar: the menus before it.
    const std::size_t command = core::MenuIndex(core::kCommandMenu);
    UINT position = 0;
    for (std::size_t i = 0; i < command; ++i) position += core::kMenus[i].Kind == core::MenuKind::Menu;
    EnableMenuItem(MainMenu1, position, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    // Only the bar is painted again, with the window's next paint, as the pane is: a run's
    // start and end are then each painted in one go. DrawMenuBar would change the window's
    // frame, which Wine answers by measuring and painting the whole frame before it returns.
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (!GetMenuBarInfo(Handle, OBJID_MENU, 0, &bar)) {
        DrawMenuBar(Handle);
        return;
    }
    MapWindowPoints(HWND_DESKTOP, Handle, reinterpret_cast<POINT*>(&bar.rcBar), 2);
    RedrawWindow(Handle, &bar.rcBar, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

void TKelpraWindow::SetStopMenuEnabled(bool enabled)
{
    // An item of a drop-down menu: drawn as the menu opens.
    EnableMenuItem(MainMenu1, CommandId(core::MenuIndex("Stop1")),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

rules::PanelLayoutInput TKelpraWindow::MeasurePanel()
{
    auto width = [](HWND control) {
        const RECT r = ControlRect(control);
        return static_cast<int>(r.right - r.left);
    };
    rules::PanelLayoutInput in;
    in.panelWidth = FClientWidth;
    in.editLeft = ControlRect(EditFileName1).left;
    in.buttonWidth = width(ButtonBrowse);
    for (int i = 0; i < rules::kSliderCaptionCount; ++i) in.captionWidths[i] = width(FSliderCaptions[i]);
    return in;
}

void TKelpraWindow::ApplyPanelLayout(const rules::PanelLayout& out)
{
    SetWidth(EditFileName1, out.editWidth);
    SetLeft(ButtonBrowse, out.buttonLeft);
    SetWidth(TrackBar1, out.trackBarWidth);
    for (int i = 0; i < rules::kSliderCaptionCount; ++i) SetLeft(FSliderCaptions[i], out.captionLefts[i]);
}

void TKelpraWindow::AlertSound() { ::MessageBeep(0); }

void TKelpraWindow::ShowMessageBox(const std::string& text, const std::string& caption, bool error)
{
    MessageBoxW(Handle, Wide(text).c_str(), Wide(caption).c_str(),
                MB_OK | (error ? MB_ICONERROR : 0));
}

core::OpenDialogResult TKelpraWindow::ExecuteOpenDialog(const core::OpenDialogSetup& setup,
                                                         std::vector<std::string>& files)
{
    return ::ExecuteOpenDialog(Handle, setup, files);
}

bool TKelpraWindow::ShiftHeld() { return GetKeyState(VK_SHIFT) & 0x8000; }

void TKelpraWindow::Close() { SendMessageW(Handle, WM_CLOSE, 0, 0); }
