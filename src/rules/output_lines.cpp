/*
 * Splits the packer's captured output into lines, all at once or piece by piece, and cuts long
 * lines for the pane. LineSplitter's partial line, pending-CR flag and NUL flag carry a line break
 * across pieces. SplitLines is one Take followed by Finish, so both paths follow one rule.
 */
#include "rules/output_lines.h"

#include <algorithm>

namespace rules {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    LineSplitter splitter;
    splitter.Take(text, lines);
    splitter.Finish(lines);
    return lines;
}

void LineSplitter::Take(std::string_view piece, std::vector<std::string>& lines)
{
    std::size_t i = 0;
    const std::size_t n = piece.size();
    while (i < n && !ended_) {
        // A CR that ended the previous line leaves afterCr_ set, so a CRLF split across pieces is
        // still one break: "a\r" then "\nb" give "a", then "b" at Finish.
        if (afterCr_) {
            afterCr_ = false;
            if (piece[i] == '\n') {
                ++i;
                continue;
            }
        }
        const auto end = std::find_if(piece.begin() + static_cast<std::ptrdiff_t>(i), piece.end(),
                                      [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
        const auto at = static_cast<std::size_t>(end - piece.begin());
        partial_.append(piece, i, at - i);
        // No break in the rest of this piece, so the text waits in partial_ for the next Take or
        // for Finish.
        if (at == n) return;
        const char brk = piece[at];
        i = at + 1;
        if (brk == '\0') {
            // The line before a NUL counts; all after it is dropped.
            if (!partial_.empty()) lines.push_back(std::move(partial_));
            partial_.clear();
            ended_ = true;
            return;
        }
        lines.push_back(std::move(partial_));
        partial_.clear();
        afterCr_ = brk == '\r';
    }
}

void LineSplitter::Finish(std::vector<std::string>& lines)
{
    if (!partial_.empty()) lines.push_back(std::move(partial_));
    partial_.clear();
    ended_ = true;
}

std::vector<std::string> PaneLinePieces(const std::string& line, std::size_t piece)
{
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (line.size() - at > piece) {
        std::size_t end = at + piece;
        // Back to the first byte of a character, unless a whole piece is continuation bytes.
        while (end > at && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
        if (end == at) end = at + piece;
        pieces.push_back(line.substr(at, end - at));
        at = end;
    }
    pieces.push_back(line.substr(at));
    return pieces;
}

}  // namespace rules
