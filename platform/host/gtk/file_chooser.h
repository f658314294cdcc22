// The Open dialog of the GTK host: GTK's own file chooser, run modally.
// Internal to the GTK host.
#pragma once

#include "win_types.h"

#include <gtk/gtk.h>
#include <string>

namespace platform::gtk {

struct OpenDialogRequest {
    std::string title;      // UTF-8; empty for GTK's default
    std::string filterName; // UTF-8, e.g. "db files (*.db)"; no filter of its own when the pattern is empty
    std::string pattern;    // "*.db", several separated by ';'
    RECT workArea;          // the dialog is sized to fit in it
};

// Runs the dialog over `parent` (may be null) until the user picks a file or
// cancels. On a pick, `chosenUtf8` is the file's path as UTF-8 and the result is
// true. A path whose bytes are not valid in the file-name encoding is refused
// (false): no UTF-16 text could name that file.
bool runOpenDialog(GtkWindow* parent, const OpenDialogRequest& request, std::string& chosenUtf8);

} // namespace platform::gtk
