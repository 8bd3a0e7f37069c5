// What the packer wrote to standard error, and why it could not be started, in the pane:
// after the output, by the same line rule, with a cap of its own; the status texts stay
// those of the output alone.

#include "harness.h"

#include "core/UPXThrd.h"
#include "start_failure.h"

namespace {

class ErrorLinesTest : public CoreTest {};

TEST_F(ErrorLinesTest, ErrorLinesFollowTheOutputInOneRedraw)
{
    // The output ends without a line break: its last line and the first error line stay
    // apart all the same.
    WriteFile(root / "out.txt", "Packed 2 files: 1 ok, 1 error.\r\nunfinished");
    ::setenv("FAKE_UPX_STDOUT", (root / "out.txt").c_str(), 1);
    ::setenv("FAKE_UPX_STDERR",
             "upx: a.exe: AlreadyPackedException: already packed by UPX\r\n"
             "upx: c.exe: IOException: file is too small -- skipped",
             1);
    Show();
    view.fileName = "a.exe c.exe";
    kelpra->Compress1Click();
    ASSERT_TRUE(WaitUntil([this] { return ShownStatusLine() == " upxの実行中..."; }));
    const int redrawsBefore = view.memoRedraws;
    ASSERT_TRUE(WaitUntil([this] { return kelpra->FRunCount == 0; }));
    EXPECT_EQ(view.memoRedraws, redrawsBefore + 1);
    EXPECT_EQ(view.memo, (Lines{">upx -7 a.exe c.exe", "", "Packed 2 files: 1 ok, 1 error.", "unfinished",
                                "upx: a.exe: AlreadyPackedException: already packed by UPX",
                                "upx: c.exe: IOException: file is too small -- skipped"}));
    EXPECT_EQ(ShownStatusLine(), " ");
    EXPECT_TRUE(view.commandMenuEnabled);
}

TEST_F(ErrorLinesTest, OutputAndErrorsAreCutEachAtItsOwnFourThousandBytes)
{
    // Error lines of 90 bytes: the cut falls inside the 45th.
    std::string errors;
    for (int i = 0; i < 60; ++i) errors += std::string(89, static_cast<char>('A' + i % 26)) + "\n";
    ::setenv("FAKE_UPX_FLOOD", "5000", 1);
    ::setenv("FAKE_UPX_STDERR", errors.c_str(), 1);
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    Lines pane{">upx -V", "", std::string(4000, 'x')};
    for (int i = 0; i < 44; ++i) pane.push_back(std::string(89, static_cast<char>('A' + i % 26)));
    pane.push_back(std::string(40, 'S'));
    EXPECT_EQ(PaneLines(), pane);
    EXPECT_EQ(StatusLine(), " ");
}

TEST_F(ErrorLinesTest, NothingOnStandardErrorChangesNothing)
{
    WriteFile(root / "out.txt", "report\n");
    ::setenv("FAKE_UPX_STDOUT", (root / "out.txt").c_str(), 1);
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", "report"}));
}

TEST_F(ErrorLinesTest, AFailedStartShowsTheSystemsReasonUnderTheEcho)
{
    fs::remove(packerFile);
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    const std::string reason = StartFailureReason(PackerCommand(programDir / "upx", "-V"));
#ifndef _WIN32
    EXPECT_EQ(reason, "No such file or directory");  // this test program keeps the C locale
#endif
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", reason}));
    EXPECT_EQ(view.memo, PaneLines());
    EXPECT_EQ(ShownStatusLine(), std::string(" ") + kStatusStartFailed);
    EXPECT_TRUE(view.commandMenuEnabled);
    EXPECT_EQ(kelpra->FRunCount, 0);

    // The next run that starts shows no reason.
    fs::copy_file(StandInPacker(), packerFile);
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", "Ultimate Packer stand-in", "arguments: -V"}));
}

}  // namespace
