// The packer's arguments expanded against real folders here: names are bytes, so every
// name is given as it is, and a name that starts with '-' comes as a file.

#include "platform/packer_arguments.h"
#include "platform/system.h"
#include "rules/packer_arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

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
        scratch_.Folder("dir.exe");
        scratch_.Folder("-x");
        scratch_.File("-x/q.exe");
        scratch_.Folder("my progs");
        scratch_.File("my progs/p.exe");
        scratch_.File("star*.exe");
        ::symlink("nowhere.exe", (scratch_.Path() + "/dangling.exe").c_str());
        ::symlink("a.exe", (scratch_.Path() + "/link.exe").c_str());
    }

    // The names the packer gets for a command's file field.
    static Names Given(const std::string& field)
    {
        const PackerRuns runs = PackerRunsFor(rules::ComposeCommand("-t", field, 7, "/p/"), CurrentDirectory());
        EXPECT_EQ(runs.refusal, PackerRuns::Refusal::None);
        if (runs.runs.size() != 1) return {};
        EXPECT_EQ(runs.runs[0].program, "/p/upx");
        return rules::PackerArguments(runs.runs[0].arguments);
    }

    ScratchFolder scratch_;
    InFolder inScratch_{scratch_.Path()};
};

// Each entry, marked a file through its link; a folder, a link to nothing are none.
TEST_F(PackerArgumentsTest, FolderEntriesAreEveryNameButDotAndDotDot)
{
    std::vector<std::pair<std::string, bool>> entries;
    for (const rules::FolderEntry& entry : FolderEntries("")) entries.emplace_back(entry.name, entry.file);
    std::sort(entries.begin(), entries.end());
    const std::vector<std::pair<std::string, bool>> expected = {
        {"-d", true}, {"-x", false}, {".hidden", true}, {"C.exe", true}, {"a.exe", true},
        {"a\\b.exe", true}, {"b.EXE", true}, {std::string("bad\xff\xfe.exe"), true},
        {"dangling.exe", false}, {"dir.exe", false}, {"folder", false}, {"line\nbreak.exe", true},
        {"link.exe", true}, {"my progs", false}, {"noext", true}, {"star*.exe", true},
        {"sub", false}, {"ファイル.exe", true}};
    EXPECT_EQ(entries, expected);
    Names names;
    for (const rules::FolderEntry& entry : FolderEntries("sub/")) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"D.EXE", "c.exe", "x.txt"}));
    EXPECT_TRUE(FolderEntries("nosuch/").empty());
    EXPECT_TRUE(FolderEntries("noext/").empty());
}

TEST_F(PackerArgumentsTest, PatternsGiveExactFilesAndADashedNameAsAFile)
{
    const Names exe = {"-t", "a.exe", "a\\b.exe", "b.EXE", std::string("bad\xff\xfe.exe"), "C.exe",
                       "line\nbreak.exe", "link.exe", "star*.exe", "ファイル.exe"};
    EXPECT_EQ(Given("*.exe"), exe);
    EXPECT_EQ(Given("?.EXE"), (Names{"-t", "a.exe", "b.EXE", "C.exe"}));
    // Kelpra's own "*.*": every file, no folder, no dot file.
    EXPECT_EQ(Given(""), (Names{"-t", "./-d", "a.exe", "a\\b.exe", "b.EXE",
                                std::string("bad\xff\xfe.exe"), "C.exe", "line\nbreak.exe",
                                "link.exe", "noext", "star*.exe", "ファイル.exe"}));
    EXPECT_EQ(Given(".*"), (Names{"-t", ".hidden"}));
    EXPECT_EQ(Given("*."), (Names{"-t", "./-d", "noext"}));
    EXPECT_EQ(Given("sub/*.exe -k"), (Names{"-t", "sub/c.exe", "sub/D.EXE", "-k"}));
    EXPECT_EQ(Given("-x/*.exe"), (Names{"-t", "./-x/q.exe"}));
    EXPECT_EQ(Given("\"my progs\"/*.exe"), (Names{"-t", "my progs/p.exe"}));
    const std::string absolute = scratch_.Path() + "/sub/";
    EXPECT_EQ(Given(absolute + "*.txt"), (Names{"-t", absolute + "x.txt"}));
    // Nothing matches, or the wildcard is quoted: the packer gets it as typed.
    EXPECT_EQ(Given("*.zip \"*.exe\" nosuch/*.exe s*/c.exe \"star*\".exe"),
              (Names{"-t", "*.zip", "*.exe", "nosuch/*.exe", "s*/c.exe", "star*.exe"}));
}

}  // namespace
}  // namespace platform
