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

// The field and the slider take what the panel gains; the button keeps its 8-pixel gap to
// the field and to the right edge; the low-end captions stay, the high-end ones follow.
TEST(ComputePanelLayout, EveryPartFollowsTheWidth)
{
    const Expected cases[] = {
        {133, 1, 105, 12, {76, 63, 96, 81, 89, 91}},
        {137, 5, 109, 16, {76, 67, 96, 85, 93, 95}},
        {1000, 868, 972, 879, {76, 930, 96, 948, 860, 670}},
        {2000, 1868, 1972, 1879, {76, 1930, 96, 1948, 1749, 1337}},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.width);
        auto out = rules::ComputePanelLayout(Input(e.width, {48, 60, 8, 24, 8, 8}));
        EXPECT_EQ(out.editWidth, e.editWidth);
        EXPECT_EQ(out.buttonLeft, e.buttonLeft);
        EXPECT_EQ(out.trackBarWidth, e.trackBarWidth);
        EXPECT_EQ(out.captionLefts, e.lefts);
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
    in.captionWidths = {48, 60, 6, 22, 6, 6};  // at the window's own font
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
