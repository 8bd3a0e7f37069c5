#include "rules/settings_path.h"

namespace rules {

std::string SettingsPathFor(const std::string& programFile, const PathSyntax& syntax)
{
    const std::string dotOrSeparator = "." + std::string(syntax.separators);
    const std::size_t last = programFile.find_last_of(dotOrSeparator);
    std::string path = (last != std::string::npos && programFile[last] == '.')
                           ? programFile.substr(0, last)
                           : programFile;
    return path + ".INI";
}

}  // namespace rules
