#include "qt/desktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "core/Main.h"
#include "platform/system.h"
#include "qt/text.h"
#include "rules/file_names.h"

namespace fs = std::filesystem;

DesktopHooks desktopHooks;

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

// Qt's dialog lists only the files its filter's patterns name. Under a filter that takes
// every file the user may run too, the patterns only mark the files they name (the others
// come disabled) and this model lists those and the runnable ones; folders always.
class ExecutablesFilter : public QSortFilterProxyModel {
public:
    // filters: the dialog's texts of the filters that take runnable files.
    ExecutablesFilter(const QFileDialog& box, QStringList filters)
        : box_(box), filters_(std::move(filters))
    {
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
        if (index.isValid() && Runnable(mapToSource(index)))
            flags |= Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        return flags;
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        return sourceModel()->flags(index).testFlag(Qt::ItemIsEnabled) || Runnable(index);
    }

private:
    bool Runnable(const QModelIndex& source) const
    {
        if (!filters_.contains(box_.selectedNameFilter())) return false;
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        return !files->isDir(source) && files->fileInfo(source).isExecutable();
    }

    const QFileDialog& box_;
    QStringList filters_;
};

core::OpenDialogResult OpenFiles(QWidget* owner, const core::OpenDialogSetup& setup,
                                  std::vector<std::string>& files)
{
    QFileDialog box(owner);
    box.setFileMode(QFileDialog::ExistingFiles);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters, takingExecutables;
    for (const auto& entry : setup.Filter) {
        QStringList patterns;
        for (const auto& p : entry.Patterns) patterns << ToQt(p);
        filters << ToQt(entry.Name) + " (" + patterns.join(' ') + ")";
        if (entry.Executables) takingExecutables << filters.back();
    }
    // Qt's own dialog everywhere: name filters match without regard to case.
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setNameFilters(filters);
    if (!takingExecutables.isEmpty()) {
        auto* shown = new ExecutablesFilter(box, takingExecutables);
        box.setProxyModel(shown);  // the dialog owns it
        static_cast<QFileSystemModel*>(shown->sourceModel())->setNameFilterDisables(true);
        QObject::connect(&box, &QFileDialog::filterSelected, shown, [shown] { shown->invalidate(); });
    }
    if (!setup.FileName.empty()) box.selectFile(ToQt(setup.FileName));
    if (box.exec() != QDialog::Accepted) return core::OpenDialogResult::Cancelled;
    // A name the dialog could not return as it is, is marked as not taken.
    std::vector<std::string> chosen;
    for (const auto& f : box.selectedFiles()) {
        const std::string name = FromQt(f);
        chosen.push_back(ChosenExactly(name) ? name : std::string());
    }
    // What the system's dialog refuses, as it counts its name buffer.
    if (rules::OpenDialogNamesLength(chosen, platform::NativePathSyntax()) > rules::kOpenDialogNamesLimit)
        return core::OpenDialogResult::TooMany;
    files = std::move(chosen);
    return core::OpenDialogResult::Chosen;
}

}  // namespace

DesktopHooks::DesktopHooks()
    : alertSound([] { QApplication::beep(); }),
      showMessageBox([](QWidget* owner, const QString& text, const QString& caption, bool error) {
          QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                          QMessageBox::Ok, owner);
          box.exec();
      }),
      openFiles(::OpenFiles),
      // The keyboard as it is now: a close from the window manager brings no key event,
      // so the modifiers of the last event may be long out of date.
      shiftHeld([] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); })
{
}

std::optional<QMargins> StatedFrameMargins(QWindow* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        const QMargins known = window->frameMargins();
        return known.isNull() ? std::nullopt : std::optional<QMargins>(known);
    }
    // Read from the server each time: the toolkit's own idea of the frame is put together
    // as the window manager goes, and may be half made (a frame without its title bar).
    xcb_connection_t* connection = x11->connection();
    static const xcb_atom_t extents = [connection] {
        static const char kName[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
        const xcb_atom_t found = atom != nullptr ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        free(atom);
        return found;
    }();
    if (extents == XCB_ATOM_NONE) return std::nullopt;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), extents,
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    if (reply == nullptr) return std::nullopt;
    std::optional<QMargins> frame;
    if (reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
        xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // Left, right, top, bottom.
        frame = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                         static_cast<int>(v[3]));
    }
    free(reply);
    return frame;
}
