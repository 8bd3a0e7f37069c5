#pragma once
// The output pane (Memo1), a read-only multi-line edit control: how it is prepared, its
// colours, and (output_pane.cpp) how the packer's lines reach it, TKelpraWindow's
// ShowMemoLines.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Lets Tab, Enter and Escape leave the pane, and lifts the edit control's limit on text.
void PreparePane(HWND pane);

// The brush and colours of a text field, which the read-only pane keeps (WM_CTLCOLORSTATIC).
LRESULT PaneColours(HDC dc);
