// The window's placement on the screen: its bounds as they are kept in the settings, the
// sizes it may take, and the screens' work areas it is kept on.

#include <algorithm>

#include "rules/layout.h"
#include "rules/window_bounds.h"
#include "win32/kelpra_window.h"

rules::WindowBounds TKelpraWindow::Bounds()
{
    RECT r;
    GetWindowRect(Handle, &r);
    const rules::WindowBounds shown{r.left, r.top, r.right - r.left, r.bottom - r.top};
    // Minimized, the window stands far off screen; maximized, it covers the screen with its
    // frame beyond the edges. Its bounds are those it comes back to, which the system
    // counts from its screen's work area (below or beside a task bar).
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!(IsIconic(Handle) || IsZoomed(Handle)) || !GetWindowPlacement(Handle, &placement) ||
        !GetMonitorInfoW(MonitorFromRect(&placement.rcNormalPosition, MONITOR_DEFAULTTONEAREST), &monitor))
        return shown;
    const auto bounds = [](const RECT& r) {
        return rules::WindowBounds{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };
    return rules::WorkspaceToScreen(bounds(placement.rcNormalPosition), bounds(monitor.rcWork),
                                    bounds(monitor.rcMonitor));
}

void TKelpraWindow::SetBounds(const rules::WindowBounds& b)
{
    SetWindowPos(Handle, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

rules::WindowSizeLimits TKelpraWindow::SizeLimits()
{
    // What the system itself clamps a window's size to.
    rules::WindowSizeLimits limits{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK),
                                   GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // What shows the window's use: the panel with its controls apart, a line of the pane
    // (its font's line and its border) and the status bar, with the frame and menu bar.
    int line = 16;
    if (HDC dc = GetDC(Memo1)) {
        const HGDIOBJ old = SelectObject(dc, FMemoFont);
        TEXTMETRICW metrics{};
        if (GetTextMetricsW(dc, &metrics)) line = metrics.tmHeight + metrics.tmExternalLeading;
        SelectObject(dc, old);
        ReleaseDC(Memo1, dc);
    }
    RECT usable{0, 0, rules::LeastPanelWidth(MeasurePanel()),
                kPanelHeight + line + 4 * GetSystemMetrics(SM_CYEDGE) + kStatusBarHeight};
    AdjustWindowRectEx(&usable, static_cast<DWORD>(GetWindowLongPtrW(Handle, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(Handle, GWL_EXSTYLE)));
    limits.usableWidth = usable.right - usable.left;
    limits.usableHeight = usable.bottom - usable.top;
    return limits;
}

std::vector<rules::WindowBounds> TKelpraWindow::ScreenAreas()
{
    std::vector<rules::WindowBounds> areas;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(monitor, &info)) {
                const RECT& r = info.rcWork;
                reinterpret_cast<std::vector<rules::WindowBounds>*>(data)->push_back(
                    {r.left, r.top, r.right - r.left, r.bottom - r.top});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&areas));
    return areas;
}

int TKelpraWindow::TitleBarHeight() { return GetSystemMetrics(SM_CYCAPTION); }
