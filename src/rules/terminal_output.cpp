#include "rules/terminal_output.h"

#include <algorithm>

#include "rules/file_path.h"

namespace rules {

namespace {

constexpr std::string_view kColourCode = "\x1b[0m";
constexpr std::size_t kOver = std::string::npos;  // the opening colour codes are over

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits ending just before `end` (going left): how many, and their value in `value` (the
// last nine count).
std::size_t DigitsBefore(std::string_view s, std::size_t end, int& value)
{
    std::size_t n = 0;
    while (n < end && IsDigit(s[end - 1 - n])) ++n;
    value = 0;
    for (std::size_t i = end - std::min<std::size_t>(n, 9); i < end; ++i) value = value * 10 + (s[i] - '0');
    return n;
}

std::size_t DigitCount(int value)
{
    std::size_t n = 1;
    for (; value >= 10; value /= 10) ++n;
    return n;
}

}  // namespace

std::string TerminalOutput::DrawnName(const std::string& file, std::string_view separators)
{
    std::string name = file.substr(ExtractFilePath(file, PathSyntax{separators}).size());
    return name.size() <= kLongestName ? name : std::string();
}

TerminalOutput::TerminalOutput(const std::vector<std::string>& files) : names_(), anyName_(files.empty())
{
    for (const std::string& file : files) {
        std::string name = DrawnName(file);
        if (name.empty()) {
            nameless_ = true;
            continue;
        }
        if (name.find('\n') != std::string::npos) namesHoldLf_ = true;
        names_.insert(std::move(name));
    }
    if (anyName_) nameless_ = namesHoldLf_ = true;
}

// The 78 bytes after a frame's CR, read from their end, where every part but the name has
// a form of its own: the name is what is left in front, and no name holds a "/".
bool TerminalOutput::IsFrame(std::string_view s, PackerProgress& p) const
{
    if (s.size() != kFrameBytes) return false;
    std::size_t at = s.size();
    if (s[--at] != ' ' || std::string_view("|/-\\").find(s[--at]) == std::string_view::npos) return false;
    if (s.substr(at - 3, 3) != "%  ") return false;
    at -= 3;
    int ratio = 0;
    std::size_t n = DigitsBefore(s, at, ratio);
    if (n == 0) return false;
    at -= n;
    if (at > 0 && s[at - 1] == '.') {
        n = DigitsBefore(s, at - 1, ratio);
        if (n == 0) return false;
        at -= n + 1;
    }
    if (at < 2 || s[at - 1] != ' ') return false;
    while (at > 0 && s[at - 1] == ' ') --at;
    if (at == 0 || s[--at] != ']') return false;
    p.cells = p.filled = 0;
    while (at > 0 && (s[at - 1] == '*' || s[at - 1] == '.')) {
        ++p.cells;
        if (s[--at] == '*') ++p.filled;
    }
    if (at == 0 || s[--at] != '[') return false;
    // In front: nothing, or two blanks after the name, the pass, or both.
    p.pass = p.passes = 0;
    std::size_t front = at;  // where the name's two blanks end
    if (at >= 2 && s[at - 1] == ' ' && s[at - 2] == ' ') {
        at -= 2;
        const std::size_t total = DigitsBefore(s, at, p.passes);
        if (total > 0 && at > total && s[at - total - 1] == '/') {
            // The pass, right-aligned to the width of the count of passes.
            const std::size_t count = DigitsBefore(s, at - total - 1, p.pass);
            if (count == 0) return false;
            at -= total + 1 + count;
            const std::size_t align = total > DigitCount(p.pass) ? total - DigitCount(p.pass) : 0;
            for (std::size_t i = 0; i < align; ++i) {
                if (at == 0 || s[--at] != ' ') return false;
            }
            front = at;
            if (at > 0 && !(at >= 2 && s[at - 1] == ' ' && s[at - 2] == ' ')) return false;
        } else {
            p.passes = 0;
            front = at + 2;
        }
    } else if (at != 0) {
        return false;
    }
    // front: 0 (no name), or just after the name's two blanks.
    if (front == 0) {
        if (!nameless_) return false;
        p.file.clear();
        return true;
    }
    const std::string_view name = s.substr(0, front - 2);
    if (name.empty() || name.size() > kLongestName || name.find('/') != std::string_view::npos) return false;
    if (!anyName_ && names_.count(std::string(name)) == 0) return false;
    p.file.assign(name);
    return true;
}

// How the held bytes stand: a whole frame or clearing, still possibly one, or none.
TerminalOutput::Shape TerminalOutput::HeldShape(std::optional<PackerProgress>& frame) const
{
    const std::string_view after = std::string_view(held_).substr(1);
    if (after.size() == kFrameBytes) {
        PackerProgress p;
        if (IsFrame(after, p)) {
            frame = std::move(p);
            return Shape::Whole;
        }
    }
    const bool blanks = after.find_first_not_of(' ') == std::string_view::npos;
    if (after.size() == kClearingBlanks + 1) {
        const bool clearing = after.substr(0, kClearingBlanks).find_first_not_of(' ') == std::string_view::npos &&
                              after.back() == '\r';
        if (clearing) frame.reset();
        return clearing ? Shape::Whole : Shape::None;
    }
    if (after.size() >= kFrameBytes && !blanks) return Shape::None;
    // An LF is part of a frame only inside a name.
    const std::size_t lf = after.find('\n');
    if (lf != std::string_view::npos && (lf >= kLongestName || !namesHoldLf_)) return Shape::None;
    return Shape::Part;
}

void TerminalOutput::Step(char c, std::string& plain)
{
    if (held_.empty()) {
        if (lineStart_ && c == '\r') {
            held_.push_back(c);
        } else {
            plain.push_back(c);
            lineStart_ = c == '\n';
        }
        return;
    }
    held_.push_back(c);
    const std::size_t size = held_.size();
    if (size < kFrameBytes + 1 && c != '\n') return;  // nothing can be decided before
    std::optional<PackerProgress> frame;
    switch (HeldShape(frame)) {
    case Shape::Whole:
        held_.clear();
        lineStart_ = true;
        progress_ = std::move(frame);
        return;
    case Shape::Part:
        return;
    case Shape::None:
        Release(plain);
        return;
    }
}

// The held CR is text after all; what followed it is taken again, no longer at a line's
// start.
void TerminalOutput::Release(std::string& plain)
{
    const std::string rest = held_.substr(1);
    held_.clear();
    plain.push_back('\r');
    lineStart_ = false;
    for (char b : rest) Step(b, plain);
}

void TerminalOutput::Take(std::string_view bytes, std::string& plain)
{
    std::size_t i = 0;
    // The colour codes before anything else.
    while (codes_ != kOver && i < bytes.size()) {
        if (bytes[i] == kColourCode[codes_ % kColourCode.size()]) {
            ++codes_;
            ++i;
            continue;
        }
        const std::size_t partial = codes_ % kColourCode.size();
        codes_ = kOver;
        for (char c : kColourCode.substr(0, partial)) Step(c, plain);
    }
    while (i < bytes.size()) {
        if (!held_.empty()) {
            Step(bytes[i++], plain);
            continue;
        }
        // Plain text up to the next CR, which may start a frame where a line starts.
        const std::size_t cr = bytes.find('\r', i);
        const std::size_t end = cr == std::string_view::npos ? bytes.size() : cr;
        if (end > i) {
            plain.append(bytes, i, end - i);
            lineStart_ = bytes[end - 1] == '\n';
            i = end;
        }
        if (i < bytes.size()) Step(bytes[i++], plain);
    }
}

void TerminalOutput::Finish(std::string& plain)
{
    // Colour codes cut short are dropped with the rest of them.
    if (codes_ != kOver) codes_ = kOver;
    // A frame or clearing cut short never holds an LF but inside a name; held bytes with
    // one are text.
    while (!held_.empty()) {
        if (held_.find('\n') == std::string::npos) {
            held_.clear();
            break;
        }
        Release(plain);
    }
}

}  // namespace rules
