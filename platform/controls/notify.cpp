// Notifications from a control to its parent.
#include "controls/notify.h"

namespace platform::controls {

// Reports a control's events to its parent with SendMessageW, so the caller gets the parent's
// answer and the header need live only for the call.
LRESULT notifyParent(HWND control, NMHDR& header, int code)
{
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header.code = static_cast<UINT>(code);
    HWND parent = GetParent(control);
    if (parent == nullptr)
        return 0;
    return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT commandParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (parent == nullptr)
        return 0;
    // MAKEWPARAM puts the id in the low word and the code in the high word.
    WORD id = static_cast<WORD>(GetDlgCtrlID(control));
    return SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

} // namespace platform::controls
