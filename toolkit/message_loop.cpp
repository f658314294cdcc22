// The thread's message loop; see message_loop.h.
#include "toolkit/message_loop.h"

#include <new>

namespace {

// The system timer that drives caret blinking; it has no name in the headers.
constexpr UINT systemTimerMessage = 0x0118;

// Turns an allocation failure into false, with the list unchanged. Only the pointer is stored, so
// the object must outlive its use by the loop.
template <class Entry>
bool append(std::vector<Entry*>& list, Entry* entry)
{
    try {
        list.push_back(entry);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

bool MessageLoop::addFilter(MessageFilter* filter) { return append(filters, filter); }

bool MessageLoop::addIdleHandler(IdleHandler* handler) { return append(idleHandlers, handler); }

int MessageLoop::run()
{
    // Armed from the start, so idle handlers run before the first message if the queue is empty.
    bool idleArmed = true;
    int idleCount = 0;
    for (;;) {
        // The peek leaves the message in the queue for GetMessageW. An override of idleStep that
        // returns true is called again, with a rising count, until a message arrives.
        while (idleArmed && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!idleStep(idleCount++))
                idleArmed = false;
        }
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // -1 reports an error and no message, so nothing may be dispatched.
        if (got == -1)
            continue;
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (!filterMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (rearmsIdle(message)) {
            idleArmed = true;
            idleCount = 0;
        }
    }
}

bool MessageLoop::filterMessage(MSG* current)
{
    // Indexed from the end: a filter may add another while it runs.
    for (std::size_t index = filters.size(); index > 0; --index) {
        // A filter added meanwhile sits above this index and is first asked about the next
        // message.
        MessageFilter* filter = filters[index - 1];
        if (filter != nullptr && filter->filterMessage(current))
            return true;
    }
    return false;
}

bool MessageLoop::idleStep(int)
{
    // The size is read again on each pass, so a handler added by a running one still gets its
    // turn.
    for (std::size_t index = 0; index < idleHandlers.size(); ++index) {
        if (idleHandlers[index] != nullptr)
            idleHandlers[index]->onIdle();
    }
    return false;
}

bool MessageLoop::rearmsIdle(const MSG& message)
{
    switch (message.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case systemTimerMessage:
        return false;
    default:
        return true;
    }
}
