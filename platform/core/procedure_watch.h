// What an observer outside the core (an assistive-technology bridge) may know of window
// procedures: which are running now, and, while an observer is set, every message a
// procedure has just handled, with its result.
// What must hold: with no observer the cost is one push and one pop per call; the
// observer runs after the procedure returned, when the window may already be gone, and
// must not send messages itself (it may queue work for later).
#pragma once

#include "win_types.h"

#include <vector>

namespace platform::core {

using ProcedureObserver = void (*)(void* context, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   LRESULT result);

struct ProcedureWatchState {
    std::vector<HWND> running; // innermost last
    // Inside KeepWindowsAliveWhileBusy: the thread is in the middle of a long call of its
    // own, so a send to any window would re-enter the program's work.
    int busyServices = 0;
    ProcedureObserver observer = nullptr;
    void* observerContext = nullptr;
};

// Installs the observer (null removes it).
void setProcedureObserver(ProcedureObserver observer, void* context);
// Whether the window's procedure is on the stack now, so that a send to it would re-enter
// it; every window while the host serves a thread busy in a long call (busy_thread.h).
bool isProcedureRunning(HWND window);

// Held by the core around every call of a window procedure.
class ProcedureWatch {
public:
    ProcedureWatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    ~ProcedureWatch();
    ProcedureWatch(const ProcedureWatch&) = delete;
    ProcedureWatch& operator=(const ProcedureWatch&) = delete;
    // Reports the result to the observer and hands it back.
    LRESULT finished(LRESULT result) const;

private:
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

} // namespace platform::core
