#pragma once
// Parts of a file path, cut the way the running system writes paths.

#include <string>
#include <string_view>

namespace rules {

// Which bytes separate folders. Paths are UTF-8 on both systems, where no byte of a
// multi-byte character is below 0x80: none is ever taken for a separator or a dot.
struct PathSyntax {
    std::string_view separators;
};

// Linux: only "/" separates.
inline constexpr PathSyntax kPosixPathSyntax{"/"};

// Windows: "\" and ":" (the drive's colon) separate, as the system's own rule has it; a
// "/" is not looked for.
inline constexpr PathSyntax kWindowsPathSyntax{"\\:"};

// The folder part of a path, up to and including its last separator (empty if there is
// none).
std::string ExtractFilePath(const std::string& path, const PathSyntax& syntax);

}  // namespace rules
