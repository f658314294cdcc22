// What the core asks of the menu layer above it: DefWindowProcW opens the system
// menu for Alt+Space (WM_SYSCOMMAND SC_KEYMENU) and ends a menu being tracked for
// WM_CANCELMODE; DestroyWindow destroys the window's menu. The menu layer installs its
// functions; until it has, each does nothing.
// What must hold: the core never includes the menu layer; it only calls through here.
#pragma once

#include "win_types.h"

namespace platform {

struct MenuServices {
    // WM_SYSCOMMAND SC_KEYMENU reached DefWindowProcW of `topLevel`; `key` is its lParam
    // (the character typed with Alt, 0 for Alt or F10 alone).
    void (*keyMenu)(HWND topLevel, LPARAM key) = nullptr;
    // WM_CANCELMODE reached DefWindowProcW of `window`: a menu that `window` owns, or
    // whose popup `window` is, ends as if cancelled.
    void (*cancelMode)(HWND window) = nullptr;
    // DestroyWindow destroys the menu still attached to the window (DestroyMenu).
    BOOL (*destroyMenu)(HMENU menu) = nullptr;
    // SetMenu takes only a live menu (IsMenu).
    BOOL (*isMenu)(HMENU menu) = nullptr;
};

void setMenuServices(const MenuServices& services);
const MenuServices& menuServices();

} // namespace platform
