// Menus and accelerator tables: menu objects that hold items and answer queries
// and changes, menus loaded from MENU templates, accelerator tables and their
// translation of key-down messages into WM_COMMAND.
// What must hold: every HMENU and HACCEL is checked against its table, so a stale
// or forged handle fails (null, FALSE, -1) and never reaches freed memory.
// Popup menus: TrackPopupMenuEx shows a menu as one "#32768" popup window per open
// level and runs the menu loop (a nested message loop with MSGF_MENU filter hooks)
// until an item is chosen or the menu is cancelled; GetSystemMenu gives a window's
// system menu, which Alt+Space opens.
// Narrower than Win32: only plain (not extended) MENU templates load; item bitmaps
// (hbmpItem, MFT_BITMAP) are blended by their alpha only when they are 32-bit DIB
// sections, HBMMENU_* values and MIM_* menu info are not supported; menus have no scroll arrows (a popup taller than the work area is cut);
// TPM_RECURSE is not supported; WM_ENTERIDLE is not sent.
#pragma once

#include "win_types.h"

#include "win_user.h"

// ---- menu item flags (AppendMenuW, CheckMenuItem, EnableMenuItem, GetMenuState) ----
constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_END = 0x00000080;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_HELP = 0x00004000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
constexpr UINT MF_MOUSESELECT = 0x00008000;

// ---- MENUITEMINFOW types, states and masks ----
constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_BITMAP = MF_BITMAP;
constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RIGHTORDER = 0x00002000;
constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;

constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
constexpr UINT MFS_UNHILITE = MF_UNHILITE;
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_CHECKMARKS = 0x00000008;
constexpr UINT MIIM_TYPE = 0x00000010;
constexpr UINT MIIM_DATA = 0x00000020;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MIIM_BITMAP = 0x00000080;
constexpr UINT MIIM_FTYPE = 0x00000100;

constexpr UINT GMDI_USEDISABLED = 0x0001;
constexpr UINT GMDI_GOINTOPOPUPS = 0x0002;

struct MENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using LPMENUITEMINFOW = MENUITEMINFOW*;
using LPCMENUITEMINFOW = const MENUITEMINFOW*;

// ---- menus ----
HMENU WINAPI CreateMenu();
HMENU WINAPI CreatePopupMenu();
// Destroys the menu and, as Win32 does, every submenu it holds.
BOOL WINAPI DestroyMenu(HMENU menu);
BOOL WINAPI IsMenu(HMENU menu);
HMENU WINAPI LoadMenuW(HINSTANCE module, LPCWSTR name);

BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
// By command, the item is inserted before the item with that id (in whichever
// submenu holds it); not finding it fails. By position, past the end appends.
BOOL WINAPI InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);

int WINAPI GetMenuItemCount(HMENU menu);
UINT WINAPI GetMenuItemID(HMENU menu, int position);
HMENU WINAPI GetSubMenu(HMENU menu, int position);
BOOL WINAPI GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
BOOL WINAPI SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags);
DWORD WINAPI CheckMenuItem(HMENU menu, UINT id, UINT check);
BOOL WINAPI EnableMenuItem(HMENU menu, UINT id, UINT enable);
BOOL WINAPI SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT WINAPI GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);

// ---- popup menus ----
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT TPM_RECURSE = 0x0001;
constexpr UINT TPM_HORPOSANIMATION = 0x0400;
constexpr UINT TPM_HORNEGANIMATION = 0x0800;
constexpr UINT TPM_VERPOSANIMATION = 0x1000;
constexpr UINT TPM_VERNEGANIMATION = 0x2000;
constexpr UINT TPM_NOANIMATION = 0x4000;

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude; // screen coordinates the popup must not cover
};
using LPTPMPARAMS = TPMPARAMS*;

// WM_MENUCHAR answers (high word; the low word is an item position for the last two)
constexpr WORD MNC_IGNORE = 0;
constexpr WORD MNC_CLOSE = 1;
constexpr WORD MNC_EXECUTE = 2;
constexpr WORD MNC_SELECT = 3;

// The popup menu window's own message: the HMENU it shows.
constexpr UINT MN_GETHMENU = 0x01E1;

constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;

// Shows `menu` at (x, y) in screen coordinates, kept on the work area and off
// params->rcExclude, and runs the menu loop until the user chooses or cancels.
// The chosen item's WM_COMMAND (high word 0, lParam 0; WM_SYSCOMMAND for a system
// menu) is posted to `owner` after the loop has ended; with TPM_RETURNCMD nothing is
// posted and the result is the chosen id (0 when cancelled). TPM_NONOTIFY sends the
// owner no WM_*MENU* notifications (owner-drawn items are still measured and drawn).
// Only one menu is tracked at a time: another call meanwhile fails with
// ERROR_POPUP_ALREADY_ACTIVE.
BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// The screen rectangle of item `item` (a position) of `menu` while that menu is shown
// by the menu being tracked; FALSE otherwise. `window` is not used.
BOOL WINAPI GetMenuItemRect(HWND window, HMENU menu, UINT item, LPRECT rect);
// Ends the menu being tracked, as if cancelled; FALSE when none is.
BOOL WINAPI EndMenu();
// The window's own copy of the system menu (Restore, Move, Size, Minimize, Maximize,
// Close with SC_* ids), made at the first call; with `revert` the copy is dropped and
// the result is null. Null for windows without WS_SYSMENU.
HMENU WINAPI GetSystemMenu(HWND window, BOOL revert);

// ---- accelerators ----
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE module, LPCWSTR name);
HACCEL WINAPI CreateAcceleratorTableW(LPACCEL entries, int count);
BOOL WINAPI DestroyAcceleratorTable(HACCEL table);
// With a null destination, the number of entries; otherwise the number copied.
int WINAPI CopyAcceleratorTableW(HACCEL table, LPACCEL destination, int count);

// Translates a WM_KEYDOWN or WM_SYSKEYDOWN whose key and Shift/Ctrl/Alt state
// (GetKeyState) match an FVIRTKEY entry exactly, first match in table order, into
// WM_COMMAND (high word 1, low word the command, lParam 0) sent to `window`.
// Narrower than Win32: character (non-FVIRTKEY) entries never match, and the
// window's menu is not consulted (no WM_INITMENU, no disabled-item check).
int WINAPI TranslateAcceleratorW(HWND window, HACCEL table, MSG* message);
