#include "platform/linux/system_error.h"

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace platform {

namespace {

// Text in the locale's character set as UTF-8, the program's own; nullopt where it does
// not convert (a byte the character set does not hold, or no converter for it).
std::optional<std::string> Utf8FromLocale(const std::string& text, locale_t locale)
{
    const char* codeset = nl_langinfo_l(CODESET, locale);
    if (std::strcmp(codeset, "UTF-8") == 0 ||
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text;
    const iconv_t converter = iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in = text;
    std::string out(in.size() * 4 + 16, '\0');  // no character grows past four bytes
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t done = iconv(converter, &from, &fromLeft, &to, &toLeft);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - toLeft);
    return out;
}

}  // namespace

// The system's wording of an error number in the language of the program's locale as
// setlocale left it, converted from that locale's character set to UTF-8. Where it will
// not convert, the words in English, which every character set holds.
std::string SystemErrorText(int code)
{
    const locale_t locale = duplocale(LC_GLOBAL_LOCALE);
    if (locale == locale_t{}) {
        char buffer[256];
        return strerror_r(code, buffer, sizeof buffer);  // the same, without a copy to make
    }
    std::optional<std::string> text = Utf8FromLocale(strerror_l(code, locale), locale);
    freelocale(locale);
    if (text) return *text;
    const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (plain == locale_t{}) return "error " + std::to_string(code);
    std::string english = strerror_l(code, plain);
    freelocale(plain);
    return english;
}

}  // namespace platform
