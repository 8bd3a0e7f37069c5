#pragma once
// UTF-8 as the rules read and write it, one character at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace rules {

struct Utf8Sequence {
    char32_t value = 0;
    std::size_t length = 0;  // 0: no sequence there
};

// The sequence of two to four bytes at `at`, by its form alone: a lead byte, its
// continuation bytes, and a four-byte one within U+10000..U+10FFFF. Overlong forms and
// surrogates are taken too; IsShortestForm tells valid text.
Utf8Sequence Utf8At(std::string_view s, std::size_t at);

// Valid UTF-8: the shortest form of its value, and no surrogate.
bool IsShortestForm(const Utf8Sequence& sequence);

// The length of a value's UTF-8 form, and that form written at `out` (a lone surrogate's
// value too); gives the end.
std::size_t Utf8Length(char32_t c);
char* PutUtf8(char* out, char32_t c);

}  // namespace rules
