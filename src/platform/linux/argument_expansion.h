#pragma once
// Wildcard arguments expanded against the file system, as the packer's runtime on
// Windows does before the packer sees its arguments.

#include <string>
#include <vector>

#include "rules/windows_command_line.h"

namespace platform {

// The entries of the pattern's folder (relative to the current directory) whose names
// match its last part, each with the folder part kept in front ("sub/*.exe" gives
// "sub/c.exe"), sorted without regard to case. Folders and names starting with a dot
// count; "." and ".." never do. Empty when nothing matches or the folder can't be read.
std::vector<std::string> ExpandWildcard(const std::string& pattern);

// The arguments as the program receives them: an unquoted argument holding '*' or '?'
// is replaced by its matches, or passed as typed when there are none.
std::vector<std::string> ExpandArguments(const std::vector<rules::CommandArgument>& args);

}  // namespace platform
