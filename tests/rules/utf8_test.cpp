#include "rules/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Windows names are UTF-16 with no check that their surrogates pair up; each must come
// back from UTF-8 as it was, or a name would reach the packer as another one.
TEST(Utf8FromUtf16, EveryTextComesBackExactly)
{
    const struct {
        const char* what;
        std::u16string units;
        std::string bytes;
    } cases[] = {
        {"empty", u"", ""},
        {"ASCII with a blank and a quote", u"a b\"c.exe", "a b\"c.exe"},
        {"Latin-1", u"r\u00E9sum\u00E9.exe", "r\xC3\xA9sum\xC3\xA9.exe"},
        {"Japanese, second byte '\\' in code page 932", u"\u30BD\u30D5\u30C8\u8868",
         "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\xE8\xA1\xA8"},
        {"a pair of surrogates: one character", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"a lone high surrogate", std::u16string{u'a', char16_t(0xD83D), u'b'}, "a\xED\xA0\xBD" "b"},
        {"a lone low surrogate", std::u16string{char16_t(0xDE00)}, "\xED\xB8\x80"},
        {"a high surrogate at the end", std::u16string{u'x', char16_t(0xD800)}, "x\xED\xA0\x80"},
        {"low before high: two lone ones",
         std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xED\xB0\x80\xED\xA0\x80"},
        {"the private-use and last BMP characters", u"\uEF00\uFFFF", "\xEE\xBC\x80\xEF\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules::Utf8FromUtf16(c.units), c.bytes);
        EXPECT_EQ(rules::Utf16FromUtf8(c.bytes), c.units);
    }
}

}  // namespace
