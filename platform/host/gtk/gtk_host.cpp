// The GTK 3 host: one GtkWindow (popup windows: GTK_WINDOW_POPUP) per window the
// core shows, its content a drawing area that paints the core's backing image.
// What must hold: the rectangle kept per window is the one the core last knew, so
// that a configure event reports only real changes and a core-made move never
// echoes back; every signal handler calls into the core as its last act, since
// the core may destroy the window in that call; every handler is connected behind
// the callback barrier (connectSignal), so no exception unwinds into GTK; the
// host maps only what the core has shown, and a window's minimised/maximised state
// (sizeType) is the core's, set at once when the core asks; what the window manager
// offers a top-level window (sizing, minimise, maximise, close, its type) follows the
// window's styles.
//
// Sections: HostWindow and helpers; signal handlers; GtkHost (windows, show and
// placement, title and icons, presenting and activation, cursor and capture,
// screen, waiting, Open dialog); openDisplayHost.
//
// Call flow:
//   openDisplayHost -> startWithoutOpenGl -> gtk_init_check -> GtkHost
//   createWindow -> gtk_window_new + drawing area + connectSignal (guarded handlers)
//     -> applyStyleHints (size hints, dialog type; functions and decorations on realize)
//   showWindow -> applyShowState (iconify/maximise, also before the first map)
//     -> raiseAndFocus or show, unless the command only places a hidden window
//   present -> keep the backing -> gtk_widget_queue_draw_area -> onDraw paints it
//   showOpenDialog -> OpenDialogProcess::start (GTK's chooser in a helper process) ->
//     its answer read in waitForEvents -> answered
//   GetMessageW (core) -> waitForEvents -> g_main_context_iteration until a
//     handler (onInput, onConfigure, onWindowState,
//     onDelete, onFocus ...) has delivered something through HostEvents
#include "host/gtk/gtk_host.h"

#include "gdi/backing_image.h"
#include "host/gtk/accessible_bridge.h"
#include "host/gtk/callback_barrier.h"
#include "host/gtk/file_chooser.h"
#include "host/gtk/input_translation.h"
#include "host/gtk/open_dialog_process.h"
#include "host/gtk/text_conversion.h"
#include "host/gtk/window_hints.h"
#include "host/gtk/window_icons.h"
#include "windows.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::gtk {

namespace {

class GtkHost;

struct HostWindow {
    GtkHost* host = nullptr;
    HWND handle = nullptr;
    HostWindowKind kind = HostWindowKind::topLevel;
    GtkWidget* window = nullptr; // the GtkWindow
    GtkWidget* area = nullptr;   // its drawing area, covering all of it
    cairo_surface_t* backing = nullptr; // a reference of our own, or null before the first present
    int backingScale = 1;  // device pixels per logical pixel the core drew `backing` at
    int reportedScale = 1; // the scale the core was last told
    RECT rect{};           // screen rectangle as the core knows it
    // The state the core knows (SIZE_RESTORED, SIZE_MINIMIZED, SIZE_MAXIMIZED): a
    // change the core asked for is set here at once, so that the window manager's
    // confirmation does not echo back.
    int sizeType = static_cast<int>(SIZE_RESTORED);
    WheelAccumulator wheel;
    bool exposeReported = false;
    // What the window manager may offer, from the window's styles at creation: a window
    // without WS_THICKFRAME keeps the size the core gives it (minimum = maximum).
    bool fixedSize = false;
    GdkWMFunction functions = GDK_FUNC_ALL;
    GdkWMDecoration decorations = GDK_DECOR_ALL;
};

RECT rectAt(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }
bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The display's keyboard map, as the translation of key events reads it.
class DisplayKeyboardMap final : public KeyboardMap {
public:
    explicit DisplayKeyboardMap(GdkDisplay* display) : keymap(gdk_keymap_get_for_display(display)) {}
    unsigned unshiftedKeysym(unsigned keycode, unsigned group, bool numLock) const override
    {
        guint keysym = 0;
        auto keep = numLock ? GDK_MOD2_MASK : static_cast<GdkModifierType>(0); // Num Lock picks keypad digits
        if (!gdk_keymap_translate_keyboard_state(keymap, keycode, keep, static_cast<gint>(group), &keysym, nullptr,
                                                 nullptr, nullptr))
            return 0;
        return keysym;
    }
    std::vector<unsigned> levelZeroKeysyms(unsigned keycode) const override
    {
        std::vector<unsigned> found;
        GdkKeymapKey* keys = nullptr;
        guint* keysyms = nullptr;
        gint count = 0;
        if (gdk_keymap_get_entries_for_keycode(keymap, keycode, &keys, &keysyms, &count)) {
            for (gint i = 0; i < count; ++i)
                if (keys[i].level == 0)
                    found.push_back(keysyms[i]);
            g_free(keys);
            g_free(keysyms);
        }
        return found;
    }

private:
    GdkKeymap* keymap;
};

// GDK's functions and decorations of the hints. GDK_FUNC_ALL and GDK_DECOR_ALL invert
// the bits beside them, so both sets are built bit by bit without them.
GdkWMFunction functionsOf(const WindowHints& hints)
{
    unsigned functions = GDK_FUNC_MOVE;
    functions |= hints.resize ? GDK_FUNC_RESIZE : 0;
    functions |= hints.minimize ? GDK_FUNC_MINIMIZE : 0;
    functions |= hints.maximize ? GDK_FUNC_MAXIMIZE : 0;
    functions |= hints.close ? GDK_FUNC_CLOSE : 0;
    return static_cast<GdkWMFunction>(functions);
}
GdkWMDecoration decorationsOf(const WindowHints& hints)
{
    unsigned decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE;
    decorations |= hints.resize ? GDK_DECOR_RESIZEH : 0;
    decorations |= hints.minimize ? GDK_DECOR_MINIMIZE : 0;
    decorations |= hints.maximize ? GDK_DECOR_MAXIMIZE : 0;
    decorations |= hints.close ? GDK_DECOR_MENU : 0;
    return static_cast<GdkWMDecoration>(decorations);
}

// Keeps the window manager from resizing a fixed-size window: its one allowed size.
void setFixedSize(GtkWindow* window, const RECT& rect)
{
    GdkGeometry geometry{};
    geometry.min_width = geometry.max_width = std::max<LONG>(1, rect.right - rect.left);
    geometry.min_height = geometry.max_height = std::max<LONG>(1, rect.bottom - rect.top);
    gtk_window_set_geometry_hints(window, nullptr, &geometry,
                                  static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

class GtkHost final : public Host {
public:
    explicit GtkHost(GdkDisplay* display) : display(display), keyboard(display), translator(keyboard) {}
    ~GtkHost() override;

    void createWindow(HWND window, HostWindowKind kind, const RECT& screenRect) override;
    void destroyWindow(HWND window) override;
    void showWindow(HWND window, int showCommand) override;
    void moveWindow(HWND window, const RECT& screenRect) override;
    void setTitle(HWND window, const std::u16string& title) override;
    void setIcons(HWND window, HICON large, HICON small) override;
    void present(HWND window, BackingImage* image, const RECT& dirty) override;
    void activateWindow(HWND window) override;
    bool beginKeyboardMoveOrSize(HWND window, bool size) override;
    int scaleFactor(HWND window) override;
    void setCursor(LPCWSTR standardCursorId) override;
    void setCapture(HWND window) override;
    POINT cursorPosition() override;
    RECT screenRect() override;
    RECT workArea() override;
    std::uint64_t now() override;
    bool waitForEvents(std::uint64_t deadline) override;
    void pollEvents() override;
    bool serviceBusyTime() override;
    void showOpenDialog(HWND owner, const OpenFileRequest& request, OpenFileAnswered answered) override;
    void closeOpenDialog() override;

    // Counts what reached the core, so that waiting knows when to return.
    void delivered() { ++deliveries; }
    void applyCursor(HostWindow* window);
    // Turns a GDK input event of `window` into core input and delivers it.
    void translateInput(HostWindow* window, const GdkEvent* event);
    void forgetKeys() { translator.forgetKeys(); }

    // Busy time (its own section below): whether it lasts, and what a
    // signal handler that would call into the core holds for the next poll or wait instead.
    bool inBusyTime() const { return busy; }
    void hold(std::function<void()> deliver) { held.push_back(std::move(deliver)); }
    // The GDK event handler of busy time.
    static void onBusyEvent(GdkEvent* event, gpointer data);

private:
    HostWindow* find(HWND handle) const;
    static bool showsActive(int showCommand);
    static void raiseAndFocus(HostWindow* window);
    static bool placesOnly(int showCommand);
    static void applyShowState(HostWindow* window, int showCommand);
    static void applyStyleHints(HostWindow* window);
    GdkMonitor* primaryMonitor() const;
    void releaseGrab();
    bool ownsEventWindow(GdkEvent* event) const;
    void showCursorEverywhere();
    void endBusyTime();

    GdkDisplay* display;
    std::unordered_map<HWND, std::unique_ptr<HostWindow>> windows;
    std::map<std::string, GdkCursor*> cursors;
    std::string cursor = "default";
    HWND captureWindow = nullptr;
    HWND activeWhileHidden = nullptr; // the core activated it before showing it
    DisplayKeyboardMap keyboard;
    InputTranslator translator;
    std::uint64_t deliveries = 0;
    GtkWidget* openDialog = nullptr; // the Open dialog while it shows in this process
    OpenDialogProcess openDialogProcess; // or in a helper process of its own
    HWND openDialogOwner = nullptr;
    bool busy = false;
    bool escapeTaken = false;
    std::uint64_t lastPoll = 0;    // now() at the end of the last poll or wait
    std::uint64_t lastService = 0; // now() at the last read of the display in busy time
    std::deque<std::function<void()>> held; // for the next poll or wait, in order
};

// --- signal handlers: each ends with its one call into the core ---

gboolean onDraw(GtkWidget* area, cairo_t* cr, gpointer data)
{
    auto* window = static_cast<HostWindow*>(data);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (window->backing == nullptr) {
        if (window->exposeReported)
            return TRUE;
        window->exposeReported = true;
        RECT all = rectAt(0, 0, gtk_widget_get_allocated_width(area), gtk_widget_get_allocated_height(area));
        if (window->host->inBusyTime()) {
            window->host->hold([handle = window->handle, all] { HostEvents::exposed(handle, all); });
            return TRUE;
        }
        window->host->delivered();
        HostEvents::exposed(window->handle, all);
        return TRUE;
    }
    // The backing holds backingScale device pixels per logical pixel; cairo already
    // maps a logical pixel to the surface's own device scale.
    double deviceX = 1, deviceY = 1;
    cairo_surface_get_device_scale(window->backing, &deviceX, &deviceY);
    cairo_save(cr);
    cairo_scale(cr, deviceX / window->backingScale, deviceY / window->backingScale);
    cairo_set_source_surface(cr, window->backing, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    return TRUE;
}

// Pointer, wheel, crossing and key events: input_translation decides what the core hears.
gboolean onInput(GtkWidget*, GdkEvent* event, gpointer data)
{
    auto* window = static_cast<HostWindow*>(data);
    window->host->translateInput(window, event);
    // Crossings go on to GTK as before; the rest is ours.
    return event->type == GDK_ENTER_NOTIFY || event->type == GDK_LEAVE_NOTIFY ? FALSE : TRUE;
}

// The SIZE_* value of a GDK window state.
int sizeTypeOf(GdkWindowState state)
{
    WPARAM type = (state & GDK_WINDOW_STATE_ICONIFIED)                                      ? SIZE_MINIMIZED
                  : (state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) ? SIZE_MAXIMIZED
                                                                                           : SIZE_RESTORED;
    return static_cast<int>(type);
}

gboolean onConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data)
{
    auto* window = static_cast<HostWindow*>(data);
    RECT now = rectAt(event->x, event->y, event->width, event->height);
    if (sameRect(now, window->rect))
        return FALSE;
    bool sized = now.right - now.left != window->rect.right - window->rect.left ||
                 now.bottom - now.top != window->rect.bottom - window->rect.top;
    window->rect = now;
    // A maximise by the window manager brings a state change and a new size, in
    // either order; GDK may know the new state already, so that one WM_SIZE tells both.
    if (GdkWindow* gdkWindow = gtk_widget_get_window(widget))
        window->sizeType = sizeTypeOf(gdk_window_get_state(gdkWindow));
    window->host->delivered();
    if (sized)
        HostEvents::resized(window->handle, now, window->sizeType);
    else
        HostEvents::moved(window->handle, POINT{now.left, now.top});
    return FALSE;
}

gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data)
{
    auto* window = static_cast<HostWindow*>(data);
    int sizeType = sizeTypeOf(event->new_window_state);
    if (sizeType == window->sizeType)
        return FALSE;
    window->sizeType = sizeType;
    window->host->delivered();
    HostEvents::resized(window->handle, window->rect, sizeType);
    return FALSE;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* window = static_cast<HostWindow*>(data);
    window->host->delivered();
    HostEvents::closeRequested(window->handle);
    return TRUE; // the window goes when the core destroys it, if it does
}

// Something outside destroyed the X window (xkill, `xdotool windowclose`): the
// program hears it as the close box; the GtkWindow stays until the core destroys it.
gboolean onExternalDestroy(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* window = static_cast<HostWindow*>(data);
    window->host->delivered();
    HostEvents::closeRequested(window->handle);
    return TRUE;
}

gboolean onFocus(GtkWidget*, GdkEventFocus* event, gpointer data)
{
    auto* window = static_cast<HostWindow*>(data);
    if (!event->in)
        window->host->forgetKeys(); // releases outside our windows never arrive
    window->host->delivered();
    HostEvents::activated(window->handle, event->in != 0);
    return FALSE;
}

void onScaleFactor(GObject*, GParamSpec*, gpointer data)
{
    auto* window = static_cast<HostWindow*>(data);
    int scale = gtk_widget_get_scale_factor(window->window);
    if (scale == window->reportedScale)
        return;
    window->reportedScale = scale;
    window->host->delivered();
    HostEvents::scaleChanged(window->handle, scale);
}

void onAreaRealize(GtkWidget*, gpointer data)
{
    auto* window = static_cast<HostWindow*>(data);
    window->host->applyCursor(window);
}

// GTK sets the window manager's hints of its own as it realises a window; these follow.
void onWindowRealize(GtkWidget* widget, gpointer data)
{
    auto* window = static_cast<HostWindow*>(data);
    if (GdkWindow* gdkWindow = gtk_widget_get_window(widget)) {
        gdk_window_set_functions(gdkWindow, window->functions);
        gdk_window_set_decorations(gdkWindow, window->decorations);
    }
}

gboolean onTimeout(gpointer data)
{
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

// Connects a handler to a signal of `instance` behind the callback barrier.
template <CallbackName signal, auto handler>
void connectSignal(gpointer instance, HostWindow* window)
{
    g_signal_connect(instance, signal.text, G_CALLBACK((guarded<signal, handler>)), window);
}

// --- GtkHost ---

GtkHost::~GtkHost()
{
    closeOpenDialog();
    releaseGrab();
    while (!windows.empty())
        destroyWindow(windows.begin()->first);
    for (auto& [name, shape] : cursors)
        if (shape != nullptr)
            g_object_unref(shape);
}

HostWindow* GtkHost::find(HWND handle) const
{
    auto found = windows.find(handle);
    return found == windows.end() ? nullptr : found->second.get();
}

void GtkHost::createWindow(HWND handle, HostWindowKind kind, const RECT& screenRect)
{
    if (handle == nullptr || find(handle) != nullptr)
        return;
    auto owned = std::make_unique<HostWindow>();
    HostWindow* window = owned.get();
    window->host = this;
    window->handle = handle;
    window->kind = kind;
    window->rect = screenRect;
    // A reference of our own keeps the widget valid until destroyWindow, whatever GTK does.
    window->window = gtk_window_new(kind == HostWindowKind::popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    g_object_ref(window->window);
    window->area = newAccessibleArea(handle, [](void* host) { static_cast<GtkHost*>(host)->delivered(); }, this);
    gtk_container_add(GTK_CONTAINER(window->window), window->area);
    gtk_widget_add_events(window->area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                            GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                                            GDK_LEAVE_NOTIFY_MASK);
    GtkWindow* gtkWindow = GTK_WINDOW(window->window);
    // Positions name the window itself, not the frame a window manager adds, so
    // that a position read back and set again does not creep.
    gtk_window_set_gravity(gtkWindow, GDK_GRAVITY_STATIC);
    gtk_window_move(gtkWindow, screenRect.left, screenRect.top);
    gtk_window_resize(gtkWindow, std::max<LONG>(1, screenRect.right - screenRect.left),
                      std::max<LONG>(1, screenRect.bottom - screenRect.top));
    if (kind == HostWindowKind::popup)
        gtk_window_set_type_hint(gtkWindow, GDK_WINDOW_TYPE_HINT_POPUP_MENU);
    else
        applyStyleHints(window);
    // An owned window (a dialog) stays above its owner and out of the task bar.
    if (HostWindow* owner = find(GetWindow(handle, GW_OWNER)); owner != nullptr && kind == HostWindowKind::topLevel)
        gtk_window_set_transient_for(gtkWindow, GTK_WINDOW(owner->window));
    window->reportedScale = gtk_widget_get_scale_factor(window->window);
    window->backingScale = window->reportedScale;

    connectSignal<"draw", onDraw>(window->area, window);
    connectSignal<"button-press-event", onInput>(window->area, window);
    connectSignal<"button-release-event", onInput>(window->area, window);
    connectSignal<"motion-notify-event", onInput>(window->area, window);
    connectSignal<"scroll-event", onInput>(window->area, window);
    connectSignal<"enter-notify-event", onInput>(window->area, window);
    connectSignal<"leave-notify-event", onInput>(window->area, window);
    connectSignal<"realize", onAreaRealize>(window->area, window);
    connectSignal<"key-press-event", onInput>(window->window, window);
    connectSignal<"key-release-event", onInput>(window->window, window);
    connectSignal<"configure-event", onConfigure>(window->window, window);
    connectSignal<"window-state-event", onWindowState>(window->window, window);
    connectSignal<"delete-event", onDelete>(window->window, window);
    connectSignal<"destroy-event", onExternalDestroy>(window->window, window);
    connectSignal<"focus-in-event", onFocus>(window->window, window);
    connectSignal<"focus-out-event", onFocus>(window->window, window);
    connectSignal<"notify::scale-factor", onScaleFactor>(window->window, window);
    if (kind == HostWindowKind::topLevel)
        g_signal_connect_after(window->window, "realize", G_CALLBACK((guarded<"realize", onWindowRealize>)), window);
    gtk_widget_show(window->area);
    windows.emplace(handle, std::move(owned));
}

void GtkHost::applyStyleHints(HostWindow* window)
{
    WCHAR className[16] = {};
    GetClassNameW(window->handle, className, 16);
    const WindowHints hints =
        windowHintsOf(static_cast<DWORD>(GetWindowLongPtrW(window->handle, GWL_STYLE)), className);
    window->functions = functionsOf(hints);
    window->decorations = decorationsOf(hints);
    window->fixedSize = !hints.resize;
    GtkWindow* gtkWindow = GTK_WINDOW(window->window);
    if (window->fixedSize)
        setFixedSize(gtkWindow, window->rect);
    if (hints.dialog)
        gtk_window_set_type_hint(gtkWindow, GDK_WINDOW_TYPE_HINT_DIALOG);
}

void GtkHost::destroyWindow(HWND handle)
{
    auto found = windows.find(handle);
    if (found == windows.end())
        return;
    HostWindow* window = found->second.get();
    if (captureWindow == handle)
        releaseGrab();
    if (activeWhileHidden == handle)
        activeWhileHidden = nullptr;
    // The helper's chooser goes with its owner, answering a cancel, as the chooser in
    // this process does when its parent is destroyed.
    if (openDialogOwner == handle && openDialogProcess.waiting())
        openDialogProcess.cancel();
    // Destruction emits focus and crossing signals; the core must not hear of them.
    g_signal_handlers_disconnect_by_data(window->area, window);
    g_signal_handlers_disconnect_by_data(window->window, window);
    gtk_widget_destroy(window->window);
    g_object_unref(window->window);
    if (window->backing != nullptr)
        cairo_surface_destroy(window->backing);
    windows.erase(found);
}

void GtkHost::showWindow(HWND handle, int showCommand)
{
    HostWindow* window = find(handle);
    if (window == nullptr)
        return;
    if (showCommand == SW_HIDE) {
        gtk_widget_hide(window->window);
        return;
    }
    GtkWindow* gtkWindow = GTK_WINDOW(window->window);
    bool activate = window->kind == HostWindowKind::topLevel && showsActive(showCommand);
    applyShowState(window, showCommand);
    // The core shows a window with SW_SHOW or SW_SHOWNA; a placement alone (a window
    // made with WS_MAXIMIZE) only sets the state it will be mapped in.
    if (placesOnly(showCommand) && !gtk_widget_get_visible(window->window))
        return;
    if (activeWhileHidden == handle) {
        activate = true;
        activeWhileHidden = nullptr;
    }
    gtk_window_set_focus_on_map(gtkWindow, activate);
    gtk_window_set_accept_focus(gtkWindow, window->kind == HostWindowKind::topLevel);
    // Presenting also gives the keyboard focus where no window manager does on map.
    if (activate)
        raiseAndFocus(window);
    else
        gtk_widget_show(window->window);
}

void GtkHost::raiseAndFocus(HostWindow* window)
{
    gtk_window_present(GTK_WINDOW(window->window));
    // Without a window manager GDK sets the focus with the time of the last user
    // event, which the X server refuses once another client moved the focus since:
    // the core has made this window active, so it takes the focus now.
    GdkWindow* gdkWindow = gtk_widget_get_window(window->window);
    if (gdkWindow != nullptr && GDK_IS_X11_WINDOW(gdkWindow) &&
        !gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(gdkWindow),
                                             gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW")))
        gdk_window_focus(gdkWindow, GDK_CURRENT_TIME);
}

bool GtkHost::showsActive(int showCommand)
{
    switch (showCommand) {
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: return false;
    default: return true;
    }
}

bool GtkHost::placesOnly(int showCommand)
{
    switch (showCommand) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
    case SW_MAXIMIZE:
    case SW_RESTORE: return true;
    default: return false;
    }
}

// Asks the window manager for the state a show command names, and takes that
// state as the one the core knows. Without a window manager nothing changes on
// screen; the core keeps the state it set.
void GtkHost::applyShowState(HostWindow* window, int showCommand)
{
    GtkWindow* gtkWindow = GTK_WINDOW(window->window);
    auto becomes = [window](WPARAM type) { window->sizeType = static_cast<int>(type); };
    switch (showCommand) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        gtk_window_iconify(gtkWindow);
        becomes(SIZE_MINIMIZED);
        break;
    case SW_SHOWMAXIMIZED: // SW_MAXIMIZE
        gtk_window_deiconify(gtkWindow);
        gtk_window_maximize(gtkWindow);
        becomes(SIZE_MAXIMIZED);
        break;
    case SW_RESTORE: // the normal placement: a restore to a maximise comes as SW_MAXIMIZE
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        gtk_window_deiconify(gtkWindow);
        gtk_window_unmaximize(gtkWindow);
        becomes(SIZE_RESTORED);
        break;
    default: // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE: the state stays
        break;
    }
}

void GtkHost::moveWindow(HWND handle, const RECT& screenRect)
{
    HostWindow* window = find(handle);
    if (window == nullptr)
        return;
    window->rect = screenRect;
    GtkWindow* gtkWindow = GTK_WINDOW(window->window);
    if (window->fixedSize)
        setFixedSize(gtkWindow, screenRect); // the core may size it; the user may not
    gtk_window_move(gtkWindow, screenRect.left, screenRect.top);
    gtk_window_resize(gtkWindow, std::max<LONG>(1, screenRect.right - screenRect.left),
                      std::max<LONG>(1, screenRect.bottom - screenRect.top));
}

void GtkHost::setTitle(HWND handle, const std::u16string& title)
{
    if (HostWindow* window = find(handle))
        gtk_window_set_title(GTK_WINDOW(window->window), utf8FromUtf16(title).c_str());
}

void GtkHost::setIcons(HWND handle, HICON large, HICON small)
{
    HostWindow* window = find(handle);
    if (window == nullptr)
        return;
    if (small == nullptr)
        small = large;
    if (large == nullptr)
        large = small;
    // The window manager picks among these sizes (taskbar, switcher, title bar).
    const struct {
        HICON icon;
        int size;
    } wanted[] = {{small, 16}, {large, 32}, {large, 64}};
    GList* pixbufs = nullptr;
    for (const auto& entry : wanted)
        if (GdkPixbuf* pixbuf = entry.icon != nullptr ? pixbufFromIcon(entry.icon, entry.size) : nullptr)
            pixbufs = g_list_append(pixbufs, pixbuf);
    gtk_window_set_icon_list(GTK_WINDOW(window->window), pixbufs);
    g_list_free_full(pixbufs, g_object_unref);
}

void GtkHost::present(HWND handle, BackingImage* image, const RECT& dirty)
{
    cairo_surface_t* backing = gdi::cairoSurfaceOf(image);
    HostWindow* window = find(handle);
    if (window == nullptr || backing == nullptr)
        return;
    if (backing != window->backing) {
        cairo_surface_reference(backing);
        if (window->backing != nullptr)
            cairo_surface_destroy(window->backing);
        window->backing = backing;
    }
    window->backingScale = window->reportedScale;
    gtk_widget_queue_draw_area(window->area, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top);
}

void GtkHost::activateWindow(HWND handle)
{
    HostWindow* window = find(handle);
    if (window == nullptr || window->kind != HostWindowKind::topLevel)
        return;
    // Presenting maps a window; only the core may show one. A hidden window the
    // core made active (SetFocus in WM_CREATE, a dialog focusing a control before
    // it is shown) takes the focus when the core shows it.
    if (!gtk_widget_get_visible(window->window)) {
        activeWhileHidden = handle;
        return;
    }
    activeWhileHidden = nullptr;
    raiseAndFocus(window);
}

bool GtkHost::beginKeyboardMoveOrSize(HWND handle, bool size)
{
    HostWindow* window = find(handle);
    if (window == nullptr || window->kind != HostWindowKind::topLevel || !gtk_widget_get_visible(window->window))
        return false;
    // Button 0 asks the window manager for its keyboard move or size loop.
    GtkWindow* gtkWindow = GTK_WINDOW(window->window);
    gint x = 0;
    gint y = 0;
    gtk_window_get_position(gtkWindow, &x, &y);
    if (size)
        gtk_window_begin_resize_drag(gtkWindow, GDK_WINDOW_EDGE_SOUTH_EAST, 0, x, y, GDK_CURRENT_TIME);
    else
        gtk_window_begin_move_drag(gtkWindow, 0, x, y, GDK_CURRENT_TIME);
    return true;
}

int GtkHost::scaleFactor(HWND handle)
{
    HostWindow* window = find(handle);
    if (window == nullptr) {
        GdkMonitor* monitor = primaryMonitor();
        return monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
    }
    window->reportedScale = gtk_widget_get_scale_factor(window->window);
    return window->reportedScale;
}

void GtkHost::applyCursor(HostWindow* window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window->area);
    if (gdkWindow == nullptr)
        return;
    const std::string& shown = busy ? std::string(cursorName(IDC_WAIT)) : cursor;
    auto found = cursors.find(shown);
    if (found == cursors.end()) {
        GdkCursor* shape = gdk_cursor_new_from_name(display, shown.c_str());
        if (shape == nullptr)
            shape = gdk_cursor_new_from_name(display, "default");
        found = cursors.emplace(shown, shape).first;
    }
    gdk_window_set_cursor(gdkWindow, found->second);
}

void GtkHost::setCursor(LPCWSTR standardCursorId)
{
    std::string name = cursorName(standardCursorId);
    if (name == cursor)
        return;
    cursor = name;
    showCursorEverywhere();
}

void GtkHost::showCursorEverywhere()
{
    for (auto& [handle, window] : windows)
        applyCursor(window.get());
    // Sent to the display now: a program busy on its thread (the wait cursor during a
    // long query) returns to the main loop only when the work is done.
    gdk_display_flush(display);
}

void GtkHost::releaseGrab()
{
    if (captureWindow == nullptr)
        return;
    captureWindow = nullptr;
    gdk_seat_ungrab(gdk_display_get_default_seat(display));
}

void GtkHost::setCapture(HWND handle)
{
    releaseGrab();
    if (handle == nullptr)
        return;
    // The capture may be a child; the grab belongs to its top-level window.
    HWND topLevel = GetAncestor(handle, GA_ROOT);
    HostWindow* window = find(topLevel != nullptr ? topLevel : handle);
    if (window == nullptr)
        return;
    GdkWindow* gdkWindow = gtk_widget_get_window(window->area);
    if (gdkWindow == nullptr || !gdk_window_is_visible(gdkWindow))
        return;
    // Owner events: our other windows keep getting their own events (the core
    // routes them to the capture); the rest of the screen's go to this window.
    if (gdk_seat_grab(gdk_display_get_default_seat(display), gdkWindow, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE,
                      nullptr, nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS)
        captureWindow = window->handle;
}

POINT GtkHost::cursorPosition()
{
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    gint x = 0, y = 0;
    if (pointer != nullptr)
        gdk_device_get_position(pointer, nullptr, &x, &y);
    return POINT{x, y};
}

GdkMonitor* GtkHost::primaryMonitor() const
{
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    return monitor != nullptr ? monitor : gdk_display_get_monitor(display, 0);
}

RECT GtkHost::screenRect()
{
    GdkRectangle area{0, 0, 0, 0};
    if (GdkMonitor* monitor = primaryMonitor())
        gdk_monitor_get_geometry(monitor, &area);
    return rectAt(area.x, area.y, area.width, area.height);
}

RECT GtkHost::workArea()
{
    GdkRectangle area{0, 0, 0, 0};
    if (GdkMonitor* monitor = primaryMonitor())
        gdk_monitor_get_workarea(monitor, &area);
    return rectAt(area.x, area.y, area.width, area.height);
}

std::uint64_t GtkHost::now() { return static_cast<std::uint64_t>(g_get_monotonic_time() / 1000); }

bool GtkHost::waitForEvents(std::uint64_t deadline)
{
    std::uint64_t before = deliveries;
    endBusyTime();
    while (deliveries == before) {
        guint timeout = 0;
        bool timedOut = false;
        if (deadline != UINT64_MAX) {
            std::uint64_t time = now();
            if (time >= deadline) {
                pollEvents();
                return true;
            }
            timeout = g_timeout_add(static_cast<guint>(std::min<std::uint64_t>(deadline - time, G_MAXUINT)),
                                    guarded<"timeout", onTimeout>, &timedOut);
        }
        g_main_context_iteration(nullptr, TRUE);
        if (timeout != 0 && !timedOut)
            g_source_remove(timeout);
    }
    lastPoll = now();
    return true;
}

void GtkHost::pollEvents()
{
    endBusyTime();
    // Bounded, so that sources that are always ready cannot hold the caller here.
    for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    lastPoll = now();
}

// --- busy time ---
// While the core's thread is inside a long call, GDK's events go through onBusyEvent
// instead of straight to GTK: exposes and the display's bookkeeping reach GTK (which
// draws the backing images as they are: onDraw calls no core), input of our windows
// reaches the signal handlers (which only queue it in the core), Esc is taken, and the
// rest is copied and held. GDK answers _NET_WM_PING itself while it reads the events.

namespace {

void passToGtk(GdkEvent* event, gpointer) { gtk_main_do_event(event); }

} // namespace

bool GtkHost::serviceBusyTime()
{
    std::uint64_t time = now();
    if (time - lastPoll < busyTimeDelay || (busy && time - lastService < busyServiceInterval))
        return escapeTaken;
    if (!busy) {
        busy = true;
        showCursorEverywhere();
    }
    lastService = time;
    gdk_event_handler_set(guarded<"busy-time event", onBusyEvent>, this, nullptr);
    for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    gdk_event_handler_set(passToGtk, nullptr, nullptr);
    gdk_display_flush(display);
    return escapeTaken;
}

void GtkHost::onBusyEvent(GdkEvent* event, gpointer data)
{
    auto* host = static_cast<GtkHost*>(data);
    switch (event->type) {
    case GDK_KEY_PRESS:
        if (event->key.keyval == GDK_KEY_Escape) {
            host->escapeTaken = true;
            return;
        }
        [[fallthrough]];
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_SCROLL:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
        // Into the core's queue now; another window's (the Open dialog's) waits.
        if (host->ownsEventWindow(event)) {
            gtk_main_do_event(event);
            return;
        }
        break;
    case GDK_EXPOSE:
    case GDK_DAMAGE:
    case GDK_VISIBILITY_NOTIFY:
    case GDK_PROPERTY_NOTIFY:
    case GDK_SELECTION_CLEAR:
    case GDK_SELECTION_REQUEST:
    case GDK_SELECTION_NOTIFY:
    case GDK_OWNER_CHANGE:
    case GDK_SETTING:
    case GDK_MAP:
    case GDK_UNMAP: gtk_main_do_event(event); return;
    default: break;
    }
    std::shared_ptr<GdkEvent> copy(gdk_event_copy(event), gdk_event_free);
    host->hold([copy] { gtk_main_do_event(copy.get()); });
}

bool GtkHost::ownsEventWindow(GdkEvent* event) const
{
    GtkWidget* widget = gtk_get_event_widget(event);
    GtkWidget* top = widget != nullptr ? gtk_widget_get_toplevel(widget) : nullptr;
    for (const auto& [handle, window] : windows)
        if (window->window == top)
            return true;
    return false;
}

void GtkHost::endBusyTime()
{
    escapeTaken = false;
    if (busy) {
        busy = false;
        showCursorEverywhere();
    }
    lastPoll = now();
    while (!held.empty()) {
        std::function<void()> deliver = std::move(held.front());
        held.pop_front();
        deliver();
    }
}

void GtkHost::translateInput(HostWindow* window, const GdkEvent* event)
{
    GdkInput fields = gdkInputOf(*event);
    fields.window = window;
    std::optional<CoreInput> input = translator.translate(fields, window->wheel);
    if (!input)
        return;
    delivered();
    deliverToCore(window->handle, *input);
}

void GtkHost::showOpenDialog(HWND owner, const OpenFileRequest& request, OpenFileAnswered answered)
{
    // One Open dialog at a time: a second one asked for meanwhile is cancelled at once.
    if (openDialog != nullptr || openDialogProcess.waiting()) {
        answered(OpenFileAnswer{});
        return;
    }
    // A pointer grab would keep the dialog from its input.
    releaseGrab();
    HostWindow* ownerWindow = find(owner);
    GtkWindow* parent = ownerWindow != nullptr ? GTK_WINDOW(ownerWindow->window) : nullptr;
    OpenDialogRequest chooser;
    chooser.title = utf8FromUtf16(request.title);
    for (const FileTypeFilter& filter : request.filters) {
        OpenDialogFilter entry{utf8FromUtf16(filter.name), {}};
        for (const std::u16string& pattern : filter.patterns)
            entry.patterns.push_back(utf8FromUtf16(pattern));
        chooser.filters.push_back(std::move(entry));
    }
    chooser.selectedFilter = request.selectedFilter;
    if (!request.initialDirectory.empty())
        if (gchar* folder = g_filename_from_utf8(utf8FromUtf16(request.initialDirectory).c_str(), -1, nullptr, nullptr,
                                                 nullptr)) {
            chooser.initialFolder = folder;
            g_free(folder);
        }
    chooser.workArea = workArea();
    auto whenDone = [this, answered](const OpenDialogResult& result) {
        openDialog = nullptr;
        openDialogOwner = nullptr;
        // The keys that closed the dialog were pressed inside it.
        forgetKeys();
        OpenFileAnswer answer{result.accepted, utf16FromUtf8(result.pathUtf8), result.filterIndex};
        delivered();
        answered(answer);
    };
    openDialogOwner = owner;
    // In a helper process, so that nothing of GTK's chooser stays in this one; in this
    // process only where the helper cannot be (no X11, no process).
    GdkWindow* parentWindow = parent != nullptr ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
    if (GDK_IS_X11_DISPLAY(display) &&
        openDialogProcess.start(parentWindow != nullptr ? gdk_x11_window_get_xid(parentWindow) : 0, chooser, whenDone))
        return;
    openDialog = gtk::showOpenDialog(parent, chooser, whenDone);
}

void GtkHost::closeOpenDialog()
{
    GtkWidget* dialog = openDialog;
    openDialog = nullptr;
    openDialogOwner = nullptr;
    openDialogProcess.close();
    gtk::closeOpenDialog(dialog);
}

// GTK's X11 start sets up OpenGL to pick its visuals, which loads the GL driver
// (under Xvfb Mesa's software renderer and its LLVM: about 55 MiB more resident and
// a first frame 30-100 ms later). The host presents image surfaces and never draws
// with GL, so GTK starts with GL off unless the user chose otherwise with GDK_GL.
// The variable stays set (GTK reads it at its start only): taking it away again
// later could race a thread of GTK's reading the environment.
void startWithoutOpenGl() { g_setenv("GDK_GL", "disable", FALSE); }

} // namespace

std::unique_ptr<Host> openDisplayHost(int& argc, char**& argv)
{
    // X11 places windows where the platform says; Wayland cannot, so it is the fallback.
    gdk_set_allowed_backends("x11,*");
    startWithoutOpenGl();
    keepChooserStateInMemory();
    if (runsAsOpenDialogHelper())
        runOpenDialogHelper(argc, argv);
    if (!gtk_init_check(&argc, &argv))
        return nullptr;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return nullptr;
    return std::make_unique<GtkHost>(display);
}

} // namespace platform::gtk
