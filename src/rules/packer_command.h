#pragma once
// Turning a menu command into the packer's command line and the echo line shown above
// its output.

#include <string>

namespace rules {

struct PackerCommand {
    bool refused = false;     // Compress with an empty file-name field
    std::string commandLine;  // "<dir>upx" in double quotes ('"' doubled), then the options text
    std::string echoLine;     // "upx", then the options text
};

// Whether the command passes the field's text (all but licence, help and version).
bool CommandTakesFiles(const std::string& option);

// option: "" for Compress, else "-d", "-t", "-l", "-L", "-h" or "-V" (compared exactly).
// fieldText: the file-name field as the user left it. position: the level slider, 1..10.
// programDir: the program's folder, ending with "/".
PackerCommand ComposeCommand(const std::string& option, const std::string& fieldText,
                             int position, const std::string& programDir);

}  // namespace rules
