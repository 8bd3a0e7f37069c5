#pragma once
// Splitting the packer's captured output into the output pane's lines.

#include <string>
#include <vector>

namespace rules {

// A line ends at CR, LF or NUL; after it one CR and then one LF are skipped. NUL ends the
// text. The last line counts without a break; a break at the very end adds no empty line.
// Bytes are kept as they are.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace rules
