#pragma once
// The packer's standard output as it writes it to a terminal, turned back into what it
// writes to a pipe, with the progress it draws read on the way.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rules {

// How far the packer is with a file, as its progress line draws it.
struct PackerProgress {
    std::string file;  // as drawn; empty where the name did not fit the line
    int pass = 0;      // this pass, of `passes`; both 0 where the line draws no pass
    int passes = 0;
    int filled = 0;    // cells of the bar drawn full, of `cells`
    int cells = 0;
    bool operator==(const PackerProgress&) const = default;
};

// Takes the bytes of a terminal run in pieces split anywhere; gives the bytes a pipe run
// would have given, byte for byte, and the latest progress.
//
// What a terminal run adds, as measured with UPX 4.2.3 (standard output a terminal with
// its output processing off, standard error a pipe, TERM=dumb), for every command, format
// (Linux ELF, 32- and 64-bit PE programs and DLLs) and option:
// - Colour codes `ESC [ 0 m`, 36 of them, before anything else it writes. Nowhere else: a
//   colour code later on (in a file's name) is the packer's text.
// - While it packs a file, progress frames, each at the start of a line (after an LF, a
//   frame or a clearing), always 80 columns wide whatever the terminal's size:
//     CR [name "  "] [pass "/" passes "  "] "[" bar "]" blanks ratio "%  " spinner " "
//   78 bytes after the CR. name: the last part of the file's name as given, left out where
//   it is longer than 30 bytes (it may hold any byte but "/" and NUL, also CR and LF);
//   pass: no pass for a PE file; right-aligned to two digits from ten passes on, and it
//   may go past `passes`; bar: cells of '*' (done) and '.' (to do), as many as fill the
//   line; ratio: digits, '.', digits; spinner: one of | / - \.
// - After a file's last frame, and between the rounds of --brute: the clearing, CR, 79
//   blanks, CR.
// Decompress, test, list, the licence, help and version texts draw no frames; nothing
// else differs, and line ends are LF on both. A pipe run has a CR at a line's start only
// inside a file's name, so only a frame that names one of the given files, or none, is
// taken for one.
class TerminalOutput {
public:
    // files: the packer's file arguments, whose last parts a frame may name.
    explicit TerminalOutput(const std::vector<std::string>& files = {});

    // Appends to `plain` what these bytes give; a frame or colour code cut between pieces
    // is held until it is whole or plainly none.
    void Take(std::string_view bytes, std::string& plain);
    // The end of the output: a frame, clearing or colour code cut short is dropped, as the
    // packer never finished writing it; other held bytes are text.
    void Finish(std::string& plain);
    // The latest progress frame; none before the first and after a clearing.
    const std::optional<PackerProgress>& Progress() const { return progress_; }

    // The frame's width after its CR, and the clearing's blanks.
    static constexpr std::size_t kFrameBytes = 78;
    static constexpr std::size_t kClearingBlanks = 79;
    // Longest name the packer draws in a frame.
    static constexpr std::size_t kLongestName = 30;

    // The part of a file argument the packer draws (its last part), or empty where it
    // draws none. `separators`: the bytes that end a folder in the packer's names.
    static std::string DrawnName(const std::string& file, std::string_view separators = "/");

private:
    enum class Shape { Whole, Part, None };
    // Whether the held bytes (a CR at a line start and what followed it) are a frame or a
    // clearing, the start of one, or neither; a frame's progress in `frame`.
    Shape HeldShape(std::optional<PackerProgress>& frame) const;
    bool IsFrame(std::string_view after, PackerProgress& p) const;
    void Step(char c, std::string& plain);
    void Release(std::string& plain);

    std::unordered_set<std::string> names_;  // the names a frame may draw
    bool anyName_;              // no files given: any name the packer could draw
    bool nameless_ = false;     // a file whose name the packer leaves out
    bool namesHoldLf_ = false;  // a name with an LF, which a frame then holds
    std::size_t codes_ = 0;  // bytes of the opening colour codes matched; npos once over
    std::string held_;       // a CR at a line start and what followed it, undecided
    bool lineStart_ = true;
    std::optional<PackerProgress> progress_;
};

}  // namespace rules
