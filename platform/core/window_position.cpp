// Geometry: SetWindowPos and what it sends and repaints, deferred positions, enabling,
// window and client rectangles and coordinate mapping.
//
// Call flow:
//   SetWindowPos -> setWindowPosition
//     -> askPosition: WM_WINDOWPOSCHANGING
//     -> applyPosition: WM_NCCALCSIZE, rectangles, z-order, visibility, host move
//     -> tellPosition: invalidation, host show, WM_WINDOWPOSCHANGED (DefWindowProcW:
//        WM_SIZE, WM_MOVE), activation
// Invariants: window and client rectangles stay within +-coordinateLimit; a client
// rectangle lies inside its window rectangle's size.
#include "base/display.h"
#include "base/saturating.h"
#include "core/core_internal.h"
#include "win_system.h"

#include <algorithm>
#include <cassert>

namespace platform::core {

// Caps both sides in place at the system's largest track size. Only the upper bound is held here;
// negative sizes are raised to zero by holdSize before it calls this.
void limitHostWindowSize(int& width, int& height)
{
    width = std::min(width, GetSystemMetrics(SM_CXMAXTRACK));
    height = std::min(height, GetSystemMetrics(SM_CYMAXTRACK));
}

// Every other part of the change is switched off, so what remains is WM_NCCALCSIZE for the
// unchanged window rectangle and a repaint of frame and client. The window must not be null, and
// since handlers run inside, it may be gone when this returns.
void recalculateFrame(Window* window)
{
    setWindowPosition(window, nullptr, 0, 0, 0, 0,
                      SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false);
}

namespace {

// One SetWindowPos in its three phases: ask (the request made whole and offered to
// WM_WINDOWPOSCHANGING), apply (frame, rectangles, z-order, visibility, host window)
// and tell (repaints, the host's show, WM_WINDOWPOSCHANGED, activation).
struct PositionChange {
    // Kept beside the pointer because handlers may destroy the window; after each message the
    // pointer is fetched again from this handle.
    HWND handle = nullptr;
    // Handlers see this very struct in WM_WINDOWPOSCHANGING and through lppos in WM_NCCALCSIZE, so
    // its flags can change between the steps.
    WINDOWPOS position{};
    // In parent coordinates, copied before the first message.
    RECT oldWindow{};
    // Relative to the window's own top left corner, not to the parent; add oldWindow.left and top
    // to compare it with newClientInParent.
    RECT oldClient{};
    RECT newWindow{};
    RECT newClientInParent{};
    // The window's own WS_VISIBLE bit, whatever its ancestors' state.
    bool wasVisible = false;
    bool isVisible = false;
    bool sizeChanged = false;
    bool moved = false;
    bool clientSized = false;
    bool clientMoved = false;
    bool zOrderChanged = false;
};

// Brings a requested size into range: negative becomes zero, and a window with a host window is
// also capped at the largest track size. It runs again after WM_WINDOWPOSCHANGING, because the
// handler may write any size.
void holdSize(const Window* window, WINDOWPOS& position)
{
    if (position.cx < 0)
        position.cx = 0;
    if (position.cy < 0)
        position.cy = 0;
    if (hasHostWindow(window))
        limitHostWindowSize(position.cx, position.cy);
}

// Ask: SWP_NOSIZE/SWP_NOMOVE filled in or found true, the show bits that change
// nothing dropped, then WM_WINDOWPOSCHANGING. The window, or null once it is gone.
Window* askPosition(Window* window, PositionChange& change)
{
    WINDOWPOS& position = change.position;
    const RECT& oldWindow = change.oldWindow;
    // Unused fields are filled with the current geometry so that a handler reads true values
    // instead of whatever the caller passed along with the flag.
    if (position.flags & SWP_NOSIZE) {
        position.cx = oldWindow.right - oldWindow.left;
        position.cy = oldWindow.bottom - oldWindow.top;
    }
    if (position.flags & SWP_NOMOVE) {
        position.x = oldWindow.left;
        position.y = oldWindow.top;
    }
    holdSize(window, position);
    // A window at 10,20 to 110,70 asked for 100 by 50 gains SWP_NOSIZE here. The comparison comes
    // after holdSize, so a size that is only equal once limited counts as unchanged too.
    if (position.cx == oldWindow.right - oldWindow.left && position.cy == oldWindow.bottom - oldWindow.top)
        position.flags |= SWP_NOSIZE;
    if (position.x == oldWindow.left && position.y == oldWindow.top)
        position.flags |= SWP_NOMOVE;
    // From here on a show or hide bit stands for a real change, unless a WM_WINDOWPOSCHANGING
    // handler sets one again.
    if (change.wasVisible)
        position.flags &= ~SWP_SHOWWINDOW;
    else
        position.flags &= ~SWP_HIDEWINDOW;
    // No handler has run yet, so the pointer still holds and the size is already within range.
    if (position.flags & SWP_NOSENDCHANGING)
        return window;
    // The handler edits the request in place. SWP_NOSIZE and SWP_NOMOVE are not worked out again
    // afterwards, so a handler that writes a new size or place must also clear the matching flag,
    // or applyPosition keeps the old one.
    sendMessage(change.handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    window = lookupWindow(change.handle);
    if (window != nullptr)
        holdSize(window, position);
    return window;
}

// The new client rectangle in parent coordinates: WM_NCCALCSIZE's answer when the
// size or frame changed, else the old client moved along. Null once the window is gone.
Window* calculateClient(Window* window, PositionChange& change)
{
    // The answer when nobody needs to be asked: an old client of 2,2 to 98,48 in a window now at
    // 30,40 becomes 32,42 to 128,88.
    change.newClientInParent = offsetBy(change.oldClient, change.newWindow.left, change.newWindow.top);
    // Relies on applyPosition having set newWindow and sizeChanged first.
    if (!change.sizeChanged && !(change.position.flags & SWP_FRAMECHANGED))
        return window;
    NCCALCSIZE_PARAMS params{};
    // All three rectangles go out in parent coordinates. The handler overwrites the first with the
    // client rectangle; if it leaves it alone, the client fills the whole window.
    params.rgrc[0] = change.newWindow;
    params.rgrc[1] = change.oldWindow;
    params.rgrc[2] = offsetBy(change.oldClient, change.oldWindow.left, change.oldWindow.top);
    params.lppos = &change.position;
    sendMessage(change.handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    window = lookupWindow(change.handle);
    if (window == nullptr)
        return nullptr;
    RECT& client = change.newClientInParent;
    client = clampRect(params.rgrc[0]);
    // A frame thicker than the window can turn the answer inside out; it is collapsed to an empty
    // rectangle at its left or top edge so that widths and heights never go negative.
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    return window;
}

// Places the window after `after` among its siblings as SetWindowPos reads it; true
// when its place changed.
bool applyZOrder(Window* window, HWND after)
{
    // The sibling directly in front of the window's new place; null means the very front.
    Window* above = nullptr;
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        // The topmost state is changed before topOfBand is asked, so the answer fits the band the
        // window is moving to. For a child window all three values simply mean the front of its
        // siblings.
        if (isTopLevel(window) && after != HWND_TOP)
            setTopmost(window, after == HWND_TOPMOST);
        above = isTopLevel(window) ? topOfBand(window) : nullptr;
    } else if (after == HWND_BOTTOM) {
        // A window already last takes its own predecessor, which the test below reads as no
        // change. With siblings A, B, C, sending C to the bottom gives B and stops; sending A
        // gives C.
        above = window->parent->lastChild == window ? window->previous : window->parent->lastChild;
    } else {
        // A window with another parent, or the window itself, is no usable neighbour. Only the
        // z-order step is dropped; the rest of the position change goes on.
        above = lookupWindow(after);
        if (above == nullptr || above->parent != window->parent || above == window)
            return false;
    }
    if (window->previous == above)
        return false;
    placeBelow(window, above);
    return true;
}

// Apply: rectangles, z-order, visibility, the host window and its backing image.
// Null once the window is gone (its WM_NCCALCSIZE destroyed it).
Window* applyPosition(Window* window, PositionChange& change, bool fromHost)
{
    const WINDOWPOS& position = change.position;
    const RECT& oldWindow = change.oldWindow;
    // Read after WM_WINDOWPOSCHANGING, so the handler's flags decide. Edits made later through
    // lppos come too late for these two but still count for z-order and visibility, as position is
    // a reference.
    const bool keepPlace = (position.flags & SWP_NOMOVE) != 0;
    const bool keepSize = (position.flags & SWP_NOSIZE) != 0;
    change.newWindow = placedRect(keepPlace ? oldWindow.left : position.x, keepPlace ? oldWindow.top : position.y,
                                  keepSize ? oldWindow.right - oldWindow.left : position.cx,
                                  keepSize ? oldWindow.bottom - oldWindow.top : position.cy);
    const RECT& newWindow = change.newWindow;
    // Judged from the rectangles rather than the flags, since a request without SWP_NOSIZE can
    // still end at the old size.
    change.sizeChanged = (newWindow.right - newWindow.left != oldWindow.right - oldWindow.left) ||
                         (newWindow.bottom - newWindow.top != oldWindow.bottom - oldWindow.top);
    change.moved = newWindow.left != oldWindow.left || newWindow.top != oldWindow.top;
    // Runs before the window's own rectangles are written, so a WM_NCCALCSIZE handler that queries
    // the window still gets the old geometry.
    if ((window = calculateClient(window, change)) == nullptr)
        return nullptr;

    window->windowRect = newWindow;
    // Back from parent coordinates to the window's own: client left 32 in a window at 30 is stored
    // as 2.
    window->clientRect = clampRect(offsetBy(change.newClientInParent, -newWindow.left, -newWindow.top));
    assert(withinLimit(window->windowRect) && withinLimit(window->clientRect));
    const RECT& oldClient = change.oldClient;
    change.clientSized = (clientWidth(window) != oldClient.right - oldClient.left) ||
                         (clientHeight(window) != oldClient.bottom - oldClient.top);
    // Compared in parent coordinates, so this is true both when the window moves and when only its
    // frame thickness shifts the client origin.
    change.clientMoved = (change.newClientInParent.left != oldWindow.left + oldClient.left) ||
                         (change.newClientInParent.top != oldWindow.top + oldClient.top);
    // The desktop has no parent and so no siblings to be ordered among.
    if (!(position.flags & SWP_NOZORDER) && window->parent != nullptr)
        change.zOrderChanged = applyZOrder(window, position.hwndInsertAfter);

    if (position.flags & SWP_SHOWWINDOW)
        window->style |= WS_VISIBLE;
    if (position.flags & SWP_HIDEWINDOW)
        window->style &= ~WS_VISIBLE;
    // Read back from the style, so it is also right when neither bit was given.
    change.isVisible = (window->style & WS_VISIBLE) != 0;

    // With fromHost set, the host is not told, so a move that came from it is not sent back.
    if (hasHostWindow(window) && !fromHost) {
        if (Host* host = currentHost()) {
            if (change.moved || change.sizeChanged)
                host->moveWindow(change.handle, window->windowRect);
        }
    }
    // Not tied to fromHost: a resize coming from the host needs a backing image of the new size
    // just as much. It must follow the writing of windowRect.
    if (hasHostWindow(window) && change.sizeChanged)
        createSurface(window);
    return window;
}

// What the move uncovers in the parent, and what of the window itself is to be drawn anew.
void repaintAfterPosition(Window* window, const PositionChange& change)
{
    const UINT flags = change.position.flags;
    if (flags & SWP_NOREDRAW)
        return;
    // The parent shows through where a visible child used to be, so the old rectangle is the one
    // invalidated, also when the child has just been hidden.
    if (window->parent != nullptr && !isTopLevel(window) && change.wasVisible &&
        (change.moved || change.sizeChanged || !change.isVisible || change.zOrderChanged))
        invalidateInParent(window->parent, change.oldWindow);
    if (!change.isVisible)
        return;
    // A moved child is drawn anew with all its children. A top-level window that merely moves
    // reaches none of these branches and is not invalidated.
    if (change.moved && !isTopLevel(window)) {
        invalidateSubtree(window);
    } else if (!change.wasVisible || (change.sizeChanged && isTopLevel(window))) {
        invalidateSubtree(window);
    } else if (change.sizeChanged || (flags & SWP_FRAMECHANGED) || change.zOrderChanged) {
        // The class pointer may be null; such a window counts as having no redraw styles.
        UINT redrawStyle = window->windowClass != nullptr ? window->windowClass->style : 0;
        invalidateFrame(window);
        // In these cases the old client content cannot stay as it is, so the whole client is
        // invalidated, not just the part that grew.
        if (change.zOrderChanged || (redrawStyle & (CS_HREDRAW | CS_VREDRAW)) || (flags & SWP_FRAMECHANGED) ||
            change.clientMoved) {
            invalidate(window, nullptr, true, ChildMode::byStyle);
        } else {
            // Only what the larger client uncovers.
            const RECT& oldClient = change.oldClient;
            // Growing from 100 by 50 to 120 by 60 leaves the right strip and the bottom strip,
            // 2200 of 7200 pixels. A client that only shrank leaves nothing.
            Region uncovered(RECT{0, 0, clientWidth(window), clientHeight(window)});
            uncovered.subtract(RECT{0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top});
            for (const RECT& part : uncovered.rectangles())
                invalidate(window, &part, true, ChildMode::byStyle);
        }
    }
}

// Tell: repaints, the host's show or hide, WM_WINDOWPOSCHANGED, then what hiding or
// showing a top-level window does to activation.
void tellPosition(Window* window, const PositionChange& change, bool fromHost)
{
    const UINT flags = change.position.flags;
    // A copy carrying the final geometry, which may differ from what was asked after limiting.
    // What the handler writes into it does not reach the steps below.
    WINDOWPOS changed = change.position;
    changed.x = change.newWindow.left;
    changed.y = change.newWindow.top;
    changed.cx = change.newWindow.right - change.newWindow.left;
    changed.cy = change.newWindow.bottom - change.newWindow.top;
    // These two bits tell the receiver whether the client area itself changed, which the window's
    // size and place alone do not show.
    if (!change.clientSized)
        changed.flags |= SWP_NOCLIENTSIZE;
    if (!change.clientMoved)
        changed.flags |= SWP_NOCLIENTMOVE;

    // Done ahead of WM_WINDOWPOSCHANGED, whose handler may destroy the window.
    repaintAfterPosition(window, change);
    if (hasHostWindow(window) && !fromHost) {
        if (Host* host = currentHost()) {
            if (flags & SWP_SHOWWINDOW)
                host->showWindow(change.handle, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
            if (flags & SWP_HIDEWINDOW)
                host->showWindow(change.handle, SW_HIDE);
        }
    }

    sendMessage(change.handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    window = lookupWindow(change.handle);
    if (window == nullptr)
        return;
    if (change.wasVisible && !change.isVisible)
        onWindowHiding(window);
    // A plain move of a visible top-level window also activates it unless SWP_NOACTIVATE is given.
    // The active window is read after the message, so one the handler has already activated is not
    // activated twice.
    if (isTopLevel(window) && change.isVisible && !(flags & SWP_NOACTIVATE) && !window->messageOnly &&
        state().active != change.handle && hostKindOf(window) == HostWindowKind::topLevel)
        activateWindow(window, WA_ACTIVE, false);
}

} // namespace

// Runs the three phases without checking flags or neighbours; that is SetWindowPos's part. The
// window must not be null. False means it was destroyed before the change was finished; true does
// not promise it survived WM_WINDOWPOSCHANGED, so callers must look it up again by handle.
bool setWindowPosition(Window* window, HWND insertAfter, int x, int y, int width, int height, UINT flags,
                       bool fromHost)
{
    PositionChange change;
    change.handle = window->handle;
    change.position = WINDOWPOS{window->handle, insertAfter, x, y, width, height, flags};
    change.oldWindow = window->windowRect;
    change.oldClient = window->clientRect;
    change.wasVisible = (window->style & WS_VISIBLE) != 0;
    if ((window = askPosition(window, change)) == nullptr)
        return false;
    if ((window = applyPosition(window, change, fromHost)) == nullptr)
        return false;
    tellPosition(window, change, fromHost);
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

// Returns whether the window was disabled before, not whether the call worked; FALSE also stands
// for a bad handle or a wrong thread.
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
    // Already in the wanted state: enabling an enabled window compares true with true and returns
    // without sending WM_ENABLE.
    if ((enable != 0) == !wasDisabled)
        return wasDisabled;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        // The bit is set before focus and capture are taken away, so handlers running then already
        // see the window as disabled. Either may belong to a descendant, hence the subtree test.
        window->style |= WS_DISABLED;
        if (windowing.focus != nullptr && isDescendant(window, lookupWindow(windowing.focus)))
            setFocusTo(nullptr);
        if (windowing.capture != nullptr && isDescendant(window, lookupWindow(windowing.capture)))
            ReleaseCapture();
    }
    sendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Looks at the window's own bit only; a disabled parent does not make its child report disabled.
BOOL IsWindowEnabled(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    Window* window = lookupWindow(handle);
    return window != nullptr && !(window->style & WS_DISABLED);
}

// The null neighbour is ignored thanks to SWP_NOZORDER, and checks are left to SetWindowPos.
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
    // The neighbour matters only when the z-order is to change. Whether it is a sibling is decided
    // later in applyZOrder, which skips the reordering without an error.
    if (!(flags & SWP_NOZORDER) && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST && lookupWindow(insertAfter) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // With both bits given, showing wins.
    if ((flags & SWP_SHOWWINDOW) && (flags & SWP_HIDEWINDOW))
        flags &= ~SWP_HIDEWINDOW;
    // WM_SHOWWINDOW goes out only for a real change of visibility and before WM_WINDOWPOSCHANGING.
    // The handler may destroy the window, so the pointer is fetched again.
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

// The handle is only compared with the live batches and not dereferenced before it matches, so a
// made-up one gives null.
HDWP__* findBatch(HDWP handle)
{
    for (auto& batch : deferredBatches())
        if (batch.get() == handle)
            return batch.get();
    return nullptr;
}
} // namespace

// The count only reserves room; zero is fine and more entries may be added later. The state owns
// the batch, and the handle is its address, which stays the same when the list grows.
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

// Only the batch and the window are checked here; flags and neighbour are judged when
// EndDeferWindowPos applies the entry. A failed call leaves the batch with its earlier entries.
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
    // Entries are taken out and the batch removed before anything is applied, because SetWindowPos
    // runs handlers that may begin or end batches and so change the list. It also makes a second
    // call with this handle fail.
    std::vector<HDWP__::Entry> entries = std::move(batch->entries);
    auto& batches = deferredBatches();
    batches.erase(std::remove_if(batches.begin(), batches.end(),
                                 [positions](const auto& b) { return b.get() == positions; }),
                  batches.end());
    // Entries are applied one after another in the order they were added. A failure does not stop
    // the rest or undo the earlier ones; an empty batch gives TRUE.
    BOOL all = TRUE;
    for (const auto& entry : entries)
        if (!SetWindowPos(entry.window, entry.insertAfter, entry.x, entry.y, entry.width, entry.height, entry.flags))
            all = FALSE;
    return all;
}

// Without SWP_NOACTIVATE this also activates a visible top-level window.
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
    // Called for its side effects alone, since the result is dropped, so it must stand before the
    // rectangle is read.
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
    // windowRect is in parent coordinates, so it supplies only the size; the position comes from
    // the screen origin.
    POINT origin = windowOriginOnScreen(window);
    *rect = RECT{origin.x, origin.y, origin.x + (window->windowRect.right - window->windowRect.left),
                 origin.y + (window->windowRect.bottom - window->windowRect.top)};
    return TRUE;
}

// Grows the rectangle by the same edge on all four sides: with an edge of 2, 0,0 to 100,50 becomes
// -2,-2 to 102,52. The menu argument has no effect.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle)
{
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A stand-alone window carrying just the two styles, so the edge comes from the same edgeWidth
    // used for real windows.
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
    // The sum stops at the limit of the range instead of overflowing for extreme points.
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

// A null window stands for the screen, with origin 0,0. From a client origin of 100,50 to one of
// 30,20 the offset is 70,30, so point 5,5 becomes 75,35. Both windows are checked before any point
// is touched.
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
    // Zero is also the honest result when both origins coincide; the cleared error lets a caller
    // tell that from a failure.
    SetLastError(ERROR_SUCCESS);
    // Horizontal offset in the low word, vertical in the high word, each cut to 16 bits: -1 is
    // returned as 0xFFFF. The points themselves were moved by the full offsets.
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}
