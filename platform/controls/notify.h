// How a control tells its parent: WM_NOTIFY with the header filled from the
// control (its handle, its id, the code), sent to the parent window.
#pragma once

#include "windows.h"

namespace platform::controls {

// Fills `header` (the first member of a notification structure) and sends it to
// the control's parent. Returns the parent's answer, 0 when there is no parent.
LRESULT notifyParent(HWND control, NMHDR& header, int code);

// The same, for a structure whose first member is its NMHDR.
template <class Notification>
LRESULT notifyParent(HWND control, Notification& notification, int code)
{
    return notifyParent(control, reinterpret_cast<NMHDR&>(notification), code);
}

// Sends WM_COMMAND with the control's id and a notification code to its parent.
LRESULT commandParent(HWND control, WORD code);

} // namespace platform::controls
