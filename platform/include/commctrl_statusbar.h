// The status bar (msctls_statusbar32): messages, styles, text types, CreateStatusWindowW,
// and the CCS_* placement styles it shares with the other bars. Names and values are Win32's.
// Where our control is narrower (one line each):
// - No icons, tooltips or owner-drawn parts; the messages for them answer 0.
// - Only the Unicode text messages are served (SB_SETTEXTW, SB_GETTEXTW, SB_GETTEXTLENGTHW).
#pragma once

#include "commctrl_base.h"
#include "win_types.h"
#include "win_user.h"

inline constexpr WCHAR STATUSCLASSNAMEW[] = u"msctls_statusbar32";

// Styles of every common-control bar (status bar, toolbar, rebar). The guard lets
// the other bar headers carry the same set.
#ifndef QUORBELIX_CCS_STYLES
#define QUORBELIX_CCS_STYLES
constexpr DWORD CCS_TOP = 0x00000001;
constexpr DWORD CCS_NOMOVEY = 0x00000002;
constexpr DWORD CCS_BOTTOM = 0x00000003;
constexpr DWORD CCS_NORESIZE = 0x00000004;
constexpr DWORD CCS_NOPARENTALIGN = 0x00000008;
constexpr DWORD CCS_ADJUSTABLE = 0x00000020;
constexpr DWORD CCS_NODIVIDER = 0x00000040;
constexpr DWORD CCS_VERT = 0x00000080;
constexpr DWORD CCS_LEFT = CCS_VERT | CCS_TOP;
constexpr DWORD CCS_RIGHT = CCS_VERT | CCS_BOTTOM;
constexpr DWORD CCS_NOMOVEX = CCS_VERT | CCS_NOMOVEY;
#endif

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
