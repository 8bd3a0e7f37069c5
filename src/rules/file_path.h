#pragma once
// Parts of a file path, cut the way the running system writes paths, and every set of
// separators the program cuts paths by: each is listed here, with why it differs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rules {

// Which bytes separate folders. Paths are UTF-8 on both systems, where no byte of a
// multi-byte character is below 0x80: none is ever taken for a separator or a dot.
struct PathSyntax {
    std::string_view separators;
    // Windows: a path may start with a drive ("C:") and "\\server\share"; one that starts
    // with a separator is on the drive of the folder it is read in.
    bool drives = false;
};

// Linux: only "/" separates; a backslash is an ordinary character of a file name.
inline constexpr PathSyntax kPosixPathSyntax{"/"};

// Windows, a path the system writes (the program's own file, a dialog's choice, the
// user's settings folder): "\" and ":" (the drive's colon), as the system's own rule
// has it; a "/" is not looked for, since the system never writes one.
inline constexpr PathSyntax kWindowsPathSyntax{"\\:", true};

// Windows, a name the user typed, as the packer and the file system read it: "/"
// separates too. The packer's names for its results, a pattern's folder and the folder
// a name lies in are cut by this.
inline constexpr PathSyntax kWindowsPackerPathSyntax{"\\/:", true};

// Where the last part of a path starts: just after its last separator, 0 where it has
// none. For the system's UTF-16 names on Windows as for UTF-8 ones: the separators are
// ASCII, and no other unit is taken for one.
template <class Text>
std::size_t LastPartAt(const Text& path, const PathSyntax& syntax)
{
    for (std::size_t at = path.size(); at > 0; --at) {
        const auto unit = static_cast<std::uint32_t>(path[at - 1]);
        if (unit < 0x80 && syntax.separators.find(static_cast<char>(unit)) != std::string_view::npos) return at;
    }
    return 0;
}

// The folder part of a path, up to and including its last separator (empty if there is
// none).
std::string ExtractFilePath(const std::string& path, const PathSyntax& syntax);

// A name as the system finds it when it is read in `folder` (a full path, as a run's
// working folder is): a full name as it is, any other after the folder. On Windows a name
// from the root ("\x") is on the folder's drive, one on the folder's drive without a
// root ("C:x") in the folder, and one on another drive ("D:x") is left as it is. An
// empty name, or an empty folder (none known), gives the name as it is.
std::string PathInFolder(const std::string& folder, const std::string& name, const PathSyntax& syntax);

}  // namespace rules
