// The status bar (StatusBar1), the system's status control: its panels as the window's
// behaviour paints them, and its width for their layout. It is placed by the window, at
// its design height (kelpra_window.cpp).

#include "win32/kelpra_window.h"

#include <commctrl.h>

#include <algorithm>

#include "win32/text.h"

void TKelpraWindow::PaintStatusBar(const std::vector<core::StatusPanel>& panels)
{
    // Right edges; the last panel reaches the bar's right edge.
    std::vector<int> edges;
    int right = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
        right += std::max(0, panels[i].Width);
        edges.push_back(i + 1 == panels.size() ? -1 : right);
    }
    // Setting the parts draws the whole bar again, its themed grip with it: only when they
    // change.
    std::vector<int> shown(edges.size());
    if (SendMessageW(StatusBar1, SB_GETPARTS, shown.size(), reinterpret_cast<LPARAM>(shown.data())) !=
            static_cast<LRESULT>(edges.size()) ||
        shown != edges)
        SendMessageW(StatusBar1, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t i = 0; i < panels.size(); ++i)
        SendMessageW(StatusBar1, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(Wide(panels[i].Text).c_str()));
    UpdateWindow(StatusBar1);  // paint now, not at the next idle moment
}

int TKelpraWindow::StatusBarWidth()
{
    RECT r;
    GetClientRect(StatusBar1, &r);
    return r.right;
}
