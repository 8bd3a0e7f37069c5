#include "rules/packer_command.h"

#include "rules/field_text.h"

namespace rules {

namespace {

// Every level is passed, 7 too: the packer's own default depends on the file's size.
std::string LevelOption(int position)
{
    if (position == 10) return "--best";
    return "-" + std::to_string(position);
}

}  // namespace

bool CommandTakesFiles(const std::string& option)
{
    return option != "-h" && option != "-V" && option != "-L";
}

PackerCommand ComposeCommand(const std::string& option, const std::string& fieldText,
                             int position, const std::string& programDir)
{
    PackerCommand result;
    const bool empty = HoldsOnlyBlanks(fieldText);
    std::string command = option;
    if (option.empty()) {
        if (empty) {
            result.refused = true;
            return result;
        }
        command = LevelOption(position);
    }
    result.arguments.push_back({command, false, {}});
    std::string options = " " + command;
    if (CommandTakesFiles(option)) {
        if (!empty) {
            options += " " + fieldText;
            const std::vector<CommandArgument> words = SplitArguments(fieldText);
            result.arguments.insert(result.arguments.end(), words.begin(), words.end());
        } else if (option == "-l" || option == "-t") {
            options += " *.*";
            result.arguments.push_back({"*.*", false, {}});
        }
    }
    result.echoLine = "upx" + options;
    result.onTerminal = CommandTakesFiles(option);
    result.program = programDir + "upx";
    return result;
}

}  // namespace rules
