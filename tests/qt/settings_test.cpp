// The window's bounds and append mode in the settings file beside the program.

#include "harness.h"

#include <QCloseEvent>

namespace {

class SettingsTest : public WindowTest {
protected:
    fs::path Ini() const { return programDir / "kelpra.INI"; }

    // Destroys the window as the end of the program does.
    void EndProgram() { window.reset(); }
};

TEST_F(SettingsTest, NoFileOpensAtDesignAndWritesAllKeysOnExit)
{
    auto& w = Show();
    EXPECT_EQ(w.pos(), QPoint(245, 131));
    EXPECT_FALSE(w.FEditFileNameAdd);
    EXPECT_EQ(w.Width(), 536);
    const int height = w.Height();
    EXPECT_EQ(height, 346 + w.menuBar()->height());
    EndProgram();
    EXPECT_EQ(ReadFile(Ini()), "[Main]\nLeft=245\nTop=131\nHeight=" + std::to_string(height) +
                                   "\nWidth=536\nEditFileNameAdd=0\n");
}

TEST_F(SettingsTest, BoundsAndAppendModeAreApplied)
{
    WriteFile(Ini(), "[main]\nleft=0x20\nTOP=-10\nHeight=500\nwidth=$2BC\nEditFileNameAdd=2\n");
    auto& w = Show();
    EXPECT_EQ(w.Left(), 32);
    EXPECT_EQ(w.Top(), -10);  // nothing keeps the window on the screen
    EXPECT_EQ(w.Height(), 500);
    EXPECT_EQ(w.Width(), 700);
    EXPECT_TRUE(w.FEditFileNameAdd);
    // The layout follows the loaded width before anything is seen.
    EXPECT_EQ(w.EditFileName1->width(), 568);
    EXPECT_EQ(w.StatusBar1->Panels[0].Width, 650);
    EndProgram();
    EXPECT_EQ(ReadFile(Ini()),
              "[main]\nleft=32\nTOP=-10\nHeight=500\nwidth=700\nEditFileNameAdd=1\n");
}

TEST_F(SettingsTest, InvalidValuesFallBackKeyByKey)
{
    // Blanks around a value go with the file's syntax; a quoted one keeps its blank.
    WriteFile(Ini(), "[Main]\nLeft=12abc\nTop=\nHeight=\"400 \"\nWidth=600\nEditFileNameAdd=true\n");
    auto& w = Show();
    EXPECT_EQ(w.Left(), 245);
    EXPECT_EQ(w.Top(), 131);
    EXPECT_EQ(w.centralWidget()->height(), 346);
    EXPECT_EQ(w.Width(), 600);
    EXPECT_FALSE(w.FEditFileNameAdd);
}

TEST_F(SettingsTest, OtherContentSurvivesASave)
{
    const std::string before =
        "; written by hand\r\n[Other]\r\nLeft=1\r\n\r\n[Main]\r\nLeft=300\r\nExtra=keep me\r\n"
        "[Tail]\r\nx=y\r\n";
    WriteFile(Ini(), before);
    Show();
    EndProgram();
    std::string after = ReadFile(Ini());
    EXPECT_EQ(after.substr(0, after.find("[Main]")), "; written by hand\r\n[Other]\r\nLeft=1\r\n\r\n");
    EXPECT_NE(after.find("[Main]\r\nLeft=300\r\nExtra=keep me\r\nTop=131\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("EditFileNameAdd=0\r\n[Tail]\r\nx=y\r\n"), std::string::npos) << after;
}

TEST_F(SettingsTest, GarbledFileGivesDefaultsAndLosesNothing)
{
    std::string garbage("\x00\xff\xfe[Main\x00]\nLeft\x00=1\n\x89PNG\r\n\x1a\n", 21);
    garbage += std::string(200000, 'z') + "\n[Main\n=\n==\n";
    WriteFile(Ini(), garbage);
    auto& w = Show();
    EXPECT_EQ(w.pos(), QPoint(245, 131));
    EndProgram();
    std::string after = ReadFile(Ini());
    ASSERT_GE(after.size(), garbage.size());
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(after.substr(garbage.size(), 20), "[Main]\nLeft=245\nTop=");
}

TEST_F(SettingsTest, ShiftCloseSavesAndStaysOpen)
{
    auto& w = Show();
    w.move(400, 300);
    shiftHeld = true;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(ReadFile(Ini()).find("Left=400\nTop=300\n"), std::string::npos);
    // A plain close afterwards closes and writes again.
    shiftHeld = false;
    w.move(410, 310);
    EXPECT_TRUE(w.close());
    EndProgram();
    EXPECT_NE(ReadFile(Ini()).find("Left=410\nTop=310\n"), std::string::npos);
}

TEST_F(SettingsTest, ProgramUnderAnotherNameFollowsItsOwnName)
{
    WriteFile(Ini(), "[Main]\nLeft=10\n");
    programFile = programDir / "packer-gui.bin";
    auto& w = Show();
    EXPECT_EQ(w.Left(), 245);
    EndProgram();
    EXPECT_TRUE(fs::exists(programDir / "packer-gui.INI"));
    EXPECT_EQ(ReadFile(Ini()), "[Main]\nLeft=10\n");
}

TEST_F(SettingsTest, UnwritableFileShowsOneErrorBoxOnExit)
{
    const std::string before = "[Main]\nLeft=20\n";
    WriteFile(Ini(), before);
    fs::permissions(Ini(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Show();
    EndProgram();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(), Ini().string() + " に書き込めません.");
    EXPECT_EQ(boxes[0].caption, "kelpra");
    EXPECT_TRUE(boxes[0].error);
    EXPECT_EQ(ReadFile(Ini()), before);
}

TEST_F(SettingsTest, UnwritableFileOnShiftCloseKeepsTheWindowOpen)
{
    fs::create_directory(Ini());  // a folder where the file should be
    auto& w = Show();
    shiftHeld = true;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(), Ini().string() + " に書き込めません.");
}

}  // namespace
