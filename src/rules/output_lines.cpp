#include "rules/output_lines.h"

namespace rules {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && text[i] != '\0') {
        size_t start = i;
        while (i < n && text[i] != '\r' && text[i] != '\n' && text[i] != '\0') ++i;
        lines.emplace_back(text, start, i - start);
        if (i < n && text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
    }
    return lines;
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
