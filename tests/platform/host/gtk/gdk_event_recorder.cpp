// Prints the GDK input events two windows receive, one line each in a stable text form,
// for recording what a real X server delivers (record-gdk-events.sh drives it with
// XTest). The windows are set up as the GTK host sets up its own: a GtkWindow holding a
// drawing area, pointer events on the area, key and focus events on the window.
//
// Standard input steers it: "start" begins printing events (what the windows got while
// they were mapped is left out), "stop" ends it. Before "ready" it prints each window's
// place on the screen; before a key event of a key not yet seen, what the keyboard map
// says of that key (the unshifted keysym the GTK host looks up, and the key's level-0
// keysyms). Times are milliseconds after the first printed event.
#include <gtk/gtk.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>

namespace {

// x, y, width and height are the geometry makeWindow asks for and announceReady prints. The
// entry's address is the user data of its signal handlers, which is how onEvent learns the name to
// print.
struct RecordedWindow {
    const char* name;
    int x, y, width, height;
    GtkWidget* window = nullptr;
};

// Static storage keeps the addresses given to the signal handlers valid while the main loop runs.
// The rectangles do not touch: A covers x 100 to 399 and B starts at 500, so a pointer going from
// one to the other crosses a gap of 100 pixels.
RecordedWindow windows[] = {{"A", 100, 100, 300, 200}, {"B", 500, 100, 300, 200}};
bool recording = false;
// A flag of its own, because every guint32, zero included, can be a real first time.
bool haveFirstTime = false;
guint32 firstTime = 0;
// Keycode, group and Num Lock state together decide what describeKey looks up, so a key is
// described again when its group or Num Lock changes.
std::set<std::tuple<guint16, guint8, bool>> keysDescribed;

// The first call sets the origin and returns 0. The subtraction is unsigned, so it survives the
// server clock wrapping: a first time of 0xFFFFFFF0 and a later one of 0x10 give 32. Events
// dropped before "start" never get here and cannot set the origin.
guint32 relativeTime(guint32 time)
{
    if (!haveFirstTime) {
        haveFirstTime = true;
        firstTime = time;
    }
    return time - firstTime;
}

const char* typeName(GdkEventType type)
{
    switch (type) {
    case GDK_MOTION_NOTIFY: return "motion";
    case GDK_BUTTON_PRESS: return "button-press";
    case GDK_2BUTTON_PRESS: return "2button-press";
    case GDK_3BUTTON_PRESS: return "3button-press";
    case GDK_BUTTON_RELEASE: return "button-release";
    case GDK_KEY_PRESS: return "key-press";
    case GDK_KEY_RELEASE: return "key-release";
    case GDK_ENTER_NOTIFY: return "enter";
    case GDK_LEAVE_NOTIFY: return "leave";
    case GDK_FOCUS_CHANGE: return "focus";
    case GDK_SCROLL: return "scroll";
    default: return "other";
    }
}

const char* crossingModeName(GdkCrossingMode mode)
{
    switch (mode) {
    case GDK_CROSSING_NORMAL: return "normal";
    case GDK_CROSSING_GRAB: return "grab";
    case GDK_CROSSING_UNGRAB: return "ungrab";
    case GDK_CROSSING_GTK_GRAB: return "gtk-grab";
    case GDK_CROSSING_GTK_UNGRAB: return "gtk-ungrab";
    case GDK_CROSSING_STATE_CHANGED: return "state-changed";
    case GDK_CROSSING_TOUCH_BEGIN: return "touch-begin";
    case GDK_CROSSING_TOUCH_END: return "touch-end";
    case GDK_CROSSING_DEVICE_SWITCH: return "device-switch";
    }
    // Reached by values without a case above. The switch has no default label, so a compiler that
    // checks enum switches can still report an enumerator left out.
    return "other";
}

const char* detailName(GdkNotifyType detail)
{
    switch (detail) {
    case GDK_NOTIFY_ANCESTOR: return "ancestor";
    case GDK_NOTIFY_VIRTUAL: return "virtual";
    case GDK_NOTIFY_INFERIOR: return "inferior";
    case GDK_NOTIFY_NONLINEAR: return "nonlinear";
    case GDK_NOTIFY_NONLINEAR_VIRTUAL: return "nonlinear-virtual";
    case GDK_NOTIFY_UNKNOWN: return "unknown";
    }
    return "other";
}

const char* directionName(GdkScrollDirection direction)
{
    switch (direction) {
    case GDK_SCROLL_UP: return "up";
    case GDK_SCROLL_DOWN: return "down";
    case GDK_SCROLL_LEFT: return "left";
    case GDK_SCROLL_RIGHT: return "right";
    case GDK_SCROLL_SMOOTH: return "smooth";
    }
    return "other";
}

// Must run before the key's own event is printed, so that a reader of the output already has the
// keymap line when the event refers to the keycode.
void describeKey(GdkWindow* window, guint16 keycode, guint8 group, guint state)
{
    const bool numLock = (state & GDK_MOD2_MASK) != 0;
    // insert reports false in second when the combination is already in the set, so one lookup
    // both tests and records it.
    if (!keysDescribed.insert({keycode, group, numLock}).second)
        return;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(window));
    guint unshifted = 0;
    // Only the Num Lock bit of the state is passed on. Shift and Caps Lock are masked out, so
    // Shift+1 on a US layout looks up 0x31, the digit, and not 0x21, the exclamation mark. Num
    // Lock has to stay, since it decides between a keypad digit and its navigation key. A key
    // without a translation is printed as 0.
    if (!gdk_keymap_translate_keyboard_state(keymap, keycode, static_cast<GdkModifierType>(state & GDK_MOD2_MASK),
                                             group, &unshifted, nullptr, nullptr, nullptr))
        unshifted = 0;
    std::string levelZero;
    GdkKeymapKey* keys = nullptr;
    guint* keysyms = nullptr;
    gint count = 0;
    // The entries cover every group and level of the keycode; level 0 is the unshifted one of each
    // group. A key with Latin a in one group and Cyrillic ef in another gives "0x61,0x6c6". GDK
    // allocates both arrays on success and the caller frees them; on failure the list stays empty
    // and prints as "none".
    if (gdk_keymap_get_entries_for_keycode(keymap, keycode, &keys, &keysyms, &count)) {
        for (gint i = 0; i < count; ++i)
            if (keys[i].level == 0) {
                // Large enough for the longest piece: a comma, "0x", eight hex digits and the
                // terminator take 12 bytes.
                char text[16];
                std::snprintf(text, sizeof text, "%s0x%x", levelZero.empty() ? "" : ",", keysyms[i]);
                levelZero += text;
            }
        g_free(keys);
        g_free(keysyms);
    }
    std::printf("keymap keycode=%u group=%u numlock=%d unshifted=0x%x level0=%s\n", keycode, group, numLock ? 1 : 0,
                unshifted, levelZero.empty() ? "none" : levelZero.c_str());
}

// Handles every input signal of both windows and picks the union member by event->type, not by the
// signal's name. It returns FALSE on each path, so GTK goes on handling the event as if nobody had
// listened.
gboolean onEvent(GtkWidget*, GdkEvent* event, gpointer data)
{
    if (!recording)
        return FALSE;
    const char* window = static_cast<RecordedWindow*>(data)->name;
    const char* type = typeName(event->type);
    switch (event->type) {
    case GDK_MOTION_NOTIFY: {
        const GdkEventMotion& e = event->motion;
        std::printf("%s window=%s time=%u x=%g y=%g x_root=%g y_root=%g state=0x%x\n", type, window,
                    relativeTime(e.time), e.x, e.y, e.x_root, e.y_root, e.state);
        break;
    }
    // A double click arrives as a further event of its own after the second plain press, so that
    // press prints two lines, "button-press" and "2button-press".
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: {
        const GdkEventButton& e = event->button;
        std::printf("%s window=%s time=%u x=%g y=%g x_root=%g y_root=%g state=0x%x button=%u\n", type, window,
                    relativeTime(e.time), e.x, e.y, e.x_root, e.y_root, e.state, e.button);
        break;
    }
    // A wheel that reports discrete steps tells them by direction; with smooth scrolling the
    // amount is in delta_y, so both are printed.
    case GDK_SCROLL: {
        const GdkEventScroll& e = event->scroll;
        std::printf("%s window=%s time=%u x=%g y=%g x_root=%g y_root=%g state=0x%x direction=%s delta_y=%g\n", type,
                    window, relativeTime(e.time), e.x, e.y, e.x_root, e.y_root, e.state, directionName(e.direction),
                    e.delta_y);
        break;
    }
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY: {
        const GdkEventCrossing& e = event->crossing;
        std::printf("%s window=%s time=%u x=%g y=%g x_root=%g y_root=%g state=0x%x mode=%s detail=%s\n", type, window,
                    relativeTime(e.time), e.x, e.y, e.x_root, e.y_root, e.state, crossingModeName(e.mode),
                    detailName(e.detail));
        break;
    }
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE: {
        const GdkEventKey& e = event->key;
        describeKey(e.window, e.hardware_keycode, e.group, e.state);
        std::printf("%s window=%s time=%u keyval=0x%x keycode=%u state=0x%x group=%u is_modifier=%u\n", type, window,
                    relativeTime(e.time), e.keyval, e.hardware_keycode, e.state, e.group, e.is_modifier);
        break;
    }
    // A focus event carries no time, so it neither prints one nor sets the origin in relativeTime.
    case GDK_FOCUS_CHANGE:
        std::printf("%s window=%s in=%d\n", type, window, event->focus_change.in);
        break;
    default: break;
    }
    // Standard output is fully buffered when it goes to a pipe or file; without the flush a
    // driving script would see the lines late.
    std::fflush(stdout);
    return FALSE;
}

// Runs in the main loop, one line per call, so commands and GDK events never interleave within a
// line of output. Unknown lines are ignored and the watch stays.
gboolean onInput(GIOChannel* channel, GIOCondition, gpointer)
{
    gchar* line = nullptr;
    gsize length = 0;
    GIOStatus status = g_io_channel_read_line(channel, &line, &length, nullptr, nullptr);
    // At the end of input there is no line, and a std::string must not be built from a null
    // pointer. The copy lets the GLib buffer be freed before the text is used.
    const std::string text = line != nullptr ? std::string(line, length) : std::string();
    g_free(line);
    // The line keeps its newline, so the commands are matched as prefixes. End of input counts as
    // "stop": the recorder does not outlive a driver that closes the pipe.
    if (status == G_IO_STATUS_EOF || text.rfind("stop", 0) == 0) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    if (text.rfind("start", 0) == 0) {
        recording = true;
        // Tells the driver that events sent from now on will be printed.
        std::printf("recording\n");
        std::fflush(stdout);
    }
    return G_SOURCE_CONTINUE;
}

// Runs once from the timer started in main; G_SOURCE_REMOVE keeps it from repeating.
gboolean announceReady(gpointer)
{
    for (RecordedWindow& entry : windows)
        std::printf("window %s x=%d y=%d width=%d height=%d\n", entry.name, entry.x, entry.y, entry.width,
                    entry.height);
    std::printf("ready\n");
    std::fflush(stdout);
    return G_SOURCE_REMOVE;
}

void makeWindow(RecordedWindow& entry)
{
    entry.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(entry.window), area);
    // A drawing area does not ask for these events by itself, and without the masks its handlers
    // would stay silent.
    gtk_widget_add_events(area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                                    GDK_LEAVE_NOTIFY_MASK);
    GtkWindow* window = GTK_WINDOW(entry.window);
    // With static gravity the position given to the move below is that of the window's content,
    // not of a frame a window manager adds around it.
    gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
    gtk_window_move(window, entry.x, entry.y);
    gtk_window_resize(window, entry.width, entry.height);
    // Connected to the area, so x and y of pointer events are relative to the area. Keys and focus
    // belong to the toplevel, hence the second loop.
    for (const char* signal : {"button-press-event", "button-release-event", "motion-notify-event", "scroll-event",
                               "enter-notify-event", "leave-notify-event"})
        g_signal_connect(area, signal, G_CALLBACK(onEvent), &entry);
    for (const char* signal : {"key-press-event", "key-release-event", "focus-in-event", "focus-out-event"})
        g_signal_connect(entry.window, signal, G_CALLBACK(onEvent), &entry);
    g_signal_connect(entry.window, "delete-event", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(entry.window);
}

} // namespace

int main(int argc, char** argv)
{
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "gdk_event_recorder: no display\n");
        return 2;
    }
    for (RecordedWindow& entry : windows)
        makeWindow(entry);
    // As the GTK host does: presenting gives the keyboard focus where no window manager does.
    gtk_window_present(GTK_WINDOW(windows[0].window));
    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), onInput, nullptr);
    // The timeout can fire only inside gtk_main, which leaves the main loop 300 ms to map the
    // windows before "ready" is printed.
    g_timeout_add(300, announceReady, nullptr);
    gtk_main();
    g_io_channel_unref(input);
    return 0;
}
