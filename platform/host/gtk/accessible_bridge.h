// The GTK host's bridge to the desktop's accessibility bus (through ATK, which GTK's
// bridge serves on AT-SPI): each top-level window's drawing area has an accessible
// object for the platform window, whose children mirror the platform's accessible
// tree (platform/accessibility), kept in step by the platform's events.
// What must hold: nothing of this runs until an accessibility client asks the area for
// its children (then events start); every question is answered on the UI thread from
// the GLib main loop; an action runs later from an idle callback, as input queued to
// the core, so no answer re-enters a window procedure.
#pragma once

#include "win_types.h"

#include <gtk/gtk.h>

namespace platform::gtk {

// A drawing area standing for `window` to assistive technology. `delivered(context)`
// tells the host that an action queued input, so that its wait for events returns.
GtkWidget* newAccessibleArea(HWND window, void (*delivered)(void* context), void* context);

} // namespace platform::gtk
