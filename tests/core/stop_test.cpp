// Stopping a run from the File menu, against the stand-in packer that writes its results
// the way the packer does (a temporary file beside each file, the file removed, the
// temporary file renamed) and is stopped at each step of it.

#include "harness.h"

#include <set>

namespace {

class StopTest : public CoreTest {
protected:
    // The names in the working folder.
    std::set<std::string> WorkFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(root / "work")) names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(StopTest, TheMenuItemServesOnlyWhileARunGoes)
{
    Show();
    EXPECT_FALSE(view.stopMenuEnabled);
    kelpra->Stop1Click();  // nothing to stop
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_FALSE(view.stopMenuEnabled);
    EXPECT_EQ(StatusLine(), " ");
    EXPECT_EQ(PaneLines().back(), "arguments: -V");
}

// After a stop at any step, each file is either as it was or fully packed, and no
// temporary file is left that was not there before; the pane keeps what the packer said
// and names each file that is not as it was. Where the stand-in is between two steps of a
// file (3: the file removed; 4: the result renamed, its mode not set yet) the stop lets it
// finish that file, and the run, its last file done, ends by itself.
TEST_F(StopTest, EachStepLeavesEveryFileWholeAndNoTemporaryFileBehind)
{
    const std::string original = "MZ original bytes of a";
    const std::string packed = "packed:" + original;
    struct Case {
        const char* step;
        bool upxTaken;  // a.upx there before the run: the packer takes a.000
        std::string a;  // a.exe after the stop
        Lines tidied;   // the pane's lines on the run's files; none where it ended by itself
        bool stopped;
    };
    const Case cases[] = {
        {"1", false, original, {"作りかけの一時ファイルを削除しました: a.upx", "圧縮済みです: b.exe"}, true},
        {"2", false, original, {"作りかけの一時ファイルを削除しました: a.upx", "圧縮済みです: b.exe"}, true},
        {"3", false, packed, {}, false},
        {"4", false, packed, {}, false},
        {"2", true, original, {"作りかけの一時ファイルを削除しました: a.000", "圧縮済みです: b.exe"}, true},
        {"3", true, packed, {}, false},
    };
    const fs::path ready = root / "ready";
    fs::create_directories(root / "work");
    fs::current_path(root / "work");
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("step ") + c.step + (c.upxTaken ? ", a.upx taken" : ""));
        for (const auto& entry : fs::directory_iterator(root / "work")) fs::remove(entry.path());
        fs::remove(ready);
        WriteFile(root / "work" / "b.exe", "MZ b");
        WriteFile(root / "work" / "a.exe", original);
        std::set<std::string> expected{"a.exe", "b.exe"};
        if (c.upxTaken) {
            WriteFile(root / "work" / "a.upx", "someone's own");
            expected.insert("a.upx");
        }
#ifndef _WIN32
        fs::permissions(root / "work" / "a.exe", fs::perms(0750));
#endif
        ::setenv("FAKE_UPX_PACK", c.step, 1);
        ::setenv("FAKE_UPX_PACK_READY", ready.string().c_str(), 1);
        view.fileName = "b.exe a.exe";

        kelpra->Compress1Click();
        EXPECT_TRUE(view.stopMenuEnabled);
        EXPECT_FALSE(view.commandMenuEnabled);
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(ready); })) << "the stand-in never got there";
        kelpra->Stop1Click();
        EXPECT_FALSE(view.stopMenuEnabled);  // asked once
        ASSERT_TRUE(WaitUntil([this] { return KelpraMainProbe::RunCount(*kelpra) == 0; }, 20000));

        EXPECT_EQ(ReadFile(root / "work" / "b.exe"), "packed:MZ b");
        EXPECT_EQ(ReadFile(root / "work" / "a.exe"), c.a);
#ifndef _WIN32
        // A file put in place keeps the permissions it had.
        EXPECT_EQ(fs::status(root / "work" / "a.exe").permissions(), fs::perms(0750));
#endif
        if (c.upxTaken) {
            EXPECT_EQ(ReadFile(root / "work" / "a.upx"), "someone's own");
        }
        EXPECT_EQ(WorkFiles(), expected);
        Lines pane{">upx -7 b.exe a.exe", "", "packing b.exe", "packing a.exe"};
        pane.insert(pane.end(), c.tidied.begin(), c.tidied.end());
        if (c.stopped) pane.push_back("upxを中止しました。");
        else pane.insert(pane.end(), {"Ultimate Packer stand-in", "arguments: -7 b.exe a.exe"});
        EXPECT_EQ(PaneLines(), pane);
        EXPECT_EQ(StatusLine(), c.stopped ? " upxを中止しました。" : " ");
        EXPECT_EQ(view.announced.back(), c.stopped ? "upxを中止しました。" : "upxの実行が終わりました。");
        EXPECT_TRUE(view.commandMenuEnabled);
        EXPECT_FALSE(view.stopMenuEnabled);
    }
}

}  // namespace
