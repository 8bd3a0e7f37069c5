#include "rules/layout.h"

#include <gtest/gtest.h>

namespace {

// Captions in their order: "速度重視", "圧縮率重視", "1", "best", "9", "7".
rules::PanelLayoutInput Input(int width, rules::SliderCaptions captionWidths)
{
    rules::PanelLayoutInput in;
    in.panelWidth = width;
    in.captionWidths = captionWidths;
    return in;
}

constexpr rules::SliderCaptions kDesignWidths = {48, 60, 6, 22, 6, 6};

struct Expected {
    int width;
    int editWidth, buttonLeft, trackBarWidth;
    rules::SliderCaptions lefts;
};

TEST(ComputePanelLayout, WorkedExamplesAtTheDesignFont)
{
    const Expected cases[] = {
        {536, 404, 508, 415, {76, 466, 97, 485, 448, 360}},
        // 3 * (579 / 9) = 192: caption "7" at 470, not the 469 of 3 * 579 / 9.
        {700, 568, 672, 579, {76, 630, 97, 649, 594, 470}},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.width);
        auto out = rules::ComputePanelLayout(Input(e.width, kDesignWidths));
        EXPECT_EQ(out.editWidth, e.editWidth);
        EXPECT_EQ(out.buttonLeft, e.buttonLeft);
        EXPECT_EQ(out.trackBarWidth, e.trackBarWidth);
        EXPECT_EQ(out.captionLefts, e.lefts);
    }
}

TEST(ComputePanelLayout, GeometryHoldsAtEveryWidth)
{
    for (int width = 132; width <= 2000; ++width) {
        auto out = rules::ComputePanelLayout(Input(width, {48, 60, 8, 24, 8, 8}));
        ASSERT_EQ(out.buttonLeft - (96 + out.editWidth), 8) << width;      // gap to the field
        ASSERT_EQ(width - (out.buttonLeft + 20), 8) << width;              // right margin
        ASSERT_EQ(90 + out.trackBarWidth - (96 + out.editWidth), 5) << width;  // slider end
        ASSERT_EQ(out.captionLefts[0], 76) << width;  // the low-end captions never move
        ASSERT_EQ(out.captionLefts[2], 96) << width;
    }
}

TEST(ComputePanelLayout, OddCaptionLosesTheHalfPixel)
{
    auto out = rules::ComputePanelLayout(Input(536, {7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(out.captionLefts[0], 96 + 4 - 3);
    EXPECT_EQ(out.captionLefts[3], 500 - 4 - 3);
}

TEST(ComputePanelLayout, NarrowPanelReadsTheFieldAsZeroWide)
{
    for (int width : {0, 50, 131, 132}) {
        auto out = rules::ComputePanelLayout(Input(width, kDesignWidths));
        EXPECT_EQ(out.editWidth, 0) << width;
        EXPECT_EQ(out.buttonLeft, 104) << width;
        EXPECT_EQ(out.trackBarWidth, 11) << width;
        EXPECT_EQ(out.captionLefts[5], 96 - 3 + 1 - 3) << width;  // s = 11 / 9 = 1
    }
}

TEST(StatusLineWidth, TakesWhatTheOtherPanelsLeave)
{
    EXPECT_EQ(rules::StatusLineWidth(536, {50}), 486);
    EXPECT_EQ(rules::StatusLineWidth(700, {50}), 650);
    EXPECT_EQ(rules::StatusLineWidth(50, {50}), 0);
    EXPECT_EQ(rules::StatusLineWidth(20, {50}), 0);
    EXPECT_EQ(rules::StatusLineWidth(300, {50, 100}), 150);
    EXPECT_EQ(rules::StatusLineWidth(300, {}), 300);
}

}  // namespace

namespace {

// The least panel width keeps the slider's captions apart on both rows.
TEST(LeastPanelWidth, TheCaptionsLieApart)
{
    rules::PanelLayoutInput in;
    in.captionWidths = {48, 60, 6, 22, 6, 6};  // as designed
    const int least = rules::LeastPanelWidth(in);
    EXPECT_GT(least, 150);
    EXPECT_LE(least, 536);  // the design shows them apart
    auto apart = [&](int width) {
        in.panelWidth = width;
        const rules::PanelLayout out = rules::ComputePanelLayout(in);
        const auto& l = out.captionLefts;
        const auto& w = in.captionWidths;
        return l[0] >= 0 && l[0] + w[0] + 4 <= l[1] && l[2] >= 0 && l[2] + w[2] + 4 <= l[5] &&
               l[5] + w[5] + 4 <= l[4] && l[4] + w[4] + 4 <= l[3];
    };
    EXPECT_TRUE(apart(least));
    EXPECT_FALSE(apart(least - 1));
    // Wider captions (a larger font) need a wider panel.
    in.captionWidths = {96, 120, 12, 44, 12, 12};
    EXPECT_GT(rules::LeastPanelWidth(in), least);
}

}  // namespace
