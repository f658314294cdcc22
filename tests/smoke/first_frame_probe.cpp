// Starts a program and measures how long it takes to show its first frame: the
// time from just before exec until a screen pixel shows the colour the program
// draws there, and the program's resident memory at that moment. Prints one line,
// "first_frame_ms <ms> rss_kib <KiB> peak_rss_kib <KiB> gl_loaded yes|no" (whether
// an OpenGL library or driver is mapped into the program then), and ends the program.
// Usage: quorbelix_smoke_first_frame <x> <y> <RRGGBB> <program> [arguments...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

double secondsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

unsigned long pixelAt(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return ~0ul;
    unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return pixel;
}

// A field of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"), or -1.
long statusKib(pid_t process, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// Whether the process has an OpenGL library (libGL, libGLX, libEGL) or a Mesa
// driver (*_dri.so) mapped.
bool openGlLoaded(pid_t process)
{
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::size_t slash = line.rfind('/');
        if (slash == std::string::npos)
            continue;
        std::string name = line.substr(slash + 1);
        if (name.rfind("libGL.", 0) == 0 || name.rfind("libGLX", 0) == 0 || name.rfind("libEGL", 0) == 0 ||
            name.find("_dri.so") != std::string::npos)
            return true;
    }
    return false;
}

void endProgram(pid_t process)
{
    kill(process, SIGTERM);
    int status = 0;
    while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <x> <y> <RRGGBB> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    int x = std::atoi(argv[1]);
    int y = std::atoi(argv[2]);
    unsigned long wanted = std::strtoul(argv[3], nullptr, 16);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    if (pixelAt(display, x, y) == wanted) {
        std::fprintf(stderr, "%s: the screen shows %06lX at (%d, %d) before the program starts\n", argv[0], wanted, x,
                     y);
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t process = 0;
    double start = secondsNow();
    int failed = posix_spawn(&process, argv[4], &actions, nullptr, argv + 4, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "%s: cannot start %s: %s\n", argv[0], argv[4], std::strerror(failed));
        return 1;
    }
    const double limit = 30;
    double shown = 0;
    while (secondsNow() - start < limit) {
        if (pixelAt(display, x, y) == wanted) {
            shown = secondsNow();
            break;
        }
        int status = 0;
        if (waitpid(process, &status, WNOHANG) == process) {
            std::fprintf(stderr, "%s: the program ended before its first frame\n", argv[0]);
            return 1;
        }
        usleep(500);
    }
    long rss = statusKib(process, "VmRSS");
    long peak = statusKib(process, "VmHWM");
    bool openGl = openGlLoaded(process);
    endProgram(process);
    XCloseDisplay(display);
    if (shown == 0) {
        std::fprintf(stderr, "%s: no first frame within %.0f s\n", argv[0], limit);
        return 1;
    }
    std::printf("first_frame_ms %.1f rss_kib %ld peak_rss_kib %ld gl_loaded %s\n", (shown - start) * 1000, rss, peak,
                openGl ? "yes" : "no");
    return 0;
}
