// KeepWindowsAliveWhileBusy: the busy thread's call, answered by the host's busy-time
// service (core/host.h says what the hosts do for it).
#include "busy_thread.h"

#include "core/core_internal.h"

using namespace platform;

BOOL KeepWindowsAliveWhileBusy()
{
    if (!onUiThread())
        return FALSE;
    Host* host = currentHost();
    return host != nullptr && host->serviceBusyTime() ? TRUE : FALSE;
}
