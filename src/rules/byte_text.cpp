#include "rules/byte_text.h"

#include "rules/utf8.h"

namespace rules {

namespace {

constexpr char32_t kFirstStandIn = 0xEF80;  // stands for byte 0x80
constexpr char32_t kLastStandIn = 0xEFFF;   // for byte 0xFF

unsigned char At(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The length of the valid UTF-8 character at i, and the character; 0 if there is none
// (a stray byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t SequenceAt(const std::string& s, std::size_t i, char32_t& c)
{
    if (At(s, i) < 0x80) {
        c = At(s, i);
        return 1;
    }
    const Utf8Sequence sequence = Utf8At(s, i);
    if (!IsShortestForm(sequence)) return 0;
    c = sequence.value;
    return sequence.length;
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
            char standIn[3];
            text.append(standIn, PutUtf8(standIn, 0xEF00 + At(bytes, i)));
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
