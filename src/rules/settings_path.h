#pragma once
#include <string>

namespace rules {

// The settings file beside a program file: the program's path with its extension (the
// text from a '.' that comes after the last '/') replaced by ".INI", or ".INI" appended
// when there is none. A name that starts with '.' counts as all extension, so
// "/a/.hidden" gives "/a/.INI". Bytes are scanned as they are: in UTF-8 no byte of a
// multi-byte character is '.' or '/'.
std::string SettingsPathFor(const std::string& programFile);

}  // namespace rules
