/*
 * Reads a settings value as a 32-bit integer: hexadecimal after a prefix, otherwise signed
 * decimal. Any character it cannot read gives def.
 */
#include "rules/profile_number.h"

#include <cstdint>

namespace rules {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int ParseProfileInteger(const std::string& text, int def)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;

    size_t hexStart = 0;
    // hexStart is at least 1 whenever a prefix is found, so 0 means decimal; "x" or "0x" with
    // nothing after it gives def.
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X'))
        hexStart = i + 1;
    else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        hexStart = i + 2;

    if (hexStart != 0) {
        i = hexStart;
        if (i == n) return def;
        uint32_t value = 0;
        for (; i < n; ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0) return def;
            // A ninth significant digit would push bits out of the top.
            if (value > 0x0FFFFFFFu) return def;
            value = (value << 4) | static_cast<uint32_t>(d);
        }
        // The 32 bits are taken as signed, so "$FFFFFFFF" gives -1.
        return static_cast<int32_t>(value);
    }

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == n) return def;
    // The negative limit is one larger, so "-2147483648" parses. The check after each digit keeps
    // value within ten times the limit, well inside int64.
    const int64_t limit = negative ? int64_t{2147483648} : int64_t{2147483647};
    int64_t value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return def;
        value = value * 10 + (c - '0');
        if (value > limit) return def;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace rules
