#include "rules/wildcard.h"

#include <algorithm>

#include "rules/file_path.h"

namespace rules {

namespace {

unsigned char Fold(char c)
{
    auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Index just past the character that starts at i.
std::size_t NextCharacter(const std::string& s, std::size_t i)
{
    ++i;
    while (i < s.size() && IsContinuation(s[i])) ++i;
    return i;
}

bool Matches(const std::string& pattern, const std::string& name)
{
    std::size_t p = 0;
    std::size_t s = 0;
    // Where the last '*' was seen and how far it has been stretched; on a mismatch the
    // star takes one more character and matching resumes after it.
    std::size_t starP = std::string::npos;
    std::size_t starS = 0;
    while (s < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starS = s;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            s = NextCharacter(name, s);
        } else if (p < pattern.size() && Fold(pattern[p]) == Fold(name[s])) {
            ++p;
            ++s;
        } else if (starP != std::string::npos) {
            p = starP;
            starS = NextCharacter(name, starS);
            s = starS;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool HasWildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

bool WildcardMatches(const std::string& pattern, const std::string& name)
{
    if (Matches(pattern, name)) return true;
    const bool endsInDotStar =
        pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0;
    return endsInDotStar && name.find('.') == std::string::npos &&
           Matches(pattern.substr(0, pattern.size() - 2), name);
}

std::vector<std::string> SortedIgnoringCase(std::vector<std::string> names)
{
    auto foldedLess = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return Fold(x) < Fold(y); });
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        if (foldedLess(a, b)) return true;
        if (foldedLess(b, a)) return false;
        return a < b;
    });
    return names;
}

PatternParts SplitPattern(const std::string& pattern, const PathSyntax& syntax)
{
    std::string folder = ExtractFilePath(pattern, syntax);
    return {folder, pattern.substr(folder.size())};
}

std::string MatchedName(const std::string& folder, const std::string& name,
                        const PatternSyntax& syntax)
{
    if (folder.empty() && !name.empty() && name.front() == '-')
        return std::string(syntax.currentFolder) + name;
    return folder + name;
}

std::vector<ExpandedArgument> ExpandArguments(const std::vector<CommandArgument>& arguments,
                                              const FolderListing& list,
                                              const PatternSyntax& syntax)
{
    std::vector<ExpandedArgument> result;
    for (const CommandArgument& arg : arguments) {
        ExpandedArgument expanded{arg, {arg.text}, false};
        if (!arg.quoted && HasWildcard(arg.text)) {
            const PatternParts parts = SplitPattern(arg.text, syntax.separators);
            std::vector<std::string> matches;
            for (std::string& entry : list(parts.folder)) {
                if (WildcardMatches(parts.name, entry)) matches.push_back(std::move(entry));
            }
            if (!matches.empty()) {
                expanded.names.clear();
                expanded.patternGivable = true;
                for (const std::string& name : SortedIgnoringCase(std::move(matches))) {
                    expanded.names.push_back(MatchedName(parts.folder, name, syntax));
                    // The runtime would give this name as it is, an option then.
                    if (expanded.names.back() != parts.folder + name) expanded.patternGivable = false;
                }
            }
        }
        result.push_back(std::move(expanded));
    }
    return result;
}

std::vector<std::string> PackerArguments(const std::vector<ExpandedArgument>& arguments)
{
    std::vector<std::string> names;
    for (const ExpandedArgument& arg : arguments)
        names.insert(names.end(), arg.names.begin(), arg.names.end());
    return names;
}

}  // namespace rules
