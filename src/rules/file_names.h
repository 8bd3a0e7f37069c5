#pragma once
// Joining chosen or dropped file names into the file-name field's text.

#include <string>
#include <vector>

namespace rules {

// Starts from fieldText in append mode, from nothing otherwise; each name follows after
// one blank (unless the text is still empty). A name that holds a single-byte space, a tab,
// '*', '?' or '"' is put in double quotes, written so that the Windows command-line rules
// (SplitCommandLine) read it back as that one name, never wildcard-expanded: a '"' becomes
// \" and the backslashes right before a '"' or before the closing quote are doubled.
// Other names, and the field's earlier text, are taken as they are.
std::string JoinFileNames(const std::string& fieldText, bool append,
                          const std::vector<std::string>& names);

}  // namespace rules
