// The packer worker on its own: what it reports, and where, with no window behind it.

#include "harness.h"

#include "core/UPXThrd.h"
#include "start_failure.h"

namespace {

class WorkerTest : public CoreTest {
protected:
    struct Report {
        Lines statuses;
        bool terminated = false;
        std::size_t statusesAtEnd = 0;  // how many had come when the end came
        std::string output;
        std::string errors;
        std::string startError;
        bool allInUiThread = true;
        platform::PackerEnd end;
    };

    // The packer with these arguments.
    rules::PackerInvocation Command(const std::string& arguments) const
    {
        return PackerCommand(packerFile, arguments);
    }

    // Runs one worker to its end, serving its hand-overs on this (the UI) thread.
    Report Run(const std::string& arguments) { return Run(std::vector<std::string>{arguments}); }
    // The same for a command of several runs, one after another; `stop`: a stop asked for
    // half a second after the start.
    Report Run(const std::vector<std::string>& runs, bool stop = false)
    {
        gate = core::UiGate::Open([this](std::function<void()> call) { queue.Post(std::move(call)); });
        auto report = std::make_shared<Report>();
        const auto ui = std::this_thread::get_id();
        std::vector<rules::PackerInvocation> commands;
        for (const std::string& arguments : runs) commands.push_back(Command(arguments));
        TUPXThread* worker = new TUPXThread(
            commands, gate,
            [report, ui](int Index, const std::string& Text) {
                report->allInUiThread &= std::this_thread::get_id() == ui;
                report->statuses.push_back(std::to_string(Index) + ":" + Text);
            },
            [report, ui](TUPXThread* Sender) {
                report->allInUiThread &= std::this_thread::get_id() == ui;
                report->terminated = true;
                report->statusesAtEnd = report->statuses.size();
                report->output = Sender->GetOutput();
                report->errors = Sender->GetErrorOutput();
                report->startError = Sender->GetStartError();
                report->end = Sender->GetEnd();
            });
        if (stop) {
            WaitUntil([] { return false; }, 500);
            worker->Stop();
        }
        EXPECT_TRUE(WaitUntil([&] { return report->terminated; })) << "the run never ended";
        return *report;
    }

};

TEST_F(WorkerTest, ReportsProgressThenHandsOverTheOutput)
{
    const Report report = Run(" -V");
    EXPECT_EQ(report.statuses, (Lines{std::string("0:") + kStatusRunning, "0:"}));
    // The window words its end from the status line: the end's status comes first.
    EXPECT_EQ(report.statusesAtEnd, 2u);
    EXPECT_EQ(report.output, "Ultimate Packer stand-in\narguments: -V\n");
    EXPECT_EQ(report.errors, "");
    EXPECT_EQ(report.startError, "");
    EXPECT_TRUE(report.allInUiThread);
}

TEST_F(WorkerTest, HandsOverStandardErrorApart)
{
    ::setenv("FAKE_UPX_STDERR", "upx: a.exe: NotPackedException: not packed by UPX", 1);
    const Report report = Run(" -t a.exe");
    EXPECT_EQ(report.statuses,
              (Lines{std::string("0:") + kStatusRunning, std::string("0:") + kStatusNoOutput}));
    EXPECT_EQ(report.output, "");
    EXPECT_EQ(report.errors, "upx: a.exe: NotPackedException: not packed by UPX\n");
    EXPECT_EQ(report.startError, "");
}

TEST_F(WorkerTest, APackerThatCannotStartEndsTheRunAllTheSame)
{
    fs::remove(packerFile);
    const Report report = Run(" -V");
    EXPECT_EQ(report.statuses, (Lines{std::string("0:") + kStatusStartFailed}));
    EXPECT_TRUE(report.terminated);
    EXPECT_EQ(report.output, "");
    EXPECT_EQ(report.startError, StartFailureReason(Command("-V")));
    EXPECT_TRUE(report.allInUiThread);
}

// Where threads are kept from run to run: runs one after another each get one, and a run
// still going holds up no other.
TEST_F(WorkerTest, ARunStillGoingHoldsUpNoOther)
{
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Run(" -V").output, "Ultimate Packer stand-in\narguments: -V\n");

    ::setenv("FAKE_UPX_SLEEP", "2", 1);
    auto slowGate = core::UiGate::Open([this](std::function<void()> call) { queue.Post(std::move(call)); });
    auto slowStarted = std::make_shared<bool>(false);
    auto slowEnded = std::make_shared<bool>(false);
    new TUPXThread(Command("-V"), slowGate,
                   [slowStarted](int, const std::string&) { *slowStarted = true; },
                   [slowEnded](TUPXThread*) { *slowEnded = true; });
    ASSERT_TRUE(WaitUntil([&] { return *slowStarted; }));
    ::unsetenv("FAKE_UPX_SLEEP");

    const Report report = Run(" -l a.exe");
    EXPECT_EQ(report.output, "Ultimate Packer stand-in\narguments: -l a.exe\n");
    EXPECT_FALSE(*slowEnded) << "the second run waited for the first";
    EXPECT_TRUE(WaitUntil([&] { return *slowEnded; })) << "the first run never ended";
}

TEST_F(WorkerTest, AClosedGateLetsTheWorkerGoWithoutReporting)
{
    ::setenv("FAKE_UPX_SLEEP", "1", 1);
    gate = core::UiGate::Open([this](std::function<void()> call) { queue.Post(std::move(call)); });
    auto reports = std::make_shared<int>(0);
    new TUPXThread(Command("-V"), gate,
                   [reports](int, const std::string&) { ++*reports; },
                   [reports](TUPXThread*) { ++*reports; });
    gate->Close();
    // Long enough for the stand-in's second to pass and the worker to end.
    for (int i = 0; i < 200; ++i) queue.Pump(10);
    EXPECT_EQ(*reports, 0);
}

TEST(RunningStatusText, TimeProgressAndCount)
{
    using rules::PackerProgress;
    using Position = platform::PackerFilePosition;
    const struct {
        long long seconds;
        std::optional<PackerProgress> progress;
        std::string text;
        std::optional<Position> position = std::nullopt;
    } cases[] = {
        {0, std::nullopt, "upxの実行中..."},
        {1, std::nullopt, "upxの実行中... 0:01"},
        {59, std::nullopt, "upxの実行中... 0:59"},
        {754, std::nullopt, "upxの実行中... 12:34"},
        {3600 + 62, std::nullopt, "upxの実行中... 1:01:02"},
        {12, PackerProgress{"bigtest", 3, 9, 31, 50}, "upxの実行中... 0:12  bigtest  パス 3/9  62%"},
        {12, PackerProgress{"", 2, 9, 52, 52}, "upxの実行中... 0:12  パス 2/9  100%"},
        {0, PackerProgress{"a b", 1, 8, 0, 0}, "upxの実行中... 0:00  a b  パス 1/8"},
        {7, PackerProgress{"h.exe", 0, 0, 29, 58}, "upxの実行中... 0:07  h.exe  50%"},
        // Windows: the count alone; none in the first second.
        {12, std::nullopt, "upxの実行中... 0:12  b3.exe  3/5", Position{"b3.exe", 3, 5}},
        {0, std::nullopt, "upxの実行中...", Position{"b3.exe", 3, 5}},
        // Linux: the count joins the progress of the same file; a name left out of the
        // frame is the count's.
        {12, PackerProgress{"b3", 2, 9, 26, 52}, "upxの実行中... 0:12  b3  3/5  パス 2/9  50%", Position{"b3", 3, 5}},
        {12, PackerProgress{"", 2, 9, 26, 52}, "upxの実行中... 0:12  " + std::string(31, 'n') + "  3/5  パス 2/9  50%",
         Position{std::string(31, 'n'), 3, 5}},
        {12, PackerProgress{"b4", 1, 8, 0, 52}, "upxの実行中... 0:12  b4  パス 1/8  0%", Position{"b3", 3, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::RunningStatusText(c.seconds, c.progress, c.position), c.text) << c.text;
}

}  // namespace

namespace {

// Runs one after another, as a command whose names need more than one line has them: one
// run to the window, the output of each in turn, the end the worst.
TEST_F(WorkerTest, SeveralRunsGoOneAfterAnotherAsOne)
{
    const Report report = Run({" -t a.exe", " -t b.exe", " -t c.exe"});
    EXPECT_EQ(report.statuses, (Lines{std::string("0:") + kStatusRunning, "0:"}));
    EXPECT_EQ(report.output,
              "Ultimate Packer stand-in\narguments: -t a.exe\n"
              "Ultimate Packer stand-in\narguments: -t b.exe\n"
              "Ultimate Packer stand-in\narguments: -t c.exe\n");
    EXPECT_EQ(report.end.way, platform::PackerEnd::Way::Exited);
    EXPECT_EQ(report.end.code, 0u);
    EXPECT_EQ(report.end.outputBytes, report.output.size());
}

// A stop ends the run going and skips those still to come: three runs of 30 s end at once.
TEST_F(WorkerTest, AStopEndsEveryRunStillToCome)
{
    ::setenv("FAKE_UPX_SLEEP", "30", 1);
    const auto started = std::chrono::steady_clock::now();
    const Report report = Run({" -t a.exe", " -t b.exe", " -t c.exe"}, true);
    ::unsetenv("FAKE_UPX_SLEEP");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_TRUE(report.end.stopped);
    EXPECT_EQ(report.statuses.back(), std::string("0:") + core::kStatusStopped);
}

TEST(CombinedEnd, TheWorstWayAndTheBytesOfAll)
{
    using Way = platform::PackerEnd::Way;
    auto end = [](Way way, unsigned long code, std::size_t out = 1, bool stopped = false) {
        platform::PackerEnd e;
        e.way = way;
        e.code = code;
        e.outputBytes = out;
        e.errorBytes = 2 * out;
        e.stopped = stopped;
        return e;
    };
    const struct {
        platform::PackerEnd a, b;
        Way way;
        unsigned long code;
        bool stopped;
    } cases[] = {
        {{}, end(Way::Exited, 0), Way::Exited, 0, false},
        {end(Way::Exited, 0), end(Way::Exited, 2), Way::Exited, 2, false},
        {end(Way::Exited, 2), end(Way::Exited, 1), Way::Exited, 2, false},
        {end(Way::Exited, 1), end(Way::Exited, 0), Way::Exited, 1, false},
        {end(Way::Signal, 9), end(Way::Exited, 2), Way::Signal, 9, false},
        {end(Way::Exited, 2), end(Way::Exception, 0xC0000005), Way::Exception, 0xC0000005, false},
        {end(Way::Exited, 0), end(Way::Exited, 1223, 1, true), Way::Exited, 1223, true},
    };
    for (const auto& c : cases) {
        const platform::PackerEnd combined = core::CombinedEnd(c.a, c.b);
        EXPECT_EQ(combined.way, c.way);
        EXPECT_EQ(combined.code, c.code);
        EXPECT_EQ(combined.stopped, c.stopped);
        EXPECT_EQ(combined.outputBytes, c.a.outputBytes + c.b.outputBytes);
        EXPECT_EQ(combined.errorBytes, c.a.errorBytes + c.b.errorBytes);
    }
}

}  // namespace
