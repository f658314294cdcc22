// The window tree: linking and z-order, ancestry, visibility and enabling along the
// chain, origins on the screen and in the top-level window, and the tree's queries
// (GetParent, GetAncestor, SetParent, GetWindow, IsChild, GetDlgItem, EnumChildWindows).
// Invariants: children are linked topmost first; a window's rectangles are kept in its
// parent's client coordinates; only windows in the handle table are reachable; SetParent
// never links a window under a dead window or under its own descendant.
#include "base/display.h"
#include "base/saturating.h"
#include "core/core_internal.h"

namespace platform::core {

// Expects `child` to be out of any sibling list: its old links are overwritten, not repaired, so a
// linked window must go through unlinkChild first. `parent` must not be null.
void linkChild(Window* parent, Window* child, bool atTop)
{
    child->parent = parent;
    if (atTop) {
        child->previous = nullptr;
        child->next = parent->firstChild;
        // An empty parent has neither end set, so the first child becomes both firstChild and
        // lastChild. The branch for the bottom does the same from the other side.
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

// Closes the gap in both directions and moves the parent's end pointers when the child was first
// or last. A window without a parent is left as it is, so a second call does no harm. The subtree
// below the child stays attached to it.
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
    // The parent is read before unlinkChild, which clears child->parent. The child must be linked
    // already, because linkChild would write through a null parent.
    Window* parent = child->parent;
    unlinkChild(child);
    // An `above` from another parent counts as null. So does `above == child`, since unlinking has
    // just cleared its parent; without this test the child would be linked to itself.
    if (above == nullptr || above->parent != parent) {
        linkChild(parent, child, true);
        return;
    }
    child->parent = parent;
    child->previous = above;
    // With siblings A, B, C, placing A below B first leaves B, C. A then takes C as its next and B
    // as its previous, which gives B, A, C.
    child->next = above->next;
    if (above->next != nullptr)
        above->next->previous = child;
    else
        parent->lastChild = child;
    above->next = child;
}

HostWindowKind hostKindOf(const Window* window)
{
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
    // popup with only a thin border still counts as one without a caption.
    if ((window->style & WS_POPUP) && (window->style & WS_CAPTION) != WS_CAPTION)
        return HostWindowKind::popup;
    return HostWindowKind::topLevel;
}

bool hasHostWindow(const Window* window) { return isTopLevel(window) && !window->messageOnly; }

// Puts the window itself at index 0, then each child followed by its own subtree, topmost child
// first. EnumChildWindows relies on that first place to skip the parent. Handles are collected
// instead of pointers, so a caller can look each one up again after other code has run.
void collectPreorder(Window* window, std::vector<HWND>& out)
{
    out.push_back(window->handle);
    for (Window* child = window->firstChild; child != nullptr; child = child->next)
        collectPreorder(child, out);
}

// Lists a window after its whole subtree, so a caller that walks the result meets children before
// their parent.
void collectPostorder(Window* window, std::vector<HWND>& out)
{
    for (Window* child = window->firstChild; child != nullptr; child = child->next)
        collectPostorder(child, out);
    out.push_back(window->handle);
}


// Decided by the parent link alone, not by WS_CHILD or WS_POPUP. The answer therefore changes as
// soon as the window is linked elsewhere, which SetParent has to allow for.
bool isTopLevel(const Window* window)
{
    const State& windowing = state();
    return window->parent == windowing.desktop || window->parent == windowing.messageRoot;
}

// The two roots belong to no top-level window and give null, as null itself does. A window passed
// here must be linked under one of the roots, because the climb does not test for a missing
// parent.
Window* topLevelOf(Window* window)
{
    const State& windowing = state();
    if (window == nullptr || window == windowing.desktop || window == windowing.messageRoot)
        return nullptr;
    while (!isTopLevel(window))
        window = window->parent;
    return window;
}

bool isVisibleChain(const Window* window)
{
    const State& windowing = state();
    // The desktop ends the walk before its own style is tested. A chain that runs out without
    // meeting the desktop, such as one under the message root, leaves null here and counts as not
    // visible.
    for (; window != nullptr && window != windowing.desktop; window = window->parent)
        if (!(window->style & WS_VISIBLE) || window->messageOnly)
            return false;
    return window == windowing.desktop;
}

// One disabled window between this one and its top-level window disables it too. Owners are not
// looked at, and a null window counts as enabled.
bool isEnabledChain(const Window* window)
{
    const State& windowing = state();
    for (; window != nullptr && window != windowing.desktop && window != windowing.messageRoot; window = window->parent) {
        if (window->style & WS_DISABLED)
            return false;
        if (isTopLevel(window))
            break;
    }
    return true;
}

// The walk starts at `window` itself, so a window counts as its own descendant. SetParent needs
// this to refuse making a window its own parent. A null window is nobody's descendant.
bool isDescendant(const Window* ancestor, const Window* window)
{
    for (; window != nullptr; window = window->parent)
        if (window == ancestor)
            return true;
    return false;
}

// Works with clientOriginOnScreen, each calling the other one level further up until the desktop
// or the message root. With a top-level window at (100, 50) whose client area starts at (8, 30),
// the parent's client origin is (108, 80), and a child at (10, 20) lands on (118, 100).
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
    const State& windowing = state();
    // Both roots count as starting at (0, 0), whatever rectangle they hold, so the stored position
    // of a top-level window is already its screen position.
    if (window == windowing.desktop || window == windowing.messageRoot)
        return POINT{0, 0};
    POINT origin = windowOriginOnScreen(window);
    return POINT{clampCoordinate(origin.x + window->clientRect.left), clampCoordinate(origin.y + window->clientRect.top)};
}

// The same climb as on the screen, but stopped at the top-level window, whose own corner is (0,
// 0). A child at (10, 20) in a client area that starts at (8, 30) gives (18, 50). The window must
// lie under a top-level window or be one.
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

} // namespace platform::core

using namespace platform;
using namespace platform::core;

BOOL IsWindow(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    Window* window = lookupWindow(handle);
    // The message root is an internal parent and is not admitted to be a window, while the desktop
    // is.
    return window != nullptr && window != state().messageRoot;
}

HWND GetDesktopWindow()
{
    if (!onUiThread())
        return nullptr;
    Window* desktop = state().desktop;
    // The rectangles are taken from the screen again on each call, so callers that want them
    // current come through here instead of reading the stored handle. The client rectangle is the
    // same size moved to zero: a screen from -200 to 1000 across becomes 0 to 1200.
    desktop->windowRect = screenRect();
    desktop->clientRect = offsetBy(desktop->windowRect, -desktop->windowRect.left, -desktop->windowRect.top);
    return desktop->handle;
}

HWND GetParent(HWND handle)
{
    if (!onUiThread())
        return nullptr;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    // WS_CHILD is tested first, so a window with both styles reports its parent. A popup reports
    // its owner, and a window with neither style gets null even when it has an owner.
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
    State& windowing = state();
    Window* window = findWindow(handle);
    if (window == nullptr || window == windowing.desktop)
        return nullptr;
    switch (flags) {
    // This is the plain tree link: a top-level window gets the desktop here, where GetParent would
    // give its owner or null.
    case GA_PARENT: return window->parent != nullptr ? window->parent->handle : nullptr;
    case GA_ROOT: return topLevelOf(window)->handle;
    case GA_ROOTOWNER: {
        Window* root = topLevelOf(window);
        // From the top-level window on, only owner links are followed, so a dialog owned by
        // another dialog leads to the main window behind both.
        while (root->owner != nullptr)
            root = root->owner;
        return root->handle;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND SetParent(HWND childHandle, HWND newParentHandle)
{
    if (!onUiThread())
        return nullptr;
    ApiScope scope;
    State& windowing = state();
    Window* child = findWindow(childHandle);
    if (child == nullptr || child == windowing.desktop)
        return nullptr;
    Window* newParent = newParentHandle == nullptr ? windowing.desktop : findWindow(newParentHandle);
    if (newParent == nullptr)
        return nullptr;
    // Linking a window below itself would make a loop, and the climbs in this tree would then
    // never end.
    if (isDescendant(child, newParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Nothing is relinked when the parent stays the same, so the window keeps its place among its
    // siblings.
    if (child->parent == newParent)
        return child->parent->handle == windowing.desktop->handle ? GetDesktopWindow() : child->parent->handle;
    const bool wasVisible = (child->style & WS_VISIBLE) != 0;
    // Hiding comes first, while the window still hangs under its old parent and still has its host
    // window and surface.
    if (wasVisible) {
        ShowWindow(childHandle, SW_HIDE);
        // The child's WM_SHOWWINDOW may have destroyed either window or moved the new parent
        // under the child: both are found again and checked as at the start.
        if ((child = findWindow(childHandle)) == nullptr)
            return nullptr;
        newParent = newParentHandle == nullptr ? windowing.desktop : findWindow(newParentHandle);
        if (newParent == nullptr)
            return nullptr;
        if (isDescendant(child, newParent) || newParent->destroying) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    // Read only now, since the hide above can have changed the parent. The handle is kept because
    // handlers run further down, after which the pointer might no longer be good.
    Window* oldParent = child->parent;
    HWND oldHandle = oldParent != nullptr ? oldParent->handle : nullptr;
    // Must be worked out before unlinking: isTopLevel looks at the parent link, which is about to
    // change.
    bool hadHost = isTopLevel(child) && !child->messageOnly;
    if (hadHost) {
        if (Host* host = currentHost())
            host->destroyWindow(childHandle);
        releaseSurface(child);
    }
    unlinkChild(child);
    // The window goes topmost in its new parent. Its rectangle is not converted, so the same
    // numbers now count from another origin: a child at (10, 20) that stood at (118, 100) on the
    // screen moves to (10, 20) under the desktop.
    linkChild(newParent, child, true);
    // Taken over before the next test, which uses it to decide whether the window needs a host
    // window.
    child->messageOnly = newParent->messageOnly;
    if (isTopLevel(child) && !child->messageOnly) {
        // A child may be of any size; a top-level window stops at the largest a host
        // window and its backing image may be, as at creation.
        int width = child->windowRect.right - child->windowRect.left;
        int height = child->windowRect.bottom - child->windowRect.top;
        limitHostWindowSize(width, height);
        if (width != child->windowRect.right - child->windowRect.left ||
            height != child->windowRect.bottom - child->windowRect.top) {
            setWindowPosition(child, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, false);
            // The resize can run the window's handlers, so the pointer is fetched again. If the
            // window has gone or is no longer top-level, no host window may be made for it here,
            // but the old parent is still the answer.
            if ((child = findWindow(childHandle)) == nullptr || !isTopLevel(child))
                return oldHandle == windowing.desktop->handle ? GetDesktopWindow() : oldHandle;
        }
        // Done after the size limit, so the host window and the surface both start from the final
        // rectangle.
        if (Host* host = currentHost())
            host->createWindow(childHandle, hostKindOf(child), child->windowRect);
        createSurface(child);
    }
    if (wasVisible)
        ShowWindow(childHandle, SW_SHOWNA);
    return oldHandle == windowing.desktop->handle ? GetDesktopWindow() : oldHandle;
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
        // Owned windows are not children of their owner, so the desktop's children are searched.
        // The list runs from the top down, and the first match is thus the topmost one.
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
    // Climbs only while the window in hand has WS_CHILD, so a popup on the way ends the search. If
    // C is a child of B and B is a popup, C is a child of B but not of whatever holds B. A window
    // is not its own child.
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
    // Looks at direct children only. When two share an id, the one higher in the z-order is found.
    for (Window* child = window->firstChild; child != nullptr; child = child->next)
        if (static_cast<int>(child->id) == id)
            return child->handle;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND handle)
{
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    // Zero stands both for failure and for a child whose id is zero. A window without WS_CHILD has
    // no control id to give.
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
    // The list is fixed before the first callback, so windows created meanwhile are not visited. A
    // callback may destroy windows further on, hence the lookup before each call. Index 0 is the
    // parent and is skipped.
    for (std::size_t i = 1; i < members.size(); ++i)
        if (lookupWindow(members[i]) != nullptr && !callback(members[i], parameter))
            return FALSE;
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND handle, DWORD* processId)
{
    if (!onUiThread() || findWindow(handle) == nullptr)
        return 0;
    if (processId != nullptr)
        *processId = GetCurrentProcessId();
    // Windows are used on the UI thread only, and the check above has shown that this is it, so
    // the caller's own ids are the answer. On failure *processId is left untouched.
    return GetCurrentThreadId();
}
