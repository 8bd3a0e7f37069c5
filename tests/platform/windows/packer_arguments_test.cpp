// The packer's arguments expanded against real folders here: every name the packer gets
// is one the ANSI code page holds exactly, or the command is refused; a name that starts
// with '-' comes as a file.

#include "platform/packer_arguments.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "scratch_folder.h"
#include "platform/windows/wide_text.h"

namespace platform {
namespace {

using testing_support::InFolder;
using testing_support::ScratchFolder;
using Names = std::vector<std::string>;

std::optional<Names> Given(const std::string& field)
{
    const auto invocation = PackerInvocationFor(rules::ComposeCommand("-t", field, 7, "C:\\p\\"));
    if (!invocation) return std::nullopt;
    return rules::PackerArguments(invocation->arguments);
}

TEST(PackerArguments, PatternsGiveExactNamesAndADashedNameAsAFile)
{
    ScratchFolder scratch;
    for (const char* name : {"b.EXE", "a.exe", "-d.exe", "a b.exe", "readme"}) scratch.File(name);
    scratch.Folder("sub");
    scratch.File("sub\\c.exe");
    InFolder inScratch(scratch.Path());

    Names entries = FolderEntries("");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (Names{"-d.exe", "a b.exe", "a.exe", "b.EXE", "readme", "sub"}));
    EXPECT_EQ(Given("*.exe"), (Names{"-t", ".\\-d.exe", "a b.exe", "a.exe", "b.EXE"}));
    EXPECT_EQ(Given(""), (Names{"-t", ".\\-d.exe", "a b.exe", "a.exe", "b.EXE", "readme", "sub"}));
    EXPECT_EQ(Given("sub\\*.exe sub/?.EXE"), (Names{"-t", "sub\\c.exe", "sub/c.exe"}));
    EXPECT_EQ(Given("*.zip \"*.exe\""), (Names{"-t", "*.zip", "*.exe"}));
}

// A name the code page cannot hold would reach the packer as '?' or a look-alike, which
// may name another file: a pattern matching one refuses the whole command.
TEST(PackerArguments, APatternMatchingANameOutsideTheCodePageIsRefused)
{
    ScratchFolder scratch;
    scratch.File("a.exe");
    scratch.File("한국.exe");
    scratch.File("résumé.exe");
    scratch.File("resume.exe");
    InFolder inScratch(scratch.Path());

    EXPECT_EQ(Given("*.exe"), std::nullopt);
    EXPECT_EQ(Given("한*.exe"), std::nullopt);
    EXPECT_EQ(Given("a*.exe"), (Names{"-t", "a.exe"}));
    // Held by code page 1252, not by 932.
    if (AnsiHolds(L"résumé.exe")) {
        EXPECT_EQ(Given("r*.exe"), (Names{"-t", "resume.exe", "résumé.exe"}));
    } else {
        EXPECT_EQ(Given("r*.exe"), std::nullopt);
    }
    EXPECT_EQ(Given("resume.exe"), (Names{"-t", "resume.exe"}));
}

}  // namespace
}  // namespace platform
