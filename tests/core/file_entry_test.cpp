// File names chosen in the open dialog or dropped on the window, joined into the field.

#include "harness.h"

#ifdef _WIN32
#include "platform/windows/wide_text.h"
#endif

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
        KelpraMainProbe::EditFileNameAdd(*kelpra) = c.append;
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
#ifdef _WIN32
    EXPECT_FALSE(view.dialogs[0].Filter[0].Executables);  // programs carry their extension
#else
    EXPECT_TRUE(view.dialogs[0].Filter[0].Executables);  // programs carry none
#endif
    EXPECT_EQ(view.dialogs[0].FileName, "");
    KelpraMainProbe::EditFileNameAdd(*kelpra) = true;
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

// A choice the dialog's name buffer cannot hold: said on the status line; the field, the
// current folder and the dialog's next start stay as they were.
TEST_F(FileEntryTest, AChoiceTooLargeForTheDialogIsSaidAndChangesNothing)
{
    fs::create_directories(root / "chosen dir");
    Show();
    view.dialogChoice = std::make_unique<Lines>(Lines{(root / "chosen dir" / "a.exe").string()});
    kelpra->ButtonBrowseClick();
    fs::current_path(root);
    view.fileName = "keep";
    view.fileNameSets = 0;
    view.dialogTooMany = true;
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.fileName, "keep");
    EXPECT_EQ(view.fileNameSets, 0);
    EXPECT_EQ(StatusLine(), " 選択したファイルが多すぎます。");
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(fs::current_path(), root);
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.dialogFileNames.back(), (root / "chosen dir" / "a.exe").string());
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

// A name the field cannot carry is left out with a word on the status line and a beep;
// the others of the same drop or choice go in, and the packer gets exactly those.
TEST_F(FileEntryTest, ANameHoldingALineBreakIsLeftOutAndSaidSo)
{
    const fs::path record = root / "record.txt";
    ::setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    fs::create_directories(root / "d");
    for (const char* decoy : {"report", "final.exe", "other.exe"})
        WriteFile(root / "d" / decoy, "");
    fs::current_path(root / "d");
    const std::string broken = "report\nfinal.exe";
    const std::string other = "other.exe";
    Show();
    view.fileName = "old.exe";
    kelpra->WMDropFiles({broken, other});
    EXPECT_EQ(view.fileName, other);
    EXPECT_EQ(StatusLine(), " upxに渡せないファイル名があります。");
    EXPECT_EQ(view.beeps, 1);
    RunAndWait(&TKelpraMain::Compress1Click);
    EXPECT_EQ(ReadFile(record), (root / "d").string() + "\n-7\n" + other + "\n");

    // Nothing left to take: the field stays as it was.
    view.fileName = "keep";
    view.fileNameSets = 0;
    view.dialogChoice = std::make_unique<Lines>(Lines{broken});
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.fileName, "keep");
    EXPECT_EQ(view.fileNameSets, 0);
    EXPECT_EQ(StatusLine(), " upxに渡せないファイル名があります。");
    EXPECT_EQ(view.beeps, 2);

    // A drop that needs no leaving out leaves the status line alone.
    kelpra->WMDropFiles({other});
    EXPECT_EQ(view.beeps, 2);
}

// A front-end marks a name it could not take as the system holds it (a character outside
// the ANSI code page) with the empty text: left out as a name with a line break is.
TEST_F(FileEntryTest, ANameTheFrontEndCouldNotTakeIsLeftOut)
{
    fs::create_directories(root / "chosen");
    const std::string taken = (root / "chosen" / "hello.exe").string();
    Show();
    view.fileName = "old.exe";
    kelpra->WMDropFiles({"", taken});
    EXPECT_EQ(view.fileName, taken);
    EXPECT_EQ(StatusLine(), " upxに渡せないファイル名があります。");
    EXPECT_EQ(view.beeps, 1);

    // From the dialog: the folder and the next opening follow the first name taken.
    view.dialogChoice = std::make_unique<Lines>(Lines{"", taken});
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.fileName, taken);
    EXPECT_EQ(view.beeps, 2);
    EXPECT_EQ(fs::current_path(), root / "chosen");
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.dialogFileNames.back(), taken);

    // Nothing taken: the field, the folder and the next opening stay.
    fs::current_path(root);
    view.dialogChoice = std::make_unique<Lines>(Lines{""});
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.fileName, taken);
    EXPECT_EQ(fs::current_path(), root);
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.dialogFileNames.back(), taken);
}

// Text in the field that the core's bytes cannot carry is never sent in another form:
// the command is refused, and appending to it would change it, so a drop then is too.
TEST_F(FileEntryTest, FieldTextThatCannotBeCarriedIsRefused)
{
    Show();
    view.fileName = "typed";
    view.fileNameHeld = false;
    for (auto command : {&TKelpraMain::Compress1Click, &TKelpraMain::Decompress1Click,
                         &TKelpraMain::Test1Click, &TKelpraMain::List1Click}) {
        (kelpra.get()->*command)();
        EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 0);
        EXPECT_TRUE(PaneLines().empty());
        EXPECT_EQ(StatusLine(), " upxに渡せないファイル名があります。");
    }
    EXPECT_EQ(view.beeps, 4);
    // A command that takes no files runs.
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(PaneLines().front(), ">upx -V");
    EXPECT_EQ(StatusLine(), " ");

    KelpraMainProbe::EditFileNameAdd(*kelpra) = true;
    view.fileNameSets = 0;
    kelpra->WMDropFiles({"/d/a.exe"});
    EXPECT_EQ(view.fileNameSets, 0);
    EXPECT_EQ(view.beeps, 5);
    // Replacing it is fine.
    KelpraMainProbe::EditFileNameAdd(*kelpra) = false;
    kelpra->WMDropFiles({"/d/a.exe"});
    EXPECT_EQ(view.fileName, "/d/a.exe");
    EXPECT_EQ(view.beeps, 5);
}

// The folder chosen last in the dialog is where a run reads its names and the packer runs,
// handed to the run as a value: the process's current directory moved elsewhere meanwhile
// changes nothing.
TEST_F(FileEntryTest, ARunReadsItsNamesInTheFolderChosenLast)
{
    const fs::path record = root / "record.txt";
    ::setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    fs::create_directories(root / "chosen");
    fs::create_directories(root / "elsewhere");
    for (const char* name : {"b.exe", "a.exe"}) WriteFile(root / "chosen" / name, "");
    WriteFile(root / "elsewhere" / "x.exe", "");
    Show();
    view.dialogChoice = std::make_unique<Lines>(Lines{(root / "chosen" / "b.exe").string()});
    kelpra->ButtonBrowseClick();
    fs::current_path(root / "elsewhere");
    view.fileName = "";
    RunAndWait(&TKelpraMain::Test1Click);
    EXPECT_EQ(ReadFile(record), (root / "chosen").string() + "\n-t\na.exe\nb.exe\n");
    fs::remove(record);
    view.fileName = "a.exe *.exe";
    RunAndWait(&TKelpraMain::List1Click);
    EXPECT_EQ(ReadFile(record), (root / "chosen").string() + "\n-l\na.exe\na.exe\nb.exe\n");
    EXPECT_TRUE(view.boxes.empty());
}

TEST_F(FileEntryTest, HandlersWorkDuringARun)
{
    ::setenv("FAKE_UPX_SLEEP", "0.5", 1);
    Show();
    kelpra->Version1Click();
    EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 1);
    kelpra->WMDropFiles({"/d/a.exe"});
    EXPECT_EQ(view.fileName, "/d/a.exe");
    view.dialogChoice = std::make_unique<Lines>(Lines{(root / "b.exe").string()});
    kelpra->ButtonBrowseClick();
    EXPECT_EQ(view.fileName, (root / "b.exe").string());
}

}  // namespace

#ifdef _WIN32
namespace {

// A command refused for its names says the first on the status line and every one in the
// pane, under the refused command: the last run's report does not stay as if it were
// this command's.
TEST_F(FileEntryTest, ARefusalNamesItsFilesUnderTheCommand)
{
    const fs::path names = programDir / "names";
    fs::create_directory(names);
    for (const wchar_t* name : {L"a.exe", L"한국.exe", L"ḱ.exe"}) std::ofstream(names / name).put('x');
    const std::string folder = platform::Utf8((programDir / "names").wstring()) + "\\";
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    ASSERT_GT(PaneLines().size(), 2u);

    view.fileName = folder + "*.exe";
    kelpra->Compress1Click();
    EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 0);
    EXPECT_EQ(PaneLines(), (Lines{">upx -7 " + folder + "*.exe", "", folder + "ḱ.exe", folder + "한국.exe"}));
    EXPECT_EQ(StatusLine(), " upxに渡せないファイル名があります: " + folder + "ḱ.exe");

    // A pattern that matches nothing is never handed over: its runtime would expand it.
    view.fileName = folder + "*.zip " + folder + "a.exe";
    kelpra->Test1Click();
    EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 0);
    EXPECT_EQ(PaneLines(), (Lines{">upx -t " + view.fileName, "", folder + "*.zip"}));
    EXPECT_EQ(StatusLine(), " 一致するファイルがありません: " + folder + "*.zip");
    EXPECT_EQ(view.beeps, 2);
}

}  // namespace
#endif
