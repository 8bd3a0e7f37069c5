// The window as it starts, its controls, menus and layout.

#include "harness.h"

#include <QFontInfo>
#include <QMenu>

#include "rules/layout.h"

namespace {

class StartTest : public WindowTest {};

TEST_F(StartTest, InitialState)
{
    auto& w = Show();
    EXPECT_EQ(w.windowTitle(), "Kelpra");
    EXPECT_EQ(w.StatusBar1->Panels.size(), 2u);
    EXPECT_EQ(w.StatusBar1->Panels[0].Text, "");  // not even the blank
    EXPECT_EQ(w.StatusBar1->Panels[1].Text, "");
    EXPECT_EQ(w.Memo1->toPlainText(), "");
    EXPECT_EQ(KelpraMainProbe::MemoLines(w.Kelpra()).Count(), 0);
    EXPECT_TRUE(w.Memo1->isReadOnly());
    EXPECT_EQ(w.EditFileName1->text(), "");
    EXPECT_EQ(w.TrackBar1->value(), 7);
    EXPECT_EQ(w.TrackBar1->minimum(), 1);
    EXPECT_EQ(w.TrackBar1->maximum(), 10);
    EXPECT_EQ(w.TrackBar1->singleStep(), 1);
    EXPECT_EQ(w.TrackBar1->pageStep(), 2);
    EXPECT_EQ(w.TrackBar1->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(KelpraMainProbe::RunCount(w.Kelpra()), 0);
    EXPECT_FALSE(KelpraMainProbe::EditFileNameAdd(w.Kelpra()));
    // Every command and each menu header starts enabled and without a shortcut; the stop item is
    // left out because it starts disabled until a run begins.
    for (QAction* a : {w.Exit1, w.Compress1, w.Decompress1, w.Test1, w.List1, w.License1,
                       w.Help1, w.Version1, w.About1, w.File1->menuAction(),
                       w.Command1->menuAction(), w.Help2->menuAction()}) {
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
    }
    // QApplication::focusWidget reports the focus of the active window, so the window is activated
    // and its events served before the focused control is compared.
    w.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.EditFileName1);
}

TEST_F(StartTest, DesignPositionAndClientSize)
{
    auto& w = Show();
    EXPECT_EQ(w.pos(), QPoint(245, 131));
    EXPECT_EQ(w.centralWidget()->size(), QSize(536, 346));  // the client area under the menu bar
    // The panel takes the top 105 pixels, the pane the next 222 and the status bar the last 19:
    // 105 + 222 + 19 = 346, the client height checked above.
    EXPECT_EQ(w.Panel1->geometry(), QRect(0, 0, 536, 105));
    EXPECT_EQ(w.Memo1->geometry(), QRect(0, 105, 536, 222));
    EXPECT_EQ(w.StatusBar1->geometry(), QRect(0, 327, 536, 19));
}

TEST_F(StartTest, MenusInOrderWithTheirCaptions)
{
    auto& w = Show();
    // Separators become "-", so each list also shows where the command menu is split.
    auto captions = [](QWidget* menu) {
        QStringList list;
        for (QAction* a : menu->actions()) list << (a->isSeparator() ? "-" : a->text());
        return list;
    };
    EXPECT_EQ(captions(w.MainMenu1),
              (QStringList{"ファイル(&F)", "コマンド(&C)", "ヘルプ(&H)"}));
    EXPECT_EQ(captions(w.File1), (QStringList{"upxを中止(&S)", "終了(&X)"}));
    EXPECT_EQ(captions(w.Command1),
              (QStringList{"圧縮(&C)", "復元(&D)", "検査(&T)", "一覧(&L)", "-",
                           "ライセンス表示(&S)", "ヘルプ(&H)", "バージョン(&V)"}));
    EXPECT_EQ(captions(w.Help2), (QStringList{"バージョン情報(&A)..."}));
}

TEST_F(StartTest, LabelsButtonAndMnemonics)
{
    auto& w = Show();
    EXPECT_EQ(w.Label1->text(), "ファイル名(&N):");
    EXPECT_EQ(w.Label1->buddy(), w.EditFileName1);
    EXPECT_EQ(w.Label2->text(), "圧縮レベル(&L):");
    EXPECT_EQ(w.Label2->buddy(), w.TrackBar1);
    const std::pair<QLabel*, const char*> captions[] = {
        {w.Label3, "速度重視"}, {w.Label4, "圧縮率重視"}, {w.Label5, "1"},
        {w.Label6, "best"},     {w.Label7, "9"},          {w.Label8, "7"}};
    for (auto [label, text] : captions) {
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
        // Each caption is exactly as wide as its text's advance in its own font, with no padding.
        EXPECT_EQ(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    }
    EXPECT_EQ(w.ButtonBrowse->text(), "...");
    EXPECT_EQ(w.ButtonBrowse->size(), QSize(20, 20));
}

TEST_F(StartTest, TabOrderCyclesThroughTheFourControls)
{
    auto& w = Show();
    // The focus chain also holds widgets that take no focus or are hidden; they are skipped, and
    // the modulo wraps the pane back to the file name field.
    QWidget* order[] = {w.EditFileName1, w.ButtonBrowse, w.TrackBar1, w.Memo1};
    for (int i = 0; i < 4; ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || !next->isVisible()) next = next->nextInFocusChain();
        EXPECT_EQ(next, order[(i + 1) % 4]) << i;
    }
}

TEST_F(StartTest, FontsArePixelSizedJapaneseFaces)
{
    auto& w = Show();
    QFontInfo form(w.Label1->font());
    EXPECT_EQ(form.family(), "IPAPGothic");
    EXPECT_EQ(form.pixelSize(), 12);
    QFontInfo memo(w.Memo1->font());
    EXPECT_EQ(memo.family(), "IPAGothic");
    EXPECT_EQ(memo.pixelSize(), 12);
    // Every control in the face its description gives; the menu bar and the status bar in
    // the system's, also once it has changed.
    const QFont system = QApplication::font();
    // The destructor puts the application font back however the test leaves this scope, so later
    // tests start with the system font.
    struct RestoreFont {
        QFont font;
        ~RestoreFont() { QApplication::setFont(font); }
    } restore{system};
    QFont changed = system;
    changed.setFamilies({"DejaVu Serif"});
    changed.setPixelSize(17);
    // The second pass changes the application font while the window is open, so controls of the
    // System kind must follow the change while the Window and Fixed faces stay at 12 pixels.
    for (const QFont& systemFont : {system, changed}) {
        QApplication::setFont(systemFont);
        QApplication::processEvents();
        const QFontInfo expectedSystem(systemFont);
        // Each described control is looked up by its object name and checked against the font kind
        // its description gives.
        for (std::size_t i = 0; i < core::kControlCount; ++i) {
            const core::ControlDescription& d = core::kControls[i];
            SCOPED_TRACE(d.Name);
            const QFontInfo shown(w.findChild<QWidget*>(d.Name)->font());
            switch (d.Font) {
            case core::FontKind::Window:
                EXPECT_EQ(shown.family(), "IPAPGothic");
                EXPECT_EQ(shown.pixelSize(), 12);
                break;
            case core::FontKind::Fixed:
                EXPECT_EQ(shown.family(), "IPAGothic");
                EXPECT_EQ(shown.pixelSize(), 12);
                break;
            case core::FontKind::System:
                EXPECT_EQ(shown.family(), expectedSystem.family());
                EXPECT_EQ(shown.pixelSize(), expectedSystem.pixelSize());
                break;
            }
        }
        const QFontInfo bar(w.MainMenu1->font());
        EXPECT_EQ(bar.family(), expectedSystem.family());
        EXPECT_EQ(bar.pixelSize(), expectedSystem.pixelSize());
    }
    QApplication::setFont(system);
    QApplication::processEvents();
    // The captions measured in the proportional face.
    EXPECT_EQ(w.Label3->width(), 48);
    EXPECT_EQ(w.Label4->width(), 60);
    EXPECT_EQ(w.Label5->width(), 8);
    EXPECT_EQ(w.Label6->width(), 24);
}

TEST_F(StartTest, ShowStatusPutsOneBlankInFront)
{
    auto& w = Show();
    // Panel 0 with an empty text shows a single blank, unlike the empty panel at start; panel 1 is
    // not touched.
    KelpraMainProbe::ShowStatus(w.Kelpra(), 0, "");
    EXPECT_EQ(StatusLine(), " ");
    KelpraMainProbe::ShowStatus(w.Kelpra(), 0, "圧縮");
    EXPECT_EQ(StatusLine(), " 圧縮");
    EXPECT_EQ(w.StatusBar1->Panels[1].Text, "");
}

TEST_F(StartTest, AboutBox)
{
    auto& w = Show();
    w.About1->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    // Only the start of the text is compared; whatever follows the version is not checked.
    EXPECT_TRUE(boxes[0].text.startsWith("Kelpra Version 1.1 "));
    EXPECT_EQ(boxes[0].caption, "Kelpra");
    EXPECT_FALSE(boxes[0].error);
}

TEST_F(StartTest, ExitClosesTheWindow)
{
    auto& w = Show();
    w.Exit1->trigger();
    EXPECT_FALSE(w.isVisible());
}

class LayoutTest : public WindowTest {
protected:
    // The expected geometry comes from rules::ComputePanelLayout fed with the labels' measured
    // widths, so these checks hold for any caption font. The field row sits at y 8 from x 96, the
    // slider at x 90 and y 56, and the status bar gives panel 1 a fixed 50 and panel 0 the rest,
    // but never below zero: a width of 40 gives panel 0 a width of 0.
    void ExpectLayoutFor(int width)
    {
        auto& w = *window;
        rules::PanelLayoutInput in;
        in.panelWidth = width;
        const QLabel* captions[] = {w.Label3, w.Label4, w.Label5, w.Label6, w.Label7, w.Label8};
        for (int i = 0; i < rules::kSliderCaptionCount; ++i) in.captionWidths[i] = captions[i]->width();
        auto out = rules::ComputePanelLayout(in);
        EXPECT_EQ(w.Panel1->width(), width);
        EXPECT_EQ(w.EditFileName1->geometry(), QRect(96, 8, out.editWidth, 20));
        EXPECT_EQ(w.ButtonBrowse->geometry(), QRect(out.buttonLeft, 8, 20, 20));
        EXPECT_EQ(w.TrackBar1->geometry(), QRect(90, 56, out.trackBarWidth, 25));
        for (int i = 0; i < rules::kSliderCaptionCount; ++i)
            EXPECT_EQ(captions[i]->x(), out.captionLefts[i]) << captions[i]->objectName().toStdString();
        EXPECT_EQ(w.StatusBar1->Panels[0].Width, std::max(0, width - 50));
        EXPECT_EQ(w.StatusBar1->Panels[1].Width, 50);
    }
};

TEST_F(LayoutTest, AppliedBeforeFirstShownAndOnEveryWidthChange)
{
    auto& w = Show();
    {
        SCOPED_TRACE("design width");
        ExpectLayoutFor(536);
    }
    // With the proportional face: "1", "9", "7" are 8 wide and "best" 24.
    EXPECT_EQ(w.EditFileName1->width(), 404);
    EXPECT_EQ(w.Label3->x(), 76);
    // 500 - 4 + 1 - 138 = 359, the x where the "7" caption starts at the design width.
    EXPECT_EQ(w.Label8->x(), 500 - 4 + 1 - 138);
    // The widths include some below the design width, down to 40, and the offscreen screen's full
    // 1600, so both shrinking and growing the layout are checked.
    for (int width : {700, 300, 120, 40, 1600}) {
        SCOPED_TRACE(width);
        w.resize(width, w.height());
        QApplication::processEvents();
        ExpectLayoutFor(width);
    }
}

TEST_F(LayoutTest, HeightChangeAloneMovesNothing)
{
    auto& w = Show();
    QRect field = w.EditFileName1->geometry();
    QRect caption = w.Label8->geometry();
    // The 200 extra pixels all go to the pane, 222 + 200 = 422, while the panel's controls keep
    // their places.
    w.resize(w.width(), w.height() + 200);
    QApplication::processEvents();
    EXPECT_EQ(w.EditFileName1->geometry(), field);
    EXPECT_EQ(w.Label8->geometry(), caption);
    EXPECT_EQ(w.Memo1->height(), 222 + 200);
}

}  // namespace

namespace {

// What an event handler lets through reaches the general error report, and the program
// goes on: here an error while the window is first shown, before it is seen.
TEST_F(StartTest, AnErrorWhileShowingIsReportedAndTheWindowOpensAllTheSame)
{
    // The file name callback throws only on its first call, so showing the window fails once and
    // every later query gets the program file.
    int calls = 0;
    window = std::make_unique<TKelpraWindow>([this, &calls]() -> std::string {
        if (++calls == 1) throw std::runtime_error("読めません");
        return programFile.string();
    });
    window->show();
    QApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1u);
    // The report takes the exception's message and adds a full stop, under the window's caption,
    // flagged as an error.
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("読めません."));
    EXPECT_EQ(boxes[0].caption, "Kelpra");
    EXPECT_TRUE(boxes[0].error);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace

namespace {

// The status bar keeps its designed 19 pixels while its font fits in them and grows to
// a larger font's height (as a large system font without scaling makes it), whether the
// font is large from the start or changes while the window is open, on the application
// or on the bar. The client area keeps its size: the output pane gives way.
TEST_F(StartTest, StatusBarGrowsToALargeFont)
{
    const QFont system = QApplication::font();
    struct RestoreFont {
        QFont font;
        ~RestoreFont() { QApplication::setFont(font); }
    } restore{system};
    // The font change, then the layout it asks for.
    auto Settle = [] {
        QApplication::processEvents();
        QApplication::processEvents();
    };
    auto sized = [&](int pixels) {
        QFont font = system;
        font.setPixelSize(pixels);
        return font;
    };
    // Its text fits between the panel's edges, and the bar is no higher than that needs
    // unless it is at its designed height.
    auto expectFits = [this](const char* when) {
        SCOPED_TRACE(when);
        TStatusBar& bar = *window->StatusBar1;
        const int text = bar.fontMetrics().height();
        EXPECT_GE(bar.TextRect(0).height() - 2, text);
        if (bar.height() != 19) {
            EXPECT_EQ(bar.height() - 4, text);
        }
        EXPECT_EQ(window->Memo1->height() + bar.height(), window->centralWidget()->height() - 105);
        EXPECT_EQ(bar.geometry().bottom(), window->centralWidget()->height() - 1);
    };

    // The application font is enlarged before the window exists, so the bar must grow on its first
    // layout and not only when a font changes later.
    QApplication::setFont(sized(32));
    auto& w = Show();
    EXPECT_GT(w.StatusBar1->height(), 19);
    expectFits("large from the start");

    QApplication::setFont(system);
    Settle();
    EXPECT_EQ(w.StatusBar1->height(), 19);
    expectFits("the system's again");

    // The 9-pixel font is smaller than the designed height needs, so the loop also ends with the
    // bar back at 19.
    for (int pixels : {12, 16, 24, 40, 9}) {
        const QString trace = QString("%1 pixels on the bar").arg(pixels);
        w.StatusBar1->setFont(sized(pixels));
        Settle();
        expectFits(trace.toUtf8().constData());
    }
    // No events are served here, so the height of 19 is what the bar already had with the 9-pixel
    // font, and a 12-pixel font keeps it there.
    w.StatusBar1->setFont(sized(12));
    EXPECT_EQ(w.StatusBar1->height(), 19);
}

}  // namespace
