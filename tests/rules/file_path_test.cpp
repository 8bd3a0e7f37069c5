#include "rules/file_path.h"

#include <gtest/gtest.h>

namespace {

using rules::kPosixPathSyntax;
using rules::kWindowsPathSyntax;

struct Case {
    const char* path;
    const rules::PathSyntax& syntax;
    std::string expected;
};

TEST(ExtractFilePath, KeepsTheLastSeparator)
{
    const Case cases[] = {
        {"/opt/kelpra/kelpra", kPosixPathSyntax, "/opt/kelpra/"},
        {"/kelpra", kPosixPathSyntax, "/"},
        {"kelpra", kPosixPathSyntax, ""},
        {"/a b/圧縮/kelpra.bin", kPosixPathSyntax, "/a b/圧縮/"},
        {"/dir/", kPosixPathSyntax, "/dir/"},
        // On Linux a backslash or a colon is part of a name.
        {"/a\\b/c:d\\kelpra", kPosixPathSyntax, "/a\\b/"},

        {"C:\\Program Files\\Kelpra\\kelpra.exe", kWindowsPathSyntax, "C:\\Program Files\\Kelpra\\"},
        {"C:kelpra.exe", kWindowsPathSyntax, "C:"},
        {"\\\\server\\share\\kelpra.exe", kWindowsPathSyntax, "\\\\server\\share\\"},
        {"kelpra.exe", kWindowsPathSyntax, ""},
        // Only the system's own separators count; GetModuleFileNameA never gives a '/'.
        {"C:/tools/kelpra.exe", kWindowsPathSyntax, "C:"},
        // ソ, 表 and 能, whose second byte in code page 932 is '\', hold none in UTF-8.
        {"C:\\ソフト表\\kelpra.exe", kWindowsPathSyntax, "C:\\ソフト表\\"},
        {"C:\\表", kWindowsPathSyntax, "C:\\"},
        {"D:能\\x", kWindowsPathSyntax, "D:能\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules::ExtractFilePath(c.path, c.syntax), c.expected) << c.path;
    }
}

}  // namespace
