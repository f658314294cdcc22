// main() of every program built on the platform: picks the host, hands the
// program its module, command line and show command through wWinMain, and
// returns wWinMain's result as the exit status. Without a reachable display it
// says so in one line on standard error and exits with 2, a status the program's
// own wWinMain never returns (its are 0 and 1), so a caller can tell the two apart.
#include "windows.h"

#include "core/host.h"
#include "host/entry/command_line.h"
#include "host/entry/program_start.h"
#if QUORBELIX_HAVE_GTK
#include "host/gtk/gtk_host.h"
#include "host/gtk/text_conversion.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);

namespace {

constexpr int noDisplayStatus = 2;

const char* programName(const char* path)
{
    if (path == nullptr || *path == '\0')
        return "program";
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

void reportNoDisplay(const char* program)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (display != nullptr && *display != '\0')
        std::fprintf(stderr, "%s: cannot open display \"%s\"\n", program, display);
    else if (wayland != nullptr && *wayland != '\0')
        std::fprintf(stderr, "%s: DISPLAY is not set and the Wayland display \"%s\" cannot be opened\n", program,
                     wayland);
    else
        std::fprintf(stderr, "%s: no display: DISPLAY is not set, and a window needs an X11 or Wayland display\n",
                     program);
}

} // namespace

int main(int argc, char** argv)
{
    const char* program = programName(argc > 0 ? argv[0] : nullptr);
    std::unique_ptr<platform::Host> host;
    std::vector<std::u16string> arguments;
#if QUORBELIX_HAVE_GTK
    host = platform::gtk::openDisplayHost(argc, argv);
    for (int i = 1; i < argc; ++i)
        arguments.push_back(platform::gtk::utf16FromUtf8(argv[i]));
#endif
    if (host == nullptr) {
        reportNoDisplay(program);
        return noDisplayStatus;
    }
    platform::setHost(host.get());
    platform::loadProgramLibraries();
    std::u16string commandLine = platform::joinCommandLine(arguments);
    // Linux has no start-up information with a show-window value.
    int result = wWinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    // Windows the program left behind go with the host; the core must not use it after.
    platform::setHost(nullptr);
    host.reset();
    return result;
}
