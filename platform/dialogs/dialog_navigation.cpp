// Keyboard navigation of a dialog: the tab order (the controls' z-order, which is the
// template's order), groups (from a WS_GROUP control to the next), the default push
// button's frame, mnemonics, and IsDialogMessageW, which turns Tab, Shift+Tab, the
// arrows, Enter, Esc and mnemonic characters into focus moves and commands, and
// translates and dispatches everything else.
// What must hold: a control that asks for a key through WM_GETDLGCODE gets it; the
// controls are listed before any send, and a send that destroys the dialog ends the walk.
// Call flow: IsDialogMessageW -> onKeyDown (Tab -> GetNextDlgTabItem, arrows ->
//   GetNextDlgGroupItem, Enter -> default or focused button's WM_COMMAND, Esc -> IDCANCEL)
//   | onMnemonic -> focusDialogControl / WM_COMMAND | TranslateMessage + DispatchMessageW.
#include "dialogs/dialogs_internal.h"

#include <string>
#include <vector>

namespace platform::dialogs {

namespace {

// Takes a snapshot of the direct children in z-order. Walks use the copy because a send may
// reorder or destroy siblings, which would break stepping with GW_HWNDNEXT; handles in it can
// therefore go stale.
std::vector<HWND> childrenOf(HWND dialog)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// Only A to Z are lowered, for example 'F' (70) to 'f' (102). Other letters stay as they are, so
// an accented mnemonic matches only in the same case.
char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

DWORD styleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// By the control's own style: a dialog is still hidden while it is made and initialised.
bool canTakeFocus(HWND window)
{
    // A destroyed handle gives style 0, lacks WS_VISIBLE and so is refused.
    const DWORD style = styleOf(window);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The direct child of `dialog` that holds `window`, or null.
HWND directChild(HWND dialog, HWND window)
{
    // Climbs from an inner window to the control the dialog knows, such as from the edit field of
    // a combo box to the combo box. It stops at a window without WS_CHILD, because GetParent would
    // go on to its owner.
    while (window != nullptr && GetParent(window) != dialog) {
        if (!(styleOf(window) & WS_CHILD))
            return nullptr;
        window = GetParent(window);
    }
    return window;
}

// Answers -1 for a null or unknown window; callers turn that into a starting point of their own.
std::ptrdiff_t indexOf(const std::vector<HWND>& children, HWND window)
{
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == window)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// Check boxes and radio buttons report neither code, so they count as controls to focus and click,
// not as commands.
bool isPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// Sends what a click would send, without pressing the button. The control may be null when only
// the identifier is known.
void sendCommand(HWND dialog, int id, HWND control)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, else the default button (IDOK when there is none).
void pressDefault(HWND dialog)
{
    HWND focus = directChild(dialog, GetFocus());
    HWND button = nullptr;
    int id = IDOK;
    if (focus != nullptr && isPushButton(dialogCodeOf(focus))) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        // Asked by message rather than read from the data, so a dialog procedure can supply its
        // own default.
        LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(answer) == DC_HASDEFID)
            id = LOWORD(answer);
        if (!IsWindow(dialog))
            return;
        // The identifier may have no control; the command is then still sent, with a null handle.
        button = GetDlgItem(dialog, id);
    }
    if (button != nullptr && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    sendCommand(dialog, id, button);
}

// Follows the same rule as WM_CLOSE: a disabled Cancel button beeps, and a missing one does not
// prevent the command.
void pressCancel(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != nullptr && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    sendCommand(dialog, IDCANCEL, cancel);
}

void showKeyboardCues(HWND dialog)
{
    // The flags name what is hidden, so clearing them makes the focus rectangles and underlines
    // appear.
    SendMessageW(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

// True means the key is used up. False lets IsDialogMessageW translate and dispatch it, which is
// also how a letter key becomes the WM_CHAR that onMnemonic later sees.
bool onKeyDown(HWND dialog, const MSG& message)
{
    // The message goes along with the question, so a control can claim this one key and leave
    // others to the dialog.
    const LRESULT code = dialogCodeOf(message.hwnd, &message);
    if (code & DLGC_WANTMESSAGE)
        return false;
    HWND focus = directChild(dialog, GetFocus());
    switch (message.wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        showKeyboardCues(dialog);
        if (!IsWindow(dialog))
            return true;
        // The high bit of the key state makes the value negative while Shift is held. A null focus
        // starts from the first or last tab stop.
        HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0);
        if (next != nullptr)
            focusDialogControl(dialog, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return false;
        showKeyboardCues(dialog);
        if (!IsWindow(dialog) || focus == nullptr)
            return true;
        // Left and Up both go back, Right and Down forward, whatever the layout on screen. A
        // control alone in its group gets itself back and nothing moves.
        HWND next = GetNextDlgGroupItem(dialog, focus, message.wParam == VK_LEFT || message.wParam == VK_UP);
        if (next != nullptr && next != focus)
            focusDialogControl(dialog, next);
        return true;
    }
    case VK_RETURN: pressDefault(dialog); return true;
    case VK_ESCAPE: pressCancel(dialog); return true;
    default: return false;
    }
}

// The character after the first single '&' of a text, lowered (ASCII), or 0.
char16_t mnemonicOf(HWND window)
{
    WCHAR text[256]{};
    int length = GetWindowTextW(window, text, 256);
    // In "Save && E&xit" the doubled '&' is skipped as a pair and the later one yields 'x'. The
    // bound leaves out a trailing '&', which has no character after it.
    for (int i = 0; i + 1 < length; ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return foldAscii(text[i + 1]);
    }
    return 0;
}

// A static with SS_NOPREFIX shows its '&' and so has no mnemonic.
bool hasPrefixes(HWND window)
{
    WCHAR name[16]{};
    GetClassNameW(window, name, 16);
    std::u16string className(name);
    // Window class names ignore case, so the name is lowered before the comparison. A name cut to
    // the buffer's 15 characters is too long to equal "static" anyway.
    for (char16_t& c : className)
        c = foldAscii(c);
    return !(className == u"static" && (styleOf(window) & SS_NOPREFIX));
}

// A static's or group box's mnemonic moves to the next control that can take the focus.
HWND afterLabel(const std::vector<HWND>& children, std::size_t label)
{
    // The search wraps but stops short of the label: with five children and the label at 3 it
    // tries 4, 0, 1 and 2.
    for (std::size_t step = 1; step < children.size(); ++step) {
        HWND candidate = children[(label + step) % children.size()];
        if (canTakeFocus(candidate) && !(dialogCodeOf(candidate) & DLGC_STATIC))
            return candidate;
    }
    return nullptr;
}

bool onMnemonic(HWND dialog, const MSG& message, bool withAlt)
{
    // Without Alt, a control that takes characters, such as an edit field, keeps what is typed.
    // With Alt the control is not asked.
    if (!withAlt && (dialogCodeOf(message.hwnd, &message) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)))
        return false;
    const char16_t wanted = foldAscii(static_cast<char16_t>(message.wParam));
    // Space and control characters cannot be mnemonics. This also keeps the 0 that mnemonicOf
    // gives for "none" from ever matching.
    if (wanted <= u' ')
        return false;
    std::vector<HWND> children = childrenOf(dialog);
    const std::ptrdiff_t start = indexOf(children, directChild(dialog, GetFocus()));
    for (std::size_t step = 1; step <= children.size(); ++step) {
        // The search begins after the focus and ends on it: from 2 of five children it visits 3,
        // 4, 0, 1, 2, so controls sharing a letter take turns. Without a focused child, start is
        // -1 and the first index is 0.
        std::size_t index = static_cast<std::size_t>(start + static_cast<std::ptrdiff_t>(step)) % children.size();
        HWND control = children[index];
        // The sends made for earlier controls may have destroyed this one. A hidden or disabled
        // label is skipped too, so its mnemonic does nothing.
        if (!IsWindow(control) || !canTakeFocus(control))
            continue;
        const LRESULT code = dialogCodeOf(control);
        if (!hasPrefixes(control) || mnemonicOf(control) != wanted)
            continue;
        if (code & DLGC_STATIC) {
            if (HWND next = afterLabel(children, index))
                focusDialogControl(dialog, next);
        } else if (isPushButton(code)) {
            // A push button is triggered without receiving the focus.
            sendCommand(dialog, GetDlgCtrlID(control), control);
        } else {
            focusDialogControl(dialog, control);
            // Check boxes and radio buttons are focused and then clicked. Moving the focus runs
            // other code, so the control is checked again first.
            if ((code & DLGC_BUTTON) && IsWindow(control))
                SendMessageW(control, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

} // namespace

// Without a message this asks for the control's general kind; with one, it asks about that key. A
// null or destroyed control answers 0, which reads as no special wishes.
LRESULT dialogCodeOf(HWND control, const MSG* message)
{
    if (control == nullptr || !IsWindow(control))
        return 0;
    return SendMessageW(control, WM_GETDLGCODE, message != nullptr ? message->wParam : 0,
                        reinterpret_cast<LPARAM>(message));
}

void focusDialogControl(HWND dialog, HWND control)
{
    if (control == nullptr || !IsWindow(control))
        return;
    // Stored before SetFocus, whose handlers may move the focus again through this function; the
    // later choice then remains the saved one.
    if (auto data = dialogDataOf(dialog))
        data->savedFocus = control;
    SetFocus(control);
    if (IsWindow(dialog) && IsWindow(control))
        updateDefaultFrame(dialog, control);
}

// Keeps the default frame on the button that Enter would press: the focused push button, otherwise
// the dialog's default. The stored default identifier is not changed, so the frame returns to that
// button when the focus goes to another kind of control.
void updateDefaultFrame(HWND dialog, HWND focus)
{
    std::shared_ptr<DialogData> data = dialogDataOf(dialog);
    if (data == nullptr)
        return;
    std::vector<HWND> children = childrenOf(dialog);
    HWND framed = nullptr;
    HWND focusChild = directChild(dialog, focus);
    if (focusChild != nullptr && isPushButton(dialogCodeOf(focusChild)))
        framed = focusChild;
    else if (data->hasDefaultId)
        framed = GetDlgItem(dialog, data->defaultId);
    for (HWND child : children) {
        if (!IsWindow(dialog))
            return;
        const LRESULT code = dialogCodeOf(child);
        if (!isPushButton(code))
            continue;
        const bool wantDefault = child == framed;
        // Buttons already in the right state are left alone, which avoids needless redrawing.
        if (wantDefault == ((code & DLGC_DEFPUSHBUTTON) != 0))
            continue;
        // Only the button type is replaced; the other style bits are carried over.
        DWORD style = (styleOf(child) & ~BS_TYPEMASK) | (wantDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        SendMessageW(child, BM_SETSTYLE, LOWORD(style), TRUE);
    }
}

} // namespace platform::dialogs

using namespace platform::dialogs;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog))
        return nullptr;
    std::vector<HWND> children = childrenOf(dialog);
    if (children.empty())
        return nullptr;
    const auto count = static_cast<std::ptrdiff_t>(children.size());
    std::ptrdiff_t start = indexOf(children, directChild(dialog, control));
    // Placed so that the first step lands on an end: with five children, forward goes from 4 to 0
    // and backward from 0 to 4.
    if (start < 0)
        start = previous ? 0 : count - 1;
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        // Adding twice the count keeps the value from going negative, since the step can reach the
        // full count. That last step tries the starting control itself.
        std::ptrdiff_t index = previous ? (start - step + count * 2) % count : (start + step) % count;
        HWND candidate = children[static_cast<std::size_t>(index)];
        if ((styleOf(candidate) & WS_TABSTOP) && canTakeFocus(candidate))
            return candidate;
    }
    // With no usable tab stop, the caller's control comes back if it belongs to the dialog,
    // otherwise null.
    return control != nullptr && IsChild(dialog, control) ? control : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog))
        return nullptr;
    std::vector<HWND> children = childrenOf(dialog);
    if (children.empty())
        return nullptr;
    std::ptrdiff_t at = indexOf(children, directChild(dialog, control));
    if (at < 0)
        at = 0;
    // The group runs from the WS_GROUP control at or before `at` up to the next one.
    std::ptrdiff_t first = at;
    // With WS_GROUP on children 0, 2 and 5 and a start at 3, first becomes 2 and end 5. Child 0
    // bounds the group even without the style.
    while (first > 0 && !(styleOf(children[static_cast<std::size_t>(first)]) & WS_GROUP))
        --first;
    std::ptrdiff_t end = at + 1;
    while (end < static_cast<std::ptrdiff_t>(children.size()) &&
           !(styleOf(children[static_cast<std::size_t>(end)]) & WS_GROUP))
        ++end;
    const std::ptrdiff_t size = end - first;
    for (std::ptrdiff_t step = 1; step <= size; ++step) {
        std::ptrdiff_t offset = at - first;
        // Offsets wrap inside the group: in the group 2 to 4, going forward from 4 gives offset (2
        // + 1) % 3 = 0, which is child 2.
        offset = previous ? (offset - step + size * 2) % size : (offset + step) % size;
        HWND candidate = children[static_cast<std::size_t>(first + offset)];
        if (canTakeFocus(candidate))
            return candidate;
    }
    // Reached when the whole group is hidden or disabled; the answer is then the starting child,
    // or the first child if the control was not found.
    return children[static_cast<std::size_t>(at)];
}

// TRUE means the message has been dealt with, including by dispatching it here, so the caller's
// loop must not dispatch it again. FALSE leaves a message for another window to the caller.
BOOL IsDialogMessageW(HWND dialog, LPMSG message)
{
    if (message == nullptr || dialog == nullptr || !IsWindow(dialog))
        return FALSE;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd))
        return FALSE;
    switch (message->message) {
    case WM_KEYDOWN:
        if (onKeyDown(dialog, *message))
            return TRUE;
        break;
    case WM_CHAR:
        if (onMnemonic(dialog, *message, false))
            return TRUE;
        break;
    case WM_SYSCHAR:
        if (onMnemonic(dialog, *message, true))
            return TRUE;
        break;
    default: break;
    }
    // Keys and characters that were not used arrive here too. Dispatching may destroy the dialog,
    // so its handle is not touched afterwards.
    TranslateMessage(message);
    DispatchMessageW(message);
    return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    // A missing control gives 0, which cannot be told apart from a control that answered 0.
    return control != nullptr ? SendMessageW(control, message, wParam, lParam) : 0;
}

// TRUE says only that the control exists, not that its state changed.
BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr)
        return FALSE;
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    // A missing control reads the same as an unchecked one, since BST_UNCHECKED is 0.
    return control != nullptr ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}
