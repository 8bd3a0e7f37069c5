#pragma once
// Wildcard patterns in the packer's arguments, expanded the way a Windows program's runtime
// expands them: '*' and '?' in the last part of a path, letters matched without regard to
// case. The program expands them itself, on both systems, so that the packer gets the
// names exactly as the system holds them and never a pattern to expand by rules of its own.

#include <functional>
#include <string>
#include <vector>

#include "rules/file_path.h"
#include "rules/windows_command_line.h"

namespace rules {

// True when the text holds '*' or '?'.
bool HasWildcard(const std::string& text);

// Matches a name (no folder) against a pattern. '*' stands for any run of characters,
// '?' for exactly one character; a character is one UTF-8 sequence, so '?' stands for
// one Japanese character as it does on Windows. ASCII letters match without regard to
// case; all other bytes must be equal. As in DOS, a pattern ending in ".*" also matches
// names without a dot: "*.*" matches every name, "setup.*" matches "setup".
bool WildcardMatches(const std::string& pattern, const std::string& name);

// Orders names without regard to case (ASCII letters folded to lower case, as the
// Windows runtime compares); names that differ only in case keep a fixed order by
// their bytes.
std::vector<std::string> SortedIgnoringCase(std::vector<std::string> names);

struct PatternParts {
    std::string folder;  // up to and including the last '/', or empty
    std::string name;    // the rest
};

// Splits a path pattern after its last separator.
PatternParts SplitPattern(const std::string& pattern, const PathSyntax& syntax);

// What separates a pattern's folder, and how the current folder is written.
struct PatternSyntax {
    PathSyntax separators;
    std::string_view currentFolder;
};
// Linux: only '/' separates; a backslash is an ordinary character of a file name.
inline constexpr PatternSyntax kPosixPatternSyntax{kPosixPathSyntax, "./"};
// Windows: '\', '/' and the drive's ':' separate a pattern's folder, as the runtime's
// expansion has it.
inline constexpr PatternSyntax kWindowsPatternSyntax{{"\\/:"}, ".\\"};

// A name a pattern matched as the program is given it: the pattern's folder, then the
// name. Where that would start with '-' (no folder, a name like "-d"), the current folder
// goes in front ("./-d"), so that it reaches the program as a file, never as an option.
std::string MatchedName(const std::string& folder, const std::string& name,
                        const PatternSyntax& syntax);

// One argument as typed, and what the packer gets for it.
struct ExpandedArgument {
    CommandArgument typed;
    // The matches of an unquoted pattern, sorted, each by MatchedName; else the typed text
    // alone (also for a pattern that matches nothing, which the packer then reports).
    std::vector<std::string> names;
    // A pattern whose matches the packer's own runtime would expand to these same names,
    // so that it may be given the pattern instead: it matched, and no name needed the
    // current folder in front. (Whether each name is held exactly by the code page the
    // runtime works in is for the caller to tell.)
    bool patternGivable = false;

    bool operator==(const ExpandedArgument&) const = default;
};

// The entries of a folder ("" for the current one), "." and ".." left out; empty when it
// cannot be read.
using FolderListing = std::function<std::vector<std::string>(const std::string& folder)>;

// Expands each unquoted argument that holds '*' or '?' against the entries `list` gives for
// its folder; every other argument stands for itself.
std::vector<ExpandedArgument> ExpandArguments(const std::vector<CommandArgument>& arguments,
                                              const FolderListing& list,
                                              const PatternSyntax& syntax);

// The names the packer gets for these arguments, in their order.
std::vector<std::string> PackerArguments(const std::vector<ExpandedArgument>& arguments);

}  // namespace rules
