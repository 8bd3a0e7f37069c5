#pragma once
// Fitting the input row, the level slider's captions and the status line to the window's
// width. All values are pixels.

#include <vector>

namespace rules {

struct PanelLayoutInput {
    int panelWidth = 0;
    int editLeft = 96;
    int buttonWidth = 20;
    // Widths of the slider captions: "速度重視", "圧縮率重視", "1", "best", "9", "7".
    int label3Width = 0, label4Width = 0, label5Width = 0, label6Width = 0,
        label7Width = 0, label8Width = 0;
};

struct PanelLayout {
    int editWidth = 0;
    int buttonLeft = 0;
    int trackBarWidth = 0;
    int label3Left = 0, label4Left = 0, label5Left = 0, label6Left = 0, label7Left = 0,
        label8Left = 0;
};

// A field width below zero (a panel narrower than 132) is taken as zero, which is also
// what the following steps read back.
PanelLayout ComputePanelLayout(const PanelLayoutInput& in);

// The status line's width: the bar's width less every other panel's, never below zero.
int StatusLineWidth(int statusBarWidth, const std::vector<int>& otherPanelWidths);

}  // namespace rules
