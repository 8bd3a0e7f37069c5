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
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }));
    // The output's whole line may come as the packer prints it; its unfinished line and
    // the error lines come at the end, together.
    EXPECT_LE(view.memoRedraws, redrawsBefore + 2);
    EXPECT_LE(view.memoKept.back(), 3u);
    EXPECT_EQ(view.memo, (Lines{">upx -7 a.exe c.exe", "", "Packed 2 files: 1 ok, 1 error.", "unfinished",
                                "upx: a.exe: AlreadyPackedException: already packed by UPX",
                                "upx: c.exe: IOException: file is too small -- skipped"}));
    EXPECT_EQ(ShownStatusLine(), " ");
    EXPECT_TRUE(view.commandMenuEnabled);
}

TEST_F(ErrorLinesTest, OutputAndErrorsAreCutEachAtItsOwnLimit)
{
    // Error lines of 1000 bytes: the cut at 1 MiB falls inside the 1049th, 576 bytes in.
    constexpr std::size_t limit = TUPXThread::OutputLimit;
    std::string errors;
    for (int i = 0; i < 1100; ++i) errors += std::string(999, static_cast<char>('A' + i % 26)) + "\n";
    WriteFile(root / "errors.txt", errors);
    ::setenv("FAKE_UPX_FLOOD", std::to_string(limit + 5000).c_str(), 1);
    ::setenv("FAKE_UPX_STDERR_FILE", (root / "errors.txt").c_str(), 1);
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    Lines pane{">upx -V", "", std::string(limit, 'x')};
    for (int i = 0; i < 1048; ++i) pane.push_back(std::string(999, static_cast<char>('A' + i % 26)));
    pane.push_back(std::string(1048576 - 1048 * 1000, static_cast<char>('A' + 1048 % 26)));
    pane.push_back("（upxの出力の残り 5,000 バイトを省略しました）");
    pane.push_back("（upxのエラー出力の残り 51,424 バイトを省略しました）");
    EXPECT_EQ(PaneLines(), pane);
    EXPECT_EQ(StatusLine(), " upxの出力の一部を省略しました。");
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
    // The file it tried to start first, so that the reason is not taken for a file name's.
#ifdef _WIN32
    EXPECT_EQ(reason.rfind(Utf8((programDir / "upx.exe").wstring()) + ": ", 0), 0u) << reason;
#else
    // This test program keeps the C locale.
    EXPECT_EQ(reason, (programDir / "upx").string() + ": No such file or directory");
#endif
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", reason}));
    EXPECT_EQ(view.memo, PaneLines());
    EXPECT_EQ(ShownStatusLine(), std::string(" ") + kStatusStartFailed);
    EXPECT_TRUE(view.commandMenuEnabled);
    EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 0);

    // The next run that starts shows no reason.
    fs::copy_file(StandInPacker(), packerFile);
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", "Ultimate Packer stand-in", "arguments: -V"}));
}

}  // namespace
