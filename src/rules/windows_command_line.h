#pragma once
// Arguments written on one command line the Windows way: how the C runtime of a Windows
// program splits its command line into arguments, and how an argument is written so that
// it comes back exactly. The file-name field is read by these rules, since the user types
// it as for a Windows program.

#include <string>
#include <vector>

namespace rules {

struct CommandArgument {
    std::string text;
    // Some part of the argument stood inside double quotes.
    bool quoted = false;
    // Where in `text` a '*' or '?' stood inside double quotes: on Linux, where a name may
    // hold them, those are the name's own characters and not a pattern's.
    std::vector<std::size_t> quotedWildcards;

    bool operator==(const CommandArgument&) const = default;
};

// The arguments of a text that follows the program's name on a command line.
// Blanks and tabs outside quotes separate them. 2N backslashes before a double quote give
// N backslashes and the quote toggles quoting; 2N+1 backslashes before it give N
// backslashes and a literal quote; backslashes elsewhere are literal. Inside quotes, ""
// gives a literal quote and quoting goes on. A lone "" is an empty argument. Bytes from
// 0x80 up are ordinary characters. Empty when the text holds nothing but blanks and tabs.
std::vector<CommandArgument> SplitArguments(const std::string& text);

// One argument as written on a command line, read back by SplitArguments as exactly
// `text`, its '*' and '?' inside quotes: left as it is where it holds no blank, tab, '"',
// '*' or '?' and is not empty; otherwise in double quotes, a '"' written as \" and the
// backslashes right before a '"' or before the closing quote doubled.
std::string QuoteArgument(const std::string& text);

// The text with any double quote it leaves open closed, so that what follows it starts a
// new argument: a text that ends inside quotes gets a '"', after as many more backslashes
// as it ends with (which the quote would otherwise take as escaping it). Any other text
// is given back as it is.
std::string CloseOpenQuote(const std::string& text);

// A program's path as the first word of a command line: in double quotes, which the
// system reads without any escape (a Windows path holds no '"').
std::string QuoteProgram(const std::string& path);

}  // namespace rules
