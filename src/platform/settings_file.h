#pragma once
// The settings file as a whole, read and replaced in the way each system allows. The
// profile rules on top (platform/ini_file.h) are the same everywhere.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How the lines of a settings file end that has no line break yet, as the system's own
// programs write them: CR LF on Windows, LF on Linux.
extern const std::string_view kSettingsLineEnd;

// The most a settings file may hold. A larger file is none that this program wrote or a
// person edits: it is not read into memory (a sparse file can claim terabytes).
inline constexpr std::size_t kSettingsFileLimit = 64 << 20;

// The file's bytes; an empty text when there is no file. nullopt when something is there
// that is not a regular file, cannot be read, or holds more than kSettingsFileLimit
// (then `tooLarge` is set, if given).
std::optional<std::string> ReadSettingsFile(const std::string& path, bool* tooLarge = nullptr);

// Puts `bytes` in place of the file as a whole: a complete new file is written beside it
// and then renamed over it, so the old file is never seen half written and stays as it
// was when anything fails. On Linux a link is followed and an existing file keeps its
// permission bits, its owner and group (its group alone where the owner cannot be kept),
// its extended attributes and access list; a file with more than one name (hard links) is
// written in place instead, so that every name keeps it. The temporary files of earlier
// saves that were cut short are removed. On Windows the system's replace puts it in
// place, keeping its access list, streams and attributes (its hidden and system attributes
// are set on the new file beforehand, too); a replace that cannot keep them leaves the
// file as it was. A read-only file is refused. False when the file or its folder cannot be
// written; `reason`, where given, then gets the system's words for why.
bool ReplaceSettingsFile(const std::string& path, const std::string& bytes,
                         std::string* reason = nullptr);

// Whether a save could put a new file at `path`: the folder it goes to can be written (on
// Linux the folder of a link's target, for a link, as the save writes through it).
bool SettingsFolderWritable(const std::string& path);

// Whether anything stands at `path` (a file, a link, even a dangling one).
bool SettingsFileExists(const std::string& path);

// The user's own folder for the program's settings (Linux: $XDG_CONFIG_HOME/kelpra, else
// ~/.config/kelpra; Windows: the roaming application data folder's Kelpra, which is
// %APPDATA%\Kelpra); empty when the system gives none. Only named: not created here.
std::string UserSettingsFolder();

// Makes the folder of `path` and those above it where missing (on Linux readable by the
// user alone, as the base directory rules ask); false when it cannot. What is there
// already stays as it is.
bool MakeSettingsFolder(const std::string& path);

}  // namespace platform
