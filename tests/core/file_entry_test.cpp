// File names chosen in the open dialog or dropped on the window, joined into the field.

#include "harness.h"

namespace {

class FileEntryTest : public CoreTest {};

TEST_F(FileEntryTest, DropReplacesOrAppends)
{
    const struct {
        bool append;
        const char* before;
        Lines dropped;
        const char* after;
    } cases[] = {
        {false, "old.exe", {"/d/a.exe"}, "/d/a.exe"},
        {false, "old.exe", {"/d/my file.exe", "/d/b.exe", "/d/folder"}, "\"/d/my file.exe\" /d/b.exe /d/folder"},
        {true, "old.exe", {"/d/my file.exe"}, "old.exe \"/d/my file.exe\""},
        {true, "", {"/d/a.exe"}, "/d/a.exe"},
        {true, "old.exe ", {"/d/a.exe"}, "old.exe  /d/a.exe"},
        {false, "", {"/d/全角　空白.exe"}, "/d/全角　空白.exe"},
    };
    Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        kelpra->FEditFileNameAdd = c.append;
        view.fileName = c.before;
        view.fileNameSets = 0;
        kelpra->WMDropFiles(c.dropped);
        EXPECT_EQ(view.fileName, c.after);
        EXPECT_EQ(view.fileNameSets, 1);  // set once, not once per name
    }
}

TEST_F(FileEntryTest, EmptyDropChangesNothing)
{
    Show();
    view.fileName = "keep";
    kelpra->WMDropFiles({});
    EXPECT_EQ(view.fileName, "keep");
    EXPECT_EQ(view.fileNameSets, 0);
}

TEST_F(FileEntryTest, BrowseJoinsChosenNamesAndMovesTheCurrentFolder)
{
    fs::create_directories(root / "chosen dir");
    Show();
    view.fileName = "old.exe";
    view.dialogChoice = std::make_unique<Lines>(Lines{(root / "chosen dir" / "a.exe").string(),
                                                      (root / "chosen dir" / "b.dll").string()});
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.fileName, "\"" + (root / "chosen dir" / "a.exe").string() + "\" \"" +
                                 (root / "chosen dir" / "b.dll").string() + "\"");
    EXPECT_EQ(fs::current_path(), root / "chosen dir");
    // The dialog offers executables first, and opens on the first file of the last choice.
    ASSERT_EQ(view.dialogs.size(), 1u);
    ASSERT_FALSE(view.dialogs[0].Filter.empty());
    EXPECT_EQ(view.dialogs[0].Filter[0].Name, "実行可能ファイル");
    EXPECT_EQ(view.dialogs[0].Filter[0].Patterns, (Lines{"*.EXE", "*.DLL"}));
    EXPECT_EQ(view.dialogs[0].FileName, "");
    kelpra->FEditFileNameAdd = true;
    view.dialogChoice = std::make_unique<Lines>(Lines{(root / "c.exe").string()});
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.dialogFileNames.back(), (root / "chosen dir" / "a.exe").string());
    EXPECT_EQ(view.fileName.substr(view.fileName.size() - (root / "c.exe").string().size() - 1),
              " " + (root / "c.exe").string());
}

TEST_F(FileEntryTest, CancelChangesNothing)
{
    Show();
    const fs::path before = fs::current_path();
    view.fileName = "keep";
    view.dialogChoice.reset();
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.fileName, "keep");
    EXPECT_EQ(fs::current_path(), before);
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.dialogFileNames.back(), "");  // no choice was taken
}

// The dialog's buffer holds the folder once: a choice it took is taken whole, however
// long its full paths are together.
TEST_F(FileEntryTest, AChoiceTheDialogTookIsNotCountedAgain)
{
    Show();
    view.dialogChoice = std::make_unique<Lines>(1500, (root / std::string(60, 'n')).string());
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.fileName.size(), 1500 * (root / std::string(60, 'n')).string().size() + 1499);
    EXPECT_EQ(fs::current_path(), root);
}

TEST_F(FileEntryTest, HandlersWorkDuringARun)
{
    ::setenv("FAKE_UPX_SLEEP", "0.5", 1);
    Show();
    kelpra->Version1Click();
    EXPECT_EQ(kelpra->FRunCount, 1);
    kelpra->WMDropFiles({"/d/a.exe"});
    EXPECT_EQ(view.fileName, "/d/a.exe");
    view.dialogChoice = std::make_unique<Lines>(Lines{(root / "b.exe").string()});
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.fileName, (root / "b.exe").string());
}

}  // namespace
