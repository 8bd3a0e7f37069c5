/*
 * Builds the packer's temporary result names for a file and recognizes them, checking against the
 * name the first attempt gives.
 */
#include "rules/temporary_file.h"

#include <cstdio>

namespace rules {

std::string TemporaryFileName(const std::string& file, int attempt, const PathSyntax& syntax)
{
    const std::size_t name = LastPartAt(file, syntax);
    const std::size_t dot = file.rfind('.');
    const std::string stem = dot != std::string::npos && dot >= name ? file.substr(0, dot) : file;
    if (attempt <= 0) return stem + ".upx";
    char extension[8];
    // Attempt 1 gives ".000" and attempt 999 gives ".998". The buffer holds the dot, three digits
    // and the terminator.
    std::snprintf(extension, sizeof extension, ".%03d", (attempt - 1) % 1000);
    return stem + extension;
}

bool IsTemporaryFileName(const std::string& file, const std::string& name, const PathSyntax& syntax)
{
    const std::string first = TemporaryFileName(file, 0, syntax);
    if (name == first) return true;
    // The stem and ".000" ... ".998".
    const std::string stem = first.substr(0, first.size() - 4);
    if (name.size() != stem.size() + 4 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.')
        return false;
    for (std::size_t i = stem.size() + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    // ".999" would need attempt 1000, past attempts 0..999, so it is never one of the names.
    return name.substr(stem.size() + 1) != "999";
}

}  // namespace rules
