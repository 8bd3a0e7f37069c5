#include "rules/window_bounds.h"

#include <algorithm>

namespace rules {

namespace {

int Fit(int value, int least, int most)
{
    // A screen smaller than the frame: the least wins, as the system still draws a frame.
    return std::max(least, std::min(value, std::max(least, most)));
}

}  // namespace

WindowBounds FitWindowSize(WindowBounds bounds, const WindowSizeLimits& limits)
{
    bounds.width = Fit(bounds.width, limits.minWidth, limits.maxWidth);
    bounds.height = Fit(bounds.height, limits.minHeight, limits.maxHeight);
    return bounds;
}

}  // namespace rules
