#pragma once
// The window's outer bounds as the settings file keeps them, and the sizes a system can
// show a window at.

#include <vector>

namespace rules {

struct WindowBounds {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowBounds&) const = default;
};

// The least and the most outer size a window can be shown at: the least is what the
// frame needs, the most what the largest screen offers plus the frame.
struct WindowSizeLimits {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    // The least outer size that shows the window's use: the input row, the slider with its
    // captions apart, and a line of the output pane.
    int usableWidth = 0, usableHeight = 0;
};

// The bounds as the system would show them: a size below the least is raised to it, one
// above the most lowered to it; the position stays as it is. Sizes in range are kept.
WindowBounds FitWindowSize(WindowBounds bounds, const WindowSizeLimits& limits);

// A loaded size at least the usable one (a settings file's Height=0 or Width=0 would
// leave a window showing nothing), within the most; the position stays.
WindowBounds KeepUsableSize(WindowBounds bounds, const WindowSizeLimits& limits);

// Bounds on the screen, size kept. A window that fits the screen it lies most on (the
// nearest, where it lies on none) is moved as little as needed to lie wholly within it.
// One larger than that screen is kept exactly while at least a title bar's height and 100
// pixels of width of it lie on one screen, so that the user can reach it; otherwise it is
// moved onto the nearest screen, its top left first. screens: the area each screen offers
// windows. No screen: kept.
WindowBounds KeepOnScreen(WindowBounds bounds, const std::vector<WindowBounds>& screens,
                          int titleHeight);

// A minimized or maximized window's normal bounds come in workspace coordinates, counted
// from the top left of its screen's work area; on the screen, that corner is at
// `workArea`'s.
WindowBounds WorkspaceToScreen(WindowBounds bounds, const WindowBounds& workArea,
                               const WindowBounds& monitor);

}  // namespace rules
