// The window classes the window-operation fuzzer creates and the messages it sends
// each, as one table. Adding a control (toolbar, tooltip, rebar, popup menu, dialog,
// Button, Static ...)? Add ONE entry to `classes` below: its class name, the styles
// worth trying and its messages, each with a generator that builds arguments of the
// right sizes (window_messages.cpp has the shared ones; add one there for a new
// structure, setting every pointer inside it to a buffer of the size it claims).
#include "window_fuzz.h"

#include <array>
#include <iterator>

namespace fuzz {

namespace {

// ---- SysListView32 ----------------------------------------------------------------
constexpr DWORD listStyles[] = {LVS_REPORT | LVS_OWNERDATA, LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL,
                                LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                                LVS_REPORT | LVS_OWNERDATA | LVS_NOSORTHEADER | WS_VSCROLL | WS_HSCROLL};
// Rows come from LVM_SETITEMCOUNT alone: the styles above all have LVS_OWNERDATA, so the list
// stores a count and asks its parent for the texts. LVM_SETITEMSTATE takes an LVITEMW like the
// item messages, while LVM_GETITEMSTATE has just an index and a mask. For LVM_GETSUBITEMRECT the
// RECT is input as well, with the subitem in top and the wanted part in left.
constexpr FuzzedMessage listMessages[] = {
    {LVM_GETBKCOLOR, sendValues},
    {LVM_SETBKCOLOR, sendValues},
    {LVM_GETIMAGELIST, sendValues},
    {LVM_SETIMAGELIST, sendImageList},
    {LVM_GETITEMCOUNT, sendValues},
    {LVM_GETNEXTITEM, sendValues},
    {LVM_GETITEMRECT, sendRect},
    {LVM_HITTEST, sendPlain<LVHITTESTINFO>},
    {LVM_ENSUREVISIBLE, sendValues},
    {LVM_SCROLL, sendListScroll},
    {LVM_REDRAWITEMS, sendValues},
    {LVM_DELETECOLUMN, sendValues},
    {LVM_GETCOLUMNWIDTH, sendValues},
    {LVM_SETCOLUMNWIDTH, sendColumnWidth},
    {LVM_GETHEADER, sendValues},
    {LVM_GETTEXTCOLOR, sendValues},
    {LVM_SETTEXTCOLOR, sendValues},
    {LVM_GETTEXTBKCOLOR, sendValues},
    {LVM_SETTEXTBKCOLOR, sendValues},
    {LVM_GETTOPINDEX, sendValues},
    {LVM_GETCOUNTPERPAGE, sendValues},
    {LVM_UPDATE, sendValues},
    {LVM_SETITEMSTATE, sendListItem},
    {LVM_GETITEMSTATE, sendValues},
    {LVM_SETITEMCOUNT, sendValues},
    {LVM_GETSELECTEDCOUNT, sendValues},
    {LVM_SETEXTENDEDLISTVIEWSTYLE, sendValues},
    {LVM_GETEXTENDEDLISTVIEWSTYLE, sendValues},
    {LVM_GETSUBITEMRECT, sendRect},
    {LVM_SUBITEMHITTEST, sendPlain<LVHITTESTINFO>},
    {LVM_GETSELECTIONMARK, sendValues},
    {LVM_SETSELECTIONMARK, sendValues},
    {LVM_GETITEMW, sendListItem},
    {LVM_SETITEMW, sendListItem},
    {LVM_GETSTRINGWIDTHW, sendText},
    {LVM_GETCOLUMNW, sendListColumn},
    {LVM_SETCOLUMNW, sendListColumn},
    {LVM_INSERTCOLUMNW, sendListColumn},
    {LVM_INSERTCOLUMNW, sendListColumn},
    {LVM_GETITEMTEXTW, sendListItem},
};

// ---- SysHeader32 --------------------------------------------------------------------
constexpr DWORD headerStyles[] = {HDS_HORZ, HDS_BUTTONS, HDS_BUTTONS | HDS_HOTTRACK | HDS_FULLDRAG,
                                  HDS_HIDDEN | HDS_NOSIZING};
// HDM_LAYOUT carries an HDLAYOUT, whose two members are themselves pointers (to a RECT and a
// WINDOWPOS), so it needs its own generator, unlike HDHITTESTINFO, which has no pointers.
// HDM_INSERTITEMW stands twice against one HDM_DELETEITEM.
constexpr FuzzedMessage headerMessages[] = {
    {HDM_GETITEMCOUNT, sendValues},      {HDM_INSERTITEMW, sendHeaderItem},    {HDM_INSERTITEMW, sendHeaderItem},
    {HDM_DELETEITEM, sendValues},        {HDM_GETITEMW, sendHeaderItem},       {HDM_SETITEMW, sendHeaderItem},
    {HDM_LAYOUT, sendHeaderLayout},      {HDM_HITTEST, sendPlain<HDHITTESTINFO>}, {HDM_GETITEMRECT, sendRect},
    {HDM_SETIMAGELIST, sendImageList},   {HDM_GETIMAGELIST, sendValues},       {HDM_ORDERTOINDEX, sendValues},
};

// ---- SysTreeView32 ------------------------------------------------------------------
constexpr DWORD treeStyles[] = {TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                TVS_FULLROWSELECT | TVS_TRACKSELECT, TVS_SINGLEEXPAND | TVS_HASBUTTONS,
                                TVS_NOSCROLL | TVS_NOHSCROLL | TVS_NONEVENHEIGHT};
// TVM_GETITEMRECT expects the item's handle in the first bytes of the RECT it then fills, so it
// goes with sendTreeItemRect and not sendRect. TVM_GETISEARCHSTRINGW has a buffer but no place for
// its size. One TVM_DELETEITEM removes an item with all its children, against three entries that
// insert. In Win32 a TVM_SETITEMHEIGHT of 17 stays 17 with TVS_NONEVENHEIGHT and is rounded down
// to 16 without it.
constexpr FuzzedMessage treeMessages[] = {
    {TVM_INSERTITEMW, sendTreeInsert},
    {TVM_INSERTITEMW, sendTreeInsert},
    {TVM_INSERTITEMW, sendTreeInsert},
    {TVM_DELETEITEM, sendTreeItemHandle},
    {TVM_EXPAND, sendTreeItemHandle},
    {TVM_GETITEMRECT, sendTreeItemRect},
    {TVM_GETCOUNT, sendValues},
    {TVM_GETINDENT, sendValues},
    {TVM_SETINDENT, sendValues},
    {TVM_GETIMAGELIST, sendValues},
    {TVM_SETIMAGELIST, sendImageList},
    {TVM_GETNEXTITEM, sendTreeItemHandle},
    {TVM_SELECTITEM, sendTreeItemHandle},
    {TVM_GETVISIBLECOUNT, sendValues},
    {TVM_HITTEST, sendPlain<TVHITTESTINFO>},
    {TVM_SORTCHILDREN, sendTreeItemHandle},
    {TVM_ENSUREVISIBLE, sendTreeItemHandle},
    {TVM_SETITEMHEIGHT, sendValues},
    {TVM_GETITEMHEIGHT, sendValues},
    {TVM_SETBKCOLOR, sendValues},
    {TVM_SETTEXTCOLOR, sendValues},
    {TVM_GETBKCOLOR, sendValues},
    {TVM_GETTEXTCOLOR, sendValues},
    {TVM_GETITEMSTATE, sendTreeItemHandle},
    {TVM_SETLINECOLOR, sendValues},
    {TVM_GETLINECOLOR, sendValues},
    {TVM_GETITEMW, sendTreeItem},
    {TVM_SETITEMW, sendTreeItem},
    {TVM_GETISEARCHSTRINGW, sendTextBuffer},
};

// ---- SysTabControl32 ----------------------------------------------------------------
constexpr DWORD tabStyles[] = {TCS_TABS, TCS_FIXEDWIDTH | TCS_FOCUSONBUTTONDOWN, TCS_BUTTONS | TCS_HOTTRACK,
                               TCS_BOTTOM | TCS_MULTILINE | TCS_RAGGEDRIGHT};
// TCM_ADJUSTRECT reads its RECT and writes it back, with the direction in wParam; TCM_GETITEMRECT
// only fills it. TCM_SETITEMSIZE packs two sizes into lParam, so 65536 means a width of 0 and a
// height of 1. With TCS_BUTTONS the focused tab may differ from the selected one, so the CURFOCUS
// and CURSEL messages reach different state.
constexpr FuzzedMessage tabMessages[] = {
    {TCM_GETIMAGELIST, sendValues}, {TCM_SETIMAGELIST, sendImageList}, {TCM_GETITEMCOUNT, sendValues},
    {TCM_DELETEITEM, sendValues},   {TCM_DELETEALLITEMS, sendValues},  {TCM_GETITEMRECT, sendRect},
    {TCM_GETCURSEL, sendValues},    {TCM_SETCURSEL, sendValues},       {TCM_HITTEST, sendPlain<TCHITTESTINFO>},
    {TCM_ADJUSTRECT, sendRect},     {TCM_SETITEMSIZE, sendValues},     {TCM_SETPADDING, sendValues},
    {TCM_GETROWCOUNT, sendValues},  {TCM_GETCURFOCUS, sendValues},     {TCM_SETCURFOCUS, sendValues},
    {TCM_SETMINTABWIDTH, sendValues}, {TCM_GETITEMW, sendTabItem},     {TCM_SETITEMW, sendTabItem},
    {TCM_INSERTITEMW, sendTabItem}, {TCM_INSERTITEMW, sendTabItem},
};

// ---- msctls_statusbar32 -------------------------------------------------------------
constexpr DWORD statusStyles[] = {0, SBARS_SIZEGRIP, CCS_TOP, SBARS_SIZEGRIP | CCS_NORESIZE};
// SB_GETBORDERS fills three ints, hence the array of exactly three. SB_GETTEXTW has no place for a
// buffer size, so its buffer must hold the longest text a part can have. SB_GETTIPTEXTW does pass
// a size, in the high word of wParam with the part in the low word, so the two have separate
// generators.
constexpr FuzzedMessage statusMessages[] = {
    {SB_SETPARTS, sendStatusParts},   {SB_GETPARTS, sendStatusGetParts},  {SB_GETBORDERS, sendPlain<std::array<int, 3>>},
    {SB_SETMINHEIGHT, sendValues},    {SB_SIMPLE, sendValues},            {SB_GETRECT, sendRect},
    {SB_SETTEXTW, sendStatusText},    {SB_GETTEXTLENGTHW, sendValues},    {SB_GETTEXTW, sendStatusGetText},
    {SB_ISSIMPLE, sendValues},        {SB_SETICON, sendValues},           {SB_SETTIPTEXTW, sendText},
    {SB_GETTIPTEXTW, sendStatusTipText}, {SB_GETICON, sendValues},        {SB_SETBKCOLOR, sendValues},
};

// ---- #32768, the popup menu window (no menu tracked: it must stay a harmless window) --
constexpr DWORD popupMenuStyles[] = {WS_POPUP, WS_POPUP | WS_VISIBLE, WS_CHILD | WS_VISIBLE,
                                     WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS};
// MN_GETHMENU answers the menu shown, or null; either way a handle the menu calls check.
// (Calling them also links the menu layer, which registers the class.)
LRESULT sendGetMenu(WindowRun& run, HWND window, UINT message)
{
    LRESULT answer = sendValues(run, window, message);
    // Win32 answers -1 for a handle that is no menu, null included; the count is dropped because
    // only the check of the handle is wanted.
    static_cast<void>(GetMenuItemCount(reinterpret_cast<HMENU>(answer)));
    return answer;
}

// WM_CAPTURECHANGED names the window gaining the capture in lParam and WM_PRINTCLIENT has a device
// context in wParam, so both have generators for handles. WM_SETCURSOR and WM_MOUSEACTIVATE pack a
// hit-test code and a mouse message into lParam: 0x02010001 is WM_LBUTTONDOWN over HTCLIENT.
constexpr FuzzedMessage popupMenuMessages[] = {
    {MN_GETHMENU, sendGetMenu},  {WM_CANCELMODE, sendValues}, {WM_CAPTURECHANGED, sendWindowHandle},
    {WM_TIMER, sendValues},     {WM_MOUSEACTIVATE, sendValues}, {WM_SETCURSOR, sendValues},
    {WM_PRINTCLIENT, sendDeviceContext},
};

// ---- Button, Static and the dialog class #32770 (user32's, from the dialog layer) ------
constexpr DWORD buttonStyles[] = {BS_PUSHBUTTON | WS_TABSTOP, BS_DEFPUSHBUTTON | BS_NOTIFY, BS_GROUPBOX,
                                  BS_AUTOCHECKBOX | WS_TABSTOP};
// BM_SETSTYLE can turn one kind of button into another, so the style at creation does not settle
// which kind later messages meet. WM_GETDLGCODE may have a pointer to a MSG in lParam, where a
// mere number could be read as an address, so it goes with sendWParam and not sendValues.
constexpr FuzzedMessage buttonMessages[] = {
    {BM_CLICK, sendValues},     {BM_SETSTYLE, sendValues}, {BM_GETSTATE, sendValues}, {BM_SETSTATE, sendValues},
    {BM_GETCHECK, sendValues},  {BM_SETCHECK, sendValues}, {BM_GETIMAGE, sendValues}, {BM_SETIMAGE, sendValues},
    {WM_GETDLGCODE, sendWParam}, {WM_SETFONT, sendFont},
};
// The low five bits are a type number, not flags, so one window tries one type; SS_NOPREFIX and
// SS_NOTIFY are flags above them.
constexpr DWORD staticStyles[] = {SS_LEFT, SS_CENTER | SS_NOPREFIX | SS_NOTIFY, SS_ICON, SS_ETCHEDFRAME | SS_RIGHT};
constexpr FuzzedMessage staticMessages[] = {
    {STM_SETICON, sendValues},  {STM_GETICON, sendValues},  {STM_SETIMAGE, sendValues},
    {STM_GETIMAGE, sendValues}, {WM_GETDLGCODE, sendWParam}, {WM_SETFONT, sendFont},
};
// The DS_ bits lie in the low word, whose meaning belongs to the class, and the WS_ bits in the
// high word, so the two kinds combine without clashing.
constexpr DWORD dialogStyles[] = {DS_SETFONT, DS_CONTROL, WS_CLIPCHILDREN, DS_MODALFRAME | WS_CAPTION};
// WM_NEXTDLGCTL stands twice because lParam decides what wParam is: with a low word of 0 it is a
// direction, otherwise the handle of the control to focus. In Win32 WM_CLOSE makes a dialog post
// the IDCANCEL command, not destroy itself.
constexpr FuzzedMessage dialogMessages[] = {
    {DM_GETDEFID, sendValues},   {DM_SETDEFID, sendValues},     {DM_REPOSITION, sendValues},
    {WM_NEXTDLGCTL, sendValues}, {WM_NEXTDLGCTL, sendWindowHandle}, {WM_CLOSE, sendValues},
    {WM_GETFONT, sendValues},    {WM_SETFONT, sendFont},
};

// ---- ToolbarWindow32 -----------------------------------------------------------------
// Not sent: TB_BUTTONSTRUCTSIZE (the arrays here are TBBUTTONs); TB_SETTOOLTIPS and
// TB_SETPARENT (they would make the toolbar send its tooltip messages and notifications to
// any window, which reads them as its own messages of those numbers).
constexpr DWORD toolbarStyles[] = {TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, TBSTYLE_LIST | TBSTYLE_FLAT,
                                   TBSTYLE_WRAPABLE | CCS_NORESIZE, TBSTYLE_TRANSPARENT | CCS_NODIVIDER};
// Buttons are named in two ways: TB_DELETEBUTTON and TB_GETITEMRECT take an index, TB_ENABLEBUTTON
// and TB_GETRECT a command id. The text readers differ too: TB_GETSTRINGW passes its buffer's size
// in wParam, while TB_GETBUTTONTEXTW passes none and relies on 1024 units being more than any text
// set. TB_MAPACCELERATORW writes a command id through lParam, so it gets a UINT. Three entries add
// buttons against one that deletes.
constexpr FuzzedMessage toolbarMessages[] = {
    {TB_ADDBUTTONSW, sendToolbarButtons}, {TB_ADDBUTTONSW, sendToolbarButtons},
    {TB_INSERTBUTTONW, sendToolbarButtons}, {TB_DELETEBUTTON, sendValues}, {TB_ENABLEBUTTON, sendValues},
    {TB_CHECKBUTTON, sendValues},     {TB_PRESSBUTTON, sendValues},      {TB_HIDEBUTTON, sendValues},
    {TB_INDETERMINATE, sendValues},   {TB_MARKBUTTON, sendValues},       {TB_ISBUTTONENABLED, sendValues},
    {TB_ISBUTTONCHECKED, sendValues}, {TB_ISBUTTONPRESSED, sendValues},  {TB_ISBUTTONHIDDEN, sendValues},
    {TB_SETSTATE, sendValues},        {TB_GETSTATE, sendValues},         {TB_BUTTONCOUNT, sendValues},
    {TB_COMMANDTOINDEX, sendValues},  {TB_GETITEMRECT, sendRect},        {TB_GETRECT, sendRect},
    {TB_SETBUTTONSIZE, sendValues},   {TB_SETBITMAPSIZE, sendValues},    {TB_AUTOSIZE, sendValues},
    {TB_GETROWS, sendValues},         {TB_SETINDENT, sendValues},        {TB_SETIMAGELIST, sendImageList},
    {TB_SETHOTIMAGELIST, sendImageList}, {TB_SETDISABLEDIMAGELIST, sendImageList}, {TB_SETSTYLE, sendValues},
    {TB_GETSTYLE, sendValues},        {TB_GETBUTTONSIZE, sendValues},    {TB_SETBUTTONWIDTH, sendValues},
    {TB_SETMAXTEXTROWS, sendValues},  {TB_GETTEXTROWS, sendValues},      {TB_HITTEST, sendPlain<POINT>},
    {TB_SETDRAWTEXTFLAGS, sendValues}, {TB_GETHOTITEM, sendValues},      {TB_SETHOTITEM, sendValues},
    {TB_GETMAXSIZE, sendPlain<SIZE>}, {TB_SETEXTENDEDSTYLE, sendValues}, {TB_GETEXTENDEDSTYLE, sendValues},
    {TB_GETPADDING, sendValues},      {TB_SETPADDING, sendValues},       {TB_ADDBITMAP, sendToolbarBitmap},
    {TB_ADDSTRINGW, sendToolbarStrings}, {TB_GETSTRINGW, sendToolbarGetString}, {TB_GETBUTTONTEXTW, sendToolbarGetText},
    {TB_GETBUTTONINFOW, sendToolbarButtonInfo}, {TB_SETBUTTONINFOW, sendToolbarButtonInfo},
    {TB_GETBUTTON, sendPlain<TBBUTTON>}, {TB_MAPACCELERATORW, sendPlain<UINT>}, {TB_SETROWS, sendValues},
};

// ---- tooltips_class32 ---------------------------------------------------------------
constexpr DWORD tooltipStyles[] = {TTS_ALWAYSTIP, TTS_NOPREFIX, TTS_ALWAYSTIP | TTS_NOANIMATE | TTS_NOFADE, 0};
// TTM_ADDTOOLA is the one narrow message here: sendToolInfoOf then builds a char text and replaces
// units above 0xFF by a question mark, so U+20AC becomes ? and U+00E9 stays as one byte.
// TTM_HITTESTW has a TOOLINFOW inside a structure of its own, with an 80-unit buffer to be filled.
// TTM_SETMARGIN reads a RECT and TTM_GETMARGIN fills one.
constexpr FuzzedMessage tooltipMessages[] = {
    {TTM_ADDTOOLW, sendToolInfo},       {TTM_ADDTOOLW, sendToolInfo},        {TTM_DELTOOLW, sendToolInfo},
    {TTM_NEWTOOLRECTW, sendToolInfo},   {TTM_GETTOOLINFOW, sendToolInfo},    {TTM_SETTOOLINFOW, sendToolInfo},
    {TTM_GETTEXTW, sendToolInfo},        {TTM_UPDATETIPTEXTW, sendToolInfo},
    {TTM_ENUMTOOLSW, sendToolInfo},     {TTM_GETCURRENTTOOLW, sendToolInfo}, {TTM_ACTIVATE, sendValues},
    {TTM_SETDELAYTIME, sendValues},     {TTM_GETDELAYTIME, sendValues},      {TTM_RELAYEVENT, sendPlain<MSG>},
    {TTM_GETTOOLCOUNT, sendValues},     {TTM_WINDOWFROMPOINT, sendPlain<POINT>}, {TTM_SETTIPBKCOLOR, sendValues},
    {TTM_SETTIPTEXTCOLOR, sendValues},  {TTM_GETTIPBKCOLOR, sendValues},     {TTM_SETMAXTIPWIDTH, sendValues},
    {TTM_GETMAXTIPWIDTH, sendValues},   {TTM_SETMARGIN, sendRect},           {TTM_GETMARGIN, sendRect},
    {TTM_POP, sendValues},              {TTM_UPDATE, sendValues},            {TTM_POPUP, sendValues},
    {TTM_ADDTOOLA, sendNarrowToolInfo}, {TTM_HITTESTW, sendToolHitTest},
};

// ---- ReBarWindow32 ------------------------------------------------------------------
constexpr DWORD rebarStyles[] = {RBS_VARHEIGHT | RBS_BANDBORDERS, RBS_AUTOSIZE | RBS_DBLCLKTOGGLE, RBS_FIXEDORDER,
                                 CCS_NODIVIDER | RBS_VARHEIGHT};
// In sendBandInfo, RB_GETBANDINFOW gets a buffer of 1024 units and a cch of 0 to 1024, the
// insertions and RB_SETBANDINFOW a text or null. The band's index comes from anyInt, where a
// choice byte of 2 gives -1, which for RB_INSERTBANDW means the end. Both bar messages share
// sendBarInfo, whose image list is null while the run has none.
constexpr FuzzedMessage rebarMessages[] = {
    {RB_DELETEBAND, sendValues},    {RB_GETBANDCOUNT, sendValues},  {RB_GETROWCOUNT, sendValues},
    {RB_GETROWHEIGHT, sendValues},  {RB_IDTOINDEX, sendValues},     {RB_SETBKCOLOR, sendValues},
    {RB_GETBKCOLOR, sendValues},    {RB_SETTEXTCOLOR, sendValues},  {RB_GETTEXTCOLOR, sendValues},
    {RB_GETBARHEIGHT, sendValues},  {RB_GETRECT, sendRect},         {RB_GETBANDBORDERS, sendRect},
    {RB_SHOWBAND, sendValues},      {RB_HITTEST, sendPlain<RBHITTESTINFO>}, {RB_INSERTBANDW, sendBandInfo},
    {RB_INSERTBANDW, sendBandInfo}, {RB_SETBANDINFOW, sendBandInfo}, {RB_GETBANDINFOW, sendBandInfo},
    {RB_SETBARINFO, sendBarInfo},   {RB_GETBARINFO, sendBarInfo},
};

// ---- plain windows (the fuzzer's own class) -----------------------------------------
constexpr DWORD plainStyles[] = {0, WS_BORDER, WS_VSCROLL | WS_HSCROLL, WS_CLIPCHILDREN | WS_CLIPSIBLINGS};

// The fuzzer's own class has an empty message list, and FuzzInput::below(0) answers 0, so code
// that draws a message by index must first check that there is one.
constexpr FuzzedWindowClass classes[] = {
    {WC_LISTVIEWW, listStyles, listMessages},
    {WC_HEADERW, headerStyles, headerMessages},
    {WC_TREEVIEWW, treeStyles, treeMessages},
    {WC_TABCONTROLW, tabStyles, tabMessages},
    {STATUSCLASSNAMEW, statusStyles, statusMessages},
    {u"#32768", popupMenuStyles, popupMenuMessages},
    {u"Button", buttonStyles, buttonMessages},
    {u"Static", staticStyles, staticMessages},
    {WC_DIALOG, dialogStyles, dialogMessages},
    {TOOLBARCLASSNAMEW, toolbarStyles, toolbarMessages},
    {TOOLTIPS_CLASSW, tooltipStyles, tooltipMessages},
    {REBARCLASSNAMEW, rebarStyles, rebarMessages},
    {plainClassName, plainStyles, {}},
};

} // namespace

// The span views the static table, so it stays valid for the whole run and the caller frees
// nothing; its length comes from the array, so a new entry needs no count changed.
std::span<const FuzzedWindowClass> fuzzedWindowClasses()
{
    return classes;
}

} // namespace fuzz
