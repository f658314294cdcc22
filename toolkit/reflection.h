// Notification reflection: a parent sends a child's notification back to the child
// with 0x2000 added to its number, so that each control handles its own; what a
// child leaves of a reflected message goes to DefWindowProcW with 0x2000 taken off.
#pragma once

#include "windows.h"

// The offset a reflected message carries (WM_NOTIFY comes back as 0x204E).
inline constexpr UINT reflectedMessageOffset = 0x2000;

// Parent side: for WM_COMMAND from a control, WM_NOTIFY, WM_PARENTNOTIFY, owner-draw
// messages, WM_VKEYTOITEM, WM_CHARTOITEM, scroll and WM_CTLCOLOR* messages, sends the
// message + 0x2000 to the child it belongs to; true with the child's result then.
// False (not handled) for other messages and when no child is found.
bool reflectNotifications(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The child a reflectable message belongs to, or null.
HWND reflectionTarget(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);

// Child side: true for a reflected message, whose result is then DefWindowProcW's for
// the message without the offset.
bool defaultReflectionHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Whether the message is one a parent reflects (before the offset is added).
bool isReflectable(UINT message);
