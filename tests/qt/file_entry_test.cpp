// File names from the open dialog and from drops.

#include "harness.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// Each test shows the window, sends it synthetic drag-and-drop events and reads the file-name
// field back as UTF-8 text.
class FileEntryTest : public WindowTest {
protected:
    // Drops on target (the window itself by default) as a file manager does.
    void Drop(const QList<QUrl>& urls, QWidget* target = nullptr)
    {
        if (!target) target = window.get();
        QMimeData data;
        data.setUrls(urls);
        // Only the first URL goes in as text; with an empty list, value(0) gives an empty QUrl
        // rather than failing.
        data.setText(urls.value(0).toString());  // file managers offer the text too
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // ASSERT_TRUE here returns from Drop alone, so no drop is sent when the target refuses the
        // drag, and the calling test's own checks then fail too.
        ASSERT_TRUE(enter.isAccepted());
        // The drop reuses the same mime data and follows the accepted enter event, the order Qt's
        // drag handling expects.
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    std::string Field() const { return window->EditFileName1->text().toStdString(); }
};

TEST_F(FileEntryTest, DropReplacesTheFieldWithQuotedPaths)
{
    Show();
    window->EditFileName1->setText("old.exe");
    Drop({QUrl::fromLocalFile("/tmp/a b/圧縮.exe"), QUrl("file:///tmp/x%20y/100%25.exe"),
          QUrl::fromLocalFile("/tmp/dir"), QUrl::fromLocalFile("/tmp/-x")});
    // Names with a blank are quoted and the rest stay bare, even one starting with '-'; percent
    // escapes are decoded ("x%20y" to "x y", "100%25" to "100%"); "old.exe" is replaced.
    EXPECT_EQ(Field(), "\"/tmp/a b/圧縮.exe\" \"/tmp/x y/100%.exe\" /tmp/dir /tmp/-x");
}

TEST_F(FileEntryTest, DropOnTheFieldOrThePaneIsTheWindowsDrop)
{
    Show();
    for (QWidget* target : {static_cast<QWidget*>(window->EditFileName1),
                            static_cast<QWidget*>(window->Memo1->viewport())}) {
        window->EditFileName1->setText("old.exe");
        // The pane's viewport, not Memo1 itself, is the widget a drop on the pane reaches.
        Drop({QUrl::fromLocalFile("/tmp/a b.exe")}, target);
        EXPECT_EQ(Field(), "\"/tmp/a b.exe\"");
    }
}

TEST_F(FileEntryTest, ADroppedNameHoldingALineBreakIsLeftOut)
{
    Show();
    window->EditFileName1->setText("old.exe");
    // Two of the three names hold a line break; only the clean name stays, and one beep and one
    // status line stand for both refusals.
    Drop({QUrl::fromLocalFile("/tmp/report\nfinal.exe"), QUrl::fromLocalFile("/tmp/other.exe"),
          QUrl::fromLocalFile("/tmp/a\r\nb.exe")});
    EXPECT_EQ(Field(), "/tmp/other.exe");
    EXPECT_EQ(StatusLine(), " upxに渡せないファイル名があります。");
    EXPECT_EQ(beeps, 1);
}

// Names that are no valid UTF-8 (Latin-1, stray bytes, EUC-JP) beside the names Qt would
// have made of them: the packer gets exactly the dropped bytes, also after the field's
// text has been copied and pasted back.
TEST_F(FileEntryTest, DroppedNamesThatAreNoTextReachThePackerAsTheirBytes)
{
    const fs::path record = root / "record.txt";
    ::setenv("FAKE_UPX_RECORD", record.c_str(), 1);
    const fs::path dir = root / "d";
    fs::create_directories(dir);
    const std::vector<std::string> chosen = {"caf\xE9.exe", "\xFF\xFE.exe", "\xB0\xB5 \xBD\xCC.exe",
                                             "x\uEFE9.exe"};
    for (const auto& name : chosen) WriteFile(dir / name, "");
    // These files bear the names a lossy conversion could turn the chosen names into, so the
    // record check below passes only if the exact bytes reach the packer.
    for (const char* decoy : {"caf\uFFFD.exe", "café.exe", "\uFFFD\uFFFD.exe", "x\xE9.exe"})
        WriteFile(dir / decoy, "");
    QList<QUrl> urls;
    for (const auto& name : chosen)
        urls << QUrl::fromEncoded(
            "file://" + QByteArray::fromStdString((dir / name).string()).toPercentEncoding("/"));
    Show();
    Drop(urls);
    // The third name holds a blank, so only it is quoted.
    const std::string joined = (dir / chosen[0]).string() + " " + (dir / chosen[1]).string() +
                               " \"" + (dir / chosen[2]).string() + "\" " +
                               (dir / chosen[3]).string();
    EXPECT_EQ(window->FileNameText().value_or("<none>"), joined);
    EXPECT_EQ(StatusLine(), "");  // nothing left out

    // A round trip through the clipboard must leave the same bytes.
    window->EditFileName1->selectAll();
    window->EditFileName1->copy();
    window->EditFileName1->clear();
    window->EditFileName1->paste();
    EXPECT_EQ(window->FileNameText().value_or("<none>"), joined);

    fs::current_path(dir);
    RunAndWait(&TKelpraMain::Compress1Click);
    // The record holds the folder the packer started in, then "-7", then each name on its own
    // line.
    std::string expected = dir.string() + "\n-7\n";
    for (const auto& name : chosen) expected += (dir / name).string() + "\n";
    EXPECT_EQ(ReadFile(record), expected);
}

TEST_F(FileEntryTest, DropAppendsInAppendMode)
{
    Show();
    KelpraMainProbe::EditFileNameAdd(Kelpra()) = true;
    // The trailing blank is kept and another is added before the dropped name, giving two blanks.
    window->EditFileName1->setText("old.exe ");
    Drop({QUrl::fromLocalFile("/tmp/my app.exe")});
    EXPECT_EQ(Field(), "old.exe  \"/tmp/my app.exe\"");
}

TEST_F(FileEntryTest, DropWithoutLocalPathChangesNothing)
{
    Show();
    window->EditFileName1->setText("keep");
    // A URL with no local path is ignored, leaving the field as it was.
    Drop({QUrl("https://example.invalid/a.exe")});
    EXPECT_EQ(Field(), "keep");
}

TEST_F(FileEntryTest, DropSetsTheFieldOnce)
{
    Show();
    int changes = 0;
    // Counting textChanged shows the field is set once for all three names, not once per file.
    QObject::connect(window->EditFileName1, &QLineEdit::textChanged, [&] { ++changes; });
    Drop({QUrl::fromLocalFile("/a"), QUrl::fromLocalFile("/b"), QUrl::fromLocalFile("/c")});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Field(), "/a /b /c");
}

TEST_F(FileEntryTest, ALineBreakInTheFieldBecomesOneBlank)
{
    Show();
    // As a paste would bring them: what the field holds is what it shows.
    const std::pair<const char*, const char*> cases[] = {
        {"a.exe\nb.exe", "a.exe b.exe"},
        {"a.exe\r\nb.exe", "a.exe b.exe"},
        {"a.exe\rb.exe\n", "a.exe b.exe "},
        {"\"my file.exe\"\n\n", "\"my file.exe\"  "},
    };
    for (auto [pasted, held] : cases) {
        window->EditFileName1->clear();
        // Each '\n', '\r' or "\r\n" becomes one blank, so "\n\n" gives two, and nothing goes to
        // the memo.
        window->EditFileName1->insert(QString::fromUtf8(pasted));
        EXPECT_EQ(Field(), held);
        EXPECT_EQ(KelpraMainProbe::MemoLines(Kelpra()).Count(), 0);
    }
}

}  // namespace
