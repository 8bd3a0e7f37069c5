#pragma once
// The packer run as often as its names need, as xargs runs a program: where one command
// line cannot hold all the names, they are spread over as few runs as hold them, one after
// another.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "rules/wildcard.h"

namespace rules {

struct ArgumentBatches {
    // The arguments of each run, in order. All of them in one run, as they stand, where
    // they fit; otherwise in each run first the options (every argument typed with a '-'
    // in front, up to and including a "--"; the command's own among them), then the next
    // names that fit.
    std::vector<std::vector<ExpandedArgument>> batches;
    // Names that fit no run even alone with the options; no batches then.
    std::vector<std::string> tooLong;
};

// cost: what a name takes of a command line; room: what the line has for all of them.
ArgumentBatches SplitIntoBatches(const std::vector<ExpandedArgument>& arguments, std::size_t room,
                                 const std::function<std::size_t(const std::string&)>& cost);

}  // namespace rules
