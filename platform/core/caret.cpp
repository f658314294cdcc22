// The caret: one per thread. Its state is kept here; drawing it belongs to the control
// that owns it. What must hold: every call but CreateCaret fails while there is none.
#include "core/core_internal.h"

using namespace platform;
using namespace platform::core;

BOOL CreateCaret(HWND handle, HBITMAP, int width, int height)
{
    if (!onUiThread() || findWindow(handle) == nullptr)
        return FALSE;
    state().caret = Caret{handle, width > 0 ? width : 1, height, POINT{0, 0}, 1};
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!onUiThread() || state().caret.window == nullptr)
        return FALSE;
    state().caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND handle)
{
    Caret& caret = state().caret;
    if (!onUiThread() || caret.window == nullptr || (handle != nullptr && handle != caret.window))
        return FALSE;
    if (caret.hideCount > 0)
        --caret.hideCount;
    return TRUE;
}

BOOL HideCaret(HWND handle)
{
    Caret& caret = state().caret;
    if (!onUiThread() || caret.window == nullptr || (handle != nullptr && handle != caret.window))
        return FALSE;
    ++caret.hideCount;
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    Caret& caret = state().caret;
    if (!onUiThread() || caret.window == nullptr)
        return FALSE;
    caret.position = POINT{x, y};
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point)
{
    Caret& caret = state().caret;
    if (!onUiThread() || point == nullptr || caret.window == nullptr)
        return FALSE;
    *point = caret.position;
    return TRUE;
}

UINT GetCaretBlinkTime() { return 530; }
