#include "rules/file_path.h"

namespace rules {

namespace {

// A separator that starts a full path: the drive's ':' is none.
bool IsSlash(char c, const PathSyntax& syntax)
{
    return c != ':' && syntax.separators.find(c) != std::string_view::npos;
}

bool HasDrive(const std::string& path)
{
    const auto letter = static_cast<unsigned char>(path.size() >= 2 ? path[0] : 0);
    return path.size() >= 2 && path[1] == ':' && ((letter | 0x20) >= 'a' && (letter | 0x20) <= 'z');
}

// Where a Windows folder's root ends: after "C:", or after "\\server\share"; 0 for none.
std::size_t RootEnd(const std::string& folder, const PathSyntax& syntax)
{
    if (HasDrive(folder)) return 2;
    if (folder.size() < 2 || !IsSlash(folder[0], syntax) || !IsSlash(folder[1], syntax)) return 0;
    std::size_t at = 2;
    for (int part = 0; part < 2 && at < folder.size(); ++part) {
        while (at < folder.size() && !IsSlash(folder[at], syntax)) ++at;
        if (part == 0 && at < folder.size()) ++at;
    }
    return at;
}

}  // namespace

std::string ExtractFilePath(const std::string& path, const PathSyntax& syntax)
{
    return path.substr(0, LastPartAt(path, syntax));
}

std::string PathInFolder(const std::string& folder, const std::string& name, const PathSyntax& syntax)
{
    if (folder.empty() || name.empty()) return name;
    const std::string separator(1, syntax.separators.front());
    const std::string inside = IsSlash(folder.back(), syntax) ? folder : folder + separator;
    if (!syntax.drives) return IsSlash(name[0], syntax) ? name : inside + name;
    if (IsSlash(name[0], syntax)) {
        // "\\server\share\x", "\\?\C:\x": full; "\x": from the folder's root.
        if (name.size() >= 2 && IsSlash(name[1], syntax)) return name;
        return folder.substr(0, RootEnd(folder, syntax)) + name;
    }
    if (!HasDrive(name)) return inside + name;
    if (name.size() > 2 && IsSlash(name[2], syntax)) return name;
    // The folder's own drive is read in the folder; another keeps its own current folder.
    const bool sameDrive = HasDrive(folder) && (folder[0] | 0x20) == (name[0] | 0x20);
    return sameDrive ? inside + name.substr(2) : name;
}

}  // namespace rules
