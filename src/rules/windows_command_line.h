#pragma once
// Splitting one command-line string into the program and its arguments the way the
// packer's C runtime on Windows does it, so that a command line composed for that
// platform reaches the packer with the same arguments here.

#include <string>
#include <vector>

namespace rules {

struct CommandArgument {
    std::string text;
    // Some part of the argument stood inside double quotes; such an argument is taken
    // literally and never wildcard-expanded.
    bool quoted = false;

    bool operator==(const CommandArgument&) const = default;
};

// The first entry is the program; an empty vector when the line holds nothing but
// blanks and tabs.
//
// Program: leading blanks and tabs are skipped (the packer's path comes first and is
// always quoted by us, so this only matters for hand-made lines). It then runs up to
// the first blank or tab outside double quotes; a double quote toggles quoting and is
// dropped, and backslashes are plain characters. Inside quotes, "" gives a literal quote
// and quoting goes on: Windows has no '"' in paths and no way to write one there, but a
// Linux folder may hold it.
//
// Arguments: blanks and tabs outside quotes separate them. 2N backslashes before a
// double quote give N backslashes and the quote toggles quoting; 2N+1 backslashes
// before it give N backslashes and a literal quote; backslashes elsewhere are literal.
// Inside quotes, "" gives a literal quote and quoting goes on. A lone "" is an empty
// argument. Bytes from 0x80 up are ordinary characters.
std::vector<CommandArgument> SplitCommandLine(const std::string& line);

}  // namespace rules
