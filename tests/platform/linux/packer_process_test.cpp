#include "platform/packer_process.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "packer_fixture.h"
#include "../../support/real_packer.h"

namespace platform {
namespace {

using testing_support::InFolder;
using testing_support::Invocation;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The reason comes in the language of the program's locale, converted from the locale's
// character set to UTF-8, in which the window holds its texts. A Japanese locale in
// EUC-JP, made for the test.
TEST_F(PackerProcessTest, TheReasonFollowsTheProgramsLocaleInUtf8)
{
    const std::string locales = scratch_.Folder("locales");
    const std::string make =
        "localedef -i ja_JP -f EUC-JP '" + locales + "/ja_JP.eucJP' 2>/dev/null";
    if (!std::filesystem::exists("/usr/share/locale/ja/LC_MESSAGES/libc.mo") ||
        std::system(make.c_str()) != 0) {
        GTEST_SKIP() << "no Japanese locale or messages here (Debian: locales, libc-l10n)";
    }
    setenv("LOCPATH", locales.c_str(), 1);
    unsetenv("LANGUAGE");
    const std::string saved = setlocale(LC_ALL, nullptr);
    ASSERT_NE(setlocale(LC_ALL, "ja_JP.eucJP"), nullptr);

    PackerProcess process;
    const std::string program = scratch_.Path() + "/none/upx";
    EXPECT_FALSE(process.Start(Invocation(program, "-V")));
    const std::string reason = process.StartErrorText();
    setlocale(LC_ALL, saved.c_str());
    unsetenv("LOCPATH");

    // "No such file or directory" in Japanese, as the C library's catalogue has it.
    EXPECT_EQ(reason, program + ": そのようなファイルやディレクトリはありません");
}

// A packer that a signal ends says which, after all it wrote before.
TEST_F(PackerProcessTest, APackerEndedByASignalSaysWhich)
{
    const struct {
        const char* signal;
        int number;
        const char* name;
    } cases[] = {{"KILL", SIGKILL, "SIGKILL"}, {"SEGV", SIGSEGV, "SIGSEGV"}, {"TERM", SIGTERM, "SIGTERM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        ClearStandInVariables();
        SetVariable("FAKE_UPX_FLOOD", "5000");
        SetVariable("FAKE_UPX_SIGNAL", c.signal);
        PackerEnd end;
        Run(" a.exe", &end);
        EXPECT_EQ(end.way, PackerEnd::Way::Signal);
        EXPECT_EQ(end.code, static_cast<unsigned long>(c.number));
        EXPECT_EQ(end.signalName, c.name);
        EXPECT_EQ(end.outputBytes, 5000u);
    }
}

// With an empty field, Test and List hand over "*.*": in a folder of 10,000 files with long
// names that is 2.4 MB of arguments, more than the kernel takes with a stack limit of
// 8 MB. The packer still starts, with every name.
TEST_F(PackerProcessTest, TenThousandLongNamesAreAllHandedOver)
{
    rlimit stack{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &stack), 0);
    if (stack.rlim_max != RLIM_INFINITY && stack.rlim_max < 16 * 1024 * 1024) {
        GTEST_SKIP() << "the hard stack limit leaves no room for that many arguments";
    }
    const std::string folder = scratch_.Folder("many");
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) {
        std::string name = std::to_string(100000 + i) + "_";
        name += std::string(238 - name.size() - 4, 'a') + ".exe";
        const int fd = open((folder + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name;
        close(fd);
        names.push_back(name);
    }
    const std::string record = scratch_.Path() + "/record.txt";
    setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    InFolder inMany(folder);
    PackerProcess process;
    ASSERT_TRUE(process.Start(Command("-t *.*"))) << process.StartErrorText();
    std::string output, errors;
    EXPECT_GT(process.WaitForEnd(output, errors, kLimit).outputBytes, 0u);
    std::vector<std::string> lines = ReadLines(record);
    ASSERT_EQ(lines.size(), 2 + names.size());
    EXPECT_EQ(lines[1], "-t");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), names);
    // This process keeps its own limit.
    rlimit after{};
    getrlimit(RLIMIT_STACK, &after);
    EXPECT_EQ(after.rlim_cur, stack.rlim_cur);
}

TEST_F(PackerProcessTest, ArgumentsArriveAsPlainArgumentsInOurDirectory)
{
    const std::string record = scratch_.Path() + "/record.txt";
    setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    scratch_.File("作業 dir/B.exe");
    scratch_.File("作業 dir/a.exe");
    InFolder inWork(workFolder_);

    EXPECT_TRUE(Run(R"( -9 "my file.exe" 日本語.exe -x.exe "say \"hi\"" "; touch hacked")"
                    R"( $(touch hacked) `touch hacked` ; touch hacked "" *.exe "*.exe")")
                    .gotOutput);

    const std::vector<std::string> expected = {
        workFolder_, "-9", "my file.exe", "日本語.exe", "-x.exe", R"(say "hi")", "; touch hacked",
        "$(touch", "hacked)", "`touch", "hacked`", ";", "touch", "hacked", "",
        "a.exe", "B.exe", "*.exe",
    };
    EXPECT_EQ(ReadLines(record), expected);
    EXPECT_FALSE(std::filesystem::exists(workFolder_ + "/hacked"));
    EXPECT_FALSE(std::filesystem::exists(scratch_.Path() + "/hacked"));
}

// Descriptors this program was started with and that lack close-on-exec (a shell's, a
// launcher's) stay with this program: the packer gets its three standard streams alone.
TEST_F(PackerProcessTest, ThePackerGetsNoDescriptorBeyondTheStandardThree)
{
    const std::string leaked = scratch_.File("leaked.txt", "secret");
    const int first = open(leaked.c_str(), O_RDONLY);  // no close-on-exec, as inherited
    ASSERT_GE(first, 0);
    const int low = fcntl(first, F_DUPFD, 10);
    const int high = dup2(first, 251);
    ASSERT_GE(low, 0);
    ASSERT_EQ(high, 251);
    const std::string listing = scratch_.Path() + "/descriptors.txt";
    setenv("FAKE_UPX_DESCRIPTORS", listing.c_str(), 1);

    EXPECT_TRUE(Run(" -V").gotOutput);
    const std::string seen = ReadFile(listing);
    EXPECT_NE(seen.find(" 2 -> "), std::string::npos) << seen;  // the listing is there
    EXPECT_EQ(seen.find("leaked.txt"), std::string::npos) << seen;
    // This program keeps them.
    for (int fd : {first, low, high}) {
        EXPECT_EQ(fcntl(fd, F_GETFD), 0) << fd;
        close(fd);
    }

    // A start that fails still says why, through the one descriptor the child keeps.
    PackerProcess missing;
    EXPECT_FALSE(missing.Start(Invocation(scratch_.Path() + "/none/upx", "-V")));
    EXPECT_EQ(missing.StartError(), ENOENT);
}

void IgnoreSignal(int) {}

// The window that reads the packer's output may go away during a run. The packer must
// then see its writes fail, as on Windows, and not be ended by SIGPIPE, whatever this
// process does with SIGPIPE itself; and this process's own handling stays as it was.
TEST_F(PackerProcessTest, PackerOutlivesItsReaderWhateverWeDoWithSigpipe)
{
    const std::string end = scratch_.Path() + "/end.txt";
    setenv("FAKE_UPX_TRICKLE", "3", 1);
    setenv("FAKE_UPX_END", end.c_str(), 1);
    const struct {
        const char* what;
        void (*handler)(int);
        bool blocked;
    } cases[] = {
        {"default", SIG_DFL, false},
        {"ignored", SIG_IGN, false},
        {"caught", IgnoreSignal, false},
        {"blocked", SIG_DFL, true},
    };
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &saved), 0);
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    for (const auto& c : cases) {
        std::filesystem::remove(end);
        struct sigaction ours {};
        ours.sa_handler = c.handler;
        ASSERT_EQ(sigaction(SIGPIPE, &ours, nullptr), 0);
        if (c.blocked) pthread_sigmask(SIG_BLOCK, &pipeOnly, nullptr);
        {
            PackerProcess process;
            ASSERT_TRUE(process.Start(Command("a.exe"))) << c.what;
        }  // the reader goes away while the packer writes
        if (c.blocked) pthread_sigmask(SIG_UNBLOCK, &pipeOnly, nullptr);
        struct sigaction now {};
        sigaction(SIGPIPE, nullptr, &now);
        EXPECT_EQ(now.sa_handler, c.handler) << c.what;

        for (int i = 0; i < 200 && ReadLines(end).size() < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::vector<std::string> lines = ReadLines(end);
        ASSERT_EQ(lines.size(), 2u) << c.what << ": the packer did not reach its end";
        EXPECT_EQ(lines[0], "end") << c.what;
        // At least one write met the missing reader, and the packer carried on.
        EXPECT_GE(std::atoi(lines[1].c_str()), 1) << c.what;
    }
    sigaction(SIGPIPE, &saved, nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// A packer that ignores SIGTERM is killed, with all its group, a little later; and a
// packer that ended well is no stopped run, whatever is asked after.
TEST_F(PackerProcessTest, APackerDeafToTheStopIsKilledAfterItsGrace)
{
    SetVariable("FAKE_UPX_IGNORE_TERM", "1");
    SetVariable("FAKE_UPX_TRICKLE", "600");
    PackerProcess process;
    ASSERT_TRUE(process.Start(Command("a.exe")));
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        process.Stop();
    });
    const auto begin = Clock::now();
    std::string output, errors;
    const PackerEnd end = process.WaitForEnd(output, errors, kLimit);
    const auto took = Clock::now() - begin;
    stopper.join();
    EXPECT_TRUE(end.stopped);
    EXPECT_EQ(end.way, PackerEnd::Way::Signal);
    EXPECT_EQ(end.code, static_cast<unsigned long>(SIGKILL));
    EXPECT_GE(took, std::chrono::milliseconds(2000));
    EXPECT_LT(took, std::chrono::seconds(30));

    ClearStandInVariables();
    PackerProcess done;
    ASSERT_TRUE(done.Start(Command("-V")));
    const PackerEnd well = done.WaitForEnd(output, errors, kLimit);
    done.Stop();
    EXPECT_FALSE(well.stopped);
    EXPECT_EQ(well.way, PackerEnd::Way::Exited);
}

// Standard output is a terminal, with TERM=dumb whatever ours is, and nobody's controlling
// terminal (so that its hang-up signals no one); standard error stays a pipe; LF stays LF.
// Standard input is the null device, also where ours is a terminal (from one, the packer
// prints its help and licence to standard error).
TEST_F(PackerProcessTest, StandardOutputIsATerminalOfNobodysControl)
{
    const int ourInput = dup(STDIN_FILENO);
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_TRUE(grantpt(terminal) == 0 && unlockpt(terminal) == 0);
    const int terminalEnd = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminalEnd, 0);
    dup2(terminalEnd, STDIN_FILENO);
    const std::string script = scratch_.File("upx",
        "#!/bin/sh\n"
        "echo \"input: $(readlink /proc/$$/fd/0)\"\n"
        "[ -t 1 ] && echo 'output: terminal'\n"
        "[ -t 2 ] || echo 'errors: no terminal'\n"
        "echo \"TERM=$TERM\"\n"
        "set -- $(cat /proc/$$/stat)\n"
        "echo \"controlling terminal: $7\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    const char* term = std::getenv("TERM");
    const std::string saved = term != nullptr ? term : "";
    setenv("TERM", "xterm-256color", 1);
    PackerProcess process;
    ASSERT_TRUE(process.Start(Invocation(script, "")));
    std::string output, errors;
    const PackerEnd end = process.WaitForEnd(output, errors, 4096);
    EXPECT_EQ(output,
              "input: /dev/null\noutput: terminal\nerrors: no terminal\nTERM=dumb\ncontrolling terminal: 0\n");
    EXPECT_EQ(end.outputBytes, output.size());

    // A command that prints one text at once goes to a pipe, in our own environment.
    rules::PackerInvocation oneText = Invocation(script, "");
    oneText.onTerminal = false;
    PackerProcess piped;
    ASSERT_TRUE(piped.Start(oneText));
    piped.WaitForEnd(output, errors, 4096);
    EXPECT_EQ(output, "input: /dev/null\nerrors: no terminal\nTERM=xterm-256color\ncontrolling terminal: 0\n");
    dup2(ourInput, STDIN_FILENO);
    for (int fd : {ourInput, terminal, terminalEnd}) close(fd);
    if (term != nullptr) setenv("TERM", saved.c_str(), 1);
    else unsetenv("TERM");
}

class RealPackerProcessTest : public PackerProcessTest {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(RealPacker())) GTEST_SKIP() << "no real packer at " << RealPacker();
        program_ = workFolder_ + "/prog";
        // Some megabytes: a run long enough to draw its progress for a while.
        std::filesystem::copy_file("/usr/bin/cmake", program_);
    }
    std::uintmax_t ProgramSize() const { return std::filesystem::file_size(program_); }
    std::string program_;
};

// The progress the packer draws is reported as it goes; the bytes kept and counted are
// those a pipe gives, no frame among them.
TEST_F(RealPackerProcessTest, ReportsTheProgressDrawn)
{
    PackerProcess process;
    ASSERT_TRUE(process.Start(Invocation(RealPacker().string(), "-1 \"" + program_ + "\"")));
    std::vector<rules::PackerProgress> seen;
    std::string output, errors;
    const PackerEnd end = process.WaitForEnd(output, errors, 1 << 20,
        [&](std::string_view, const std::optional<rules::PackerProgress>& progress) {
            if (progress) seen.push_back(*progress);
        });
    EXPECT_EQ(end.way, PackerEnd::Way::Exited);
    EXPECT_EQ(end.code, 0u);
    ASSERT_GT(seen.size(), 3u);
    EXPECT_GT(seen.back().passes, 0);
    EXPECT_GT(seen.back().cells, 20);
    EXPECT_EQ(output.find('\r'), std::string::npos);
    EXPECT_EQ(output.find('\x1b'), std::string::npos);
    EXPECT_NE(output.find("Packed 1 file.\n"), std::string::npos) << output;
    EXPECT_EQ(end.outputBytes, output.size());
}

// The window closed during a run: the terminal loses its reader, and the packer goes on
// to pack the file (neither killed by a hang-up nor blocked on a full terminal).
TEST_F(RealPackerProcessTest, GoesOnWhenItsReaderGoes)
{
    const std::uintmax_t before = ProgramSize();
    {
        PackerProcess process;
        ASSERT_TRUE(process.Start(Invocation(RealPacker().string(), "-5 \"" + program_ + "\"")));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    for (int i = 0; i < 600 && ProgramSize() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LT(ProgramSize(), before);
    EXPECT_FALSE(std::filesystem::exists(workFolder_ + "/prog.upx"));
}

}  // namespace
}  // namespace platform
