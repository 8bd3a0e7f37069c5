#include "rules/settings_path.h"

namespace rules {

std::string SettingsPathFor(const std::string& programFile)
{
    const size_t last = programFile.find_last_of("./");
    std::string path = (last != std::string::npos && programFile[last] == '.')
                           ? programFile.substr(0, last)
                           : programFile;
    return path + ".INI";
}

}  // namespace rules
