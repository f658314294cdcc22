// Shows the wait cursor for a scope in which the interface thread runs a query that
// may take long, and puts the previous cursor back afterwards. SetCursor reaches the
// display at once, so the cursor shows while the thread is busy.
#pragma once

#include "windows.h"

class WaitCursor {
public:
    WaitCursor() : previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous;
};
