// The packer's arguments expanded against real folders here: names are bytes, so every
// name is given as it is, and a name that starts with '-' comes as a file.

#include "platform/packer_arguments.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace platform {
namespace {

using testing_support::InFolder;
using testing_support::ScratchFolder;
using Names = std::vector<std::string>;

class PackerArgumentsTest : public ::testing::Test {
protected:
    PackerArgumentsTest()
    {
        for (const char* name : {"b.EXE", "a.exe", "C.exe", "noext", ".hidden", "ファイル.exe",
                                 "-d", "a\\b.exe", "line\nbreak.exe", "sub/c.exe", "sub/D.EXE",
                                 "sub/x.txt"}) {
            scratch_.File(name);
        }
        scratch_.File(std::string("bad\xff\xfe.exe"));
        scratch_.Folder("folder");
    }

    // The names the packer gets for a command's file field.
    static Names Given(const std::string& field)
    {
        const auto invocation = PackerInvocationFor(rules::ComposeCommand("-t", field, 7, "/p/"));
        EXPECT_TRUE(invocation);
        if (!invocation) return {};
        EXPECT_EQ(invocation->program, "/p/upx");
        return rules::PackerArguments(invocation->arguments);
    }

    ScratchFolder scratch_;
    InFolder inScratch_{scratch_.Path()};
};

TEST_F(PackerArgumentsTest, FolderEntriesAreEveryNameButDotAndDotDot)
{
    Names entries = FolderEntries("");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (Names{"-d", ".hidden", "C.exe", "a.exe", "a\\b.exe", "b.EXE",
                              std::string("bad\xff\xfe.exe"), "folder", "line\nbreak.exe", "noext",
                              "sub", "ファイル.exe"}));
    entries = FolderEntries("sub/");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (Names{"D.EXE", "c.exe", "x.txt"}));
    EXPECT_EQ(FolderEntries("nosuch/"), Names{});
    EXPECT_EQ(FolderEntries("noext/"), Names{});
}

TEST_F(PackerArgumentsTest, PatternsGiveExactNamesAndADashedNameAsAFile)
{
    EXPECT_EQ(Given("*.exe"), (Names{"-t", "a.exe", "a\\b.exe", "b.EXE",
                                     std::string("bad\xff\xfe.exe"), "C.exe", "line\nbreak.exe",
                                     "ファイル.exe"}));
    EXPECT_EQ(Given("?.EXE"), (Names{"-t", "a.exe", "b.EXE", "C.exe"}));
    EXPECT_EQ(Given(""), (Names{"-t", "./-d", ".hidden", "a.exe", "a\\b.exe", "b.EXE",
                                std::string("bad\xff\xfe.exe"), "C.exe", "folder",
                                "line\nbreak.exe", "noext", "sub", "ファイル.exe"}));
    EXPECT_EQ(Given("sub/*.exe -k"), (Names{"-t", "sub/c.exe", "sub/D.EXE", "-k"}));
    const std::string absolute = scratch_.Path() + "/sub/";
    EXPECT_EQ(Given(absolute + "*.txt"), (Names{"-t", absolute + "x.txt"}));
    // Nothing matches, or the pattern is quoted: the packer gets it as typed.
    EXPECT_EQ(Given("*.zip \"*.exe\" nosuch/*.exe s*/c.exe"),
              (Names{"-t", "*.zip", "*.exe", "nosuch/*.exe", "s*/c.exe"}));
}

}  // namespace
}  // namespace platform
