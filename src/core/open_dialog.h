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
    // Shows the dialog. A confirmed choice is kept in Files, and the folder of the chosen
    // files becomes the working folder and the process's current directory (where the
    // folder can be entered); otherwise nothing changes.
    core::OpenDialogResult Execute(core::TKelpraView& view);

    // Where a run reads its relative names and "*.*", and the packer runs: the folder of
    // the last confirmed choice; before any, the folder the program was started in (the
    // current directory, which nothing but the dialog moves). A full path, ending with
    // its separator; empty where the system cannot name it.
    std::string WorkingFolder() const;

private:
    // The last confirmed choice's folder, once entered; before one, the folder the
    // program was in when the dialog first opened.
    std::string folder_;
};

}  // namespace core
