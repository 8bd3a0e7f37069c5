// What a packer run gives back, the same on every system: the first bytes of standard
// output up to the limit, and apart from them the first bytes of standard error up to the
// same limit, with the count of all that came and how the packer ended; why a packer could
// not start; a packer that neither waits for what it started nor needs its reader; the
// stop. Each system's fixture (packer_fixture.h in its folder) supplies the stand-in
// packer and what differs there.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "packer_fixture.h"

namespace {

TEST_F(PackerProcessTest, CapturesTheReport)
{
    EXPECT_EQ(Run(" -V"), (Result{true, "Ultimate Packer stand-in\narguments: -V\n", ""}));
}

TEST_F(PackerProcessTest, AFloodEndsAndKeepsTheLimit)
{
    SetVariable("FAKE_UPX_FLOOD", kFloodBytes);
    EXPECT_EQ(Run(" -d big.exe"), (Result{true, std::string(kLimit, 'x'), ""}));
}

// Each refusal says why, in the system's own words, and leaves nothing open; a wait after
// it has no end to tell. A start at the edge of what the system allows still starts.
TEST_F(PackerProcessTest, UnstartablePackersFailWithTheirReasonAndLeaveNothingOpen)
{
    const std::string record = ScratchPath("record.txt");
    SetVariable("FAKE_UPX_RECORD", record);
    const std::vector<Unstartable> cases = UnstartableCases();
    const std::size_t openBefore = OpenCount();
    for (const Unstartable& c : cases) {
        SCOPED_TRACE(c.what);
        platform::PackerProcess process;
        EXPECT_FALSE(process.Start(testing_support::Invocation(c.program, c.arguments)));
        EXPECT_NE(process.StartError(), 0);
        if (c.error != 0) {
            EXPECT_EQ(process.StartError(), c.error);
        }
        // The system's own words, whole: with the program in place of "%1", no error number
        // in place of words, no line break after them.
        const std::string reason = process.StartErrorText();
        EXPECT_NE(reason, "");
        EXPECT_EQ(reason.find("%1"), std::string::npos) << reason;
        EXPECT_NE(reason.rfind("Error ", 0), 0u) << reason;
        EXPECT_NE(reason.back(), '\n') << reason;
        if (!c.reason.empty()) {
            EXPECT_EQ(reason, c.reason);
        }
        EXPECT_EQ(OpenCount(), openBefore);
        std::string output, errors;
        EXPECT_EQ(process.WaitForEnd(output, errors, kLimit).way, platform::PackerEnd::Way::Unknown);
    }
    EXPECT_FALSE(Exists(record));

    platform::PackerProcess started;
    ASSERT_TRUE(started.Start(Command(LongestStartableArguments()))) << started.StartErrorText();
    EXPECT_EQ(started.StartError(), 0);
    EXPECT_EQ(started.StartErrorText(), "");
    std::string output, errors;
    started.WaitForEnd(output, errors, kLimit);
    EXPECT_EQ(AwaitLines(record, 2).size(), 2u) << "the arguments did not reach the packer";
}

// The reports hand over each kept byte of standard output once, in its order: together the
// first bytes of the output, where the rest, come after the last report, begins.
TEST_F(PackerProcessTest, EachReportCarriesOnlyTheOutputKeptSinceTheLast)
{
    SetVariable("FAKE_UPX_TRICKLE", "12");
    platform::PackerProcess process;
    ASSERT_TRUE(process.Start(Command("a.exe")));
    std::string reported;
    int reports = 0;
    std::string output, errors;
    const platform::PackerEnd end = process.WaitForEnd(output, errors, kLimit,
        [&](std::string_view fresh, const std::optional<rules::PackerProgress>&) {
            ++reports;
            reported += fresh;
        });
    std::string expected;
    for (int i = 1; i <= 12; ++i) expected += "trickle " + std::to_string(i) + "\n";
    EXPECT_EQ(output, expected);
    EXPECT_GE(reports, 1) << "the time going was never told";
    ASSERT_LE(end.outputReported, output.size());
    EXPECT_EQ(reported, output.substr(0, end.outputReported));
    if (kReportsCarryOutput) {
        EXPECT_GT(reports, 2);
        EXPECT_GT(end.outputReported, 0u);
    }
}

// The lingering helper holds both pipes, standard output and standard error.
TEST_F(PackerProcessTest, ReturnsWhenThePackerEndsEvenIfAGrandchildHoldsThePipes)
{
    const std::string pidFile = ScratchPath("linger.pid");
    SetVariable("FAKE_UPX_LINGER", "5");
    SetVariable("FAKE_UPX_LINGER_PIDFILE", pidFile);
    PrintBytes(std::string("done") + kLineBreak);

    EXPECT_EQ(Run(" a.exe"), (Result{true, std::string("done") + kLineBreak, ""}));

    const unsigned long grandchild = std::strtoul(ReadBytes(pidFile).c_str(), nullptr, 10);
    ASSERT_GT(grandchild, 0u);
    EXPECT_TRUE(Runs(grandchild)) << "WaitForEnd waited for the grandchild";
    EndProcess(grandchild);
}

TEST_F(PackerProcessTest, LeavingWithoutWaitingNeitherKillsThePackerNorKeepsWhatItOpened)
{
    const std::string record = ScratchPath("record.txt");
    SetVariable("FAKE_UPX_SLEEP", "0.3");
    SetVariable("FAKE_UPX_RECORD", record);
    const std::size_t openBefore = OpenCount();
    {
        platform::PackerProcess process;
        ASSERT_TRUE(process.Start(Command("a.exe")));
    }
    EXPECT_EQ(OpenCount(), openBefore);
    // The packer goes on and records its arguments after its sleep.
    EXPECT_EQ(AwaitLines(record, 2).size(), 2u);
}

// The reader may go away during a run (the window closed). The packer's writes must then
// fail and the packer carry on to its end: it holds no read end of its own that would keep
// the pipe open and let it block on a full one forever, nor is it ended for writing there.
TEST_F(PackerProcessTest, PackerOutlivesItsReader)
{
    const std::string end = ScratchPath("end.txt");
    SetVariable("FAKE_UPX_TRICKLE", "3");
    SetVariable("FAKE_UPX_FLOOD", "1000000");
    SetVariable("FAKE_UPX_END", end);
    {
        platform::PackerProcess process;
        ASSERT_TRUE(process.Start(Command("a.exe")));
    }  // the reader goes away while the packer writes
    const std::vector<std::string> lines = AwaitLines(end, 2);
    ASSERT_EQ(lines.size(), 2u) << "the packer did not reach its end";
    EXPECT_EQ(lines[0], "end");
    // At least one write met the missing reader, and the packer carried on.
    EXPECT_GE(std::atoi(lines[1].c_str()), 1);
}

// This program's standard input made a pipe holding text, for a while.
class OurInputHolds {
public:
    explicit OurInputHolds(const std::string& text)
    {
#ifdef _WIN32
        saved_ = GetStdHandle(STD_INPUT_HANDLE);
        HANDLE write = nullptr;
        if (!CreatePipe(&read_, &write, nullptr, 0)) return;
        DWORD n = 0;
        WriteFile(write, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
        CloseHandle(write);
        SetStdHandle(STD_INPUT_HANDLE, read_);
#else
        saved_ = dup(STDIN_FILENO);
        int ends[2];
        if (pipe(ends) != 0) return;
        [[maybe_unused]] const ssize_t n = write(ends[1], text.data(), text.size());
        close(ends[1]);
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]);
#endif
    }
    ~OurInputHolds()
    {
#ifdef _WIN32
        SetStdHandle(STD_INPUT_HANDLE, saved_);
        if (read_ != nullptr) CloseHandle(read_);
#else
        if (saved_ >= 0) {
            dup2(saved_, STDIN_FILENO);
            close(saved_);
        }
#endif
    }
    OurInputHolds(const OurInputHolds&) = delete;
    OurInputHolds& operator=(const OurInputHolds&) = delete;

private:
#ifdef _WIN32
    HANDLE saved_ = nullptr;
    HANDLE read_ = nullptr;
#else
    int saved_ = -1;
#endif
};

// The packer's standard input is the null device, never this program's own (from a
// terminal there the packer prints its help and licence to standard error): what ours
// holds never reaches it.
TEST_F(PackerProcessTest, StandardInputIsTheNullDevice)
{
    OurInputHolds typed("typed by the user\n");
    const std::string input = ScratchFile("input.txt", "not read");
    SetVariable("FAKE_UPX_INPUT", input);
    EXPECT_TRUE(Run(" -V").gotOutput);
    EXPECT_EQ(ReadBytes(input), "");
}

TEST_F(PackerProcessTest, KeepsTheFirstBytesUpToTheLimit)
{
    // Japanese text so that the cut at 4000 falls inside a character; sizes beyond the
    // pipe's capacity show that the packer is drained while it runs. The limit counts the
    // packer's own bytes.
    std::string text;
    while (text.size() < 300000) text += StandInBytes("圧縮しました: file.exe\n");
    for (const std::size_t size : {std::size_t{1}, kLimit - 1, kLimit, kLimit + 1,
                                   std::size_t{70000}, std::size_t{300000}}) {
        PrintBytes(text.substr(0, size));
        EXPECT_EQ(Run(" -l a.exe"),
                  (Result{true, FromStandIn(text.substr(0, std::min(size, kLimit))), ""}))
            << size;
    }
}

TEST_F(PackerProcessTest, StandardErrorComesApartAndOnlyStandardOutputCountsAsOutput)
{
    struct Case {
        const char* what;
        const char* stdoutBytes;  // nullptr: none set
        const char* stderrText;   // nullptr: none set
        const char* exitCode;
        Result expected;
    };
    const std::vector<Case> cases = {
        {"nothing written", "", nullptr, "0", {false, "", ""}},
        {"only standard error", nullptr, "upx: a.exe: NotPackableException", "2",
         {false, "", "upx: a.exe: NotPackableException\n"}},
        {"report and standard error", "report line\n", "upx: a.exe: warning", "0",
         {true, "report line\n", "upx: a.exe: warning\n"}},
        // No line end at the end of the output: the two streams still do not run together.
        {"unfinished report and standard error", "Packed 1 file", "upx: b.exe: IOException",
         "1", {true, "Packed 1 file", "upx: b.exe: IOException\n"}},
        {"error exit with a report", "upx: broken.exe: CantPackException\n\nPacked 0 files.\n",
         nullptr, "1", {true, "upx: broken.exe: CantPackException\n\nPacked 0 files.\n", ""}},
    };
    for (const Case& c : cases) {
        ClearStandInVariables();
        if (c.stdoutBytes != nullptr) PrintBytes(c.stdoutBytes);
        if (c.stderrText != nullptr) SetVariable("FAKE_UPX_STDERR", c.stderrText);
        SetVariable("FAKE_UPX_EXIT", c.exitCode);
        EXPECT_EQ(Run(" a.exe"), c.expected) << c.what;
    }
}

// Each stream keeps its own first bytes. The packer floods standard output first, then
// writes more to standard error than its pipe holds, then writes to standard output again:
// a reader that waited for the end of either stream before reading the other would leave
// the packer blocked for ever.
TEST_F(PackerProcessTest, EachStreamKeepsItsOwnFirstBytesAndNeitherBlocks)
{
    std::string text;
    while (text.size() < kLongestVariable) {
        text += "upx: a.exe: AlreadyPackedException: already packed by UPX\n";
    }
    for (const std::size_t size : {kLimit - 1, kLimit, kLongestVariable}) {
        SCOPED_TRACE(size);
        ClearStandInVariables();
        SetVariable("FAKE_UPX_FLOOD", "1000000");
        SetVariable("FAKE_UPX_STDERR", text.substr(0, size));  // the stand-in adds "\n"
        SetVariable("FAKE_UPX_TRICKLE", "1");
        const std::string errors = text.substr(0, size) + "\n";
        EXPECT_EQ(Run(" a.exe"),
                  (Result{true, std::string(kLimit, 'x'), errors.substr(0, kLimit)}));
    }
}

// Its exit status and the whole count of each stream, whatever was kept.
TEST_F(PackerProcessTest, ReportsHowThePackerEndedAndHowMuchCame)
{
    const struct {
        const char* exitCode;
        const char* flood;
        const char* stderrText;
        std::size_t outputBytes, errorBytes;
    } cases[] = {
        {"0", "10", "", 10, 0},
        {"1", "0", "upx: a.exe: IOException", 0, 24},
        {"2", "70000", "upx: a.exe: NotPackedException", 70000, 31},
        {"3", "0", nullptr, 0, 0},
        {"255", "4001", nullptr, 4001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        ClearStandInVariables();
        SetVariable("FAKE_UPX_EXIT", c.exitCode);
        SetVariable("FAKE_UPX_FLOOD", c.flood);
        if (c.stderrText != nullptr) SetVariable("FAKE_UPX_STDERR", c.stderrText);
        platform::PackerEnd end;
        const Result result = Run(" a.exe", &end);
        EXPECT_EQ(end.way, platform::PackerEnd::Way::Exited);
        EXPECT_EQ(end.code, std::stoul(c.exitCode));
        EXPECT_EQ(end.outputBytes, c.outputBytes);
        EXPECT_EQ(end.errorBytes, c.errorBytes);
        EXPECT_EQ(result.output.size(), std::min(c.outputBytes, kLimit));
    }
}

// A stop from another thread while the run waits ends the packer and the helper it
// started (Linux: a process of its group; Windows: of its job): the run ends as stopped,
// with what the packer wrote before; a stop asked for again, or after the end, changes
// nothing.
TEST_F(PackerProcessTest, StopEndsThePackerAndWhatItStartedFromAnotherThread)
{
    const std::string pidFile = ScratchFile("linger.pid", "");
    const std::string endFile = ScratchFile("end.txt", "");
    SetVariable("FAKE_UPX_LINGER", "60");
    SetVariable("FAKE_UPX_LINGER_PIDFILE", pidFile);
    SetVariable("FAKE_UPX_TRICKLE", "600");
    SetVariable("FAKE_UPX_END", endFile);
    platform::PackerProcess process;
    ASSERT_TRUE(process.Start(Command("a.exe")));
    std::thread stopper([&] {
        // Once the helper is there and the packer has written a line.
        for (int i = 0; i < 500 && ReadBytes(pidFile).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        process.Stop();
        process.Stop();
    });
    std::string output, errors;
    const platform::PackerEnd end = process.WaitForEnd(output, errors, kLimit);
    stopper.join();
    process.Stop();

    EXPECT_TRUE(end.stopped);
    EXPECT_FALSE(end.way == platform::PackerEnd::Way::Exited && end.code == 0);
    EXPECT_EQ(output.substr(0, 10), "trickle 1\n");
    EXPECT_TRUE(ReadBytes(endFile).empty()) << "the packer ran to its end";
    const unsigned long helper = std::strtoul(ReadBytes(pidFile).c_str(), nullptr, 10);
    ASSERT_GT(helper, 0u);
    EXPECT_TRUE(EndsSoon(helper)) << "the packer's helper outlived the stop";
}

// A stop asked for before the packer exists ends it as soon as it does: it never gets to
// its work.
TEST_F(PackerProcessTest, StopBeforeStartEndsThePackerAtOnce)
{
    const std::string record = ScratchFile("record.txt", "");
    SetVariable("FAKE_UPX_SLEEP", "30");
    SetVariable("FAKE_UPX_RECORD", record);
    platform::PackerProcess process;
    process.Stop();
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(process.Start(Command("a.exe")));
    std::string output, errors;
    const platform::PackerEnd end = process.WaitForEnd(output, errors, kLimit);
    EXPECT_TRUE(end.stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
    EXPECT_TRUE(ReadBytes(record).empty());
}

// A stop with a check holds the packer still and asks the check with the files it has
// open, and ends it once the check says yes, giving those files back; the stand-in holds
// its file and the result it writes. A check that never says yes lets the packer go on
// between its questions and ends it after the grace, with no files given.
TEST_F(PackerProcessTest, AStopWithACheckEndsThePackerOnlyWhenTheCheckSaysSo)
{
    const std::string file = ScratchFile("a.exe", "MZ bytes");
    const std::string ready = ScratchFile("ready", "");
    const std::string result = file.substr(0, file.size() - 4) + ".upx";
    SetVariable("FAKE_UPX_PACK", "1");
    SetVariable("FAKE_UPX_PACK_READY", ready);
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "the check says yes" : "the check never says yes");
        std::remove(ready.c_str());
        std::remove(result.c_str());
        platform::PackerProcess process;
        int asked = 0;
        std::vector<rules::HeldFile> seen;
        process.SetStopCheck([&](const std::vector<rules::HeldFile>& held) {
            ++asked;
            seen = held;
            return yes;
        });
        ASSERT_TRUE(process.Start(Command(file)));
        std::thread stopper([&] {
            for (int i = 0; i < 1000 && ReadBytes(ready).empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            process.Stop();
        });
        const auto begin = std::chrono::steady_clock::now();
        std::string output, errors;
        const platform::PackerEnd end = process.WaitForEnd(output, errors, kLimit);
        const auto took = std::chrono::steady_clock::now() - begin;
        stopper.join();
        EXPECT_TRUE(end.stopped);
        const auto writing = std::count_if(seen.begin(), seen.end(), [](const rules::HeldFile& f) { return f.writing; });
        EXPECT_EQ(writing, 1) << "the result, held for writing";
        if (yes) {
            EXPECT_EQ(asked, 1);
            ASSERT_TRUE(end.heldAtStop.has_value());
            EXPECT_EQ(end.heldAtStop->size(), seen.size());
        } else {
            EXPECT_GT(asked, 10);
            EXPECT_FALSE(end.heldAtStop.has_value());
            EXPECT_GE(took, std::chrono::milliseconds(platform::PackerProcess::kStopGraceMs));
        }
    }
}

}  // namespace
