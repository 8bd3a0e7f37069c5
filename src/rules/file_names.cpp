#include "rules/file_names.h"

namespace rules {

std::string JoinFileNames(const std::string& fieldText, bool append,
                          const std::vector<std::string>& names)
{
    std::string text = append ? fieldText : std::string();
    for (const auto& name : names) {
        if (!text.empty()) text += ' ';
        if (name.find(' ') != std::string::npos)
            text += '"' + name + '"';
        else
            text += name;
    }
    return text;
}

}  // namespace rules
