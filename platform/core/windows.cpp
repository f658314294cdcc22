// The window tree: creation with its message sequence, destruction, the tree and
// z-order, window data (longs, text, properties, menu), visibility, enabling and
// geometry (SetWindowPos and its messages, coordinate mapping).
//
// Call flow:
//   CreateWindowExW -> [WM_GETMINMAXINFO] -> WM_NCCREATE -> WM_NCCALCSIZE -> WM_CREATE
//     -> WM_SIZE, WM_MOVE -> WM_PARENTNOTIFY (ancestors) -> ShowWindow when WS_VISIBLE
//   DestroyWindow -> owned windows -> hide -> WM_PARENTNOTIFY -> WM_DESTROY (preorder)
//     -> WM_NCDESTROY (postorder) -> handle freed
//   SetWindowPos -> setWindowPosition -> WM_WINDOWPOSCHANGING -> WM_NCCALCSIZE
//     -> WM_WINDOWPOSCHANGED (DefWindowProcW: WM_SIZE, WM_MOVE) -> invalidation, host
//
// Invariants: children are linked topmost first; a window's rectangles are kept in
// its parent's client coordinates; only windows in the handle table are reachable.
#include "base/display.h"
#include "core/core_internal.h"
#include "core/menu_services.h"

#include "base/saturating.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace platform::core {

namespace {

RECT screenRectangle() { return screenRect(); }
RECT workAreaRectangle() { return workAreaRect(); }

// The child's old links are overwritten, not followed, so it must be detached already. New
// top-level windows and windows moved by SetParent enter at the front; createWindow adds children
// at the back, so the first child created stays in front of later ones.
void linkChild(Window* parent, Window* child, bool atTop)
{
    child->parent = parent;
    if (atTop) {
        child->previous = nullptr;
        child->next = parent->firstChild;
        if (parent->firstChild != nullptr)
            parent->firstChild->previous = child;
        else
            parent->lastChild = child;
        parent->firstChild = child;
    } else {
        child->next = nullptr;
        child->previous = parent->lastChild;
        if (parent->lastChild != nullptr)
            parent->lastChild->next = child;
        else
            parent->firstChild = child;
        parent->lastChild = child;
    }
}

// Each side has one pointer to repair: the neighbour's link, or the parent's firstChild or
// lastChild where no neighbour exists. For an only child both ends become null, and a detached
// child is left alone.
void unlinkChild(Window* child)
{
    Window* parent = child->parent;
    if (parent == nullptr)
        return;
    if (child->previous != nullptr)
        child->previous->next = child->next;
    else
        parent->firstChild = child->next;
    if (child->next != nullptr)
        child->next->previous = child->previous;
    else
        parent->lastChild = child->previous;
    child->next = child->previous = nullptr;
    child->parent = nullptr;
}

// Places `child` just below `above` among its siblings (null: topmost).
void placeBelow(Window* child, Window* above)
{
    Window* parent = child->parent;
    unlinkChild(child);
    if (above == nullptr || above->parent != parent) {
        linkChild(parent, child, true);
        return;
    }
    child->parent = parent;
    child->previous = above;
    child->next = above->next;
    if (above->next != nullptr)
        above->next->previous = child;
    else
        parent->lastChild = child;
    above->next = child;
}

HostWindowKind hostKindOf(const Window* window)
{
    if ((window->style & WS_POPUP) && (window->style & WS_CAPTION) != WS_CAPTION)
        return HostWindowKind::popup;
    return HostWindowKind::topLevel;
}

// Children and message-only windows get neither a host window nor a surface here. The answer
// depends on the parent link, so it has to be asked before unlinkChild.
bool hasHostWindow(const Window* window) { return isTopLevel(window) && !window->messageOnly; }

// For a window P with children A and B, where A holds a1, the order is P, A, a1, B. destroyWindow
// sends WM_DESTROY in this order, so a parent hears of it before its children do.
void collectPreorder(Window* window, std::vector<HWND>& out)
{
    out.push_back(window->handle);
    for (Window* child = window->firstChild; child != nullptr; child = child->next)
        collectPreorder(child, out);
}

// The same tree gives a1, A, B, P, so children are finished and unlinked before their parent's
// turn.
void collectPostorder(Window* window, std::vector<HWND>& out)
{
    for (Window* child = window->firstChild; child != nullptr; child = child->next)
        collectPostorder(child, out);
    out.push_back(window->handle);
}

// Tells the ancestors one by one, nearest first, with the handle and id of the window the event
// began at. The climb ends at a window without WS_CHILD, with WS_EX_NOPARENTNOTIFY or directly
// under a root.
void sendParentNotify(Window* child, WORD event)
{
    HWND handle = child->handle;
    UINT_PTR id = child->id;
    Window* walker = child;
    while (walker != nullptr && (walker->style & WS_CHILD) && !(walker->exStyle & WS_EX_NOPARENTNOTIFY)) {
        Window* parent = walker->parent;
        if (parent == nullptr || isTopLevel(walker) || parent == state().desktop)
            break;
        // The low word carries the event, the high word the low 16 bits of the id: id 0x10007
        // arrives as 7.
        sendMessage(parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(id)),
                    reinterpret_cast<LPARAM>(handle));
        // A handler may destroy the parent; the lookup then gives null and the climb stops.
        walker = lookupWindow(parent->handle);
    }
}

// Frees one window whose WM_NCDESTROY has been sent.
void finishWindow(Window* window)
{
    State& s = state();
    // A window created during its parent's destruction is destroyed now.
    while (window->firstChild != nullptr)
        DestroyWindow(window->firstChild->handle);
    removeTimersOf(window->handle);
    removeMessagesOf(window->handle);
    removeFromPaintList(window);
    forgetWindowDCs(window);
    if (s.focus == window->handle)
        s.focus = nullptr;
    if (s.active == window->handle)
        s.active = nullptr;
    if (s.capture == window->handle)
        releaseCaptureInternal();
    if (s.mouseTracking.window == window->handle)
        s.mouseTracking = {};
    if (s.lastClick.window == window->handle)
        s.lastClick.valid = false;
    cancelScrollTracking(window->handle);
    // Owned windows whose owner is gone keep no dangling owner.
    for (Window* top = s.desktop->firstChild; top != nullptr; top = top->next)
        if (top->owner == window)
            top->owner = nullptr;
    // Has to come before unlinkChild, since hasHostWindow reads the parent link; asked afterwards,
    // it would leave the host window behind.
    if (hasHostWindow(window)) {
        if (Host* host = currentHost())
            host->destroyWindow(window->handle);
    }
    releaseSurface(window);
    unlinkChild(window);
    if (window->windowClass != nullptr)
        --window->windowClass->windowCount;
    // From here on lookupWindow no longer finds the handle, which is how callers up the stack
    // learn that the window is gone.
    s.windows.remove(window->handle);
    // The object goes to the graveyard instead of being deleted at this point, as frames further
    // up may still hold the pointer; sendParentNotify, for one, reads parent->handle after
    // sending.
    s.graveyard.emplace_back(window);
}

// Cascades new windows by 26 pixels to the right and down from the work area's corner, wrapping
// after eight: the first is at offset 0, the third at 52, the eighth at 182 and the ninth at 0
// again.
POINT defaultTopLevelPosition()
{
    State& s = state();
    RECT work = workAreaRectangle();
    int step = 26 * (s.cascadeIndex++ % 8);
    return POINT{work.left + step, work.top + step};
}

} // namespace

bool isTopLevel(const Window* window)
{
    const State& s = state();
    return window->parent == s.desktop || window->parent == s.messageRoot;
}

// createWindow and SetWindowLongPtrW pass owners through this, so the owner link is set to a
// top-level window even when a child's handle was given. The loop expects a chain that reaches a
// root.
Window* topLevelOf(Window* window)
{
    const State& s = state();
    if (window == nullptr || window == s.desktop || window == s.messageRoot)
        return nullptr;
    while (!isTopLevel(window))
        window = window->parent;
    return window;
}

bool isVisibleChain(const Window* window)
{
    const State& s = state();
    for (; window != nullptr && window != s.desktop; window = window->parent)
        if (!(window->style & WS_VISIBLE) || window->messageOnly)
            return false;
    return window == s.desktop;
}

// One WS_DISABLED window on the way up, the top-level window included, gives false. The test for
// the top comes after the style test so that the top-level window's own state counts; its owner's
// does not.
bool isEnabledChain(const Window* window)
{
    const State& s = state();
    for (; window != nullptr && window != s.desktop && window != s.messageRoot; window = window->parent) {
        if (window->style & WS_DISABLED)
            return false;
        if (isTopLevel(window))
            break;
    }
    return true;
}

bool isDescendant(const Window* ancestor, const Window* window)
{
    for (; window != nullptr; window = window->parent)
        if (window == ancestor)
            return true;
    return false;
}

// Climbs by alternating with clientOriginOnScreen: each level adds the window's place in its
// parent's client, then that client's inset. A window at (30,40) in a parent with client origin
// (200,100) is at (230,140).
POINT windowOriginOnScreen(const Window* window)
{
    if (window == state().desktop || window->parent == nullptr)
        return POINT{window->windowRect.left, window->windowRect.top};
    POINT parentClient = clientOriginOnScreen(window->parent);
    return POINT{clampCoordinate(parentClient.x + window->windowRect.left),
                 clampCoordinate(parentClient.y + window->windowRect.top)};
}

POINT clientOriginOnScreen(const Window* window)
{
    const State& s = state();
    if (window == s.desktop || window == s.messageRoot)
        return POINT{0, 0};
    POINT origin = windowOriginOnScreen(window);
    return POINT{clampCoordinate(origin.x + window->clientRect.left), clampCoordinate(origin.y + window->clientRect.top)};
}

// The same climb as for the screen, but it ends at the top-level window, whose outer corner is
// (0,0). The frame of the top-level window is thus included in the offset of its children.
POINT windowOriginInTop(const Window* window)
{
    if (isTopLevel(window))
        return POINT{0, 0};
    POINT parentClient = clientOriginInTop(window->parent);
    return POINT{clampCoordinate(parentClient.x + window->windowRect.left),
                 clampCoordinate(parentClient.y + window->windowRect.top)};
}

POINT clientOriginInTop(const Window* window)
{
    POINT origin = windowOriginInTop(window);
    return POINT{clampCoordinate(origin.x + window->clientRect.left), clampCoordinate(origin.y + window->clientRect.top)};
}

int clientWidth(const Window* window) { return window->clientRect.right - window->clientRect.left; }
int clientHeight(const Window* window) { return window->clientRect.bottom - window->clientRect.top; }


// Reruns the client calculation through the normal message sequence. The zeros are never applied:
// SWP_NOMOVE and SWP_NOSIZE make setWindowPosition put in the current values.
void recalculateFrame(Window* window)
{
    setWindowPosition(window, nullptr, 0, 0, 0, 0,
                      SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false);
}

// Runs in a fixed order: settle the request with the window, compute the rectangles, store them,
// restack, switch visibility, tell the host, invalidate, then notify. Messages can destroy the
// window, so each send is followed by a lookup. False means that it vanished before the rectangles
// were stored.
bool setWindowPosition(Window* window, HWND insertAfter, int x, int y, int width, int height, UINT flags,
                       bool fromHost)
{
    State& s = state();
    HWND handle = window->handle;
    const RECT oldWindow = window->windowRect;
    const RECT oldClient = window->clientRect;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;

    WINDOWPOS position{handle, insertAfter, x, y, width, height, flags};
    // Sizes and places the caller did not mean are replaced by the current values, so that the
    // WM_WINDOWPOSCHANGING handler sees real numbers whatever was passed.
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
    // Asking a window of 300x200 at (10,10) for 300x200 at (20,10) adds SWP_NOSIZE but not
    // SWP_NOMOVE, so the handler is told of a move only.
    if (position.cx == oldWindow.right - oldWindow.left && position.cy == oldWindow.bottom - oldWindow.top)
        position.flags |= SWP_NOSIZE;
    if (position.x == oldWindow.left && position.y == oldWindow.top)
        position.flags |= SWP_NOMOVE;
    // Only a flag that would change visibility survives; unless the handler alters the flags,
    // later steps can take SWP_SHOWWINDOW as going from hidden to shown.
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
    }

    // x, y, cx and cy count only where the handler left the matching flag clear; otherwise the old
    // place or size is used in spite of the values in position.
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
        // On entry rgrc holds the new window, the old window and the old client, all in parent
        // coordinates; on return rgrc[0] is taken as the new client.
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = offsetBy(oldClient, oldWindow.left, oldWindow.top);
        params.lppos = &position;
        sendMessage(handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        window = lookupWindow(handle);
        if (window == nullptr)
            return false;
        newClientInParent = clampRect(params.rgrc[0]);
        // The handler may return any rectangle; one turned inside out is collapsed to zero width
        // or height at its left or top edge, which keeps the client size from going negative.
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
            // Null makes placeBelow put the window in front; the three values are treated alike
            // here.
            above = nullptr;
        } else if (after == HWND_BOTTOM) {
            above = window->parent->lastChild == window ? window->previous : window->parent->lastChild;
        } else {
            above = lookupWindow(after);
            // An unusable reference leaves the order alone while size and position are still
            // applied.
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

    // fromHost suppresses only the calls back to the host; the surface below is rebuilt in both
    // cases if the size changed.
    if (hasHostWindow(window) && !fromHost) {
        if (Host* host = currentHost()) {
            if (moved || sizeChanged)
                host->moveWindow(handle, window->windowRect);
        }
    }
    if (hasHostWindow(window) && sizeChanged)
        createSurface(window);

    // The notification carries the applied rectangle instead of the requested one, plus flags that
    // tell the receiver when the client kept its size or its origin.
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
        // oldWindow is in the parent's client coordinates, so it names the area the window covered
        // before the change. A window that was hidden covered nothing, so its parent is left
        // alone.
        if (wasVisible && (moved || sizeChanged || !isVisible || zOrderChanged)) {
            if (Window* parent = window->parent)
                invalidateInParent(parent, oldWindow);
        }
    }
    if (isVisible && !(position.flags & SWP_NOREDRAW)) {
        // A moved child is repainted with its whole subtree; a moved top-level window is not,
        // unless it also changed size or has just been shown.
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

    // The host shows the window after it has been moved, its surface renewed and its pixels marked
    // for painting. SWP_NOACTIVATE turns SW_SHOW into SW_SHOWNA.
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
        s.active != handle && hostKindOf(window) == HostWindowKind::topLevel)
        activateWindow(window, WA_ACTIVE, false);
    return true;
}

// ---------------------------------------------------------------------------
// Creation and destruction
// ---------------------------------------------------------------------------

HWND createWindow(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    // A failure before the window is allocated returns null with nothing to undo. Later the handle
    // is what counts: after a message the window is looked up again, and null is returned if a
    // handler destroyed it.
    State& s = state();
    auto windowClass = findClass(className);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent = nullptr;
    Window* owner = nullptr;
    bool messageOnly = false;
    // HWND_MESSAGE puts the window under the message root and drops WS_CHILD, so it is handled as
    // top-level below but gets no host window.
    if (parentHandle == HWND_MESSAGE) {
        parent = s.messageRoot;
        messageOnly = true;
        style &= ~WS_CHILD;
    } else if (style & WS_CHILD) {
        // A child cannot exist without a parent, whereas for other styles parentHandle names the
        // owner and may be null.
        if (parentHandle == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        parent = findWindow(parentHandle);
        if (parent == nullptr)
            return nullptr;
        if (parent->messageOnly && parent != s.messageRoot)
            messageOnly = true;
    } else {
        parent = s.desktop;
        if (parentHandle != nullptr) {
            Window* ownerWindow = findWindow(parentHandle);
            if (ownerWindow == nullptr)
                return nullptr;
            // A child's handle is accepted as owner, but the link goes to the top-level window
            // that contains it.
            owner = topLevelOf(ownerWindow);
        }
    }
    const bool topLevel = !(style & WS_CHILD);
    if (topLevel && !(style & WS_POPUP)) {
        // Overlapped windows always have a caption and clip their siblings.
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
        exStyle |= WS_EX_WINDOWEDGE;
    }

    // Default placement exists for overlapped windows only, and only x and width are compared with
    // CW_USEDEFAULT: a default x replaces y as well, a default width also the height. A work area
    // of 1600x1000 gives 1200x750.
    if (topLevel && !(style & WS_POPUP) && !messageOnly) {
        if (x == CW_USEDEFAULT) {
            POINT place = defaultTopLevelPosition();
            x = place.x;
            y = place.y;
        }
        if (width == CW_USEDEFAULT) {
            RECT work = workAreaRectangle();
            width = (work.right - work.left) * 3 / 4;
            height = (work.bottom - work.top) * 3 / 4;
        }
    } else {
        // Popups, children and message-only windows take zero for a default instead.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;

    // The handle table leads to the window from the next line on. A creation that fails later has
    // to end in finishWindow, directly or through DestroyWindow, so that the table, class count,
    // links and surface are undone.
    auto window = new Window;
    window->handle = reinterpret_cast<HWND>(s.windows.add(window));
    window->windowClass = windowClass;
    ++windowClass->windowCount;
    window->procedure = windowClass->procedure;
    window->instance = instance;
    window->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE); // ShowWindow or placeHidden sets them
    window->exStyle = exStyle;
    window->owner = owner;
    window->messageOnly = messageOnly;
    window->uiState = initialUiState(parent);
    // The menu parameter has two meanings: for a child it is the control id that GetDlgItem
    // searches for.
    if (style & WS_CHILD)
        window->id = reinterpret_cast<UINT_PTR>(menu);
    else
        window->menu = menu;
    window->extraBytes.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    window->windowRect = placedRect(x, y, width, height);
    // Until WM_NCCALCSIZE has run below, the client covers the whole window; handlers of the
    // messages before it see that size.
    window->clientRect = offsetBy(window->windowRect, -window->windowRect.left, -window->windowRect.top);
    // topLevel doubles as the place in the order: a new top-level window goes in front, a new
    // child behind its siblings.
    linkChild(parent, window, topLevel);
    HWND handle = window->handle;

    if (hasHostWindow(window)) {
        if (Host* host = currentHost()) {
            host->createWindow(handle, hostKindOf(window), window->windowRect);
            // Until WM_SETICON gives it icons of its own, a window shows its class's.
            if (hostKindOf(window) == HostWindowKind::topLevel)
                host->setIcons(handle, windowClass->icon, windowClass->iconSmall);
        }
        createSurface(window);
    }

    // CREATESTRUCTW lists height before width and y before x. The style and coordinates are the
    // adjusted ones, and the style still has WS_VISIBLE if it was asked for.
    CREATESTRUCTW create{parameter, instance, menu, parentHandle, height, width, y, x,
                         static_cast<LONG>(style), windowName, className, exStyle};
    if (topLevel && !messageOnly) {
        // Prefilled with the screen size, so a handler that ignores the message leaves usable
        // limits. This goes out ahead of WM_NCCREATE, and its handler may already destroy the
        // window.
        MINMAXINFO limits{};
        RECT screen = screenRectangle();
        limits.ptMaxSize = POINT{screen.right - screen.left, screen.bottom - screen.top};
        limits.ptMaxTrackSize = limits.ptMaxSize;
        sendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        if (lookupWindow(handle) == nullptr)
            return nullptr;
    }

    // A zero answer rejects the window. It gets WM_NCDESTROY but no WM_DESTROY, as WM_CREATE never
    // arrived, and destroying is set first so that DestroyWindow called from that handler is
    // refused.
    if (!sendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        window = lookupWindow(handle);
        if (window != nullptr) {
            window->destroying = true;
            sendMessage(handle, WM_NCDESTROY, 0, 0);
            if ((window = lookupWindow(handle)) != nullptr)
                finishWindow(window);
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    window = lookupWindow(handle);
    if (window == nullptr)
        return nullptr;

    // With FALSE, lParam points to one rectangle: the window goes in and the client comes out,
    // both in parent coordinates.
    RECT client = window->windowRect;
    sendMessage(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if ((window = lookupWindow(handle)) == nullptr)
        return nullptr;
    client = clampRect(client);
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    window->clientRect = clampRect(offsetBy(client, -window->windowRect.left, -window->windowRect.top));

    // Here -1 means refusal. The full DestroyWindow sequence follows, since the window has seen
    // WM_CREATE; announced is still false, so the ancestors hear nothing.
    if (sendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        if (lookupWindow(handle) != nullptr)
            DestroyWindow(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((window = lookupWindow(handle)) == nullptr)
        return nullptr;

    sendMessage(handle, WM_SIZE, sizeType(window), MAKELPARAM(static_cast<WORD>(clientWidth(window)),
                                                              static_cast<WORD>(clientHeight(window))));
    if ((window = lookupWindow(handle)) == nullptr)
        return nullptr;
    // In parent coordinates, cut to 16 bits for the message: -8 travels as 0xFFF8 and has to be
    // sign-extended by the receiver.
    POINT clientOrigin{window->windowRect.left + window->clientRect.left,
                       window->windowRect.top + window->clientRect.top};
    sendMessage(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(clientOrigin.x), static_cast<WORD>(clientOrigin.y)));
    if ((window = lookupWindow(handle)) == nullptr)
        return nullptr;

    // Marks that the ancestors are being told of the creation; destroyWindow sends the matching
    // WM_DESTROY notice only for such windows.
    window->announced = true;
    if (style & WS_CHILD) {
        sendParentNotify(window, static_cast<WORD>(WM_CREATE));
        if ((window = lookupWindow(handle)) == nullptr)
            return nullptr;
    }
    // A window asked to be minimized or maximized but not visible gets that placement now, without
    // a ShowWindow call. The local style still has the bits that were held back from
    // window->style.
    if (!(style & WS_VISIBLE) && (style & (WS_MINIMIZE | WS_MAXIMIZE)) && isTopLevel(window) && !messageOnly) {
        placeWindow(window, (style & WS_MINIMIZE) ? Placement::minimized : Placement::maximized, false);
        if (lookupWindow(handle) == nullptr)
            return nullptr;
    }
    if (style & WS_VISIBLE) {
        // Maximized is tested before minimized, and WS_EX_NOACTIVATE overrides both with
        // SW_SHOWNA.
        int command = SW_SHOW;
        if (style & WS_MAXIMIZE)
            command = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            command = SW_SHOWMINIMIZED;
        if (exStyle & WS_EX_NOACTIVATE)
            command = SW_SHOWNA;
        ShowWindow(handle, command);
        if (lookupWindow(handle) == nullptr)
            return nullptr;
    }
    return handle;
}

// Returns false only for the roots and for a window already being destroyed, which stops a handler
// from starting the destruction a second time. If a handler finishes the window midway, the goal
// is reached and the result is true.
bool destroyWindow(Window* window)
{
    State& s = state();
    if (window == s.desktop || window == s.messageRoot || window->destroying)
        return false;
    HWND handle = window->handle;
    window->destroying = true;

    // Owned windows go first, entirely.
    std::vector<HWND> owned;
    // Handles are gathered first because destroying an owned window unlinks it from the list being
    // walked and can take others with it.
    for (Window* top = s.desktop->firstChild; top != nullptr; top = top->next)
        if (top->owner == window)
            owned.push_back(top->handle);
    for (HWND ownedHandle : owned)
        if (Window* ownedWindow = lookupWindow(ownedHandle))
            destroyWindow(ownedWindow);
    if ((window = lookupWindow(handle)) == nullptr)
        return true;

    if (window->style & WS_VISIBLE) {
        // Goes to setWindowPosition directly, so the window gets the position messages but not the
        // WM_SHOWWINDOW that SetWindowPos would send.
        setWindowPosition(window, nullptr, 0, 0, 0, 0,
                          SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false);
        if ((window = lookupWindow(handle)) == nullptr)
            return true;
    }
    onWindowDestroying(window);
    if ((window = lookupWindow(handle)) == nullptr)
        return true;

    if ((window->style & WS_CHILD) && window->announced) {
        sendParentNotify(window, static_cast<WORD>(WM_DESTROY));
        if ((window = lookupWindow(handle)) == nullptr)
            return true;
    }

    std::vector<HWND> preorder;
    // The members are marked before the first WM_DESTROY, so a handler calling DestroyWindow on
    // one of them is refused. The snapshot holds handles and is looked up step by step, since
    // handlers may change the tree.
    collectPreorder(window, preorder);
    for (HWND member : preorder)
        if (Window* w = lookupWindow(member))
            w->destroying = true;
    for (HWND member : preorder)
        if (lookupWindow(member) != nullptr)
            sendMessage(member, WM_DESTROY, 0, 0);

    if ((window = lookupWindow(handle)) == nullptr)
        return true;
    std::vector<HWND> postorder;
    // Collected afresh, so that windows added by WM_DESTROY handlers are included.
    collectPostorder(window, postorder);
    for (HWND member : postorder) {
        if (lookupWindow(member) == nullptr)
            continue;
        sendMessage(member, WM_NCDESTROY, 0, 0);
        if (Window* w = lookupWindow(member)) {
            // The menu still attached now goes with the window (SetMenu(NULL) before keeps it).
            HMENU menu = (w->style & WS_CHILD) ? nullptr : w->menu;
            // Taken off the window first, so that the menu is destroyed when the window no longer
            // refers to it.
            w->menu = nullptr;
            finishWindow(w);
            if (menu != nullptr && menuServices().destroyMenu != nullptr)
                menuServices().destroyMenu(menu);
        }
    }
    return true;
}

} // namespace platform::core

namespace platform {

// Destroys the windows under both roots with their usual messages, then puts the session part of
// the state back to its defaults. Off the UI thread it does nothing.
void resetWindowingState()
{
    using namespace core;
    if (!onUiThread())
        return;
    {
        ApiScope scope;
        State& s = state();
        for (Window* root : {s.desktop, s.messageRoot}) {
            // firstChild is read again each time, because one destruction can remove several
            // windows, owned ones for example.
            while (root->firstChild != nullptr) {
                Window* first = root->firstChild;
                if (first->destroying) {
                    // Destruction already under way higher up the stack: unlink is its job.
                    break;
                }
                destroyWindow(first);
            }
        }
        for (Window* root : {s.desktop, s.messageRoot})
            removeFromPaintList(root);
        if (Host* host = currentHost())
            host->setCapture(nullptr);
        // The cast limits the assignment to the SessionState base; members that State adds itself
        // keep their values.
        static_cast<SessionState&>(s) = SessionState{};
    }
}

} // namespace platform

using namespace platform;
using namespace platform::core;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    if (!onUiThread())
        return nullptr;
    ApiScope scope;
    return createWindow(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance,
                        parameter);
}

// ERROR_ACCESS_DENIED covers the desktop and windows whose destruction is already running.
BOOL DestroyWindow(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    if (!destroyWindow(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL IsWindow(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    Window* window = lookupWindow(handle);
    return window != nullptr && window != state().messageRoot;
}

// The rectangles are renewed on each call, so a changed screen size is picked up; GetClientRect
// and GetWindowRect call this for that alone.
HWND GetDesktopWindow()
{
    if (!onUiThread())
        return nullptr;
    Window* desktop = state().desktop;
    desktop->windowRect = screenRectangle();
    desktop->clientRect = offsetBy(desktop->windowRect, -desktop->windowRect.left, -desktop->windowRect.top);
    return desktop->handle;
}

// An overlapped window gives null even when it has an owner; GetWindow with GW_OWNER reads that
// link regardless of style.
HWND GetParent(HWND handle)
{
    if (!onUiThread())
        return nullptr;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    if (window->style & WS_CHILD)
        return window->parent != nullptr ? window->parent->handle : nullptr;
    if ((window->style & WS_POPUP) && window->owner != nullptr)
        return window->owner->handle;
    return nullptr;
}

HWND GetAncestor(HWND handle, UINT flags)
{
    if (!onUiThread())
        return nullptr;
    State& s = state();
    Window* window = findWindow(handle);
    if (window == nullptr || window == s.desktop)
        return nullptr;
    switch (flags) {
    case GA_PARENT: return window->parent != nullptr ? window->parent->handle : nullptr;
    case GA_ROOT: return topLevelOf(window)->handle;
    case GA_ROOTOWNER: {
        Window* root = topLevelOf(window);
        while (root->owner != nullptr)
            root = root->owner;
        return root->handle;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

// The child keeps its rectangle, now read in the new parent's client: at (10,10) before, it is at
// (10,10) there too. It goes to the front of its new siblings. The old parent is returned, so null
// means failure.
HWND SetParent(HWND childHandle, HWND newParentHandle)
{
    if (!onUiThread())
        return nullptr;
    ApiScope scope;
    State& s = state();
    Window* child = findWindow(childHandle);
    if (child == nullptr || child == s.desktop)
        return nullptr;
    Window* newParent = newParentHandle == nullptr ? s.desktop : findWindow(newParentHandle);
    if (newParent == nullptr)
        return nullptr;
    // Linking a window below itself would cut the subtree from the root and close a loop that the
    // upward walks never leave.
    if (isDescendant(child, newParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (child->parent == newParent)
        return child->parent->handle == s.desktop->handle ? GetDesktopWindow() : child->parent->handle;
    const bool wasVisible = (child->style & WS_VISIBLE) != 0;
    if (wasVisible) {
        ShowWindow(childHandle, SW_HIDE);
        // The child's WM_SHOWWINDOW may have destroyed either window or moved the new parent
        // under the child: both are found again and checked as at the start.
        if ((child = findWindow(childHandle)) == nullptr)
            return nullptr;
        newParent = newParentHandle == nullptr ? s.desktop : findWindow(newParentHandle);
        if (newParent == nullptr)
            return nullptr;
        if (isDescendant(child, newParent) || newParent->destroying) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    Window* oldParent = child->parent;
    HWND oldHandle = oldParent != nullptr ? oldParent->handle : nullptr;
    bool hadHost = isTopLevel(child) && !child->messageOnly;
    if (hadHost) {
        if (Host* host = currentHost())
            host->destroyWindow(childHandle);
        releaseSurface(child);
    }
    unlinkChild(child);
    linkChild(newParent, child, true);
    // Copied before the next test, which uses it to decide whether a host window and surface are
    // created.
    child->messageOnly = newParent->messageOnly;
    if (isTopLevel(child) && !child->messageOnly) {
        if (Host* host = currentHost())
            host->createWindow(childHandle, hostKindOf(child), child->windowRect);
        createSurface(child);
    }
    if (wasVisible)
        ShowWindow(childHandle, SW_SHOWNA);
    return oldHandle == s.desktop->handle ? GetDesktopWindow() : oldHandle;
}

HWND GetWindow(HWND handle, UINT command)
{
    if (!onUiThread())
        return nullptr;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    Window* result = nullptr;
    switch (command) {
    case GW_HWNDFIRST: result = window->parent != nullptr ? window->parent->firstChild : nullptr; break;
    case GW_HWNDLAST: result = window->parent != nullptr ? window->parent->lastChild : nullptr; break;
    case GW_HWNDNEXT: result = window->next; break;
    case GW_HWNDPREV: result = window->previous; break;
    case GW_OWNER: result = window->owner; break;
    case GW_CHILD: result = window->firstChild; break;
    case GW_ENABLEDPOPUP:
        for (Window* top = state().desktop->firstChild; top != nullptr; top = top->next)
            if (top->owner == window && (top->style & WS_VISIBLE) && !(top->style & WS_DISABLED)) {
                result = top;
                break;
            }
        break;
    default: SetLastError(ERROR_INVALID_GW_COMMAND); return nullptr;
    }
    return result != nullptr ? result->handle : nullptr;
}

HWND GetTopWindow(HWND handle)
{
    if (handle == nullptr)
        handle = GetDesktopWindow();
    return GetWindow(handle, GW_CHILD);
}

BOOL IsChild(HWND parentHandle, HWND handle)
{
    if (!onUiThread())
        return FALSE;
    Window* parent = lookupWindow(parentHandle);
    Window* window = lookupWindow(handle);
    if (parent == nullptr || window == nullptr)
        return FALSE;
    for (Window* walker = window; (walker->style & WS_CHILD) && walker->parent != nullptr; walker = walker->parent)
        if (walker->parent == parent)
            return TRUE;
    return FALSE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    if (!onUiThread())
        return nullptr;
    Window* window = findWindow(dialog);
    if (window == nullptr)
        return nullptr;
    for (Window* child = window->firstChild; child != nullptr; child = child->next)
        if (static_cast<int>(child->id) == id)
            return child->handle;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

// Windows without WS_CHILD give 0, since createWindow stored their menu parameter as a menu and
// not as an id.
int GetDlgCtrlID(HWND handle)
{
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr || !(window->style & WS_CHILD))
        return 0;
    return static_cast<int>(window->id);
}

BOOL EnumChildWindows(HWND parentHandle, WNDENUMPROC callback, LPARAM parameter)
{
    if (!onUiThread() || callback == nullptr)
        return FALSE;
    ApiScope scope;
    Window* parent = parentHandle == nullptr ? state().desktop : findWindow(parentHandle);
    if (parent == nullptr)
        return FALSE;
    std::vector<HWND> members;
    collectPreorder(parent, members);
    for (std::size_t i = 1; i < members.size(); ++i)
        if (lookupWindow(members[i]) != nullptr && !callback(members[i], parameter))
            return FALSE;
    return TRUE;
}

// onUiThread has passed, so the calling thread's own id is returned for the window.
DWORD GetWindowThreadProcessId(HWND handle, DWORD* processId)
{
    if (!onUiThread() || findWindow(handle) == nullptr)
        return 0;
    if (processId != nullptr)
        *processId = GetCurrentProcessId();
    return GetCurrentThreadId();
}

// ---------------------------------------------------------------------------
// Window data
// ---------------------------------------------------------------------------

namespace {

// The `size` extra bytes of a window at `index`, or null (ERROR_INVALID_INDEX)
// when they do not all lie inside the class's cbWndExtra.
BYTE* extraBytesAt(Window& window, int index, std::size_t size)
{
    // index must not be negative, which the callers check. With 8 extra bytes, index 4 with size 4
    // fits and index 4 with size 8 does not: 12 exceeds 8.
    if (static_cast<std::size_t>(index) + size > window.extraBytes.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return nullptr;
    }
    return window.extraBytes.data() + index;
}

} // namespace

// Zero is returned for failure as well as for a stored zero. Negative indexes name fields, the
// others are byte offsets into the extra bytes; memcpy is used because an offset need not be
// aligned.
LONG_PTR GetWindowLongPtrW(HWND handle, int index)
{
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return 0;
    if (index >= 0) {
        BYTE* slot = extraBytesAt(*window, index, sizeof(LONG_PTR));
        LONG_PTR value = 0;
        if (slot != nullptr)
            std::memcpy(&value, slot, sizeof value);
        return value;
    }
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(handle));
    // The same index means id or menu depending on WS_CHILD, matching how createWindow stored it.
    case GWLP_ID: return (window->style & WS_CHILD) ? static_cast<LONG_PTR>(window->id)
                                                     : reinterpret_cast<LONG_PTR>(window->menu);
    case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

// Returns the value that was replaced. As that can be 0, the last error is cleared before the
// change so the caller can tell it from a failure.
LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value)
{
    if (!onUiThread())
        return 0;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return 0;
    if (index >= 0) {
        BYTE* slot = extraBytesAt(*window, index, sizeof(LONG_PTR));
        if (slot == nullptr)
            return 0;
        LONG_PTR previous = 0;
        std::memcpy(&previous, slot, sizeof previous);
        std::memcpy(slot, &value, sizeof value);
        SetLastError(ERROR_SUCCESS);
        return previous;
    }
    // Read before anything is replaced. For an unknown index this sets ERROR_INVALID_INDEX, the
    // next line clears it and the default case sets it again.
    LONG_PTR previous = GetWindowLongPtrW(handle, index);
    SetLastError(ERROR_SUCCESS);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is refused and the old one stays, because messages to the window need
        // one to call.
        if (value == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        window->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_ID:
        if (window->style & WS_CHILD)
            window->id = static_cast<UINT_PTR>(value);
        else
            window->menu = reinterpret_cast<HMENU>(value);
        break;
    case GWLP_USERDATA: window->userData = value; break;
    case GWLP_HWNDPARENT: {
        if (window->style & WS_CHILD) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // Zero or an unknown handle clears the owner; a child's handle is replaced by its
        // top-level window.
        Window* owner = lookupWindow(reinterpret_cast<HWND>(value));
        window->owner = owner != nullptr ? topLevelOf(owner) : nullptr;
        break;
    }
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        WPARAM which = static_cast<WPARAM>(index);
        STYLESTRUCT change{index == GWL_STYLE ? window->style : window->exStyle, static_cast<DWORD>(value)};
        // The handler may edit styleNew, and what it leaves there is stored. It may also have
        // changed the style itself, so the old value is read again afterwards for the notification
        // and the result.
        sendMessage(handle, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&change));
        if ((window = lookupWindow(handle)) == nullptr)
            return 0;
        DWORD oldStyle = index == GWL_STYLE ? window->style : window->exStyle;
        change.styleOld = oldStyle;
        if (index == GWL_STYLE) {
            // Visibility changes through ShowWindow only in the sense that painting follows it.
            window->style = change.styleNew;
            // Only a flip of WS_VISIBLE repaints: when it is set, the subtree is invalidated; when
            // it is cleared on a child, the area it covered in its parent.
            if ((oldStyle ^ change.styleNew) & WS_VISIBLE) {
                if (change.styleNew & WS_VISIBLE)
                    invalidateSubtree(window);
                else if (window->parent != nullptr && !isTopLevel(window))
                    invalidateInParent(window->parent, window->windowRect);
            }
        } else {
            window->exStyle = change.styleNew;
        }
        sendMessage(handle, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&change));
        return static_cast<LONG_PTR>(oldStyle);
    }
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
    return previous;
}

// Negative indexes go to the wide function and are cut to 32 bits; from 0 upwards only four bytes
// are read, so a 32-bit slot at the very end of the extra bytes is in range.
LONG GetWindowLongW(HWND handle, int index)
{
    if (index < 0)
        return static_cast<LONG>(GetWindowLongPtrW(handle, index));
    // A 32-bit slot of the extra bytes, as SetWindowLongW writes it.
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return 0;
    BYTE* slot = extraBytesAt(*window, index, sizeof(LONG));
    LONG value = 0;
    if (slot != nullptr)
        std::memcpy(&value, slot, sizeof value);
    return value;
}

LONG SetWindowLongW(HWND handle, int index, LONG value)
{
    if (index >= 0) {
        // A 32-bit slot of the extra bytes.
        if (!onUiThread())
            return 0;
        Window* window = findWindow(handle);
        if (window == nullptr)
            return 0;
        BYTE* slot = extraBytesAt(*window, index, sizeof(LONG));
        if (slot == nullptr)
            return 0;
        LONG previous = 0;
        std::memcpy(&previous, slot, sizeof previous);
        std::memcpy(slot, &value, sizeof value);
        return previous;
    }
    // Styles pass through DWORD so that WS_POPUP, 0x80000000, is not sign-extended into the upper
    // half. Other values keep their sign: an id of -1 stays -1.
    LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                                  : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrW(handle, index, wide));
}

// The text goes through the window procedure with WM_SETTEXT, so a window can refuse or alter it;
// zero from it becomes FALSE.
BOOL SetWindowTextW(HWND handle, LPCWSTR text)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    if (findWindow(handle) == nullptr)
        return FALSE;
    return sendMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND handle, LPWSTR buffer, int bufferLength)
{
    if (!onUiThread())
        return 0;
    ApiScope scope;
    if (findWindow(handle) == nullptr || buffer == nullptr || bufferLength <= 0)
        return 0;
    // Emptied first, so the caller has a terminated string even if the procedure writes nothing.
    buffer[0] = 0;
    return static_cast<int>(
        sendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(bufferLength), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND handle)
{
    if (!onUiThread())
        return 0;
    ApiScope scope;
    if (findWindow(handle) == nullptr)
        return 0;
    return static_cast<int>(sendMessage(handle, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SetWindowTextW(item, text) : FALSE;
}

// A missing item gives 0 and an empty string, the same as an item without text.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferLength)
{
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        if (buffer != nullptr && bufferLength > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, bufferLength));
}

HMENU GetMenu(HWND handle)
{
    if (!onUiThread())
        return nullptr;
    Window* window = findWindow(handle);
    if (window == nullptr || (window->style & WS_CHILD))
        return nullptr;
    return window->menu;
}

// Only the link is replaced: the former menu is neither returned nor destroyed here, and no
// message is sent.
BOOL SetMenu(HWND handle, HMENU menu)
{
    if (!onUiThread())
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    if (window->style & WS_CHILD) {
        SetLastError(ERROR_CHILD_WINDOW_MENU);
        return FALSE;
    }
    window->menu = menu;
    return TRUE;
}

BOOL DrawMenuBar(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    return findWindow(handle) != nullptr ? TRUE : FALSE;
}

namespace {

std::u16string propertyKey(LPCWSTR name)
{
    // A name can be a small integer in place of a pointer, which must not be read as a string. It
    // becomes a number sign and one character with that code: 0x41 gives #A.
    if (IS_INTRESOURCE(name))
        return std::u16string(u"#") + static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

auto findProperty(Window* window, const std::u16string& key)
{
    // The names are searched one by one; the end iterator means not found, which each caller tests
    // before using the result.
    return std::find_if(window->properties.begin(), window->properties.end(),
                        [&key](const auto& property) { return property.first == key; });
}

} // namespace

// A second call with the same name replaces the data, so a name occurs once in the list.
BOOL SetPropW(HWND handle, LPCWSTR name, HANDLE data)
{
    if (!onUiThread() || name == nullptr)
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    std::u16string key = propertyKey(name);
    if (auto property = findProperty(window, key); property != window->properties.end())
        property->second = data;
    else
        window->properties.emplace_back(key, data);
    return TRUE;
}

// A property stored with null data cannot be told from a missing one.
HANDLE GetPropW(HWND handle, LPCWSTR name)
{
    if (!onUiThread() || name == nullptr)
        return nullptr;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    auto property = findProperty(window, propertyKey(name));
    return property != window->properties.end() ? property->second : nullptr;
}

// The data is handed back to the caller, copied before erase makes the iterator invalid.
HANDLE RemovePropW(HWND handle, LPCWSTR name)
{
    if (!onUiThread() || name == nullptr)
        return nullptr;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    auto property = findProperty(window, propertyKey(name));
    if (property == window->properties.end())
        return nullptr;
    HANDLE data = property->second;
    window->properties.erase(property);
    return data;
}

// ---------------------------------------------------------------------------
// Visibility, enabling, geometry
// ---------------------------------------------------------------------------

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
    State& s = state();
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
        // isDescendant counts the window itself, so focus or capture held by it or by anything
        // inside it is given up before WM_ENABLE goes out.
        if (s.focus != nullptr && isDescendant(window, lookupWindow(s.focus)))
            setFocusTo(nullptr);
        if (s.capture != nullptr && isDescendant(window, lookupWindow(s.capture)))
            ReleaseCapture();
    }
    sendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Looks at the window's own bit only; a window in a disabled parent still counts as enabled,
// unlike in isEnabledChain.
BOOL IsWindowEnabled(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    Window* window = lookupWindow(handle);
    return window != nullptr && !(window->style & WS_DISABLED);
}

// The order and activation are left alone, so the null insertAfter has no meaning here.
BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!repaint)
        flags |= SWP_NOREDRAW;
    return SetWindowPos(handle, nullptr, x, y, width, height, flags);
}

// Rejects unknown flag bits and a reference window that does not exist before any message is sent.
// Whether the reference is a sibling is left to setWindowPosition, which skips the restacking if
// it is not.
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

// Compares addresses without reading through the handle, so a value that is no current batch gives
// null.
HDWP__* findBatch(HDWP handle)
{
    for (auto& batch : deferredBatches())
        if (batch.get() == handle)
            return batch.get();
    return nullptr;
}
} // namespace

// The state owns the batch until EndDeferWindowPos erases it. count only reserves room: a batch
// begun with 2 can take 5 entries.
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
    // Moved out before the batch is erased, as erasing frees it. Both happen before the first
    // SetWindowPos, whose messages can run handlers that begin or end batches of their own.
    std::vector<HDWP__::Entry> entries = std::move(batch->entries);
    auto& batches = deferredBatches();
    batches.erase(std::remove_if(batches.begin(), batches.end(),
                                 [positions](const auto& b) { return b.get() == positions; }),
                  batches.end());
    // One failing entry turns the result to FALSE, but the rest are still applied in the order
    // they were added.
    BOOL all = TRUE;
    for (const auto& entry : entries)
        if (!SetWindowPos(entry.window, entry.insertAfter, entry.x, entry.y, entry.width, entry.height, entry.flags))
            all = FALSE;
    return all;
}

// SWP_NOACTIVATE is not among the flags, so a visible top-level window may become active as well
// as come to the front.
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
    // The corner is translated to the screen because the stored rectangle is relative to the
    // parent; only the size is taken from it. A 200x100 child with origin (230,140) gives
    // (230,140,430,240).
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

// A client point (10,5) in a client whose origin is (104,74) on screen becomes (114,79).
// saturatedSum is used since the caller's values have no limit.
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

// Subtracts the client origin: the screen point (114,79) with origin (104,74) gives (10,5).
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

// Moves points from one client area to another through the screen, null standing for the screen
// itself. From a client at (300,200) to one at (310,180) each point changes by (-10,20). The
// result packs both offsets as 16-bit words, so -10 appears as 0xFFF6 in the low word. Null points
// only skip the loop.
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
    // Two windows with the same client origin give 0, which is also the failure value; clearing
    // the last error lets the caller tell them apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}
