// The core's one state object, handle lookup and the checked
// call of a window procedure. Freed windows wait in the graveyard until the
// outermost API call returns.
#include "core/core_internal.h"
#include "core/procedure_barrier.h"

namespace platform::core {

namespace {

Window* makeRootWindow(State& windowing, DWORD style)
{
    auto root = new Window;
    root->style = style;
    root->handle = reinterpret_cast<HWND>(windowing.windows.add(root));
    return root;
}

} // namespace

// The initialiser hands its new object to makeRootWindow by reference, because a call to state()
// from inside it would re-enter the static's own initialisation. Nothing here deletes the object.
State& state()
{
    static State* instance = [] {
        auto windowing = new State;
        windowing->desktop = makeRootWindow(*windowing, WS_VISIBLE | WS_CLIPCHILDREN);
        windowing->messageRoot = makeRootWindow(*windowing, 0);
        windowing->messageRoot->messageOnly = true;
        return windowing;
    }();
    return *instance;
}

ApiScope::~ApiScope()
{
    State& windowing = state();
    if (--windowing.apiDepth == 0 && !windowing.graveyard.empty()) {
        std::vector<std::unique_ptr<Window>> dead;
        // The swap leaves the graveyard empty before the first window is freed, so the deletion
        // walks a local list that nothing else can reach.
        dead.swap(windowing.graveyard);
    }
}

Window* lookupWindow(HWND handle)
{
    if (handle == nullptr)
        return nullptr;
    return state().windows.find(handle);
}

Window* findWindow(HWND handle)
{
    Window* window = lookupWindow(handle);
    if (window == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

LRESULT callProcedure(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read once: a procedure that replaces itself through SetWindowLongPtrW still finishes this
    // message, and the new one gets the next.
    WNDPROC procedure = window->procedure;
    if (procedure == nullptr)
        return DefWindowProcW(window->handle, message, wParam, lParam);
    State& windowing = state();
    // Holds the API depth above zero, so a window destroyed by its own procedure keeps its memory
    // until this call is done.
    ApiScope scope;
    ++windowing.sendDepth;
    // A destructor, so that sendDepth also comes down when an exception leaves the call.
    struct DepthGuard {
        State& windowing;
        ~DepthGuard() { --windowing.sendDepth; }
    } guard{windowing};
    HWND handle = window->handle;
    ProcedureWatch watch(handle, message, wParam, lParam);
    return watch.finished(behindBarrier("window procedure", message,
                                        [&] { return procedure(handle, message, wParam, lParam); }));
}

// A dead handle answers 0, which a procedure may answer too; callers that go on using the window
// look it up again afterwards.
LRESULT sendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = lookupWindow(handle);
    if (window == nullptr)
        return 0;
    return callProcedure(window, message, wParam, lParam);
}

} // namespace platform::core
