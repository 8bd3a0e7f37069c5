#pragma once
// Texts cross between the core and the controls here and only here: the core holds bytes
// in the ANSI code page, the controls take UTF-16 through the wide calls. The program's
// own texts in the core are compiled in code page KELPRA_TEXT_CODEPAGE, so they read right
// whatever the system's ANSI code page is.

#include <optional>
#include <string>

// The core's bytes (file names, the packer's output) as UTF-16.
std::wstring Wide(const std::string& bytes);
// UTF-16 as the core's bytes, exactly: none when the ANSI code page cannot hold the text
// as it is. Never a '?' or a best-fit look-alike, which would name another file.
std::optional<std::string> Ansi(const std::wstring& text);
// The program's own texts (captions, the status line, the dialog's filter) as UTF-16.
std::wstring ProgramText(const std::string& bytes);
