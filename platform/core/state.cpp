// The core's one state object, handle lookup and the checked
// call of a window procedure. Freed windows wait in the graveyard until the
// outermost API call returns.
#include "core/core_internal.h"
#include "core/procedure_barrier.h"

namespace platform::core {

namespace {

Window* makeRootWindow(State& s, DWORD style)
{
    auto root = new Window;
    root->style = style;
    root->handle = reinterpret_cast<HWND>(s.windows.add(root));
    return root;
}

} // namespace

State& state()
{
    static State* instance = [] {
        auto s = new State;
        s->desktop = makeRootWindow(*s, WS_VISIBLE | WS_CLIPCHILDREN);
        s->messageRoot = makeRootWindow(*s, 0);
        s->messageRoot->messageOnly = true;
        return s;
    }();
    return *instance;
}

ApiScope::~ApiScope()
{
    State& s = state();
    if (--s.apiDepth == 0 && !s.graveyard.empty()) {
        std::vector<std::unique_ptr<Window>> dead;
        dead.swap(s.graveyard);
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
    WNDPROC procedure = window->procedure;
    if (procedure == nullptr)
        return DefWindowProcW(window->handle, message, wParam, lParam);
    State& s = state();
    ApiScope scope;
    ++s.sendDepth;
    struct DepthGuard {
        State& s;
        ~DepthGuard() { --s.sendDepth; }
    } guard{s};
    HWND handle = window->handle;
    ProcedureWatch watch(handle, message, wParam, lParam);
    return watch.finished(behindBarrier("window procedure", message,
                                        [&] { return procedure(handle, message, wParam, lParam); }));
}

LRESULT sendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = lookupWindow(handle);
    if (window == nullptr)
        return 0;
    return callProcedure(window, message, wParam, lParam);
}

} // namespace platform::core
