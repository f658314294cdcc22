// Asks for what a user does through the window manager, with the messages a
// window manager's buttons, a pager or a task bar send: close (WM_DELETE_WINDOW to
// the window, as a close box does), minimize (ICCCM WM_CHANGE_STATE), maximize and
// unmaximize (EWMH _NET_WM_STATE) and activate (_NET_ACTIVE_WINDOW, which also
// restores a minimised window). All but close need a running window manager.
// Usage: quorbelix_smoke_wm_request <window id> close|minimize|maximize|unmaximize|activate
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// EWMH's source indication: the request comes from a pager, i.e. from the user.
constexpr long fromUser = 2;

XEvent clientMessage(Display* display, Window window, const char* type)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    return event;
}

// A request to the window manager goes to the root window, for whoever redirects
// its substructure.
Status sendToWindowManager(Display* display, XEvent& event)
{
    return XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                      &event);
}

Status request(Display* display, Window window, const char* what)
{
    if (std::strcmp(what, "close") == 0) {
        XEvent event = clientMessage(display, window, "WM_PROTOCOLS");
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        return XSendEvent(display, window, False, NoEventMask, &event);
    }
    if (std::strcmp(what, "minimize") == 0) {
        XEvent event = clientMessage(display, window, "WM_CHANGE_STATE");
        event.xclient.data.l[0] = IconicState;
        return sendToWindowManager(display, event);
    }
    if (std::strcmp(what, "maximize") == 0 || std::strcmp(what, "unmaximize") == 0) {
        XEvent event = clientMessage(display, window, "_NET_WM_STATE");
        event.xclient.data.l[0] = std::strcmp(what, "maximize") == 0 ? 1 : 0; // add : remove
        event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        event.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        event.xclient.data.l[3] = fromUser;
        return sendToWindowManager(display, event);
    }
    if (std::strcmp(what, "activate") == 0) {
        XEvent event = clientMessage(display, window, "_NET_ACTIVE_WINDOW");
        event.xclient.data.l[0] = fromUser;
        event.xclient.data.l[1] = CurrentTime;
        return sendToWindowManager(display, event);
    }
    std::fprintf(stderr, "unknown request '%s'\n", what);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <window id> close|minimize|maximize|unmaximize|activate\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    Window window = std::strtoul(argv[1], nullptr, 0);
    Status sent = request(display, window, argv[2]);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}
