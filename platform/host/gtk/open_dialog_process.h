// The Open dialog in a process of its own: GTK's chooser, with all that it loads and
// keeps (its widgets' classes and styles, icons, the MIME and icon caches, the recent
// files manager), lives in a short-lived helper started from the program's own file,
// so the program is as small after an Open as before it. The helper is the same
// program started with QUORBELIX_OPEN_DIALOG_HELPER set: openDisplayHost hands it to
// runOpenDialogHelper before anything else runs. Internal to the GTK host.
#pragma once

#include "host/gtk/file_chooser.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::gtk {

// The request as the helper's arguments, and back; false when the arguments are no request.
std::vector<std::string> requestArguments(unsigned long parentXid, const OpenDialogRequest& request);
bool parseRequest(int count, char* const* fields, OpenDialogRequest& request);
// The answer as the helper writes it, and back: anything but a whole answer is a cancel.
std::string answerBytes(const OpenDialogResult& result);
OpenDialogResult parseAnswer(const std::string& bytes);

// Whether this process was started as the Open dialog's helper.
bool runsAsOpenDialogHelper();

// The helper's whole life: reads the request from standard input, shows the chooser
// (transient for the program's window), writes the answer to standard output and ends
// the process. Never returns.
[[noreturn]] void runOpenDialogHelper(int& argc, char**& argv);

// The program's side: one helper at a time. `done` runs once, from the main loop, when
// the helper answers (or ends without an answer: a cancel), unless close() comes first.
class OpenDialogProcess {
public:
    OpenDialogProcess() = default;
    OpenDialogProcess(const OpenDialogProcess&) = delete;
    OpenDialogProcess& operator=(const OpenDialogProcess&) = delete;
    ~OpenDialogProcess() { close(); }

    // Starts the helper over the X window `parentXid` (0 for none); false when it
    // cannot be started, and `done` is then not kept.
    bool start(unsigned long parentXid, const OpenDialogRequest& request, OpenDialogDone done);
    // Ends a helper still showing without running `done`.
    void close();
    // Ends a helper still showing and answers a cancel.
    void cancel();
    // Whether an answer is still owed.
    bool waiting() const { return static_cast<bool>(done); }

    // From the main loop's watches.
    void onReadable();
    void onChildEnded(GPid pid);

private:
    void answer(const OpenDialogResult& result);

    GPid child = 0;
    int answerFd = -1;
    guint answerWatch = 0;
    guint childWatch = 0;
    std::string received;
    OpenDialogDone done;
};

} // namespace platform::gtk
