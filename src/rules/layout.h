#pragma once
// Fitting the input row, the level slider's captions and the status line to the window's
// width. All values are pixels.

#include <array>
#include <vector>

namespace rules {

// The slider's captions, in this order: "速度重視" and "圧縮率重視" above its ends, "1",
// "best", "9" and "7" under their positions.
inline constexpr int kSliderCaptionCount = 6;
using SliderCaptions = std::array<int, kSliderCaptionCount>;

struct PanelLayoutInput {
    int panelWidth = 0;
    int editLeft = 96;
    int buttonWidth = 20;
    SliderCaptions captionWidths{};
};

struct PanelLayout {
    int editWidth = 0;
    int buttonLeft = 0;
    int trackBarWidth = 0;
    SliderCaptions captionLefts{};
};

// A field width below zero (a panel narrower than 132) is taken as zero, which is also
// what the following steps read back.
PanelLayout ComputePanelLayout(const PanelLayoutInput& in);

// The least panel width at which its controls lie apart: the slider's captions on each
// row clear of one another (by 4 pixels) and of the panel's left edge, and the field at
// least as wide as the button.
int LeastPanelWidth(const PanelLayoutInput& in);

// The status line's width: the bar's width less every other panel's, never below zero.
int StatusLineWidth(int statusBarWidth, const std::vector<int>& otherPanelWidths);

}  // namespace rules
