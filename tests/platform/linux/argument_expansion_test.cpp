/*
 * Tests wildcard expansion of command-line arguments against a scratch folder that relative
 * patterns resolve in. Matches come sorted without regard to case, and wildcards count only in the
 * last part of the path. An argument that is quoted or matches nothing passes through as written.
 */
#include "platform/linux/argument_expansion.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace platform {
namespace {

using testing_support::InFolder;
using testing_support::ScratchFolder;
using Names = std::vector<std::string>;

class ArgumentExpansionTest : public ::testing::Test {
protected:
    ArgumentExpansionTest()
    {
        for (const char* name : {"b.EXE", "a.exe", "C.exe", "noext", ".hidden", "ファイル.exe",
                                 "sub/c.exe", "sub/D.EXE", "sub/x.txt"}) {
            scratch_.File(name);
        }
        scratch_.Folder("folder");
    }

    ScratchFolder scratch_;
    // Declared after scratch_, so the folder exists before this is built; the relative patterns
    // below resolve inside it.
    InFolder inScratch_{scratch_.Path()};
};

TEST_F(ArgumentExpansionTest, MatchesSortedWithoutRegardToCase)
{
    // Sorting puts a, b.EXE and C in that order regardless of case; each ? matches one character,
    // so ファイル counts as four.
    EXPECT_EQ(ExpandWildcard("*.exe"), (Names{"a.exe", "b.EXE", "C.exe", "ファイル.exe"}));
    EXPECT_EQ(ExpandWildcard("?.EXE"), (Names{"a.exe", "b.EXE", "C.exe"}));
    EXPECT_EQ(ExpandWildcard("????.exe"), (Names{"ファイル.exe"}));
}

TEST_F(ArgumentExpansionTest, StarDotStarAndStarTakeEveryEntryButDotAndDotDot)
{
    const Names everything{".hidden", "a.exe",  "b.EXE", "C.exe",
                           "folder",  "noext", "sub",   "ファイル.exe"};
    // Names starting with a dot, such as .hidden, are included, and *.* also matches names with no
    // dot at all.
    EXPECT_EQ(ExpandWildcard("*.*"), everything);
    EXPECT_EQ(ExpandWildcard("*"), everything);
}

TEST_F(ArgumentExpansionTest, KeepsTheFolderPartInFront)
{
    EXPECT_EQ(ExpandWildcard("sub/*.exe"), (Names{"sub/c.exe", "sub/D.EXE"}));
    const std::string absolute = scratch_.Path() + "/sub/";
    EXPECT_EQ(ExpandWildcard(absolute + "*.txt"), (Names{absolute + "x.txt"}));
}

TEST_F(ArgumentExpansionTest, NothingWhenNothingMatchesOrTheFolderCannotBeRead)
{
    EXPECT_EQ(ExpandWildcard("*.zip"), Names{});
    EXPECT_EQ(ExpandWildcard("nosuch/*.exe"), Names{});
    EXPECT_EQ(ExpandWildcard("noext/*"), Names{});
    // Wildcards only count in the last part of the path.
    EXPECT_EQ(ExpandWildcard("s*/c.exe"), Names{});
}

TEST_F(ArgumentExpansionTest, ExpandsOnlyUnquotedWildcardArguments)
{
    const std::vector<rules::CommandArgument> args = {
        {"-9", false},      {"*.exe", false}, {"*.exe", true}, {"*.zip", false},
        {"", true},         {"sub/?.EXE", false}, {"a.exe", false},
    };
    // Each unquoted wildcard is replaced in place by its matches, while the quoted *.exe, the
    // unmatched *.zip and the empty quoted argument stay as given.
    EXPECT_EQ(ExpandArguments(args),
              (Names{"-9", "a.exe", "b.EXE", "C.exe", "ファイル.exe", "*.exe", "*.zip", "",
                     "sub/c.exe", "sub/D.EXE", "a.exe"}));
}

}  // namespace
}  // namespace platform
