// Stopping the real packer (UPX 4.2.3) at each exact step of its write: a helper runs it
// traced and leaves it stopped right after a chosen system call (tests/fixtures/
// hold-packer.c), and the File menu's stop comes then. After each stop every file is
// either as it was or as the packer finished it, nothing the packer made is left half
// made, and the pane names each file that is not as it was. Skipped where the packer is
// absent.

#include "harness.h"

#include <fcntl.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "../support/real_packer.h"

extern char** environ;

namespace {

const std::string kRemoved = "作りかけの一時ファイルを削除しました: ";
const std::string kPacked = "圧縮済みです: ";
const std::string kMade = "実行中にできたファイルを残しています: ";
const std::string kGone = "なくなっています: ";
const std::string kChanged = "変更されたまま残っています: ";

class StopRealPackerTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        if (!fs::exists(RealPacker())) GTEST_SKIP() << "no real packer at " << RealPacker();
        fs::remove(packerFile);
        fs::copy_file(KELPRA_HOLD_PACKER, packerFile);
        work = root / "work";
        fs::create_directories(work);
        fs::current_path(work);
        ::setenv("FAKE_UPX_HOLD_PACKER", fs::absolute(RealPacker()).c_str(), 1);
        ::setenv("FAKE_UPX_HOLD_MARK", (root / "mark").c_str(), 1);
        Show();
    }

    // A fresh folder holding p1 (/bin/ls) and p2 (/bin/cat), both 0755.
    void FreshFiles()
    {
        for (const auto& entry : fs::directory_iterator(work)) fs::remove_all(entry.path());
        fs::copy_file("/bin/ls", work / "p1");
        fs::copy_file("/bin/cat", work / "p2");
        fs::permissions(work / "p1", fs::perms(0755));
        fs::permissions(work / "p2", fs::perms(0755));
    }
    std::set<std::string> WorkFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(work)) names.insert(entry.path().filename().string());
        return names;
    }
    // The command runs with the packer held after `at`; the stop comes once it is held.
    void RunAndStopAt(const std::string& at, void (TKelpraMain::*command)() = &TKelpraMain::Compress1Click)
    {
        fs::remove(root / "mark");
        ::setenv("FAKE_UPX_HOLD_AT", at.c_str(), 1);
        (kelpra.get()->*command)();
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(root / "mark") && ReadFile(root / "mark") != ""; }))
            << "the packer was never held";
        ASSERT_EQ(ReadFile(root / "mark"), "held") << "the packer ended before " << at;
        kelpra->Stop1Click();
        ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }, 20000));
    }
    // The pane's lines on the run's files.
    Lines Tidied() const
    {
        Lines lines;
        for (const std::string& line : PaneLines()) {
            for (const std::string& start : {kRemoved, kPacked, kMade, kGone, kChanged}) {
                if (line.rfind(start, 0) == 0) lines.push_back(line);
            }
        }
        return lines;
    }
    bool Stopped() const { return PaneLines().back() == "upxを中止しました。"; }
    // Whether a file is a program the packer packed whole ("upx -t").
    static bool PackedWhole(const fs::path& file)
    {
        const std::string path = file.string();
        const std::string packer = fs::absolute(RealPacker()).string();
        char* argv[] = {const_cast<char*>(packer.c_str()), const_cast<char*>("-qqt"), const_cast<char*>(path.c_str()),
                        nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, packer.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        return spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    static unsigned Mode(const fs::path& file)
    {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    fs::path work;
};

enum class Is { Original, Packed };

// Each step of the packer's write of p1 and p2 at level 1, with -k, --link and -o too. Where
// the packer is held between two steps of a file (the file removed, the result renamed,
// its times and mode not set yet) the stop lets it finish that file first: the packer may
// then begin the next one, whose result, half made, is removed.
TEST_F(StopRealPackerTest, EachStepLeavesEveryFileAsItWasOrAsThePackerFinishedIt)
{
    struct Case {
        std::string field;
        std::string at;
        Is p1, p2;
        Lines tidied;          // the pane's lines on the files, in order
        std::string mayRemove; // a result the packer may have begun after it finished p1
        std::set<std::string> others;  // further names in the folder
        bool stopped = true;
    };
    const Case cases[] = {
        {"p1 p2", "create:1", Is::Original, Is::Original, {kRemoved + "p1.upx"}, "", {}},
        {"p1 p2", "write:1", Is::Original, Is::Original, {kRemoved + "p1.upx"}, "", {}},
        {"p1 p2", "write:6", Is::Original, Is::Original, {kRemoved + "p1.upx"}, "", {}},
        {"p1 p2", "unlink:1", Is::Packed, Is::Original, {kPacked + "p1"}, "p2.upx", {}},
        {"p1 p2", "rename:1", Is::Packed, Is::Original, {kPacked + "p1"}, "p2.upx", {}},
        {"p1 p2", "utimensat:1", Is::Packed, Is::Original, {kPacked + "p1"}, "p2.upx", {}},
        {"p1 p2", "chown:1", Is::Packed, Is::Original, {kPacked + "p1"}, "p2.upx", {}},
        {"p1 p2", "chmod:1", Is::Packed, Is::Original, {kPacked + "p1"}, "p2.upx", {}},
        {"p1 p2", "create:2", Is::Packed, Is::Original, {kRemoved + "p2.upx", kPacked + "p1"}, "", {}},
        {"p1 p2", "unlink:2", Is::Packed, Is::Packed, {}, "", {}, false},
        // The backup: p1 renamed to p1.~ before the result takes its name.
        {"-k p1 p2", "rename:1", Is::Packed, Is::Original, {kPacked + "p1", kMade + "p1.~"}, "p2.upx", {"p1.~"}},
        // The result copied back into a file with another name (p1l): held while the file is
        // cut to nothing, the copy is let finish.
        {"--link p1 p2", "truncate:1", Is::Packed, Is::Original, {kPacked + "p1"}, "p2.upx", {"p1l"}},
        {"--link p1 p2", "unlink:1", Is::Packed, Is::Original, {kPacked + "p1"}, "p2.upx", {"p1l"}},
        // A result of its own name: made the packer's way (it must not be there), removed
        // half made.
        {"-o out p1", "create:1", Is::Original, Is::Original, {kRemoved + "out"}, "", {}},
        {"-o out p1", "write:3", Is::Original, Is::Original, {kRemoved + "out"}, "", {}},
    };
    view.position = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.field + "\" held after " + c.at);
        FreshFiles();
        if (c.others.count("p1l")) fs::create_hard_link(work / "p1", work / "p1l");
        const unsigned mode = Mode(work / "p1");
        view.fileName = c.field;
        RunAndStopAt(c.at);

        EXPECT_EQ(Stopped(), c.stopped);
        if (c.p1 == Is::Original) {
            EXPECT_TRUE(ReadFile(work / "p1") == ReadFile("/bin/ls")) << "p1 is not as it was";
        } else {
            EXPECT_TRUE(PackedWhole(work / "p1")) << "p1 is not packed whole";
        }
        if (c.p2 == Is::Original) {
            EXPECT_TRUE(ReadFile(work / "p2") == ReadFile("/bin/cat")) << "p2 is not as it was";
        } else {
            EXPECT_TRUE(PackedWhole(work / "p2")) << "p2 is not packed whole";
        }
        EXPECT_EQ(Mode(work / "p1"), mode);
        if (c.others.count("p1l")) {
            EXPECT_TRUE(ReadFile(work / "p1l") == ReadFile(work / "p1")) << "p1l is not p1";
        }
        if (c.others.count("p1.~")) {
            EXPECT_TRUE(ReadFile(work / "p1.~") == ReadFile("/bin/ls")) << "the backup is not p1 as it was";
        }
        std::set<std::string> names{"p1", "p2"};
        names.insert(c.others.begin(), c.others.end());
        EXPECT_EQ(WorkFiles(), names);
        Lines tidied = Tidied();
        if (!c.mayRemove.empty() && !tidied.empty() && tidied.front() == kRemoved + c.mayRemove)
            tidied.erase(tidied.begin());
        EXPECT_EQ(tidied, c.tidied);
    }
}

}  // namespace

namespace {

// Another packer run in the same folder (a second window, or upx in a terminal), held at a
// step of its own; `Go` lets it finish.
class OtherRun {
public:
    OtherRun(const fs::path& folder, const std::string& file, const std::string& at, const fs::path& mark)
    {
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            if (variable.rfind("FAKE_UPX_HOLD_AT=", 0) != 0 && variable.rfind("FAKE_UPX_HOLD_MARK=", 0) != 0)
                env.push_back(variable);
        }
        env.push_back("FAKE_UPX_HOLD_AT=" + at);
        env.push_back("FAKE_UPX_HOLD_MARK=" + mark.string());
        std::vector<char*> envp;
        for (std::string& variable : env) envp.push_back(variable.data());
        envp.push_back(nullptr);
        const std::string helper = KELPRA_HOLD_PACKER;
        std::string level = "-1";
        std::string name = file;
        char* argv[] = {const_cast<char*>(helper.c_str()), level.data(), name.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, helper.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~OtherRun() { Go(); }
    // Lets it go on; true where it packed its file.
    bool Go()
    {
        if (pid_ < 0) return false;
        ::kill(pid_, SIGCONT);
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
};

// A run of the same stem in the same folder: whichever of the two made the temporary name
// first, the stop removes its own run's half-made result alone; the other run's stays and
// that run finishes its file.
TEST_F(StopRealPackerTest, AnotherRunsResultInTheSameFolderSurvives)
{
    view.position = 1;
    const fs::path otherMark = root / "other-mark";
    auto otherHeld = [&] { return fs::exists(otherMark) && ReadFile(otherMark) == "held"; };

    // Ours first: q.upx is ours, the other run takes q.000.
    FreshFiles();
    fs::copy_file("/bin/ls", work / "q");
    fs::copy_file("/bin/cat", work / "q.exe");
    view.fileName = "q";
    fs::remove(root / "mark");
    ::setenv("FAKE_UPX_HOLD_AT", "create:1", 1);
    kelpra->Compress1Click();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(root / "mark") && ReadFile(root / "mark") == "held"; }));
    {
        OtherRun other(work, "q.exe", "write:2", otherMark);
        ASSERT_TRUE(WaitUntil(otherHeld)) << "the other run was never held";
        ASSERT_TRUE(fs::exists(work / "q.000"));
        kelpra->Stop1Click();
        ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }, 20000));
        EXPECT_EQ(Tidied(), Lines{kRemoved + "q.upx"});
        EXPECT_TRUE(ReadFile(work / "q") == ReadFile("/bin/ls"));
        EXPECT_TRUE(fs::exists(work / "q.000"));
        EXPECT_TRUE(other.Go());
    }
    EXPECT_TRUE(PackedWhole(work / "q.exe"));
    EXPECT_EQ(WorkFiles(), (std::set<std::string>{"p1", "p2", "q", "q.exe"}));

    // The other run first, during ours: q.upx is the other run's and is named, not touched.
    fs::remove(otherMark);
    fs::remove(work / "q.exe");
    fs::copy_file("/bin/cat", work / "q.exe");
    view.fileName = "p1 q";
    fs::remove(root / "mark");
    kelpra->Compress1Click();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(root / "mark") && ReadFile(root / "mark") == "held"; }));
    {
        OtherRun other(work, "q.exe", "write:2", otherMark);
        ASSERT_TRUE(WaitUntil(otherHeld)) << "the other run was never held";
        kelpra->Stop1Click();
        ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }, 20000));
        EXPECT_EQ(Tidied(), (Lines{kRemoved + "p1.upx", kMade + "q.upx"}));
        EXPECT_TRUE(fs::exists(work / "q.upx"));
        EXPECT_TRUE(other.Go());
    }
    EXPECT_TRUE(PackedWhole(work / "q.exe"));
    EXPECT_EQ(WorkFiles(), (std::set<std::string>{"p1", "p2", "q", "q.exe"}));
}

// Test writes nothing: a file the user makes during it under the name a packing run would
// take stays, and the stop names nothing.
TEST_F(StopRealPackerTest, AUsersFileMadeDuringATestIsUntouched)
{
    FreshFiles();
    view.fileName = "p1";
    fs::remove(root / "mark");
    ::setenv("FAKE_UPX_HOLD_AT", "open:1", 1);
    kelpra->Test1Click();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(root / "mark") && ReadFile(root / "mark") == "held"; }));
    WriteFile(work / "p1.upx", "mine");
    kelpra->Stop1Click();
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }, 20000));
    EXPECT_TRUE(Stopped());
    EXPECT_EQ(Tidied(), Lines{});
    EXPECT_EQ(ReadFile(work / "p1.upx"), "mine");
}

// One file named twice in one run (with "./", and through a link to its folder), the stop
// coming between the removal of the file and the rename of its result: the result is the
// file's, finished and kept, and named once.
TEST_F(StopRealPackerTest, OneFileUnderTwoNamesKeepsItsResult)
{
    view.position = 1;
    for (const std::string field : {"./p1 p1", "l/p1 p1"}) {
        SCOPED_TRACE(field);
        FreshFiles();
        fs::create_directory_symlink(".", work / "l");
        view.fileName = field;
        RunAndStopAt("unlink:1");
        EXPECT_TRUE(PackedWhole(work / "p1"));
        EXPECT_EQ(Mode(work / "p1"), 0755u);
        // The packer goes on until its result is whole; on a busy machine it may reach the
        // second name meanwhile and be ended with that run's temporary file just made,
        // which then goes too. Either way the file's own result stays.
        const Lines packed{kPacked + field.substr(0, field.find(' '))};
        const Lines packedAndSecondRemoved{kRemoved + field.substr(0, field.find(' ')) + ".upx", packed.front()};
        const Lines tidied = Tidied();
        EXPECT_TRUE(tidied == packed || tidied == packedAndSecondRemoved) << ::testing::PrintToString(tidied);
        EXPECT_EQ(WorkFiles(), (std::set<std::string>{"l", "p1", "p2"}));
    }
}

// A file the user deletes while the packer writes its result: the half-made result goes,
// nothing is put in the file's place, and the pane says the file is gone.
TEST_F(StopRealPackerTest, AFileDeletedDuringTheRunStaysDeleted)
{
    view.position = 1;
    FreshFiles();
    view.fileName = "p1 p2";
    fs::remove(root / "mark");
    ::setenv("FAKE_UPX_HOLD_AT", "write:2", 1);
    kelpra->Compress1Click();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(root / "mark") && ReadFile(root / "mark") == "held"; }));
    fs::remove(work / "p1");
    kelpra->Stop1Click();
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }, 20000));
    EXPECT_EQ(Tidied(), (Lines{kRemoved + "p1.upx", kGone + "p1"}));
    EXPECT_EQ(WorkFiles(), std::set<std::string>{"p2"});
    EXPECT_TRUE(ReadFile(work / "p2") == ReadFile("/bin/cat"));
}

}  // namespace
