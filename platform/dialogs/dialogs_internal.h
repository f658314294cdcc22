// The dialog manager's own state and the calls its files share: one DialogData per
// live dialog (found by handle, dropped at the dialog's WM_NCDESTROY), the class
// registrations, and the last common-dialog error.
// What must hold: a DialogData outlives every handler that runs on it (handlers hold a
// shared reference), and after any send a handler finds its dialog again by handle.
#pragma once

#include "commdlg.h"
#include "dialogs/dialog_classes.h"
#include "resource_script_ui.h"
#include "windows.h"
#include "win_dialogs.h"

#include <map>
#include <memory>
#include <string>

namespace platform::dialogs {

struct DialogData {
    HWND window = nullptr;
    HFONT font = nullptr;     // the font of the template (DS_SETFONT); the system font otherwise
    bool ownsFont = false;    // made from the template, deleted with the dialog
    SIZE baseUnits{8, 16};    // horizontal and vertical dialog base units of `font`
    HWND savedFocus = nullptr; // the control to get the focus back when the dialog does
    WORD defaultId = 0;       // DM_SETDEFID's id; 0 until set or found among the controls
    bool hasDefaultId = false;
    bool modal = false;
    bool ended = false;       // EndDialog was called
    INT_PTR result = 0;
};

struct DialogsState {
    std::map<HWND, std::shared_ptr<DialogData>> dialogs;
    // The procedure and data of the dialog being created, taken at its WM_NCCREATE.
    DLGPROC pendingProcedure = nullptr;
    std::shared_ptr<DialogData> pendingData;
    DWORD commonDialogError = 0;
};

DialogsState& dialogsState();

// The dialog data of a live dialog, or null.
std::shared_ptr<DialogData> dialogDataOf(HWND dialog);

void registerButtonClass();
void registerStaticClass();
void registerDialogClass();

// Dialog units of a font: the average width of the Latin letters and the line height.
SIZE baseUnitsOf(HFONT font);
RECT dialogUnitsToPixels(const RECT& units, SIZE baseUnits);

// Creates a dialog (hidden unless the template says WS_VISIBLE) from template bytes;
// null on failure. `size` bounds the reading (resource templates).
HWND createDialogFromTemplate(HINSTANCE instance, const BYTE* bytes, std::size_t size, HWND owner, DLGPROC procedure,
                              LPARAM parameter, bool modal);

// Runs a created modal dialog to its end and destroys it: the owner disabled meanwhile,
// re-enabled before the dialog goes so that activation returns to it.
INT_PTR runModalDialog(HWND dialog, HWND owner, int filterCode);

// The top-level window a dialog of `parent` is owned by (null stays null).
HWND dialogOwnerOf(HWND parent);

// Centres `window` on `centreOn` (or on the work area when that is null, hidden or
// minimised), kept inside the work area.
void centreWindow(HWND window, HWND centreOn);

// Gives `control` of `dialog` the focus as Tab and WM_NEXTDLGCTL do, and moves the
// default frame to it when it is a push button (to the default button otherwise).
void focusDialogControl(HWND dialog, HWND control);
// Keeps the default frame on the push button with the focus, or on the default button.
void updateDefaultFrame(HWND dialog, HWND focus);
// The WM_GETDLGCODE answer of a control (0 for a window that is gone).
LRESULT dialogCodeOf(HWND control, const MSG* message = nullptr);

} // namespace platform::dialogs
