#include "rules/file_names.h"

#include "rules/field_text.h"
#include "rules/windows_command_line.h"

namespace rules {

std::string JoinFileNames(const std::string& fieldText, bool append,
                          const std::vector<std::string>& names)
{
    // A quote the field leaves open is closed first: the names added are each one name,
    // whatever the field holds.
    std::string text = append ? CloseOpenQuote(fieldText) : std::string();
    for (const auto& name : names) {
        if (!text.empty()) text += ' ';
        // A name of ideographic spaces alone is quoted too: bare, the field would name nothing.
        text += HoldsOnlyBlanks(name) ? "\"" + name + "\"" : QuoteArgument(name);
    }
    return text;
}

std::size_t OpenDialogNamesLength(const std::vector<std::string>& paths, const PathSyntax& syntax)
{
    if (paths.empty()) return 0;
    if (paths.size() == 1) return paths.front().size() + 2;
    const std::string folder = ExtractFilePath(paths.front(), syntax);
    // The folder is written without its last separator, but for a root (C:\ or /).
    const bool root = folder.size() <= 1 || folder[folder.size() - 2] == ':';
    std::size_t length = (root ? folder.size() : folder.size() - 1) + 1;
    for (const std::string& path : paths) length += path.size() - folder.size() + 1;
    return length + 1;
}

FieldFileNames SortFileNamesForField(const std::vector<std::string>& names)
{
    FieldFileNames result;
    for (const auto& name : names) {
        if (name.empty() || name.find_first_of("\r\n") != std::string::npos)
            ++result.leftOut;
        else
            result.taken.push_back(name);
    }
    return result;
}

}  // namespace rules
