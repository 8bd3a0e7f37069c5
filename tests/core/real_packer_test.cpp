// The real packer (UPX 4.2.3, from $KELPRA_PACKER_DIR, else ../shared/packer beside the
// sources) writes to a terminal here: for every command and level, the pane ends with what
// a run with its output to a pipe gives, byte for byte. Skipped where it is absent.

#include "harness.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include "rules/output_lines.h"
#include "../support/real_packer.h"

extern char** environ;

namespace {

// What the pane gets from a run with both streams to pipes, as the program took it
// before: the output's lines, then the error lines.
Lines PipeRun(const fs::path& packer, const std::vector<std::string>& args, const fs::path& dir)
{
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {"no pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<char*> argv{const_cast<char*>(packer.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, packer.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    std::string text[2];
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    for (int open = 2; spawned == 0 && open > 0;) {
        ::poll(fds, 2, -1);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                text[i].append(buffer, static_cast<std::size_t>(n));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    if (spawned == 0) ::waitpid(pid, nullptr, 0);
    Lines lines = rules::SplitLines(text[0]);
    for (std::string& line : rules::SplitLines(text[1])) lines.push_back(std::move(line));
    return lines;
}

class RealPackerTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        if (!fs::exists(RealPacker())) GTEST_SKIP() << "no real packer at " << RealPacker();
        fs::remove(packerFile);
        fs::copy_file(RealPacker(), packerFile);
        // A program to pack, one packed already, one too small to pack.
        sample = root / "sample";
        fs::create_directories(sample);
        fs::copy_file("/bin/ls", sample / "prog");
        fs::copy_file("/bin/ls", sample / "packed");
        WriteFile(sample / "tiny", "hello");
        PipeRun(packerFile, {"-q", "packed"}, sample);
        Show();
    }
    // A fresh copy of the files in a folder of its own.
    fs::path Copy(const std::string& name)
    {
        const fs::path dir = root / name;
        fs::remove_all(dir);
        fs::copy(sample, dir);
        return dir;
    }
    fs::path sample;
};

TEST_F(RealPackerTest, ThePaneEndsAsAPipeRunGivesIt)
{
    const struct {
        std::string field;
        int position;
        void (TKelpraMain::*command)();
        std::vector<std::string> args;  // as the packer gets them
    } cases[] = {
        {"prog packed tiny missing", 1, &TKelpraMain::Compress1Click, {"-1", "prog", "packed", "tiny", "missing"}},
        {"prog", 2, &TKelpraMain::Compress1Click, {"-2", "prog"}},
        {"prog", 3, &TKelpraMain::Compress1Click, {"-3", "prog"}},
        {"prog", 4, &TKelpraMain::Compress1Click, {"-4", "prog"}},
        {"prog", 5, &TKelpraMain::Compress1Click, {"-5", "prog"}},
        {"prog", 6, &TKelpraMain::Compress1Click, {"-6", "prog"}},
        {"prog packed", 7, &TKelpraMain::Compress1Click, {"-7", "prog", "packed"}},
        {"prog", 8, &TKelpraMain::Compress1Click, {"-8", "prog"}},
        {"prog", 9, &TKelpraMain::Compress1Click, {"-9", "prog"}},
        {"prog", 10, &TKelpraMain::Compress1Click, {"--best", "prog"}},
        {"packed prog", 7, &TKelpraMain::Decompress1Click, {"-d", "packed", "prog"}},
        {"packed prog", 7, &TKelpraMain::Test1Click, {"-t", "packed", "prog"}},
        {"packed prog", 7, &TKelpraMain::List1Click, {"-l", "packed", "prog"}},
        {"", 7, &TKelpraMain::License1Click, {"-L"}},
        {"", 7, &TKelpraMain::Help1Click, {"-h"}},
        {"", 7, &TKelpraMain::Version1Click, {"-V"}},
    };
    for (const auto& c : cases) {
        const std::string what = c.args.front() + " " + c.field;
        SCOPED_TRACE(what);
        const Lines piped = PipeRun(packerFile, c.args, Copy("piped"));
        fs::current_path(Copy("run"));
        view.fileName = c.field;
        view.position = c.position;
        RunAndWait(c.command);
        Lines pane = PaneLines();
        ASSERT_GE(pane.size(), 2u);
        pane.erase(pane.begin(), pane.begin() + 2);  // the echo and the empty line
        EXPECT_EQ(pane, piped);
        EXPECT_EQ(view.memo, PaneLines());
    }
}

}  // namespace
