// File names from the open dialog and from drops.

#include "harness.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

class FileEntryTest : public WindowTest {
protected:
    // Drops on target (the window itself by default) as a file manager does.
    void Drop(const QList<QUrl>& urls, QWidget* target = nullptr)
    {
        if (!target) target = window.get();
        QMimeData data;
        data.setUrls(urls);
        data.setText(urls.value(0).toString());  // file managers offer the text too
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    void Choose(std::vector<std::string> files)
    {
        dialogChoice = std::make_unique<std::vector<std::string>>(std::move(files));
    }
    std::string Field() const { return window->EditFileName1->text().toStdString(); }
};

TEST_F(FileEntryTest, DropReplacesTheFieldWithQuotedPaths)
{
    Show();
    window->EditFileName1->setText("old.exe");
    Drop({QUrl::fromLocalFile("/tmp/a b/圧縮.exe"), QUrl("file:///tmp/x%20y/100%25.exe"),
          QUrl::fromLocalFile("/tmp/dir"), QUrl::fromLocalFile("/tmp/-x")});
    EXPECT_EQ(Field(), "\"/tmp/a b/圧縮.exe\" \"/tmp/x y/100%.exe\" /tmp/dir /tmp/-x");
}

TEST_F(FileEntryTest, DropOnTheFieldOrThePaneIsTheWindowsDrop)
{
    Show();
    for (QWidget* target : {static_cast<QWidget*>(window->EditFileName1),
                            static_cast<QWidget*>(window->Memo1->viewport())}) {
        window->EditFileName1->setText("old.exe");
        Drop({QUrl::fromLocalFile("/tmp/a b.exe")}, target);
        EXPECT_EQ(Field(), "\"/tmp/a b.exe\"");
    }
}

TEST_F(FileEntryTest, DropAppendsInAppendMode)
{
    Show();
    window->FEditFileNameAdd = true;
    window->EditFileName1->setText("old.exe ");
    Drop({QUrl::fromLocalFile("/tmp/my app.exe")});
    EXPECT_EQ(Field(), "old.exe  \"/tmp/my app.exe\"");
}

TEST_F(FileEntryTest, DropWithoutLocalPathChangesNothing)
{
    Show();
    window->EditFileName1->setText("keep");
    Drop({QUrl("https://example.invalid/a.exe")});
    EXPECT_EQ(Field(), "keep");
}

TEST_F(FileEntryTest, DropSetsTheFieldOnce)
{
    Show();
    int changes = 0;
    QObject::connect(window->EditFileName1, &QLineEdit::textChanged, [&] { ++changes; });
    Drop({QUrl::fromLocalFile("/a"), QUrl::fromLocalFile("/b"), QUrl::fromLocalFile("/c")});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Field(), "/a /b /c");
}

TEST_F(FileEntryTest, BrowseJoinsChosenNamesAndMovesTheCurrentFolder)
{
    fs::create_directories(root / "bin dir");
    Show();
    window->EditFileName1->setText("old");
    std::string dir = (root / "bin dir").string();
    Choose({dir + "/a.exe", dir + "/b c.exe", dir + "/d.exe"});
    window->ButtonBrowseClick();
    EXPECT_EQ(Field(), "\"" + dir + "/a.exe\" \"" + dir + "/b c.exe\" \"" + dir + "/d.exe\"");
    EXPECT_EQ(fs::current_path(), root / "bin dir");
    // The next opening starts on the first file of this choice.
    dialogChoice.reset();
    window->ButtonBrowseClick();
    EXPECT_EQ(dialogFileNames.back(), dir + "/a.exe");
}

TEST_F(FileEntryTest, BrowseAppendsInAppendMode)
{
    Show();
    window->FEditFileNameAdd = true;
    window->EditFileName1->setText("old.exe");
    Choose({(root / "n.exe").string()});
    window->ButtonBrowseClick();
    EXPECT_EQ(Field(), "old.exe " + (root / "n.exe").string());
}

TEST_F(FileEntryTest, CancelledDialogChangesNothing)
{
    Show();
    window->EditFileName1->setText("keep");
    fs::path before = fs::current_path();
    window->ButtonBrowseClick();
    EXPECT_EQ(Field(), "keep");
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(dialogFileNames.front(), "");  // no preset file of its own
}

TEST_F(FileEntryTest, ChoiceTooLongForTheDialogActsAsCancel)
{
    Show();
    window->EditFileName1->setText("keep");
    std::vector<std::string> many(700, "/tmp/" + std::string(100, 'n'));
    Choose(many);
    window->ButtonBrowseClick();
    EXPECT_EQ(Field(), "keep");
}

TEST_F(FileEntryTest, HandlersWorkDuringARun)
{
    ::setenv("FAKE_UPX_SLEEP", "0.5", 1);
    Show();
    window->Version1Click();
    Drop({QUrl::fromLocalFile("/tmp/during.exe")});
    EXPECT_EQ(window->FRunCount, 1);
    EXPECT_EQ(Field(), "/tmp/during.exe");
}

}  // namespace
