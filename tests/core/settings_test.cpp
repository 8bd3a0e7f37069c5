// The window's bounds and append mode in the settings file beside the program.

#include "harness.h"

#include <cerrno>
#include <cstring>
#include "platform/settings_file.h"

namespace {

class SettingsTest : public CoreTest {
protected:
    fs::path Ini() const { return programDir / "kelpra.INI"; }
    // A settings file the program created, with the system's line ends.
    static std::string NewFile(int left, int top, int height, int width)
    {
        std::string text;
        for (const std::string& line :
             {std::string("[Main]"), "Left=" + std::to_string(left), "Top=" + std::to_string(top),
              "Height=" + std::to_string(height), "Width=" + std::to_string(width),
              std::string("EditFileNameAdd=0")})
            text += line + std::string(platform::kSettingsLineEnd);
        return text;
    }
};

TEST_F(SettingsTest, NoFileKeepsTheDesignAndWritesAllKeysOnExit)
{
    Show();
    EXPECT_EQ(view.bounds, (rules::WindowBounds{245, 131, 536, 370}));
    EXPECT_FALSE(KelpraMainProbe::EditFileNameAdd(*kelpra));
    EXPECT_FALSE(fs::exists(Ini()));  // reading never creates it
    Destroy();
    EXPECT_EQ(ReadFile(Ini()), NewFile(245, 131, 370, 536));
}

TEST_F(SettingsTest, BoundsAreAppliedOneByOneInTheirOrder)
{
    WriteFile(Ini(), "[main]\nleft=0x20\nTOP=-10\nHeight=500\nwidth=$2BC\nEditFileNameAdd=2\n");
    Show();
    EXPECT_EQ(view.boundsSet, (std::vector<rules::WindowBounds>{{32, 131, 536, 370},
                                                                {32, -10, 536, 370},
                                                                {32, -10, 536, 500},
                                                                {32, -10, 700, 500}}));
    EXPECT_TRUE(KelpraMainProbe::EditFileNameAdd(*kelpra));
    Destroy();
    // Names keep their spelling; append mode is written back as 1.
    EXPECT_EQ(ReadFile(Ini()), "[main]\nleft=32\nTOP=-10\nHeight=500\nwidth=700\nEditFileNameAdd=1\n");
}

TEST_F(SettingsTest, AWindowThatFitsTheScreenOpensWhollyOnIt)
{
    const std::vector<rules::WindowBounds> small{{0, 0, 800, 600}};
    const struct {
        const char* file;
        std::vector<rules::WindowBounds> screens;
        rules::WindowBounds shown;
    } cases[] = {
        // Saved on a larger screen than there is now.
        {"[Main]\nLeft=1500\nTop=900\n", small, {264, 230, 536, 370}},
        // Partly off the screen.
        {"[Main]\nLeft=-10\nTop=-10\n", small, {0, 0, 536, 370}},
        {"[Main]\nLeft=700\nTop=580\n", small, {264, 230, 536, 370}},
        // No settings file: the design bounds on a screen that large fonts made small.
        {nullptr, {{0, 0, 640, 400}}, {104, 30, 536, 370}},
        // Larger than the screen but in reach: as saved.
        {"[Main]\nLeft=-10\nTop=-10\nHeight=700\n", small, {-10, -10, 536, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        if (c.file)
            WriteFile(Ini(), c.file);
        else
            fs::remove(Ini());
        view.screens = c.screens;
        view.bounds = {245, 131, 536, 370};
        Show();
        EXPECT_EQ(view.bounds, c.shown);
        Destroy();
        EXPECT_NE(ReadFile(Ini()).find("Left=" + std::to_string(c.shown.left)), std::string::npos);
    }
}

TEST_F(SettingsTest, WhereTheSystemCannotTellThePositionTheLoadedOneIsSavedAgain)
{
    WriteFile(Ini(), NewFile(300, 200, 420, 600));
    view.positionKnown = false;
    Show();
    // Resized by the user; where the window is, the system does not say.
    view.bounds = {0, 0, 620, 430};
    bool CanClose = true;
    view.shiftHeld = true;
    kelpra->FormCloseQuery(CanClose);  // saved with Shift held, then on the way out
    EXPECT_EQ(ReadFile(Ini()), NewFile(300, 200, 430, 620));
    Destroy();
    EXPECT_EQ(ReadFile(Ini()), NewFile(300, 200, 430, 620));

    // Where the system tells it, the position is the window's.
    view.positionKnown = true;
    Show();
    view.bounds = {10, 20, 620, 430};
    Destroy();
    EXPECT_EQ(ReadFile(Ini()), NewFile(10, 20, 430, 620));
}

TEST_F(SettingsTest, ValuesFallBackKeyByKey)
{
    const struct {
        const char* file;
        rules::WindowBounds bounds;
        bool append;
    } cases[] = {
        // Blanks around a value go with the file's syntax; a quoted one keeps its blank.
        {"[Main]\nLeft=12abc\nTop=\nHeight=\"400 \"\nWidth=600\nEditFileNameAdd=true\n",
         {245, 131, 600, 370}, false},
        {"[MAIN]\nLEFT=$20\nEditFileNameAdd=-1\n", {32, 131, 536, 370}, true},
        {"[Other]\nLeft=1\n", {245, 131, 536, 370}, false},
        {"[Main]\nLeft=-0x20\nTop=2147483648\nHeight=0xFFFFFFFF0\nWidth=+700\n",
         {245, 131, 700, 370}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(Ini(), c.file);
        view.bounds = {245, 131, 536, 370};
        Show();
        EXPECT_EQ(view.bounds, c.bounds);
        EXPECT_EQ(KelpraMainProbe::EditFileNameAdd(*kelpra), c.append);
        kelpra.reset();
    }
}

TEST_F(SettingsTest, SizesTheSystemCannotShowAreFitted)
{
    // The least the platform can show is 10 × 40, the most 1290 × 830 (fake view).
    const struct {
        const char* values;
        rules::WindowBounds bounds;
    } cases[] = {
        {"Left=5\nTop=6\nHeight=0\nWidth=1\n", {5, 6, 10, 40}},
        {"Left=-5\nTop=-6\nHeight=-5\nWidth=-2147483648\n", {-5, -6, 10, 40}},
        {"Height=999999\nWidth=2000\n", {245, 131, 1290, 830}},
        {"Height=40\nWidth=10\n", {245, 131, 10, 40}},
        {"Height=830\nWidth=1290\n", {245, 131, 1290, 830}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        WriteFile(Ini(), std::string("[Main]\n") + c.values);
        view.bounds = {245, 131, 536, 370};
        Show();
        EXPECT_EQ(view.bounds, c.bounds);
        Destroy();
        // What is saved is what could be shown, so the next start is the same.
        EXPECT_NE(ReadFile(Ini()).find("Height=" + std::to_string(c.bounds.height) + "\nWidth=" +
                                       std::to_string(c.bounds.width) + "\n"),
                  std::string::npos)
            << ReadFile(Ini());
    }
}

// A loaded size below what shows the input row, the slider and a line of the pane
// (Height=0, Width=0) is raised to it; a larger one stays.
TEST_F(SettingsTest, ASizeTooSmallToUseIsRaisedToTheUsableOne)
{
    view.limits.usableWidth = 300;
    view.limits.usableHeight = 200;
    const struct {
        const char* values;
        rules::WindowBounds bounds;
    } cases[] = {
        {"Left=5\nTop=6\nHeight=0\nWidth=0\n", {5, 6, 300, 200}},
        {"Height=120\nWidth=150\n", {245, 131, 300, 200}},
        {"Height=0\n", {245, 131, 536, 200}},
        {"Width=0\n", {245, 131, 300, 370}},
        {"Height=201\nWidth=301\n", {245, 131, 301, 201}},
        {"Height=999999\nWidth=2000\n", {245, 131, 1290, 830}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        WriteFile(Ini(), std::string("[Main]\n") + c.values);
        view.bounds = {245, 131, 536, 370};
        Show();
        EXPECT_EQ(view.bounds, c.bounds);
        Destroy();
        // Saved as shown.
        for (const std::string& key : {"Height=" + std::to_string(c.bounds.height) + "\n",
                                      "Width=" + std::to_string(c.bounds.width) + "\n"})
            EXPECT_NE(ReadFile(Ini()).find(key), std::string::npos) << ReadFile(Ini());
    }
}

TEST_F(SettingsTest, OtherContentSurvivesASave)
{
    const std::string before =
        "; written by hand\r\n[Other]\r\nLeft=1\r\n\r\n[Main]\r\nLeft=300\r\nExtra=keep me\r\n"
        "[Tail]\r\nx=y\r\n";
    WriteFile(Ini(), before);
    Show();
    Destroy();
    EXPECT_EQ(ReadFile(Ini()),
              "; written by hand\r\n[Other]\r\nLeft=1\r\n\r\n[Main]\r\nLeft=300\r\nExtra=keep me\r\n"
              "Top=131\r\nHeight=370\r\nWidth=536\r\nEditFileNameAdd=0\r\n[Tail]\r\nx=y\r\n");
}

TEST_F(SettingsTest, GarbledFileGivesDefaultsAndLosesNothing)
{
    std::string garbage("\x00\xff\xfe[Main\x00]\nLeft\x00=1\n\x89PNG\r\n\x1a\n", 21);
    garbage += std::string(200000, 'z') + "\n[Main\n=\n==\n";
    WriteFile(Ini(), garbage);
    Show();
    EXPECT_EQ(view.bounds, (rules::WindowBounds{245, 131, 536, 370}));
    Destroy();
    std::string after = ReadFile(Ini());
    ASSERT_GE(after.size(), garbage.size());
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(after.substr(garbage.size()), "[Main]\nLeft=245\nTop=131\nHeight=370\nWidth=536\nEditFileNameAdd=0\n");
}

TEST_F(SettingsTest, ShiftCloseSavesAndStaysOpen)
{
    Show();
    view.bounds = {400, 300, 600, 400};
    view.shiftHeld = true;
    kelpra->Exit1Click();
    EXPECT_FALSE(closed);
    EXPECT_EQ(ReadFile(Ini()), NewFile(400, 300, 400, 600));
    // A plain close afterwards closes and writes again.
    view.shiftHeld = false;
    view.bounds = {410, 310, 600, 400};
    kelpra->Exit1Click();
    EXPECT_TRUE(closed);
    Destroy();
    EXPECT_EQ(ReadFile(Ini()), NewFile(410, 310, 400, 600));
    EXPECT_TRUE(view.boxes.empty());
}

TEST_F(SettingsTest, ProgramUnderAnotherNameFollowsItsOwnName)
{
    WriteFile(Ini(), "[Main]\nLeft=10\n");
    programFile = programDir / "packer-gui.bin";
    Show();
    EXPECT_EQ(view.bounds.left, 245);
    Destroy();
    EXPECT_TRUE(fs::exists(programDir / "packer-gui.INI"));
    EXPECT_EQ(ReadFile(Ini()), "[Main]\nLeft=10\n");
}

// The path is asked once: an upgrade that replaces the program file while it runs (the
// system then names it "kelpra (deleted)") moves neither the packer nor the settings.
TEST_F(SettingsTest, TheProgramsPathIsReadOnceAtStartUp)
{
    int asked = 0;
    programFileName = [this, &asked] {
        return ++asked == 1 ? ProgramFileName() : ProgramFileName() + " (deleted)";
    };
    Show();
    RunAndWait(&TKelpraMain::Version1Click);
    EXPECT_EQ(PaneLines(), (Lines{">upx -V", "", "Ultimate Packer stand-in", "arguments: -V"}));
    view.shiftHeld = true;
    kelpra->Exit1Click();
    view.shiftHeld = false;
    Destroy();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFile(Ini()), NewFile(245, 131, 370, 536));
    EXPECT_FALSE(fs::exists(programDir / "kelpra (deleted).INI"));
    EXPECT_TRUE(view.boxes.empty());
}

// Where the system cannot say where the program is (a path longer than it reports), the
// current folder never stands in for the program's: no packer is run from it and no
// settings file is read or written there. One box says so; each command is refused.
TEST_F(SettingsTest, AnUnknownProgramPathRefusesCommandsAndSettings)
{
    const fs::path here = root / "current";
    fs::create_directories(here);
    fs::copy_file(StandInPacker(), here / packerFile.filename());
    WriteFile(here / ".INI", "[Main]\nLeft=10\n");
    const fs::path record = root / "record.txt";
    setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    fs::current_path(here);
    programFileName = [] { return std::string(); };

    Show();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, kProgramPathUnknown);
    EXPECT_TRUE(view.boxes[0].error);
    EXPECT_EQ(view.bounds.left, 245);
    for (auto command : {&TKelpraMain::Version1Click, &TKelpraMain::Test1Click}) {
        const int beeps = view.beeps;
        (kelpra.get()->*command)();
        EXPECT_EQ(KelpraMainProbe::RunCount(*kelpra), 0);
        EXPECT_EQ(StatusLine(), std::string(" ") + kProgramPathUnknown);
        EXPECT_EQ(view.beeps, beeps + 1);
    }
    EXPECT_TRUE(PaneLines().empty());
    view.shiftHeld = true;
    kelpra->Exit1Click();
    view.shiftHeld = false;
    Destroy();
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(ReadFile(here / ".INI"), "[Main]\nLeft=10\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(here)) ++entries;
    EXPECT_EQ(entries, 2);
}

// Installed for every user, in a folder the user cannot write: the settings go to the
// user's own folder, made on the first save; read from the administrator's file beside
// the program until the user has one, which is read from then on. The file beside the
// program stays as it is, and the About box names the file in use.
TEST_F(SettingsTest, AClosedProgramFolderKeepsTheSettingsInTheUsersFolder)
{
    const fs::path userFolder = root / "home" / ".config" / "kelpra";
    const fs::path userIni = userFolder / "kelpra.INI";
    const std::string admin = "[Main]\nLeft=10\nTop=20\n";
    WriteFile(Ini(), admin);
    std::vector<std::string> asked;
    settingsFolderWritable = [&](const std::string& path) {
        asked.push_back(path);
        return false;
    };
    userSettingsFolder = [&] { return PathText(userFolder); };

    struct Start {
        const char* what;
        int left, top;  // as shown
        int movedLeft;  // then saved
    };
    for (const Start& start : {Start{"first start: the administrator's file", 10, 20, 110},
                               Start{"next start: the user's own file", 110, 20, 120}}) {
        SCOPED_TRACE(start.what);
        asked.clear();
        Show();
        EXPECT_EQ(view.bounds.left, start.left);
        EXPECT_EQ(view.bounds.top, start.top);
        kelpra->About1Click();
        ASSERT_EQ(view.boxes.size(), 1u);
        EXPECT_EQ(view.boxes[0].text, std::string(kAboutText) + "\n" + kAboutSettingsFile + PathText(userIni));
        view.boxes.clear();
        view.bounds.left = start.movedLeft;
        view.shiftHeld = true;
        kelpra->Exit1Click();
        view.shiftHeld = false;
        Destroy();
        EXPECT_TRUE(view.boxes.empty());
        EXPECT_EQ(asked, std::vector<std::string>{PathText(Ini())});  // once a run
        EXPECT_EQ(ReadFile(userIni), NewFile(start.movedLeft, 20, 370, 536));
        EXPECT_EQ(ReadFile(Ini()), admin);
    }
#ifndef _WIN32
    // Readable by the user alone, as the base directory rules ask of a folder they make.
    EXPECT_EQ(fs::status(userFolder).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
}

// Beside the program wherever its folder can be written, even where the user has a file
// of their own from another install; and beside it, as before, where the user has no
// folder (no home): the save then fails there, with the box naming that file.
TEST_F(SettingsTest, ThePortableFolderOrNoUserFolderKeepsTheFileBesideTheProgram)
{
    const fs::path userFolder = root / "config" / "kelpra";
    fs::create_directories(userFolder);
    WriteFile(userFolder / "kelpra.INI", "[Main]\nLeft=77\n");
    userSettingsFolder = [&] { return PathText(userFolder); };
    Show();
    EXPECT_EQ(view.bounds.left, 245);
    Destroy();
    EXPECT_EQ(ReadFile(Ini()), NewFile(245, 131, 370, 536));
    EXPECT_EQ(ReadFile(userFolder / "kelpra.INI"), "[Main]\nLeft=77\n");

    fs::remove(Ini());
    settingsFolderWritable = [](const std::string&) { return false; };
    userSettingsFolder = [] { return std::string(); };
    // A file in the settings file's place: the save cannot go there.
    fs::create_directory(Ini());
    Show();
    Destroy();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_NE(view.boxes[0].text.find(PathText(Ini())), std::string::npos) << view.boxes[0].text;
}

// The user's folder cannot be made (a file stands in its place): one box naming the
// user's file, and nothing written anywhere.
TEST_F(SettingsTest, AUserFolderThatCannotBeMadeShowsOneErrorBox)
{
    WriteFile(root / "config", "not a folder");
    settingsFolderWritable = [](const std::string&) { return false; };
    userSettingsFolder = [&] { return PathText(root / "config" / "kelpra"); };
    Show();
    Destroy();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_NE(view.boxes[0].text.find(PathText(root / "config" / "kelpra" / "kelpra.INI")),
              std::string::npos)
        << view.boxes[0].text;
    EXPECT_TRUE(view.boxes[0].error);
    EXPECT_EQ(ReadFile(root / "config"), "not a folder");
    EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(SettingsTest, UnwritableFileShowsOneErrorBox)
{
    const std::string before = "[Main]\nLeft=20\n";
    WriteFile(Ini(), before);
    fs::permissions(Ini(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Show();
    // On a Shift-close the window stays open, with the box.
    view.shiftHeld = true;
    kelpra->Exit1Click();
    EXPECT_FALSE(closed);
    ASSERT_EQ(view.boxes.size(), 1u);
    // At the end, one box, and the old file as it was.
    Destroy();
    ASSERT_EQ(view.boxes.size(), 2u);
    for (const auto& box : view.boxes) {
        // The system's reason, and the window's own title.
#ifdef _WIN32
        // The system's words, in the user's language.
        const std::string refused = Ini().string() + " に書き込めません: ";
        EXPECT_TRUE(box.text.starts_with(refused) && box.text.size() > refused.size() + 1 &&
                    box.text.back() == '.' && !box.text.ends_with("..") && !box.text.ends_with("。."))
            << box.text;
#else
        EXPECT_EQ(box.text, Ini().string() + " に書き込めません: " + std::strerror(EACCES) + ".");
#endif
        EXPECT_EQ(box.caption, "Kelpra");
        EXPECT_TRUE(box.error);
    }
    EXPECT_EQ(ReadFile(Ini()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(programDir), fs::directory_iterator()), 2);  // kelpra.INI, upx, nothing left over
}

}  // namespace
