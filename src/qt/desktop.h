#pragma once
// The desktop as the window meets it: the alert sound, message boxes, the open dialog and
// the keyboard. A test replaces them so that nothing blocks on a dialog, a sound or the
// keyboard.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/kelpra_view.h"

class QWidget;

struct TDesktopHooks {
    std::function<void()> MessageBeep;
    // A modal message box: text, caption, with an error icon or none.
    std::function<void(QWidget* owner, const QString& text, const QString& caption, bool error)>
        MessageBox;
    // Runs the open dialog; the chosen full paths when Chosen.
    std::function<core::TOpenDialogResult(QWidget* owner, const core::TOpenDialogSetup& setup,
                                          std::vector<std::string>& files)>
        OpenFiles;
    std::function<bool()> ShiftHeld;
    TDesktopHooks();  // the real desktop
};
extern TDesktopHooks DesktopHooks;
