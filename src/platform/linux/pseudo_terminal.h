#pragma once
// A pseudo-terminal for the packer's standard output, so that it draws its progress and
// prints each result line at once.

#include <string>
#include <vector>

namespace platform {

// Opens one, close-on-exec: `master` for this process to read, `slave` for the child; false
// where none can be had. It is nobody's controlling terminal (O_NOCTTY, and the child is no
// session leader that could take it), so its hang-up when this side closes signals no one:
// the packer's writes then fail, as into a pipe without reader, and it goes on. Output
// processing is off, so that LF comes as LF.
bool OpenTerminal(int& master, int& slave);

// This process's environment with TERM=dumb in place of any TERM: a packer on a terminal
// then draws its progress without colours. The strings stay this process's own, but for
// `term`, which holds the new entry.
std::vector<char*> DumbTerminalEnvironment(std::string& term);

}  // namespace platform
