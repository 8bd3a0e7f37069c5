#pragma once
// The system's open dialog, set up as the core describes it.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "core/kelpra_view.h"

// Shows the dialog owned by `owner`; when Chosen, the chosen full paths in the order the
// dialog reports them. TooMany where the names need more than the dialog's name buffer.
core::OpenDialogResult ExecuteOpenDialog(HWND owner, const core::OpenDialogSetup& setup,
                                          std::vector<std::string>& files);
