/*
 * Reads and writes UTF-8 one code point at a time. Utf8At decodes a multi-byte sequence by its bit
 * pattern alone, and IsShortestForm then checks it against the length Utf8Length gives. PutUtf8
 * encodes a value using that same length rule, and Utf8FromUtf16 calls it once per code point,
 * while the header's template walks the other way. Lone surrogates travel both ways as three-byte
 * forms.
 */
#include "rules/utf8.h"

namespace rules {

Utf8Sequence Utf8At(std::string_view s, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(s[at]);
    std::size_t length = 0;
    char32_t value = 0;
    // The lead byte's high bits give the length: 110xxxxx means two bytes, 1110xxxx three and
    // 11110xxx four. An ASCII byte or a continuation byte returns the empty sequence.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {};
    }
    // The check counts the bytes that remain, so nothing past the end is read; a three-byte lead
    // two bytes from the end gives length 0.
    if (s.size() - at < length) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[at + k]);
        if ((c & 0xC0) != 0x80) return {};
        // Each continuation byte adds six bits. For E3 81 82 the value goes 3, then 0xC1, then
        // 0x3042.
        value = value << 6 | (c & 0x3F);
    }
    if (length == 4 && (value < 0x10000 || value > 0x10FFFF)) return {};
    return {value, length};
}

bool IsShortestForm(const Utf8Sequence& sequence)
{
    // A sequence is shortest when re-encoding its value takes the same number of bytes. C0 80
    // decodes to 0 in two bytes, but Utf8Length(0) is 1, so it is refused.
    return sequence.length == Utf8Length(sequence.value) &&
           !(sequence.value >= 0xD800 && sequence.value <= 0xDFFF);
}

std::size_t Utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

char* PutUtf8(char* out, char32_t c)
{
    switch (Utf8Length(c)) {
    case 1:
        *out++ = static_cast<char>(c);
        break;
    case 2:
        *out++ = static_cast<char>(0xC0 | c >> 6);
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
        break;
    case 3:
        *out++ = static_cast<char>(0xE0 | c >> 12);
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
        break;
    default:
        *out++ = static_cast<char>(0xF0 | c >> 18);
        *out++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
        break;
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view units)
{
    std::string text;
    // Every unit gives at least one byte, so one byte per unit is a lower bound.
    text.reserve(units.size());
    // Scratch space for one encoded code point; PutUtf8 writes at most four bytes.
    char bytes[4];
    ForEachUtf16CodePoint(units.size(), [&](std::size_t i) { return char32_t{units[i]}; },
                          [&](char32_t c) { text.append(bytes, PutUtf8(bytes, c)); });
    return text;
}

std::u16string Utf16FromUtf8(std::string_view text)
{
    std::u16string units;
    units.reserve(text.size());
    ForEachUtf16Unit(text, [&](char16_t unit) { units.push_back(unit); });
    return units;
}

}  // namespace rules
