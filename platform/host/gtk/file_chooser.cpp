// GtkFileChooserDialog in Open mode with the caller's filter and "All files".
// File names are bytes; they leave here only through g_filename_to_utf8.
#include "host/gtk/file_chooser.h"

#include "host/gtk/text_conversion.h"

#include <algorithm>

namespace platform::gtk {

bool runOpenDialog(GtkWindow* parent, const OpenDialogRequest& request, std::string& chosenUtf8)
{
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.empty() ? "Open" : request.title.c_str(), parent,
                                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                    "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    if (parent != nullptr)
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);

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

    // Without a window manager the chooser would open larger than a small screen.
    LONG width = request.workArea.right - request.workArea.left;
    LONG height = request.workArea.bottom - request.workArea.top;
    if (width > 0 && height > 0)
        gtk_window_set_default_size(GTK_WINDOW(dialog), std::min<LONG>(800, width * 9 / 10),
                                    std::min<LONG>(560, height * 9 / 10));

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
