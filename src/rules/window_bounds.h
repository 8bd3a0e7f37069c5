#pragma once
// The window's outer bounds as the settings file keeps them, and the sizes a system can
// show a window at.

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

}  // namespace rules
