/*
 * Keeps the pane's lines and redraws them through the view on each change, or only once when the
 * outermost bulk update ends.
 */
#include "core/line_list.h"

namespace core {

void LineList::Clear()
{
    lines_.clear();
    kept_ = 0;
    Changed();
}

void LineList::Add(const std::string& line)
{
    lines_.push_back(line);
    Changed();
}

void LineList::EndUpdate()
{
    if (updates_ > 0 && --updates_ == 0 && dirty_) Changed();
}

void LineList::Changed()
{
    if (updates_ > 0) {
        dirty_ = true;
        return;
    }
    dirty_ = false;
    view_.ShowMemoLines(lines_, kept_);
    // Clear sets this to zero, so the redraw after it repaints every line.
    kept_ = lines_.size();
}

}  // namespace core
