#include "rules/packer_command.h"

namespace rules {

namespace {

std::string LevelOption(int position)
{
    if (position == 7) return {};  // the packer's own default level
    if (position == 10) return " --best";
    return " -" + std::to_string(position);
}

// Inside the quotes a '"' is written twice, as SplitCommandLine reads it back. Only a
// Linux folder can hold one; a Windows path never does and is written as it is.
std::string QuotedProgram(const std::string& path)
{
    std::string text = "\"";
    for (const char c : path) {
        if (c == '"') text += '"';
        text += c;
    }
    return text + '"';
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
    std::string options;
    if (!option.empty()) {
        options += " " + option;
    } else {
        if (fieldText.empty()) {
            result.refused = true;
            return result;
        }
        options += LevelOption(position);
    }
    if (CommandTakesFiles(option)) {
        if (!fieldText.empty())
            options += " " + fieldText;
        else if (option == "-l" || option == "-t")
            options += " *.*";
    }
    result.echoLine = "upx" + options;
    result.commandLine = QuotedProgram(programDir + "upx") + options;
    return result;
}

}  // namespace rules
