#include "rules/layout.h"

#include <algorithm>

namespace rules {

namespace {

// Where each caption's middle goes: near the slider's low end (the field's left edge) or
// its high end (the field's right edge), moved by a few pixels and by whole ticks.
struct CaptionPlace {
    bool highEnd;
    int offset;
    int ticksBack;
};
constexpr CaptionPlace kCaptionPlaces[kSliderCaptionCount] = {
    {false, 4, 0},  // 速度重視
    {true, -4, 0},  // 圧縮率重視
    {false, 4, 0},  // 1
    {true, -4, 0},  // best
    {true, -3, 1},  // 9
    {true, 1, 3},   // 7: the tick is truncated, then tripled
};

}  // namespace

PanelLayout ComputePanelLayout(const PanelLayoutInput& in)
{
    PanelLayout out;
    out.editWidth = std::max(0, in.panelWidth - in.editLeft - 8 - in.buttonWidth - 8);
    out.buttonLeft = in.editLeft + out.editWidth + 8;
    out.trackBarWidth = out.editWidth + 11;

    const int left = in.editLeft;
    const int right = left + out.editWidth;
    const int tick = out.trackBarWidth / 9;  // nine intervals between ten positions
    for (int i = 0; i < kSliderCaptionCount; ++i) {
        const CaptionPlace& place = kCaptionPlaces[i];
        out.captionLefts[i] = (place.highEnd ? right : left) - in.captionWidths[i] / 2 +
                              place.offset - place.ticksBack * tick;
    }
    return out;
}

int LeastPanelWidth(const PanelLayoutInput& in)
{
    // The captions of each row, left to right: 速度重視, 圧縮率重視; 1, 7, 9, best.
    static constexpr int kRows[][4] = {{0, 1, -1, -1}, {2, 5, 4, 3}};
    auto apart = [&](const PanelLayout& out) {
        for (const auto& row : kRows) {
            int end = 0;
            for (int i : row) {
                if (i < 0) break;
                if (out.captionLefts[i] < end) return false;
                end = out.captionLefts[i] + in.captionWidths[i] + 4;
            }
        }
        return out.editWidth >= in.buttonWidth;
    };
    PanelLayoutInput at = in;
    for (at.panelWidth = in.editLeft + in.buttonWidth + 16; at.panelWidth < 8192; ++at.panelWidth)
        if (apart(ComputePanelLayout(at))) return at.panelWidth;
    return at.panelWidth;
}

int StatusLineWidth(int statusBarWidth, const std::vector<int>& otherPanelWidths)
{
    int w = statusBarWidth;
    for (int width : otherPanelWidths) w -= width;
    return std::max(0, w);
}

}  // namespace rules
