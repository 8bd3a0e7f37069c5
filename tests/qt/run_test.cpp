// Packer runs from the menu to the output pane, against the stand-in packer.

#include "harness.h"

#include "app/UPXThrd.h"

namespace {

using Lines = std::vector<std::string>;

class RunTest : public WindowTest {};

TEST_F(RunTest, VersionCommandShowsEchoAndReport)
{
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", "Ultimate Packer stand-in", "arguments: -V"}));
    EXPECT_EQ(StatusLine(), " ");
    EXPECT_TRUE(CommandMenuEnabled());
    EXPECT_EQ(window->FRunCount, 0);
}

TEST_F(RunTest, EachCommandPassesItsArguments)
{
    Show();
    window->EditFileName1->setText("a.exe b.dll");
    window->TrackBar1->setValue(9);
    const struct {
        void (TKelpraMain::*handler)();
        const char* echo;
    } cases[] = {
        {&TKelpraMain::Compress1Click, ">upx -9 a.exe b.dll"},
        {&TKelpraMain::Decompress1Click, ">upx -d a.exe b.dll"},
        {&TKelpraMain::Test1Click, ">upx -t a.exe b.dll"},
        {&TKelpraMain::List1Click, ">upx -l a.exe b.dll"},
        {&TKelpraMain::License1Click, ">upx -L"},
        {&TKelpraMain::Help1Click, ">upx -h"},
        {&TKelpraMain::Version1Click, ">upx -V"},
    };
    for (const auto& c : cases) {
        RunAndWait(c.handler);
        std::string args = std::string(c.echo).substr(4);
        EXPECT_EQ(PaneLines(), (Lines{c.echo, "", "Ultimate Packer stand-in", "arguments:" + args}));
    }
}

TEST_F(RunTest, MenuItemsTriggerTheirCommands)
{
    Show();
    window->Version1->trigger();
    ASSERT_TRUE(WaitUntil([this] { return window->FRunCount == 0; }));
    EXPECT_EQ(PaneLines().front(), ">upx -V");
}

TEST_F(RunTest, CompressWithEmptyFieldIsRefusedWithBeep)
{
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    Lines before = PaneLines();
    window->Compress1Click();
    EXPECT_EQ(StatusLine(), " ファイル名を指定してください。");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(PaneLines(), before);
    EXPECT_EQ(window->FRunCount, 0);
    EXPECT_TRUE(CommandMenuEnabled());
    // The next command clears the status line first.
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(StatusLine(), " ");
}

TEST_F(RunTest, SecondCommandDuringRunChangesNothing)
{
    ::setenv("FAKE_UPX_SLEEP", "1", 1);
    Show();
    window->Version1Click();
    ASSERT_TRUE(WaitUntil([this] { return StatusLine() == " upxの実行中..."; }));
    EXPECT_FALSE(CommandMenuEnabled());
    EXPECT_EQ(window->FRunCount, 1);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", ""}));

    window->EditFileName1->setText("x.exe");
    window->List1Click();  // reached while the menu is disabled
    EXPECT_EQ(window->FRunCount, 1);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", ""}));
    EXPECT_FALSE(CommandMenuEnabled());

    ASSERT_TRUE(WaitUntil([this] { return window->FRunCount == 0; }));
    EXPECT_TRUE(CommandMenuEnabled());
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", "Ultimate Packer stand-in", "arguments: -V"}));
}

TEST_F(RunTest, PackerWritingNothingReportsNoOutput)
{
    ::setenv("FAKE_UPX_STDERR", "only on standard error", 1);
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(StatusLine(), " upxの出力を取得できませんでした。");
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", ""}));
    EXPECT_TRUE(CommandMenuEnabled());
}

TEST_F(RunTest, ErrorExitStillShowsTheReport)
{
    WriteFile(root / "out.txt", "upx: a.exe: NotPackableException\r\n");
    ::setenv("FAKE_UPX_STDOUT", (root / "out.txt").c_str(), 1);
    ::setenv("FAKE_UPX_STDERR", "noise", 1);
    ::setenv("FAKE_UPX_EXIT", "2", 1);
    Show();
    window->EditFileName1->setText("a.exe");
    RunAndWait(&TKelpraMain::Compress1Click);
    EXPECT_EQ(StatusLine(), " ");
    EXPECT_EQ(PaneLines(), (Lines{">upx a.exe", "", "upx: a.exe: NotPackableException"}));
}

TEST_F(RunTest, CapturesAtMostFourThousandBytes)
{
    Show();
    for (size_t size : {4000u, 4001u, 100u * 1024 * 1024}) {
        SCOPED_TRACE(size);
        ::setenv("FAKE_UPX_FLOOD", std::to_string(size).c_str(), 1);
        RunAndWait(&TKelpraMain::Version1Click);
        EXPECT_EQ(StatusLine(), " ");
        ASSERT_EQ(PaneLines().size(), 3u);
        EXPECT_EQ(PaneLines()[2], std::string(4000, 'x'));
    }
}

TEST_F(RunTest, CutInsideALineAndACharacter)
{
    // 3998 bytes, a line break, then a three-byte character cut after its first byte.
    std::string out = std::string(3997, 'a') + "\r\n" + "圧縮";
    WriteFile(root / "out.txt", out);
    ::setenv("FAKE_UPX_STDOUT", (root / "out.txt").c_str(), 1);
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", std::string(3997, 'a'), "\xe5"}));
}

TEST_F(RunTest, OutputLinesFollowTheLineRuleInOneRedraw)
{
    WriteFile(root / "out.txt", std::string("one\r\ntwo\nthree\rfour\n\rfive\0six\r\n", 32));
    ::setenv("FAKE_UPX_STDOUT", (root / "out.txt").c_str(), 1);
    Show();
    window->Version1Click();
    ASSERT_TRUE(WaitUntil([this] { return StatusLine() == " upxの実行中..."; }));
    int redrawsBefore = window->Memo1->Lines.RedrawCount();
    ASSERT_TRUE(WaitUntil([this] { return window->FRunCount == 0; }));
    EXPECT_EQ(window->Memo1->Lines.RedrawCount(), redrawsBefore + 1);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", "one", "two", "three", "four", "", "five"}));
    EXPECT_EQ(window->Memo1->toPlainText(),
              QString::fromUtf8(">upx -V\n\none\ntwo\nthree\nfour\n\nfive"));
}

TEST_F(RunTest, MissingPackerReportsStartFailure)
{
    fs::remove(programDir / "upx");
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(StatusLine(), " upxの起動に失敗しました。");
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", ""}));
    EXPECT_TRUE(CommandMenuEnabled());
    EXPECT_EQ(window->FRunCount, 0);
}

TEST_F(RunTest, NonExecutablePackerReportsStartFailure)
{
    fs::permissions(programDir / "upx", fs::perms::owner_read | fs::perms::owner_write);
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(StatusLine(), " upxの起動に失敗しました。");
}

TEST_F(RunTest, FieldTextReachesThePackerUnchanged)
{
    fs::path record = root / "record.txt";
    ::setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    fs::create_directories(root / "work");
    fs::current_path(root / "work");
    Show();
    window->EditFileName1->setText(QString::fromUtf8(
        "\"my file.exe\" 圧縮.exe -leading.exe ; touch hacked $(touch hacked2) `id`"));
    window->TrackBar1->setValue(10);
    RunAndWait(&TKelpraMain::Compress1Click);
    EXPECT_EQ(ReadFile(record), (root / "work").string() +
                                    "\n--best\nmy file.exe\n圧縮.exe\n-leading.exe\n;\ntouch\n"
                                    "hacked\n$(touch\nhacked2)\n`id`\n");
    EXPECT_FALSE(fs::exists(root / "work" / "hacked"));
    EXPECT_FALSE(fs::exists(root / "work" / "hacked2"));
}

TEST_F(RunTest, TestWithEmptyFieldExpandsStarDotStarInTheCurrentFolder)
{
    fs::path record = root / "record.txt";
    ::setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    fs::create_directories(root / "work");
    WriteFile(root / "work" / "b.EXE", "");
    WriteFile(root / "work" / "a.exe", "");
    WriteFile(root / "work" / "README", "");
    fs::current_path(root / "work");
    Show();
    RunAndWait(&TKelpraMain::Test1Click);
    EXPECT_EQ(PaneLines().front(), ">upx -t *.*");
    EXPECT_EQ(ReadFile(record), (root / "work").string() + "\n-t\na.exe\nb.EXE\nREADME\n");
}

class OddProgramFolder : public WindowTest {
protected:
    void SetUp() override { SetUpProgram("圧縮 ツール"); }
};

TEST_F(OddProgramFolder, PackerBesideTheProgramStillRuns)
{
    Show();
    RunAndWait(&TKelpraMain::Help1Click);
    EXPECT_EQ(PaneLines(), (Lines{">upx -h", "", "Ultimate Packer stand-in", "arguments: -h"}));
}

TEST_F(RunTest, ClosingDuringARunEndsAtOnceAndTheWorkerLetsGo)
{
    ::setenv("FAKE_UPX_SLEEP", "0.5", 1);
    Show();
    window->Version1Click();
    ASSERT_TRUE(WaitUntil([this] { return StatusLine() == " upxの実行中..."; }));
    EXPECT_TRUE(window->close());
    window.reset();  // the window goes while the packer still runs
    EXPECT_EQ(KelpraMain, nullptr);
    // Let the packer end and the worker report into the gone window; under
    // AddressSanitizer any touch of the window would fail here.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

}  // namespace
