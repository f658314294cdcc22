// The #32770 class and DefDlgProcW: the dialog procedure first (its TRUE means
// handled, with the result in DWLP_MSGRESULT, or the return value itself for the
// messages that answer directly), then the dialog's own handling: WM_CLOSE as IDCANCEL,
// DM_GETDEFID/DM_SETDEFID, WM_NEXTDLGCTL, the focus kept across activation, the ground
// from WM_CTLCOLORDLG, the dialog font; EndDialog.
// What must hold: the dialog's data lives from its WM_NCCREATE to its WM_NCDESTROY, and
// each message runs on a reference of its own, so a procedure that destroys the dialog
// finishes on live data.
#include "dialogs/dialogs_internal.h"

#include "controls/control_kit.h"

namespace platform::dialogs {

namespace {

constexpr UINT WM_QUERYDRAGICON = 0x0037;

// Messages whose dialog-procedure return value is the result itself.
bool answersDirectly(UINT message)
{
    // The colour messages have consecutive numbers, so one range covers them, WM_CTLCOLORDLG
    // included. That lets a brush returned by the dialog procedure come straight back to
    // onEraseBackground without passing through DWLP_MSGRESULT.
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_COMPAREITEM ||
           message == WM_VKEYTOITEM || message == WM_CHARTOITEM || message == WM_QUERYDRAGICON ||
           message == WM_INITDIALOG;
}

// Runs at WM_NCCREATE and ties the data left by createDialogFromTemplate to the new handle. A
// window of this class created without pending data gets none, which is why the later handlers
// test for null.
void attachPendingData(HWND dialog)
{
    DialogsState& state = dialogsState();
    if (state.pendingData == nullptr || state.pendingData->window != nullptr)
        return;
    // The pending slots are emptied before the window is used, so a second dialog created while
    // this one is being built cannot pick up the same data or procedure.
    std::shared_ptr<DialogData> data = std::move(state.pendingData);
    DLGPROC procedure = state.pendingProcedure;
    state.pendingData = nullptr;
    state.pendingProcedure = nullptr;
    data->window = dialog;
    state.dialogs[dialog] = data;
    // DefDlgProcW reads this slot right after attaching, so the dialog procedure already receives
    // WM_NCCREATE.
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
}

void forgetDialog(HWND dialog)
{
    auto& dialogs = dialogsState().dialogs;
    auto found = dialogs.find(dialog);
    if (found == dialogs.end())
        return;
    // This copy keeps the data alive past the erase, which may drop the map's reference while the
    // font still has to be released.
    std::shared_ptr<DialogData> data = found->second;
    dialogs.erase(found);
    if (data->ownsFont && data->font != nullptr)
        DeleteObject(data->font);
    // DefDlgProcW frames and createDialogFromTemplate may still hold this data. Clearing the
    // fields shows them a dead dialog, and with ownsFont false a failed creation does not delete
    // the font a second time.
    data->font = nullptr;
    data->ownsFont = false;
    data->window = nullptr;
}

// IsChild accepts deeper descendants too, so the result can be a window inside a control rather
// than the control itself.
HWND focusedChild(HWND dialog)
{
    HWND focus = GetFocus();
    return focus != nullptr && IsChild(dialog, focus) ? focus : nullptr;
}

// Gives the focus back to the control that had it, or to the first tab stop.
void restoreFocus(HWND dialog, DialogData& data)
{
    HWND target = data.savedFocus;
    // The saved handle is only a hint: the control may have been destroyed, disabled or hidden
    // since it was stored, so it is checked at each use.
    if (target == nullptr || !IsChild(dialog, target) || !IsWindowEnabled(target) || !IsWindowVisible(target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target != nullptr)
        focusDialogControl(dialog, target);
}

LRESULT onNextControl(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND target = nullptr;
    // A nonzero low word of lParam means wParam is the control's handle; otherwise wParam is a
    // direction, zero for next and nonzero for previous.
    if (LOWORD(lParam))
        target = reinterpret_cast<HWND>(wParam);
    else
        target = GetNextDlgTabItem(dialog, focusedChild(dialog), wParam != 0);
    // A handle passed in by the sender may belong to another window; such a request is ignored.
    if (target != nullptr && IsChild(dialog, target))
        focusDialogControl(dialog, target);
    return 0;
}

LRESULT onEraseBackground(HWND dialog, HDC dc)
{
    // The dialog asks itself for the brush through a normal send, so the dialog procedure can
    // choose the ground before the default applies.
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog)));
    // The procedure may have destroyed the dialog while answering, and then there is no client
    // area left to fill.
    if (!IsWindow(dialog))
        return 1;
    RECT client{};
    GetClientRect(dialog, &client);
    FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE));
    return 1;
}

// Closing only sends the IDCANCEL command; the window is not destroyed here, so the procedure
// decides what happens. A disabled Cancel button blocks closing with a beep, while a missing one
// still sends the command with a null control.
LRESULT onClose(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != nullptr && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    return 0;
}

// Keeps the dialog fully inside the work area.
LRESULT onReposition(HWND dialog)
{
    RECT rect{};
    RECT work{};
    GetWindowRect(dialog, &rect);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    LONG left = rect.left;
    LONG top = rect.top;
    // With a work area from 0 to 1920, a dialog from 1800 to 2100 moves to 1920 - 300 = 1620.
    if (rect.right > work.right)
        left = work.right - (rect.right - rect.left);
    if (rect.bottom > work.bottom)
        top = work.bottom - (rect.bottom - rect.top);
    // The left and top limits come last so they win for a dialog larger than the work area: a
    // width of 2000 in 1920 gives -80, which becomes 0 and keeps the caption's start in view.
    left = left < work.left ? work.left : left;
    top = top < work.top ? work.top : top;
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT defaultDialogProcessing(HWND dialog, const std::shared_ptr<DialogData>& data, UINT message, WPARAM wParam,
                                LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return onEraseBackground(dialog, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE: return onClose(dialog);
    case DM_GETDEFID:
        // The high word DC_HASDEFID tells a real identifier from no answer; pressDefault tests it
        // before using the low word.
        if (data != nullptr && data->hasDefaultId)
            return MAKELRESULT(data->defaultId, DC_HASDEFID);
        return 0;
    case DM_SETDEFID:
        if (data == nullptr)
            return FALSE;
        data->defaultId = static_cast<WORD>(wParam);
        data->hasDefaultId = true;
        // The frame is redrawn at once, but a focused push button keeps it until the focus moves
        // on.
        updateDefaultFrame(dialog, focusedChild(dialog));
        return TRUE;
    case DM_REPOSITION: return onReposition(dialog);
    case WM_NEXTDLGCTL: return onNextControl(dialog, wParam, lParam);
    case WM_ACTIVATE:
        if (data == nullptr)
            break;
        if (LOWORD(wParam) == WA_INACTIVE) {
            // When the focus is already outside the dialog, the earlier saved control is kept
            // rather than overwritten with null.
            if (HWND focus = focusedChild(dialog))
                data->savedFocus = focus;
        } else {
            restoreFocus(dialog, *data);
        }
        // Returning here keeps DefWindowProcW from giving the focus to the dialog window itself.
        return 0;
    case WM_SETFOCUS:
        if (data == nullptr)
            break;
        restoreFocus(dialog, *data);
        return 0;
    case WM_SHOWWINDOW:
        // Hiding the dialog can take the focus away, so it is remembered first; the message then
        // still goes to DefWindowProcW.
        if (data != nullptr && !wParam)
            if (HWND focus = focusedChild(dialog))
                data->savedFocus = focus;
        break;
    case WM_GETFONT: return data != nullptr ? reinterpret_cast<LRESULT>(data->font) : 0;
    default: break;
    }
    return DefWindowProcW(dialog, message, wParam, lParam);
}

LRESULT CALLBACK dialogClassProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProcW(dialog, message, wParam, lParam);
}

} // namespace

void registerDialogClass()
{
    // DLGWINDOWEXTRA reserves the window bytes behind DWLP_MSGRESULT and DWLP_DLGPROC, which
    // DefDlgProcW needs on each dialog.
    controls::registerControlClass(
        {WC_DIALOG, dialogClassProcedure, CS_DBLCLKS | CS_SAVEBITS, -1, IDC_ARROW, DLGWINDOWEXTRA});
}

} // namespace platform::dialogs

using namespace platform::dialogs;

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(dialog))
        return 0;
    // Attaching must come before the lookups below, or the first message would find neither data
    // nor procedure.
    if (message == WM_NCCREATE)
        attachPendingData(dialog);
    std::shared_ptr<DialogData> data = dialogDataOf(dialog); // held for the whole message
    // The procedure is read afresh for each message, so a program that replaces DWLP_DLGPROC sees
    // the change from the next message on.
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    INT_PTR handled = procedure != nullptr ? procedure(dialog, message, wParam, lParam) : FALSE;
    // The procedure has already seen this last message; its answer is ignored so that the data and
    // font are released in either case.
    if (message == WM_NCDESTROY) {
        forgetDialog(dialog);
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
    if (handled) {
        if (answersDirectly(message))
            return handled;
        // The result lives in the window's own bytes, so it cannot be read once the procedure has
        // destroyed the dialog; the answer is then 0.
        return IsWindow(dialog) ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : 0;
    }
    if (!IsWindow(dialog))
        return 0;
    return defaultDialogProcessing(dialog, data, message, wParam, lParam);
}

// Records the result and marks the dialog ended without destroying it. When called during
// WM_INITDIALOG, the ended flag also stops createDialogFromTemplate from showing the dialog.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    std::shared_ptr<DialogData> data = dialogDataOf(dialog);
    if (data == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Both fields are set before the post, so a loop woken by it finds them complete.
    data->ended = true;
    data->result = result;
    if (data->modal)
        PostMessageW(dialog, WM_NULL, 0, 0); // wakes the dialog's loop if it is waiting
    else
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
