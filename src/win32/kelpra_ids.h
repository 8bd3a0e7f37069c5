#pragma once
// Names and numbers of the Windows window that programs outside it (the tests) also use.
// Controls and menu commands are numbered by their place in the window's description
// (core/main_form.h).

#include <cstddef>

namespace kelpra_win32 {

inline constexpr wchar_t kWindowClass[] = L"TKelpraMain";

// Menu commands, as WM_COMMAND identifiers: clear of IDOK and IDCANCEL, which the dialog
// keyboard handling sends for Enter and Escape.
inline constexpr unsigned kFirstCommandId = 100;
inline constexpr unsigned CommandId(std::size_t menuIndex)
{
    return kFirstCommandId + static_cast<unsigned>(menuIndex);
}

// Control identifiers, so a control can be told from the others by GetDlgCtrlID.
inline constexpr int kFirstControlId = 1000;
inline constexpr int ControlId(std::size_t controlIndex)
{
    return kFirstControlId + static_cast<int>(controlIndex);
}

}  // namespace kelpra_win32
