#pragma once
// What the packer is given for a command: its arguments' patterns expanded here, against
// this system's folders, every name checked to reach the packer exactly as the system
// holds it, and the names spread over as many runs as the system's command line needs.
// The system's side of the packer's arguments; the names they give, and which of them
// are files, are rules/packer_arguments.h.

#include <cstddef>
#include <string>
#include <vector>

#include "rules/packer_command.h"

namespace platform {

// The entries of a folder (with or without its separator at the end; "" for the current
// directory), "." and ".." left out, each marked a file or not (following links); empty
// when it cannot be read.
std::vector<rules::FolderEntry> FolderEntries(const std::string& folder);

// How a pattern's folder is written here, and how its letters match.
const rules::PatternSyntax& NativePatternSyntax();

// Whether the packer can be given this argument exactly. Always on Linux, where an
// argument is bytes; on Windows only where the ANSI code page, in which the packer reads
// its command line, holds every character of it exactly.
bool PackerTakes(const std::string& argument);

// The name the packer is to be given for a typed file name, read in the run's working
// folder. Windows: an 8.3 short name (a folder's or the file's) as its long name, since
// the packer writes its result under the name it is given and the long one would be
// gone; any other name as typed. Linux: as typed.
std::string LongFileName(const std::string& folder, const std::string& name);

// Whether a pattern that matches nothing goes to the packer as typed (Linux, where it
// names nothing the packer would expand, so that it says it found nothing). On Windows
// the packer's runtime would expand it by rules of its own (8.3 short names too): never.
bool UnmatchedPatternGoesAsTyped();

// What a run's command line has for the arguments, and what a name takes of it: Windows
// takes 32,767 characters; on Linux, nothing here limits it (the system says so).
std::size_t ArgumentRoom(const std::string& program);
std::size_t ArgumentCost(const std::string& argument);

// The runs of the packer for a command, or why there are none.
struct PackerRuns {
    enum class Refusal {
        None,
        NotGivable,  // a name that would reach the packer as another one, or fits no line
        NoMatch,     // a pattern that matches no file (Windows)
    };
    Refusal refusal = Refusal::None;
    std::vector<std::string> refused;  // every name, or pattern, that refuses it, in order
    std::vector<rules::PackerInvocation> runs;
};
// `folder`: the run's working folder (a full path), where its patterns are expanded and
// its other names read, and which each run carries to the packer; empty: the current
// directory.
PackerRuns PackerRunsFor(const rules::PackerCommand& command, const std::string& folder);

}  // namespace platform
