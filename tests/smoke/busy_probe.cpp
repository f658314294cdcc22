// Watches a program's window while the program is busy in a long call, from outside as
// the desktop sees it: covers part of the window with a window of its own and takes it
// away again, and times how long the part takes to show its picture again; sends the
// window manager's _NET_WM_PING and times the answer; and, when asked, presses Esc
// (XTest, as a keyboard does) and times how long the part takes to change. Says which
// cursor shows (XFixes) after the covers.
// Prints one line per figure ("expose_ms 12.3", "ping_ms 0.4", "escape_ms 80.1") and
// "cursor <name>", and exits 1 when something does not come within the wait (10 s).
// Usage: quorbelix_smoke_busy_probe <window id> <x> <y> <width> <height> <covers> <hold ms> [escape]
// (the part in screen pixels; the pointer should rest over the window for the Esc).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto longestWait = std::chrono::seconds(10);

struct Area {
    int x, y, width, height;
};

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The screen's pixels over the area, as bytes.
std::string picture(Display* display, const Area& area)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    std::string bytes(image->data, static_cast<std::size_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return bytes;
}

// Polls until `done` holds; false after the longest wait.
bool waitFor(const std::function<bool()>& done)
{
    const auto start = Clock::now();
    while (!done()) {
        if (Clock::now() - start > longestWait)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

// Maps a window of its own over the area until the screen shows it, keeps it there for
// `hold`, takes it away and times until the area shows `before` again.
bool timeExpose(Display* display, const Area& area, const std::string& before, int hold)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0xFF00FF;
    Window cover = XCreateWindow(display, DefaultRootWindow(display), area.x, area.y,
                                 static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                 &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    if (!waitFor([&] { return picture(display, area) != before; })) {
        std::printf("the cover window never showed\n");
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(hold));
    XDestroyWindow(display, cover);
    XSync(display, False);
    const auto start = Clock::now();
    if (!waitFor([&] { return picture(display, area) == before; })) {
        std::printf("the window's picture did not come back\n");
        return false;
    }
    std::printf("expose_ms %.1f\n", millisecondsSince(start));
    return true;
}

// _NET_WM_PING as a window manager sends it; the answer comes back to the root window.
bool timePing(Display* display, Window window)
{
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const long stamp = 4242;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    const auto start = Clock::now();
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    bool answered = waitFor([&] {
        while (XPending(display) > 0) {
            XEvent reply;
            XNextEvent(display, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == stamp)
                return true;
        }
        return false;
    });
    if (!answered) {
        std::printf("the ping was not answered\n");
        return false;
    }
    std::printf("ping_ms %.1f\n", millisecondsSince(start));
    return true;
}

// The cursor the pointer shows now, as a digest of its picture (cursors from X's cursor
// font have no names).
void printCursor(Display* display)
{
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    unsigned long digest = 14695981039346656037ul;
    if (cursor != nullptr) {
        for (int i = 0; i < cursor->width * cursor->height; ++i)
            digest = (digest ^ cursor->pixels[i]) * 1099511628211ul;
        XFree(cursor);
    }
    std::printf("cursor %lx\n", digest);
}

bool timeEscape(Display* display, const Area& area, const std::string& before)
{
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    const auto start = Clock::now();
    XTestFakeKeyEvent(display, escape, True, CurrentTime);
    XTestFakeKeyEvent(display, escape, False, CurrentTime);
    XFlush(display);
    if (!waitFor([&] { return picture(display, area) != before; })) {
        std::printf("the window did not change after Esc\n");
        return false;
    }
    std::printf("escape_ms %.1f\n", millisecondsSince(start));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8 && !(argc == 9 && std::strcmp(argv[8], "escape") == 0)) {
        std::fprintf(stderr,
                     "usage: quorbelix_smoke_busy_probe <window id> <x> <y> <width> <height> <covers> <hold ms> "
                     "[escape]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "quorbelix_smoke_busy_probe: cannot open the display\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const Area area{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    const int covers = std::atoi(argv[6]);
    const int hold = std::atoi(argv[7]);
    const std::string before = picture(display, area);
    bool fine = !before.empty();
    for (int i = 0; fine && i < covers; ++i)
        fine = timeExpose(display, area, before, hold) && timePing(display, window);
    if (fine)
        printCursor(display);
    if (fine && argc == 9)
        fine = timeEscape(display, area, before);
    std::fflush(stdout);
    XCloseDisplay(display);
    return fine ? 0 : 1;
}
