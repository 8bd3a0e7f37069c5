#include "rules/file_path.h"

#include <cctype>

namespace rules {

std::string ExtractFilePath(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ApplicationTitle(const std::string& programFile)
{
    std::string name = programFile.substr(ExtractFilePath(programFile).size());
    name = name.substr(0, name.find('.'));
    for (size_t i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

}  // namespace rules
