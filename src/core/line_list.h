#pragma once
// The output pane's list of lines, drawn through the view.

#include <cstddef>
#include <string>
#include <vector>

#include "core/kelpra_view.h"

namespace core {

// The output pane's list of lines. Inside a bulk update the pane is redrawn once, when
// the last update ends.
class LineList {
public:
    explicit LineList(core::TKelpraView& view) : view_(view) {}
    void Clear();
    void Add(const std::string& line);
    void BeginUpdate() { ++updates_; }
    void EndUpdate();
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::vector<std::string>& Strings() const { return lines_; }

private:
    void Changed();
    core::TKelpraView& view_;
    std::vector<std::string> lines_;
    int updates_ = 0;
    bool dirty_ = false;
    std::size_t kept_ = 0;  // lines on screen, unchanged since the last redraw
};

}  // namespace core
