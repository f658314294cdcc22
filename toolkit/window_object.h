// A C++ object bound to one window: the creating call leaves the object in a
// per-thread slot (under the window-creation lock) and the class's procedure binds it
// at the window's first message; from then on every message goes to the object's
// message map, and what the map leaves goes to the base class's procedure or
// DefWindowProcW.
// What must hold: at WM_NCDESTROY the binding ends and `window` becomes null; the
// final-message hook runs once, after the outermost message of the window has
// returned, so a handler that destroys its own window still finishes on a live object.
#pragma once

#include "toolkit/window_class.h"

// The toolkit's default rectangle: a child created with it sits at 0,0 with no size.
inline constexpr RECT defaultWindowRect{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

class WindowObject {
    friend class DialogObject;

public:
    WindowObject() = default;
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;
    // An object destroyed before its window unbinds itself: the window's messages then
    // go to its class's base procedure (DefWindowProcW for a new class), never to a
    // freed object. What the object owns besides is its derived class's to free.
    virtual ~WindowObject();

    // Creates the object's window. Style 0 and extended style 0 stand for the class's
    // defaults; a child given no id gets one of the toolkit's, unique among its
    // siblings. Null when no window was made.
    HWND create(HWND parent, const RECT& rect = defaultWindowRect, LPCWSTR text = nullptr, DWORD style = 0,
                DWORD exStyle = 0, UINT controlId = 0, LPVOID parameter = nullptr);
    // The same with a menu for a top-level window.
    HWND createWithMenu(HWND parent, const RECT& rect, LPCWSTR text, DWORD style, DWORD exStyle, HMENU menu,
                        LPVOID parameter = nullptr);

    // The message map: true with `result` set when handled. Only map 0 is served
    // by the toolkit's own procedure.
    virtual bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId = 0) = 0;
    // The class windows of this object are made of.
    virtual WindowClass& windowClass() = 0;
    // Runs once the window is gone and its last message has returned.
    virtual void onFinalMessage(HWND) {}

    // The procedure of every toolkit class: binds at the first message, then dispatches.
    static LRESULT windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The object bound to a window, or null.
    static WindowObject* fromWindow(HWND window);

    HWND window = nullptr;

protected:
    // Passes a message to what the map's owner extends (base class procedure or DefWindowProcW).
    LRESULT defaultWindowProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    // The message being dispatched, or null outside dispatch.
    const MSG* currentMessage() const { return dispatching; }

    // Binds an object to a window that is already receiving its messages (dialogs).
    void bindTo(HWND target, WNDPROC unhandled);
    // Places the object in the per-thread creation slot; the next first message takes it.
    static void offerForBinding(WindowObject* object);
    static void withdrawOffer();

    // Runs one message through the map; what it leaves goes to the default procedure
    // when `callDefault`, else `handled` reports it. Ends the binding at WM_NCDESTROY.
    LRESULT dispatch(HWND target, UINT message, WPARAM wParam, LPARAM lParam, bool callDefault, bool& handled);
    // The object whose window is being created on this thread, taken by the first message.
    static WindowObject* takeOffer();

private:
    void unbind(HWND target);

    WNDPROC unhandledProcedure = DefWindowProcW;
    const MSG* dispatching = nullptr;
    int messageDepth = 0;
    bool finalMessagePending = false;
};

// Reports whether a window of a toolkit class is bound to an object of type T.
template <class T>
T* objectOf(HWND window)
{
    return dynamic_cast<T*>(WindowObject::fromWindow(window));
}
