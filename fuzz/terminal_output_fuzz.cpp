// The terminal rule: what the packer writes to a terminal gives what it writes to a pipe.
//
// From the input, a pipe run's text P is made (any bytes, but not starting with ESC, and
// with an LF within 78 bytes after every CR at a line's start: so no frame or clearing
// hides in it, as no name given here holds an LF), and a terminal run T: P with colour
// codes in front and frames and clearings of the files given put in at line starts. Then
// - P alone gives P, byte for byte;
// - T gives P, and the progress of the last frame put in (none after a clearing);
// - both the same however the bytes are split, as for any bytes at all.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check.h"
#include "rules/terminal_output.h"

namespace {

using rules::PackerProgress;
using rules::TerminalOutput;

const std::vector<std::string> kFiles = {"a", "dir/b b", "x\r.exe", std::string(31, 'l')};
const std::string kDrawn[] = {"a", "b b", "x\r.exe", ""};

// A frame as the packer draws it: 78 bytes after the CR.
std::string Frame(FuzzedDataProvider& in, PackerProgress& p)
{
    p.file = kDrawn[in.ConsumeIntegralInRange<std::size_t>(0, 3)];
    const bool pass = in.ConsumeBool();
    p.passes = pass ? in.ConsumeIntegralInRange(1, 120) : 0;
    p.pass = pass ? in.ConsumeIntegralInRange(1, 120) : 0;
    std::string front = "\r";
    if (!p.file.empty()) front += p.file + "  ";
    if (pass) {
        std::string count = std::to_string(p.pass);
        const std::string total = std::to_string(p.passes);
        if (count.size() < total.size()) count.insert(0, total.size() - count.size(), ' ');
        front += count + "/" + total + "  ";
    }
    front += "[";
    const int ratio = in.ConsumeIntegralInRange(0, 1000);
    std::string ratioText = std::to_string(ratio / 10) + "." + std::to_string(ratio % 10);
    ratioText.insert(0, 7 - ratioText.size(), ' ');
    const std::string back = "]" + ratioText + "%  " + "|/-\\"[in.ConsumeIntegralInRange(0, 3)] + " ";
    p.cells = static_cast<int>(79 - front.size() - back.size());
    p.filled = in.ConsumeIntegralInRange(0, p.cells);
    return front + std::string(p.filled, '*') + std::string(p.cells - p.filled, '.') + back;
}

// Fed in pieces whose sizes come from `sizes`, cycled; 0 means all at once.
std::string Feed(const std::string& bytes, const std::vector<std::uint8_t>& sizes,
                 std::optional<PackerProgress>& progress)
{
    TerminalOutput terminal(kFiles);
    std::string plain;
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        std::size_t piece = sizes.empty() ? bytes.size() : sizes[i % sizes.size()];
        if (piece == 0) piece = bytes.size();
        piece = std::min(piece, bytes.size() - at);
        terminal.Take(std::string_view(bytes).substr(at, piece), plain);
        at += piece;
    }
    terminal.Finish(plain);
    progress = terminal.Progress();
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Any bytes at all: the same text and progress however they are split.
    {
        const std::string raw(reinterpret_cast<const char*>(data), size);
        const std::vector<std::uint8_t> rawSizes(data, data + std::min<size_t>(size, 5));
        std::optional<PackerProgress> whole, split, single;
        const std::string plain = Feed(raw, {}, whole);
        Check(Feed(raw, rawSizes, split) == plain && split == whole, "any bytes: split otherwise, another result");
        Check(Feed(raw, {1}, single) == plain && single == whole, "any bytes: byte by byte, another result");
    }
    FuzzedDataProvider in(data, size);
    const std::vector<std::uint8_t> sizes = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 8));
    const int codes = in.ConsumeIntegralInRange(0, 40);

    std::string pipe, terminal;
    for (int i = 0; i < codes; ++i) terminal += "\x1b[0m";
    std::optional<PackerProgress> last;
    bool lineStart = true;
    while (in.remaining_bytes() > 0) {
        const int what = in.ConsumeIntegralInRange(0, 3);
        if (what == 0 && lineStart) {
            PackerProgress p;
            terminal += Frame(in, p);
            last = p;
            continue;
        }
        if (what == 1 && lineStart) {
            terminal += "\r" + std::string(79, ' ') + "\r";
            last.reset();
            continue;
        }
        // Text: a CR at a line start gets its LF within 78 bytes.
        std::string text = in.ConsumeRandomLengthString(100);
        if (pipe.empty() && !text.empty() && text[0] == '\x1b') text.insert(0, "x");
        std::string made;
        std::size_t needLf = std::string::npos;  // where an LF is due at the latest
        for (char c : text) {
            if (needLf != std::string::npos && made.size() >= needLf) {
                made += '\n';
                needLf = std::string::npos;
                lineStart = true;
            }
            if (c == '\r' && lineStart) needLf = made.size() + 78;
            if (c == '\n') needLf = std::string::npos;
            made += c;
            lineStart = c == '\n';
        }
        if (needLf != std::string::npos) {
            made += '\n';
            lineStart = true;
        }
        pipe += made;
        terminal += made;
    }

    std::optional<PackerProgress> progress;
    Check(Feed(pipe, {}, progress) == pipe, "a pipe run's bytes changed");
    Check(!progress.has_value(), "progress read from a pipe run");
    Check(Feed(pipe, sizes, progress) == pipe, "a pipe run's bytes changed when split");
    Check(Feed(terminal, {}, progress) == pipe, "frames, clearings or codes not removed exactly");
    Check(progress == last, "not the last frame's progress");
    Check(Feed(terminal, sizes, progress) == pipe, "split otherwise, another text");
    Check(progress == last, "split otherwise, another progress");
    Check(Feed(terminal, {1}, progress) == pipe, "byte by byte, another text");
    Check(progress == last, "byte by byte, another progress");
    return 0;
}
