// The one nested message loop of the platform (see modal_loop.h).
#include "core/modal_loop.h"

namespace platform {

bool runModalLoop(const ModalLoop& loop)
{
    for (;;) {
        if (loop.done && loop.done())
            return true;
        MSG message{};
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1)
            return false; // not on the UI thread: there is no loop to run
        if (got == FALSE) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        if (CallMsgFilterW(&message, loop.filterCode))
            continue;
        if (loop.preview && loop.preview(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace platform
