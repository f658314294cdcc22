// GtkFileChooserDialog in Open mode with the caller's filters and "All files", shown
// without a nested loop of its own: its answer arrives through a signal while the host
// waits for events. The answer comes from the chooser's own signals (Return in the
// location entry, a file activated in the list, the Open button as a response of the
// program's own), not from GTK's accept response, which costs half a second and records
// the file in the user's recently used list. File names are bytes; they leave here only
// through g_filename_to_utf8.
// What must hold: `done` runs exactly once (a chooser destroyed with its parent answers
// a cancel), and never after closeOpenDialog; only an existing file is answered.
#include "host/gtk/file_chooser.h"

#include "host/gtk/callback_barrier.h"
#include "host/gtk/text_conversion.h"

#include <algorithm>
#include <gdk/gdkx.h>

namespace platform::gtk {

namespace {

constexpr const char* chooserKey = "quorbelix-open-dialog";

// What a showing chooser holds: its placement, its filters in order and the answer's receiver.
struct Chooser {
    RECT workArea{};
    int width = 0;
    int height = 0;
    std::vector<GtkFileFilter*> filters; // owned by the chooser widget
    OpenDialogDone done;
};

// The chooser sizes itself from its contents when it maps, larger than a small
// screen; this puts it back to the size asked for, in the middle of the work area.
void onDialogMap(GtkWidget* dialog, gpointer data)
{
    const auto* chooser = static_cast<const Chooser*>(data);
    gtk_window_resize(GTK_WINDOW(dialog), chooser->width, chooser->height);
    gtk_window_move(GTK_WINDOW(dialog), (chooser->workArea.left + chooser->workArea.right - chooser->width) / 2,
                    (chooser->workArea.top + chooser->workArea.bottom - chooser->height) / 2);
}

// The Open button's response: one of the program's own, so that GTK's chooser dialog
// leaves it alone. For its accept responses GTK first checks a typed name with a file
// query, then presses the button again for the real response, each press held 250 ms on
// screen, and records the file in the user's recently used list; none of that here.
constexpr gint openResponse = 1;

// The answer's filter: the one in use, by its place in the request.
int filterIndexOf(GtkFileChooser* fileChooser, const Chooser& chooser)
{
    GtkFileFilter* inUse = gtk_file_chooser_get_filter(fileChooser);
    auto found = std::find(chooser.filters.begin(), chooser.filters.end(), inUse);
    return found != chooser.filters.end() ? static_cast<int>(found - chooser.filters.begin()) : -1;
}

gboolean destroyLater(gpointer widget)
{
    gtk_widget_destroy(GTK_WIDGET(widget));
    g_object_unref(widget);
    return G_SOURCE_REMOVE;
}

// Answers once and takes the dialog off the screen; it is destroyed once the signal that
// brought the answer has run its course.
void finish(GtkWidget* dialog, Chooser& chooser, const OpenDialogResult& result)
{
    OpenDialogDone done = std::move(chooser.done);
    chooser.done = nullptr;
    if (!done)
        return;
    gtk_widget_hide(dialog);
    g_idle_add(guarded<"open dialog disposal", destroyLater>, g_object_ref(dialog));
    done(result);
}

// What the user chose, typed in the location entry or selected in the list: a file is
// the answer (unless its name does not convert to UTF-8: no UTF-16 text could name it),
// a folder is opened, anything else (a name that names nothing) rings the bell.
// False when nothing is chosen at all.
bool acceptChosen(GtkWidget* dialog, Chooser& chooser)
{
    GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(dialog);
    GFile* file = gtk_file_chooser_get_file(fileChooser);
    if (file == nullptr)
        return false;
    switch (g_file_query_file_type(file, G_FILE_QUERY_INFO_NONE, nullptr)) {
    case G_FILE_TYPE_REGULAR: {
        OpenDialogResult result;
        if (gchar* name = g_file_get_path(file)) {
            if (gchar* utf8 = g_filename_to_utf8(name, -1, nullptr, nullptr, nullptr)) {
                result.pathUtf8 = utf8;
                result.accepted = true;
                g_free(utf8);
            }
            g_free(name);
        }
        result.filterIndex = filterIndexOf(fileChooser, chooser);
        if (result.accepted)
            finish(dialog, chooser, result);
        else
            gtk_widget_error_bell(dialog);
        break;
    }
    case G_FILE_TYPE_DIRECTORY:
        gtk_file_chooser_set_current_folder_file(fileChooser, file, nullptr);
        if (GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog)); focus != nullptr && GTK_IS_ENTRY(focus))
            gtk_entry_set_text(GTK_ENTRY(focus), "");
        break;
    default: gtk_widget_error_bell(dialog); break;
    }
    g_object_unref(file);
    return true;
}

void onResponse(GtkDialog* dialog, gint response, gpointer data)
{
    auto* chooser = static_cast<Chooser*>(data);
    if (response == openResponse) {
        acceptChosen(GTK_WIDGET(dialog), *chooser);
        return;
    }
    finish(GTK_WIDGET(dialog), *chooser, OpenDialogResult{}); // Cancel, Esc, the close box
}

// Return in the location entry answers at once, without the default button's press.
gboolean onKeyPress(GtkWidget* dialog, GdkEventKey* event, gpointer data)
{
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter)
        return FALSE;
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))
        return FALSE;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    if (focus == nullptr || !GTK_IS_ENTRY(focus))
        return FALSE;
    return acceptChosen(dialog, *static_cast<Chooser*>(data)) ? TRUE : FALSE;
}

// A double click or Return on a file of the list.
void onFileActivated(GtkFileChooser* fileChooser, gpointer data)
{
    acceptChosen(GTK_WIDGET(fileChooser), *static_cast<Chooser*>(data));
}

// A chooser destroyed with its parent still owes its answer: a cancel.
void onDestroy(GtkWidget*, gpointer data)
{
    auto* chooser = static_cast<Chooser*>(data);
    OpenDialogDone done = std::move(chooser->done);
    chooser->done = nullptr;
    if (done)
        done(OpenDialogResult{});
}

// Transient for the program's window in another process, set before the chooser maps,
// when the window manager reads it.
void stayOver(GtkWidget* dialog, unsigned long parentXid)
{
    GdkDisplay* display = gtk_widget_get_display(dialog);
    if (!GDK_IS_X11_DISPLAY(display))
        return;
    gtk_widget_realize(dialog);
    GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, parentXid);
    if (parent == nullptr)
        return;
    gdk_window_set_transient_for(gtk_widget_get_window(dialog), parent);
    g_object_unref(parent);
}

void addFilter(GtkFileChooser* fileChooser, Chooser& chooser, const std::string& name,
               const std::vector<std::string>& patterns)
{
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, name.c_str());
    for (const std::string& pattern : patterns)
        for (const std::string& glob : caseInsensitivePatterns(pattern))
            gtk_file_filter_add_pattern(filter, glob.c_str());
    gtk_file_chooser_add_filter(fileChooser, filter); // the chooser takes the floating reference
    chooser.filters.push_back(filter);
}

} // namespace

GtkWidget* showOpenDialog(GtkWindow* parent, const OpenDialogRequest& request, OpenDialogDone done)
{
    // The program writes no files: GTK's chooser would record the chosen file in the
    // user's recently used list (~/.local/share/recently-used.xbel).
    g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", FALSE, nullptr);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.empty() ? "Open" : request.title.c_str(), parent,
                                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                    "_Open", openResponse, nullptr);
    GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(fileChooser, TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), openResponse);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);

    auto* chooser = new Chooser;
    chooser->done = std::move(done);
    g_object_set_data_full(G_OBJECT(dialog), chooserKey, chooser, [](gpointer data) { delete static_cast<Chooser*>(data); });

    for (const OpenDialogFilter& filter : request.filters)
        addFilter(fileChooser, *chooser, filter.name.empty() && !filter.patterns.empty() ? filter.patterns.front()
                                                                                           : filter.name,
                  filter.patterns);
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, "All files");
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(fileChooser, all);
    // The first filter added is the one in use already.
    if (request.selectedFilter > 0 && request.selectedFilter < chooser->filters.size())
        gtk_file_chooser_set_filter(fileChooser, chooser->filters[request.selectedFilter]);
    if (!request.initialFolder.empty())
        gtk_file_chooser_set_current_folder(fileChooser, request.initialFolder.c_str());

    chooser->workArea = request.workArea;
    LONG areaWidth = request.workArea.right - request.workArea.left;
    LONG areaHeight = request.workArea.bottom - request.workArea.top;
    chooser->width = static_cast<int>(std::min<LONG>(800, areaWidth * 9 / 10));
    chooser->height = static_cast<int>(std::min<LONG>(560, areaHeight * 9 / 10));
    if (chooser->width > 0 && chooser->height > 0) {
        gtk_window_set_default_size(GTK_WINDOW(dialog), chooser->width, chooser->height);
        g_signal_connect_after(dialog, "map", G_CALLBACK((guarded<"open dialog map", onDialogMap>)), chooser);
    }
    g_signal_connect(dialog, "response", G_CALLBACK((guarded<"open dialog response", onResponse>)), chooser);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK((guarded<"open dialog key", onKeyPress>)), chooser);
    g_signal_connect(dialog, "file-activated", G_CALLBACK((guarded<"open dialog activation", onFileActivated>)),
                     chooser);
    g_signal_connect(dialog, "destroy", G_CALLBACK((guarded<"open dialog destroy", onDestroy>)), chooser);
    if (parent == nullptr && request.parentXid != 0)
        stayOver(dialog, request.parentXid);
    gtk_widget_show(dialog);
    return dialog;
}

// GIO reads the variable once, when the first GSettings is made; set before GTK starts
// its threads, as for GDK_GL. The user's own choice does not count here: any backend
// but memory would write the chooser's state under HOME.
void keepChooserStateInMemory() { g_setenv("GSETTINGS_BACKEND", "memory", TRUE); }

void closeOpenDialog(GtkWidget* dialog)
{
    if (dialog == nullptr)
        return;
    if (auto* chooser = static_cast<Chooser*>(g_object_get_data(G_OBJECT(dialog), chooserKey)))
        chooser->done = nullptr;
    gtk_widget_destroy(dialog);
}

} // namespace platform::gtk
