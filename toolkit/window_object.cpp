// Binding window objects to their windows and dispatching their messages; see
// window_object.h. The object pointer lives in the window's GWLP_USERDATA.
#include "toolkit/window_object.h"

#include "toolkit/app_module.h"

#include <cassert>

namespace {

// The object whose window is being created on this thread, until its first message.
thread_local WindowObject* objectAwaitingWindow = nullptr;

constexpr DWORD childStyle = WS_CHILD;

// Ids the toolkit gives children created without one start here, above the ids the
// program's own windows use.
constexpr UINT firstGeneratedId = 0xC000;

UINT freeChildId(HWND parent)
{
    for (UINT id = firstGeneratedId; id <= 0xFFFF; ++id) {
        if (GetDlgItem(parent, static_cast<int>(id)) == nullptr)
            return id;
    }
    for (UINT id = 1; id < firstGeneratedId; ++id) {
        if (GetDlgItem(parent, static_cast<int>(id)) == nullptr)
            return id;
    }
    return 0;
}

// A rectangle's extent without signed overflow: the default rectangle's width and
// height come out as CW_USEDEFAULT, which the creation call takes as "default".
int extent(LONG from, LONG to)
{
    return static_cast<int>(static_cast<unsigned>(to) - static_cast<unsigned>(from));
}

} // namespace

WindowObject::~WindowObject()
{
    if (window != nullptr && fromWindow(window) == this) {
        // The window lives on without its object: from now on its class's base gets
        // every message, its WM_NCDESTROY included.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (unhandledProcedure != nullptr)
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(unhandledProcedure));
    }
    if (objectAwaitingWindow == this)
        objectAwaitingWindow = nullptr;
}

HWND WindowObject::create(HWND parent, const RECT& rect, LPCWSTR text, DWORD style, DWORD exStyle, UINT controlId,
                          LPVOID parameter)
{
    WindowClass& windowClass = this->windowClass();
    DWORD effectiveStyle = style != 0 ? style : windowClass.defaultStyle;
    if ((effectiveStyle & childStyle) != 0 && controlId == 0)
        controlId = freeChildId(parent);
    auto menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId));
    return createWithMenu(parent, rect, text, style, exStyle, menu, parameter);
}

HWND WindowObject::createWithMenu(HWND parent, const RECT& rect, LPCWSTR text, DWORD style, DWORD exStyle,
                                  HMENU menu, LPVOID parameter)
{
    if (window != nullptr || !appModule.initialised())
        return nullptr;
    WindowClass& windowClass = this->windowClass();
    CriticalSectionLock lock(appModule.windowCreationLock());
    if (windowClass.registerOnce(appModule.instance(), windowProcedure) == 0)
        return nullptr;
    if (style == 0)
        style = windowClass.defaultStyle;
    if (exStyle == 0)
        exStyle = windowClass.defaultExStyle;
    offerForBinding(this);
    HWND made = CreateWindowExW(exStyle, windowClass.className(), text, style, rect.left, rect.top,
                                extent(rect.left, rect.right), extent(rect.top, rect.bottom), parent, menu,
                                appModule.instance(), parameter);
    withdrawOffer();
    return made;
}

WindowObject* WindowObject::fromWindow(HWND target)
{
    return reinterpret_cast<WindowObject*>(GetWindowLongPtrW(target, GWLP_USERDATA));
}

void WindowObject::offerForBinding(WindowObject* object) { objectAwaitingWindow = object; }

void WindowObject::withdrawOffer() { objectAwaitingWindow = nullptr; }

WindowObject* WindowObject::takeOffer()
{
    WindowObject* object = objectAwaitingWindow;
    objectAwaitingWindow = nullptr;
    return object;
}

void WindowObject::bindTo(HWND target, WNDPROC unhandled)
{
    assert(target != nullptr && (window == nullptr || window == target)); // one window per object
    window = target;
    unhandledProcedure = unhandled;
    SetWindowLongPtrW(target, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT WindowObject::windowProcedure(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowObject* object = fromWindow(target);
    if (object == nullptr) {
        object = takeOffer();
        if (object != nullptr)
            object->bindTo(target, object->windowClass().baseProcedure);
    }
    if (object == nullptr) {
        // A window of a toolkit class made without an object, or whose object is gone.
        return DefWindowProcW(target, message, wParam, lParam);
    }
    bool handled = false;
    return object->dispatch(target, message, wParam, lParam, true, handled);
}

LRESULT WindowObject::dispatch(HWND target, UINT message, WPARAM wParam, LPARAM lParam, bool callDefault,
                               bool& handled)
{
    MSG current{target, message, wParam, lParam, 0, {0, 0}};
    const MSG* outer = dispatching;
    dispatching = &current;
    ++messageDepth;
    LRESULT result = 0;
    handled = processWindowMessage(target, message, wParam, lParam, result, 0);
    if (!handled && callDefault)
        result = CallWindowProcW(unhandledProcedure, target, message, wParam, lParam);
    dispatching = outer;
    if (message == WM_NCDESTROY)
        unbind(target);
    assert(messageDepth > 0);
    if (--messageDepth == 0 && finalMessagePending) {
        finalMessagePending = false;
        onFinalMessage(target); // may delete this object
    }
    return result;
}

void WindowObject::unbind(HWND target)
{
    if (fromWindow(target) == this)
        SetWindowLongPtrW(target, GWLP_USERDATA, 0);
    assert(!finalMessagePending); // the final-message hook runs once
    window = nullptr;
    finalMessagePending = true;
}

LRESULT WindowObject::defaultWindowProcedure(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND target = dispatching != nullptr ? dispatching->hwnd : window;
    return CallWindowProcW(unhandledProcedure, target, message, wParam, lParam);
}
