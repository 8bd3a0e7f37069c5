#include "rules/file_path.h"

namespace rules {

namespace {

// Index just past the character that starts at i.
std::size_t NextCharacter(const std::string& text, std::size_t i, const PathSyntax& syntax)
{
    return i + (syntax.isLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1);
}

}  // namespace

bool NoLeadByte(unsigned char) { return false; }

std::size_t FindLastOf(const std::string& path, std::string_view bytes, const PathSyntax& syntax)
{
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < path.size(); i = NextCharacter(path, i, syntax)) {
        if (bytes.find(path[i]) != std::string_view::npos) last = i;
    }
    return last;
}

std::string ExtractFilePath(const std::string& path, const PathSyntax& syntax)
{
    const std::size_t last = FindLastOf(path, syntax.separators, syntax);
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string ApplicationTitle(const std::string& programFile, const PathSyntax& syntax)
{
    std::string name = programFile.substr(ExtractFilePath(programFile, syntax).size());
    name = name.substr(0, name.find('.'));  // '.' is never the second byte of a character
    for (std::size_t i = NextCharacter(name, 0, syntax); i < name.size();
         i = NextCharacter(name, i, syntax)) {
        if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
    }
    return name;
}

}  // namespace rules
