// The frame-window base: the bars and the client window a frame lays out, and the
// duties every frame window performs (background, menu prompts in the status bar,
// focus to the client, quit on destroy, tooltip texts of its toolbar).
// What must hold: every part may be missing (its creation failed): layout and duties
// skip a null handle.
#pragma once

#include "toolkit/window_object.h"

#include "windows.h"
#include "commctrl.h"

class FrameWindow : public WindowObject {
public:
    // Rebar on top and status bar at the bottom when they are visible, the client in
    // the rest; `resizeBars` first lets the bars fit themselves to the frame.
    void updateLayout(bool resizeBars = true);

    // Creates the status bar with the text of a string resource (a buffer of 128 units).
    HWND createStatusBar(UINT textId, DWORD style, UINT id);
    // A toolbar from a toolbar resource: a button with the next image of the bitmap of
    // the same id for each non-zero item, a separator for each zero. Null on failure.
    HWND createToolBarFromResource(UINT resourceId, bool leadingSeparator, DWORD style, UINT id);
    // The rebar, kept in rebarWindow.
    HWND createRebar(DWORD style, UINT id);
    // Adds a band holding `child` (a toolbar) to the rebar: id 60160 plus the bands
    // already there, sized from the child's buttons.
    bool addRebarBand(HWND child, LPCWSTR text, bool newRow);
    // TTN_GETDISPINFOA/W: the short name after the line feed of the command's string.
    void onToolTipText(NMHDR* header);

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
