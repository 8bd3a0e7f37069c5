#include "rules/file_path.h"

namespace rules {

std::string ExtractFilePath(const std::string& path, const PathSyntax& syntax)
{
    const std::size_t last = path.find_last_of(syntax.separators);
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

}  // namespace rules
