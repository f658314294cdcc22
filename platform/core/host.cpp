// The current host, and how every layer learns the screen from it.
#include "base/display.h"
#include "core/core_internal.h"

namespace platform {

namespace {

Host* installedHost = nullptr;

RECT hostScreen() { return installedHost->screenRect(); }
RECT hostWorkArea() { return installedHost->workArea(); }

} // namespace

void setHost(Host* host)
{
    installedHost = host;
    if (host != nullptr)
        setDisplaySource(hostScreen, hostWorkArea);
    else
        setDisplaySource(nullptr, nullptr);
}

Host* currentHost() { return installedHost; }

} // namespace platform
