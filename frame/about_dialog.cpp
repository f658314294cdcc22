// The About box; see about_dialog.h.
#include "frame/about_dialog.h"

bool AboutDialog::processWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return false;
    if (message == WM_INITDIALOG) {
        centreOnOwner();
        result = TRUE; // the dialog manager gives the focus to the first tab stop
        return true;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        endDialog(LOWORD(wParam));
        result = 0;
        return true;
    }
    return false;
}
