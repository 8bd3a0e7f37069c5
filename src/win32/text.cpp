#include "win32/text.h"

#include <windows.h>

namespace {

std::wstring WideIn(const std::string& bytes, UINT codePage)
{
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), n);
    return text;
}

}  // namespace

std::wstring Wide(const std::string& bytes) { return WideIn(bytes, CP_ACP); }

std::wstring ProgramText(const std::string& bytes) { return WideIn(bytes, KELPRA_TEXT_CODEPAGE); }

std::optional<std::string> Ansi(const std::wstring& text)
{
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    // UTF-8 as the ANSI code page takes neither flag nor default character; it holds every
    // character but a lone surrogate, which it refuses.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int n =
        WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(n), '\0');
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(), n, nullptr,
                        utf8 ? nullptr : &usedDefault);
    // A character the code page lacks became '?'; and some code pages give two characters
    // the same bytes even without best fit: only a round trip shows the text exact.
    if (usedDefault || Wide(bytes) != text) return std::nullopt;
    return bytes;
}
