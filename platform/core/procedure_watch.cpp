// The running-procedure stack and the procedure observer (procedure_watch.h).
#include "core/procedure_watch.h"

#include "core/core_internal.h"

#include <algorithm>

namespace platform::core {

void setProcedureObserver(ProcedureObserver observer, void* context)
{
    ProcedureWatchState& watch = state().procedureWatch;
    watch.observer = observer;
    watch.observerContext = context;
}

bool isProcedureRunning(HWND window)
{
    const ProcedureWatchState& watch = state().procedureWatch;
    // The null test comes first, so a null handle never counts as running, even while busyServices
    // is above zero.
    if (window != nullptr && watch.busyServices > 0)
        return true;
    return window != nullptr && std::find(watch.running.begin(), watch.running.end(), window) != watch.running.end();
}

ProcedureWatch::ProcedureWatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    : window(window), message(message), wParam(wParam), lParam(lParam)
{
    // A nested call pushes its window again, so a window that re-enters itself is still found
    // after the inner watch has popped its own entry.
    state().procedureWatch.running.push_back(window);
}

// Removes the last entry without checking it, so watches must end in reverse order of
// construction, as nested scopes do.
ProcedureWatch::~ProcedureWatch() { state().procedureWatch.running.pop_back(); }

LRESULT ProcedureWatch::finished(LRESULT result) const
{
    const ProcedureWatchState& watch = state().procedureWatch;
    // The entry is still on the stack here, so isProcedureRunning(window) stays true during the
    // observer's call.
    if (watch.observer != nullptr)
        watch.observer(watch.observerContext, window, message, wParam, lParam, result);
    return result;
}

} // namespace platform::core
