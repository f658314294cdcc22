// GtkFileChooserDialog in Open mode with the caller's filter and "All files".
// File names are bytes; they leave here only through g_filename_to_utf8.
#include "host/gtk/file_chooser.h"

#include "host/gtk/text_conversion.h"

#include <algorithm>

namespace platform::gtk {

namespace {

struct Placement {
    RECT workArea;
    int width, height;
};

// The chooser sizes itself from its contents when it maps, larger than a small
// screen; this puts it back to the size asked for, in the middle of the work area.
void onDialogMap(GtkWidget* dialog, gpointer data)
{
    const auto* placement = static_cast<const Placement*>(data);
    gtk_window_resize(GTK_WINDOW(dialog), placement->width, placement->height);
    gtk_window_move(GTK_WINDOW(dialog),
                    (placement->workArea.left + placement->workArea.right - placement->width) / 2,
                    (placement->workArea.top + placement->workArea.bottom - placement->height) / 2);
}

} // namespace

bool runOpenDialog(GtkWindow* parent, const OpenDialogRequest& request, std::string& chosenUtf8)
{
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.empty() ? "Open" : request.title.c_str(), parent,
                                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                    "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);

    std::vector<std::string> patterns = caseInsensitivePatterns(request.pattern);
    if (!patterns.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, request.filterName.empty() ? request.pattern.c_str() : request.filterName.c_str());
        for (const std::string& glob : patterns)
            gtk_file_filter_add_pattern(filter, glob.c_str());
        gtk_file_chooser_add_filter(chooser, filter); // the chooser takes the floating reference
    }
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, "All files");
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(chooser, all);

    LONG areaWidth = request.workArea.right - request.workArea.left;
    LONG areaHeight = request.workArea.bottom - request.workArea.top;
    Placement placement{request.workArea, static_cast<int>(std::min<LONG>(800, areaWidth * 9 / 10)),
                        static_cast<int>(std::min<LONG>(560, areaHeight * 9 / 10))};
    if (placement.width > 0 && placement.height > 0) {
        gtk_window_set_default_size(GTK_WINDOW(dialog), placement.width, placement.height);
        g_signal_connect_after(dialog, "map", G_CALLBACK(onDialogMap), &placement);
    }

    bool accepted = false;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
            if (gchar* utf8 = g_filename_to_utf8(name, -1, nullptr, nullptr, nullptr)) {
                chosenUtf8 = utf8;
                accepted = true;
                g_free(utf8);
            }
            g_free(name);
        }
    }
    gtk_widget_destroy(dialog);
    return accepted;
}

} // namespace platform::gtk
