/*
 * Turns a system error code into one line of UTF-8 text, trying the requested language first and
 * US English second.
 */
#include "platform/windows/system_error.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace platform {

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
            const std::wstring name = Wide(program);
            text.replace(at, 2, name);
            // The position moves past the inserted name, so a "%1" inside the program name is not
            // replaced again.
            at += name.size();
        }
        // Text left empty falls through to the next language.
        if (!text.empty()) return Utf8(text);
    }
    // For example, code 1234 gives "Error 1234".
    return "Error " + std::to_string(code);
}

}  // namespace platform
