#include "qt/Desktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "core/Main.h"
#include "platform/path_syntax.h"
#include "qt/text.h"
#include "rules/file_names.h"

TDesktopHooks DesktopHooks;

namespace {

bool OpenFiles(QWidget* owner, const core::TOpenDialogSetup& setup, std::vector<std::string>& files)
{
    QFileDialog box(owner);
    box.setFileMode(QFileDialog::ExistingFiles);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    for (const auto& entry : setup.Filter) {
        QStringList patterns;
        for (const auto& p : entry.Patterns) patterns << ToQt(p);
        filters << ToQt(entry.Name) + " (" + patterns.join(' ') + ")";
    }
    box.setNameFilters(filters);
    // Qt's own dialog everywhere: name filters match without regard to case.
    box.setOption(QFileDialog::DontUseNativeDialog);
    if (!setup.FileName.empty()) box.selectFile(ToQt(setup.FileName));
    if (box.exec() != QDialog::Accepted) return false;
    std::vector<std::string> chosen;
    for (const auto& f : box.selectedFiles()) chosen.push_back(FromQt(f));
    // What the system's dialog refuses, as it counts its name buffer.
    if (rules::OpenDialogNamesLength(chosen, platform::NativePathSyntax()) > TOpenDialog::NamesLimit)
        return false;
    files = std::move(chosen);
    return true;
}

}  // namespace

TDesktopHooks::TDesktopHooks()
    : MessageBeep([] { QApplication::beep(); }),
      MessageBox([](QWidget* owner, const QString& text, const QString& caption, bool error) {
          QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                          QMessageBox::Ok, owner);
          box.exec();
      }),
      OpenFiles(::OpenFiles),
      // The keyboard as it is now: a close from the window manager brings no key event,
      // so the modifiers of the last event may be long out of date.
      ShiftHeld([] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); })
{
}
