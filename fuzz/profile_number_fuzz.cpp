// The number rule of the settings file: any text gives a number or the default, never a
// crash or an overflow (UBSan stops on signed overflow). Each result is checked against a
// plain reference built on std::from_chars, and every int written as the program writes
// it (decimal) or as a user may (hex with "$") reads back as itself.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "check.h"
#include "rules/profile_number.h"

namespace {

bool AllOf(const std::string& s, const char* set)
{
    return !s.empty() && s.find_first_not_of(set) == std::string::npos;
}

// The value the text stands for, or nothing when it is not a number by the rule.
std::optional<int32_t> Reference(std::string s)
{
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    size_t prefix = 0;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        prefix = 2;
    else if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X'))
        prefix = 1;
    if (prefix != 0) {
        std::string hex = s.substr(prefix);
        if (!AllOf(hex, "0123456789abcdefABCDEF")) return std::nullopt;
        hex.erase(0, std::min(hex.find_first_not_of('0'), hex.size() - 1));
        if (hex.size() > 8) return std::nullopt;
        uint32_t v = 0;
        std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        return static_cast<int32_t>(v);
    }
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.erase(0, 1);
    }
    if (!AllOf(s, "0123456789")) return std::nullopt;
    s.erase(0, std::min(s.find_first_not_of('0'), s.size() - 1));
    int64_t v = 0;
    if (s.size() > 10 || std::from_chars(s.data(), s.data() + s.size(), v).ec != std::errc())
        return std::nullopt;
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Two defaults tell a number that equals the default from the default itself.
    const int a = rules::ParseProfileInteger(text, 17);
    const int b = rules::ParseProfileInteger(text, -99);
    const std::optional<int32_t> expected = Reference(text);
    if (expected) {
        Check(a == *expected && b == *expected, "a number read differently from the reference");
    } else {
        Check(a == 17 && b == -99, "a text the reference refuses gave a number");
    }

    // The first four bytes as an int, written out and read back.
    if (size >= 4) {
        int32_t v;
        std::memcpy(&v, data, 4);
        Check(rules::ParseProfileInteger(std::to_string(v), v ^ 1) == v, "decimal round trip");
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%X", static_cast<uint32_t>(v));
        Check(rules::ParseProfileInteger(hex, v ^ 1) == v, "hex round trip");
    }
    return 0;
}
