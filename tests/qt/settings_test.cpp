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

TEST_F(SettingsTest, NoFileOpensAtDesignAndWritesTheOuterBoundsOnExit)
{
    auto& w = Show();
    EXPECT_EQ(w.pos(), QPoint(245, 131));
    EXPECT_EQ(w.Bounds().width, 536);
    const int height = w.Bounds().height;
    EXPECT_EQ(height, 346 + w.menuBar()->height());
    EndProgram();
    EXPECT_EQ(ReadFile(Ini()), "[Main]\nLeft=245\nTop=131\nHeight=" + std::to_string(height) +
                                   "\nWidth=536\nEditFileNameAdd=0\n");
}

TEST_F(SettingsTest, BoundsAreAppliedToTheWindowAndItsLayout)
{
    WriteFile(Ini(), "[main]\nleft=0x20\nTOP=-10\nHeight=500\nwidth=$2BC\nEditFileNameAdd=2\n");
    auto& w = Show();
    // Wholly on the 1600 × 1200 offscreen screen, which it fits.
    EXPECT_EQ(w.Bounds(), (rules::WindowBounds{32, 0, 700, 500}));
    EXPECT_TRUE(KelpraMainProbe::EditFileNameAdd(w.Kelpra()));
    // The layout follows the loaded width before anything is seen.
    EXPECT_EQ(w.EditFileName1->width(), 568);
    EXPECT_EQ(w.StatusBar1->Panels[0].Width, 650);
    EndProgram();
    EXPECT_EQ(ReadFile(Ini()),
              "[main]\nleft=32\nTOP=0\nHeight=500\nwidth=700\nEditFileNameAdd=1\n");
}

TEST_F(SettingsTest, SizesTheScreenCannotShowAreFitted)
{
    // The offscreen screen is 1600 × 1200 and the window has no frame there; the least
    // it is loaded at shows the input row, the slider with its captions apart and a line
    // of the pane.
    const struct {
        const char* values;
        bool least;
    } cases[] = {
        {"Height=0\nWidth=1\n", true},
        {"Height=-2147483648\nWidth=-5\n", true},
        {"Height=999999\nWidth=99999\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        WriteFile(Ini(), std::string("[Main]\nLeft=7\nTop=8\n") + c.values);
        auto& w = Show();
        const rules::WindowSizeLimits limits = w.SizeLimits();
        const QSize want = c.least ? QSize(limits.usableWidth, limits.usableHeight) : QSize(1600, 1200);
        // The screen's size: wholly on it, at its top left.
        EXPECT_EQ(w.frameGeometry(), QRect(c.least ? QPoint(7, 8) : QPoint(0, 0), want));
        EXPECT_TRUE(w.isVisible());
        QApplication::processEvents();
        // A line of the pane shows, and the panel's controls lie apart.
        EXPECT_GE(w.Memo1->viewport()->height(), w.Memo1->fontMetrics().lineSpacing());
        EXPECT_GE(w.EditFileName1->width(), w.ButtonBrowse->width());
        auto right = [&](const char* name) { return w.findChild<QWidget*>(name)->geometry().right(); };
        auto left = [&](const char* name) { return w.findChild<QWidget*>(name)->geometry().left(); };
        EXPECT_LT(right("Label3"), left("Label4"));
        EXPECT_LT(right("Label5"), left("Label8"));
        EXPECT_LT(right("Label8"), left("Label7"));
        EXPECT_LT(right("Label7"), left("Label6"));
        EndProgram();
    }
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

TEST_F(SettingsTest, UnwritableFileOnShiftCloseKeepsTheWindowOpen)
{
    fs::create_directory(Ini());  // a folder where the file should be
    auto& w = Show();
    shiftHeld = true;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(), Ini().string() + " に書き込めません.");
    EXPECT_TRUE(boxes[0].error);
}

}  // namespace
