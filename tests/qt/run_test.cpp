// Packer runs through the Qt window: the menu items reach their commands, and what the
// behaviour shows reaches the real controls.

#include "harness.h"

#include <QScrollBar>

#include "core/UPXThrd.h"

namespace {

using Lines = std::vector<std::string>;

class RunTest : public WindowTest {};

TEST_F(RunTest, MenuItemsTriggerTheirCommands)
{
    Show();
    window->EditFileName1->setText(QString::fromUtf8("a.exe 圧縮.exe"));
    window->TrackBar1->setValue(10);
    const std::pair<QAction*, const char*> cases[] = {
        {window->Compress1, ">upx --best a.exe 圧縮.exe"}, {window->Decompress1, ">upx -d a.exe 圧縮.exe"},
        {window->Test1, ">upx -t a.exe 圧縮.exe"},         {window->List1, ">upx -l a.exe 圧縮.exe"},
        {window->License1, ">upx -L"},                    {window->Help1, ">upx -h"},
        {window->Version1, ">upx -V"},
    };
    for (auto [item, echo] : cases) {
        item->trigger();
        ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(Kelpra()) == 0; }));
        EXPECT_EQ(PaneLines().front(), echo);
    }
}

TEST_F(RunTest, TheControlsShowTheRun)
{
    WriteFile(root / "out.txt", "one\r\n圧縮\n\nthree");
    ::setenv("FAKE_UPX_STDOUT", (root / "out.txt").c_str(), 1);
    ::setenv("FAKE_UPX_SLEEP", "0.3", 1);
    Show();
    window->Version1->trigger();
    EXPECT_FALSE(CommandMenuEnabled());
    EXPECT_EQ(window->Memo1->toPlainText(), QString::fromUtf8(">upx -V\n"));
    ASSERT_TRUE(WaitUntil([this] { return StatusLine() == " upxの実行中..."; }));
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(Kelpra()) == 0; }));
    EXPECT_TRUE(CommandMenuEnabled());
    EXPECT_EQ(StatusLine(), " ");
    EXPECT_EQ(window->Memo1->toPlainText(), QString::fromUtf8(">upx -V\n\none\n圧縮\n\nthree"));
}

// The File menu's stop item serves while a run goes and ends it as stopped.
TEST_F(RunTest, TheStopItemEndsTheRun)
{
    ::setenv("FAKE_UPX_SLEEP", "30", 1);
    Show();
    EXPECT_EQ(window->File1->actions(), (QList<QAction*>{window->Stop1, window->Exit1}));
    EXPECT_EQ(window->Stop1->text(), QString::fromUtf8("upxを中止(&S)"));
    EXPECT_FALSE(window->Stop1->isEnabled());
    window->Version1->trigger();
    EXPECT_TRUE(window->Stop1->isEnabled());
    ASSERT_TRUE(WaitUntil([this] { return StatusLine() == " upxの実行中..."; }));
    window->Stop1->trigger();
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(Kelpra()) == 0; }));
    EXPECT_FALSE(window->Stop1->isEnabled());
    EXPECT_TRUE(CommandMenuEnabled());
    EXPECT_EQ(StatusLine(), " upxを中止しました。");
    EXPECT_EQ(window->Memo1->toPlainText(), QString::fromUtf8(">upx -V\n\nupxを中止しました。"));
}

TEST_F(RunTest, RefusedCompressBeepsAndSaysWhy)
{
    Show();
    window->Compress1->trigger();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(StatusLine(), " ファイル名を指定してください。");
    EXPECT_EQ(window->Memo1->toPlainText(), "");
}

TEST_F(RunTest, ClosingDuringARunEndsAtOnceAndTheWorkerLetsGo)
{
    ::setenv("FAKE_UPX_SLEEP", "0.5", 1);
    Show();
    window->Version1->trigger();
    ASSERT_TRUE(WaitUntil([this] { return StatusLine() == " upxの実行中..."; }));
    EXPECT_TRUE(window->close());
    window.reset();  // the window goes while the packer still runs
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

// While the view is at the pane's end, the output keeps it there, also as lines come
// during a run; scrolled up by the user, it stays where the user put it.
TEST_F(RunTest, ThePaneFollowsTheRunUntilScrolledUp)
{
    std::string many;
    for (int i = 1; i <= 60; ++i) many += "line " + std::to_string(i) + "\n";
    WriteFile(root / "out.txt", many);
    ::setenv("FAKE_UPX_STDOUT", (root / "out.txt").c_str(), 1);
    ::setenv("FAKE_UPX_TRICKLE", "12", 1);
    Show();
    QScrollBar* bar = window->Memo1->verticalScrollBar();
    window->EditFileName1->setText("a.exe");
    const auto lastLineShown = [&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); };

    // Followed: at the end while lines come, and at the run's end.
    window->Compress1->trigger();
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() > 0 && KelpraMainProbe::RunCount(Kelpra()) == 1; }));
    EXPECT_TRUE(lastLineShown());
    const int seen = bar->maximum();
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() > seen; })) << "no lines came during the run";
    EXPECT_TRUE(lastLineShown());
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(Kelpra()) == 0; }));
    EXPECT_TRUE(lastLineShown());
    EXPECT_EQ(PaneLines().back(), "trickle 12");

    // Scrolled up during the run: it stays there to the run's end.
    window->Compress1->trigger();
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() > 5 && KelpraMainProbe::RunCount(Kelpra()) == 1; }));
    bar->setValue(2);
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(Kelpra()) == 0; }));
    EXPECT_EQ(bar->value(), 2);
    EXPECT_GT(bar->maximum(), 20);
}
