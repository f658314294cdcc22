// The current host, and how GDI learns the screen from it.
#include "core/core_internal.h"
#include "gdi/display.h"

namespace platform {

namespace {

Host* installedHost = nullptr;

RECT hostScreen() { return installedHost != nullptr ? installedHost->screenRect() : RECT{0, 0, 1280, 1024}; }
RECT hostWorkArea() { return installedHost != nullptr ? installedHost->workArea() : RECT{0, 0, 1280, 984}; }

} // namespace

void setHost(Host* host)
{
    installedHost = host;
    if (host != nullptr)
        gdi::setDisplaySource(hostScreen, hostWorkArea);
    else
        gdi::setDisplaySource(nullptr, nullptr);
}

Host* currentHost() { return installedHost; }

} // namespace platform
