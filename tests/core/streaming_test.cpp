// A run as it goes: the output's lines reach the pane as the packer prints them, and the
// status line tells the time gone by and the packer's progress without being heard.

#include "harness.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/UPXThrd.h"

namespace {

class StreamingTest : public CoreTest {
protected:
    // The stand-in copies a FIFO to its standard output: the test writes what it prints,
    // when it likes. Opened once the stand-in reads it.
    int OpenPackerOutput()
    {
        const fs::path fifo = root / "out.fifo";
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        ::setenv("FAKE_UPX_STDOUT", fifo.c_str(), 1);
        Show();
        view.fileName = "a.exe";
        kelpra->Compress1Click();
        return ::open(fifo.c_str(), O_WRONLY);
    }
    static void Print(int fd, const std::string& bytes)
    {
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    bool PaneHas(const std::string& line) const
    {
        const Lines pane = PaneLines();
        return std::find(pane.begin(), pane.end(), line) != pane.end();
    }
};

TEST_F(StreamingTest, EachLineReachesThePaneWhenPrinted)
{
    const int fd = OpenPackerOutput();
    ASSERT_GE(fd, 0);
    Print(fd, "first line\n");
    // In the pane while the packer still runs, before it prints the next.
    ASSERT_TRUE(WaitUntil([this] { return PaneHas("first line"); }));
    EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 1);
    EXPECT_EQ(view.memo, (Lines{">upx -7 a.exe", "", "first line"}));
    EXPECT_FALSE(view.commandMenuEnabled);
    // The time goes on on the status line, once a second.
    ASSERT_TRUE(WaitUntil([this] { return ShownStatusLine() == " upxの実行中... 0:01"; }));
    Print(fd, "second line\nunfinished");
    ::close(fd);
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }));
    EXPECT_EQ(view.memo, (Lines{">upx -7 a.exe", "", "first line", "second line", "unfinished"}));
    EXPECT_EQ(ShownStatusLine(), " ");
    // The start and the end are heard; nothing in between.
    EXPECT_EQ(view.announced, (Lines{"upxの実行中...", "upxの実行が終わりました。"}));
}

// A frame as the packer draws it for a file: 78 bytes after its CR, the bar filling them.
std::string Frame(const std::string& name, const std::string& pass, int filled, const std::string& ratio)
{
    const std::string front = "\r" + name + "  " + (pass.empty() ? "" : pass + "  ") + "[";
    const std::string back = "]" + ratio + "%  | ";
    const std::size_t cells = 79 - front.size() - back.size();
    return front + std::string(filled, '*') + std::string(cells - filled, '.') + back;
}

TEST_F(StreamingTest, TheStatusLineTellsTheProgressDrawn)
{
    // The file, in a folder of the test's own, and the temporary file the packer is to
    // write for it.
    fs::current_path(root);
    WriteFile(root / "a.exe", "program");
    const int fd = OpenPackerOutput();
    ASSERT_GE(fd, 0);
    const std::string banner = "\x1b[0m\x1b[0m        File size         Ratio      Format      Name\n";
    Print(fd, banner + Frame("a.exe", "1/9", 0, "  100.0") + Frame("a.exe", "3/9", 21, "   61.3"));
    const auto shows = [this](const std::string& end) {
        const std::string line = ShownStatusLine();
        return line.starts_with(" upxの実行中... 0:0") && line.ends_with(end);
    };
    ASSERT_TRUE(WaitUntil([&] { return shows("  a.exe  パス 3/9  40%"); })) << ShownStatusLine();
    // Its temporary file there: which file of how many joins the progress.
    WriteFile(root / "a.upx", "");
    Print(fd, Frame("a.exe", "4/9", 52, "   40.0"));
    ASSERT_TRUE(WaitUntil([&] { return shows("  a.exe  1/1  パス 4/9  100%"); })) << ShownStatusLine();
    // A frame without a pass (a PE file).
    Print(fd, Frame("a.exe", "", 29, "   40.0"));
    ASSERT_TRUE(WaitUntil([&] { return shows("  a.exe  1/1  50%"); })) << ShownStatusLine();
    fs::remove(root / "a.upx");
    // The file's line cleared and its result printed: no progress again.
    Print(fd, "\r" + std::string(79, ' ') + "\r    151344 ->     73172   48.35%   linux/amd64   a.exe\n");
    ASSERT_TRUE(WaitUntil([this] { return PaneHas("    151344 ->     73172   48.35%   linux/amd64   a.exe"); }));
    EXPECT_EQ(ShownStatusLine().find("%"), std::string::npos) << ShownStatusLine();
    Print(fd, "\nPacked 1 file.\n");
    ::close(fd);
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }));
    // What a pipe run gives: no codes, frames nor clearing.
    EXPECT_EQ(view.memo, (Lines{">upx -7 a.exe", "", "        File size         Ratio      Format      Name",
                                "    151344 ->     73172   48.35%   linux/amd64   a.exe", "", "Packed 1 file."}));
    EXPECT_EQ(view.announced, (Lines{"upxの実行中...", "upxの実行が終わりました。"}));
}

}  // namespace
