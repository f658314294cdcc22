// Notification reflection; see reflection.h.
#include "toolkit/reflection.h"

#include <cstring>

namespace {

HWND childWithId(HWND parent, UINT id) { return GetDlgItem(parent, static_cast<int>(id)); }

// The structures of WM_MEASUREITEM, WM_COMPAREITEM and WM_DELETEITEM all open with
// the control type and then the control id.
HWND childOfItem(HWND parent, WPARAM wParam, LPARAM lParam)
{
    // A zero wParam means the item belongs to a menu, which has no child window.
    if (wParam == 0 || lParam == 0)
        return nullptr;
    // Copying just the two shared leading fields works for all three structures. An opening of {2,
    // 1001} leads to the child with id 1001.
    UINT opening[2];
    std::memcpy(opening, reinterpret_cast<const void*>(lParam), sizeof opening);
    return childWithId(parent, opening[1]);
}

HWND parentNotifyTarget(HWND parent, WPARAM wParam, LPARAM lParam)
{
    UINT event = LOWORD(wParam);
    // Only these two events carry the child's handle in lParam. For mouse events it holds cursor
    // coordinates and must not be used as a handle.
    if (event == WM_CREATE || event == WM_DESTROY)
        return reinterpret_cast<HWND>(lParam);
    return childWithId(parent, HIWORD(wParam));
}

} // namespace

bool isReflectable(UINT message)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        return true;
    default:
        return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

HWND reflectionTarget(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY:
        // Every notification structure begins with an NMHDR, so the sender can be read without
        // knowing the code.
        return lParam != 0 ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_PARENTNOTIFY:
        return parentNotifyTarget(parent, wParam, lParam);
    case WM_DRAWITEM:
        // For a menu item hwndItem holds a menu handle, so wParam is checked first.
        return wParam != 0 && lParam != 0 ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
        return childOfItem(parent, wParam, lParam);
    default:
        // WM_COMMAND (null from menus and accelerators), WM_VKEYTOITEM, WM_CHARTOITEM,
        // the scroll messages and WM_CTLCOLOR*: the window in lParam.
        return isReflectable(message) ? reinterpret_cast<HWND>(lParam) : nullptr;
    }
}

bool reflectNotifications(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!isReflectable(message))
        return false;
    HWND child = reflectionTarget(parent, message, wParam, lParam);
    // On this path the result is left untouched, and the parent treats the message as its own.
    if (child == nullptr || !IsWindow(child))
        return false;
    // WM_COMMAND, 0x0111, arrives as 0x2111. Whatever the child answers, even 0, counts as
    // handled.
    result = SendMessageW(child, message + reflectedMessageOffset, wParam, lParam);
    return true;
}

bool defaultReflectionHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The lower bound is tested first because the unsigned subtraction would wrap below it. 0x2111
    // maps back to WM_COMMAND and passes, while 0x2005 maps to WM_SIZE, which is not reflectable.
    if (message < reflectedMessageOffset || !isReflectable(message - reflectedMessageOffset))
        return false;
    result = DefWindowProcW(window, message - reflectedMessageOffset, wParam, lParam);
    return true;
}
