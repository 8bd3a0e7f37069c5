// The line rule: any bytes give lines.
//
// The property, exactly: let T be the text up to its first NUL, and N be T with every line
// break written as CR LF, where a line break is, scanning from the left, a CR LF pair, else
// a lone CR, else a lone LF (so LF CR is two breaks, CR CR LF is a CR and a CR LF). Then
// - no line holds a CR, an LF or a NUL;
// - the lines joined with CR LF are N without one CR LF at its very end, if it has one;
// - there is one line per break in N, and one more when T is not empty and does not end
//   in a break (the last, unfinished line). So an empty T gives no lines, and a T that is
//   only a break gives one empty line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check.h"
#include "rules/output_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = rules::SplitLines(text);

    const std::string t = text.substr(0, text.find('\0'));
    std::string n;
    size_t breaks = 0;
    bool endsInBreak = false;
    for (size_t i = 0; i < t.size(); ++i) {
        endsInBreak = t[i] == '\r' || t[i] == '\n';
        if (!endsInBreak) {
            n += t[i];
            continue;
        }
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        n += "\r\n";
        ++breaks;
    }
    if (endsInBreak) n.resize(n.size() - 2);

    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        Check(lines[i].find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
              "a line holds a CR, an LF or a NUL");
        if (i > 0) joined += "\r\n";
        joined += lines[i];
    }
    Check(joined == n, "the lines joined with CR LF differ from the text");
    Check(lines.size() == breaks + (!t.empty() && !endsInBreak ? 1 : 0), "a line too many or too few");
    return 0;
}
