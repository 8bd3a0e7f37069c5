// The system's facts the settings file is chosen on: whether a save can go beside the
// program, the user's own folder, and making that folder.

#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or unsets it, for nullopt) for the scope.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvVar()
    {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserSettingsFolder, FollowsXdgConfigHomeElseHome)
{
    {
        EnvVar xdg("XDG_CONFIG_HOME", "/x/conf"), home("HOME", "/h");
        EXPECT_EQ(platform::UserSettingsFolder(), "/x/conf/kelpra");
    }
    {
        EnvVar xdg("XDG_CONFIG_HOME", std::nullopt), home("HOME", "/h");
        EXPECT_EQ(platform::UserSettingsFolder(), "/h/.config/kelpra");
    }
    {
        EnvVar xdg("XDG_CONFIG_HOME", std::nullopt), home("HOME", std::nullopt);
        EXPECT_EQ(platform::UserSettingsFolder(), "");
    }
}

// A folder that is not there cannot take a save; a link is judged by its target's folder,
// which the save writes to, so a link beside an installed program to a file of the
// user's keeps working.
TEST(SettingsFolderWritable, AsksTheFolderTheSaveWritesTo)
{
    testing_support::ScratchFolder scratch;
    const std::string program = scratch.Folder("program");
    EXPECT_TRUE(platform::SettingsFolderWritable(program + "/kelpra.INI"));
    EXPECT_FALSE(platform::SettingsFolderWritable(scratch.Path() + "/gone/kelpra.INI"));
    fs::create_symlink(scratch.Path() + "/gone/kelpra.INI", program + "/dangling.INI");
    EXPECT_FALSE(platform::SettingsFolderWritable(program + "/dangling.INI"));
    fs::create_symlink(scratch.Folder("user") + "/kelpra.INI", program + "/linked.INI");
    EXPECT_TRUE(platform::SettingsFolderWritable(program + "/linked.INI"));
    EXPECT_TRUE(platform::SettingsFileExists(program + "/dangling.INI"));
    EXPECT_FALSE(platform::SettingsFileExists(program + "/kelpra.INI"));
}

// The folders above the file are made where missing, for the user alone; what stands
// there already stays, and a file in a folder's place is no folder.
TEST(MakeSettingsFolder, MakesTheMissingFoldersForTheUserAlone)
{
    testing_support::ScratchFolder scratch;
    const std::string top = scratch.Folder("home");
    ::chmod(top.c_str(), 0755);
    const std::string file = top + "/.config/kelpra/kelpra.INI";
    ASSERT_TRUE(platform::MakeSettingsFolder(file));
    EXPECT_TRUE(fs::is_directory(top + "/.config/kelpra"));
    for (const std::string& folder : {top + "/.config", top + "/.config/kelpra"})
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
    EXPECT_EQ(fs::status(top).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_TRUE(platform::MakeSettingsFolder(file));  // there already
    EXPECT_FALSE(fs::exists(file));

    std::ofstream(top + "/plain") << "x";
    EXPECT_FALSE(platform::MakeSettingsFolder(top + "/plain/kelpra/kelpra.INI"));
    EXPECT_TRUE(fs::is_regular_file(top + "/plain"));
}

}  // namespace
