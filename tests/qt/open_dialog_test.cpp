// The real open dialog, driven headless: what it offers and what a confirmed choice does.

#include "harness.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include "qt/translations.h"

namespace {

class OpenDialogTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        desktopHooks.openFiles = DesktopHooks().openFiles;  // the real dialog
        folder = root / "実行 files";
        fs::create_directories(folder / "sub");
        for (const char* name : {"A.EXE", "b.Exe", "c.dll", "tool", "d.txt", "notes"})
            WriteFile(folder / name, "");
        // A program as Linux has them: no extension, the permission to run.
        fs::permissions(folder / "tool", fs::perms::owner_exec, fs::perm_options::add);
    }

    // Runs fn on the dialog once it is up; fn accepts or rejects it.
    void WhenDialogShows(std::function<void(QFileDialog&)> fn)
    {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, fn] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer->stop();
            timer->deleteLater();
            fn(*dialog);
            if (dialog->isVisible()) dialog->reject();  // never leave a test hanging
        });
        timer->start(10);
    }

    // The names the dialog lists in its folder once the folder has been read.
    static QStringList Listed(QFileDialog& dialog, int atLeast)
    {
        auto* view = dialog.findChild<QAbstractItemView*>("listView");
        QStringList names;
        WaitUntil([&] {
            names.clear();
            QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                names << view->model()->index(row, 0, root).data().toString();
            return names.size() >= atLeast;
        }, 3000);
        names.sort(Qt::CaseInsensitive);
        return names;
    }

    fs::path folder;
};

TEST_F(OpenDialogTest, OffersExecutablesFirstAndMovesTheCurrentFolder)
{
    Show();
    fs::current_path(folder);
    QStringList filters, executables, all;
    WhenDialogShows([&](QFileDialog& dialog) {
        dialog.selectNameFilter(dialog.nameFilters().value(1));
        all = Listed(dialog, 7);
    });
    Kelpra().ButtonBrowseClick();
    WhenDialogShows([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        executables = Listed(dialog, 5);
        dialog.selectFile("A.EXE");
        static_cast<QDialog&>(dialog).accept();  // as the Open button does
    });
    Kelpra().ButtonBrowseClick();
    EXPECT_EQ(filters, (QStringList{"実行可能ファイル (*.EXE *.DLL)", "すべてのファイル (*)"}));
    // Matched without regard to case, and the files the user may run under any name;
    // folders are always listed.
    EXPECT_EQ(executables, (QStringList{"A.EXE", "b.Exe", "c.dll", "sub", "tool"}));
    EXPECT_EQ(all, (QStringList{"A.EXE", "b.Exe", "c.dll", "d.txt", "notes", "sub", "tool"}));
    EXPECT_EQ(window->EditFileName1->text().toStdString(), "\"" + (folder / "A.EXE").string() + "\"");
    EXPECT_EQ(fs::current_path(), folder);
}

TEST_F(OpenDialogTest, OpensOnThePreviousChoiceAndCancelKeepsEverything)
{
    Show();
    WhenDialogShows([&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString((folder / "c.dll").string()));
        static_cast<QDialog&>(dialog).accept();  // as the Open button does
    });
    Kelpra().ButtonBrowseClick();
    ASSERT_EQ(window->EditFileName1->text().toStdString(), "\"" + (folder / "c.dll").string() + "\"");

    fs::current_path(root);
    QStringList preset;
    WhenDialogShows([&](QFileDialog& dialog) {
        preset = dialog.selectedFiles();
        dialog.reject();
    });
    window->EditFileName1->setText("typed");
    Kelpra().ButtonBrowseClick();
    EXPECT_EQ(preset, QStringList{QString::fromStdString((folder / "c.dll").string())});
    EXPECT_EQ(window->EditFileName1->text(), "typed");
    EXPECT_EQ(fs::current_path(), root);
}

// Qt's own words in the dialog follow the desktop's language as the program loads them:
// Japanese when the tests run with LANG=ja_JP.UTF-8 (the test qt_japanese), English
// otherwise.
TEST_F(OpenDialogTest, SpeaksTheDesktopsLanguage)
{
    const std::unique_ptr<QTranslator> translator(InstallQtTranslations(*qApp));
    Show();
    QStringList words;
    WhenDialogShows([&](QFileDialog& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        words << dialog.findChild<QLabel*>("lookInLabel")->text()
              << buttons->button(QDialogButtonBox::Open)->text()
              << buttons->button(QDialogButtonBox::Cancel)->text();
        dialog.reject();
    });
    Kelpra().ButtonBrowseClick();
    if (QLocale::system().language() == QLocale::Japanese)
        EXPECT_EQ(words, (QStringList{"アドレス:", "開く(&O)", "キャンセル"}));
    else
        EXPECT_EQ(words, (QStringList{"Look in:", "&Open", "Cancel"}));
}

// Qt lists "caf\xE9.exe" as "caf\uFFFD.exe", the name of another file beside it: a choice of
// that entry is not handed on, whichever of the two it was meant for.
TEST_F(OpenDialogTest, ANameTheDialogCannotReturnIsLeftOut)
{
    WriteFile(folder / "caf\xE9.exe", "");
    WriteFile(folder / "caf\uFFFD.exe", "");
    Show();
    window->EditFileName1->setText("keep");
    WhenDialogShows([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.string()));
        Listed(dialog, 5);
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromUtf8("caf\uFFFD.exe"));
        static_cast<QDialog&>(dialog).accept();
    });
    Kelpra().ButtonBrowseClick();
    EXPECT_EQ(window->EditFileName1->text(), "keep");
    EXPECT_EQ(StatusLine(), " upxに渡せないファイル名があります。");
    EXPECT_EQ(beeps, 1);
}

}  // namespace
