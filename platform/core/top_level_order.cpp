// The z-order of top-level windows in two bands: WS_EX_TOPMOST windows (tooltips,
// popups that must stay in front) above every other top-level window. What must hold:
// the desktop's children list holds the topmost band first; raising, activating and
// creating a window keep it at the top of its own band, never above the other band.
#include "core/core_internal.h"

namespace platform::core {

namespace {

bool topmost(const Window* window) { return (window->exStyle & WS_EX_TOPMOST) != 0; }

} // namespace

Window* topOfBand(const Window* window)
{
    if (topmost(window))
        return nullptr;
    Window* last = nullptr;
    for (Window* top = state().desktop->firstChild; top != nullptr; top = top->next) {
        if (top == window)
            continue; // where it stands now does not count
        if (!topmost(top))
            break;
        last = top;
    }
    return last;
}

void setTopmost(Window* window, bool on)
{
    if (on)
        window->exStyle |= WS_EX_TOPMOST;
    else
        window->exStyle &= ~WS_EX_TOPMOST;
}

} // namespace platform::core
