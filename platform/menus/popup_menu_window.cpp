// The popup menu window, class "#32768": one per open level of the menu being tracked.
// It never takes activation (WM_MOUSEACTIVATE answers MA_NOACTIVATE, and it is shown
// with SWP_NOACTIVATE), paints its level, and ends the menu when it is told to cancel
// (WM_CANCELMODE) or loses the capture to a window outside the menu.
// The class is registered when the menu layer is loaded (like a system class, it exists
// before anyone asks for it); its cursor is set in WM_SETCURSOR, since nothing else of
// the platform may be used that early.
// What must hold: a #32768 window that belongs to no tracked level (made by anyone
// else, or outliving its level) paints only its background and answers MN_GETHMENU null.
#include "core/system_classes.h"
#include "menus/menu_tracker.h"

namespace platform::menus {

const char16_t* const popupMenuClassName = u"#32768";

namespace {

void onPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    MenuTracker* tracker = menusState().tracker;
    PopupLevel* level = levelOfWindow(window);
    if (tracker != nullptr && level != nullptr) {
        // paintPopup may send WM_DRAWITEM; it works on a copy so that the level may go.
        PopupLevel copy = *level;
        paintPopup(dc, *tracker, copy);
    } else {
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    }
    EndPaint(window, &paint);
}

bool belongsToMenu(HWND window)
{
    return window != nullptr && levelOfWindow(window) != nullptr;
}

LRESULT CALLBACK popupMenuProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: onPaint(window); return 0;
    case WM_ERASEBKGND: return 1; // WM_PAINT fills everything
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, IDC_ARROW)); return TRUE;
    case WM_CANCELMODE: cancelMenuFor(window); return 0;
    case WM_CAPTURECHANGED:
        if (belongsToMenu(window) && !belongsToMenu(reinterpret_cast<HWND>(lParam)))
            cancelMenuFor(window);
        return 0;
    case MN_GETHMENU: {
        PopupLevel* level = levelOfWindow(window);
        return reinterpret_cast<LRESULT>(level != nullptr ? level->menu : nullptr);
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

bool registerPopupMenuClass()
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(nullptr, popupMenuClassName, &existing))
        return true;
    WNDCLASSEXW popupClass{};
    popupClass.cbSize = sizeof(popupClass);
    popupClass.style = CS_SAVEBITS | CS_DROPSHADOW;
    popupClass.lpfnWndProc = popupMenuProcedure;
    popupClass.lpszClassName = popupMenuClassName;
    return registerSystemClass(popupClass) != 0;
}

} // namespace platform::menus
