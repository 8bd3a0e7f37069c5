#pragma once
// The packer's standard output as it writes it to a terminal, turned back into what it
// writes to a pipe, with the progress it draws read on the way.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rules {

// How far the packer is with a file, as its progress line draws it.
struct PackerProgress {
    std::string file;  // as drawn; empty where the name did not fit the line
    int pass = 0;      // this pass, of `passes`
    int passes = 0;
    int filled = 0;    // cells of the bar drawn full, of `cells`
    int cells = 0;
    bool operator==(const PackerProgress&) const = default;
};

// Takes the bytes of a terminal run in pieces split anywhere; gives the bytes a pipe run
// would have given, byte for byte, and the latest progress.
//
// What a terminal run adds, as measured with UPX 4.2.3 (standard output a terminal with
// its output processing off, standard error a pipe; the same with TERM=dumb):
// - Colour codes `ESC [ 0 m` (36 of them before the first line of every command, also
//   with TERM=dumb); every colour code `ESC [ digits ; : m` is taken out wherever it
//   stands. Other control sequences stay: the packer writes none.
// - While it packs a file, progress frames, each at the start of a line:
//     CR [name "  "] pass "/" passes "  [" bar "]" blanks ratio "%  " spinner " "
//   bar: cells of '*' (done) and '.' (to do), as many as fit the terminal's width; name
//   as given on the command line, left out where it does not fit (it may hold any byte but
//   LF, also CR); ratio: digits, '.', digits (the compression so far, not the progress);
//   spinner: one of | / - \. Frames follow each other directly.
// - After a file's last frame: CR, blanks to the width less one, CR; then the file's
//   result line, which a pipe run prints alone.
// Decompress, test, list, the licence, help and version texts draw no frames; nothing
// else differs, and line ends are LF on both. A pipe run never has a CR at the start of
// a line (nor a colour code), so taking these out leaves its bytes alone.
class TerminalOutput {
public:
    // Appends to `plain` what these bytes give; a frame or colour code cut between pieces is held
    // until its end comes.
    void Take(std::string_view bytes, std::string& plain);
    // The end of the output: a colour code cut short is given as text; a line start
    // (CR) cut short is the start of a frame and dropped.
    void Finish(std::string& plain);
    // The latest progress frame; none before the first and after a file's line is cleared.
    const std::optional<PackerProgress>& Progress() const { return progress_; }

    // Held bytes at the start of a line that are not a frame by then are given as they are.
    static constexpr std::size_t kLineHold = 4096;
    // The same for a colour code.
    static constexpr std::size_t kCodeHold = 64;

private:
    void TakeText(std::string_view bytes, std::string& plain);
    // Whether the held line start is a whole frame or clearing, and then how long.
    enum class Held { Frame, NotFrame, More };
    Held Decide(bool end, std::size_t& length);

    std::string code_;          // an ESC and what followed it, not yet a whole colour code
    std::string line_;          // a CR at the start of a line and what followed it
    bool lineStart_ = true;
    std::optional<PackerProgress> progress_;
};

}  // namespace rules
