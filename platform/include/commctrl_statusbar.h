// The status bar (msctls_statusbar32): messages, styles, text types and
// CreateStatusWindowW. Names and values are Win32's.
// Where our control is narrower (one line each):
// - No icons, tooltips or owner-drawn parts; the messages for them answer 0.
// - Only the Unicode text messages are served (SB_SETTEXTW, SB_GETTEXTW, SB_GETTEXTLENGTHW).
#pragma once

#include "commctrl_base.h"
#include "win_types.h"
#include "win_user.h"

inline constexpr WCHAR STATUSCLASSNAMEW[] = u"msctls_statusbar32";

constexpr DWORD SBARS_SIZEGRIP = 0x0100;
constexpr DWORD SBARS_TOOLTIPS = 0x0800;

// Messages
constexpr UINT SB_SETPARTS = WM_USER + 4;
constexpr UINT SB_GETPARTS = WM_USER + 6;
constexpr UINT SB_GETBORDERS = WM_USER + 7;
constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
constexpr UINT SB_SIMPLE = WM_USER + 9;
constexpr UINT SB_GETRECT = WM_USER + 10;
constexpr UINT SB_SETTEXTW = WM_USER + 11;
constexpr UINT SB_GETTEXTLENGTHW = WM_USER + 12;
constexpr UINT SB_GETTEXTW = WM_USER + 13;
constexpr UINT SB_ISSIMPLE = WM_USER + 14;
constexpr UINT SB_SETICON = WM_USER + 15;
constexpr UINT SB_SETTIPTEXTW = WM_USER + 17;
constexpr UINT SB_GETTIPTEXTW = WM_USER + 19;
constexpr UINT SB_GETICON = WM_USER + 20;
constexpr UINT SB_SETBKCOLOR = 0x2000 + 1; // CCM_SETBKCOLOR

// The part index of the simple-mode text (SB_SETTEXTW, SB_GETTEXTW).
constexpr UINT SB_SIMPLEID = 0x00FF;

// Text types: the high byte of SB_SETTEXTW's wParam and the high word of SB_GETTEXTW's result.
constexpr UINT SBT_OWNERDRAW = 0x1000;
constexpr UINT SBT_NOBORDERS = 0x0100;
constexpr UINT SBT_POPOUT = 0x0200;
constexpr UINT SBT_RTLREADING = 0x0400;
constexpr UINT SBT_NOTABPARSING = 0x0800;
constexpr UINT SBT_TOOLTIPS = 0x0800;

constexpr UINT SBN_SIMPLEMODECHANGE = SBN_FIRST - 0;

// A status bar child of `parent` with the given style (WS_CHILD is added when missing), text
// (part 0) and control id, fitted to the parent's bottom edge (top with CCS_TOP).
HWND WINAPI CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id);

#define STATUSCLASSNAME STATUSCLASSNAMEW
#define SB_SETTEXT SB_SETTEXTW
#define SB_GETTEXT SB_GETTEXTW
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHW
#define CreateStatusWindow CreateStatusWindowW
