// GtkFileChooserDialog in Open mode with the caller's filters and "All files", shown
// without a nested loop of its own: its response arrives as a signal while the host
// waits for events. File names are bytes; they leave here only through g_filename_to_utf8.
// What must hold: `done` runs exactly once (a chooser destroyed with its parent answers
// a cancel), and never after closeOpenDialog.
#include "host/gtk/file_chooser.h"

#include "host/gtk/callback_barrier.h"
#include "host/gtk/text_conversion.h"

#include <algorithm>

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

OpenDialogResult resultOf(GtkWidget* dialog, const Chooser& chooser, gint response)
{
    OpenDialogResult result;
    if (response != GTK_RESPONSE_ACCEPT)
        return result;
    GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(dialog);
    if (gchar* name = gtk_file_chooser_get_filename(fileChooser)) {
        if (gchar* utf8 = g_filename_to_utf8(name, -1, nullptr, nullptr, nullptr)) {
            result.pathUtf8 = utf8;
            result.accepted = true;
            g_free(utf8);
        }
        g_free(name);
    }
    GtkFileFilter* inUse = gtk_file_chooser_get_filter(fileChooser);
    auto found = std::find(chooser.filters.begin(), chooser.filters.end(), inUse);
    if (found != chooser.filters.end())
        result.filterIndex = static_cast<int>(found - chooser.filters.begin());
    return result;
}

gboolean destroyLater(gpointer widget)
{
    gtk_widget_destroy(GTK_WIDGET(widget));
    g_object_unref(widget);
    return G_SOURCE_REMOVE;
}

void onResponse(GtkDialog* dialog, gint response, gpointer data)
{
    auto* chooser = static_cast<Chooser*>(data);
    OpenDialogResult result = resultOf(GTK_WIDGET(dialog), *chooser, response);
    OpenDialogDone done = std::move(chooser->done);
    chooser->done = nullptr;
    // Destroyed once the response has run its course, as after gtk_dialog_run: the
    // chooser still finishes work of its own after this signal.
    gtk_widget_hide(GTK_WIDGET(dialog));
    g_idle_add(guarded<"open dialog disposal", destroyLater>, g_object_ref(dialog));
    if (done)
        done(result);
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
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.empty() ? "Open" : request.title.c_str(), parent,
                                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                    "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(fileChooser, TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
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
    g_signal_connect(dialog, "destroy", G_CALLBACK((guarded<"open dialog destroy", onDestroy>)), chooser);
    gtk_widget_show(dialog);
    return dialog;
}

void closeOpenDialog(GtkWidget* dialog)
{
    if (dialog == nullptr)
        return;
    if (auto* chooser = static_cast<Chooser*>(g_object_get_data(G_OBJECT(dialog), chooserKey)))
        chooser->done = nullptr;
    gtk_widget_destroy(dialog);
}

} // namespace platform::gtk
