#include "win32/output_pane.h"

#include <algorithm>

#include "rules/output_lines.h"
#include "win32/kelpra_window.h"
#include "win32/text.h"

namespace {

// The edit control's own procedure, which the pane's passes every message on to.
WNDPROC editProc = nullptr;

// A read-only multi-line edit wants every key for itself, Tab included; the pane passes
// Tab, Enter and Escape on so that the focus can leave it. It takes the edit control's
// place itself: the common controls' subclassing looks its chain up in a window property
// on each message, under Wine a request to its server every time, and the pane has a
// message for each look at it and each change.
LRESULT CALLBACK PaneProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CallWindowProcW(editProc, control, message, wParam, lParam);
    return message == WM_GETDLGCODE ? result & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB) : result;
}

// The pane's redraw is held while it is changed and let go with one redraw. Wine's edit
// control takes WM_SETREDRAW and ignores it, so that each change drew the pane's themed
// scroll bar at once, the most costly part of filling it; the system's own handling, which
// keeps a window from drawing, then holds it. Wine draws the frame again after such a hold
// (a change of the window's style): it is drawn only when its scroll bar looks otherwise.

void SetRedraw(HWND control, bool redraw)
{
    SendMessageW(control, WM_SETREDRAW, redraw, 0);
    const bool drawn = GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE;
    if (drawn != redraw) DefWindowProcW(control, WM_SETREDRAW, redraw, 0);
}

SCROLLINFO VerticalScrollBar(HWND control)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(control, SB_VERT, &info);
    return info;
}

// Returns the scroll bar's setting as it was.
SCROLLINFO HoldRedraw(HWND control)
{
    // What is still to be drawn is drawn first: its frame is then known to be drawn.
    RedrawWindow(control, nullptr, nullptr, RDW_UPDATENOW);
    const SCROLLINFO before = VerticalScrollBar(control);
    SetRedraw(control, false);
    return before;
}

// Scrolls a multi-line edit control so that its last line is at the bottom of its view.
void ScrollToEnd(HWND control)
{
    SendMessageW(control, EM_LINESCROLL, 0, SendMessageW(control, EM_GETLINECOUNT, 0, 0));
}

void LetRedraw(HWND control, const SCROLLINFO& before)
{
    SetRedraw(control, true);
    // A scroll bar that can scroll nowhere is drawn disabled, whatever its range.
    const auto still = [](const SCROLLINFO& s) {
        return s.nMax - s.nMin + 1 <= std::max(1, static_cast<int>(s.nPage));
    };
    const SCROLLINFO after = VerticalScrollBar(control);
    const bool sameBar = (still(before) && still(after)) ||
                         (before.nMin == after.nMin && before.nMax == after.nMax &&
                          before.nPage == after.nPage && before.nPos == after.nPos);
    if (sameBar) RedrawWindow(control, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME);
    RedrawWindow(control, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | (sameBar ? 0 : RDW_FRAME));
}

}  // namespace

void PreparePane(HWND pane)
{
    editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaneProc)));
    // Text added at the end counts against the limit; the whole text set does not.
    SendMessageW(pane, EM_SETLIMITTEXT, 0, 0);
}

LRESULT PaneColours(HDC dc)
{
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

void TKelpraWindow::ShowMemoLines(const std::vector<std::string>& lines, std::size_t kept)
{
    // Setting the whole text costs as much as the pane holds: what was only added is
    // put at the end, with the pane's selection and scroll position kept.
    std::wstring text;
    for (size_t i = kept; i < lines.size(); ++i) {
        for (const std::string& piece : rules::PaneLinePieces(lines[i])) {
            if (i || !text.empty()) text += L"\r\n";
            text += Wide(piece);
        }
    }
    const SCROLLINFO bar = HoldRedraw(Memo1);
    // The view follows the output while it is at the end (or the pane cannot scroll);
    // scrolled up, it stays where the user put it.
    const bool atEnd = bar.nPos + std::max(1, static_cast<int>(bar.nPage)) > bar.nMax;
    if (kept == 0) {
        SetWindowTextW(Memo1, text.c_str());
        if (atEnd) ScrollToEnd(Memo1);
        LetRedraw(Memo1, bar);
        return;
    }
    DWORD start = 0, end = 0;
    SendMessageW(Memo1, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const LRESULT top = SendMessageW(Memo1, EM_GETFIRSTVISIBLELINE, 0, 0);
    const int length = GetWindowTextLengthW(Memo1);
    SendMessageW(Memo1, EM_SETSEL, length, length);
    SendMessageW(Memo1, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(Memo1, EM_SETSEL, start, end);
    if (atEnd)
        ScrollToEnd(Memo1);
    else
        SendMessageW(Memo1, EM_LINESCROLL, 0, top - SendMessageW(Memo1, EM_GETFIRSTVISIBLELINE, 0, 0));
    LetRedraw(Memo1, bar);
}
