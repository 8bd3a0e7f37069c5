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

}  // namespace rules
