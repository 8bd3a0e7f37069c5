#include "rules/terminal_output.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using rules::PackerProgress;
using rules::TerminalOutput;

// UPX 4.2.3's bytes on a terminal (shortened where it repeats itself).
const std::string kReset = "\x1b[0m\x1b[0m\x1b[0m";
const std::string kBanner =
    "                       Ultimate Packer for eXecutables\n"
    "UPX 4.2.3       Markus Oberhumer, Laszlo Molnar & John Reiser   Mar 27th 2024\n\n"
    "        File size         Ratio      Format      Name\n"
    "   --------------------   ------   -----------   -----------\n";
const std::string kResult = "    151344 ->     73172   48.35%   linux/amd64   small\n";
const std::string kClear = "\r" + std::string(79, ' ') + "\r";

std::string Frame(const std::string& name, const std::string& pass, int filled, int cells,
                  const std::string& ratio = "  36.3", char spinner = '|')
{
    return "\r" + (name.empty() ? "" : name + "  ") + pass + "  [" + std::string(filled, '*') +
           std::string(cells - filled, '.') + "] " + ratio + "%  " + spinner + " ";
}

struct Result {
    std::string plain;
    std::optional<PackerProgress> progress;
};

// The bytes in pieces of `piece` (0: whole), then their end.
Result Feed(const std::string& bytes, std::size_t piece, bool finish = true)
{
    TerminalOutput terminal;
    Result r;
    if (piece == 0) piece = bytes.size() + 1;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        terminal.Take(std::string_view(bytes).substr(at, piece), r.plain);
    if (finish) terminal.Finish(r.plain);
    r.progress = terminal.Progress();
    return r;
}

// The rule's result is the same however the bytes are cut: whole, one by one, in every
// two pieces.
Result RunEveryWay(const std::string& bytes, const std::string& name)
{
    const Result whole = Feed(bytes, 0);
    const Result single = Feed(bytes, 1);
    EXPECT_EQ(single.plain, whole.plain) << name << ": byte by byte";
    EXPECT_EQ(single.progress, whole.progress) << name << ": byte by byte";
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        TerminalOutput terminal;
        std::string plain;
        terminal.Take(std::string_view(bytes).substr(0, cut), plain);
        terminal.Take(std::string_view(bytes).substr(cut), plain);
        terminal.Finish(plain);
        EXPECT_EQ(plain, whole.plain) << name << ": cut at " << cut;
        EXPECT_EQ(terminal.Progress(), whole.progress) << name << ": cut at " << cut;
    }
    return whole;
}

TEST(TerminalOutput, GivesWhatAPipeRunGives)
{
    const std::string frames = Frame("small", "1/8", 0, 52, "100.0") + Frame("small", "1/8", 5, 52) +
                               Frame("small", "9/9", 45, 52, "  40.4", '\\');
    const std::string tail = "\nPacked 1 file.\n";
    const struct {
        const char* name;
        std::string terminal;
        std::string pipe;
    } cases[] = {
        {"compress: codes, frames, clearing", kReset + kBanner + frames + kClear + kResult + tail,
         kBanner + kResult + tail},
        {"two files", kBanner + frames + kClear + kResult + Frame("b", "1/9", 3, 52) + kClear + kResult,
         kBanner + kResult + kResult},
        {"a name the line has no room for", Frame("", "1/8", 2, 59) + kClear + kResult, kResult},
        {"a name holding CR and blanks", Frame("a\rb  c", "2/9", 1, 52) + kClear + "  1 -> 2   a\rb  c\n",
         "  1 -> 2   a\rb  c\n"},
        {"a ratio without a fraction", Frame("x", "1/1", 52, 52, "  100") + kClear, ""},
        {"decompress, list, texts: codes only", kReset + kBanner + "testing p [OK]\n\nTested 1 file.\n",
         kBanner + "testing p [OK]\n\nTested 1 file.\n"},
        {"a CR inside a line stays", "  1 -> 2   a\rb\n", "  1 -> 2   a\rb\n"},
        {"a CR at a line start that is no frame", "x\n\rnot a frame\nnext\n", "x\n\rnot a frame\nnext\n"},
        {"a frame cut short at the end stays out", kBanner + Frame("big", "3/9", 20, 52).substr(0, 30), kBanner},
        {"a whole frame at the end", kBanner + Frame("big", "3/9", 20, 52), kBanner},
        {"CR at the very end", "a\n\r", "a\n"},
        {"a clearing cut short", "a\n\r    ", "a\n"},
        {"blanks after a CR without a second CR", "\r   \n", "\r   \n"},
        {"ESC that starts no sequence", "a\x1b" "b\x1b", "a\x1b" "b\x1b"},
        {"colour codes", "\x1b[1;31mred\x1b[0m \x1b[m\x1b[38:5:1m.\n", "red .\n"},
        {"other control sequences stay", "\x1b[2K\x1b[?25l\x1b]0;t\a.\n", "\x1b[2K\x1b[?25l\x1b]0;t\a.\n"},
        {"a sequence broken by a byte", "\x1b[12\x01x", "\x1b[12\x01x"},
        {"text after a frame on the same line", Frame("f", "1/2", 1, 4) + "warning\n", "warning\n"},
        {"LF ends what a CR began", "\rx  1/2  [..\n", "\rx  1/2  [..\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunEveryWay(c.terminal, c.name).plain, c.pipe) << c.name;
}

TEST(TerminalOutput, ReadsTheLatestProgress)
{
    const struct {
        const char* name;
        std::string terminal;
        std::optional<PackerProgress> progress;
    } cases[] = {
        {"none before a frame", kReset + kBanner, std::nullopt},
        {"the last frame", kBanner + Frame("small", "1/8", 0, 52, "100.0") + Frame("small", "3/9", 31, 52, "  61.3"),
         PackerProgress{"small", 3, 9, 31, 52}},
        {"none once the line is cleared", Frame("small", "9/9", 52, 52) + kClear + kResult, std::nullopt},
        {"the next file", Frame("a", "9/9", 52, 52) + kClear + kResult + Frame("b b", "1/9", 0, 40),
         PackerProgress{"b b", 1, 9, 0, 40}},
        {"a name left out", Frame("", "2/9", 7, 59), PackerProgress{"", 2, 9, 7, 59}},
        {"a name holding CR", Frame("a\rb", "2/9", 1, 52), PackerProgress{"a\rb", 2, 9, 1, 52}},
    };
    for (const auto& c : cases) EXPECT_EQ(RunEveryWay(c.terminal, c.name).progress, c.progress) << c.name;

    // Seen as the frames come, before anything ends them.
    const Result running = Feed(kBanner + Frame("big", "4/9", 12, 52), 7, false);
    EXPECT_EQ(running.plain, kBanner);
    EXPECT_EQ(running.progress, (PackerProgress{"big", 4, 9, 12, 52}));
}

TEST(TerminalOutput, HoldsNoMoreThanItsLimits)
{
    // A line start that never becomes a frame is given once the hold is full, also when no
    // LF comes; the rest of its line follows as it comes.
    const std::string longLine = "\r" + std::string(TerminalOutput::kLineHold + 10, 'x');
    TerminalOutput terminal;
    std::string plain;
    terminal.Take(longLine, plain);
    EXPECT_EQ(plain, longLine);

    const std::string longCode = "\x1b[" + std::string(TerminalOutput::kCodeHold + 10, '1') + "m";
    EXPECT_EQ(Feed(longCode, 1).plain, longCode);
}

}  // namespace
