#include "platform/windows/system_error.h"

#include <windows.h>

namespace platform {

namespace {

// The text in the ANSI code page, in which the program holds its texts; false when a
// character has no place there. No best fit: a look-alike would say something else.
bool ToAnsi(const std::wstring& wide, std::string& ansi)
{
    const bool utf8 = GetACP() == CP_UTF8;  // takes neither the flag nor the question
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr,
                                      utf8 ? nullptr : &lossy);
    if (size > 0 && n == 0) return false;
    ansi.assign(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, flags, wide.data(), size, ansi.data(), n, nullptr,
                        utf8 ? nullptr : &lossy);
    return !lossy;
}

}  // namespace

std::wstring WideOf(const std::string& ansi)
{
    const int size = static_cast<int>(ansi.size());
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), size)));
    return wide;
}

std::string SystemErrorText(unsigned long code, const std::string& program, unsigned short language)
{
    const LANGID languages[] = {language, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)};
    for (const LANGID asked : languages) {
        wchar_t* buffer = nullptr;
        const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                           FORMAT_MESSAGE_IGNORE_INSERTS,
                                       nullptr, code, asked, reinterpret_cast<wchar_t*>(&buffer),
                                       0, nullptr);
        if (n == 0) continue;
        std::wstring text(buffer, n);
        LocalFree(buffer);
        // One line in the pane: the message's own line end goes (all of it for a blank one).
        text.erase(text.find_last_not_of(L"\r\n ") + 1);
        for (std::size_t at = text.find(L"%1"); at != std::wstring::npos;
             at = text.find(L"%1", at)) {
            const std::wstring name = WideOf(program);
            text.replace(at, 2, name);
            at += name.size();
        }
        std::string ansi;
        if (!text.empty() && ToAnsi(text, ansi)) return ansi;
    }
    return "Error " + std::to_string(code);
}

}  // namespace platform
