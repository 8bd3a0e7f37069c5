#pragma once
// The system's own words for an error, as the program holds its texts: in UTF-8.

#include <string>

namespace platform {

// The wording of a system error code in `language` (0: the user's; the English wording
// where that language has none), with `program` in place of "%1" and without the
// message's line end; failing both, "Error " and the code.
std::string SystemErrorText(unsigned long code, const std::string& program,
                            unsigned short language = 0);

}  // namespace platform
