#pragma once
// Turning a menu command into what the packer is run with and the echo line shown above
// its output.

#include <string>
#include <vector>

#include "rules/wildcard.h"
#include "rules/windows_command_line.h"

namespace rules {

struct PackerCommand {
    bool refused = false;  // Compress with an empty file-name field
    std::string program;   // "<dir>upx"
    // The command's option or level, then the file arguments: the field's words as the
    // Windows rules split it, or Kelpra's own "*.*". Patterns are not expanded yet.
    std::vector<CommandArgument> arguments;
    std::string echoLine;  // "upx", then the options text as the user sees it
    // The packer reports file by file (all but licence, help and version): its standard
    // output goes to a terminal where the system offers one, so that it prints each file's
    // line as it is done and draws its progress. The other commands print one text at once.
    bool onTerminal = true;
};

// The packer and what it gets, ready to start: its full path, its arguments with their
// patterns expanded, and the run's working folder.
struct PackerInvocation {
    std::string program;
    std::vector<ExpandedArgument> arguments;
    bool onTerminal = true;  // as PackerCommand::onTerminal
    // Where the packer runs, its patterns were expanded and its relative names are read
    // (the tidy-up after a stop too): a full path; empty for this process's current
    // directory.
    std::string folder{};
};

// Whether the command passes the field's text (all but licence, help and version).
bool CommandTakesFiles(const std::string& option);

// option: "" for Compress, else "-d", "-t", "-l", "-L", "-h" or "-V" (compared exactly).
// fieldText: the file-name field as the user left it; one of only blanks names nothing. position: the level slider, 1..10.
// programDir: the program's folder, ending with its separator.
PackerCommand ComposeCommand(const std::string& option, const std::string& fieldText,
                             int position, const std::string& programDir);

}  // namespace rules
