// Packer runs from a command to the output pane, against the stand-in packer.

#include "harness.h"

#include "core/UPXThrd.h"
#include "start_failure.h"

namespace {

class RunTest : public CoreTest {};

TEST_F(RunTest, VersionCommandShowsEchoAndReport)
{
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", "Ultimate Packer stand-in", "arguments: -V"}));
    EXPECT_EQ(view.memo, PaneLines());
    EXPECT_EQ(StatusLine(), " ");
    EXPECT_EQ(ShownStatusLine(), " ");
    EXPECT_TRUE(view.commandMenuEnabled);
    EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 0);
}

// A run that takes a while shows the time gone by on every system, where the packer tells
// no progress too; it is heard at its start and its end only.
TEST_F(RunTest, ALongRunShowsTheTimeGoneBy)
{
    Show();
    ::setenv("FAKE_UPX_SLEEP", "1.8", 1);
    view.fileName = "a.exe";
    kelpra->Test1Click();
    EXPECT_TRUE(WaitUntil([this] { return ShownStatusLine() == " upxの実行中... 0:01"; }, 5000))
        << ShownStatusLine();
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }));
    ::unsetenv("FAKE_UPX_SLEEP");
    EXPECT_EQ(ShownStatusLine(), " ");
    EXPECT_EQ(view.announced, (Lines{"upxの実行中...", "upxの実行が終わりました。"}));
}

TEST_F(RunTest, EachCommandPassesItsArguments)
{
    Show();
    view.fileName = "a.exe b.dll";
    view.position = 9;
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

TEST_F(RunTest, CompressWithEmptyFieldIsRefusedWithBeep)
{
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    Lines before = PaneLines();
    const int paintsBefore = view.statusPaints;
    kelpra->Compress1Click();
    EXPECT_EQ(StatusLine(), " ファイル名を指定してください。");
    EXPECT_EQ(ShownStatusLine(), " ファイル名を指定してください。");
    EXPECT_EQ(view.statusPaints, paintsBefore + 2);  // cleared first, then the request
    EXPECT_EQ(view.announced.back(), "ファイル名を指定してください。");
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(PaneLines(), before);
    EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 0);
    EXPECT_TRUE(view.commandMenuEnabled);
    // The next command clears the status line first.
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(StatusLine(), " ");
}

TEST_F(RunTest, SecondCommandDuringRunChangesNothing)
{
    ::setenv("FAKE_UPX_SLEEP", "1", 1);
    Show();
    kelpra->Version1Click();
    ASSERT_TRUE(WaitUntil([this] { return ShownStatusLine() == " upxの実行中..."; }));
    EXPECT_FALSE(view.commandMenuEnabled);
    EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 1);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", ""}));

    view.fileName = "x.exe";
    kelpra->List1Click();  // reached while the menu is disabled
    EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 1);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", ""}));
    EXPECT_FALSE(view.commandMenuEnabled);

    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }));
    EXPECT_TRUE(view.commandMenuEnabled);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", "Ultimate Packer stand-in", "arguments: -V"}));
}

TEST_F(RunTest, StatusTextsOfTheOutcomes)
{
    WriteFile(root / "report.txt", "upx: a.exe: NotPackableException\r\n");
    // A start that fails shows the system's reason under the echo.
    const rules::PackerInvocation command = PackerCommand(programDir / "upx", "a.exe");
    const struct {
        const char* what;
        std::function<void()> arrange;
        const char* status;
        Lines pane;
        bool reason = false;  // the pane then ends with the reason
    } cases[] = {
        {"only standard error", [] { ::setenv("FAKE_UPX_STDERR", "only on standard error", 1); },
         " upxの出力を取得できませんでした。", {">upx -7 a.exe", "", "only on standard error"}},
        {"error exit with a report",
         [this] {
             ::setenv("FAKE_UPX_STDOUT", (root / "report.txt").c_str(), 1);
             ::setenv("FAKE_UPX_STDERR", "noise", 1);
             ::setenv("FAKE_UPX_EXIT", "2", 1);
         },
         " upxはエラーで終了しました（終了コード 2）。", {">upx -7 a.exe", "", "upx: a.exe: NotPackableException", "noise"}},
        {"error exit with standard error only",
         [] {
             ::setenv("FAKE_UPX_STDERR", "upx: a.exe: NotPackedException: not packed by UPX", 1);
             ::setenv("FAKE_UPX_EXIT", "1", 1);
         },
         " upxはエラーで終了しました（終了コード 1）。",
         {">upx -7 a.exe", "", "upx: a.exe: NotPackedException: not packed by UPX"}},
        {"missing packer", [this] { fs::remove(packerFile); },
         " upxの起動に失敗しました。", {">upx -7 a.exe", ""}, true},
        {"packer not executable",
         [this] {
#ifdef _WIN32
             WriteFile(packerFile, "echo hi\r\n");  // no program
#else
             fs::copy_file(fs::path(KELPRA_FIXTURES) / "fake-upx", packerFile);
             fs::permissions(packerFile, fs::perms::owner_read | fs::perms::owner_write);
#endif
         },
         " upxの起動に失敗しました。", {">upx -7 a.exe", ""}, true},
    };
    Show();
    view.fileName = "a.exe";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* var : {"FAKE_UPX_STDOUT", "FAKE_UPX_STDERR", "FAKE_UPX_EXIT"}) ::unsetenv(var);
        c.arrange();
        RunAndWait(&TKelpraMain::Compress1Click);
        EXPECT_EQ(ShownStatusLine(), c.status);
        Lines pane = c.pane;
        if (c.reason) pane.push_back(StartFailureReason(command));
        EXPECT_EQ(PaneLines(), pane);
        EXPECT_TRUE(view.commandMenuEnabled);
        EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 0);
    }
}

// How the packer ended, on the status line and, where it ended abnormally, at the end of
// the pane after all it wrote; each run's end is announced once, in words that stay true.
TEST_F(RunTest, TheEndOfARunTellsHowThePackerEnded)
{
    WriteFile(root / "report.txt", "Packed 1 file.\n");
    const struct {
        const char* what;
        const char* exitCode;
        const char* abnormal;  // the stand-in's signal or exception; nullptr: none
        bool report;
        const char* status;
    } cases[] = {
        {"success", "0", nullptr, true, ""},
        {"exit 1 with a report", "1", nullptr, true, "upxはエラーで終了しました（終了コード 1）。"},
        {"exit 2, nothing on standard output", "2", nullptr, false, "upxはエラーで終了しました（終了コード 2）。"},
        {"exit 3", "3", nullptr, true, "upxはエラーで終了しました（終了コード 3）。"},
        {"exit 0 without a report", "0", nullptr, false, kStatusNoOutput},
#ifdef _WIN32
        {"access violation", "0", "0xC0000005", true, "upxが異常終了しました（例外コード 0xC0000005）。"},
        {"stack overflow before any report", "0", "0xC00000FD", false,
         "upxが異常終了しました（例外コード 0xC00000FD）。"},
#else
        {"killed", "0", "KILL", true, "upxが異常終了しました（シグナル 9 SIGKILL）。"},
        {"crashed before any report", "0", "SEGV", false, "upxが異常終了しました（シグナル 11 SIGSEGV）。"},
#endif
    };
    Show();
    view.fileName = "a.exe";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearStandInVariables();
        ::setenv("FAKE_UPX_EXIT", c.exitCode, 1);
        ::setenv("FAKE_UPX_STDERR", "upx: a.exe: an error line", 1);
        if (c.report) ::setenv("FAKE_UPX_STDOUT", (root / "report.txt").c_str(), 1);
#ifdef _WIN32
        if (c.abnormal) ::setenv("FAKE_UPX_EXCEPTION", c.abnormal, 1);
#else
        if (c.abnormal) ::setenv("FAKE_UPX_SIGNAL", c.abnormal, 1);
#endif
        view.announced.clear();
        RunAndWait(&TKelpraMain::Test1Click);
        EXPECT_EQ(ShownStatusLine(), std::string(" ") + c.status);
        Lines pane{">upx -t a.exe", ""};
        if (c.report) pane.push_back("Packed 1 file.");
        pane.push_back("upx: a.exe: an error line");
        if (c.abnormal) pane.push_back(c.status);
        EXPECT_EQ(PaneLines(), pane);
        EXPECT_EQ(view.announced,
                  (Lines{kStatusRunning, *c.status ? c.status : kAnnounceFinished}));
        EXPECT_TRUE(view.commandMenuEnabled);
    }
}

// Each stream keeps its first MiB; the rest is counted, said at the end of the pane and
// on the status line.
TEST_F(RunTest, CapturesAtMostAMebibyteAndSaysWhatWasLeftOut)
{
    constexpr std::size_t limit = TUPXThread::OutputLimit;
    static_assert(limit == 1024 * 1024);
    const std::string cut = "upxの出力の一部を省略しました。";
    Show();
    const struct {
        std::size_t size;
        const char* status;
        Lines tail;
    } cases[] = {
        {limit, "", {}},
        {limit + 1, "upxの出力の一部を省略しました。", {"（upxの出力の残り 1 バイトを省略しました）"}},
        {100'000'000, "upxの出力の一部を省略しました。", {"（upxの出力の残り 98,951,424 バイトを省略しました）"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ::setenv("FAKE_UPX_FLOOD", std::to_string(c.size).c_str(), 1);
        view.announced.clear();
        RunAndWait(&TKelpraMain::Version1Click);
        EXPECT_EQ(StatusLine(), std::string(" ") + c.status);
        Lines pane{">upx -V", "", std::string(limit, 'x')};
        pane.insert(pane.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(PaneLines(), pane);
        EXPECT_EQ(view.announced.back(), *c.status ? c.status : kAnnounceFinished);
    }
    // Cut, and ended with an error: both said, the error first.
    ::setenv("FAKE_UPX_EXIT", "2", 1);
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(StatusLine(), " upxはエラーで終了しました（終了コード 2）。" + cut);
}

TEST_F(RunTest, CutInsideALineAndACharacter)
{
    // A line, a line break, then a character (three bytes in UTF-8, two in code page 932)
    // cut after its first byte: the limit counts the packer's own bytes.
    constexpr std::size_t limit = TUPXThread::OutputLimit;
    std::string out = std::string(limit - 3, 'a') + "\r\n" + StandInBytes("圧縮");
    WriteFile(root / "out.txt", out);
    ::setenv("FAKE_UPX_STDOUT", (root / "out.txt").c_str(), 1);
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    const std::string left = std::to_string(out.size() - limit);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", std::string(limit - 3, 'a'),
                                  FromStandIn(StandInBytes("圧").substr(0, 1)),
                                  "（upxの出力の残り " + left + " バイトを省略しました）"}));
}

TEST_F(RunTest, OutputLinesFollowTheLineRuleInOneRedraw)
{
    WriteFile(root / "out.txt", std::string("one\r\ntwo\nthree\rfour\n\rfive\0six\r\n", 32));
    ::setenv("FAKE_UPX_STDOUT", (root / "out.txt").c_str(), 1);
    Show();
    const int redrawsAtStart = view.memoRedraws;
    kelpra->Version1Click();
    // The pane is cleared and gets the echo and an empty line in one redraw.
    EXPECT_EQ(view.memoRedraws, redrawsAtStart + 1);
    EXPECT_EQ(view.memo, (Lines{">upx -V", ""}));
    ASSERT_TRUE(WaitUntil([this] { return ShownStatusLine() == " upxの実行中..."; }));
    const int redrawsBefore = view.memoRedraws;
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }));
    EXPECT_EQ(view.memoRedraws, redrawsBefore + 1);
    EXPECT_EQ(view.memo, (Lines{">upx -V", "", "one", "two", "three", "four", "", "five"}));
    // A run's start shows the pane anew; its end only adds to what is shown.
    EXPECT_EQ(view.memoKept, (std::vector<std::size_t>{0, 2}));
}

TEST_F(RunTest, FieldTextReachesThePackerUnchanged)
{
    fs::path record = root / "record.txt";
    ::setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    fs::create_directories(root / "work");
    fs::current_path(root / "work");
    Show();
    view.fileName = "\"my file.exe\" 圧縮.exe -leading.exe ; touch hacked $(touch hacked2) `id` | cat > out";
    view.position = 10;
    RunAndWait(&TKelpraMain::Compress1Click);
    EXPECT_EQ(FromStandIn(ReadFile(record)), (root / "work").string() +
                                    "\n--best\nmy file.exe\n圧縮.exe\n-leading.exe\n;\ntouch\n"
                                    "hacked\n$(touch\nhacked2)\n`id`\n|\ncat\n>\nout\n");
    EXPECT_FALSE(fs::exists(root / "work" / "hacked"));
    EXPECT_FALSE(fs::exists(root / "work" / "hacked2"));
    EXPECT_FALSE(fs::exists(root / "work" / "out"));
}

// A name a pattern matched is a file, never an option: beside a file named "-d", "*" and
// Compress must not decompress everything. The level is always passed, 7 too.
TEST_F(RunTest, ExpandedNamesReachThePackerAsFiles)
{
#ifdef _WIN32
    const std::string here = ".\\";
#else
    const std::string here = "./";
#endif
    fs::path record = root / "record.txt";
    ::setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    fs::create_directories(root / "work");
    for (const char* name : {"b", "-d", "a", "-x.y"}) WriteFile(root / "work" / name, "");
    fs::current_path(root / "work");
    const std::string work = (root / "work").string();
    Show();
    const struct {
        void (TKelpraMain::*handler)();
        const char* field;
        const char* echo;
        std::string received;
    } cases[] = {
        {&TKelpraMain::Compress1Click, "*", ">upx -7 *",
         "-7\n" + here + "-d\n" + here + "-x.y\na\nb\n"},
        {&TKelpraMain::Compress1Click, "-k ?", ">upx -7 -k ?", "-7\n-k\na\nb\n"},
        {&TKelpraMain::Test1Click, "", ">upx -t *.*",
         "-t\n" + here + "-d\n" + here + "-x.y\na\nb\n"},
        {&TKelpraMain::Test1Click, " \t\u3000", ">upx -t *.*",
         "-t\n" + here + "-d\n" + here + "-x.y\na\nb\n"},
        {&TKelpraMain::List1Click, "-*", ">upx -l -*", "-l\n" + here + "-d\n" + here + "-x.y\n"},
#ifdef _WIN32
        // A pattern that matches nothing never goes: the packer's runtime would expand it.
        {&TKelpraMain::Decompress1Click, "\"-d\" b*", ">upx -d \"-d\" b*", "-d\n-d\nb\n"},
#else
        {&TKelpraMain::Decompress1Click, "\"-d\" *.zip", ">upx -d \"-d\" *.zip", "-d\n-d\n*.zip\n"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        fs::remove(record);
        view.fileName = c.field;
        RunAndWait(c.handler);
        EXPECT_EQ(PaneLines().front(), c.echo);
        EXPECT_EQ(FromStandIn(ReadFile(record)), work + "\n" + c.received);
    }
}

// A field of blanks names no file: Compress is refused as for an empty field.
TEST_F(RunTest, CompressWithAFieldOfBlanksIsRefused)
{
    Show();
    for (const char* field : {" ", "\t \t", "\u3000", " \u3000 "}) {
        view.fileName = field;
        view.beeps = 0;
        kelpra->Compress1Click();
        EXPECT_EQ(StatusLine(), " ファイル名を指定してください。") << field;
        EXPECT_EQ(view.beeps, 1) << field;
        EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 0) << field;
    }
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
    EXPECT_EQ(FromStandIn(ReadFile(record)), (root / "work").string() + "\n-t\na.exe\nb.EXE\nREADME\n");
}

class OddProgramFolder : public CoreTest {
protected:
    void SetUp() override { SetUpProgram("圧縮 ツール"); }
};

TEST_F(OddProgramFolder, PackerBesideTheProgramStillRuns)
{
    Show();
    RunAndWait(&TKelpraMain::Help1Click);
    EXPECT_EQ(PaneLines(), (Lines{">upx -h", "", "Ultimate Packer stand-in", "arguments: -h"}));
}

#ifndef _WIN32
// Folders here may hold what Windows folders cannot: quotes, and bytes that are no text.
class LinuxProgramFolder : public CoreTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { SetUpProgram(GetParam()); }
};

TEST_P(LinuxProgramFolder, PackerBesideTheProgramStillRuns)
{
    Show();
    RunAndWait(&TKelpraMain::Help1Click);
    EXPECT_EQ(PaneLines(), (Lines{">upx -h", "", "Ultimate Packer stand-in", "arguments: -h"}));
    EXPECT_EQ(StatusLine(), " ");
}

INSTANTIATE_TEST_SUITE_P(Folders, LinuxProgramFolder,
                         ::testing::Values("say \"hi\"", "\"", "a\\\"b \\", "\"\" x",
                                           "caf\xE9 \xFF\xFE", "x\uEFE9"));
#endif

TEST_F(RunTest, RunEndsWhileAModalBoxIsOpen)
{
    ::setenv("FAKE_UPX_SLEEP", "0.2", 1);
    Show();
    kelpra->Version1Click();
    // The About box's own loop serves the worker's calls until the run is over.
    view.whileModal = [this] { ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; })); };
    kelpra->About1Click();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].caption, "Kelpra");
    EXPECT_EQ(view.boxes[0].text, "Kelpra Version 1.1 (C) 2026 Kelpra developers\n設定ファイル: " +
                                      PathText(programDir / "kelpra.INI"));
    EXPECT_FALSE(view.boxes[0].error);
    EXPECT_EQ(PaneLines().size(), 4u);
    EXPECT_TRUE(view.commandMenuEnabled);
}

TEST_F(RunTest, DestroyedDuringARunTheWorkerLetsGo)
{
    ::setenv("FAKE_UPX_SLEEP", "0.3", 1);
    Show();
    kelpra->Version1Click();
    ASSERT_TRUE(WaitUntil([this] { return ShownStatusLine() == " upxの実行中..."; }));
    const int paints = view.statusPaints;
    const int redraws = view.memoRedraws;
    Destroy();  // the window goes while the packer still runs
    // Let the packer end and the worker try to report; nothing may reach the window, and
    // under AddressSanitizer any touch of the gone window would fail here.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    while (std::chrono::steady_clock::now() < end) queue.Pump(20);
    EXPECT_EQ(view.statusPaints, paints);
    EXPECT_EQ(view.memoRedraws, redraws);
}

}  // namespace
