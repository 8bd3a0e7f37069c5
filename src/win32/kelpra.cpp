// Kelpra: a window in front of the UPX executable packer (Windows).

#include "win32/kelpra_window.h"

#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The window is the program's only one; the program ends when it closes.
    TKelpraWindow window(instance);
    return window.Run(showCommand);
}
