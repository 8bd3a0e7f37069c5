#include "rules/file_path.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtractFilePath, KeepsTheLastSeparator)
{
    const struct { const char* path; const char* dir; } cases[] = {
        {"/opt/kelpra/kelpra", "/opt/kelpra/"},
        {"/kelpra", "/"},
        {"kelpra", ""},
        {"/a b/圧縮/kelpra.bin", "/a b/圧縮/"},
        {"/dir/", "/dir/"},
    };
    for (const auto& c : cases) EXPECT_EQ(rules::ExtractFilePath(c.path), c.dir) << c.path;
}

TEST(ApplicationTitle, NameUpToFirstDotRestInLowerCase)
{
    const struct { const char* file; const char* title; } cases[] = {
        {"/opt/kelpra/Kelpra", "Kelpra"},
        {"/opt/kelpra/kelpra", "kelpra"},  // the first letter keeps its case
        {"/opt/KELPRA.EXE", "Kelpra"},
        {"/opt/My.Kelpra.bin", "My"},
        {"/x.y/KelPra", "Kelpra"},
        {"/opt/圧縮ABC", "圧縮abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(rules::ApplicationTitle(c.file), c.title) << c.file;
}

}  // namespace
