// The message loop of the user-interface thread with its two plug-ins: message filters
// see each message before it is translated and dispatched (last added asked first),
// idle handlers run once each time the queue has become empty after input.
// What must hold: mouse moves, paints and the caret timer never re-arm idle work, so
// moving the mouse does not re-run the idle handlers; null entries are skipped.
#pragma once

#include "windows.h"

#include <vector>

class MessageFilter {
public:
    virtual ~MessageFilter() = default;
    // True when the filter consumed the message: it is then neither translated nor dispatched.
    virtual bool filterMessage(MSG* message) = 0;
};

class IdleHandler {
public:
    virtual ~IdleHandler() = default;
    // The result is ignored by the loop.
    virtual bool onIdle() = 0;
};

class MessageLoop {
public:
    MessageLoop() = default;
    virtual ~MessageLoop() = default;
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // Append; false when out of memory. Nothing is removed while the loop runs.
    bool addFilter(MessageFilter* filter);
    bool addIdleHandler(IdleHandler* handler);

    // Pumps messages until WM_QUIT and returns its wParam.
    int run();

    // Whether processing the message makes the loop look for idle time again.
    static bool rearmsIdle(const MSG& message);

    // The current message, filled by PeekMessageW and GetMessageW.
    MSG message{};

protected:
    virtual bool filterMessage(MSG* current);
    virtual bool idleStep(int idleCount);

private:
    std::vector<MessageFilter*> filters;
    std::vector<IdleHandler*> idleHandlers;
};
