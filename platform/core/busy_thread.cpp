// KeepWindowsAliveWhileBusy: the busy thread's call, answered by the host's busy-time
// service (core/host.h says what the hosts do for it). While the service runs, every
// window counts as one whose procedure runs, so that an observer the host serves meanwhile
// (an assistive technology's questions) sends nothing.
#include "busy_thread.h"

#include "core/core_internal.h"
#include "core/procedure_watch.h"

using namespace platform;

BOOL KeepWindowsAliveWhileBusy()
{
    if (!onUiThread())
        return FALSE;
    Host* host = currentHost();
    if (host == nullptr)
        return FALSE;
    struct Serving {
        core::ProcedureWatchState& watch = core::state().procedureWatch;
        Serving() { ++watch.busyServices; }
        ~Serving() { --watch.busyServices; }
        Serving(const Serving&) = delete;
        Serving& operator=(const Serving&) = delete;
    } serving;
    return host->serviceBusyTime() ? TRUE : FALSE;
}
