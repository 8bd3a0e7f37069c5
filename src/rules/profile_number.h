#pragma once
// How a settings value is read as a number: decimal or hexadecimal, whole text or nothing.

#include <string>

namespace rules {

// Leading spaces, then either an optional sign and decimal digits in the int range, or
// one of the prefixes "$", "x", "X", "0x", "0X" (no sign) and at most eight hex digits
// after any leading zeros, taken as 32 bits signed. Anything else, including a trailing
// character of any kind, gives `def`. Only the space counts as a leading blank; a tab
// makes the value invalid.
int ParseProfileInteger(const std::string& text, int def);

}  // namespace rules
