#pragma once
// The system's small services: the program's own path, the current directory, how paths
// are written here, and what an open dialog for programs offers.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "rules/file_path.h"

namespace platform {

// Full path of the running program file, in UTF-8 on Windows (any name the system can
// hold), /proc/self/exe resolved on Linux; empty if unknown.
std::string ProgramFileName();

// Makes `folder` the process's current directory. A folder that cannot be entered (gone
// meanwhile) leaves the current directory as it was, and gives false.
bool ChangeCurrentDirectory(const std::string& folder);

// The process's current directory as a full path ending with its separator, as the
// system names it (UTF-8 on Windows, the system's bytes on Linux); empty where it has no
// name (removed meanwhile).
std::string CurrentDirectory();

// How paths are written here: the separators of the system.
rules::PathSyntax NativePathSyntax();

// How the packer here reads the folders of a file name it is given.
rules::PathSyntax PackerPathSyntax();

// A name as the program holds it (UTF-8 on Windows, the system's bytes on Linux) as a path
// of the standard library's file calls.
std::filesystem::path FilePath(const std::string& name);

// Whether a program is told by its permission to run rather than by its name: there a
// filter for programs lists every file the user may run, besides the names it matches.
bool ProgramsByPermission();

}  // namespace platform
