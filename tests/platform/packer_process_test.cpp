// What a packer run gives back, the same on every system: the first bytes of standard
// output up to the limit, standard error and the exit code never counting. Each system's
// fixture (packer_fixture.h in its folder) supplies the stand-in packer.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "packer_fixture.h"

namespace {

TEST_F(PackerProcessTest, CapturesTheReport)
{
    EXPECT_EQ(Run(" -V"), (Result{true, "Ultimate Packer stand-in\narguments: -V\n"}));
}

TEST_F(PackerProcessTest, KeepsTheFirstBytesUpToTheLimit)
{
    // Japanese text so that the cut at 4000 falls inside a character; sizes beyond the
    // pipe's capacity show that the packer is drained while it runs.
    std::string text;
    while (text.size() < 300000) text += "圧縮しました: file.exe\n";
    for (const std::size_t size : {std::size_t{1}, kLimit - 1, kLimit, kLimit + 1,
                                   std::size_t{70000}, std::size_t{300000}}) {
        PrintBytes(text.substr(0, size));
        EXPECT_EQ(Run(" -l a.exe"), (Result{true, text.substr(0, std::min(size, kLimit))}))
            << size;
    }
}

TEST_F(PackerProcessTest, OnlyStandardOutputCountsWhateverTheExitCode)
{
    struct Case {
        const char* what;
        const char* stdoutBytes;  // nullptr: none set
        const char* stderrText;   // nullptr: none set
        const char* exitCode;
        Result expected;
    };
    const std::vector<Case> cases = {
        {"nothing written", "", nullptr, "0", {false, ""}},
        {"only standard error", nullptr, "upx: a.exe: NotPackableException", "2", {false, ""}},
        {"report and standard error", "report line\n", "upx: a.exe: warning", "0",
         {true, "report line\n"}},
        {"error exit with a report", "upx: broken.exe: CantPackException\n\nPacked 0 files.\n",
         nullptr, "1", {true, "upx: broken.exe: CantPackException\n\nPacked 0 files.\n"}},
    };
    for (const Case& c : cases) {
        ClearStandInVariables();
        if (c.stdoutBytes != nullptr) PrintBytes(c.stdoutBytes);
        if (c.stderrText != nullptr) SetVariable("FAKE_UPX_STDERR", c.stderrText);
        SetVariable("FAKE_UPX_EXIT", c.exitCode);
        EXPECT_EQ(Run(" a.exe"), c.expected) << c.what;
    }
}

}  // namespace
