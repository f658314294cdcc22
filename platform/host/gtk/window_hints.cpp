// Win32 styles to what the window manager may offer, as Win32 itself offers it.
#include "host/gtk/window_hints.h"

#include "windows.h"

namespace platform::gtk {

WindowHints windowHintsOf(DWORD style, std::u16string_view className)
{
    WindowHints hints;
    hints.resize = (style & WS_THICKFRAME) != 0;
    hints.minimize = (style & WS_MINIMIZEBOX) != 0;
    hints.maximize = (style & WS_MAXIMIZEBOX) != 0;
    hints.close = (style & WS_SYSMENU) != 0;
    hints.dialog = (style & DS_MODALFRAME) != 0 || className == u"#32770";
    return hints;
}

} // namespace platform::gtk
