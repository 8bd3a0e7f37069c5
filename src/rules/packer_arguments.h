#pragma once
// The packer's arguments as it gets them: the names a command's expanded arguments give,
// in their order, and which of them name files. Expanding the patterns against a folder
// is the system's side of them (platform/packer_arguments.h).

#include <string>
#include <vector>

#include "rules/wildcard.h"

namespace rules {

// The names the packer gets for these arguments, in their order.
std::vector<std::string> PackerArguments(const std::vector<ExpandedArgument>& arguments);

// The arguments the packer takes for files: all but its options (those that start with
// "-", and the name after "-o"), and after a "--" every one.
std::vector<std::string> PackerFileArguments(const std::vector<std::string>& arguments);

}  // namespace rules
