/*
 * Fits saved window bounds to what the system and the screens allow. FitWindowSize and
 * KeepUsableSize change only the width and height, using the limits. KeepOnScreen picks a home
 * screen by overlap and then by distance, and moves the window onto it when needed.
 * WorkspaceToScreen shifts workspace coordinates by the work area's offset from its monitor.
 */
#include "rules/window_bounds.h"

#include <algorithm>

namespace rules {

namespace {

// When the least exceeds the most, the range collapses to the least: Fit(50, 100, 80) and Fit(300,
// 100, 80) both give 100.
int Fit(int value, int least, int most)
{
    // A screen smaller than the frame: the least wins, as the system still draws a frame.
    return std::max(least, std::min(value, std::max(least, most)));
}

}  // namespace

WindowBounds KeepOnScreen(WindowBounds bounds, const std::vector<WindowBounds>& screens,
                          int titleHeight)
{
    if (screens.empty()) return bounds;
    using Wide = long long;  // bounds from a settings file may be anything
    const Wide left = bounds.left, top = bounds.top;
    // The sums are done in long long, so a width near INT_MAX added to left cannot overflow int.
    const Wide right = left + bounds.width, bottom = top + bounds.height;
    // The piece that must lie on one screen is at most 100 wide and titleHeight high. It is never
    // larger than the window itself and never smaller than 1.
    const Wide wide = std::min<Wide>(100, std::max(bounds.width, 1));
    const Wide high = std::min<Wide>(titleHeight, std::max(bounds.height, 1));
    bool reachable = false;
    // The screen the window lies most on, else the nearest: the larger overlap first, then
    // the smaller gap.
    const WindowBounds* home = nullptr;
    Wide homeOverlap = 0, homeGap = 0;
    for (const WindowBounds& s : screens) {
        const Wide sRight = Wide(s.left) + s.width, sBottom = Wide(s.top) + s.height;
        const Wide across = std::min(right, sRight) - std::max(left, Wide(s.left));
        const Wide down = std::min(bottom, sBottom) - std::max(top, Wide(s.top));
        // across and down go negative when the rectangles are apart. reachable needs both spans to
        // reach that piece's size on a single screen.
        if (across >= wide && down >= high) reachable = true;
        const Wide overlap = across > 0 && down > 0 ? across * down : 0;
        // How far the window's rectangle is from the screen's, squared.
        const Wide dx = std::max({Wide(0), Wide(s.left) - right, left - sRight});
        const Wide dy = std::max({Wide(0), Wide(s.top) - bottom, top - sBottom});
        const Wide gap = dx * dx + dy * dy;
        // The first screen is always taken, so with a non-empty list home is set when the loop
        // ends.
        if (!home || overlap > homeOverlap || (overlap == homeOverlap && gap < homeGap)) {
            home = &s;
            homeOverlap = overlap;
            homeGap = gap;
        }
    }
    const bool fits = bounds.width <= home->width && bounds.height <= home->height;
    // A window larger than its home that is still reachable stays exactly where it is. A window
    // that fits is always clamped below.
    if (!fits && reachable) return bounds;
    const auto into = [](Wide at, Wide size, int start, int length) {
        // into clamps the position to start .. start + length - size, and start wins when size
        // exceeds length. Left 1900, width 400 and a screen at 0 with length 1920 give 1520.
        return static_cast<int>(std::max<Wide>(start, std::min(at, Wide(start) + length - size)));
    };
    bounds.left = into(left, bounds.width, home->left, home->width);
    bounds.top = into(top, bounds.height, home->top, home->height);
    return bounds;
}

WindowBounds WorkspaceToScreen(WindowBounds bounds, const WindowBounds& workArea,
                               const WindowBounds& monitor)
{
    // The bounds move by the work area's offset: a work area starting 40 pixels right of its
    // monitor moves them 40 pixels right.
    bounds.left += workArea.left - monitor.left;
    bounds.top += workArea.top - monitor.top;
    return bounds;
}

WindowBounds FitWindowSize(WindowBounds bounds, const WindowSizeLimits& limits)
{
    bounds.width = Fit(bounds.width, limits.minWidth, limits.maxWidth);
    bounds.height = Fit(bounds.height, limits.minHeight, limits.maxHeight);
    return bounds;
}

WindowBounds KeepUsableSize(WindowBounds bounds, const WindowSizeLimits& limits)
{
    // A size below usableWidth is raised to it. Width 0 with usable 300 and most 2000 gives
    // min(300, 2000) = 300.
    bounds.width = std::min(std::max(bounds.width, limits.usableWidth), std::max(limits.maxWidth, bounds.width));
    bounds.height = std::min(std::max(bounds.height, limits.usableHeight), std::max(limits.maxHeight, bounds.height));
    return bounds;
}

}  // namespace rules
