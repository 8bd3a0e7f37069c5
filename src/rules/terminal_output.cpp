#include "rules/terminal_output.h"

#include <algorithm>

namespace rules {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kNone = std::string::npos;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits at `at` as a number (at most nine of them count); false where there is none.
bool Number(const std::string& h, std::size_t& at, int& value)
{
    const std::size_t from = at;
    value = 0;
    while (at < h.size() && IsDigit(h[at])) {
        if (at - from < 9) value = value * 10 + (h[at] - '0');
        ++at;
    }
    return at > from;
}

bool Literal(const std::string& h, std::size_t& at, std::string_view text)
{
    if (h.compare(at, text.size(), text) != 0) return false;
    at += text.size();
    return true;
}

// A frame's part from the pass on, starting at `at`: where it ends, or kNone where it is
// not (or not yet) a whole one.
std::size_t FrameEnd(const std::string& h, std::size_t at, PackerProgress& p)
{
    if (!Number(h, at, p.pass) || !Literal(h, at, "/") || !Number(h, at, p.passes) ||
        !Literal(h, at, "  ["))
        return kNone;
    p.filled = p.cells = 0;
    for (; at < h.size() && (h[at] == '*' || h[at] == '.'); ++at) {
        ++p.cells;
        if (h[at] == '*') ++p.filled;
    }
    if (!Literal(h, at, "]") || at >= h.size() || h[at] != ' ') return kNone;
    while (at < h.size() && h[at] == ' ') ++at;
    int ratio = 0;
    if (!Number(h, at, ratio)) return kNone;
    if (at < h.size() && h[at] == '.') {
        ++at;
        if (!Number(h, at, ratio)) return kNone;
    }
    if (!Literal(h, at, "%  ") || at >= h.size() || std::string_view("|/-\\").find(h[at]) == kNone)
        return kNone;
    ++at;
    return Literal(h, at, " ") ? at : kNone;
}

}  // namespace

void TerminalOutput::Take(std::string_view bytes, std::string& plain)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (code_.empty()) {
            const std::size_t esc = bytes.find(kEsc, i);
            const std::size_t end = esc == kNone ? bytes.size() : esc;
            TakeText(bytes.substr(i, end - i), plain);
            if (esc == kNone) return;
            code_.push_back(kEsc);
            i = esc + 1;
            continue;
        }
        // A colour code: ESC '[', digits and separators, 'm'.
        const char c = bytes[i];
        const bool part = code_.size() == 1 ? c == '[' : (IsDigit(c) || c == ';' || c == ':');
        const bool whole = code_.size() > 1 && c == 'm';
        if (whole) {
            code_.clear();
            ++i;
        } else if (part && code_.size() + 1 < kCodeHold) {
            code_.push_back(c);
            ++i;
        } else {
            // No colour code: its bytes are text, and this byte starts afresh.
            std::string text;
            text.swap(code_);
            TakeText(text, plain);
        }
    }
}

void TerminalOutput::TakeText(std::string_view bytes, std::string& plain)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        if (line_.empty() && !(lineStart_ && bytes[i] == '\r')) {
            // Plain text up to the next line start.
            const std::size_t lf = bytes.find('\n', i);
            const std::size_t end = lf == kNone ? n : lf + 1;
            plain.append(bytes, i, end - i);
            lineStart_ = lf != kNone;
            i = end;
            continue;
        }
        // A CR at a line start: held up to the next LF at most, until it is decided.
        const std::size_t lf = bytes.find('\n', i);
        const std::size_t upTo = lf == kNone ? n : lf + 1;
        const std::size_t take = std::min(upTo - i, kLineHold - line_.size());
        line_.append(bytes, i, take);
        i += take;
        std::size_t length = 0;
        switch (Decide(false, length)) {
        case Held::Frame:
            // A frame ends only in the bytes just added (it would have been found before),
            // so what follows it is taken again from there.
            i -= line_.size() - length;
            line_.clear();
            lineStart_ = true;
            break;
        case Held::NotFrame:
            plain += line_;
            lineStart_ = line_.back() == '\n';
            line_.clear();
            break;
        case Held::More:
            break;
        }
    }
}

TerminalOutput::Held TerminalOutput::Decide(bool end, std::size_t& length)
{
    const std::string& h = line_;
    std::size_t best = kNone;
    std::optional<PackerProgress> found;
    // Clearing: CR, blanks, CR.
    std::size_t j = 1;
    while (j < h.size() && h[j] == ' ') ++j;
    if (j > 1 && j < h.size() && h[j] == '\r') best = j + 1;
    // A frame, its pass right after the CR or after a name and two blanks; of all the
    // places, the frame that ends first (as if the bytes had come one by one).
    for (std::size_t s = 1; s < h.size() && s < best; ++s) {
        if (s > 1 && !(s >= 4 && h[s - 1] == ' ' && h[s - 2] == ' ')) continue;
        PackerProgress p;
        const std::size_t e = FrameEnd(h, s, p);
        if (e == kNone || e >= best) continue;
        best = e;
        if (s > 1) p.file = h.substr(1, s - 3);
        found = std::move(p);
    }
    if (best != kNone) {
        length = best;
        progress_ = std::move(found);  // none after a clearing
        return Held::Frame;
    }
    if (end || h.back() == '\n' || h.size() >= kLineHold) return Held::NotFrame;
    return Held::More;
}

void TerminalOutput::Finish(std::string& plain)
{
    if (!code_.empty()) {
        std::string text;
        text.swap(code_);
        TakeText(text, plain);
    }
    while (!line_.empty()) {
        std::size_t length = 0;
        if (Decide(true, length) == Held::Frame) {
            const std::string rest = line_.substr(length);
            line_.clear();
            lineStart_ = true;
            TakeText(rest, plain);
        } else {
            // A line start cut short (the packer ended while it drew) is part of a frame;
            // one that an LF or the hold's limit ended is text.
            if (line_.back() == '\n' || line_.size() >= kLineHold) plain += line_;
            line_.clear();
        }
    }
}

}  // namespace rules
