#pragma once
#include <string>

#include "rules/file_path.h"

namespace rules {

// The settings file beside a program file: the program's path with its extension (the
// text from a '.' that comes after the last separator) replaced by ".INI", or ".INI"
// appended when there is none. A name that starts with '.' counts as all extension, so
// "/a/.hidden" gives "/a/.INI". The path is UTF-8, where no byte of a multi-byte
// character is a '.' or a separator.
std::string SettingsPathFor(const std::string& programFile, const PathSyntax& syntax);

}  // namespace rules
