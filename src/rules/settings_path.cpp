/*
 * Works out the settings file's paths: the one beside the program, the one in the user's own
 * folder, and, from what the system reports, where a run reads and where it saves.
 */
#include "rules/settings_path.h"

namespace rules {

std::string SettingsPathFor(const std::string& programFile, const PathSyntax& syntax)
{
    const std::string dotOrSeparator = "." + std::string(syntax.separators);
    // Whichever of a dot or a separator comes last decides. "/a/b.exe" ends at '.', giving
    // "/a/b.INI". "/a.d/b" ends at '/', so nothing is cut and it gives "/a.d/b.INI".
    const std::size_t last = programFile.find_last_of(dotOrSeparator);
    std::string path = (last != std::string::npos && programFile[last] == '.')
                           ? programFile.substr(0, last)
                           : programFile;
    return path + ".INI";
}

std::string XdgSettingsFolder(const std::string& xdgConfigHome, const std::string& home)
{
    const auto absolute = [](const std::string& path) { return !path.empty() && path[0] == '/'; };
    const auto below = [](std::string folder, const char* name) {
        // Only reached with an absolute, so non-empty, path. "/home/u/" and "/home/u" both give
        // "/home/u/.config/kelpra".
        if (folder.back() != '/') folder += '/';
        return folder + name;
    };
    if (absolute(xdgConfigHome)) return below(xdgConfigHome, "kelpra");
    if (absolute(home)) return below(below(home, ".config"), "kelpra");
    return {};
}

std::string UserSettingsPath(const std::string& userFolder, const PathSyntax& syntax)
{
    if (userFolder.empty()) return {};
    const bool separated = syntax.separators.find(userFolder.back()) != std::string_view::npos;
    return userFolder + (separated ? "" : std::string(1, syntax.separators.front())) + "kelpra.INI";
}

SettingsFiles ChooseSettingsFiles(const SettingsPlaces& places)
{
    if (places.besideWritable || places.user.empty()) return {places.beside, places.beside};
    return {places.userExists ? places.user : places.beside, places.user};
}

}  // namespace rules
