// The host for a real display: every top-level and popup window of the platform
// becomes a GTK 3 window that shows the window's backing image and reports its
// input. This header is the only part of the GTK host others see; it names no GTK type.
#pragma once

#include "core/host.h"

#include <memory>

namespace platform::gtk {

// Connects to the display GTK finds in the environment (DISPLAY; X11 is preferred
// so that windows can be placed at screen coordinates) and returns its host, or
// null when no display is reachable. Removes GTK's own options from argc/argv.
// Call once, on the UI thread, before any window exists; the host must outlive
// every window it creates.
std::unique_ptr<Host> openDisplayHost(int& argc, char**& argv);

} // namespace platform::gtk
