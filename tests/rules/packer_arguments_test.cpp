/*
 * Tests PackerFileArguments, which keeps only the arguments naming files to pack. Options are
 * skipped until "--". The argument after "-o", or the text joined to it in "-oout", names the
 * result and is skipped too.
 */
#include "rules/packer_arguments.h"

#include <gtest/gtest.h>

namespace {

TEST(PackerFileArguments, OptionsLeftOutUntilTheirEnd)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> files;
    };
    // A lone "-" is not kept as a file here. After "--", even "-o" and "-d" count as files.
    const Case cases[] = {
        {{"-9", "a.exe", "b.dll"}, {"a.exe", "b.dll"}},
        {{"-d", "-k", "a.exe"}, {"a.exe"}},
        {{"--best", "./-d", "sub/x"}, {"./-d", "sub/x"}},
        {{"-t", "--", "-d", "a"}, {"-d", "a"}},
        {{"-1", "-"}, {}},
        {{"-L"}, {}},
        // The name after -o is the result's, not a file to pack.
        {{"-1", "-o", "out", "a"}, {"a"}},
        {{"-1", "-oout", "a"}, {"a"}},
        {{"-1", "--", "-o", "a"}, {"-o", "a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(rules::PackerFileArguments(c.arguments), c.files);
}

}  // namespace
