// RealGetWindowClassW: the registered class whose procedure a window's own procedure
// hands its messages to (the base of a superclass made with GetClassInfoExW), noted at
// the window's first CallWindowProcW into a registered class's procedure.
#include "core/core_internal.h"

namespace platform::core {

void noteRealClass(HWND handle, WNDPROC procedure)
{
    Window* window = lookupWindow(handle);
    if (window == nullptr || window->realClass != nullptr)
        return;
    for (const auto& candidate : state().classes)
        if (candidate->procedure == procedure && candidate != window->windowClass) {
            window->realClass = candidate;
            return;
        }
}

} // namespace platform::core

UINT RealGetWindowClassW(HWND handle, LPWSTR buffer, UINT bufferLength)
{
    using namespace platform::core;
    if (!platform::onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr || window->windowClass == nullptr || buffer == nullptr || bufferLength == 0)
        return 0;
    const std::u16string& name = (window->realClass != nullptr ? window->realClass : window->windowClass)->name;
    UINT count = name.size() < bufferLength - 1 ? static_cast<UINT>(name.size()) : bufferLength - 1;
    name.copy(buffer, count);
    buffer[count] = 0;
    return count;
}
