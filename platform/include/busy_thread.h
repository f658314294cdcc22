// An extension of this platform's own, not a Win32 function: what a thread calls from
// inside one long call of its own (a database statement, through SQLite's progress
// handler) so that its windows stay alive although it takes no messages meanwhile.
// Include it after windows.h.
#pragma once

#include "win_types.h"

// Call every millisecond or so while the long call runs; cheap while nothing is due.
// Once the thread has taken no message for about 100 ms the display is kept alive: its
// windows show what they last painted, the window manager's ping is answered and the
// wait cursor shows, and no window procedure runs. Input meanwhile joins the thread's
// queue, as Win32 queues input for a busy thread, and is handled when the thread takes
// messages again (mouse moves merged into the last, as always); moves, sizes and
// activation changes by the window manager come then too. Esc is the exception: it is
// taken, not queued, and from that press until the thread next takes a message this
// returns TRUE: the caller ends its long call and any other it starts meanwhile.
// FALSE off the UI thread.
BOOL KeepWindowsAliveWhileBusy(void);
