// The nested message loop of whoever owns a modal state (scroll-bar tracking, the menu
// loop, dialogs, message boxes): core's interface for the platform layers above it, not
// Win32 API. What must hold: a WM_QUIT met inside is posted again for the loop outside,
// and every message goes through the WH_MSGFILTER hooks with the loop's MSGF_* code.
#pragma once

#include "win_user.h"

#include <functional>

namespace platform {

struct ModalLoop {
    int filterCode = 0;                          // MSGF_SCROLLBAR, MSGF_MENU, MSGF_DIALOGBOX ...
    std::function<bool()> done;                  // asked before each wait; true ends the loop
    std::function<bool(MSG&)> preview = nullptr; // optional: sees each message first; true = consumed
};

// Runs a nested loop: GetMessageW (which runs WH_GETMESSAGE hooks) -> WM_QUIT? post it
// again for the outer loop and return false -> CallMsgFilterW(&msg, filterCode) true? skip
// -> preview true? skip -> TranslateMessage + DispatchMessageW. Returns true when `done`
// ended it. Re-entrant (a dialog inside a menu command, a scroll drag inside a dialog).
bool runModalLoop(const ModalLoop& loop);

} // namespace platform
