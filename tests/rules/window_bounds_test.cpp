/*
 * Tests the rules that size and place a window, each a pure function of WindowBounds in the order
 * left, top, width, height. FitWindowSize clamps the size into the limits and keeps the position.
 * KeepOnScreen moves a window onto the screen it overlaps most, or leaves one larger than its
 * screen where it can still be reached. WorkspaceToScreen shifts work-area coordinates by where
 * the work area starts within its monitor. KeepUsableSize raises a size to the usable minimum.
 */
#include "rules/window_bounds.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(FitWindowSize, RaisesAndLowersTheSizeAndKeepsThePosition)
{
    // Least width, least height, most width, most height, as the cases show: {0, 1} becomes {20,
    // 60}, and 999999 becomes {1290, 830}.
    const rules::WindowSizeLimits limits{20, 60, 1290, 830};
    const struct {
        rules::WindowBounds in, out;
    } cases[] = {
        {{245, 131, 536, 370}, {245, 131, 536, 370}},  // in range: as it is
        {{-10, -20, 20, 60}, {-10, -20, 20, 60}},     // the least itself
        {{5, 6, 1290, 830}, {5, 6, 1290, 830}},       // the most itself
        {{5, 6, 0, 1}, {5, 6, 20, 60}},
        {{5, 6, -5, INT_MIN}, {5, 6, 20, 60}},
        {{INT_MIN, INT_MAX, 999999, 999999}, {INT_MIN, INT_MAX, 1290, 830}},
        {{0, 0, 19, 831}, {0, 0, 20, 830}},
    };
    for (const auto& c : cases) {
        const rules::WindowBounds got = rules::FitWindowSize(c.in, limits);
        EXPECT_EQ(got, c.out) << c.in.left << " " << c.in.top << " " << c.in.width << " " << c.in.height
                              << " gave " << got.width << "x" << got.height;
    }
}

TEST(FitWindowSize, AScreenSmallerThanTheFrameStillGetsTheLeast)
{
    // When the least is larger than the most, the least wins: 500 becomes 100, not 50.
    EXPECT_EQ(rules::FitWindowSize({1, 2, 500, 500}, {100, 100, 50, 50}),
              (rules::WindowBounds{1, 2, 100, 100}));
}

TEST(KeepOnScreen, PutsAWindowThatFitsWhollyOnItsScreenAndKeepsALargerOneInReach)
{
    // Screens are WindowBounds too; "two" places a 1024 x 768 screen right of an 800 x 600 one.
    const std::vector<rules::WindowBounds> small{{0, 0, 800, 600}};
    const std::vector<rules::WindowBounds> two{{0, 0, 800, 600}, {800, 0, 1024, 768}};
    // A 1280 x 800 screen with fonts at twice the size: half the pixels to lay out in.
    const std::vector<rules::WindowBounds> halved{{0, 0, 640, 400}};
    const struct {
        const char* what;
        std::vector<rules::WindowBounds> screens;
        rules::WindowBounds in, out;
    } cases[] = {
        {"on the screen", small, {245, 131, 536, 370}, {245, 131, 536, 370}},
        {"touching every edge", small, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {"partly off at the bottom right", small, {700, 500, 536, 370}, {264, 230, 536, 370}},
        {"10 left of the edge", small, {-10, 131, 536, 370}, {0, 131, 536, 370}},
        {"above the top", small, {100, -10, 536, 370}, {100, 0, 536, 370}},
        {"one pixel off at the bottom", small, {100, 231, 536, 370}, {100, 230, 536, 370}},
        {"saved on a larger screen", small, {1500, 900, 536, 370}, {264, 230, 536, 370}},
        {"far off up left", small, {-5000, -5000, 536, 370}, {0, 0, 536, 370}},
        {"the design bounds with large fonts", halved, {245, 131, 536, 375}, {104, 25, 536, 375}},
        {"narrow window, partly off", small, {751, 10, 50, 80}, {750, 10, 50, 80}},
        {"on the second screen", two, {1500, 500, 300, 200}, {1500, 500, 300, 200}},
        {"partly below the second screen", two, {1500, 600, 300, 200}, {1500, 568, 300, 200}},
        {"across both, mostly on the second", two, {700, 100, 300, 200}, {800, 100, 300, 200}},
        {"across both, mostly on the first", two, {600, 100, 300, 200}, {500, 100, 300, 200}},
        {"beyond the second screen", two, {2500, 100, 300, 200}, {1524, 100, 300, 200}},
        {"below the first screen", two, {100, 900, 300, 200}, {100, 400, 300, 200}},
        // Larger than the screen: kept where the user can still reach it.
        {"larger, in reach", small, {-100, 10, 1200, 900}, {-100, 10, 1200, 900}},
        {"wider, 100 wide on it", small, {700, 10, 900, 300}, {700, 10, 900, 300}},
        {"wider, 99 wide on it", small, {701, 10, 900, 300}, {0, 10, 900, 300}},
        {"higher, 19 high on it", small, {10, -681, 300, 700}, {10, 0, 300, 700}},
        {"larger, out of reach: top left", small, {3000, 10, 1200, 900}, {0, 0, 1200, 900}},
        {"larger than the first, fits the second", two, {700, 0, 1000, 700}, {800, 0, 1000, 700}},
        {"no screen known", {}, {9999, 9999, 536, 370}, {9999, 9999, 536, 370}},
        {"extreme values", small, {INT_MIN, INT_MAX, 536, 370}, {0, 230, 536, 370}},
    };
    for (const auto& c : cases) {
        // Every case passes 20 as the third argument.
        const rules::WindowBounds got = rules::KeepOnScreen(c.in, c.screens, 20);
        EXPECT_EQ(got, c.out) << c.what << ": " << got.left << "," << got.top;
    }
}

TEST(WorkspaceToScreen, AddsWhereTheWorkAreaBegins)
{
    // The result adds the work area's origin minus the monitor's origin. With the second monitor,
    // work (1280, 30) minus monitor (1280, 0) adds 0 to left and 30 to top, so 10, 10 becomes 10,
    // 40.
    const rules::WindowBounds monitor{0, 0, 1280, 800};
    // A task bar of 40 at the top, then at the left; none.
    EXPECT_EQ(rules::WorkspaceToScreen({245, 131, 536, 370}, {0, 40, 1280, 760}, monitor),
              (rules::WindowBounds{245, 171, 536, 370}));
    EXPECT_EQ(rules::WorkspaceToScreen({245, 131, 536, 370}, {40, 0, 1240, 800}, monitor),
              (rules::WindowBounds{285, 131, 536, 370}));
    EXPECT_EQ(rules::WorkspaceToScreen({245, 131, 536, 370}, monitor, monitor),
              (rules::WindowBounds{245, 131, 536, 370}));
    // A second monitor to the right.
    EXPECT_EQ(rules::WorkspaceToScreen({10, 10, 536, 370}, {1280, 30, 1024, 738}, {1280, 0, 1024, 768}),
              (rules::WindowBounds{10, 40, 536, 370}));
}

}  // namespace

namespace {

TEST(KeepUsableSize, RaisesASizeTooSmallAndKeepsTheRest)
{
    // The least size (10 x 40) is below the usable size set next, so the usable size is the one
    // that raises here.
    rules::WindowSizeLimits limits{10, 40, 1290, 830};
    limits.usableWidth = 300;
    limits.usableHeight = 200;
    const struct {
        rules::WindowBounds in, out;
    } cases[] = {
        {{5, 6, 0, 0}, {5, 6, 300, 200}},
        {{5, 6, 150, 120}, {5, 6, 300, 200}},
        {{5, 6, 536, 10}, {5, 6, 536, 200}},
        {{5, 6, 300, 200}, {5, 6, 300, 200}},
        {{-5, 6, 2000, 900}, {-5, 6, 2000, 900}},  // not this rule's to lower
    };
    // Each axis is raised on its own: 536 x 10 keeps its width and gets height 200. Sizes above
    // the most are left as they are.
    for (const auto& c : cases) EXPECT_EQ(rules::KeepUsableSize(c.in, limits), c.out);
    // A usable size beyond the most is held to the most.
    limits.usableWidth = 5000;
    // The usable width of 5000 is held to the most width, 1290, while the height still rises to
    // 200.
    EXPECT_EQ(rules::KeepUsableSize({0, 0, 0, 0}, limits), (rules::WindowBounds{0, 0, 1290, 200}));
}

}  // namespace
