#pragma once
// The window's open dialog OpenDialog1: how it is set up, and the last confirmed choice.

#include <string>
#include <vector>

#include "core/kelpra_view.h"

namespace core {

// The open dialog: its setup, and the last confirmed choice.
class TOpenDialog {
public:
    core::OpenDialogSetup Setup;    // Setup.FileName: first file of the last choice
    std::vector<std::string> Files;  // full paths of the last confirmed choice
    // Shows the dialog. A confirmed choice is kept in Files and moves the current
    // directory to the folder of the chosen files; otherwise nothing changes.
    core::OpenDialogResult Execute(core::TKelpraView& view);
};

}  // namespace core
