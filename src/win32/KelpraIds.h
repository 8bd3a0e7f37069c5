#pragma once
// Names and numbers of the Windows window that programs outside it (the tests) also use.

namespace kelpra_win32 {

inline constexpr wchar_t kWindowClass[] = L"TKelpraMain";

// Menu commands, as WM_COMMAND identifiers. Clear of IDOK and IDCANCEL, which the dialog
// keyboard handling sends for Enter and Escape.
enum CommandId : unsigned {
    kExit1 = 101,
    kCompress1 = 201,
    kDecompress1,
    kTest1,
    kList1,
    kLicense1,
    kHelp1,
    kVersion1,
    kAbout1 = 301,
};

// Control identifiers, so a control can be told from the others by GetDlgCtrlID.
enum ControlId : int {
    kEditFileName1 = 1001,
    kButtonBrowse,
    kTrackBar1,
    kMemo1,
    kStatusBar1,
    kLabel1 = 1011,  // Label1 .. Label8 follow in order
};

}  // namespace kelpra_win32
