#pragma once
// Parts of a file path, cut the way the running system writes paths.

#include <string>
#include <string_view>

namespace rules {

// Which bytes separate folders, and which bytes begin a double-byte character of the
// system's code page: the second byte of such a character is never taken for a separator
// or a dot, even where its value is '\' (0x5C in Shift-JIS "ソ", "表", "能").
struct PathSyntax {
    std::string_view separators;
    bool (*isLeadByte)(unsigned char byte);
};

// No byte begins a double-byte character (UTF-8: no byte of a multi-byte character is
// below 0x80, so none is taken for a separator anyway).
bool NoLeadByte(unsigned char byte);

// Linux: only "/" separates.
inline constexpr PathSyntax kPosixPathSyntax{"/", NoLeadByte};

// Windows: "\" and ":" (the drive's colon) separate, as the system's own rule has it; a
// "/" is not looked for. The lead-byte test is that of the ANSI code page in use.
constexpr PathSyntax WindowsPathSyntax(bool (*isLeadByte)(unsigned char))
{
    return {"\\:", isLeadByte};
}

// Index of the last whole character of `path` that is one of `bytes`; npos if none.
std::size_t FindLastOf(const std::string& path, std::string_view bytes, const PathSyntax& syntax);

// The folder part of a path, up to and including its last separator (empty if there is
// none).
std::string ExtractFilePath(const std::string& path, const PathSyntax& syntax);

// The application's title: the file name up to its first ".", the letters after the
// first in lower case; the first stays as it is ("KELPRA.EXE" -> "Kelpra",
// "kelpra" -> "kelpra"). Only ASCII letters change, never a byte of a double-byte
// character.
std::string ApplicationTitle(const std::string& programFile, const PathSyntax& syntax);

}  // namespace rules
