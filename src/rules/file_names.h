#pragma once
// Joining chosen or dropped file names into the file-name field's text.

#include <string>
#include <vector>

namespace rules {

// Starts from fieldText in append mode, from nothing otherwise; each name follows after
// one blank (unless the text is still empty) and is put in double quotes when it holds a
// single-byte space. Nothing else is changed or escaped.
std::string JoinFileNames(const std::string& fieldText, bool append,
                          const std::vector<std::string>& names);

}  // namespace rules
