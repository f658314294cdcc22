// Keyboard cues: each window's UI state (UISF_HIDEFOCUS, UISF_HIDEACCEL) as DefWindowProcW
// keeps it — WM_QUERYUISTATE reads it, WM_UPDATEUISTATE changes it down a tree, and
// WM_CHANGEUISTATE climbs to the top-level window, which updates its tree when the state
// would change. What must hold: the state agrees with SPI_GETKEYBOARDCUES — with cues
// always on nothing is hidden; with them off a new tree hides both until the keyboard is
// used (DefWindowProcW clears them on Alt and F10).
#include "core/core_internal.h"

#include "win_system.h"

namespace platform::core {

namespace {

constexpr WORD hideFlags = UISF_HIDEFOCUS | UISF_HIDEACCEL;
constexpr WORD knownFlags = hideFlags | UISF_ACTIVE;

bool keyboardCuesAlwaysShown()
{
    BOOL shown = FALSE;
    return SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &shown, 0) && shown;
}

// The state `current` becomes under a WM_CHANGEUISTATE/WM_UPDATEUISTATE wParam; UIS_INITIALIZE
// hides after mouse input and shows after keyboard input.
WORD stateAfter(WORD current, WPARAM wParam)
{
    WORD action = LOWORD(wParam);
    const WORD flags = HIWORD(wParam) & knownFlags;
    if (action == UIS_INITIALIZE)
        action = state().lastInputKeyboard ? UIS_CLEAR : UIS_SET;
    if (action == UIS_SET)
        current |= flags;
    else if (action == UIS_CLEAR)
        current &= static_cast<WORD>(~flags);
    if (keyboardCuesAlwaysShown())
        current &= static_cast<WORD>(~hideFlags);
    return current;
}

bool validRequest(WPARAM wParam)
{
    const WORD action = LOWORD(wParam);
    return action >= UIS_SET && action <= UIS_INITIALIZE && (HIWORD(wParam) & ~knownFlags) == 0;
}

} // namespace

WORD initialUiState(const Window* parent)
{
    const State& windowing = state();
    if (parent != nullptr && parent != windowing.desktop && parent != windowing.messageRoot)
        return parent->uiState;
    return keyboardCuesAlwaysShown() ? 0 : hideFlags;
}

void onChangeUiState(Window* window, WPARAM wParam)
{
    if (!validRequest(wParam))
        return;
    if ((window->style & WS_CHILD) && window->parent != nullptr && !isTopLevel(window)) {
        sendMessage(window->parent->handle, WM_CHANGEUISTATE, wParam, 0);
        return;
    }
    if (stateAfter(window->uiState, wParam) != window->uiState)
        sendMessage(window->handle, WM_UPDATEUISTATE, wParam, 0);
}

void onUpdateUiState(Window* window, WPARAM wParam)
{
    if (!validRequest(wParam))
        return;
    window->uiState = stateAfter(window->uiState, wParam);
    std::vector<HWND> children;
    for (Window* child = window->firstChild; child != nullptr; child = child->next)
        children.push_back(child->handle);
    for (HWND child : children)
        sendMessage(child, WM_UPDATEUISTATE, wParam, 0);
}

} // namespace platform::core
