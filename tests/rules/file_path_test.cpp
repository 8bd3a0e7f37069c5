#include "rules/file_path.h"

#include <gtest/gtest.h>

#include "shift_jis.h"

namespace {

using rules::kPosixPathSyntax;
using testing_support::ShiftJisLeadByte;

constexpr rules::PathSyntax kCodePage932 = rules::WindowsPathSyntax(ShiftJisLeadByte);
// A single-byte ANSI code page (1252): every byte is a character of its own.
constexpr rules::PathSyntax kCodePage1252 = rules::WindowsPathSyntax(rules::NoLeadByte);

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

        {"C:\\Program Files\\Kelpra\\kelpra.exe", kCodePage932, "C:\\Program Files\\Kelpra\\"},
        {"C:kelpra.exe", kCodePage932, "C:"},
        {"\\\\server\\share\\kelpra.exe", kCodePage932, "\\\\server\\share\\"},
        {"kelpra.exe", kCodePage932, ""},
        // Only the system's own separators count; GetModuleFileNameA never gives a '/'.
        {"C:/tools/kelpra.exe", kCodePage932, "C:"},
        // The second byte of ソ, 表 or 能 is 0x5C and no separator.
        {"C:\\" SJIS_SO SJIS_FUTO "\\kelpra.exe", kCodePage932, "C:\\" SJIS_SO SJIS_FUTO "\\"},
        {"C:\\" SJIS_HYO, kCodePage932, "C:\\"},
        {"C:\\tools\\" SJIS_NO SJIS_SO, kCodePage932, "C:\\tools\\"},
        {"D:" SJIS_NO "\\x", kCodePage932, "D:" SJIS_NO "\\"},
        // A lead byte at the very end has no second byte to swallow.
        {"C:\\a\\\x83", kCodePage932, "C:\\a\\"},
        // The same bytes under a single-byte code page: there 0x5C is a '\'.
        {"C:\\" SJIS_HYO, kCodePage1252, "C:\\" SJIS_HYO},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules::ExtractFilePath(c.path, c.syntax), c.expected) << c.path;
    }
}

TEST(ApplicationTitle, NameUpToFirstDotRestInLowerCase)
{
    const Case cases[] = {
        {"/opt/kelpra/Kelpra", kPosixPathSyntax, "Kelpra"},
        {"/opt/kelpra/kelpra", kPosixPathSyntax, "kelpra"},  // the first letter keeps its case
        {"/opt/KELPRA.EXE", kPosixPathSyntax, "Kelpra"},
        {"/opt/My.Kelpra.bin", kPosixPathSyntax, "My"},
        {"/x.y/KelPra", kPosixPathSyntax, "Kelpra"},
        {"/opt/圧縮ABC", kPosixPathSyntax, "圧縮abc"},

        {"C:\\Program Files\\Kelpra\\KELPRA.EXE", kCodePage932, "Kelpra"},
        {"C:\\" SJIS_SO SJIS_FUTO "\\KELPRA.EXE", kCodePage932, "Kelpra"},
        {"C:\\" SJIS_HYO ".exe", kCodePage932, SJIS_HYO},
        {"C:\\tools\\" SJIS_NO "KELPRA.exe", kCodePage932, SJIS_NO "kelpra"},
        // A second byte that reads as a capital letter is not a letter.
        {"C:\\KELPRA" SJIS_A "X.EXE", kCodePage932, "Kelpra" SJIS_A "x"},
        {"C:\\" SJIS_A "B.EXE", kCodePage932, SJIS_A "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules::ApplicationTitle(c.path, c.syntax), c.expected) << c.path;
    }
}

}  // namespace
