#pragma once
// The system's own words for an error, as the program holds its texts: in the ANSI code
// page.

#include <string>

namespace platform {

// The wording of a system error code in `language` (0: the user's), with `program` in
// place of "%1" and without the message's line end. When the ANSI code page cannot hold
// a character of it, the English wording, which it can (never a look-alike); failing
// that, "Error " and the code.
std::string SystemErrorText(unsigned long code, const std::string& program,
                            unsigned short language = 0);

// ANSI code page text as the system's wide characters.
std::wstring WideOf(const std::string& ansi);

}  // namespace platform
