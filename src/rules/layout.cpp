#include "rules/layout.h"

#include <algorithm>

namespace rules {

PanelLayout ComputePanelLayout(const PanelLayoutInput& in)
{
    PanelLayout out;
    out.editWidth = std::max(0, in.panelWidth - in.editLeft - 8 - in.buttonWidth - 8);
    out.buttonLeft = in.editLeft + out.editWidth + 8;
    out.trackBarWidth = out.editWidth + 11;

    const int left = in.editLeft;
    const int right = left + out.editWidth;
    const int tick = out.trackBarWidth / 9;  // nine intervals between ten positions
    out.label3Left = left - in.label3Width / 2 + 4;
    out.label5Left = left - in.label5Width / 2 + 4;
    out.label4Left = right - in.label4Width / 2 - 4;
    out.label6Left = right - in.label6Width / 2 - 4;
    out.label7Left = right - in.label7Width / 2 - 3 - tick;
    out.label8Left = right - in.label8Width / 2 + 1 - 3 * tick;  // truncate, then triple
    return out;
}

int StatusLineWidth(int statusBarWidth, const std::vector<int>& otherPanelWidths)
{
    int w = statusBarWidth;
    for (int width : otherPanelWidths) w -= width;
    return std::max(0, w);
}

}  // namespace rules
