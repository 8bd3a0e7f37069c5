// Bad input, one table per kind: a packer that is not a program, a packer that prints
// odd things or never ends, a settings file that is not a plain readable and writable
// file, and field texts that a shell would take apart. Each row says what the window shows
// afterwards, and that nothing was lost on the way.

#include "harness.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <optional>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include "core/UPXThrd.h"

using namespace std::string_literals;

namespace {

// Root passes every permission check. Without these two capabilities in its effective set
// (this thread only) it meets file modes as the user running Kelpra would; the permitted
// set keeps them, so they come back at the end.
class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, saved_, sizeof lowered);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) lowered[0].effective &= ~(1u << cap);
        ::syscall(SYS_capset, &header_, lowered);
    }
    ~AsOrdinaryUser() { ::syscall(SYS_capset, &header_, saved_); }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

const Lines kVersionPane{">upx -V", "", "Ultimate Packer stand-in", "arguments: -V"};

class BadInputTest : public CoreTest {
protected:
    fs::path Packer() const { return programDir / "upx"; }
    fs::path Ini() const { return programDir / "kelpra.INI"; }

    void PutStandInPacker()
    {
        fs::remove_all(Packer());
        fs::copy_file(fs::path(KELPRA_FIXTURES) / "fake-upx", Packer());
    }

    // The program's folder, sorted: a left-over temporary file shows here.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(programDir)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(BadInputTest, PackerThatIsNoProgram)
{
    // The pane shows the system's reason under the echo (this test program keeps the C
    // locale).
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> unchanged;  // the packer's place is left as it was
        const char* reason;
    } cases[] = {
        {"missing", [this] { fs::remove(Packer()); },
         [this] { EXPECT_FALSE(fs::exists(fs::symlink_status(Packer()))); },
         "No such file or directory"},
        {"not executable",
         [this] { fs::permissions(Packer(), fs::perms::owner_read | fs::perms::owner_write); },
         [this] {
             EXPECT_EQ(fs::status(Packer()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
             EXPECT_EQ(ReadFile(Packer()), ReadFile(fs::path(KELPRA_FIXTURES) / "fake-upx"));
         },
         "Permission denied"},
        {"a directory",
         [this] {
             fs::remove(Packer());
             fs::create_directory(Packer());
             WriteFile(Packer() / "inside", "kept");
         },
         [this] { EXPECT_EQ(ReadFile(Packer() / "inside"), "kept"); }, "Permission denied"},
        {"a script without an interpreter line",
         [this] {
             fs::remove(Packer());
             WriteFile(Packer(), "echo should not run\n");
             fs::permissions(Packer(), fs::perms::owner_all);
         },
         [this] { EXPECT_EQ(ReadFile(Packer()), "echo should not run\n"); },
         "Exec format error"},
        {"a dangling link",
         [this] {
             fs::remove(Packer());
             fs::create_symlink(programDir / "gone", Packer());
         },
         [this] { EXPECT_EQ(fs::read_symlink(Packer()), programDir / "gone"); },
         "No such file or directory"},
    };
    Show();
    view.fileName = "a.exe";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        RunAndWait(&TKelpraMain::Compress1Click);
        EXPECT_EQ(ShownStatusLine(), " upxの起動に失敗しました。");
        // The reason follows the file it tried to start (this test program keeps the C locale).
        EXPECT_EQ(PaneLines(), (Lines{">upx -7 a.exe", "", Packer().string() + ": " + c.reason}));
        EXPECT_TRUE(view.commandMenuEnabled);
        EXPECT_EQ(view.fileName, "a.exe");
        EXPECT_TRUE(view.boxes.empty());
        c.unchanged();
        // Once a packer is there, the next command runs.
        PutStandInPacker();
        RunAndWait(&TKelpraMain::Version1Click);
        EXPECT_EQ(PaneLines(), kVersionPane);
    }
}

TEST_F(BadInputTest, PackerOutput)
{
    const struct {
        const char* what;
        std::string output;  // on standard output; empty: none
        const char* stderrText;
        const char* status;
        Lines lines;  // what follows the echo and the empty line
    } cases[] = {
        {"nothing at all", "", nullptr, " upxの出力を取得できませんでした。", {}},
        {"only on standard error", "", "upx: a.exe: IOException", " upxの出力を取得できませんでした。",
         {"upx: a.exe: IOException"}},
        // Only the colour codes the packer writes before all else are a terminal's: any other
        // is text.
        {"binary bytes", "\x01\x02\x7f\x80\xfe\xff\t\x1b[31m\x1b[2K\r\n\x89PNG\x1a", nullptr, " ",
         {std::string("\x01\x02\x7f\x80\xfe\xff\t\x1b[31m\x1b[2K"), "\x89PNG\x1a"}},
        {"NUL bytes", "before\0after\r\nmore\0"s, nullptr, " ", {"before"}},
        {"a NUL first", "\0report"s, nullptr, " ", {}},
        {"invalid UTF-8", "\xc3\x28 \xe5\x9c \xed\xa0\x80 \xf8\x88\x80\x80\x80\n\x80", nullptr, " ",
         {"\xc3\x28 \xe5\x9c \xed\xa0\x80 \xf8\x88\x80\x80\x80", "\x80"}},
    };
    Show();
    view.fileName = "a.exe";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(root / "out", c.output);
        ::setenv("FAKE_UPX_STDOUT", (root / "out").c_str(), 1);
        if (c.stderrText) ::setenv("FAKE_UPX_STDERR", c.stderrText, 1);
        else ::unsetenv("FAKE_UPX_STDERR");
        RunAndWait(&TKelpraMain::Decompress1Click);
        EXPECT_EQ(ShownStatusLine(), c.status);
        Lines pane{">upx -d a.exe", ""};
        pane.insert(pane.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(PaneLines(), pane);
        EXPECT_EQ(view.memo, pane);
        EXPECT_TRUE(view.commandMenuEnabled);
    }
}

TEST_F(BadInputTest, PackerPouringAGigabyte)
{
    ::setenv("FAKE_UPX_FLOOD", "1000000000", 1);
    Show();
    kelpra->Version1Click();
    ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }, 120000)) << "the run never ended";
    EXPECT_EQ(ShownStatusLine(), std::string(" ") + kStatusCut);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", std::string(TUPXThread::OutputLimit, 'x'),
                                  "（upxの出力の残り 998,951,424 バイトを省略しました）"}));
    EXPECT_TRUE(view.commandMenuEnabled);
}

TEST_F(BadInputTest, PackerThatNeverEnds)
{
    // It tells its process id, which stays the same through the exec.
    const fs::path pidFile = root / "packer.pid";
    WriteFile(Packer(), "#!/bin/sh\necho $$ >\"" + pidFile.string() + ".new\"\nmv \"" + pidFile.string() +
                            ".new\" \"" + pidFile.string() + "\"\nexec sleep 3600\n");
    Show();
    kelpra->Version1Click();
    ASSERT_TRUE(WaitUntil([&] { return ShownStatusLine() == " upxの実行中..." && fs::exists(pidFile); }));
    const pid_t pid = std::stoi(ReadFile(pidFile));
    struct Reaper {
        pid_t pid;
        ~Reaper() { ::kill(pid, SIGKILL); }
    } reaper{pid};

    // The window stays usable: a second command is refused quietly, a drop fills the
    // field, the About box opens, a Shift-close saves.
    kelpra->List1Click();
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", ""}));
    EXPECT_FALSE(view.commandMenuEnabled);
    kelpra->WMDropFiles({"/tmp/a.exe"});
    EXPECT_EQ(view.fileName, "/tmp/a.exe");
    kelpra->About1Click();
    EXPECT_EQ(view.boxes.size(), 1u);
    view.shiftHeld = true;
    kelpra->Exit1Click();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(fs::exists(Ini()));
    view.shiftHeld = false;

    // And it closes at once: the destruction returns while the packer still runs, with
    // the settings saved and nothing more shown.
    kelpra->Exit1Click();
    EXPECT_TRUE(closed);
    view.bounds.left = 77;
    const int paints = view.statusPaints;
    Destroy();
    EXPECT_EQ(::kill(pid, 0), 0) << "the packer was stopped or waited for";
    EXPECT_NE(ReadFile(Ini()).find("Left=77\n"), std::string::npos);
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.statusPaints, paints);
}

TEST_F(BadInputTest, SettingsFileThatIsNoPlainFile)
{
    const std::string garbage = "\x00\xff[Main\n\x89PNG\r\n\x1a\nLeft==\n=\n"s;
    std::string big;
    for (int i = 0; i < 50 * 1024; ++i) big += std::string(1023, 'a' + i % 26) + "\n";
    const std::string keys = "[Main]\nLeft=245\nTop=131\nHeight=370\nWidth=536\nEditFileNameAdd=0\n";
    const std::string error = Ini().string() + " に書き込めません.";
    // Where the file was read, the system tells why it cannot be written.
    const std::string denied = Ini().string() + " に書き込めません: " + std::strerror(EACCES) + ".";
    const auto fileMode = [this] { return fs::status(Ini()).permissions(); };
    const struct {
        const char* what;
        std::function<void()> arrange;
        bool asUser;  // with the permission checks an ordinary user meets
        rules::WindowBounds loaded;
        const std::string* box;  // the one error box's text on exit, or none
        std::function<void()> after;  // what is there afterwards
    } cases[] = {
        {"garbage", [&] { WriteFile(Ini(), garbage); }, false, {245, 131, 536, 370}, nullptr,
         [&] { EXPECT_EQ(ReadFile(Ini()), garbage + keys); }},
        {"50 MB", [&] { WriteFile(Ini(), big); }, false, {245, 131, 536, 370}, nullptr,
         [&] { EXPECT_TRUE(ReadFile(Ini()) == big + keys); }},
        {"a directory",
         [&] {
             fs::create_directory(Ini());
             WriteFile(Ini() / "inside", "kept");
         },
         false, {245, 131, 536, 370}, &error, [&] { EXPECT_EQ(ReadFile(Ini() / "inside"), "kept"); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(Ini().c_str(), 0644), 0); }, false, {245, 131, 536, 370}, &error,
         [&] { EXPECT_TRUE(fs::is_fifo(Ini())); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", Ini()); }, false,
         {245, 131, 536, 370}, &error, [&] { EXPECT_EQ(fs::read_symlink(Ini()), "/dev/zero"); }},
        {"unreadable",
         [&] {
             WriteFile(Ini(), "[Main]\nLeft=10\n");
             fs::permissions(Ini(), fs::perms::owner_write);
         },
         true, {245, 131, 536, 370}, &error,
         [&] {
             EXPECT_EQ(fileMode(), fs::perms::owner_write);
             EXPECT_EQ(ReadFile(Ini()), "[Main]\nLeft=10\n");
         }},
        {"read-only",
         [&] {
             WriteFile(Ini(), "[Main]\nLeft=10\n");
             fs::permissions(Ini(), fs::perms::owner_read | fs::perms::group_read);
         },
         false, {10, 131, 536, 370}, &denied,
         [&] {
             EXPECT_EQ(fileMode(), fs::perms::owner_read | fs::perms::group_read);
             EXPECT_EQ(ReadFile(Ini()), "[Main]\nLeft=10\n");
         }},
        {"in a read-only folder",
         [&] {
             WriteFile(Ini(), "[Main]\nLeft=10\n");
             fs::permissions(programDir, fs::perms::owner_read | fs::perms::owner_exec);
         },
         true, {10, 131, 536, 370}, &denied, [&] { EXPECT_EQ(ReadFile(Ini()), "[Main]\nLeft=10\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const std::vector<std::string> entries = FolderEntries();
        view.bounds = {245, 131, 536, 370};
        view.boxes.clear();
        {
            std::optional<AsOrdinaryUser> user;
            if (c.asUser) user.emplace();
            Show();
            EXPECT_EQ(view.bounds, c.loaded);
            EXPECT_NO_THROW(Destroy());
        }
        ASSERT_EQ(view.boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(view.boxes[0].text, *c.box);
            EXPECT_EQ(view.boxes[0].caption, "Kelpra");
            EXPECT_TRUE(view.boxes[0].error);
        }
        c.after();
        EXPECT_EQ(FolderEntries(), entries) << "a file was left behind or taken away";
        fs::permissions(programDir, fs::perms::owner_all);
        fs::remove_all(Ini());
    }
}

// Too large to be a settings file (a sparse file claims a terabyte): not held in memory,
// said once as the window opens, which then opens at its design bounds, and left as it is.
TEST_F(BadInputTest, ASettingsFileTooLargeIsSaidOnceAndLeftAlone)
{
    WriteFile(Ini(), "");
    fs::resize_file(Ini(), 1ull << 40);
    Show();  // as a front-end shows the window: an error in FormShow goes to the box
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, Ini().string() + " は大きすぎて設定ファイルとして使えません.");
    EXPECT_TRUE(view.boxes[0].error);
    EXPECT_EQ(view.bounds, (rules::WindowBounds{245, 131, 536, 370}));
    EXPECT_FALSE(KelpraMainProbe::EditFileNameAdd(*kelpra));
    kelpra->Compress1Click();  // the window goes on
    EXPECT_EQ(StatusLine(), std::string(" ") + kAskFileName);
    Destroy();
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(fs::file_size(Ini()), 1ull << 40);
}

TEST_F(BadInputTest, FieldTextsReachThePackerAsTyped)
{
    const fs::path record = root / "record.txt";
    fs::create_directories(root / "work");
    fs::current_path(root / "work");
    const std::string longName(100000, 'n');
    const struct {
        const char* what;
        std::string field;
        std::string received;  // one line per argument after "-9"
    } cases[] = {
        {"100,000 characters", longName, longName + "\n"},
        {"shell syntax", "$(touch made) ; touch made2 `touch made3` | tee made4 > made5 && touch made6",
         "$(touch\nmade)\n;\ntouch\nmade2\n`touch\nmade3`\n|\ntee\nmade4\n>\nmade5\n&&\ntouch\nmade6\n"},
        {"leading -", "-d --best -o/tmp/x.exe", "-d\n--best\n-o/tmp/x.exe\n"},
        {"quotes", "\"a b.exe\" c\\\"d.exe 'e f.exe'", "a b.exe\nc\"d.exe\n'e\nf.exe'\n"},
        {"Japanese", "圧縮.exe \"実行 ファイル.exe\"", "圧縮.exe\n実行 ファイル.exe\n"},
    };
    Show();
    view.position = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(record);
        ::setenv("FAKE_UPX_RECORD", record.c_str(), 1);
        view.fileName = c.field;
        RunAndWait(&TKelpraMain::Compress1Click);
        EXPECT_EQ(ShownStatusLine(), " ");
        EXPECT_EQ(PaneLines().at(0), ">upx -9 " + c.field);
        EXPECT_EQ(ReadFile(record), (root / "work").string() + "\n-9\n" + c.received);
        EXPECT_EQ(view.fileName, c.field);
        EXPECT_TRUE(fs::is_empty(root / "work")) << "the field reached a shell";
    }
}

TEST_F(BadInputTest, DroppedNamesReachThePackerAsThemselves)
{
    const fs::path record = root / "record.txt";
    // Beside the names with wildcards lie files they would match, were they expanded.
    const fs::path data = root / "data";
    fs::create_directories(data);
    for (const char* name : {"star*.exe", "star-two.exe", "what?.exe", "whatX.exe"}) WriteFile(data / name, "");
    std::vector<std::string> names;
    for (const char* name : {"say \"hi\".exe", "it's.exe", "-d.exe", "圧縮 ツール/実行.exe", "star*.exe",
                             "what?.exe", "back\\\" slash\\", "$(touch made).exe"})
        names.push_back((data / name).string());
    fs::create_directories(root / "work");
    fs::current_path(root / "work");
    Show();
    kelpra->WMDropFiles(names);
    ::setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    RunAndWait(&TKelpraMain::Test1Click);
    std::string expected = (root / "work").string() + "\n-t\n";
    for (const auto& name : names) expected += name + "\n";
    EXPECT_EQ(ReadFile(record), expected);
    EXPECT_TRUE(fs::is_empty(root / "work"));
}

}  // namespace
