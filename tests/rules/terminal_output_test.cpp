/*
 * Tests TerminalOutput, which turns the packer's terminal bytes into what a pipe run would print.
 * It drops the leading reset codes, progress frames and clearing lines, keeps all other text, and
 * reports the latest frame through Progress. A TerminalOutput is built from the file names being
 * packed, then takes bytes in pieces through Take, and Finish then writes out whatever it still
 * holds. The helpers rebuild the packer's bytes: Frame draws a progress frame, kClear a clearing
 * and Result a result row. RunEveryWay checks that the output and the progress stay the same
 * however the bytes are cut.
 */
#include "rules/terminal_output.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using rules::PackerProgress;
using rules::TerminalOutput;

// UPX 4.2.3's bytes on a terminal (shortened where it repeats itself).
const std::string kCodes = [] {
    std::string codes;
    // Only whole "\x1b[0m" resets at the very start are dropped: "\x1b[0m\x1b[0x\n" comes out as
    // "\x1b[0x\n".
    for (int i = 0; i < 36; ++i) codes += "\x1b[0m";
    return codes;
}();
const std::string kBanner =
    "                       Ultimate Packer for eXecutables\n"
    "UPX 4.2.3       Markus Oberhumer, Laszlo Molnar & John Reiser   Mar 27th 2024\n\n"
    "        File size         Ratio      Format      Name\n"
    "   --------------------   ------   -----------   -----------\n";
// A clearing is CR, 79 blanks and CR, 81 bytes in all. The cases show that 80 blanks after a CR,
// or blanks without the second CR, stay text.
const std::string kClear = "\r" + std::string(79, ' ') + "\r";

// Only the name changes from one result row to the next; the sizes, ratio and format are fixed
// text.
std::string Result(const std::string& name) { return "    151344 ->     73172   48.35%   linux/amd64   " + name + "\n"; }

// A frame as the packer draws it: 78 bytes after the CR, the bar filling what is left.
// passes 0: no pass (a PE file); a name longer than 30 bytes is left out.
std::string Frame(const std::string& name, int pass, int passes, int filled, const std::string& ratio = "   36.3",
                  char spinner = '|')
{
    // A frame is 79 bytes including its leading CR. Example: "small" at pass 1 of 8 gives the
    // front "\rsmall  1/8  [" (14 bytes) and the back "]  100.0%  | " (13 bytes), which leaves 79
    // - 14 - 13 = 52 cells.
    std::string front = "\r";
    // An empty name, or one over 30 bytes, adds neither the name nor its two blanks, so the frame
    // starts with the pass or the bracket.
    if (!name.empty() && name.size() <= 30) front += name + "  ";
    if (passes > 0) {
        std::string count = std::to_string(pass);
        const std::string total = std::to_string(passes);
        // The pass is right-aligned to the width of the total: pass 2 of 48 is drawn as " 2/48".
        if (count.size() < total.size()) count.insert(0, total.size() - count.size(), ' ');
        front += count + "/" + total + "  ";
    }
    front += "[";
    const std::string back = "]" + ratio + "%  " + spinner + " ";
    const int cells = static_cast<int>(79 - front.size() - back.size());
    // The first `filled` cells are stars and the rest are dots, so `filled` must lie between 0 and
    // `cells`.
    return front + std::string(filled, '*') + std::string(cells - filled, '.') + back;
}

}  // namespace

namespace rules {
// Found by gtest through argument-dependent lookup, so a failing comparison of PackerProgress
// values prints the file, pass/passes and filled/cells instead of raw bytes.
void PrintTo(const PackerProgress& p, std::ostream* os)
{
    *os << testing::PrintToString(p.file) << " " << p.pass << "/" << p.passes << " " << p.filled << "/" << p.cells;
}
}  // namespace rules

namespace {

// What one run produced: the pipe text written, and the progress read after the last call.
struct Outcome {
    std::string plain;
    std::optional<PackerProgress> progress;
};

// The bytes in pieces of `piece` (0: whole), then their end.
Outcome Feed(const std::vector<std::string>& files, const std::string& bytes, std::size_t piece, bool finish = true)
{
    TerminalOutput terminal(files);
    Outcome r;
    // A piece of 0 becomes longer than the bytes, so the whole input goes in one Take. Empty bytes
    // mean no Take at all, only Finish.
    if (piece == 0) piece = bytes.size() + 1;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        terminal.Take(std::string_view(bytes).substr(at, piece), r.plain);
    // Without Finish, any bytes still held as a possible frame stay unwritten. This shows what has
    // come out while the packer is still running.
    if (finish) terminal.Finish(r.plain);
    r.progress = terminal.Progress();
    return r;
}

// The rule's result is the same however the bytes are cut: whole, one by one, in every
// two pieces.
Outcome RunEveryWay(const std::vector<std::string>& files, const std::string& bytes, const std::string& name)
{
    const Outcome whole = Feed(files, bytes, 0);
    const Outcome single = Feed(files, bytes, 1);
    EXPECT_EQ(single.plain, whole.plain) << name << ": byte by byte";
    EXPECT_EQ(single.progress, whole.progress) << name << ": byte by byte";
    // Each cut gets a fresh TerminalOutput, because a frame split across two Take calls must be
    // held over from one call to the next. Every cut from 1 to size - 1 is tried.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        TerminalOutput terminal(files);
        std::string plain;
        terminal.Take(std::string_view(bytes).substr(0, cut), plain);
        terminal.Take(std::string_view(bytes).substr(cut), plain);
        terminal.Finish(plain);
        EXPECT_EQ(plain, whole.plain) << name << ": cut at " << cut;
        EXPECT_EQ(terminal.Progress(), whole.progress) << name << ": cut at " << cut;
    }
    // Only the whole-input outcome is returned; the callers compare it with the expected result.
    return whole;
}

// Ties Frame to bytes copied from a terminal, so the frames built in the other tests have the
// packer's exact layout.
TEST(TerminalOutput, MeasuresFramesAsThePackerDrawsThem)
{
    // Taken from a terminal run byte for byte.
    EXPECT_EQ(Frame("small", 1, 8, 0, "  100.0"),
              "\rsmall  1/8  [....................................................]  100.0%  | ");
    EXPECT_EQ(Frame("small", 2, 48, 0, "  100.0"),
              "\rsmall   2/48  [..................................................]  100.0%  | ");
    // A frame without a pass (passes 0) is still 79 bytes long.
    EXPECT_EQ(Frame("a.exe", 0, 0, 0, "  100.0").size(), 79u);
}

// Each case pairs terminal bytes with the text a pipe run gives. Only names passed to the
// constructor make a frame. A frame must start a line and be exactly 79 bytes. Text after a frame
// on its line is kept.
TEST(TerminalOutput, GivesWhatAPipeRunGives)
{
    // Ten three-byte characters: exactly the 30-byte limit at which a name is still drawn.
    const std::string j30 = "あいうえおかきくけこ";  // 30 bytes
    const std::string long31(31, 'a');
    // Three frames as one ELF run draws them: at pass 1 and 0 filled, then 5 filled, then pass 9
    // of 9 with the spinner turned to a backslash.
    const std::string elf = Frame("small", 1, 8, 0, "  100.0") + Frame("small", 1, 8, 5) +
                            Frame("small", 9, 9, 45, "   40.4", '\\');
    const std::string tail = "\nPacked 1 file.\n";
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::string terminal;
        std::string pipe;
    } cases[] = {
        {"ELF: codes, frames, clearing", {"small"}, kCodes + kBanner + elf + kClear + Result("small") + tail,
         kBanner + Result("small") + tail},
        {"a name in a folder is drawn as its last part", {"dir/small"},
         kBanner + elf + kClear + Result("small"), kBanner + Result("small")},
        {"PE: no pass", {"h.exe", "m.dll"},
         kBanner + Frame("h.exe", 0, 0, 0, "  100.0") + Frame("h.exe", 0, 0, 50) + kClear + Result("h.exe") +
             Frame("m.dll", 0, 0, 3) + kClear + Result("m.dll"),
         kBanner + Result("h.exe") + Result("m.dll")},
        {"--brute: two-digit passes, past the count, rounds cleared", {"tinydyn"},
         Frame("tinydyn", 2, 48, 0) + Frame("tinydyn", 10, 48, 7) + Frame("tinydyn", 8, 8, 3) + kClear +
             Frame("tinydyn", 10, 8, 3) + kClear + Frame("tinydyn", 12, 8, 40) + kClear + Result("tinydyn"),
         Result("tinydyn")},
        {"--ultra-brute on a PE file: passes without a name", {long31},
         Frame(long31, 9, 99, 1) + Frame(long31, 10, 99, 2) + kClear + Result(long31), Result(long31)},
        {"30 bytes are drawn, 31 left out", {j30, long31},
         Frame(j30, 1, 8, 2) + kClear + Result(j30) + Frame(long31, 1, 8, 2) + kClear + Result(long31),
         Result(j30) + Result(long31)},
        {"a name holding LF and CR", {"a\nb", "c\rd"},
         Frame("a\nb", 2, 9, 1) + kClear + Result("a\nb") + Frame("c\rd", 2, 9, 1) + kClear + Result("c\rd"),
         Result("a\nb") + Result("c\rd")},
        {"a colour code in a name is the packer's text", {"e\x1b[31mf", "\x1b[0m"},
         kCodes + Frame("e\x1b[31mf", 1, 8, 1) + kClear + Result("e\x1b[31mf") + Frame("\x1b[0m", 1, 8, 1) + kClear +
             Result("\x1b[0m"),
         Result("e\x1b[31mf") + Result("\x1b[0m")},
        {"a name of blanks", {" ", "g h  i "},
         Frame(" ", 1, 8, 1) + kClear + Result(" ") + Frame("g h  i ", 10, 12, 1) + kClear + Result("g h  i "),
         Result(" ") + Result("g h  i ")},
        {"a name that looks like a pass", {"12"}, Frame("12", 0, 0, 5) + kClear + Result("12"), Result("12")},
        {"decompress, test, list, texts: codes only", {"p"}, kCodes + kBanner + "testing p [OK]\n\nTested 1 file.\n",
         kBanner + "testing p [OK]\n\nTested 1 file.\n"},
        {"a CR inside a line stays", {}, "  1 -> 2   a\rb\n", "  1 -> 2   a\rb\n"},
        {"a CR at a line start that is no frame", {"x"}, "x\n\rnot a frame\nnext\n", "x\n\rnot a frame\nnext\n"},
        {"a frame of a file not given is a name's text", {"a"},
         "   a\n" + Frame("b", 1, 8, 2) + "\n", "   a\n" + Frame("b", 1, 8, 2) + "\n"},
        {"a frame without a name where every name is drawn", {"a"},
         "x\n" + Frame("", 1, 8, 2) + "\n", "x\n" + Frame("", 1, 8, 2) + "\n"},
        {"a frame one byte short is text", {"a"}, Frame("a", 1, 8, 2).substr(0, 78) + "\n",
         Frame("a", 1, 8, 2).substr(0, 78) + "\n"},
        {"a frame cut short at the end stays out", {"big"}, kBanner + Frame("big", 3, 9, 20).substr(0, 30), kBanner},
        {"a whole frame at the end", {"big"}, kBanner + Frame("big", 3, 9, 20), kBanner},
        {"CR at the very end", {}, "a\n\r", "a\n"},
        {"a clearing cut short", {}, "a\n\r    ", "a\n"},
        {"blanks after a CR without a second CR", {}, "\r   \n", "\r   \n"},
        {"80 blanks after a CR are text", {}, "\r" + std::string(80, ' ') + "\n", "\r" + std::string(80, ' ') + "\n"},
        {"colour codes later are text", {}, "a\x1b[0m\n\x1b[0m", "a\x1b[0m\n\x1b[0m"},
        {"a colour code cut short at the start is text", {}, "\x1b[0m\x1b[0x\n", "\x1b[0x\n"},
        {"other codes at the start are text", {}, "\x1b[1mx", "\x1b[1mx"},
        {"text after a frame on the same line", {"f"}, Frame("f", 1, 2, 1) + "warning\n", "warning\n"},
        {"a frame after text that is no line start", {"f"}, "x" + Frame("f", 1, 2, 1), "x" + Frame("f", 1, 2, 1)},
        {"a frame within a held line is found again", {"f"}, "\rnot\n" + Frame("f", 1, 2, 1) + kClear + "r\n",
         "\rnot\nr\n"},
    };
    // Each case goes through RunEveryWay, so every way of cutting the bytes must give the expected
    // pipe text.
    for (const auto& c : cases) EXPECT_EQ(RunEveryWay(c.files, c.terminal, c.name).plain, c.pipe) << c.name;
}

// Progress gives the last complete frame of a given file, with its cell count, until a clearing
// ends it.
TEST(TerminalOutput, ReadsTheLatestProgress)
{
    const std::string long31(31, 'a');
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::string terminal;
        std::optional<PackerProgress> progress;
    } cases[] = {
        {"none before a frame", {"small"}, kCodes + kBanner, std::nullopt},
        {"the last frame", {"small"}, kBanner + Frame("small", 1, 8, 0, "  100.0") + Frame("small", 3, 9, 31, "   61.3"),
         PackerProgress{"small", 3, 9, 31, 52}},
        {"none once the line is cleared", {"small"}, Frame("small", 9, 9, 52) + kClear + Result("small"), std::nullopt},
        {"the next file", {"a", "b b"}, Frame("a", 9, 9, 52) + kClear + Result("a") + Frame("b b", 1, 9, 0),
         PackerProgress{"b b", 1, 9, 0, 54}},
        {"a PE file: no pass", {"h.exe"}, Frame("h.exe", 0, 0, 30), PackerProgress{"h.exe", 0, 0, 30, 57}},
        {"right-aligned pass", {"t"}, Frame("t", 2, 48, 7), PackerProgress{"t", 2, 48, 7, 54}},
        {"a name left out", {long31}, Frame(long31, 2, 9, 7), PackerProgress{"", 2, 9, 7, 59}},
        {"a name holding CR and LF", {"a\r\nb"}, Frame("a\r\nb", 2, 9, 1), PackerProgress{"a\r\nb", 2, 9, 1, 53}},
    };
    for (const auto& c : cases) EXPECT_EQ(RunEveryWay(c.files, c.terminal, c.name).progress, c.progress) << c.name;

    // Seen as the frames come, before anything ends them.
    const Outcome running = Feed({"big"}, kBanner + Frame("big", 4, 9, 12), 7, false);
    EXPECT_EQ(running.plain, kBanner);
    EXPECT_EQ(running.progress, (PackerProgress{"big", 4, 9, 12, 54}));
}

// A held line start is bounded: it is written once it cannot be a frame, so the output does not
// wait for the end.
TEST(TerminalOutput, HoldsNoMoreThanAFrame)
{
    // A line start that is no frame is given once its LF comes, or once it is longer than
    // a clearing; the rest of its line follows as it comes.
    const struct {
        const char* name;
        std::string bytes;
        std::string given;
    } cases[] = {
        {"an LF past where a name could end", "\r" + std::string(40, 'x') + "\n", "\r" + std::string(40, 'x') + "\n"},
        {"a short line", "\rx\n", "\rx\n"},
        {"a long line without LF", "\r" + std::string(200, 'x'), "\r" + std::string(200, 'x')},
    };
    // No Finish here, so everything compared was written during Take itself.
    for (const auto& c : cases) EXPECT_EQ(Feed({"f"}, c.bytes, 0, false).plain, c.given) << c.name;
    // A name with an LF holds a short line until it cannot be that frame.
    EXPECT_EQ(Feed({"x\ny"}, "\rx\n", 0, false).plain, "");
}

// DrawnName keeps the part after the last separator, and gives "" when that part is empty or
// longer than 30 bytes.
TEST(TerminalOutput, DrawsTheLastPartOfAName)
{
    EXPECT_EQ(TerminalOutput::DrawnName("dir/sub/small"), "small");
    EXPECT_EQ(TerminalOutput::DrawnName(std::string(30, 'b')), std::string(30, 'b'));
    EXPECT_EQ(TerminalOutput::DrawnName(std::string(31, 'b')), "");
    EXPECT_EQ(TerminalOutput::DrawnName("dir/"), "");
    // The second argument replaces the separators, so here "\\" and ":" also cut the name.
    EXPECT_EQ(TerminalOutput::DrawnName("C:\\a\\b.exe", "\\/:"), "b.exe");
}

}  // namespace
