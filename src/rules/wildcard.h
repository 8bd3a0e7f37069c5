#pragma once
// Wildcard patterns as the packer's runtime on Windows expands them in its arguments:
// '*' and '?' in the last part of a path, letters matched without regard to case.

#include <string>
#include <vector>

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

// Splits a path pattern at its last '/'. Only '/' separates: on Linux a backslash is
// an ordinary character of a file name.
PatternParts SplitPattern(const std::string& pattern);

}  // namespace rules
