// Geometry: SetWindowPos and what it sends and repaints, deferred positions, enabling,
// window and client rectangles and coordinate mapping.
//
// Call flow:
//   SetWindowPos -> setWindowPosition -> WM_WINDOWPOSCHANGING -> WM_NCCALCSIZE
//     -> WM_WINDOWPOSCHANGED (DefWindowProcW: WM_SIZE, WM_MOVE) -> invalidation, host
// Invariants: window and client rectangles stay within +-coordinateLimit; a client
// rectangle lies inside its window rectangle's size.
#include "base/display.h"
#include "base/saturating.h"
#include "core/core_internal.h"
#include "win_system.h"

#include <algorithm>
#include <cassert>

namespace platform::core {

void limitHostWindowSize(int& width, int& height)
{
    width = std::min(width, GetSystemMetrics(SM_CXMAXTRACK));
    height = std::min(height, GetSystemMetrics(SM_CYMAXTRACK));
}

void recalculateFrame(Window* window)
{
    setWindowPosition(window, nullptr, 0, 0, 0, 0,
                      SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false);
}

bool setWindowPosition(Window* window, HWND insertAfter, int x, int y, int width, int height, UINT flags,
                       bool fromHost)
{
    State& windowing = state();
    HWND handle = window->handle;
    const RECT oldWindow = window->windowRect;
    const RECT oldClient = window->clientRect;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;

    WINDOWPOS position{handle, insertAfter, x, y, width, height, flags};
    if (flags & SWP_NOSIZE) {
        position.cx = oldWindow.right - oldWindow.left;
        position.cy = oldWindow.bottom - oldWindow.top;
    }
    if (flags & SWP_NOMOVE) {
        position.x = oldWindow.left;
        position.y = oldWindow.top;
    }
    if (position.cx < 0)
        position.cx = 0;
    if (position.cy < 0)
        position.cy = 0;
    if (hasHostWindow(window))
        limitHostWindowSize(position.cx, position.cy);
    if (position.cx == oldWindow.right - oldWindow.left && position.cy == oldWindow.bottom - oldWindow.top)
        position.flags |= SWP_NOSIZE;
    if (position.x == oldWindow.left && position.y == oldWindow.top)
        position.flags |= SWP_NOMOVE;
    if (wasVisible)
        position.flags &= ~SWP_SHOWWINDOW;
    else
        position.flags &= ~SWP_HIDEWINDOW;

    if (!(position.flags & SWP_NOSENDCHANGING)) {
        sendMessage(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
        window = lookupWindow(handle);
        if (window == nullptr)
            return false;
        if (position.cx < 0)
            position.cx = 0;
        if (position.cy < 0)
            position.cy = 0;
        if (hasHostWindow(window))
            limitHostWindowSize(position.cx, position.cy);
    }

    const bool keepPlace = (position.flags & SWP_NOMOVE) != 0;
    const bool keepSize = (position.flags & SWP_NOSIZE) != 0;
    const RECT newWindow = placedRect(keepPlace ? oldWindow.left : position.x, keepPlace ? oldWindow.top : position.y,
                                      keepSize ? oldWindow.right - oldWindow.left : position.cx,
                                      keepSize ? oldWindow.bottom - oldWindow.top : position.cy);
    const bool sizeChanged = (newWindow.right - newWindow.left != oldWindow.right - oldWindow.left) ||
                             (newWindow.bottom - newWindow.top != oldWindow.bottom - oldWindow.top);
    const bool moved = newWindow.left != oldWindow.left || newWindow.top != oldWindow.top;

    RECT newClientInParent = offsetBy(oldClient, newWindow.left, newWindow.top);
    if (sizeChanged || (position.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = offsetBy(oldClient, oldWindow.left, oldWindow.top);
        params.lppos = &position;
        sendMessage(handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        window = lookupWindow(handle);
        if (window == nullptr)
            return false;
        newClientInParent = clampRect(params.rgrc[0]);
        if (newClientInParent.right < newClientInParent.left)
            newClientInParent.right = newClientInParent.left;
        if (newClientInParent.bottom < newClientInParent.top)
            newClientInParent.bottom = newClientInParent.top;
    }

    window->windowRect = newWindow;
    window->clientRect = clampRect(offsetBy(newClientInParent, -newWindow.left, -newWindow.top));
    assert(withinLimit(window->windowRect) && withinLimit(window->clientRect));
    const bool clientSized = (clientWidth(window) != oldClient.right - oldClient.left) ||
                             (clientHeight(window) != oldClient.bottom - oldClient.top);
    const bool clientMoved = (newClientInParent.left != oldWindow.left + oldClient.left) ||
                             (newClientInParent.top != oldWindow.top + oldClient.top);

    bool zOrderChanged = false;
    if (!(position.flags & SWP_NOZORDER) && window->parent != nullptr) {
        Window* above = nullptr;
        HWND after = position.hwndInsertAfter;
        bool place = true;
        if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
            if (isTopLevel(window) && after != HWND_TOP)
                setTopmost(window, after == HWND_TOPMOST);
            above = isTopLevel(window) ? topOfBand(window) : nullptr;
        } else if (after == HWND_BOTTOM) {
            above = window->parent->lastChild == window ? window->previous : window->parent->lastChild;
        } else {
            above = lookupWindow(after);
            if (above == nullptr || above->parent != window->parent || above == window)
                place = false;
        }
        if (place && window->previous != above) {
            placeBelow(window, above);
            zOrderChanged = true;
        }
    }

    if (position.flags & SWP_SHOWWINDOW)
        window->style |= WS_VISIBLE;
    if (position.flags & SWP_HIDEWINDOW)
        window->style &= ~WS_VISIBLE;
    const bool isVisible = (window->style & WS_VISIBLE) != 0;

    if (hasHostWindow(window) && !fromHost) {
        if (Host* host = currentHost()) {
            if (moved || sizeChanged)
                host->moveWindow(handle, window->windowRect);
        }
    }
    if (hasHostWindow(window) && sizeChanged)
        createSurface(window);

    WINDOWPOS changed = position;
    changed.x = newWindow.left;
    changed.y = newWindow.top;
    changed.cx = newWindow.right - newWindow.left;
    changed.cy = newWindow.bottom - newWindow.top;
    if (!clientSized)
        changed.flags |= SWP_NOCLIENTSIZE;
    if (!clientMoved)
        changed.flags |= SWP_NOCLIENTMOVE;

    // Pixels: what the window uncovers in its parent, and the window itself.
    if (!(position.flags & SWP_NOREDRAW) && window->parent != nullptr && !isTopLevel(window)) {
        if (wasVisible && (moved || sizeChanged || !isVisible || zOrderChanged)) {
            if (Window* parent = window->parent)
                invalidateInParent(parent, oldWindow);
        }
    }
    if (isVisible && !(position.flags & SWP_NOREDRAW)) {
        if (moved && !isTopLevel(window))
            invalidateSubtree(window);
        else if (!wasVisible || (sizeChanged && isTopLevel(window)))
            invalidateSubtree(window);
        else if (sizeChanged || (position.flags & SWP_FRAMECHANGED) || zOrderChanged) {
            UINT redrawStyle = window->windowClass != nullptr ? window->windowClass->style : 0;
            invalidateFrame(window);
            if (zOrderChanged || (redrawStyle & (CS_HREDRAW | CS_VREDRAW)) || (position.flags & SWP_FRAMECHANGED) ||
                clientMoved)
                invalidate(window, nullptr, true, ChildMode::byStyle);
            else {
                // Only what the larger client uncovers.
                Region uncovered(RECT{0, 0, clientWidth(window), clientHeight(window)});
                uncovered.subtract(RECT{0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top});
                for (const RECT& part : uncovered.rectangles())
                    invalidate(window, &part, true, ChildMode::byStyle);
            }
        }
    }

    if (hasHostWindow(window) && !fromHost) {
        if (Host* host = currentHost()) {
            if (position.flags & SWP_SHOWWINDOW)
                host->showWindow(handle, (position.flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
            if (position.flags & SWP_HIDEWINDOW)
                host->showWindow(handle, SW_HIDE);
        }
    }

    sendMessage(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    window = lookupWindow(handle);
    if (window == nullptr)
        return true;

    if (wasVisible && !isVisible)
        onWindowHiding(window);
    if (isTopLevel(window) && isVisible && !(position.flags & SWP_NOACTIVATE) && !window->messageOnly &&
        windowing.active != handle && hostKindOf(window) == HostWindowKind::topLevel)
        activateWindow(window, WA_ACTIVE, false);
    return true;
}

} // namespace platform::core

using namespace platform;
using namespace platform::core;

BOOL IsWindowVisible(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    Window* window = lookupWindow(handle);
    return window != nullptr && isVisibleChain(window);
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    State& windowing = state();
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    const BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
    if ((enable != 0) == !wasDisabled)
        return wasDisabled;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
        if (windowing.focus != nullptr && isDescendant(window, lookupWindow(windowing.focus)))
            setFocusTo(nullptr);
        if (windowing.capture != nullptr && isDescendant(window, lookupWindow(windowing.capture)))
            ReleaseCapture();
    }
    sendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    Window* window = lookupWindow(handle);
    return window != nullptr && !(window->style & WS_DISABLED);
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!repaint)
        flags |= SWP_NOREDRAW;
    return SetWindowPos(handle, nullptr, x, y, width, height, flags);
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr || window == state().desktop)
        return FALSE;
    constexpr UINT known = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE |
                           SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                           SWP_NOSENDCHANGING | SWP_DEFERERASE | SWP_ASYNCWINDOWPOS;
    if (flags & ~known) {
        SetLastError(ERROR_INVALID_FLAGS);
        return FALSE;
    }
    if (!(flags & SWP_NOZORDER) && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST && lookupWindow(insertAfter) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if ((flags & SWP_SHOWWINDOW) && (flags & SWP_HIDEWINDOW))
        flags &= ~SWP_HIDEWINDOW;
    if ((flags & SWP_SHOWWINDOW) && !(window->style & WS_VISIBLE)) {
        sendMessage(handle, WM_SHOWWINDOW, TRUE, 0);
        if ((window = lookupWindow(handle)) == nullptr)
            return FALSE;
    } else if ((flags & SWP_HIDEWINDOW) && (window->style & WS_VISIBLE)) {
        sendMessage(handle, WM_SHOWWINDOW, FALSE, 0);
        if ((window = lookupWindow(handle)) == nullptr)
            return FALSE;
    }
    return setWindowPosition(window, insertAfter, x, y, width, height, flags, false) ? TRUE : FALSE;
}

namespace {
std::vector<std::unique_ptr<HDWP__>>& deferredBatches() { return state().deferredBatches; }

HDWP__* findBatch(HDWP handle)
{
    for (auto& batch : deferredBatches())
        if (batch.get() == handle)
            return batch.get();
    return nullptr;
}
} // namespace

HDWP BeginDeferWindowPos(int count)
{
    if (!onUiThread())
        return nullptr;
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto batch = std::make_unique<HDWP__>();
    batch->entries.reserve(static_cast<std::size_t>(count));
    HDWP handle = batch.get();
    deferredBatches().push_back(std::move(batch));
    return handle;
}

HDWP DeferWindowPos(HDWP positions, HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    if (!onUiThread())
        return nullptr;
    HDWP__* batch = findBatch(positions);
    if (batch == nullptr) {
        SetLastError(ERROR_INVALID_DWP_HANDLE);
        return nullptr;
    }
    if (findWindow(handle) == nullptr)
        return nullptr;
    batch->entries.push_back(HDWP__::Entry{handle, insertAfter, x, y, width, height, flags});
    return positions;
}

BOOL EndDeferWindowPos(HDWP positions)
{
    if (!onUiThread())
        return FALSE;
    HDWP__* batch = findBatch(positions);
    if (batch == nullptr) {
        SetLastError(ERROR_INVALID_DWP_HANDLE);
        return FALSE;
    }
    std::vector<HDWP__::Entry> entries = std::move(batch->entries);
    auto& batches = deferredBatches();
    batches.erase(std::remove_if(batches.begin(), batches.end(),
                                 [positions](const auto& b) { return b.get() == positions; }),
                  batches.end());
    BOOL all = TRUE;
    for (const auto& entry : entries)
        if (!SetWindowPos(entry.window, entry.insertAfter, entry.x, entry.y, entry.width, entry.height, entry.flags))
            all = FALSE;
    return all;
}

BOOL BringWindowToTop(HWND handle)
{
    return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetClientRect(HWND handle, LPRECT rect)
{
    if (!onUiThread())
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr || rect == nullptr)
        return FALSE;
    if (window == state().desktop)
        GetDesktopWindow();
    *rect = RECT{0, 0, clientWidth(window), clientHeight(window)};
    return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect)
{
    if (!onUiThread())
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr || rect == nullptr)
        return FALSE;
    if (window == state().desktop)
        GetDesktopWindow();
    POINT origin = windowOriginOnScreen(window);
    *rect = RECT{origin.x, origin.y, origin.x + (window->windowRect.right - window->windowRect.left),
                 origin.y + (window->windowRect.bottom - window->windowRect.top)};
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle)
{
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    const int edge = edgeWidth(&probe);
    return InflateRect(rect, edge, edge);
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL ClientToScreen(HWND handle, LPPOINT point)
{
    if (!onUiThread())
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr || point == nullptr)
        return FALSE;
    POINT origin = clientOriginOnScreen(window);
    point->x = saturatedSum(point->x, origin.x);
    point->y = saturatedSum(point->y, origin.y);
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point)
{
    if (!onUiThread())
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr || point == nullptr)
        return FALSE;
    POINT origin = clientOriginOnScreen(window);
    point->x = saturatedDifference(point->x, origin.x);
    point->y = saturatedDifference(point->y, origin.y);
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    if (!onUiThread())
        return 0;
    POINT fromOrigin{0, 0};
    POINT toOrigin{0, 0};
    if (from != nullptr) {
        Window* window = findWindow(from);
        if (window == nullptr)
            return 0;
        fromOrigin = clientOriginOnScreen(window);
    }
    if (to != nullptr) {
        Window* window = findWindow(to);
        if (window == nullptr)
            return 0;
        toOrigin = clientOriginOnScreen(window);
    }
    int dx = fromOrigin.x - toOrigin.x;
    int dy = fromOrigin.y - toOrigin.y;
    if (points != nullptr)
        for (UINT i = 0; i < count; ++i) {
            points[i].x = saturatedSum(points[i].x, dx);
            points[i].y = saturatedSum(points[i].y, dy);
        }
    SetLastError(ERROR_SUCCESS);
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}
