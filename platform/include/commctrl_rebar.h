// The rebar (ReBarWindow32): bands that each hold a child window, in rows; its styles,
// band fields, messages and notifications. Names and values are Win32's.
// Where our control is narrower (one line each):
// - Horizontal only: CCS_VERT and RBBS_NOVERT are ignored; no chevrons, band images or
//   background bitmaps (RBBIM_IMAGE, RBBIM_BACKGROUND are stored, not drawn).
// - A gripper drag moves the band's left edge within its row (the band before it gives or
//   takes the width); it does not move a band to another row.
// - Only the Unicode messages are served (RB_INSERTBANDW, RB_SETBANDINFOW, RB_GETBANDINFOW).
#pragma once

#include "commctrl_base.h"
#include "commctrl_imagelist.h"
#include "win_types.h"
#include "win_user.h"

inline constexpr WCHAR REBARCLASSNAMEW[] = u"ReBarWindow32";

// Window styles
constexpr DWORD RBS_TOOLTIPS = 0x00000100;
constexpr DWORD RBS_VARHEIGHT = 0x00000200;
constexpr DWORD RBS_BANDBORDERS = 0x00000400;
constexpr DWORD RBS_FIXEDORDER = 0x00000800;
constexpr DWORD RBS_REGISTERDROP = 0x00001000;
constexpr DWORD RBS_AUTOSIZE = 0x00002000;
constexpr DWORD RBS_VERTICALGRIPPER = 0x00004000;
constexpr DWORD RBS_DBLCLKTOGGLE = 0x00008000;

// Band styles (REBARBANDINFOW::fStyle)
constexpr UINT RBBS_BREAK = 0x00000001;
constexpr UINT RBBS_FIXEDSIZE = 0x00000002;
constexpr UINT RBBS_CHILDEDGE = 0x00000004;
constexpr UINT RBBS_HIDDEN = 0x00000008;
constexpr UINT RBBS_NOVERT = 0x00000010;
constexpr UINT RBBS_FIXEDBMP = 0x00000020;
constexpr UINT RBBS_VARIABLEHEIGHT = 0x00000040;
constexpr UINT RBBS_GRIPPERALWAYS = 0x00000080;
constexpr UINT RBBS_NOGRIPPER = 0x00000100;
constexpr UINT RBBS_USECHEVRON = 0x00000200;
constexpr UINT RBBS_HIDETITLE = 0x00000400;
constexpr UINT RBBS_TOPALIGN = 0x00000800;

// Band field masks (REBARBANDINFOW::fMask)
constexpr UINT RBBIM_STYLE = 0x00000001;
constexpr UINT RBBIM_COLORS = 0x00000002;
constexpr UINT RBBIM_TEXT = 0x00000004;
constexpr UINT RBBIM_IMAGE = 0x00000008;
constexpr UINT RBBIM_CHILD = 0x00000010;
constexpr UINT RBBIM_CHILDSIZE = 0x00000020;
constexpr UINT RBBIM_SIZE = 0x00000040;
constexpr UINT RBBIM_BACKGROUND = 0x00000080;
constexpr UINT RBBIM_ID = 0x00000100;
constexpr UINT RBBIM_IDEALSIZE = 0x00000200;
constexpr UINT RBBIM_LPARAM = 0x00000400;
constexpr UINT RBBIM_HEADERSIZE = 0x00000800;

struct REBARBANDINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fStyle;
    COLORREF clrFore;
    COLORREF clrBack;
    LPWSTR lpText;
    UINT cch;
    int iImage;
    HWND hwndChild;
    UINT cxMinChild;
    UINT cyMinChild;
    UINT cx;
    HBITMAP hbmBack;
    UINT wID;
    UINT cyChild;
    UINT cyMaxChild;
    UINT cyIntegral;
    UINT cxIdeal;
    LPARAM lParam;
    UINT cxHeader;
};
using LPREBARBANDINFOW = REBARBANDINFOW*;
using LPCREBARBANDINFOW = const REBARBANDINFOW*;

constexpr UINT RBIM_IMAGELIST = 0x00000001;

struct REBARINFO {
    UINT cbSize;
    UINT fMask;
    HIMAGELIST himl;
};
using LPREBARINFO = REBARINFO*;

// RB_HITTEST
constexpr UINT RBHT_NOWHERE = 0x0001;
constexpr UINT RBHT_CAPTION = 0x0002;
constexpr UINT RBHT_CLIENT = 0x0003;
constexpr UINT RBHT_GRABBER = 0x0004;

struct RBHITTESTINFO {
    POINT pt;
    UINT flags;
    int iBand;
};
using LPRBHITTESTINFO = RBHITTESTINFO*;

// Messages
constexpr UINT RB_DELETEBAND = WM_USER + 2;
constexpr UINT RB_GETBARINFO = WM_USER + 3;
constexpr UINT RB_SETBARINFO = WM_USER + 4;
constexpr UINT RB_SETPARENT = WM_USER + 7;
constexpr UINT RB_HITTEST = WM_USER + 8;
constexpr UINT RB_GETRECT = WM_USER + 9;
constexpr UINT RB_INSERTBANDW = WM_USER + 10;
constexpr UINT RB_SETBANDINFOW = WM_USER + 11;
constexpr UINT RB_GETBANDCOUNT = WM_USER + 12;
constexpr UINT RB_GETROWCOUNT = WM_USER + 13;
constexpr UINT RB_GETROWHEIGHT = WM_USER + 14;
constexpr UINT RB_IDTOINDEX = WM_USER + 16;
constexpr UINT RB_SETBKCOLOR = WM_USER + 19;
constexpr UINT RB_GETBKCOLOR = WM_USER + 20;
constexpr UINT RB_SETTEXTCOLOR = WM_USER + 21;
constexpr UINT RB_GETTEXTCOLOR = WM_USER + 22;
constexpr UINT RB_GETBARHEIGHT = WM_USER + 27;
constexpr UINT RB_GETBANDINFOW = WM_USER + 28;
constexpr UINT RB_GETBANDBORDERS = WM_USER + 34;
constexpr UINT RB_SHOWBAND = WM_USER + 35;

// Notifications
constexpr UINT RBN_HEIGHTCHANGE = RBN_FIRST - 0;
constexpr UINT RBN_LAYOUTCHANGED = RBN_FIRST - 2;
constexpr UINT RBN_AUTOSIZE = RBN_FIRST - 3;
constexpr UINT RBN_BEGINDRAG = RBN_FIRST - 4;
constexpr UINT RBN_ENDDRAG = RBN_FIRST - 5;

struct NMREBARAUTOSIZE {
    NMHDR hdr;
    BOOL fChanged;
    RECT rcTarget;
    RECT rcActual;
};
using LPNMREBARAUTOSIZE = NMREBARAUTOSIZE*;

constexpr DWORD RBNM_ID = 0x00000001;
constexpr DWORD RBNM_STYLE = 0x00000002;
constexpr DWORD RBNM_LPARAM = 0x00000004;

struct NMREBAR {
    NMHDR hdr;
    DWORD dwMask;
    UINT uBand;
    UINT fStyle;
    UINT wID;
    LPARAM lParam;
};
using LPNMREBAR = NMREBAR*;

#define REBARCLASSNAME REBARCLASSNAMEW
#define REBARBANDINFO REBARBANDINFOW
#define RB_INSERTBAND RB_INSERTBANDW
#define RB_SETBANDINFO RB_SETBANDINFOW
#define RB_GETBANDINFO RB_GETBANDINFOW
