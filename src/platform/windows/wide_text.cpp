#include "platform/windows/wide_text.h"

#include <windows.h>

#include "rules/utf8.h"

namespace platform {

namespace {

// Bytes in the ANSI code page as wide characters.
std::wstring WideFromAnsi(const std::string& bytes)
{
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    std::wstring text(bytes.size(), L'\0');
    text.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), size)));
    return text;
}

}  // namespace

std::wstring Wide(const std::string& text)
{
    const std::u16string units = rules::Utf16FromUtf8(text);
    return std::wstring(units.begin(), units.end());
}

std::string Utf8(const std::wstring& text)
{
    return rules::Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

bool AnsiHolds(const std::wstring& text)
{
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    // UTF-8 as the ANSI code page takes neither flag nor default character; it holds every
    // character but a lone surrogate, which it refuses.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int n = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return false;
    std::string bytes(static_cast<size_t>(n), '\0');
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(), n, nullptr,
                        utf8 ? nullptr : &usedDefault);
    if (usedDefault) return false;  // a character the code page lacks became '?'
    // Some code pages give two characters the same bytes even without best fit: only a
    // round trip shows the text exact.
    return WideFromAnsi(bytes) == text;
}

std::string Utf8FromAnsi(const std::string& bytes) { return Utf8(WideFromAnsi(bytes)); }

}  // namespace platform
