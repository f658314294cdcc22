// What the window manager may offer a top-level window, from its Win32 styles: sizing,
// the minimise and maximise buttons and actions, the window menu and close box, and
// whether it is typed as a dialog. Pure; the host turns it into GDK's hints.
#pragma once

#include "win_types.h"

#include <string_view>

namespace platform::gtk {

struct WindowHints {
    bool resize = false;   // WS_THICKFRAME; without it the size is fixed (minimum = maximum)
    bool minimize = false; // WS_MINIMIZEBOX
    bool maximize = false; // WS_MAXIMIZEBOX
    bool close = false;    // WS_SYSMENU: the window menu and the close box
    bool dialog = false;   // of the dialog class, or DS_MODALFRAME
};

WindowHints windowHintsOf(DWORD style, std::u16string_view className);

} // namespace platform::gtk
