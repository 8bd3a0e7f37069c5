#include "qt/desktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include <filesystem>

#include "core/Main.h"
#include "platform/system.h"
#include "qt/text.h"
#include "rules/file_names.h"

namespace fs = std::filesystem;

TDesktopHooks DesktopHooks;

namespace {

// Qt's dialog lists a name that is no valid UTF-8 with U+FFFD in place of its bytes and
// returns it so: a name that does not exist, or another file's that looks the same.
bool ChosenExactly(const std::string& name)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(name, error))) return false;
    if (name.find("\xEF\xBF\xBD") == std::string::npos) return true;  // no U+FFFD: no look-alike
    const fs::path path(name);
    const QString shown = QString::fromUtf8(path.filename().native());
    for (const auto& entry : fs::directory_iterator(path.parent_path(), error)) {
        const std::string other = entry.path().filename().native();
        if (other != path.filename().native() && QString::fromUtf8(other) == shown) return false;
    }
    return true;
}

core::TOpenDialogResult OpenFiles(QWidget* owner, const core::TOpenDialogSetup& setup,
                                  std::vector<std::string>& files)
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
    if (box.exec() != QDialog::Accepted) return core::TOpenDialogResult::Cancelled;
    // A name the dialog could not return as it is, is marked as not taken.
    std::vector<std::string> chosen;
    for (const auto& f : box.selectedFiles()) {
        const std::string name = FromQt(f);
        chosen.push_back(ChosenExactly(name) ? name : std::string());
    }
    // What the system's dialog refuses, as it counts its name buffer.
    if (rules::OpenDialogNamesLength(chosen, platform::NativePathSyntax()) > core::TOpenDialog::NamesLimit)
        return core::TOpenDialogResult::TooMany;
    files = std::move(chosen);
    return core::TOpenDialogResult::Chosen;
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
