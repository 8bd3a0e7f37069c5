#include "rules/settings_path.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* program;
    const char* settings;
};

class SettingsPathForTest : public testing::TestWithParam<Row> {};

TEST_P(SettingsPathForTest, ReplacesTheExtension)
{
    EXPECT_EQ(rules::SettingsPathFor(GetParam().program), GetParam().settings);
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
                    Row{"/ア.イ/ケルプラ.実行", "/ア.イ/ケルプラ.INI"}));

}  // namespace
