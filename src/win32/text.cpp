/*
 * Gives a wide text's UTF-8 form, or none when platform::AnsiHolds refuses it.
 */
#include "win32/text.h"

std::optional<std::string> PackerText(const std::wstring& text)
{
    if (!platform::AnsiHolds(text)) return std::nullopt;
    return platform::Utf8(text);
}
