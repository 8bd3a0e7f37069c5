#include "rules/settings_path.h"

#include <gtest/gtest.h>

#include "shift_jis.h"

namespace {

constexpr rules::PathSyntax kCodePage932 =
    rules::WindowsPathSyntax(testing_support::ShiftJisLeadByte);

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
    WindowsCodePage932, SettingsPathForTest,
    testing::Values(
        Row{"C:\\Program Files\\Kelpra\\Kelpra.exe", "C:\\Program Files\\Kelpra\\Kelpra.INI",
            kCodePage932},
        Row{"C:\\x.y\\kelpra", "C:\\x.y\\kelpra.INI", kCodePage932},
        // The drive's colon ends a folder too.
        Row{"C:kelpra.exe", "C:kelpra.INI", kCodePage932},
        Row{"C:x.y:kelpra", "C:x.y:kelpra.INI", kCodePage932},
        // Second bytes 0x5C (ソ, 表, 能) are neither separators nor the end of the name.
        Row{"C:\\" SJIS_SO SJIS_FUTO "\\kelpra.exe", "C:\\" SJIS_SO SJIS_FUTO "\\kelpra.INI",
            kCodePage932},
        Row{"C:\\" SJIS_HYO ".exe", "C:\\" SJIS_HYO ".INI", kCodePage932},
        Row{"C:\\" SJIS_NO, "C:\\" SJIS_NO ".INI", kCodePage932},
        Row{"C:\\kelpra." SJIS_HYO, "C:\\kelpra.INI", kCodePage932},
        Row{"C:\\x.y\\" SJIS_SO, "C:\\x.y\\" SJIS_SO ".INI", kCodePage932}));

}  // namespace
