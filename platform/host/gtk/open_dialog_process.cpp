// The Open dialog's helper process and the program's side of it. The request travels
// as the helper's arguments (file names are bytes, and no field holds a zero byte), the
// answer as zero-terminated fields on the helper's standard output: "1", the filter's
// index and the UTF-8 path for a file chosen; "0" for a cancel.
// What must hold: `done` runs once (a helper that ends without an answer answers a
// cancel) and never after close(); every helper is reaped; the helper never runs the
// program itself.
//
// Call flow:
//   GtkHost::showOpenDialog -> OpenDialogProcess::start -> g_spawn_async_with_pipes
//     (the program's file, QUORBELIX_OPEN_DIALOG_HELPER=1, the request as arguments)
//   helper: openDisplayHost -> runOpenDialogHelper -> showOpenDialog (in its process)
//     -> done -> writeAnswer -> _exit
//   program: onReadable / onChildEnded -> answer -> done
#include "host/gtk/open_dialog_process.h"

#include "host/gtk/callback_barrier.h"

#include <gdk/gdkx.h>
#include <glib-unix.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace platform::gtk {

namespace {
constexpr const char* helperVariable = "QUORBELIX_OPEN_DIALOG_HELPER";
} // namespace

std::vector<std::string> requestArguments(unsigned long parentXid, const OpenDialogRequest& request)
{
    std::vector<std::string> fields{request.title,
                                    std::to_string(request.selectedFilter),
                                    request.initialFolder,
                                    std::to_string(request.workArea.left),
                                    std::to_string(request.workArea.top),
                                    std::to_string(request.workArea.right),
                                    std::to_string(request.workArea.bottom),
                                    std::to_string(parentXid),
                                    std::to_string(request.filters.size())};
    for (const OpenDialogFilter& filter : request.filters) {
        fields.push_back(filter.name);
        fields.push_back(std::to_string(filter.patterns.size()));
        for (const std::string& pattern : filter.patterns)
            fields.push_back(pattern);
    }
    return fields;
}

// The request back from the helper's arguments; false when they are not one.
bool parseRequest(int count, char* const* fields, OpenDialogRequest& request)
{
    int next = 0;
    auto text = [&](std::string& into) {
        if (next >= count)
            return false;
        into = fields[next++];
        return true;
    };
    auto number = [&](long long& into) {
        std::string field;
        if (!text(field) || field.empty())
            return false;
        char* end = nullptr;
        into = std::strtoll(field.c_str(), &end, 10);
        return *end == '\0';
    };
    long long selected = 0, left = 0, top = 0, right = 0, bottom = 0, parent = 0, filters = 0;
    if (!text(request.title) || !number(selected) || !text(request.initialFolder) || !number(left) ||
        !number(top) || !number(right) || !number(bottom) || !number(parent) || !number(filters) || filters < 0)
        return false;
    request.selectedFilter = static_cast<std::size_t>(selected);
    request.workArea = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                            static_cast<LONG>(bottom)};
    request.parentXid = static_cast<unsigned long>(parent);
    for (long long i = 0; i < filters; ++i) {
        OpenDialogFilter filter;
        long long patterns = 0;
        if (!text(filter.name) || !number(patterns) || patterns < 0)
            return false;
        for (long long j = 0; j < patterns; ++j) {
            std::string pattern;
            if (!text(pattern))
                return false;
            filter.patterns.push_back(std::move(pattern));
        }
        request.filters.push_back(std::move(filter));
    }
    return next == count;
}

namespace {

void writeAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t now = write(fd, bytes.data() + written, bytes.size() - written);
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return;
        written += static_cast<std::size_t>(now);
    }
}

} // namespace

std::string answerBytes(const OpenDialogResult& result)
{
    if (!result.accepted)
        return std::string("0", 2);
    std::string bytes = "1";
    bytes += '\0';
    bytes += std::to_string(result.filterIndex);
    bytes += '\0';
    bytes += result.pathUtf8;
    bytes += '\0';
    return bytes;
}

// The answer from what the helper wrote; a cancel unless it is a whole answer.
OpenDialogResult parseAnswer(const std::string& bytes)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(bytes.substr(start, end - start));
    OpenDialogResult result;
    if (fields.size() != 3 || fields[0] != "1" || fields[2].empty())
        return result;
    char* end = nullptr;
    long index = std::strtol(fields[1].c_str(), &end, 10);
    if (*end != '\0')
        return result;
    result.accepted = true;
    result.filterIndex = static_cast<int>(index);
    result.pathUtf8 = fields[2];
    return result;
}

namespace {

gboolean onAnswerReadable(gint, GIOCondition, gpointer data)
{
    static_cast<OpenDialogProcess*>(data)->onReadable();
    return G_SOURCE_CONTINUE; // onReadable removes the watch once it is done with it
}

void onHelperEnded(GPid pid, gint, gpointer data) { static_cast<OpenDialogProcess*>(data)->onChildEnded(pid); }

// The chooser takes the keyboard focus as it maps. In the program's own process GTK
// handed it the keys of the program's windows (the modal grab); across processes only
// the X focus does, and without a window manager nobody else moves it.
gboolean takeFocus(GtkWidget* dialog, GdkEvent*, gpointer)
{
    GdkWindow* window = gtk_widget_get_window(dialog);
    if (window != nullptr && GDK_IS_X11_WINDOW(window) &&
        !gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                             gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW")))
        gdk_window_focus(window, GDK_CURRENT_TIME);
    return FALSE;
}

// Reaps a helper the program no longer listens to.
void reapOnly(GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }

} // namespace

bool runsAsOpenDialogHelper()
{
    const char* value = std::getenv(helperVariable);
    return value != nullptr && value[0] == '1' && value[1] == '\0';
}

void runOpenDialogHelper(int& argc, char**& argv)
{
    OpenDialogRequest request;
    if (!parseRequest(argc - 1, argv + 1, request))
        _exit(2);
    // The request is no command line for GTK to read options from.
    int gtkArgc = 1;
    char** gtkArgv = argv;
    if (!gtk_init_check(&gtkArgc, &gtkArgv))
        _exit(2);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    GtkWidget* dialog = showOpenDialog(nullptr, request, [loop](const OpenDialogResult& result) {
        writeAll(STDOUT_FILENO, answerBytes(result));
        close(STDOUT_FILENO);
        g_main_loop_quit(loop);
    });
    g_signal_connect(dialog, "map-event", G_CALLBACK((guarded<"open dialog map", takeFocus>)), nullptr);
    if (gtk_widget_get_mapped(dialog))
        takeFocus(dialog, nullptr, nullptr);
    g_main_loop_run(loop);
    // What the chooser holds goes with the process; nothing of it needs tidying.
    _exit(0);
}

bool OpenDialogProcess::start(unsigned long parentXid, const OpenDialogRequest& request, OpenDialogDone whenDone)
{
    close();
    std::vector<std::string> fields = requestArguments(parentXid, request);
    // The program's own file, under the program's name (GTK names the window's class after it).
    gchar* name = g_file_read_link("/proc/self/exe", nullptr);
    std::string programName = name != nullptr ? name : "quorbelix";
    g_free(name);
    std::vector<gchar*> arguments{const_cast<gchar*>("/proc/self/exe"), programName.data()};
    for (std::string& field : fields)
        arguments.push_back(field.data());
    arguments.push_back(nullptr);
    gchar** environment = g_environ_setenv(g_get_environ(), helperVariable, "1", TRUE);
    GPid pid = 0;
    gint output = -1;
    const bool started = g_spawn_async_with_pipes(nullptr, arguments.data(), environment,
                                                  static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD |
                                                                           G_SPAWN_STDIN_FROM_DEV_NULL |
                                                                           G_SPAWN_FILE_AND_ARGV_ZERO),
                                                  nullptr, nullptr, &pid, nullptr, &output, nullptr, nullptr);
    g_strfreev(environment);
    if (!started)
        return false;
    child = pid;
    answerFd = output;
    g_unix_set_fd_nonblocking(answerFd, TRUE, nullptr);
    received.clear();
    done = std::move(whenDone);
    answerWatch = g_unix_fd_add(answerFd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                guarded<"open dialog answer", onAnswerReadable>, this);
    childWatch = g_child_watch_add(child, guarded<"open dialog helper ended", onHelperEnded>, this);
    return true;
}

void OpenDialogProcess::onReadable()
{
    char buffer[4096];
    for (;;) {
        ssize_t count = read(answerFd, buffer, sizeof buffer);
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno == EAGAIN)
            return; // more to come
        break; // the end of the answer
    }
    answer(parseAnswer(received));
}

void OpenDialogProcess::onChildEnded(GPid pid)
{
    g_spawn_close_pid(pid);
    childWatch = 0;
    child = 0;
    // Whatever the helper wrote before it ended is in the pipe now.
    if (answerFd >= 0)
        onReadable();
    if (done)
        answer(OpenDialogResult{});
}

void OpenDialogProcess::answer(const OpenDialogResult& result)
{
    if (answerWatch != 0)
        g_source_remove(answerWatch);
    answerWatch = 0;
    if (answerFd >= 0)
        ::close(answerFd);
    answerFd = -1;
    OpenDialogDone whenDone = std::move(done);
    done = nullptr;
    if (whenDone)
        whenDone(result);
}

void OpenDialogProcess::cancel()
{
    OpenDialogDone whenDone = std::move(done);
    close();
    if (whenDone)
        whenDone(OpenDialogResult{});
}

void OpenDialogProcess::close()
{
    done = nullptr;
    if (answerWatch != 0)
        g_source_remove(answerWatch);
    answerWatch = 0;
    if (answerFd >= 0)
        ::close(answerFd);
    answerFd = -1;
    if (child != 0) {
        kill(child, SIGTERM);
        if (childWatch != 0)
            g_source_remove(childWatch);
        g_child_watch_add(child, guarded<"open dialog helper reaped", reapOnly>, nullptr);
    }
    childWatch = 0;
    child = 0;
}

} // namespace platform::gtk
