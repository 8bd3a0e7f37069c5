#pragma once
// Joining chosen or dropped file names into the file-name field's text.

#include <cstddef>
#include <string>
#include <vector>

#include "rules/file_path.h"

namespace rules {

// Starts from fieldText in append mode, from nothing otherwise; each name follows after
// one blank (unless the text is still empty), written by QuoteArgument (a name of blanks
// alone always in quotes), so that the field gives it back as that one name, never
// wildcard-expanded. The field's earlier text is taken as it is, but for a double quote it
// leaves open, which is closed first (CloseOpenQuote).
std::string JoinFileNames(const std::string& fieldText, bool append,
                          const std::vector<std::string>& names);

// The characters the system's open dialog needs in its name buffer for this choice of
// full paths (all in one folder): one path and two terminators; or the folder once,
// then each name, each with a terminator, and one more at the end.
std::size_t OpenDialogNamesLength(const std::vector<std::string>& paths, const PathSyntax& syntax);

// What the open dialog's name buffer takes: a choice whose OpenDialogNamesLength is larger
// fails as the system's dialog fails it.
inline constexpr std::size_t kOpenDialogNamesLimit = 65519;

// Chosen or dropped names sorted into those the field can carry to the packer and those
// it cannot, keeping their order. The field holds one line, so a name holding a line
// break (CR or LF) cannot be given; nor can an empty name, which is how a front-end marks
// a name it could not take exactly (no file has an empty name).
struct FieldFileNames {
    std::vector<std::string> taken;
    std::size_t leftOut = 0;
};
FieldFileNames SortFileNamesForField(const std::vector<std::string>& names);

}  // namespace rules
