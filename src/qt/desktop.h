#pragma once
// The desktop as the window meets it: the alert sound, message boxes, the open dialog and
// the keyboard. A test replaces them so that nothing blocks on a dialog, a sound or the
// keyboard.

#include <QMargins>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/kelpra_view.h"

class QWidget;
class QWindow;

struct DesktopHooks {
    std::function<void()> alertSound;
    // A modal message box: text, caption, with an error icon or none.
    std::function<void(QWidget* owner, const QString& text, const QString& caption, bool error)>
        showMessageBox;
    // Runs the open dialog; the chosen full paths when Chosen.
    std::function<core::OpenDialogResult(QWidget* owner, const core::OpenDialogSetup& setup,
                                          std::vector<std::string>& files)>
        openFiles;
    std::function<bool()> shiftHeld;
    DesktopHooks();  // the real desktop
};
extern DesktopHooks desktopHooks;

// The frame a window manager has drawn around the window, as it states it; nullopt while
// it has stated none (the window is not framed yet). Where no window manager states frames
// (not X11), what the toolkit knows of the frame.
std::optional<QMargins> StatedFrameMargins(QWindow* window);
