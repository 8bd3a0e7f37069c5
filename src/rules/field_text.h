#pragma once
// What a single-line text field holds.

#include <string>

namespace rules {

// A single-line field holds no line breaks: each CR LF pair, lone CR and lone LF becomes
// one blank, so that what reaches the packer is what the field shows.
std::string SingleLineText(const std::string& text);

// Whether the text names nothing: empty, or only blanks, tabs and ideographic spaces.
bool HoldsOnlyBlanks(const std::string& text);

}  // namespace rules
