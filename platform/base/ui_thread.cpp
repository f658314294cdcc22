// The UI-thread check every layer shares. The thread is fixed during static
// initialisation, so a first call from another thread cannot claim it.
#include "base/ui_thread.h"

#include "win_kernel.h"

#include <thread>

namespace platform {

namespace {

std::thread::id uiThreadId()
{
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}

[[maybe_unused]] const bool uiThreadFixed = (uiThreadId(), true);

} // namespace

bool onUiThread()
{
    if (std::this_thread::get_id() == uiThreadId())
        return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

} // namespace platform
