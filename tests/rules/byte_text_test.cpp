#include "rules/byte_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ByteText, BytesThatAreNoTextStandAsPrivateUseCharacters)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"ASCII", "/d/a b.exe", "/d/a b.exe"},
        {"valid UTF-8 kept", "/d/圧縮 ツール/résumé.exe", "/d/圧縮 ツール/résumé.exe"},
        {"four-byte character kept", "/d/\xF0\x9F\x93\xA6.exe", "/d/\xF0\x9F\x93\xA6.exe"},
        {"Latin-1 byte", "caf\xE9.exe", "caf\uEFE9.exe"},
        {"two stray bytes", "\xFF\xFE.exe", "\uEFFF\uEFFE.exe"},
        {"EUC-JP", "\xB0\xB5\xBD\xCC.exe", "\uEFB0\uEFB5\uEFBD\uEFCC.exe"},
        {"a cut sequence, then ASCII", "a\xE3\x81z", "a\uEFE3\uEF81z"},
        {"a cut sequence at the end", "a\xE3\x81", "a\uEFE3\uEF81"},
        {"a lone continuation byte", "\x80", "\uEF80"},
        {"overlong slash", "\xC0\xAF", "\uEFC0\uEFAF"},
        {"encoded surrogate", "\xED\xA0\x80", "\uEFED\uEFA0\uEF80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uEFF4\uEF90\uEF80\uEF80"},
        {"a stray byte before a valid character", "\xE9\xC3\xA9", "\uEFE9\xC3\xA9"},
        // A name that holds a character of the stand-in range itself is taken apart, so
        // that it is not read back as the one byte.
        {"a stand-in character in a name", "x\uEFE9y", "x\uEFEE\uEFBF\uEFA9y"},
        {"the characters around the range kept", "\uEF7F\uF000", "\uEF7F\uF000"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules::TextFromBytes(c.bytes), c.text) << c.name;
        EXPECT_EQ(rules::BytesFromText(c.text), c.bytes) << c.name;
    }
}

TEST(ByteText, EveryByteStringComesBack)
{
    // Every pair of bytes, and each byte between the pieces of a valid character.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(rules::BytesFromText(rules::TextFromBytes(bytes)), bytes) << a << ' ' << b;
            const std::string split = "\xE3\x81" + bytes + "\x82";
            ASSERT_EQ(rules::BytesFromText(rules::TextFromBytes(split)), split) << a << ' ' << b;
        }
}

TEST(ByteText, TypedStandInCharactersAreTheirBytes)
{
    // The price of the mapping, kept small by a range no keyboard offers.
    EXPECT_EQ(rules::BytesFromText("\uEF80\uEFFF"), "\x80\xFF");
    // Text that is no valid UTF-8 (a toolkit never hands it over) passes as it is.
    EXPECT_EQ(rules::BytesFromText("a\xFF\xEE\xBE"), "a\xFF\xEE\xBE");
}

}  // namespace
