#pragma once
#include <string>

#include "rules/file_path.h"

namespace rules {

// The settings file beside a program file: the program's path with its extension (the
// text from a '.' that comes after the last separator) replaced by ".INI", or ".INI"
// appended when there is none. A name that starts with '.' counts as all extension, so
// "/a/.hidden" gives "/a/.INI". The path is UTF-8, where no byte of a multi-byte
// character is a '.' or a separator.
std::string SettingsPathFor(const std::string& programFile, const PathSyntax& syntax);

// The user's own folder for the program's settings on Linux, as the XDG base directory
// rules give it: $XDG_CONFIG_HOME/kelpra, or $HOME/.config/kelpra where that is unset,
// empty or not absolute (the rules ignore a relative one). Empty when neither gives an
// absolute folder. Each argument is the variable's value, empty when unset.
std::string XdgSettingsFolder(const std::string& xdgConfigHome, const std::string& home);

// The settings file in the user's own settings folder (as the system gives it: on Linux
// XdgSettingsFolder, on Windows %APPDATA%\Kelpra): "kelpra.INI" in it, whatever the
// program file is called. Empty when the folder is unknown.
std::string UserSettingsPath(const std::string& userFolder, const PathSyntax& syntax);

// What the choice of the settings file rests on, as the system tells it.
struct SettingsPlaces {
    std::string beside;           // the file beside the program (SettingsPathFor)
    bool besideWritable = false;  // a save can put a file there: its folder can be written
    std::string user;             // the user's own (UserSettingsPath); empty when unknown
    bool userExists = false;      // something stands at `user`
};

struct SettingsFiles {
    std::string read;   // where the settings are read from
    std::string write;  // where they are saved
};

// Beside the program wherever its folder can be written (a portable folder, an install
// into a folder of the user's), and there too where the user has no folder of their own.
// Otherwise (an install for every user) saved in the user's own folder, and read from
// there once it exists, else from the file beside the program, so that a file the
// administrator put there gives each user's first window.
SettingsFiles ChooseSettingsFiles(const SettingsPlaces& places);

}  // namespace rules
