#pragma once
// The program holds its texts in UTF-8 on Windows as on Linux; the system's calls take
// UTF-16, and the packer (a program of the ANSI code page) takes and gives bytes in that
// code page. The crossings between them, none of which puts one character for another.

#include <string>

namespace platform {

// The program's text as the system's wide characters, and back (rules/utf8.h: every
// UTF-16 text comes back unchanged, a lone surrogate too).
std::wstring Wide(const std::string& text);
std::string Utf8(const std::wstring& text);

// Whether the ANSI code page holds `text` exactly, so that a program of that code page
// gets it as it is: no '?' and no best-fit look-alike in its place.
bool AnsiHolds(const std::wstring& text);

// Bytes in the ANSI code page (what the packer writes) as the program's text.
std::string Utf8FromAnsi(const std::string& bytes);

}  // namespace platform
