#include "rules/settings_path.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* program;
    const char* settings;
    rules::PathSyntax syntax = rules::kPosixPathSyntax;
};

class SettingsPathForTest : public testing::TestWithParam<Row> {};

TEST_P(SettingsPathForTest, ReplacesTheExtension)
{
    EXPECT_EQ(rules::SettingsPathFor(GetParam().program, GetParam().syntax), GetParam().settings);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SettingsPathForTest,
    testing::Values(Row{"/a/build/kelpra", "/a/build/kelpra.INI"},
                    Row{"/a/kelpra.bin", "/a/kelpra.INI"},
                    Row{"/a/Kelpra.EXE", "/a/Kelpra.INI"},
                    // Only the last extension goes; a dot in a folder name is not one.
                    Row{"/a/kelpra.tar.gz", "/a/kelpra.tar.INI"},
                    Row{"/a/x.y/kelpra", "/a/x.y/kelpra.INI"},
                    Row{"/a/kelpra.", "/a/kelpra.INI"},
                    // A leading dot is the last '.' after the last '/': all of the name goes.
                    Row{"/a/.hidden", "/a/.INI"},
                    Row{"kelpra", "kelpra.INI"}, Row{"kelpra.x", "kelpra.INI"},
                    Row{"", ".INI"},
                    // UTF-8 names: no byte of a multi-byte character is '.' or '/'.
                    Row{"/ホーム/ケルプラ", "/ホーム/ケルプラ.INI"},
                    Row{"/ア.イ/ケルプラ.実行", "/ア.イ/ケルプラ.INI"},
                    // On Linux a backslash is part of the name.
                    Row{"/a/x.y\\kelpra", "/a/x.INI"}));

INSTANTIATE_TEST_SUITE_P(
    Windows, SettingsPathForTest,
    testing::Values(
        Row{"C:\\Program Files\\Kelpra\\Kelpra.exe", "C:\\Program Files\\Kelpra\\Kelpra.INI",
            rules::kWindowsPathSyntax},
        Row{"C:\\x.y\\kelpra", "C:\\x.y\\kelpra.INI", rules::kWindowsPathSyntax},
        // The drive's colon ends a folder too.
        Row{"C:kelpra.exe", "C:kelpra.INI", rules::kWindowsPathSyntax},
        Row{"C:x.y:kelpra", "C:x.y:kelpra.INI", rules::kWindowsPathSyntax},
        Row{"C:\\ソフト表\\kelpra.exe", "C:\\ソフト表\\kelpra.INI", rules::kWindowsPathSyntax},
        Row{"C:\\kelpra.表", "C:\\kelpra.INI", rules::kWindowsPathSyntax},
        Row{"C:\\x.y\\能", "C:\\x.y\\能.INI", rules::kWindowsPathSyntax}));

// The user's own folder: $XDG_CONFIG_HOME where it is an absolute path, else ~/.config.
TEST(XdgSettingsFolderTest, FollowsTheBaseDirectoryRules)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    for (const Case& c : {
             Case{"/home/u/conf", "/home/u", "/home/u/conf/kelpra"},
             Case{"/home/u/conf/", "/home/u", "/home/u/conf/kelpra"},
             Case{"", "/home/u", "/home/u/.config/kelpra"},
             Case{"", "/home/u/", "/home/u/.config/kelpra"},
             Case{"", "/", "/.config/kelpra"},
             // A relative value is to be ignored, as if unset.
             Case{"conf", "/home/u", "/home/u/.config/kelpra"},
             Case{"~/conf", "/home/u", "/home/u/.config/kelpra"},
             Case{"/ホーム/設定", "", "/ホーム/設定/kelpra"},
             // No folder at all: the settings stay beside the program.
             Case{"", "", ""},
             Case{"conf", "home", ""},
         })
        EXPECT_EQ(rules::XdgSettingsFolder(c.xdg, c.home), c.folder) << c.xdg << " | " << c.home;
}

TEST(UserSettingsPathTest, IsKelpraIniInTheFolder)
{
    EXPECT_EQ(rules::UserSettingsPath("/home/u/.config/kelpra", rules::kPosixPathSyntax),
              "/home/u/.config/kelpra/kelpra.INI");
    EXPECT_EQ(rules::UserSettingsPath("/c/", rules::kPosixPathSyntax), "/c/kelpra.INI");
    EXPECT_EQ(rules::UserSettingsPath("C:\\Users\\田中\\AppData\\Roaming\\Kelpra",
                                      rules::kWindowsPathSyntax),
              "C:\\Users\\田中\\AppData\\Roaming\\Kelpra\\kelpra.INI");
    EXPECT_EQ(rules::UserSettingsPath("C:\\", rules::kWindowsPathSyntax), "C:\\kelpra.INI");
    EXPECT_EQ(rules::UserSettingsPath("", rules::kPosixPathSyntax), "");
}

// Beside the program where its folder can be written; else the user's own file, read
// from the one beside the program until the user's exists.
TEST(ChooseSettingsFilesTest, BesideTheProgramUnlessItsFolderIsClosed)
{
    const std::string beside = "/usr/lib/kelpra/kelpra.INI", user = "/home/u/.config/kelpra/kelpra.INI";
    struct Case {
        const char* what;
        bool besideWritable;
        std::string user;
        bool userExists;
        std::string read, write;
    };
    for (const Case& c : {
             Case{"a portable folder", true, user, false, beside, beside},
             Case{"a portable folder, a user's file from another install left", true, user, true,
                  beside, beside},
             Case{"installed for everyone, first start", false, user, false, beside, user},
             Case{"installed for everyone, the user's own file saved", false, user, true, user, user},
             Case{"no folder of the user's: as before, beside the program", false, "", false,
                  beside, beside},
         }) {
        const rules::SettingsFiles files =
            rules::ChooseSettingsFiles({beside, c.besideWritable, c.user, c.userExists});
        EXPECT_EQ(files.read, c.read) << c.what;
        EXPECT_EQ(files.write, c.write) << c.what;
    }
}

}  // namespace
