#pragma once
// The system's own words for an error, as the program holds its texts: in UTF-8.

#include <string>

namespace platform {

// The system's wording of an error number in the language of the program's locale as
// setlocale left it, converted from that locale's character set to UTF-8. Where it will
// not convert, the words in English, which every character set holds.
std::string SystemErrorText(int code);

}  // namespace platform
