#pragma once
// The command line the packer is started with on Windows: its path as the first word,
// then each argument after a blank, written so that its runtime reads back exactly that
// argument.

#include <cstddef>
#include <string>

#include "rules/packer_command.h"

namespace platform {

// What the system is given to start the packer: the program's path apart (empty: taken
// from the line) and the command line.
struct Launch {
    std::wstring application;
    std::wstring commandLine;
};

Launch LaunchOf(const rules::PackerInvocation& invocation);

// The file the system runs for a program named without an extension: the name with
// ".exe", the system's own rule.
std::wstring ProgramFile(std::wstring program);

// The system takes 32,767 characters with the terminating one; some of its versions
// report a longer line only as a bad parameter.
inline constexpr std::size_t kCommandLineLimit = 32767;
inline bool Fits(const std::wstring& commandLine) { return commandLine.size() < kCommandLineLimit; }

// The characters of a line left for the arguments after the program's word, and those an
// argument takes (its blank included), so that a line of arguments costing no more than
// the room fits.
std::size_t ArgumentRoomOnLine(const std::string& program);
std::size_t ArgumentCostOnLine(const std::string& argument);

}  // namespace platform
