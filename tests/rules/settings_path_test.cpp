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

}  // namespace
