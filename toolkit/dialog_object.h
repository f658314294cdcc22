// A dialog bound to an object like any window: the object waits in the creation slot
// and the dialog procedure binds it at the dialog's first message (WM_SETFONT comes
// before WM_INITDIALOG), so the initialisation parameter stays free. What the map
// leaves goes to the dialog manager's own handling.
#pragma once

#include "toolkit/window_object.h"

class DialogObject : public WindowObject {
public:
    // Runs the dialog of template `templateId` of the module modally; its EndDialog result.
    INT_PTR doModal(HWND owner, WORD templateId);
    // Ends a modal dialog with `result`.
    BOOL endDialog(INT_PTR result);

    // Centres the dialog on its owner (or on the work area when the owner is hidden or
    // minimised), kept inside the work area.
    void centreOnOwner();

    // Dialogs are not made from a window class of the toolkit.
    WindowClass& windowClass() override;

    static INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};
