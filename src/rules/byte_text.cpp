#include "rules/byte_text.h"

namespace rules {

namespace {

constexpr char32_t kFirstStandIn = 0xEF80;  // stands for byte 0x80
constexpr char32_t kLastStandIn = 0xEFFF;   // for byte 0xFF

unsigned char At(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at i, and its character; 0 if there is none
// (a stray byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t SequenceAt(const std::string& s, std::size_t i, char32_t& c)
{
    const unsigned char b = At(s, i);
    if (b < 0x80) {
        c = b;
        return 1;
    }
    std::size_t length;
    char32_t least;
    if ((b & 0xE0) == 0xC0) {
        length = 2, c = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3, c = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4, c = b & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (s.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!Continuation(At(s, i + k))) return 0;
        c = (c << 6) | (At(s, i + k) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

void AppendThreeBytes(std::string& out, char32_t c)
{
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

std::string TextFromBytes(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c;
        const std::size_t length = SequenceAt(bytes, i, c);
        if (length > 0 && (c < kFirstStandIn || c > kLastStandIn)) {
            text.append(bytes, i, length);
            i += length;
        } else {
            AppendThreeBytes(text, 0xEF00 + At(bytes, i));
            ++i;
        }
    }
    return text;
}

std::string BytesFromText(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        const std::size_t length = SequenceAt(text, i, c);
        if (length == 3 && c >= kFirstStandIn && c <= kLastStandIn) {
            bytes += static_cast<char>(c - 0xEF00);
            i += 3;
        } else {
            // Anything else, valid or not, is kept as it is.
            const std::size_t n = length > 0 ? length : 1;
            bytes.append(text, i, n);
            i += n;
        }
    }
    return bytes;
}

}  // namespace rules
