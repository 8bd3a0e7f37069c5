#pragma once
// File names here are bytes, and need not be valid UTF-8; a toolkit's text is Unicode.
// This maps any bytes to valid UTF-8 and back without loss, so that a name crosses into
// a text field and out again as the same bytes.

#include <string>

namespace rules {

// Valid UTF-8 stays as it is. Each byte that is not part of a valid UTF-8 sequence
// stands as the private-use character U+EF00 plus the byte (U+EF80..U+EFFF, the range
// MirOS's OPTU-8 uses for the same purpose). A valid sequence for a character of that
// range is taken apart the same way, byte by byte, so that every byte string comes back.
std::string TextFromBytes(const std::string& bytes);

// The other way: each character U+EF80..U+EFFF becomes the byte it stands for; all else
// stays. BytesFromText(TextFromBytes(b)) == b for every b. A character of that range
// typed in by hand is therefore taken as its byte too.
std::string BytesFromText(const std::string& text);

}  // namespace rules
