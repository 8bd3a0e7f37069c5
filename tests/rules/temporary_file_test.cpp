/*
 * Checks that TemporaryFileName replaces the extension of a path's last part with "upx" on attempt
 * 0, and with a three-digit number one below the attempt on later attempts, under the POSIX and
 * the Windows packer path syntax. Each row of the table gives a file, an attempt, a syntax and the
 * expected name, and one loop compares them all.
 */
#include "rules/temporary_file.h"

#include <gtest/gtest.h>

namespace {

using rules::kPosixPathSyntax;
using rules::kWindowsPackerPathSyntax;

TEST(TemporaryFileName, ExtensionOfTheLastPartReplaced)
{
    struct Case {
        const char* file;
        int attempt;
        // A reference to one of the two namespace-level syntax constants, so the rows can name
        // either without copying it.
        const rules::PathSyntax& syntax;
        const char* expected;
    };
    // As the packer was seen to name them, on Linux and under Wine.
    const Case cases[] = {
        {"a.out", 0, kPosixPathSyntax, "a.upx"},
        {"noext", 0, kPosixPathSyntax, "noext.upx"},
        {"x.tar.bin", 0, kPosixPathSyntax, "x.tar.upx"},
        {"d.x/noext", 0, kPosixPathSyntax, "d.x/noext.upx"},
        {".hid", 0, kPosixPathSyntax, ".upx"},
        {"b.", 0, kPosixPathSyntax, "b.upx"},
        {"./-d", 0, kPosixPathSyntax, "./-d.upx"},
        {"/a b/圧縮.exe", 0, kPosixPathSyntax, "/a b/圧縮.upx"},
        // A backslash is part of a name on Linux.
        {"d.x\\noext", 0, kPosixPathSyntax, "d.upx"},
        // Taken names: the next tries.
        {"c.exe", 1, kPosixPathSyntax, "c.000"},
        {"c.exe", 4, kPosixPathSyntax, "c.003"},
        {"c", 999, kPosixPathSyntax, "c.998"},

        {"a.exe", 0, kWindowsPackerPathSyntax, "a.upx"},
        {"d.x\\noext", 0, kWindowsPackerPathSyntax, "d.x\\noext.upx"},
        {"d.x/noext", 0, kWindowsPackerPathSyntax, "d.x/noext.upx"},
        {"Z:.hid", 0, kWindowsPackerPathSyntax, "Z:.upx"},
        {"C:\\ソフト表\\表.exe", 0, kWindowsPackerPathSyntax, "C:\\ソフト表\\表.upx"},
        {".\\-d", 0, kWindowsPackerPathSyntax, ".\\-d.upx"},
        {"c.exe", 1, kWindowsPackerPathSyntax, "c.000"},
    };
    // Worked rows: "c.exe" at attempt 4 gives "c.003", that is 4 - 1 padded to three digits. Under
    // POSIX, "d.x\\noext" gives "d.upx" because the backslash is no separator there, so the whole
    // string is one part and its only dot starts the extension. The streamed file and attempt show
    // which row failed.
    for (const Case& c : cases) {
        EXPECT_EQ(rules::TemporaryFileName(c.file, c.attempt, c.syntax), c.expected)
            << c.file << " attempt " << c.attempt;
    }
}

}  // namespace
