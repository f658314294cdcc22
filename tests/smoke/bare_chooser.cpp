// The reference for the Open dialog's figures: a bare GTK program that does what the
// viewer does with GTK's file chooser and nothing else. A white 600 by 400 window at
// (100, 100); Ctrl+O shows GtkFileChooserDialog (Open mode, "*.db" and all files, Open
// the default response) as a program using GTK's standard response does, destroyed once
// it has answered; an accepted file darkens the place where the viewer's tree lists its
// tables (102..298, 178..230 on the screen). The chooser is placed as the viewer places
// its own: 800 by 560 in the middle of the screen. Prints "chosen <path>" for each answer.
// GTK starts without OpenGL, as the viewer's host does.
#include <gtk/gtk.h>

#include <cstdio>

namespace {

bool chosen = false;

gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (chosen) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, 2, 78, 196, 52);
        cairo_fill(cr);
    }
    return TRUE;
}

void onResponse(GtkDialog* dialog, gint response, gpointer area)
{
    if (response == GTK_RESPONSE_ACCEPT) {
        gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        std::printf("chosen %s\n", name != nullptr ? name : "");
        std::fflush(stdout);
        g_free(name);
        chosen = true;
        gtk_widget_queue_draw(GTK_WIDGET(area));
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

gboolean onKey(GtkWidget* window, GdkEventKey* event, gpointer area)
{
    if (event->keyval != GDK_KEY_o || !(event->state & GDK_CONTROL_MASK))
        return FALSE;
    GtkWidget* dialog = gtk_file_chooser_dialog_new("Open db", GTK_WINDOW(window), GTK_FILE_CHOOSER_ACTION_OPEN,
                                                    "_Cancel", GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT,
                                                    nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    // Placed as the viewer places its chooser: 800 by 560 in the middle of the screen.
    GdkRectangle screen{0, 0, 0, 0};
    gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &screen);
    gtk_window_set_default_size(GTK_WINDOW(dialog), 800, 560);
    gtk_window_move(GTK_WINDOW(dialog), screen.x + (screen.width - 800) / 2, screen.y + (screen.height - 560) / 2);
    GtkFileFilter* databases = gtk_file_filter_new();
    gtk_file_filter_set_name(databases, "db files (*.db)");
    gtk_file_filter_add_pattern(databases, "*.db");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), databases);
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, "All files");
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), all);
    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), area);
    gtk_widget_show(dialog);
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    g_setenv("GDK_GL", "disable", FALSE);
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv))
        return 2;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare chooser");
    gtk_window_move(GTK_WINDOW(window), 100, 100);
    gtk_window_set_default_size(GTK_WINDOW(window), 600, 400);
    GtkWidget* area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(window), area);
    g_signal_connect(area, "draw", G_CALLBACK(onDraw), nullptr);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), area);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
