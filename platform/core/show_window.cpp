// ShowWindow and the placement of top-level windows: normal, minimised (WS_MINIMIZE) and
// maximised (WS_MAXIMIZE), whether the program asks (ShowWindow) or the user does through
// the host (HostEvents::resized with SIZE_*). IsIconic, IsZoomed, GetWindowPlacement.
// What must hold: the style bits are the one record of the placement; each change of
// placement sends WM_SIZE with its SIZE_* type, once; the normal rectangle is kept
// while the window is minimised or maximised and restored from; owned windows are hidden
// while their owner is minimised (WM_SHOWWINDOW with SW_PARENTCLOSING, SW_PARENTOPENING),
// and only those the minimise hid come back with the restore.
//
// Call flow:
//   ShowWindow -> showRequestOf -> WM_SHOWWINDOW -> [placeWindow while hidden]
//     -> setWindowPosition (show/hide) -> [placeWindow -> host->showWindow(SW_*)
//     -> setWindowPosition (rectangle) -> WM_SIZE]
//   HostEvents::resized -> placeWindow(fromHost) -> setWindowPosition -> WM_SIZE
//   placeWindow -> [hideOwnedWindows before a minimise, showOwnedWindows after a restore]
//     -> WM_SHOWWINDOW(SW_PARENT*) -> DefWindowProcW -> defShowWindow -> ShowWindow
#include "base/display.h"
#include "base/saturating.h"
#include "core/core_internal.h"
#include "win_system.h"

#include <algorithm>

namespace platform::core {

namespace {

struct ShowRequest {
    Placement target;
    bool activate = false;   // make it the active window
    bool deactivate = false; // hand activation on to another window (SW_MINIMIZE)
};

Placement restoredPlacement(const Window* window)
{
    return placementOf(window) == Placement::minimized && window->restoreToMaximized ? Placement::maximized
                                                                                      : Placement::normal;
}

ShowRequest showRequestOf(const Window* window, int command)
{
    const Placement current = placementOf(window);
    switch (command) {
    case SW_SHOWNORMAL:
    case SW_RESTORE: return ShowRequest{restoredPlacement(window), true, false};
    case SW_SHOWNOACTIVATE: return ShowRequest{restoredPlacement(window), false, false};
    case SW_SHOWMINIMIZED: return ShowRequest{Placement::minimized, true, false};
    case SW_SHOWMAXIMIZED: return ShowRequest{Placement::maximized, true, false};
    case SW_SHOW: return ShowRequest{current, true, false};
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE: return ShowRequest{Placement::minimized, false, true};
    case SW_SHOWMINNOACTIVE: return ShowRequest{Placement::minimized, false, false};
    default: return ShowRequest{current, false, false}; // SW_HIDE, SW_SHOWNA
    }
}

// Sets the style bits of `target`, remembering the rectangle to restore to.
void setPlacementStyle(Window* window, Placement target)
{
    const Placement current = placementOf(window);
    if (current == Placement::normal && target != Placement::normal)
        window->normalRect = window->windowRect;
    if (target == Placement::minimized && current != Placement::minimized)
        window->restoreToMaximized = current == Placement::maximized;
    window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (target == Placement::minimized)
        window->style |= WS_MINIMIZE;
    else if (target == Placement::maximized)
        window->style |= WS_MAXIMIZE;
}

// What the host is asked to do: iconify, maximise or restore its window.
int hostCommandOf(Placement target)
{
    switch (target) {
    case Placement::minimized: return SW_MINIMIZE;
    case Placement::maximized: return SW_MAXIMIZE;
    default: return SW_RESTORE;
    }
}

// The visible top-level windows `owner` owns (or those the minimise hid), taken before any
// message is sent, since a procedure may create or destroy windows meanwhile.
std::vector<HWND> ownedWindowsOf(HWND owner, bool hiddenWithOwner)
{
    std::vector<HWND> owned;
    for (Window* top = state().desktop->firstChild; top != nullptr; top = top->next)
        if (top->owner != nullptr && top->owner->handle == owner &&
            (hiddenWithOwner ? top->hiddenWithOwner && !(top->style & WS_VISIBLE) : (top->style & WS_VISIBLE) != 0))
            owned.push_back(top->handle);
    return owned;
}

void hideOwnedWindows(HWND owner)
{
    for (HWND handle : ownedWindowsOf(owner, false)) {
        Window* window = lookupWindow(handle);
        if (window == nullptr)
            continue;
        window->hiddenWithOwner = true;
        sendMessage(handle, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
        // A procedure that keeps its window on screen keeps it out of the restore too.
        if ((window = lookupWindow(handle)) != nullptr && (window->style & WS_VISIBLE))
            window->hiddenWithOwner = false;
    }
}

void showOwnedWindows(HWND owner)
{
    for (HWND handle : ownedWindowsOf(owner, true)) {
        Window* window = lookupWindow(handle);
        if (window == nullptr)
            continue;
        window->hiddenWithOwner = false;
        sendMessage(handle, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
    }
}

// Where a maximised window goes: by WM_GETMINMAXINFO's defaults its own frame lies
// outside the work area by the frame's widths, so that what is inside the frame fills
// the work area; the window may answer otherwise. (Caption and sizing border belong to
// the window manager here: the frame is what lies around the client, edgeWidth.) Null
// when the window was destroyed meanwhile.
bool maximizedRect(Window*& window, RECT& rect)
{
    const HWND handle = window->handle;
    const RECT work = workAreaRect();
    const int frame = edgeWidth(window);
    RECT screen = screenRect();
    MINMAXINFO limits{};
    limits.ptMaxSize = POINT{saturatedSum(work.right - work.left, 2 * frame),
                             saturatedSum(work.bottom - work.top, 2 * frame)};
    limits.ptMaxPosition = POINT{saturatedDifference(work.left, frame), saturatedDifference(work.top, frame)};
    limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    limits.ptMaxTrackSize = POINT{screen.right - screen.left, screen.bottom - screen.top};
    sendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    if ((window = lookupWindow(handle)) == nullptr)
        return false;
    rect = RECT{limits.ptMaxPosition.x, limits.ptMaxPosition.y,
                saturatedSum(limits.ptMaxPosition.x, std::max(0, limits.ptMaxSize.x)),
                saturatedSum(limits.ptMaxPosition.y, std::max(0, limits.ptMaxSize.y))};
    return true;
}

} // namespace

Placement placementOf(const Window* window)
{
    if (window->style & WS_MINIMIZE)
        return Placement::minimized;
    if (window->style & WS_MAXIMIZE)
        return Placement::maximized;
    return Placement::normal;
}

DWORD sizeType(const Window* window)
{
    switch (placementOf(window)) {
    case Placement::minimized: return SIZE_MINIMIZED;
    case Placement::maximized: return SIZE_MAXIMIZED;
    default: return SIZE_RESTORED;
    }
}

void sendSize(Window* window)
{
    sendMessage(window->handle, WM_SIZE, sizeType(window),
                MAKELPARAM(static_cast<WORD>(clientWidth(window)), static_cast<WORD>(clientHeight(window))));
}

void placeWindow(Window* window, Placement target, bool fromHost, const RECT* hostRect)
{
    const HWND handle = window->handle;
    const Placement before = placementOf(window);
    if (target == Placement::minimized && before != Placement::minimized && !window->messageOnly) {
        hideOwnedWindows(handle);
        if ((window = lookupWindow(handle)) == nullptr)
            return;
    }
    const RECT restoreTo = window->normalRect;
    setPlacementStyle(window, target);
    // For a hidden window this is a placement alone: the host keeps it off screen and maps
    // it in this placement when it is shown.
    if (!fromHost && before != target && !window->messageOnly)
        if (Host* host = currentHost())
            host->showWindow(handle, hostCommandOf(target));

    RECT rect = window->windowRect; // minimised windows keep theirs: the host iconifies them
    // A window the window manager maximised takes the rectangle it was given, unchanged.
    if (hostRect != nullptr)
        rect = *hostRect;
    else if (target == Placement::maximized) {
        if (!maximizedRect(window, rect))
            return;
    } else if (target == Placement::normal && before != Placement::normal)
        rect = restoreTo;
    const int oldWidth = clientWidth(window);
    const int oldHeight = clientHeight(window);
    setWindowPosition(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      SWP_NOZORDER | SWP_NOACTIVATE, fromHost);
    if ((window = lookupWindow(handle)) == nullptr || before == target)
        return;
    // A change of placement is news even when the client keeps its size.
    if (clientWidth(window) == oldWidth && clientHeight(window) == oldHeight) {
        sendSize(window);
        if (lookupWindow(handle) == nullptr)
            return;
    }
    if (before == Placement::minimized)
        showOwnedWindows(handle);
}

LRESULT defShowWindow(HWND handle, WPARAM show, LPARAM status)
{
    Window* window = lookupWindow(handle);
    if (window == nullptr || window->owner == nullptr || (status != SW_PARENTCLOSING && status != SW_PARENTOPENING))
        return 0;
    if ((show != FALSE) != ((window->style & WS_VISIBLE) != 0))
        ShowWindow(handle, show != FALSE ? SW_SHOWNOACTIVATE : SW_HIDE);
    return 0;
}

} // namespace platform::core

using namespace platform;
using namespace platform::core;

BOOL ShowWindow(HWND handle, int command)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    State& windowing = state();
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    if (command < SW_HIDE || command > SW_FORCEMINIMIZE) {
        SetLastError(ERROR_INVALID_SHOWWIN_COMMAND);
        return FALSE;
    }
    if (command == SW_SHOWDEFAULT) {
        command = SW_SHOWNORMAL;
        if (windowing.startupShowCommand >= 0 && isTopLevel(window)) {
            command = windowing.startupShowCommand;
            windowing.startupShowCommand = -1;
            if (command == SW_SHOWDEFAULT)
                command = SW_SHOWNORMAL;
        }
    }
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    ShowRequest request = showRequestOf(window, command);
    if (!isTopLevel(window) || window->messageOnly)
        request = ShowRequest{placementOf(window), false, false}; // child windows are never minimised or maximised

    if (show != wasVisible) {
        sendMessage(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if ((window = lookupWindow(handle)) == nullptr)
            return wasVisible;
        // Placed before it shows, so the host maps it minimised or maximised, never restored first.
        if (show && request.target != placementOf(window)) {
            placeWindow(window, request.target, false);
            if ((window = lookupWindow(handle)) == nullptr)
                return wasVisible;
        }
        UINT flags = SWP_NOMOVE | SWP_NOSIZE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
        if (!request.activate)
            flags |= SWP_NOACTIVATE | SWP_NOZORDER;
        setWindowPosition(window, HWND_TOP, 0, 0, 0, 0, flags, false);
        if ((window = lookupWindow(handle)) == nullptr)
            return wasVisible;
    } else if (show && request.activate && windowing.active != handle) {
        activateWindow(window, WA_ACTIVE, false);
        if ((window = lookupWindow(handle)) == nullptr)
            return wasVisible;
    }
    if (request.target != placementOf(window)) {
        placeWindow(window, request.target, false);
        if ((window = lookupWindow(handle)) == nullptr)
            return wasVisible;
    }
    if (request.deactivate && windowing.active == handle)
        onWindowHiding(window); // a minimised window hands activation on
    return wasVisible;
}

BOOL IsIconic(HWND handle)
{
    Window* window = onUiThread() ? lookupWindow(handle) : nullptr;
    return window != nullptr && placementOf(window) == Placement::minimized;
}

BOOL IsZoomed(HWND handle)
{
    Window* window = onUiThread() ? lookupWindow(handle) : nullptr;
    return window != nullptr && placementOf(window) == Placement::maximized;
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement)
{
    if (!onUiThread())
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr || placement == nullptr)
        return FALSE;
    const Placement current = placementOf(window);
    placement->flags = current == Placement::minimized && window->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    placement->showCmd = current == Placement::minimized   ? SW_SHOWMINIMIZED
                         : current == Placement::maximized ? SW_SHOWMAXIMIZED
                         : (window->style & WS_VISIBLE)    ? SW_SHOWNORMAL
                                                           : SW_HIDE;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = current == Placement::normal ? window->windowRect : window->normalRect;
    return TRUE;
}
