#pragma once
// The system's open dialog, set up as the core describes it.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "core/kelpra_view.h"

// Shows the dialog owned by `owner`; the chosen full paths in the order the dialog
// reports them, or false when cancelled or when the names did not fit.
bool ExecuteOpenDialog(HWND owner, const core::TOpenDialogSetup& setup,
                       std::vector<std::string>& files);
