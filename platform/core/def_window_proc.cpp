// DefWindowProcW: what a window does with the messages its procedure leaves —
// text, close, painting and erasing, the frame (borders, scroll bars), cursor,
// activation, focus on activation, wheel and context menu passed to the parent,
// system keys, size and move notifications after WM_WINDOWPOSCHANGED.
#include "core/core_internal.h"
#include "core/menu_services.h"

#include "win_gdi.h"
#include "win_resources.h"
#include "win_system.h"
#include "windowsx.h"

#include <algorithm>

namespace platform::core {

namespace {

// Class backgrounds may hold a small number instead of a real handle. Values from 1 to
// COLOR_MENUBAR + 1 become system brushes: COLOR_WINDOW + 1 is 6, so colour index 5 is looked up.
// Null and larger values come back unchanged, so callers must still test for null.
HBRUSH brushOf(HBRUSH brush)
{
    // A class brush may be a system colour index plus one.
    auto value = reinterpret_cast<ULONG_PTR>(brush);
    if (value != 0 && value <= COLOR_MENUBAR + 1)
        return GetSysColorBrush(static_cast<int>(value - 1));
    return brush;
}

LRESULT onEraseBackground(Window* window, HDC dc)
{
    HBRUSH brush = window->windowClass != nullptr ? brushOf(window->windowClass->background) : nullptr;
    // Returning 0 tells the sender that the background was not erased, so a class without a brush
    // leaves that work to the window's own painting.
    if (brush == nullptr || dc == nullptr)
        return 0;
    RECT client{0, 0, clientWidth(window), clientHeight(window)};
    FillRect(dc, &client, brush);
    return 1;
}

LRESULT onSetText(Window* window, LPCWSTR text)
{
    // The text is copied, so the caller may free its buffer afterwards. Null is stored as an empty
    // string.
    window->text = text != nullptr ? std::u16string(text) : std::u16string();
    // Only a top-level window has a title the host can show. Child and message-only windows just
    // keep the text, and so does any window while no host is installed.
    if (isTopLevel(window) && !window->messageOnly)
        if (Host* host = currentHost())
            host->setTitle(window->handle, window->text);
    return TRUE;
}

LRESULT onGetText(Window* window, WPARAM size, LPWSTR buffer)
{
    if (buffer == nullptr || size == 0)
        return 0;
    // The size counts the terminating null, hence size - 1. With the text "Window" and size 5,
    // four characters are copied, the null goes to index 4 and 4 is returned. A size of 0 was
    // refused above, as it would wrap round here.
    std::size_t count = std::min<std::size_t>(window->text.size(), size - 1);
    window->text.copy(buffer, count);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

// Over a sizing border the cursor shows the direction a drag would size in.
LPCWSTR frameCursorOf(SHORT hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

// The question climbs first: each child asks its parent, whose own default handling asks further
// up. A TRUE from any ancestor ends the matter. wParam still names the window first asked about,
// so ancestors reaching the test below answer FALSE.
LRESULT onSetCursor(Window* window, WPARAM wParam, LPARAM lParam)
{
    if ((window->style & WS_CHILD) && window->parent != nullptr) {
        HWND handle = window->handle;
        if (sendMessage(window->parent->handle, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The parent's procedure may have destroyed this window, so the pointer is looked up again
        // from the saved handle before it is used.
        if ((window = lookupWindow(handle)) == nullptr)
            return TRUE;
    }
    // Asked on behalf of a child, a parent leaves the cursor to the child.
    if (reinterpret_cast<HWND>(wParam) != window->handle)
        return FALSE;
    // Hit codes can be negative. HTERROR is -2 and arrives as 0xFFFE in the low word; without the
    // cast to SHORT it would read as 65534 and match nothing.
    auto hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    if (hit == HTCLIENT) {
        HCURSOR cursor = window->windowClass != nullptr ? window->windowClass->cursor : nullptr;
        if (cursor != nullptr) {
            SetCursor(cursor);
            return TRUE;
        }
        return FALSE;
    }
    if (hit == HTERROR)
        return FALSE;
    SetCursor(LoadCursorW(nullptr, frameCursorOf(hit)));
    // The frame cursor has been set, yet the answer is FALSE.
    return FALSE;
}

LRESULT onWindowPositionChanged(Window* window, const WINDOWPOS* position)
{
    if (position == nullptr)
        return 0;
    HWND handle = window->handle;
    if (!(position->flags & SWP_NOCLIENTMOVE)) {
        // WM_MOVE reports the client area's corner, not the window's. With a window left of 100
        // and a client left of 4, x is 104.
        int x = window->windowRect.left + window->clientRect.left;
        int y = window->windowRect.top + window->clientRect.top;
        // The WORD casts keep negative positions intact in 16 bits: -8 travels as 0xFFF8, and
        // GET_X_LPARAM turns it back into -8.
        sendMessage(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        // A WM_MOVE handler may destroy the window; sendSize must not get a stale pointer.
        if ((window = lookupWindow(handle)) == nullptr)
            return 0;
    }
    if (!(position->flags & SWP_NOCLIENTSIZE))
        sendSize(window);
    return 0;
}

HWND topLevelHandle(Window* window)
{
    Window* top = topLevelOf(window);
    return top != nullptr ? top->handle : nullptr;
}

LRESULT onControlColour(UINT message, HDC dc)
{
    // Edit fields and list boxes get the window colour, all other controls the dialog face colour.
    // The text background and the returned brush use the same index, so text blends into the
    // filled area. The brush belongs to the system and must not be deleted.
    bool windowColoured = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    int background = windowColoured ? COLOR_WINDOW : COLOR_3DFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

} // namespace

} // namespace platform::core

using namespace platform;
using namespace platform::core;

namespace {

// --- one handler per message family -------------------------------------------------

LRESULT onNonClientCreate(Window* window, const CREATESTRUCTW* create)
{
    // A window name may be a resource number packed into the pointer. Reading that as a string
    // would touch an invalid address, so it is skipped and the text stays as it was.
    if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
        onSetText(window, create->lpszName);
    return TRUE;
}

LRESULT onNonClientCalcSize(Window* window, WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0)
        return 0;
    // Both forms work in place: the proposed window rectangle comes in and the client rectangle
    // replaces it. With wParam set it is the first of the three rectangles in the structure;
    // otherwise lParam points at a single RECT.
    if (wParam) {
        auto params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        params->rgrc[0] = calculateClient(window, params->rgrc[0]);
    } else {
        auto rect = reinterpret_cast<RECT*>(lParam);
        *rect = calculateClient(window, *rect);
    }
    return 0;
}

LRESULT onNonClientButton(Window* window, WPARAM hit, LPARAM lParam)
{
    // Only scroll bars react to a press here; hits on other frame parts are answered with 0.
    if (hit == static_cast<WPARAM>(HTVSCROLL) || hit == static_cast<WPARAM>(HTHSCROLL))
        return onNonClientButtonDown(window, hit, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
}

LRESULT onPaint(HWND handle)
{
    PAINTSTRUCT paint;
    // The BeginPaint and EndPaint pair draws nothing itself but validates the update region.
    // Without it WM_PAINT would keep coming back.
    if (BeginPaint(handle, &paint) != nullptr)
        EndPaint(handle, &paint);
    return 0;
}

LRESULT onSystemCommand(Window* window, WPARAM wParam, LPARAM lParam)
{
    HWND handle = window->handle;
    // The low four bits of wParam are reserved for the system and must be masked off before
    // comparing: 0xF061 becomes 0xF060, which is SC_CLOSE.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE: sendMessage(handle, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(handle, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(handle, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(handle, SW_RESTORE); break;
    case SC_MOVE:
    case SC_SIZE:
        // A minimised or maximised window, or a child, ignores Move and Size.
        if (isTopLevel(window) && placementOf(window) == Placement::normal)
            if (Host* host = currentHost())
                host->beginKeyboardMoveOrSize(handle, (wParam & 0xFFF0) == SC_SIZE);
        break;
    case SC_KEYMENU:
        if (platform::menuServices().keyMenu != nullptr)
            platform::menuServices().keyMenu(handle, lParam);
        break;
    default: break; // no menu bar or move/size loop of our own
    }
    return 0;
}

LRESULT onMouseActivate(Window* window, WPARAM wParam, LPARAM lParam)
{
    if ((window->style & WS_CHILD) && window->parent != nullptr) {
        LRESULT answer = sendMessage(window->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
        // Any nonzero answer from the parent wins, so an ancestor can refuse activation for its
        // children. Zero counts as no opinion and falls through to MA_ACTIVATE.
        if (answer != 0)
            return answer;
    }
    return MA_ACTIVATE;
}

// WM_MOUSEWHEEL, WM_MOUSEHWHEEL and WM_CONTEXTMENU go up to the parent of a child.
LRESULT passToParent(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((window->style & WS_CHILD) && window->parent != nullptr)
        return sendMessage(window->parent->handle, message, wParam, lParam);
    return 0;
}

LRESULT onCancelMode(HWND handle)
{
    if (platform::menuServices().cancelMode != nullptr) {
        platform::menuServices().cancelMode(handle);
        // The callback may have destroyed the window, in which case there is no capture left to
        // compare.
        if (lookupWindow(handle) == nullptr)
            return 0;
    }
    // A modal loop of this window (scroll-bar tracking) ends once its capture goes.
    if (GetCapture() == handle)
        ReleaseCapture();
    return 0;
}

LRESULT onSystemKeyDown(Window* window, WPARAM key, LPARAM lParam)
{
    // Bit 29 of lParam says Alt was held. Closing may destroy this window, but the test below
    // needs a different key, so the pointer is not used again. Bit 30 there marks auto-repeat, so
    // cues are cleared once per press.
    if (key == VK_F4 && (lParam & (1 << 29)))
        if (HWND top = topLevelHandle(window))
            sendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The keyboard is in use: keyboard cues (underlines, focus rectangles) show from now on.
    if ((key == VK_MENU || key == VK_F10) && !(lParam & (1 << 30)))
        sendMessage(window->handle, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
    return 0;
}

LRESULT onSystemKeyUp(Window* window, WPARAM key)
{
    // Alt or F10 pressed and released alone (judged as the input was retrieved) asks for the menu.
    if ((key == VK_MENU || key == VK_F10) && state().menuKeyReleasedAlone) {
        // Cleared before sending, so that a key release handled while the menu command runs does
        // not ask for the menu again.
        state().menuKeyReleasedAlone = false;
        if (HWND top = topLevelHandle(window))
            sendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
    return 0;
}

LRESULT onSystemCharacter(Window* window, WPARAM character, LPARAM lParam)
{
    // The typed character travels in lParam of SC_KEYMENU and reaches the keyMenu service, whereas
    // a lone Alt or F10 sends 0 there.
    if (lParam & (1 << 29))
        if (HWND top = topLevelHandle(window))
            sendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(character));
    return 0;
}

LRESULT onSetIcon(Window* window, WPARAM which, HICON icon)
{
    // The replaced icon is handed back and not destroyed here, so its owner remains responsible
    // for it. Any value other than ICON_BIG counts as the small icon.
    HICON previous = which == ICON_BIG ? window->iconBig : window->iconSmall;
    if (which == ICON_BIG)
        window->iconBig = icon;
    else
        window->iconSmall = icon;
    if (isTopLevel(window) && !window->messageOnly)
        if (Host* host = currentHost()) {
            // A window left without icons of its own shows its class's again.
            if (window->iconBig == nullptr && window->iconSmall == nullptr && window->windowClass != nullptr)
                host->setIcons(window->handle, window->windowClass->icon, window->windowClass->iconSmall);
            else
                host->setIcons(window->handle, window->iconBig, window->iconSmall);
        }
    return reinterpret_cast<LRESULT>(previous);
}

} // namespace

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!onUiThread())
        return 0;
    // A handle that no longer names a live window is answered with 0, so the handlers below can
    // rely on a non-null window on entry.
    Window* window = lookupWindow(handle);
    if (window == nullptr)
        return 0;
    ApiScope scope;
    switch (message) {
    case WM_NCCREATE: return onNonClientCreate(window, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_NCCALCSIZE: return onNonClientCalcSize(window, wParam, lParam);
    case WM_NCHITTEST: return nonClientHitTest(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: paintNonClient(window); return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_ERASEBKGND: return onEraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: return onPaint(handle);
    case WM_PRINTCLIENT:
    case WM_PRINT: return 0;
    case WM_SETTEXT: return onSetText(window, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT: return onGetText(window, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    // The window pointer must not be used after DestroyWindow, hence the immediate return.
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_SYSCOMMAND: return onSystemCommand(window, wParam, lParam);
    case WM_SETCURSOR: return onSetCursor(window, wParam, lParam);
    case WM_MOUSEACTIVATE: return onMouseActivate(window, wParam, lParam);
    case WM_ACTIVATE:
        // The high word is nonzero while the window is minimised; focus is then left alone.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0)
            SetFocus(handle);
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU: return passToParent(window, message, wParam, lParam);
    case WM_SHOWWINDOW: return defShowWindow(handle, wParam, lParam);
    case WM_WINDOWPOSCHANGED: return onWindowPositionChanged(window, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: return onNonClientButton(window, wParam, lParam);
    case WM_CANCELMODE: return onCancelMode(handle);
    case WM_SYSKEYDOWN: return onSystemKeyDown(window, wParam, lParam);
    case WM_SYSKEYUP: return onSystemKeyUp(window, wParam);
    case WM_SYSCHAR: return onSystemCharacter(window, wParam, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return onControlColour(message, reinterpret_cast<HDC>(wParam));
    case WM_SETREDRAW:
        window->redrawDisabled = wParam == 0;
        return 0;
    case WM_SETICON: return onSetIcon(window, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? window->iconBig : window->iconSmall);
    case WM_CHANGEUISTATE: onChangeUiState(window, wParam); return 0;
    case WM_UPDATEUISTATE: onUpdateUiState(window, wParam); return 0;
    case WM_QUERYUISTATE: return window->uiState;
    case WM_NOTIFYFORMAT: return NFR_UNICODE;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_VKEYTOITEM:
    // -1 tells the list box to carry out its own default action for the key.
    case WM_CHARTOITEM: return -1;
    default: return 0;
    }
}
