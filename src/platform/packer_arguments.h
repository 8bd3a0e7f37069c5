#pragma once
// What the packer is given for a command: its arguments' patterns expanded here, against
// this system's folders, and every name checked to reach the packer exactly as the system
// holds it.

#include <optional>
#include <string>
#include <vector>

#include "rules/packer_command.h"

namespace platform {

// The entries of a folder ("" for the current one), "." and ".." left out; empty when it
// cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);

// How a pattern's folder is written here.
const rules::PatternSyntax& NativePatternSyntax();

// Whether the packer can be given this argument exactly. Always on Linux, where an
// argument is bytes; on Windows only where the ANSI code page, in which the packer reads
// its command line, holds every character of it exactly.
bool PackerTakes(const std::string& argument);

// The command's program and its arguments, patterns expanded; none when a name would
// reach the packer as another one.
std::optional<rules::PackerInvocation> PackerInvocationFor(const rules::PackerCommand& command);

}  // namespace platform
