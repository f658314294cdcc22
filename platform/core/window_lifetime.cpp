// Creation and destruction of windows, and the reset between sessions.
//
// Call flow:
//   CreateWindowExW -> [WM_GETMINMAXINFO] -> WM_NCCREATE -> WM_NCCALCSIZE -> WM_CREATE
//     -> WM_SIZE, WM_MOVE -> WM_PARENTNOTIFY (ancestors) -> ShowWindow when WS_VISIBLE
//   DestroyWindow -> owned windows -> hide -> WM_PARENTNOTIFY -> WM_DESTROY (preorder)
//     -> WM_NCDESTROY (postorder) -> menu destroyed -> handle freed
// What must hold: a window leaves the handle table at once when its WM_NCDESTROY has
// been sent, and its memory waits in the graveyard for the outermost call to return.
#include "base/display.h"
#include "base/saturating.h"
#include "core/core_internal.h"
#include "core/menu_services.h"

namespace platform::core {

namespace {

// Climbs from the child, telling each ancestor about the original child, not about the window one
// step below. The climb ends at a window without WS_CHILD, at one with WS_EX_NOPARENTNOTIFY, or
// below the desktop. Handle and id are copied first because a receiver may destroy the child.
void sendParentNotify(Window* child, WORD event)
{
    HWND handle = child->handle;
    UINT_PTR id = child->id;
    Window* walker = child;
    while (walker != nullptr && (walker->style & WS_CHILD) && !(walker->exStyle & WS_EX_NOPARENTNOTIFY)) {
        Window* parent = walker->parent;
        if (parent == nullptr || isTopLevel(walker) || parent == state().desktop)
            break;
        // Only the low 16 bits of the id fit beside the event: 0x12345 arrives as 0x2345.
        sendMessage(parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(id)),
                    reinterpret_cast<LPARAM>(handle));
        // The receiver may have destroyed the parent. Its memory is still readable under the open
        // ApiScope, but its handle no longer resolves, so the lookup gives null and ends the
        // climb.
        walker = lookupWindow(parent->handle);
    }
}

// Frees one window whose WM_NCDESTROY has been sent.
void finishWindow(Window* window)
{
    State& windowing = state();
    // A window created during its parent's destruction is destroyed now.
    while (window->firstChild != nullptr)
        DestroyWindow(window->firstChild->handle);
    removeTimersOf(window->handle);
    removeMessagesOf(window->handle);
    removeFromPaintList(window);
    forgetWindowDCs(window);
    if (windowing.focus == window->handle)
        windowing.focus = nullptr;
    if (windowing.active == window->handle)
        windowing.active = nullptr;
    if (windowing.capture == window->handle)
        releaseCaptureInternal();
    if (windowing.mouseTracking.window == window->handle)
        windowing.mouseTracking = {};
    if (windowing.lastClick.window == window->handle)
        windowing.lastClick.valid = false;
    cancelScrollTracking(window->handle);
    // No window keeps a dangling owner, wherever SetParent has put it in the tree.
    windowing.windows.forEach([window](Window* other) {
        if (other->owner == window)
            other->owner = nullptr;
    });
    if (hasHostWindow(window)) {
        if (Host* host = currentHost())
            host->destroyWindow(window->handle);
    }
    releaseSurface(window);
    unlinkChild(window);
    if (window->windowClass != nullptr)
        --window->windowClass->windowCount;
    windowing.windows.remove(window->handle);
    windowing.graveyard.emplace_back(window);
}

POINT defaultTopLevelPosition()
{
    State& windowing = state();
    RECT work = workAreaRect();
    int step = 26 * (windowing.cascadeIndex++ % 8);
    return POINT{work.left + step, work.top + step};
}

// Sends `message` to the window of `handle` and finds the window again: null when the
// procedure destroyed it. `result` takes the procedure's answer when given.
Window* sendAndFind(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr)
{
    LRESULT answer = sendMessage(handle, message, wParam, lParam);
    if (result != nullptr)
        *result = answer;
    return lookupWindow(handle);
}

// Where a new window goes in the tree: its parent, its owner and whether it is
// message-only. False (with the last error set where Win32 sets one) when the
// parent or owner given does not exist.
struct Placing {
    Window* parent = nullptr;
    Window* owner = nullptr;
    bool messageOnly = false;
};

bool placeInTree(HWND parentHandle, DWORD& style, Placing& placing)
{
    State& windowing = state();
    if (parentHandle == HWND_MESSAGE) {
        placing.parent = windowing.messageRoot;
        placing.messageOnly = true;
        style &= ~WS_CHILD;
        return true;
    }
    if (style & WS_CHILD) {
        if (parentHandle == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return false;
        }
        placing.parent = findWindow(parentHandle);
        if (placing.parent == nullptr)
            return false;
        placing.messageOnly = placing.parent->messageOnly && placing.parent != windowing.messageRoot;
        return true;
    }
    placing.parent = windowing.desktop;
    if (parentHandle != nullptr) {
        Window* ownerWindow = findWindow(parentHandle);
        if (ownerWindow == nullptr)
            return false;
        placing.owner = topLevelOf(ownerWindow);
    }
    return true;
}

// CW_USEDEFAULT and negative sizes replaced: an overlapped window cascades over three
// quarters of the work area, anything else starts at 0, 0 with no size.
void resolveDefaultGeometry(DWORD style, bool messageOnly, int& x, int& y, int& width, int& height)
{
    const bool topLevel = !(style & WS_CHILD);
    if (topLevel && !(style & WS_POPUP) && !messageOnly) {
        if (x == CW_USEDEFAULT) {
            POINT place = defaultTopLevelPosition();
            x = place.x;
            y = place.y;
        }
        if (width == CW_USEDEFAULT) {
            RECT work = workAreaRect();
            width = (work.right - work.left) * 3 / 4;
            height = (work.bottom - work.top) * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    if (topLevel && !messageOnly)
        limitHostWindowSize(width, height);
}

// The window's record, in the handle table and linked into the tree, with its host
// window and backing image when it has them; no message sent yet.
Window* makeWindowRecord(const std::shared_ptr<WindowClass>& windowClass, const Placing& placing, DWORD exStyle,
                         DWORD style, const RECT& place, HMENU menu, HINSTANCE instance)
{
    State& windowing = state();
    const bool topLevel = !(style & WS_CHILD);
    auto window = new Window;
    window->handle = reinterpret_cast<HWND>(windowing.windows.add(window));
    window->windowClass = windowClass;
    ++windowClass->windowCount;
    window->procedure = windowClass->procedure;
    window->instance = instance;
    window->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE); // ShowWindow or placeHidden sets them
    window->exStyle = exStyle;
    window->owner = placing.owner;
    window->messageOnly = placing.messageOnly;
    window->uiState = initialUiState(placing.parent);
    if (style & WS_CHILD)
        window->id = reinterpret_cast<UINT_PTR>(menu);
    else
        window->menu = menu;
    window->extraBytes.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    window->windowRect = place;
    window->clientRect = offsetBy(window->windowRect, -window->windowRect.left, -window->windowRect.top);
    linkChild(placing.parent, window, topLevel);
    if (topLevel)
        placeBelow(window, topOfBand(window)); // the top of its band
    if (hasHostWindow(window)) {
        if (Host* host = currentHost()) {
            host->createWindow(window->handle, hostKindOf(window), window->windowRect);
            // Until WM_SETICON gives it icons of its own, a window shows its class's.
            if (hostKindOf(window) == HostWindowKind::topLevel)
                host->setIcons(window->handle, windowClass->icon, windowClass->iconSmall);
        }
        createSurface(window);
    }
    return window;
}

// A window refused before WM_NCCREATE (a WH_CBT hook) or by it: freed without
// WM_DESTROY; WM_NCDESTROY only once WM_NCCREATE has been sent.
void abandonWindow(HWND handle, bool ncCreateSent)
{
    Window* window = lookupWindow(handle);
    if (window == nullptr)
        return;
    window->destroying = true;
    if (ncCreateSent && (window = sendAndFind(handle, WM_NCDESTROY, 0, 0)) == nullptr)
        return;
    finishWindow(window);
}

// WM_GETMINMAXINFO (top-level windows), WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE; the
// window, or null when one of them refused it or its procedure destroyed it.
Window* sendCreationMessages(HWND handle, CREATESTRUCTW& create, bool askLimits)
{
    if (askLimits) {
        MINMAXINFO limits{};
        RECT screen = screenRect();
        limits.ptMaxSize = POINT{screen.right - screen.left, screen.bottom - screen.top};
        limits.ptMaxTrackSize = limits.ptMaxSize;
        if (sendAndFind(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits)) == nullptr)
            return nullptr;
    }
    LRESULT answer = 0;
    Window* window = sendAndFind(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create), &answer);
    if (!answer) {
        abandonWindow(handle, true);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (window == nullptr)
        return nullptr;

    RECT client = window->windowRect;
    if ((window = sendAndFind(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client))) == nullptr)
        return nullptr;
    client = clampRect(client);
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    window->clientRect = clampRect(offsetBy(client, -window->windowRect.left, -window->windowRect.top));

    window = sendAndFind(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create), &answer);
    if (answer == -1) {
        if (window != nullptr)
            DestroyWindow(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return window;
}

// WM_SIZE, WM_MOVE and WM_PARENTNOTIFY once created; false when the window is gone.
bool announceCreated(HWND handle, DWORD style)
{
    Window* window = lookupWindow(handle);
    sendSize(window);
    if ((window = lookupWindow(handle)) == nullptr)
        return false;
    POINT clientOrigin{window->windowRect.left + window->clientRect.left,
                       window->windowRect.top + window->clientRect.top};
    if ((window = sendAndFind(handle, WM_MOVE, 0,
                              MAKELPARAM(static_cast<WORD>(clientOrigin.x), static_cast<WORD>(clientOrigin.y)))) ==
        nullptr)
        return false;
    window->announced = true;
    if (style & WS_CHILD) {
        sendParentNotify(window, static_cast<WORD>(WM_CREATE));
        if (lookupWindow(handle) == nullptr)
            return false;
    }
    return true;
}

// A window created minimised, maximised or visible is placed and shown as its styles
// ask; false when the window is gone.
bool showAsCreated(HWND handle, DWORD style, DWORD exStyle, bool messageOnly)
{
    Window* window = lookupWindow(handle);
    if (!(style & WS_VISIBLE) && (style & (WS_MINIMIZE | WS_MAXIMIZE)) && isTopLevel(window) && !messageOnly) {
        placeWindow(window, (style & WS_MINIMIZE) ? Placement::minimized : Placement::maximized, false);
        if (lookupWindow(handle) == nullptr)
            return false;
    }
    if (style & WS_VISIBLE) {
        int command = SW_SHOW;
        if (style & WS_MAXIMIZE)
            command = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            command = SW_SHOWMINIMIZED;
        if (exStyle & WS_EX_NOACTIVATE)
            command = SW_SHOWNA;
        ShowWindow(handle, command);
        if (lookupWindow(handle) == nullptr)
            return false;
    }
    return true;
}

} // namespace

HWND createWindow(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    auto windowClass = findClass(className);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Placing placing;
    if (!placeInTree(parentHandle, style, placing))
        return nullptr;
    const bool topLevel = !(style & WS_CHILD);
    if (topLevel && !(style & WS_POPUP)) {
        // Overlapped windows always have a caption and clip their siblings.
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
        exStyle |= WS_EX_WINDOWEDGE;
    }
    resolveDefaultGeometry(style, placing.messageOnly, x, y, width, height);
    RECT place = placedRect(x, y, width, height);
    HWND handle = makeWindowRecord(windowClass, placing, exStyle, style, place, menu, instance)->handle;

    CREATESTRUCTW create{parameter, instance, menu, parentHandle, height, width, y, x,
                         static_cast<LONG>(style), windowName, className, exStyle};
    // A WH_CBT hook may refuse the window before any message reaches it.
    CBT_CREATEWNDW creating{&create, HWND_TOP};
    if (callHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(handle), reinterpret_cast<LPARAM>(&creating)) != 0) {
        abandonWindow(handle, false);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (sendCreationMessages(handle, create, topLevel && !placing.messageOnly) == nullptr)
        return nullptr;
    if (!announceCreated(handle, style) || !showAsCreated(handle, style, exStyle, placing.messageOnly))
        return nullptr;
    return handle;
}

bool destroyWindow(Window* window)
{
    State& windowing = state();
    if (window == windowing.desktop || window == windowing.messageRoot || window->destroying)
        return false;
    HWND handle = window->handle;
    window->destroying = true;

    // The windows owned by this window or by any window of its subtree go first, entirely,
    // wherever they sit in the tree (SetParent can make an owned popup another window's child).
    std::vector<HWND> owned;
    windowing.windows.forEach([window, &owned](Window* other) {
        if (other->owner != nullptr && !other->destroying && isDescendant(window, other->owner) &&
            !isDescendant(window, other))
            owned.push_back(other->handle);
    });
    for (HWND ownedHandle : owned)
        if (Window* ownedWindow = lookupWindow(ownedHandle))
            destroyWindow(ownedWindow);
    if ((window = lookupWindow(handle)) == nullptr)
        return true;

    if (window->style & WS_VISIBLE) {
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
    collectPostorder(window, postorder);
    for (HWND member : postorder) {
        if (lookupWindow(member) == nullptr)
            continue;
        sendMessage(member, WM_NCDESTROY, 0, 0);
        if (Window* w = lookupWindow(member)) {
            // The menu still attached now goes with the window (SetMenu(NULL) before keeps it).
            HMENU menu = (w->style & WS_CHILD) ? nullptr : w->menu;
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

void resetWindowingState()
{
    using namespace core;
    if (!onUiThread())
        return;
    {
        ApiScope scope;
        State& windowing = state();
        for (Window* root : {windowing.desktop, windowing.messageRoot}) {
            while (root->firstChild != nullptr) {
                Window* first = root->firstChild;
                if (first->destroying) {
                    // Destruction already under way higher up the stack: unlink is its job.
                    break;
                }
                destroyWindow(first);
            }
        }
        for (Window* root : {windowing.desktop, windowing.messageRoot})
            removeFromPaintList(root);
        if (Host* host = currentHost())
            host->setCapture(nullptr);
        static_cast<SessionState&>(windowing) = SessionState{};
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
    // Holds the memory of windows that handlers destroy during creation, so pointers inside
    // createWindow stay readable until it returns.
    ApiScope scope;
    return createWindow(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance,
                        parameter);
}

BOOL DestroyWindow(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    // Refusal covers the roots and a window whose destruction is already running, for example
    // DestroyWindow called from its own WM_DESTROY handler.
    if (!destroyWindow(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
