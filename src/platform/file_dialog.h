#pragma once
// What an open dialog for programs offers here beyond the program's own filter.

#include <string>
#include <utility>
#include <vector>

namespace platform {

// Further filter entries, each a name and its patterns: where programs carry no
// extension, a filter of extensions alone would hide them all.
std::vector<std::pair<std::string, std::vector<std::string>>> ProgramFilterExtras();

}  // namespace platform
