// What every common control shares: the notification code ranges, the generic NM_*
// codes and the initialisation call (defined with the control classes).
#pragma once

#include "win_types.h"

// Numbers the notifications that controls send to their parents, and defines the flags and
// structures the control classes have in common. Codes count down from zero in unsigned
// arithmetic, wrapping round: 0U - 100U is 4294967196, the bit pattern of -100. Each class has its
// own range, so one WM_NOTIFY handler can tell the codes apart.
constexpr UINT NM_FIRST = 0U - 0U;
constexpr UINT NM_LAST = 0U - 99U;
// In each range FIRST is numerically the larger end, so a test for membership reads code <=
// LVN_FIRST && code >= LVN_LAST.
constexpr UINT LVN_FIRST = 0U - 100U;
constexpr UINT LVN_LAST = 0U - 199U;
constexpr UINT HDN_FIRST = 0U - 300U;
constexpr UINT HDN_LAST = 0U - 399U;
constexpr UINT TVN_FIRST = 0U - 400U;
constexpr UINT TVN_LAST = 0U - 499U;
constexpr UINT TTN_FIRST = 0U - 520U;
constexpr UINT TTN_LAST = 0U - 549U;
constexpr UINT TCN_FIRST = 0U - 550U;
constexpr UINT TCN_LAST = 0U - 580U;
constexpr UINT CDN_FIRST = 0U - 601U;
constexpr UINT CDN_LAST = 0U - 699U;
constexpr UINT TBN_FIRST = 0U - 700U;
constexpr UINT TBN_LAST = 0U - 720U;
constexpr UINT UDN_FIRST = 0U - 721U;
constexpr UINT UDN_LAST = 0U - 729U;
constexpr UINT RBN_FIRST = 0U - 831U;
constexpr UINT RBN_LAST = 0U - 859U;
constexpr UINT SBN_FIRST = 0U - 880U;
constexpr UINT SBN_LAST = 0U - 899U;

// The generic codes are offsets below NM_FIRST, which is 0: NM_CLICK is 0xFFFFFFFE. Compare them
// as UINT, the type they are declared with.
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;
constexpr UINT NM_NCHITTEST = NM_FIRST - 14;
constexpr UINT NM_KEYDOWN = NM_FIRST - 15;
constexpr UINT NM_RELEASEDCAPTURE = NM_FIRST - 16;
constexpr UINT NM_SETCURSOR = NM_FIRST - 17;
constexpr UINT NM_CHAR = NM_FIRST - 18;
constexpr UINT NM_TOOLTIPSCREATED = NM_FIRST - 19;
constexpr UINT NM_LDOWN = NM_FIRST - 20;
constexpr UINT NM_RDOWN = NM_FIRST - 21;

// NM_SETCURSOR (and the bars' clicks): the item under the pointer and where it is.
struct NMMOUSE {
    // Must stay the first member: WM_NOTIFY passes a pointer to the NMHDR, which the receiver
    // casts to the full structure.
    NMHDR hdr;
    DWORD_PTR dwItemSpec;
    DWORD_PTR dwItemData;
    POINT pt;
    LPARAM dwHitInfo;
};
using LPNMMOUSE = NMMOUSE*;

constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_HOTKEY_CLASS = 0x00000040;
constexpr DWORD ICC_ANIMATE_CLASS = 0x00000080;
// The union of the eight single-bit classes above, 0x01 to 0x80.
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
constexpr DWORD ICC_USEREX_CLASSES = 0x00000200;
constexpr DWORD ICC_COOL_CLASSES = 0x00000400;
constexpr DWORD ICC_INTERNET_CLASSES = 0x00000800;
constexpr DWORD ICC_PAGESCROLLER_CLASS = 0x00001000;
constexpr DWORD ICC_NATIVEFNTCTL_CLASS = 0x00002000;
constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;
constexpr DWORD ICC_LINK_CLASS = 0x00008000;

// Placement styles of every common-control bar (status bar, toolbar, rebar).
constexpr DWORD CCS_TOP = 0x00000001;
constexpr DWORD CCS_NOMOVEY = 0x00000002;
// Equal to CCS_TOP | CCS_NOMOVEY, so these three are values of a two-bit field, not separate
// flags. Mask with 3 and compare; testing the CCS_TOP bit alone also matches a bottom bar.
constexpr DWORD CCS_BOTTOM = 0x00000003;
constexpr DWORD CCS_NORESIZE = 0x00000004;
constexpr DWORD CCS_NOPARENTALIGN = 0x00000008;
constexpr DWORD CCS_ADJUSTABLE = 0x00000020;
constexpr DWORD CCS_NODIVIDER = 0x00000040;
constexpr DWORD CCS_VERT = 0x00000080;
// The vertical forms reuse that field with CCS_VERT added: left is 0x81, no horizontal move 0x82,
// right 0x83.
constexpr DWORD CCS_LEFT = CCS_VERT | CCS_TOP;
constexpr DWORD CCS_RIGHT = CCS_VERT | CCS_BOTTOM;
constexpr DWORD CCS_NOMOVEX = CCS_VERT | CCS_NOMOVEY;

struct INITCOMMONCONTROLSEX {
    // By Win32 convention the caller sets this to sizeof(INITCOMMONCONTROLSEX) before the call.
    DWORD dwSize;
    // One or more ICC_ bits joined with OR.
    DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
