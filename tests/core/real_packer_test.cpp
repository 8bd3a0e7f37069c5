// The real packer (UPX 4.2.3, from $KELPRA_PACKER_DIR, else ../shared/packer beside the
// sources) writes to a terminal here: for every command, level, option, format and name,
// the pane ends with what a run with its output to a pipe gives, byte for byte, and the
// progress it draws reaches the status line. Skipped where it is absent, and the formats
// of Windows where mingw-w64 is not there to build them.

#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <cstdlib>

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
    // Its input no terminal, as the program gives it.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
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

// Small programs of every format the packer draws progress for, built once and kept
// beside this test program: an ELF program, 32- and 64-bit PE programs and a 64-bit DLL.
// Empty where a compiler is missing.
fs::path Samples()
{
    static const fs::path folder = [] {
        const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path() / "real-packer-samples";
        const char* const names[] = {"elf", "pe32.exe", "pe64.exe", "lib.dll"};
        if (std::all_of(std::begin(names), std::end(names), [&](const char* n) { return fs::exists(dir / n); }))
            return dir;
        fs::create_directories(dir);
        WriteFile(dir / "hello.c", "#include <stdio.h>\nint main(void) { puts(\"hello\"); return 0; }\n");
        WriteFile(dir / "lib.c", "__declspec(dllexport) int add(int a, int b) { return a + b; }\n");
        const std::string d = "'" + dir.string() + "'";
        const std::string builds[] = {
            "gcc -Os -s -o " + d + "/elf " + d + "/hello.c",
            "i686-w64-mingw32-gcc -O2 -s -o " + d + "/pe32.exe " + d + "/hello.c",
            "x86_64-w64-mingw32-gcc -O2 -s -o " + d + "/pe64.exe " + d + "/hello.c",
            "x86_64-w64-mingw32-gcc -O2 -s -shared -o " + d + "/lib.dll " + d + "/lib.c",
        };
        for (const std::string& build : builds) {
            if (std::system((build + " 2>/dev/null").c_str()) != 0) return fs::path();
        }
        return dir;
    }();
    return folder;
}

class EveryFormatTest : public RealPackerTest {
protected:
    void SetUp() override
    {
        RealPackerTest::SetUp();
        if (IsSkipped()) return;
        if (Samples().empty()) GTEST_SKIP() << "no gcc, i686-w64-mingw32-gcc or x86_64-w64-mingw32-gcc to build the samples";
        fs::remove_all(sample);
        fs::create_directories(sample);
        for (const char* name : {"elf", "pe32.exe", "pe64.exe", "lib.dll"}) fs::copy_file(Samples() / name, sample / name);
        // Names of 1, 30, 31 and 200 bytes; blanks, Japanese, a line break, colour codes.
        const std::string n200 = [] {
            std::string name = "長い名前 with blanks ";
            while (name.size() < 190) name += "名前 ";
            return name + std::string(200 - name.size(), 'z');
        }();
        names = {"a", std::string(30, 'n'), std::string(31, 'm'), n200, "l\nb", "e\x1b[31mr", "x y.exe", "日本語.exe"};
        for (std::size_t i = 0; i < names.size(); ++i)
            fs::copy_file(sample / (i % 2 == 0 ? "elf" : "pe64.exe"), sample / names[i]);
        // Packed already, for decompress, test and list.
        for (const char* name : {"elf", "pe64.exe", "lib.dll"}) {
            const std::string packed = std::string("pk-") + name;
            fs::copy_file(sample / name, sample / packed);
            PipeRun(packerFile, {"-q", packed}, sample);
        }
    }
    std::vector<std::string> names;
};

TEST_F(EveryFormatTest, ThePaneEndsAsAPipeRunGivesItAndTheProgressIsShown)
{
    enum Progress { NoFrames, Bar, PassAndBar };
    struct Row {
        std::string field;
        int position;
        void (TKelpraMain::*command)();
        std::vector<std::string> args;  // as the packer gets them
        Progress progress;
    };
    std::vector<Row> rows;
    // Every level, on an ELF program, two PE programs and a DLL in one run.
    for (int position = 1; position <= 10; ++position) {
        const std::string level = position == 10 ? "--best" : "-" + std::to_string(position);
        rows.push_back({"elf pe32.exe pe64.exe lib.dll", position, &TKelpraMain::Compress1Click,
                        {level, "elf", "pe32.exe", "pe64.exe", "lib.dll"}, PassAndBar});
    }
    const std::string& n30 = names[1];
    const std::string& n31 = names[2];
    const std::string& n200 = names[3];
    rows.insert(rows.end(), {
        {"-k pe32.exe lib.dll", 7, &TKelpraMain::Compress1Click, {"-7", "-k", "pe32.exe", "lib.dll"}, Bar},
        {"pe32.exe pe64.exe lib.dll", 10, &TKelpraMain::Compress1Click,
         {"--best", "pe32.exe", "pe64.exe", "lib.dll"}, Bar},
        {"--lzma elf pe64.exe", 9, &TKelpraMain::Compress1Click, {"-9", "--lzma", "elf", "pe64.exe"}, PassAndBar},
        {"--brute elf", 7, &TKelpraMain::Compress1Click, {"-7", "--brute", "elf"}, PassAndBar},
        {"--ultra-brute pe64.exe", 7, &TKelpraMain::Compress1Click, {"-7", "--ultra-brute", "pe64.exe"}, PassAndBar},
        {"a " + n30 + " " + n31 + " \"" + n200 + "\"", 1, &TKelpraMain::Compress1Click, {"-1", "a", n30, n31, n200},
         PassAndBar},
        {"\"l\nb\" \"e\x1b[31mr\" \"x y.exe\" 日本語.exe", 2, &TKelpraMain::Compress1Click,
         {"-2", "l\nb", "e\x1b[31mr", "x y.exe", "日本語.exe"}, PassAndBar},
        {"pk-elf pk-pe64.exe pk-lib.dll", 7, &TKelpraMain::Decompress1Click,
         {"-d", "pk-elf", "pk-pe64.exe", "pk-lib.dll"}, NoFrames},
        {"pk-elf pk-pe64.exe pk-lib.dll elf", 7, &TKelpraMain::Test1Click,
         {"-t", "pk-elf", "pk-pe64.exe", "pk-lib.dll", "elf"}, NoFrames},
        {"pk-elf pk-pe64.exe pk-lib.dll", 7, &TKelpraMain::List1Click, {"-l", "pk-elf", "pk-pe64.exe", "pk-lib.dll"},
         NoFrames},
    });
    // The samples pack in a few milliseconds, so whether a row's progress is reported
    // before its end depends on the machine's speed: each kind of progress must show in
    // some row, and a PE file's must never show passes.
    std::map<Progress, int> rowsShowingProgress;
    bool passesShown = false;
    for (const Row& row : rows) {
        const std::string what = row.args.front() + " " + row.field;
        SCOPED_TRACE(what);
        const Lines piped = PipeRun(packerFile, row.args, Copy("piped"));
        fs::current_path(Copy("run"));
        view.fileName = row.field;
        view.position = row.position;
        view.statusShown.clear();
        RunAndWait(row.command);
        Lines pane = PaneLines();
        ASSERT_GE(pane.size(), 2u);
        pane.erase(pane.begin(), pane.begin() + 2);  // the echo and the empty line
        EXPECT_EQ(pane, piped);
        EXPECT_GT(piped.size(), 4u);
        EXPECT_EQ(view.memo, PaneLines());
        const auto shown = [&](const std::string& part) {
            return std::any_of(view.statusShown.begin(), view.statusShown.end(),
                               [&](const std::string& text) { return text.find(part) != std::string::npos; });
        };
        if (row.progress == NoFrames) continue;
        if (shown("%")) ++rowsShowingProgress[row.progress];
        passesShown = passesShown || shown("パス ");
        if (row.progress == Bar) {
            EXPECT_FALSE(shown("パス ")) << "passes for PE files";
        }
    }
    EXPECT_GT(rowsShowingProgress[PassAndBar], 0) << "no progress on the status line for ELF programs";
    EXPECT_GT(rowsShowingProgress[Bar], 0) << "no progress on the status line for PE programs";
    EXPECT_TRUE(passesShown) << "no passes on the status line";
}

}  // namespace
