#pragma once
// The bytes of UTF-16 code units, for settings files as Notepad saves them in "Unicode".

#include <string>
#include <string_view>

inline std::string Utf16Bytes(std::u16string_view units, bool bigEndian = false)
{
    std::string bytes;
    for (const char16_t u : units) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}
