#pragma once
// UTF-8 as the rules read and write it, one character at a time, and UTF-16 (the
// Windows system's text) to and from it.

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

// Each code point of the UTF-16 code units unit(0) .. unit(count - 1): a pair of
// surrogates as one, a lone surrogate as its own value.
template <typename Unit, typename Visit>
void ForEachUtf16CodePoint(std::size_t count, Unit unit, Visit visit)
{
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            const char32_t next = unit(i + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                visit(0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        visit(u);
    }
}

// The UTF-16 code units of a text, each given to put(): each sequence Utf8At takes as
// its value's units; a byte that is no part of one as the unit of its value.
template <typename Put>
void ForEachUtf16Unit(std::string_view text, Put put)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        const Utf8Sequence seq = c < 0x80 ? Utf8Sequence{} : Utf8At(text, at);
        if (seq.length == 0) {
            put(char16_t{c});
            ++at;
        } else if (seq.value >= 0x10000) {
            put(static_cast<char16_t>(0xD800 + ((seq.value - 0x10000) >> 10)));
            put(static_cast<char16_t>(0xDC00 + ((seq.value - 0x10000) & 0x3FF)));
            at += seq.length;
        } else {
            put(static_cast<char16_t>(seq.value));
            at += seq.length;
        }
    }
}

// UTF-16 as UTF-8, exactly: a lone surrogate (which a Windows file name may hold) as the
// three bytes UTF-8 would give its value, as WTF-8 does, so that every UTF-16 text comes
// back from Utf16FromUtf8 unchanged.
std::string Utf8FromUtf16(std::u16string_view units);
std::u16string Utf16FromUtf8(std::string_view text);

}  // namespace rules
