// Presses Return (XTest, as the keyboard does) and measures how long the screen takes to
// answer it: the time from the press until a screen region holds at least `pixels`
// pixels darker than mid grey (text drawn there). Prints one line, "return_ms <ms>", or
// fails after 10 s. The key goes wherever the keyboard focus is.
// Usage: quorbelix_smoke_return_probe <left> <top> <width> <height> <pixels>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

double secondsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// How many pixels of the region are darker than mid grey.
long darkPixels(Display* display, int left, int top, int width, int height)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    long dark = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            unsigned sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
            if (sum < 3 * 128)
                ++dark;
        }
    XDestroyImage(image);
    return dark;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <left> <top> <width> <height> <pixels>\n", argv[0]);
        return 2;
    }
    const int left = std::atoi(argv[1]), top = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const long wanted = std::atol(argv[5]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "%s: the display has no XTest\n", argv[0]);
        return 1;
    }
    if (darkPixels(display, left, top, width, height) >= wanted) {
        std::fprintf(stderr, "%s: the region shows text before Return\n", argv[0]);
        return 1;
    }
    const KeyCode key = XKeysymToKeycode(display, XK_Return);
    const double start = secondsNow();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    double answered = 0;
    while (secondsNow() - start < 10) {
        if (darkPixels(display, left, top, width, height) >= wanted) {
            answered = secondsNow();
            break;
        }
        usleep(1000);
    }
    XCloseDisplay(display);
    if (answered == 0) {
        std::fprintf(stderr, "%s: the region showed no text within 10 s of Return\n", argv[0]);
        return 1;
    }
    std::printf("return_ms %.1f\n", (answered - start) * 1000);
    return 0;
}
