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

std::string Ansi(const std::wstring& text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr,
                                      0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(), n,
                        nullptr, nullptr);
    return bytes;
}
