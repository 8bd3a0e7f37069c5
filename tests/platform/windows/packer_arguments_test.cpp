// The packer's arguments expanded against real folders here: every name the packer gets
// is one the ANSI code page holds exactly, or the command is refused; a name that starts
// with '-' comes as a file.

#include "platform/packer_arguments.h"
#include "platform/system.h"
#include "rules/packer_arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <windows.h>

#include "scratch_folder.h"
#include "platform/windows/wide_text.h"

namespace platform {
namespace {

using testing_support::InFolder;
using testing_support::ScratchFolder;
using Names = std::vector<std::string>;

std::optional<Names> Given(const std::string& field)
{
    const PackerRuns runs = PackerRunsFor(rules::ComposeCommand("-t", field, 7, "C:\\p\\"), CurrentDirectory());
    if (runs.refusal != PackerRuns::Refusal::None) return std::nullopt;
    EXPECT_EQ(runs.runs.size(), 1u);
    return rules::PackerArguments(runs.runs.at(0).arguments);
}

// Why a command is refused, and the names it says.
std::pair<PackerRuns::Refusal, Names> Refused(const std::string& field)
{
    const PackerRuns runs = PackerRunsFor(rules::ComposeCommand("-t", field, 7, "C:\\p\\"), CurrentDirectory());
    return {runs.refusal, runs.refused};
}

TEST(PackerArguments, PatternsGiveExactNamesAndADashedNameAsAFile)
{
    ScratchFolder scratch;
    for (const char* name : {"b.EXE", "a.exe", "-d.exe", "a b.exe", "readme"}) scratch.File(name);
    scratch.Folder("sub");
    scratch.File("sub\\c.exe");
    InFolder inScratch(scratch.Path());

    scratch.Folder("dir.exe");
    scratch.Folder("-x");
    scratch.File("-x\\q.exe");
    scratch.Folder("my progs");
    scratch.File("my progs\\p.exe");

    std::vector<std::pair<std::string, bool>> entries;
    for (const rules::FolderEntry& entry : FolderEntries("")) entries.emplace_back(entry.name, entry.file);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{
                           {"-d.exe", true}, {"-x", false}, {"a b.exe", true}, {"a.exe", true},
                           {"b.EXE", true}, {"dir.exe", false}, {"my progs", false}, {"readme", true},
                           {"sub", false}}));
    // Files only, never a folder.
    EXPECT_EQ(Given("*.exe"), (Names{"-t", ".\\-d.exe", "a b.exe", "a.exe", "b.EXE"}));
    EXPECT_EQ(Given(""), (Names{"-t", ".\\-d.exe", "a b.exe", "a.exe", "b.EXE", "readme"}));
    EXPECT_EQ(Given("*."), (Names{"-t", "readme"}));
    EXPECT_EQ(Given("sub\\*.exe sub/?.EXE"), (Names{"-t", "sub\\c.exe", "sub/c.exe"}));
    EXPECT_EQ(Given("-x\\*.exe"), (Names{"-t", ".\\-x\\q.exe"}));
    // Quoted or not, a pattern is expanded here: no name holds '*' or '?'.
    EXPECT_EQ(Given("\"my progs\\*.exe\" \"my progs\"\\?.exe"),
              (Names{"-t", "my progs\\p.exe", "my progs\\p.exe"}));
    // One that matches nothing is never handed over: the packer's runtime would expand it
    // by rules of its own. The command is refused, naming each.
    EXPECT_EQ(Refused("*.zip a.exe \"*.dll\" s*\\c.exe"),
              std::make_pair(PackerRuns::Refusal::NoMatch, Names{"*.zip", "*.dll", "s*\\c.exe"}));
}

// Letters match without regard to case as the system matches them, beyond ASCII too.
TEST(PackerArguments, LettersMatchAsTheSystemDoes)
{
    ScratchFolder scratch;
    for (const char* name : {"Écran.exe", "Ａpp.exe", "ΣΟΦΙΑ.exe", "ecran.exe"}) scratch.File(name);
    InFolder inScratch(scratch.Path());
    auto matches = [](const char* pattern) {
        Names names;
        for (const rules::ExpandedArgument& arg : rules::ExpandArguments(
                 rules::SplitArguments(pattern), FolderEntries, NativePatternSyntax()))
            names.insert(names.end(), arg.names.begin(), arg.names.end());
        return names;
    };
    EXPECT_EQ(matches("é*.exe"), Names{"Écran.exe"});
    EXPECT_EQ(matches("ａ*.exe"), Names{"Ａpp.exe"});
    EXPECT_EQ(matches("σοφια.*"), Names{"ΣΟΦΙΑ.exe"});
    EXPECT_EQ(matches("E*.exe"), Names{"ecran.exe"});
}

// A typed 8.3 short name reaches the packer as the file's long name: the packer writes
// its result under the name it gets, and the long one would be gone.
TEST(PackerArguments, AShortNameGoesAsItsLongName)
{
    ScratchFolder scratch;
    scratch.File("hello world.exe");
    scratch.Folder("long folder name");
    scratch.File("long folder name\\inner file.exe");
    InFolder inScratch(scratch.Path());
    wchar_t shortName[MAX_PATH];
    ASSERT_NE(GetShortPathNameW(L"hello world.exe", shortName, MAX_PATH), 0u);
    const std::string typed = Utf8(shortName);
    ASSERT_NE(typed, "hello world.exe");
    EXPECT_EQ(Given(typed), (Names{"-t", "hello world.exe"}));
    ASSERT_NE(GetShortPathNameW(L"long folder name\\inner file.exe", shortName, MAX_PATH), 0u);
    EXPECT_EQ(Given(Utf8(shortName)), (Names{"-t", "long folder name\\inner file.exe"}));
    // Names that are no file, and options, stay as typed.
    EXPECT_EQ(Given("nosuch~1.exe -k"), (Names{"-t", "nosuch~1.exe", "-k"}));
}

// Names that one command line cannot hold go over several runs, each line within the
// system's 32,767 characters, in order, the options in each.
TEST(PackerArguments, ManyNamesGoOverSeveralRuns)
{
    ScratchFolder scratch;
    Names expected;
    for (int i = 0; i < 900; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "a long name for the packer number %03d.exe", i);
        scratch.File(name);
        expected.push_back(std::string("\"") + name + "\"");  // as the line writes it
    }
    InFolder inScratch(scratch.Path());
    const PackerRuns runs = PackerRunsFor(rules::ComposeCommand("", "-k *.exe", 9, "C:\\p\\"), CurrentDirectory());
    ASSERT_EQ(runs.refusal, PackerRuns::Refusal::None);
    ASSERT_GT(runs.runs.size(), 1u);
    Names all;
    for (const rules::PackerInvocation& run : runs.runs) {
        std::size_t line = std::string("\"C:\\p\\upx\"").size();
        const Names names = rules::PackerArguments(run.arguments);
        ASSERT_GE(names.size(), 3u);
        EXPECT_EQ(names[0], "-9");
        EXPECT_EQ(names[1], "-k");
        for (const std::string& name : names) line += ArgumentCost(name);
        EXPECT_LT(line, 32767u);
        for (std::size_t i = 2; i < names.size(); ++i) all.push_back("\"" + names[i] + "\"");
    }
    EXPECT_EQ(all, expected);
    // A name longer than any line refuses the command, named.
    const std::string huge(33000, 'x');
    EXPECT_EQ(Refused(huge).first, PackerRuns::Refusal::NotGivable);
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
    // Every such name is said, the first first.
    const Names outside = AnsiHolds(L"résumé.exe") ? Names{"한국.exe"} : Names{"résumé.exe", "한국.exe"};
    EXPECT_EQ(Refused("*.exe"), std::make_pair(PackerRuns::Refusal::NotGivable, outside));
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
