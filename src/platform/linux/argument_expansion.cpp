/*
 * Turns unquoted wildcard arguments into matching names from one folder. ExpandArguments hands
 * each such argument to ExpandWildcard, which lists the folder with opendir and readdir, keeps the
 * names that match the pattern's last part, sorts them ignoring case and then puts the folder part
 * back in front.
 */
#include "platform/linux/argument_expansion.h"

#include <dirent.h>

#include "rules/wildcard.h"

namespace platform {

std::vector<std::string> ExpandWildcard(const std::string& pattern)
{
    const rules::PatternParts parts = rules::SplitPattern(pattern);
    // An empty folder part means the pattern named no folder, so the current directory is read.
    DIR* dir = opendir(parts.folder.empty() ? "." : parts.folder.c_str());
    if (dir == nullptr) return {};

    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (rules::WildcardMatches(parts.name, name)) names.push_back(name);
    }
    closedir(dir);

    names = rules::SortedIgnoringCase(std::move(names));
    // The folder part is added only after sorting, so the order depends on the last parts alone.
    for (std::string& name : names) name.insert(0, parts.folder);
    return names;
}

std::vector<std::string> ExpandArguments(const std::vector<rules::CommandArgument>& args)
{
    std::vector<std::string> result;
    for (const rules::CommandArgument& arg : args) {
        if (!arg.quoted && rules::HasWildcard(arg.text)) {
            std::vector<std::string> matches = ExpandWildcard(arg.text);
            // With no match, control falls through and the argument is passed on as typed.
            if (!matches.empty()) {
                result.insert(result.end(), matches.begin(), matches.end());
                continue;
            }
        }
        result.push_back(arg.text);
    }
    return result;
}

}  // namespace platform
