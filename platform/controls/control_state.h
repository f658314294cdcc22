// The window procedure of a control whose state is a shared State behind its first
// extra bytes: made at WM_NCCREATE, released at WM_NCDESTROY. What must hold: each
// message runs on a reference of its own, so a handler whose window is destroyed
// under it (State::destroyed is then true) still finishes on live state.
#pragma once

#include "windows.h"

#include <memory>

namespace platform::controls {

template <class State>
struct ControlStateHooks {
    // Fills in what a default State lacks, before any message reaches the control.
    void (*created)(State&) = nullptr;
    // Frees what the state owns besides memory, once the window is gone.
    void (*destroyed)(State&) = nullptr;
};

// State needs `HWND window` and `bool destroyed`; the class needs sizeof(void*)
// window extra bytes.
template <class State>
LRESULT stateProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT (*dispatch)(State&, UINT, WPARAM, LPARAM), ControlStateHooks<State> hooks = {})
{
    using Pointer = std::shared_ptr<State>;
    if (message == WM_NCCREATE) {
        auto* holder = new Pointer(std::make_shared<State>());
        (*holder)->window = window;
        if (hooks.created != nullptr)
            hooks.created(**holder);
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(holder));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* holder = reinterpret_cast<Pointer*>(GetWindowLongPtrW(window, 0));
    if (holder == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        Pointer state = *holder;
        state->destroyed = true;
        if (hooks.destroyed != nullptr)
            hooks.destroyed(*state);
        SetWindowLongPtrW(window, 0, 0);
        delete holder;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    Pointer state = *holder; // keeps the state alive while the handler runs
    return dispatch(*state, message, wParam, lParam);
}

// The window extra bytes a class of such a control registers.
inline constexpr int controlStateBytes = sizeof(void*);

} // namespace platform::controls
