#include "win32/KelpraWindow.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <functional>

#include "core/ui_gate.h"
#include "win32/KelpraIds.h"

using namespace kelpra_win32;

namespace {

// A call that a worker hands to the UI thread: a heap-allocated std::function in lParam.
constexpr UINT kRunCall = WM_APP + 1;

constexpr int kPanelHeight = 105;
constexpr int kStatusBarHeight = 19;

// Texts cross into the controls here and only here.
std::wstring Wide(const std::string& bytes, UINT codePage = CP_ACP)
{
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), n);
    return text;
}

// No best-fit look-alikes: a character the code page lacks becomes '?', which names no
// other file.
std::string Ansi(const std::wstring& text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr,
                                      0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(), n,
                        nullptr, nullptr);
    return bytes;
}

// The program's own texts as the core holds them (the status line, the dialog's filter).
std::wstring ProgramText(const std::string& bytes) { return Wide(bytes, KELPRA_TEXT_CODEPAGE); }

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

HFONT PixelFont(const wchar_t* face)
{
    return CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

HWND MakeControl(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style,
                 DWORD exStyle, int left, int top, int width, int height, int id, HFONT font)
{
    HWND control = CreateWindowExW(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, left,
                                   top, width, height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                                   nullptr);
    if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// A read-only multi-line edit wants every key for itself, Tab included; the pane passes
// Tab, Enter and Escape on so that the focus can leave it.
LRESULT CALLBACK PaneProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                          UINT_PTR, DWORD_PTR)
{
    if (message == WM_GETDLGCODE)
        return DefSubclassProc(control, message, wParam, lParam) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    return DefSubclassProc(control, message, wParam, lParam);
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

    FFont = PixelFont(L"ＭＳ Ｐゴシック");
    FMemoFont = PixelFont(L"ＭＳ ゴシック");

    MainMenu1 = CreateMenu();
    HMENU file1 = CreatePopupMenu();
    AppendMenuW(file1, MF_STRING, kExit1, L"終了(&X)");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(file1), L"ファイル(&F)");
    HMENU command1 = CreatePopupMenu();
    AppendMenuW(command1, MF_STRING, kCompress1, L"圧縮(&C)");
    AppendMenuW(command1, MF_STRING, kDecompress1, L"復元(&D)");
    AppendMenuW(command1, MF_STRING, kTest1, L"検査(&T)");
    AppendMenuW(command1, MF_STRING, kList1, L"一覧(&L)");
    AppendMenuW(command1, MF_SEPARATOR, 0, nullptr);  // N1
    AppendMenuW(command1, MF_STRING, kLicense1, L"ライセンス表示(&S)");
    AppendMenuW(command1, MF_STRING, kHelp1, L"ヘルプ(&H)");
    AppendMenuW(command1, MF_STRING, kVersion1, L"バージョン(&V)");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(command1), L"コマンド(&C)");
    HMENU help2 = CreatePopupMenu();
    AppendMenuW(help2, MF_STRING, kAbout1, L"バージョン情報(&A)...");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(help2), L"ヘルプ(&H)");

    // The client area as designed, 536 x 346, at 245, 131; not shown yet.
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT outer{0, 0, 536, 346};
    AdjustWindowRectEx(&outer, style, TRUE, 0);
    CreateWindowExW(0, kWindowClass, L"Kelpra", style, 245, 131, outer.right - outer.left,
                    outer.bottom - outer.top, nullptr, MainMenu1, instance, this);

    FKelpra = std::make_unique<TKelpraMain>(*this, OpenUiGate(Handle));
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
    Label1 = MakeLabel(1, L"ファイル名(&N):", 8, 12, false);
    EditFileName1 = MakeControl(Handle, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL,
                                WS_EX_CLIENTEDGE, 96, 8, 345, 20, kEditFileName1, FFont);
    SendMessageW(EditFileName1, EM_SETLIMITTEXT, 0, 0);  // the most an edit control holds
    ButtonBrowse = MakeControl(Handle, WC_BUTTONW, L"...", WS_TABSTOP | BS_PUSHBUTTON, 0, 448,
                               8, 20, 20, kButtonBrowse, FFont);
    Label2 = MakeLabel(2, L"圧縮レベル(&L):", 8, 64, false);
    TrackBar1 = MakeControl(Handle, TRACKBAR_CLASSW, L"",
                            WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH,
                            0, 90, 56, 356, 25, kTrackBar1, FFont);
    SendMessageW(TrackBar1, TBM_SETRANGE, FALSE, MAKELPARAM(1, 10));
    SendMessageW(TrackBar1, TBM_SETTICFREQ, 1, 0);
    SendMessageW(TrackBar1, TBM_SETLINESIZE, 0, 1);
    SendMessageW(TrackBar1, TBM_SETPAGESIZE, 0, 2);
    SendMessageW(TrackBar1, TBM_SETTHUMBLENGTH, 16, 0);
    SendMessageW(TrackBar1, TBM_SETPOS, TRUE, 7);
    Label3 = MakeLabel(3, L"速度重視", 72, 40, true);
    Label4 = MakeLabel(4, L"圧縮率重視", 408, 40, true);
    Label5 = MakeLabel(5, L"1", 88, 80, true);
    Label6 = MakeLabel(6, L"best", 424, 80, true);
    Label7 = MakeLabel(7, L"9", 392, 80, true);
    Label8 = MakeLabel(8, L"7", 312, 80, true);

    Memo1 = MakeControl(Handle, WC_EDITW, L"",
                        WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                        WS_EX_CLIENTEDGE, 0, kPanelHeight, 536, 222, kMemo1, FMemoFont);
    SetWindowSubclass(Memo1, PaneProc, 0, 0);

    // Sized and placed by the window (CCS_NORESIZE): 19 pixels high whatever its font.
    StatusBar1 = MakeControl(Handle, STATUSCLASSNAMEW, L"",
                             SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                             0, 0, 346 - kStatusBarHeight, 536, kStatusBarHeight, kStatusBar1,
                             nullptr);
    FFocus = EditFileName1;
}

HWND TKelpraWindow::MakeLabel(int number, const wchar_t* caption, int left, int top, bool centred)
{
    const int id = kLabel1 + number - 1;
    // As large as its text in the window's font.
    RECT size{0, 0, 0, 0};
    HDC dc = GetDC(Handle);
    HGDIOBJ old = SelectObject(dc, FFont);
    DrawTextW(dc, caption, -1, &size, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(Handle, dc);
    return MakeControl(Handle, WC_STATICW, caption, centred ? SS_CENTER : SS_LEFT, 0, left,
                       top, size.right, size.bottom, id, FFont);
}

int TKelpraWindow::Run(int showCommand)
{
    try {
        FKelpra->FormShow();
    } catch (const std::exception& error) {
        FKelpra->ShowException(error);
    }
    ShowWindow(Handle, showCommand);
    UpdateWindow(Handle);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab between the controls and the labels' mnemonics, as in a dialog.
        if (IsDialogMessageW(Handle, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    ShowWindow(Handle, SW_HIDE);
    FKelpra->FormDestroy();  // closes the gate: nothing handed over runs from here on
    // Calls still queued are let go unrun; their workers were let go by the gate.
    while (PeekMessageW(&message, Handle, kRunCall, kRunCall, PM_REMOVE))
        delete reinterpret_cast<std::function<void()>*>(message.lParam);
    DestroyWindow(Handle);
    return 0;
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
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        if (self->FKelpra) self->FKelpra->ShowException(error);
        return 0;
    }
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
        if (lParam == 0 && HIWORD(wParam) == 0)
            Command(LOWORD(wParam));
        else if (reinterpret_cast<HWND>(lParam) == ButtonBrowse && HIWORD(wParam) == BN_CLICKED)
            FKelpra->ButtonBrowseClick();
        return 0;  // IDOK and IDCANCEL (Enter, Escape) do nothing
    case WM_DROPFILES:
        DropFiles(reinterpret_cast<HDROP>(wParam));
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
        if (reinterpret_cast<HWND>(lParam) == Memo1) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    }
    return DefWindowProcW(Handle, message, wParam, lParam);
}

void TKelpraWindow::Command(unsigned id)
{
    TKelpraMain& k = *FKelpra;
    switch (id) {
    case kExit1: k.Exit1Click(); break;
    case kCompress1: k.Compress1Click(); break;
    case kDecompress1: k.Decompress1Click(); break;
    case kTest1: k.Test1Click(); break;
    case kList1: k.List1Click(); break;
    case kLicense1: k.License1Click(); break;
    case kHelp1: k.Help1Click(); break;
    case kVersion1: k.Version1Click(); break;
    case kAbout1: k.About1Click(); break;
    }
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
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            const UINT length = DragQueryFileA(drop, i, nullptr, 0);
            std::string name(length + 1, '\0');
            name.resize(DragQueryFileA(drop, i, name.data(), length + 1));
            items.push_back(std::move(name));
        }
    }
    FKelpra->WMDropFiles(items);
}

// --- TKelpraView -------------------------------------------------------------------------

std::string TKelpraWindow::FileNameText() { return Ansi(WindowText(EditFileName1)); }

void TKelpraWindow::SetFileNameText(const std::string& text)
{
    SetWindowTextW(EditFileName1, Wide(text).c_str());
}

int TKelpraWindow::TrackBarPosition()
{
    return static_cast<int>(SendMessageW(TrackBar1, TBM_GETPOS, 0, 0));
}

void TKelpraWindow::ShowMemoLines(const std::vector<std::string>& lines)
{
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += L"\r\n";
        text += Wide(lines[i]);
    }
    SetWindowTextW(Memo1, text.c_str());
}

void TKelpraWindow::PaintStatusBar(const std::vector<core::TStatusPanel>& panels)
{
    // Right edges; the last panel reaches the bar's right edge.
    std::vector<int> edges;
    int right = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
        right += std::max(0, panels[i].Width);
        edges.push_back(i + 1 == panels.size() ? -1 : right);
    }
    SendMessageW(StatusBar1, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t i = 0; i < panels.size(); ++i)
        SendMessageW(StatusBar1, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(ProgramText(panels[i].Text).c_str()));
    UpdateWindow(StatusBar1);  // paint now, not at the next idle moment
}

int TKelpraWindow::StatusBarWidth()
{
    RECT r;
    GetClientRect(StatusBar1, &r);
    return r.right;
}

void TKelpraWindow::SetCommandMenuEnabled(bool enabled)
{
    EnableMenuItem(MainMenu1, 1, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(Handle);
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
    in.label3Width = width(Label3);
    in.label4Width = width(Label4);
    in.label5Width = width(Label5);
    in.label6Width = width(Label6);
    in.label7Width = width(Label7);
    in.label8Width = width(Label8);
    return in;
}

void TKelpraWindow::ApplyPanelLayout(const rules::PanelLayout& out)
{
    SetWidth(EditFileName1, out.editWidth);
    SetLeft(ButtonBrowse, out.buttonLeft);
    SetWidth(TrackBar1, out.trackBarWidth);
    SetLeft(Label3, out.label3Left);
    SetLeft(Label5, out.label5Left);
    SetLeft(Label4, out.label4Left);
    SetLeft(Label6, out.label6Left);
    SetLeft(Label7, out.label7Left);
    SetLeft(Label8, out.label8Left);
}

rules::WindowBounds TKelpraWindow::Bounds()
{
    RECT r;
    GetWindowRect(Handle, &r);
    // Minimized, the window stands far off screen; its bounds are those it comes back to.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (IsIconic(Handle) && GetWindowPlacement(Handle, &placement)) r = placement.rcNormalPosition;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void TKelpraWindow::SetBounds(const rules::WindowBounds& b)
{
    SetWindowPos(Handle, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

rules::WindowSizeLimits TKelpraWindow::SizeLimits()
{
    // What the system itself clamps a window's size to.
    return {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK),
            GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
}

void TKelpraWindow::MessageBeep() { ::MessageBeep(0); }

void TKelpraWindow::MessageBox(const std::string& text, const std::string& caption, bool error)
{
    MessageBoxW(Handle, Wide(text).c_str(), Wide(caption).c_str(),
                MB_OK | (error ? MB_ICONERROR : 0));
}

bool TKelpraWindow::ExecuteOpenDialog(const core::TOpenDialogSetup& setup,
                                      std::vector<std::string>& files)
{
    // Pairs of name and patterns, each ending in a zero, and one more zero at the end.
    std::string filter;
    for (const auto& entry : setup.Filter) {
        filter += Ansi(ProgramText(entry.Name)) + '\0';
        for (size_t i = 0; i < entry.Patterns.size(); ++i)
            filter += (i ? ";" : "") + entry.Patterns[i];
        filter += '\0';
    }
    std::string names(TOpenDialog::NamesLimit, '\0');
    setup.FileName.copy(names.data(), names.size() - 1);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Handle;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    dialog.Flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST |
                   OFN_ENABLESIZING | OFN_EXPLORER;
    // Cancelled, or the chosen names did not fit.
    if (!GetOpenFileNameA(&dialog)) return false;

    // One full path; or the folder, then each name, each ending in a zero.
    const char* p = names.c_str();
    std::string first = p;
    p += first.size() + 1;
    if (!*p) {
        files.push_back(first);
        return true;
    }
    // A root folder ends in a separator already; a trail byte 0x5C of a double-byte
    // character is no separator.
    const char* last = CharPrevA(first.c_str(), first.c_str() + first.size());
    if (!(last + 1 == first.c_str() + first.size() && *last == '\\')) first += '\\';
    for (; *p; p += std::char_traits<char>::length(p) + 1) files.push_back(first + p);
    return true;
}

bool TKelpraWindow::ShiftHeld() { return GetKeyState(VK_SHIFT) & 0x8000; }

void TKelpraWindow::Close() { SendMessageW(Handle, WM_CLOSE, 0, 0); }
