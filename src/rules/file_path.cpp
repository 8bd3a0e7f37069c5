#include "rules/file_path.h"

namespace rules {

std::string ExtractFilePath(const std::string& path, const PathSyntax& syntax)
{
    const std::size_t last = path.find_last_of(syntax.separators);
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string ApplicationTitle(const std::string& programFile, const PathSyntax& syntax)
{
    std::string name = programFile.substr(ExtractFilePath(programFile, syntax).size());
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
    }
    return name;
}

}  // namespace rules
