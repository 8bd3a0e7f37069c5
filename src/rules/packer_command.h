#pragma once
// The menu's packer commands as one table, and turning one of them into what the packer is
// run with and the echo line shown above its output.

#include <string>
#include <vector>

#include "rules/wildcard.h"
#include "rules/windows_command_line.h"

namespace rules {

// What a command makes of a file-name field that names nothing.
enum class EmptyField {
    Refused,   // nothing to work on: the command is refused
    AllFiles,  // Kelpra's own "*.*", the files of the working folder
    Nothing,   // the option alone; the packer says what it misses
};

// One command of the menu, and everything that depends on which one it is.
struct PackerMenuCommand {
    // The packer's option ("-d"), compared exactly: "-l" and "-L" are two commands. Empty
    // for Compress, which passes the level slider's option in its place.
    const char* option;
    bool takesFiles;        // the field's text is passed on (else the option alone)
    EmptyField emptyField;  // where it takes files
    // Its standard output goes to a terminal where the system offers one, so that the
    // packer prints each file's line as it is done and draws its progress; the commands
    // that print one text at once need none.
    bool onTerminal;
    bool writesFiles;  // it changes the files it is given: a stop gets a tidy-up
};

inline constexpr PackerMenuCommand kCompress{"", true, EmptyField::Refused, true, true};
inline constexpr PackerMenuCommand kDecompress{"-d", true, EmptyField::Nothing, true, true};
inline constexpr PackerMenuCommand kTest{"-t", true, EmptyField::AllFiles, true, false};
inline constexpr PackerMenuCommand kList{"-l", true, EmptyField::AllFiles, true, false};
inline constexpr PackerMenuCommand kLicense{"-L", false, EmptyField::Nothing, false, false};
inline constexpr PackerMenuCommand kHelp{"-h", false, EmptyField::Nothing, false, false};
inline constexpr PackerMenuCommand kVersion{"-V", false, EmptyField::Nothing, false, false};
inline constexpr const PackerMenuCommand* kPackerMenuCommands[] = {
    &kCompress, &kDecompress, &kTest, &kList, &kLicense, &kHelp, &kVersion,
};

// The row of an option, compared exactly; an option of none of them ("-v") is taken as a
// command on files that writes none, its empty field passing nothing.
const PackerMenuCommand& MenuCommand(const std::string& option);

// The level slider's option: "-1" .. "-9", "--best" for 10. Every level is passed, 7 too.
std::string LevelOption(int position);
// Whether an argument is one of the slider's options.
bool IsLevelOption(const std::string& argument);

// The row of the command a packer's arguments begin with: a level is Compress. Null for
// none (no arguments, or a first one of no row).
const PackerMenuCommand* CommandOfArguments(const std::vector<std::string>& arguments);

struct PackerCommand {
    bool refused = false;  // a command on files that needs them, with an empty field
    std::string program;   // "<dir>upx"
    // The command's option or level, then the file arguments: the field's words as the
    // Windows rules split it, or Kelpra's own "*.*". Patterns are not expanded yet.
    std::vector<CommandArgument> arguments;
    std::string echoLine;  // "upx", then the options text as the user sees it
    bool onTerminal = true;  // as the command's row says
};

// The packer and what it gets, ready to start: its full path, its arguments with their
// patterns expanded, and the run's working folder.
struct PackerInvocation {
    std::string program;
    std::vector<ExpandedArgument> arguments;
    bool onTerminal = true;  // as PackerCommand::onTerminal
    // Where the packer runs, its patterns were expanded and its relative names are read
    // (the tidy-up after a stop too): a full path; empty for this process's current
    // directory.
    std::string folder{};
};

// Whether the command passes the field's text (as its row says).
bool CommandTakesFiles(const std::string& option);

// option: a row's option, "" for Compress. fieldText: the file-name field as the user left
// it; one of only blanks names nothing. position: the level slider, 1..10. programDir: the
// program's folder, ending with its separator.
PackerCommand ComposeCommand(const std::string& option, const std::string& fieldText,
                             int position, const std::string& programDir);

}  // namespace rules
