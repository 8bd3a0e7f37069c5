#pragma once
// Wildcard patterns in the packer's arguments, expanded by the program itself on both
// systems, so that the packer gets the names exactly as the system holds them and never a
// pattern to expand by rules of its own: '*' and '?' in the last part of a path, letters
// matched without regard to case, only files matched (never a folder).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "rules/file_path.h"
#include "rules/windows_command_line.h"

namespace rules {

// Whether two characters are one letter, case aside, by the system's rule.
using SameLetter = bool (*)(char32_t, char32_t);

// How a system's names and patterns are written and matched.
struct PatternSyntax {
    PathSyntax separators;        // what separates a pattern's folder
    std::string_view currentFolder;  // put before a name that would read as an option
    // Linux: a name may hold '*' and '?', so those typed inside quotes are the name's own
    // (the shell's rule). Windows: no name holds them, so they are a pattern's wherever
    // they stand.
    bool quotesKeepWildcards;
    // Linux: a name starting with '.' is matched only by a pattern whose last part starts
    // with '.' (the shell's rule).
    bool dotNamesHidden;
    SameLetter sameLetter;
};

// Letters by Unicode's simple case folding (rules/case_folding.h).
bool SameLetterFoldedCase(char32_t a, char32_t b);

// Linux: only '/' separates; a backslash is an ordinary character of a file name.
inline constexpr PatternSyntax kPosixPatternSyntax{kPosixPathSyntax, "./", true, true,
                                                   SameLetterFoldedCase};
// Windows: a pattern's folder is cut as the packer cuts a typed name ('\', '/' and the
// drive's ':'). The system's own letter rule (its uppercase table) is the platform's to
// give; this one folds by Unicode's.
inline constexpr PatternSyntax kWindowsPatternSyntax{kWindowsPackerPathSyntax, ".\\", false, false,
                                                     SameLetterFoldedCase};

// The places of the '*' and '?' in an argument that are a pattern's by this syntax.
std::vector<std::size_t> WildcardsOf(const CommandArgument& argument, const PatternSyntax& syntax);

// True when the text holds '*' or '?'.
bool HasWildcard(const std::string& text);

// Matches a name (no folder) against a pattern whose every '*' and '?' is a wildcard
// (WildcardMatchesAt takes the places of those that are). '*' stands for any run of
// characters, '?' for exactly one; a character is one UTF-8 sequence (a byte that is no
// part of one stands for itself), so '?' stands for one Japanese character as it does on
// Windows. Letters match by syntax.sameLetter. As in DOS, a pattern ending in ".*" also
// matches names without a dot ("*.*" every name, "setup.*" "setup"), and one ending in
// "." matches the names without a dot that the rest matches ("*." the names without an
// extension). By syntax.dotNamesHidden, a name starting with '.' needs a pattern starting
// with '.'.
bool WildcardMatches(const std::string& pattern, const std::string& name,
                     const PatternSyntax& syntax);
bool WildcardMatchesAt(const std::string& pattern, const std::vector<std::size_t>& wildcards,
                       const std::string& name, const PatternSyntax& syntax);

// Orders names without regard to case (ASCII letters folded to lower case, as the
// Windows runtime compares); names that differ only in case keep a fixed order by
// their bytes.
std::vector<std::string> SortedIgnoringCase(std::vector<std::string> names);

struct PatternParts {
    std::string folder;  // up to and including the last separator, or empty
    std::string name;    // the rest
};

// Splits a path pattern after its last separator.
PatternParts SplitPattern(const std::string& pattern, const PathSyntax& syntax);

// A name a pattern matched as the program is given it: the pattern's folder, then the
// name. Where that would start with '-' (a name like "-d", or a folder like "-x/"), the
// current folder goes in front ("./-d", "./-x/q.exe"), so that it reaches the program as
// a file, never as an option.
std::string MatchedName(const std::string& folder, const std::string& name,
                        const PatternSyntax& syntax);

// One argument as typed, and what the packer gets for it.
struct ExpandedArgument {
    CommandArgument typed;
    // The matches of a pattern, sorted, each by MatchedName; else the typed text alone
    // (also for a pattern that matches nothing).
    std::vector<std::string> names;
    bool pattern = false;  // it held a wildcard of its syntax
    bool matched = false;  // a pattern, and `names` are its matches

    bool operator==(const ExpandedArgument&) const = default;
};

// An entry of a folder: its name, and whether it is a file (following a link; a folder,
// a link to nothing or a device is none).
struct FolderEntry {
    std::string name;
    bool file = true;
};

// The entries of a folder ("" for the current one), "." and ".." left out; empty when it
// cannot be read.
using FolderListing = std::function<std::vector<FolderEntry>(const std::string& folder)>;

// Expands each argument that holds a wildcard of this syntax in its last part against the
// files `list` gives for its folder; every other argument stands for itself. A wildcard
// in a folder part is not expanded: the argument matches nothing.
std::vector<ExpandedArgument> ExpandArguments(const std::vector<CommandArgument>& arguments,
                                              const FolderListing& list,
                                              const PatternSyntax& syntax);

}  // namespace rules
