#pragma once
// Texts cross between the core and the controls here and only here: the core holds UTF-8,
// the controls take UTF-16 through the wide calls.

#include <optional>
#include <string>

#include "platform/windows/wide_text.h"

// The core's texts (captions, the status line, file names, the packer's output) as UTF-16.
using platform::Wide;

// A name or the field's text as the core holds it, exactly: none when the packer could
// not be given it as it is, since it reads its command line in the ANSI code page. Never
// a '?' or a best-fit look-alike there, which would name another file.
std::optional<std::string> PackerText(const std::wstring& text);
