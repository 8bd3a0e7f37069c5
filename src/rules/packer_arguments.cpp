/*
 * Flattens each expanded argument's names into one list, in order, and picks out of such a list
 * the ones the packer reads as files.
 */
#include "rules/packer_arguments.h"

namespace rules {

std::vector<std::string> PackerArguments(const std::vector<ExpandedArgument>& arguments)
{
    std::vector<std::string> names;
    for (const ExpandedArgument& arg : arguments)
        names.insert(names.end(), arg.names.begin(), arg.names.end());
    return names;
}

std::vector<std::string> PackerFileArguments(const std::vector<std::string>& arguments)
{
    std::vector<std::string> files;
    bool optionsOver = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the first "--" ends the options; any later one is kept as a file name.
        if (!optionsOver && argument == "--") {
            optionsOver = true;
            continue;
        }
        if (optionsOver || argument.empty() || argument[0] != '-') files.push_back(argument);
        // The packer's one option that takes the next argument as its value.
        if (!optionsOver && argument == "-o" && i + 1 < arguments.size()) ++i;
    }
    return files;
}

}  // namespace rules
