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
};

// The bounds as the system would show them: a size below the least is raised to it, one
// above the most lowered to it; the position stays as it is. Sizes in range are kept.
WindowBounds FitWindowSize(WindowBounds bounds, const WindowSizeLimits& limits);

// Bounds a user can reach: kept exactly while at least a title bar's height and 100
// pixels of width of the window (all of it, where it is smaller) lie on one screen;
// otherwise moved onto the screen nearest to it, as far as needed to lie within it (its
// top left first where it is larger), size kept. screens: the area each screen offers
// windows. No screen: kept.
WindowBounds KeepReachable(WindowBounds bounds, const std::vector<WindowBounds>& screens,
                           int titleHeight);

// A minimized or maximized window's normal bounds come in workspace coordinates, counted
// from the top left of its screen's work area; on the screen, that corner is at
// `workArea`'s.
WindowBounds WorkspaceToScreen(WindowBounds bounds, const WindowBounds& workArea,
                               const WindowBounds& monitor);

}  // namespace rules
