#include "rules/window_bounds.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(FitWindowSize, RaisesAndLowersTheSizeAndKeepsThePosition)
{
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
    EXPECT_EQ(rules::FitWindowSize({1, 2, 500, 500}, {100, 100, 50, 50}),
              (rules::WindowBounds{1, 2, 100, 100}));
}

}  // namespace
