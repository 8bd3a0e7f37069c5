/*
 * Looks up an option's row in the menu's command table, with kOther for an option of no row.
 * Builds a PackerCommand from that row, the file-name field and the level slider. The echo line
 * and the argument list are built side by side from the same words.
 */
#include "rules/packer_command.h"

#include <algorithm>
#include <iterator>

#include "rules/field_text.h"

namespace rules {

namespace {

// An option the menu does not give: passed on with the field, as typed.
constexpr PackerMenuCommand kOther{"", true, EmptyField::Nothing, true, false};

const PackerMenuCommand* FindCommand(const std::string& option)
{
    const auto found = std::find_if(std::begin(kPackerMenuCommands), std::end(kPackerMenuCommands),
                                    [&](const PackerMenuCommand* command) { return option == command->option; });
    return found == std::end(kPackerMenuCommands) ? nullptr : *found;
}

}  // namespace

const PackerMenuCommand& MenuCommand(const std::string& option)
{
    const PackerMenuCommand* command = FindCommand(option);
    return command ? *command : kOther;
}

std::string LevelOption(int position)
{
    // The packer's own default depends on the file's size: 7 is passed too.
    if (position == 10) return "--best";
    return "-" + std::to_string(position);
}

bool IsLevelOption(const std::string& argument)
{
    return argument == "--best" ||
           (argument.size() == 2 && argument[0] == '-' && argument[1] >= '1' && argument[1] <= '9');
}

const PackerMenuCommand* CommandOfArguments(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) return nullptr;
    // A level option leads only Compress's arguments, and Compress's row has no option to match it
    // against.
    if (IsLevelOption(arguments.front())) return &kCompress;
    // Compress's empty option is never an argument of its own.
    if (arguments.front().empty()) return nullptr;
    return FindCommand(arguments.front());
}

bool CommandTakesFiles(const std::string& option) { return MenuCommand(option).takesFiles; }

PackerCommand ComposeCommand(const std::string& option, const std::string& fieldText,
                             int position, const std::string& programDir)
{
    PackerCommand result;
    const PackerMenuCommand& menuCommand = MenuCommand(option);
    const bool empty = HoldsOnlyBlanks(fieldText);
    // Only a command on files whose row says Refused turns down a field of blanks; Compress with "
    // " gives refused and nothing else.
    if (menuCommand.takesFiles && empty && menuCommand.emptyField == EmptyField::Refused) {
        result.refused = true;
        return result;
    }
    // The rows are compared by address, so only the table's Compress row gets the slider's option:
    // position 10 gives "--best", and 5 gives "-5".
    const std::string command = &menuCommand == &kCompress ? LevelOption(position) : option;
    result.arguments.push_back({command, false, {}});
    std::string options = " " + command;
    if (menuCommand.takesFiles) {
        if (!empty) {
            // The echo shows the field's text as typed, while the arguments get the words
            // SplitArguments cuts from it.
            options += " " + fieldText;
            const std::vector<CommandArgument> words = SplitArguments(fieldText);
            result.arguments.insert(result.arguments.end(), words.begin(), words.end());
        } else if (menuCommand.emptyField == EmptyField::AllFiles) {
            options += " *.*";
            result.arguments.push_back({"*.*", false, {}});
        }
    }
    result.echoLine = "upx" + options;
    result.onTerminal = menuCommand.onTerminal;
    result.program = programDir + "upx";
    return result;
}

}  // namespace rules
