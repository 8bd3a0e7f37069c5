#pragma once
// Splitting the packer's captured output into the output pane's lines.

#include <string>
#include <string_view>
#include <vector>

namespace rules {

// A line ends at CR, LF or NUL; after it one CR and then one LF are skipped. NUL ends the
// text. The last line counts without a break; a break at the very end adds no empty line.
// Bytes are kept as they are.
std::vector<std::string> SplitLines(const std::string& text);

// The same rule for a text that comes in pieces split anywhere: each line is given once
// its break has come, the last one without a break at Finish. The lines of all the pieces
// and Finish together are SplitLines of the whole text.
class LineSplitter {
public:
    // Appends to `lines` the lines this piece completes.
    void Take(std::string_view piece, std::vector<std::string>& lines);
    // Appends the last line, where the text did not end with a break.
    void Finish(std::vector<std::string>& lines);

private:
    std::string partial_;     // the line begun and not yet ended
    bool afterCr_ = false;    // a line just ended at CR: one LF next is part of its break
    bool ended_ = false;      // a NUL came: nothing more counts
};

// A pane line as a text control is given it: past `piece` bytes, in pieces of about that
// many, each cut before a byte that begins a character (never inside one's UTF-8 bytes).
// Text controls lay a paragraph out whole once any of it shows, in time that grows with
// the square of its length where it has no blank: a flood of one line of a MiB would hold
// the window for minutes. Wrapped at the pane's width, such a line reads the same in
// pieces.
std::vector<std::string> PaneLinePieces(const std::string& line, std::size_t piece = 4096);

}  // namespace rules
