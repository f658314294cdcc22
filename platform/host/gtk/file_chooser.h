// The Open dialog of the GTK host: GTK's own file chooser, shown without blocking, so
// the program's queue keeps running (painting, timers) while it is open.
// Internal to the GTK host.
#pragma once

#include "win_types.h"

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::gtk {

struct OpenDialogFilter {
    std::string name;                  // UTF-8, e.g. "db files (*.db)"
    std::vector<std::string> patterns; // "*.db" ...; matched in either case
};

struct OpenDialogRequest {
    std::string title;                     // UTF-8; empty for GTK's default
    std::vector<OpenDialogFilter> filters; // "All files" follows them
    std::size_t selectedFilter = 0;
    std::string initialFolder;             // in the file-name encoding; empty for GTK's choice
    RECT workArea{};                       // the dialog is sized to fit in it
    unsigned long parentXid = 0;           // without a parent: another process's X window to stay over
};

struct OpenDialogResult {
    bool accepted = false;
    std::string pathUtf8;
    int filterIndex = -1; // into the request's filters; -1 for "All files"
};

using OpenDialogDone = std::function<void(const OpenDialogResult&)>;

// Shows the chooser, modal over `parent` (may be null), and returns at once. `done` runs
// once, from one of the chooser's signals, when the user picks an existing file or
// cancels; the chooser leaves the screen then and is destroyed right after. A path whose
// bytes do not convert to UTF-8 is refused (the dialog stays): no UTF-16 text could name
// that file. The chooser records nothing in the user's recently used files.
GtkWidget* showOpenDialog(GtkWindow* parent, const OpenDialogRequest& request, OpenDialogDone done);

// Called before GTK starts: the chooser's own state (window size, sort order, hidden
// files shown ...) lives in memory, never in the user's settings database, since the
// program keeps no settings. GTK's chooser is the program's one user of GSettings.
void keepChooserStateInMemory();

// Destroys a chooser still showing without running its `done`.
void closeOpenDialog(GtkWidget* dialog);

} // namespace platform::gtk
