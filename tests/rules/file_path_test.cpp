#include "rules/file_path.h"

#include <gtest/gtest.h>

namespace {

using rules::kPosixPathSyntax;
using rules::kWindowsPackerPathSyntax;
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

// Each system's separators, and where a name's last part starts in the system's UTF-16.
TEST(LastPartAt, AfterTheLastSeparatorOfItsSet)
{
    EXPECT_EQ(rules::LastPartAt(std::string("a/b\\c"), kPosixPathSyntax), 2u);
    EXPECT_EQ(rules::LastPartAt(std::string("a/b\\c"), kWindowsPathSyntax), 4u);
    EXPECT_EQ(rules::LastPartAt(std::string("C:a/b"), kWindowsPathSyntax), 2u);
    EXPECT_EQ(rules::LastPartAt(std::string("C:a/b"), kWindowsPackerPathSyntax), 4u);
    EXPECT_EQ(rules::LastPartAt(std::string("upx"), kWindowsPackerPathSyntax), 0u);
    // U+815C ends in the byte of '\' and U+FF3C is a full-width one: neither separates.
    EXPECT_EQ(rules::LastPartAt(std::wstring(L"C:\\d\x815C\xFF3Cupx.exe"), kWindowsPathSyntax), 3u);
    EXPECT_EQ(rules::LastPartAt(std::u16string(u"\x815C"), kWindowsPathSyntax), 0u);
}

// A name read in a run's working folder, as the system would read it there.
TEST(PathInFolder, FullNamesStandAndOthersGoInTheFolder)
{
    const struct {
        const char* folder;
        const char* name;
        const rules::PathSyntax& syntax;
        std::string expected;
    } cases[] = {
        {"/home/u/w/", "a.exe", kPosixPathSyntax, "/home/u/w/a.exe"},
        {"/home/u/w", "sub/a.exe", kPosixPathSyntax, "/home/u/w/sub/a.exe"},
        {"/", "a", kPosixPathSyntax, "/a"},
        {"/home/u/w/", "/opt/a.exe", kPosixPathSyntax, "/opt/a.exe"},
        {"/home/u/w/", "./-d", kPosixPathSyntax, "/home/u/w/./-d"},
        {"/home/u/w/", "../x", kPosixPathSyntax, "/home/u/w/../x"},
        // A backslash and a colon are characters of a Linux name.
        {"/w/", "\\x", kPosixPathSyntax, "/w/\\x"},
        {"/w/", "C:x", kPosixPathSyntax, "/w/C:x"},
        {"/圧縮 フォルダ/", "実行.exe", kPosixPathSyntax, "/圧縮 フォルダ/実行.exe"},
        // Nothing to read it in, or nothing to read.
        {"", "a.exe", kPosixPathSyntax, "a.exe"},
        {"/w/", "", kPosixPathSyntax, ""},

        {"C:\\w\\", "a.exe", kWindowsPackerPathSyntax, "C:\\w\\a.exe"},
        {"C:\\w", "sub/a.exe", kWindowsPackerPathSyntax, "C:\\w\\sub/a.exe"},
        {"C:\\", "a.exe", kWindowsPackerPathSyntax, "C:\\a.exe"},
        {"C:\\w\\", "D:\\x\\a.exe", kWindowsPackerPathSyntax, "D:\\x\\a.exe"},
        {"C:\\w\\", "d:/x/a.exe", kWindowsPackerPathSyntax, "d:/x/a.exe"},
        {"C:\\w\\", "\\x\\a.exe", kWindowsPackerPathSyntax, "C:\\x\\a.exe"},
        {"C:\\w\\", "/a.exe", kWindowsPackerPathSyntax, "C:/a.exe"},
        {"\\\\srv\\share\\w\\", "\\a.exe", kWindowsPackerPathSyntax, "\\\\srv\\share\\a.exe"},
        {"\\\\srv\\share\\w\\", "a.exe", kWindowsPackerPathSyntax, "\\\\srv\\share\\w\\a.exe"},
        {"C:\\w\\", "\\\\srv\\share\\a.exe", kWindowsPackerPathSyntax, "\\\\srv\\share\\a.exe"},
        {"C:\\w\\", "//srv/share/a.exe", kWindowsPackerPathSyntax, "//srv/share/a.exe"},
        {"C:\\w\\", "\\\\?\\C:\\a.exe", kWindowsPackerPathSyntax, "\\\\?\\C:\\a.exe"},
        // The folder's drive without a root is the folder; another drive's is its own.
        {"C:\\w\\", "c:a.exe", kWindowsPackerPathSyntax, "C:\\w\\a.exe"},
        {"C:\\w\\", "C:*.exe", kWindowsPackerPathSyntax, "C:\\w\\*.exe"},
        {"C:\\w\\", "D:a.exe", kWindowsPackerPathSyntax, "D:a.exe"},
        {"C:\\ソフト表\\", "能\\a.exe", kWindowsPackerPathSyntax, "C:\\ソフト表\\能\\a.exe"},
        {"", "a.exe", kWindowsPackerPathSyntax, "a.exe"},
        {"C:\\w\\", "", kWindowsPackerPathSyntax, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules::PathInFolder(c.folder, c.name, c.syntax), c.expected) << c.folder << " + " << c.name;
    }
}

}  // namespace
