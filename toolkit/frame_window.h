// The frame-window base: the bars and the client window a frame lays out, and the
// duties every frame window performs (background, menu prompts in the status bar,
// focus to the client, quit on destroy, tooltip texts of its toolbar).
// What must hold: every part may be missing (its creation failed): layout and duties
// skip a null handle.
#pragma once

#include "toolkit/window_object.h"

class FrameWindow : public WindowObject {
public:
    // Rebar on top and status bar at the bottom when they are visible, the client in
    // the rest; `resizeBars` first lets the bars fit themselves to the frame.
    void updateLayout(bool resizeBars = true);

    // Creates the status bar with the text of a string resource (a buffer of 128 units).
    HWND createStatusBar(UINT textId, DWORD style, UINT id);

    // The duties, each for its message; they report "not handled" but where noted.
    // WM_ERASEBKGND: handled (result 1, nothing erased) while a client window exists.
    bool onEraseBackground(LRESULT& result);
    // WM_MENUSELECT: the item's prompt in the status bar's simple part; the idle text
    // back when the menu closes.
    void onMenuSelect(WPARAM wParam, LPARAM lParam);
    // WM_SETFOCUS: the focus goes on to the client window.
    void onSetFocus();
    // WM_DESTROY: a frame that is neither child nor popup posts quit with code 1.
    void onDestroy();

    // The id of the string that holds a menu item's prompt.
    static UINT promptIdOf(UINT commandId);

    HWND rebarWindow = nullptr;
    HWND statusBarWindow = nullptr;
    HWND clientWindow = nullptr;
    HACCEL acceleratorTable = nullptr;
};
