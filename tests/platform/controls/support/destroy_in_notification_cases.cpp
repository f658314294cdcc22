// The rows of the destroy-inside-each-notification table for the common controls:
// per control, its paint, mouse, keyboard and message paths. A new control adds its
// maker and rows here (see destroy_in_notification.h for what a row holds).
#include "controls/control_registration.h"
#include "destroy_in_notification.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Builds a table of cases for destroying a control while it is notifying its parent. A row joins a
// title, a maker that creates and fills the control, a path that drives it with input or messages,
// the sends to the parent that the path should raise, and optionally a function that answers
// notifications. A path works on the control, parent window and host in its DestroyPath, and the
// control may vanish partway through it. Click and drag points come from item rectangles or from
// sizes fixed in the makers, so changing a maker's layout can silently move a path off its target.
constexpr UINT_PTR controlId = 7;
// CreateWindowExW reads its menu argument as the child id when the window is WS_CHILD, hence the
// cast. The tooltip is a popup, where the same argument would mean a real menu, so its maker
// passes null instead.
HMENU idMenu() { return reinterpret_cast<HMENU>(controlId); }

// Paints the control's whole client area now.
void repaint(DestroyPath& path)
{
    // Without an invalid area UpdateWindow sends no WM_PAINT, so the whole client area is marked
    // first. TRUE asks for the background to be erased as well.
    InvalidateRect(path.control, nullptr, TRUE);
    // Paints at once instead of waiting for the queue. The control may be destroyed during this
    // call, so what follows uses only the host.
    UpdateWindow(path.control);
    path.host.runUntilIdle();
}

// Integer division rounds towards zero: a rectangle from (0, 0) to (100, 24) gives (50, 12).
POINT centreOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// --- list view: owner data, three columns, every custom-draw stage asked for ---------------

HWND makeList(TestParent& parent)
{
    // The class has to be registered before CreateWindowExW can find it by name.
    platform::controls::registerListViewClass();
    // LVS_OWNERDATA means the list holds no cell text and must ask its parent for it with
    // LVN_GETDISPINFOW. That is what puts text requests on the paint, measuring and text-reading
    // paths.
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"",
                                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LVS_REPORT |
                                    LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                                0, 0, 400, 300, parent.window(), idMenu(), nullptr, nullptr);
    // A mask of 0 in wParam makes the given styles replace the whole extended set, rather than
    // change selected bits.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const char16_t* headings[] = {u"first", u"second", u"third"};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        // Three columns of 100 put the header dividers at x = 100, 200 and 300. The header click
        // and drag cases aim at these positions.
        column.cx = 100;
        column.pszText = const_cast<WCHAR*>(headings[i]);
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    // An owner-data list gets its rows from a count, not from inserted items. A thousand rows
    // leave plenty of room below the 300-pixel window for paging and scrolling.
    SendMessageW(list, LVM_SETITEMCOUNT, 1000, 0);
    return list;
}

HWND makeFocusedList(TestParent& parent)
{
    HWND list = makeList(parent);
    // Focus is taken in the maker, so the path starts with a control that already receives keys
    // and can lose focus.
    SetFocus(list);
    return list;
}

// Supplies what the list cannot know itself: cell text and which drawing stages to report. Other
// notifications get 0, which among other things lets pending changes go ahead.
LRESULT answerList(NMHDR& header)
{
    if (header.code == LVN_GETDISPINFOW) {
        auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
        // Five characters are copied, "cell" and its terminator. A buffer of 5 passes the test and
        // is filled exactly; one of 4 is left untouched.
        if ((info.item.mask & LVIF_TEXT) && info.item.cchTextMax > 4)
            std::copy_n(u"cell", 5, info.item.pszText);
        return 0;
    }
    // NMHDR::code is unsigned while the NM_ codes are negative numbers, so the constant is cast to
    // compare like with like.
    if (header.code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        switch (reinterpret_cast<NMCUSTOMDRAW&>(header).dwDrawStage) {
        // The stages form a chain in which one reply unlocks the next. Asking here for item stages
        // leads to CDDS_ITEMPREPAINT, whose reply leads to the subitem stages; the post-paint flag
        // brings the matching stage after drawing. Dropping a flag makes the later stages in the
        // paint case never arrive.
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: return CDRF_NOTIFYPOSTPAINT;
        default: return CDRF_DODEFAULT;
        }
    }
    return 0;
}

POINT listRowPoint(HWND list, int item)
{
    // LVM_GETITEMRECT reads the wanted part from the left field before overwriting the rectangle,
    // so LVIR_BOUNDS goes in there.
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect));
    // x = 50 is the middle of the first column, which spans 0 to 100; only the height is taken
    // from the row. The centre of the full bounds would move with the column widths.
    return POINT{50, (rect.top + rect.bottom) / 2};
}

// The header is a separate child window, so points sent to it are in its own client coordinates,
// not the list's.
HWND headerOf(HWND list) { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); }

void listCellMessages(DestroyPath& path)
{
    // LVSCW_AUTOSIZE is -1. Masking it to 16 bits gives 0xFFFF in the low word and 0 in the high
    // word, from which the list recovers -1. Fitting the column means measuring cell text, which
    // has to come from the parent.
    SendMessageW(path.control, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE & 0xFFFF, 0));
    WCHAR text[32]{};
    LVITEMW item{};
    item.iSubItem = 1;
    item.pszText = text;
    // The limit counts characters, terminator included, and must match the size of the buffer
    // above.
    item.cchTextMax = 32;
    SendMessageW(path.control, LVM_GETITEMTEXTW, 4, reinterpret_cast<LPARAM>(&item));
    path.host.runUntilIdle();
}

void listStateMessages(DestroyPath& path)
{
    LVITEMW all{};
    all.stateMask = LVIS_SELECTED;
    all.state = LVIS_SELECTED;
    // Item -1 applies the state to all the items, so one message changes the selection of 1000
    // rows.
    SendMessageW(path.control, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
    LVITEMW one{};
    // The mask names the bits to change and the state gives their new values. Selected is in the
    // mask but not in the state, so row 3 gains the focus and loses the selection that the
    // previous message gave it.
    one.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    one.state = LVIS_FOCUSED;
    SendMessageW(path.control, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&one));
    LVCOLUMNW column{};
    // Only the width is marked valid, so the heading text stays as it was while the column goes
    // from 100 to 140.
    column.mask = LVCF_WIDTH;
    column.cx = 140;
    SendMessageW(path.control, LVM_SETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    path.host.runUntilIdle();
}

// --- header: three items of 100 pixels, buttons, full drag ----------------------------------------

HWND makeHeader(TestParent& parent)
{
    platform::controls::registerHeaderClass();
    // HDS_FULLDRAG resizes an item while its divider is still moving, so item changes occur during
    // the drag and not just at its end.
    HWND header = CreateWindowExW(0, WC_HEADERW, nullptr, WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS | HDS_FULLDRAG,
                                  0, 0, 400, 24, parent.window(), idMenu(), nullptr, nullptr);
    const char16_t* texts[] = {u"one", u"two", u"three"};
    for (int i = 0; i < 3; ++i) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.fmt = HDF_LEFT | HDF_STRING;
        // The items cover 0 to 100, 100 to 200 and 200 to 300. The header cases use x = 50 and 150
        // as item middles and x = 100 and 200 as dividers.
        item.cxy = 100;
        item.pszText = const_cast<WCHAR*>(texts[i]);
        SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    return header;
}

// --- tree view: two parents with children and a leaf, lines and buttons ---------------------------

HTREEITEM insertTreeItem(HWND tree, HTREEITEM parent, const char16_t* text)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    // Appending keeps siblings in call order, which topItem relies on when it counts them. The
    // returned handle serves as the parent for child items.
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<WCHAR*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Nothing is expanded here, so only alpha, beta and gamma show at first. The expanding and
// keyboard cases depend on that closed starting state.
HWND makeTree(TestParent& parent)
{
    platform::controls::registerTreeViewClass();
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"",
                                WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                    TVS_SHOWSELALWAYS,
                                0, 0, 300, 300, parent.window(), idMenu(), nullptr, nullptr);
    HTREEITEM alpha = insertTreeItem(tree, TVI_ROOT, u"alpha");
    insertTreeItem(tree, alpha, u"alpha one");
    insertTreeItem(tree, alpha, u"alpha two");
    HTREEITEM beta = insertTreeItem(tree, TVI_ROOT, u"beta");
    insertTreeItem(tree, beta, u"beta one");
    insertTreeItem(tree, TVI_ROOT, u"gamma");
    return tree;
}

HWND makeFocusedTree(TestParent& parent)
{
    HWND tree = makeTree(parent);
    SetFocus(tree);
    HTREEITEM first = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    // Puts the caret on alpha before the path begins, giving the key sequence a known starting
    // point.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
    return tree;
}

// The n-th top-level item (0 first).
HTREEITEM topItem(HWND tree, int index)
{
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    // Follows sibling links from the first root item: index 1 takes one step, from alpha to beta.
    // Going past the last item, or starting with an empty tree, yields null.
    for (int i = 0; i < index && item != nullptr; ++i)
        item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    return item;
}

RECT treeLabel(HWND tree, HTREEITEM item)
{
    RECT rect{};
    // TVM_GETITEMRECT expects the item handle in the first bytes of the rectangle it will fill.
    // Copying the bytes avoids writing a handle through a RECT pointer of the wrong type.
    std::memcpy(&rect, &item, sizeof item);
    // TRUE limits the answer to the label text instead of the full row. The message works only for
    // a visible item, so a child needs its parents expanded first; callers here pass top-level
    // items.
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

void treeMessages(DestroyPath& path)
{
    HWND tree = path.control;
    // Both handles are fetched before the first message that can notify the parent.
    HTREEITEM alpha = topItem(tree, 0);
    HTREEITEM beta = topItem(tree, 1);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(alpha));
    HTREEITEM betaChild =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(beta)));
    // Beta is still collapsed, so bringing its child into view has to expand it. This gives a
    // second expansion, reached without TVM_EXPAND.
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(betaChild));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(betaChild));
    // Deleting TVI_ROOT removes the whole tree, with a delete notification per item. It comes last
    // because the handles used above are invalid afterwards.
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    path.host.runUntilIdle();
}

// --- tab control: five tabs --------------------------------------------------------------------------

HWND makeTabs(TestParent& parent)
{
    platform::controls::registerTabControlClass();
    HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 200, parent.window(),
                                idMenu(), nullptr, nullptr);
    const char16_t* texts[] = {u"one", u"two", u"three", u"four", u"five"};
    for (int i = 0; i < 5; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<WCHAR*>(texts[i]);
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    return tabs;
}

HWND makeFocusedTabs(TestParent& parent)
{
    HWND tabs = makeTabs(parent);
    SetFocus(tabs);
    return tabs;
}

POINT tabPoint(HWND tabs, int index)
{
    RECT rect{};
    // The tab's width depends on its text, so its place is asked for rather than computed.
    SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return centreOf(rect);
}

// --- status bar: a grip at the right of a sizable parent ----------------------------------------------

HWND makeStatusBar(TestParent& parent)
{
    // No position or size is given, because a status bar places itself along the bottom of its
    // parent.
    return CreateStatusWindowW(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, u"ready", parent.window(),
                               static_cast<UINT>(controlId));
}

POINT gripPoint(HWND bar)
{
    RECT client{};
    GetClientRect(bar, &client);
    // The client right and bottom edges lie just outside the window, so stepping back 4 pixels
    // lands inside the corner where the grip is drawn.
    return POINT{client.right - 4, client.bottom - 4};
}

// --- toolbar, tooltip, rebar ----------------------------------------------------------------------

// Four buttons of 16 by 15 images (a plain grey strip), the third a drop-down, with tooltips.
HWND makeToolbar(TestParent& parent, DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                                   CCS_NORESIZE | CCS_NOPARENTALIGN)
{
    platform::controls::registerToolbarClass();
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, style, 0, 0, 300, 22, parent.window(), idMenu(),
                               nullptr, nullptr);
    // The strip is 4 images of 16 pixels side by side, 64 in all, and 15 high, with one 32-bit
    // value per pixel.
    std::vector<DWORD> pixels(64 * 15, 0xFF808080);
    HBITMAP strip = CreateBitmap(64, 15, 1, 32, pixels.data());
    // A null instance tells the toolbar that the second field is a bitmap handle and not a
    // resource id.
    TBADDBITMAP bitmap{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    SendMessageW(bar, TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&bitmap));
    DeleteObject(strip);
    TBBUTTON buttons[4]{};
    for (int i = 0; i < 4; ++i) {
        buttons[i].iBitmap = i;
        // Commands run from 100 to 103, while rectangles are requested by index: index 1 is the
        // button with command 101.
        buttons[i].idCommand = 100 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = i == 2 ? BTNS_DROPDOWN : BTNS_BUTTON;
        // -1 means the button has no text; 0 would refer to the first string in the toolbar's
        // list.
        buttons[i].iString = -1;
    }
    SendMessageW(bar, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons));
    return bar;
}

POINT toolbarButton(HWND bar, int index)
{
    RECT rect{};
    SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return centreOf(rect);
}

// Custom draw asks for every stage; tooltips get a text so that they show.
LRESULT answerBars(NMHDR& header)
{
    if (header.code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        DWORD stage = reinterpret_cast<NMCUSTOMDRAW&>(header).dwDrawStage;
        // Both prepaint stages get the same reply. Its post-paint flag leads to CDDS_ITEMPOSTPAINT
        // for a button and CDDS_POSTPAINT for the bar.
        return stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT ? CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT
                                                                    : CDRF_DODEFAULT;
    }
    // The four characters are "tip" and its terminator. They go into the buffer inside the
    // structure, so no string has to outlive the call.
    if (header.code == TTN_GETDISPINFOW)
        std::copy_n(u"tip", 4, reinterpret_cast<NMTTDISPINFOW&>(header).szText);
    return 0;
}

// Rests on a button until its tip shows, then presses it.
void hoverThenClick(DestroyPath& path)
{
    path.host.moveMouse(path.control, toolbarButton(path.control, 1));
    // The move has to be handled before the clock advances, since the tip's delay starts only when
    // the toolbar sees the pointer.
    path.host.runUntilIdle();
    path.host.advanceClock(600);
    path.host.runUntilIdle();
    // A notification raised while the tip appears may already have destroyed the toolbar, and a
    // vanished window has no button rectangle to click.
    if (IsWindow(path.control))
        path.host.click(path.control, toolbarButton(path.control, 1));
    path.host.runUntilIdle();
}

// A tooltip whose one tool is an area of the parent, fed through the parent's own procedure.
HWND makeTooltip(TestParent& parent)
{
    platform::controls::registerTooltipClass();
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, parent.window(),
                               nullptr, nullptr, nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // With TTF_SUBCLASS the tooltip watches the parent's mouse messages itself, so the path needs
    // only to move the pointer over the parent.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = parent.window();
    tool.uId = 5;
    // The tooltip case depends on this area: its first point (50, 40) lies inside, and its second
    // (300, 200) outside.
    tool.rect = RECT{20, 20, 120, 60};
    // The text is requested when needed, which is what produces TTN_GETDISPINFOW; a fixed string
    // would remove that step.
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return tip;
}

// Two toolbar bands on two rows, as the frame's rebar holds them.
HWND makeRebar(TestParent& parent)
{
    platform::controls::registerRebarClass();
    HWND rebar = CreateWindowExW(0, REBARCLASSNAMEW, nullptr,
                                 WS_CHILD | WS_VISIBLE | RBS_AUTOSIZE | RBS_BANDBORDERS | RBS_VARHEIGHT | CCS_NODIVIDER,
                                 0, 0, 0, 0, parent.window(), idMenu(), nullptr, nullptr);
    for (int i = 0; i < 2; ++i) {
        // The toolbar starts as a child of the test window and is handed to the rebar through its
        // band. Both toolbars and the rebar share the id 7, so an id alone cannot tell which of
        // them sent something.
        HWND bar = makeToolbar(parent);
        REBARBANDINFOW band{};
        band.cbSize = sizeof(band);
        band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
        // The second band starts a new row. Hiding it therefore changes the rebar's height, which
        // the hide-and-show case needs.
        band.fStyle = RBBS_CHILDEDGE | (i == 1 ? RBBS_BREAK : 0);
        band.hwndChild = bar;
        band.cxMinChild = 24;
        band.cyMinChild = 22;
        band.cx = 200;
        band.wID = 60160 + static_cast<UINT>(i);
        // -1 appends, so the band index equals i and the rebar cases can address the second band
        // as 1.
        SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    }
    return rebar;
}

std::vector<DestroyCase> makeCases()
{
    // The codes are listed as signed integers, so the unsigned constants are cast. Custom-draw
    // entries also carry a draw stage, since those stages share a single code.
    const int click = static_cast<int>(NM_CLICK);
    return {
        // list view
        {"list view: paint with every custom-draw stage", makeList, repaint,
         {notification(static_cast<int>(LVN_ODCACHEHINT)), notification(static_cast<int>(NM_CUSTOMDRAW), CDDS_PREPAINT),
          notification(static_cast<int>(NM_CUSTOMDRAW), CDDS_ITEMPREPAINT | CDDS_SUBITEM),
          notification(static_cast<int>(NM_CUSTOMDRAW), CDDS_ITEMPOSTPAINT | CDDS_SUBITEM),
          notification(static_cast<int>(NM_CUSTOMDRAW), CDDS_ITEMPOSTPAINT),
          notification(static_cast<int>(NM_CUSTOMDRAW), CDDS_POSTPAINT), notification(static_cast<int>(LVN_GETDISPINFOW))},
         answerList},
        {"list view: plain paint", makeList, repaint,
         {notification(static_cast<int>(LVN_ODCACHEHINT)), notification(static_cast<int>(LVN_GETDISPINFOW))}, nullptr},
        {"list view: click, shift-click and control-click on rows", makeList,
         [](DestroyPath& path) {
             path.host.click(path.control, listRowPoint(path.control, 1));
             // Shift extends the selection from row 1 to row 5. An owner-data list can report such
             // a range in one LVN_ODSTATECHANGED instead of row by row.
             path.host.click(path.control, listRowPoint(path.control, 5), platform::MouseButton::left, platform::modifierShift);
             path.host.click(path.control, listRowPoint(path.control, 7), platform::MouseButton::left, platform::modifierControl);
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(NM_SETFOCUS)), notification(static_cast<int>(LVN_ITEMCHANGED)),
          notification(static_cast<int>(LVN_ODSTATECHANGED)), notification(click)},
         answerList},
        {"list view: double and right clicks", makeList,
         [](DestroyPath& path) {
             path.host.doubleClick(path.control, listRowPoint(path.control, 2));
             path.host.click(path.control, listRowPoint(path.control, 4), platform::MouseButton::right);
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(NM_DBLCLK)), notification(static_cast<int>(LVN_ITEMACTIVATE)),
          notification(static_cast<int>(NM_RCLICK))},
         answerList},
        {"list view: keys", makeFocusedList,
         [](DestroyPath& path) {
             path.host.pressKey(VK_DOWN);
             path.host.pressKey(VK_NEXT);
             // Shift+Home selects from the current row back to row 0, giving the keyboard path its
             // range change.
             path.host.pressKey(VK_HOME, platform::modifierShift);
             path.host.pressKey(VK_SPACE, platform::modifierControl);
             path.host.pressKey(VK_RIGHT);
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(LVN_KEYDOWN)), notification(static_cast<int>(LVN_ITEMCHANGED)),
          notification(static_cast<int>(LVN_ODSTATECHANGED))},
         answerList},
        {"list view: focus leaves", makeFocusedList,
         [](DestroyPath& path) {
             SetFocus(path.parent.window());
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(NM_KILLFOCUS))}, answerList},
        {"list view: header click", makeList,
         [](DestroyPath& path) {
             path.host.click(headerOf(path.control), POINT{50, 8});
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(HDN_ITEMCLICKW)), notification(static_cast<int>(LVN_COLUMNCLICK)),
          notification(static_cast<int>(NM_RELEASEDCAPTURE))},
         answerList},
        {"list view: header divider drag", makeList,
         [](DestroyPath& path) {
             // Starts on the divider at the right edge of the first column and widens that column
             // from 100 to 160.
             path.host.drag(headerOf(path.control), POINT{100, 8}, POINT{160, 8});
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(HDN_BEGINTRACKW)), notification(static_cast<int>(HDN_TRACKW)),
          notification(static_cast<int>(HDN_ITEMCHANGINGW)), notification(static_cast<int>(HDN_ITEMCHANGEDW)),
          notification(static_cast<int>(HDN_ENDTRACKW)), notification(static_cast<int>(NM_RELEASEDCAPTURE))},
         answerList},
        {"list view: header divider double click", makeList,
         [](DestroyPath& path) {
             // A double click on this divider fits the first column to its contents, so the list
             // must ask for cell text.
             path.host.doubleClick(headerOf(path.control), POINT{100, 8});
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(HDN_DIVIDERDBLCLICKW)), notification(static_cast<int>(LVN_GETDISPINFOW))},
         answerList},
        {"list view: cell text messages", makeList, listCellMessages,
         {notification(static_cast<int>(LVN_GETDISPINFOW)), notification(static_cast<int>(HDN_ITEMCHANGEDW))},
         answerList},
        {"list view: state and column messages", makeList, listStateMessages,
         {notification(static_cast<int>(LVN_ITEMCHANGED)), notification(static_cast<int>(HDN_ITEMCHANGINGW))},
         answerList},
        // header
        {"header: click and double click on an item", makeHeader,
         [](DestroyPath& path) {
             // The single click is on the second item and the double click on the first, so the
             // two gestures do not share a target.
             path.host.click(path.control, POINT{150, 10});
             path.host.doubleClick(path.control, POINT{50, 10});
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(HDN_ITEMCLICKW)), notification(static_cast<int>(HDN_ITEMDBLCLICKW)),
          notification(static_cast<int>(NM_RELEASEDCAPTURE))},
         nullptr},
        {"header: divider drag", makeHeader,
         [](DestroyPath& path) {
             // The divider at 200 ends the second item, which starts at 100. Dragging it to 120
             // narrows that item from 100 to 20.
             path.host.drag(path.control, POINT{200, 10}, POINT{120, 10});
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(HDN_BEGINTRACKW)), notification(static_cast<int>(HDN_TRACKW)),
          notification(static_cast<int>(HDN_ITEMCHANGINGW)), notification(static_cast<int>(HDN_ENDTRACKW)),
          notification(static_cast<int>(NM_RELEASEDCAPTURE))},
         nullptr},
        {"header: divider double click", makeHeader,
         [](DestroyPath& path) {
             path.host.doubleClick(path.control, POINT{100, 10});
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(HDN_DIVIDERDBLCLICKW))}, nullptr},
        {"header: item messages", makeHeader,
         [](DestroyPath& path) {
             HDITEMW item{};
             item.mask = HDI_WIDTH;
             item.cxy = 40;
             SendMessageW(path.control, HDM_SETITEMW, 1, reinterpret_cast<LPARAM>(&item));
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(HDN_ITEMCHANGINGW)), notification(static_cast<int>(HDN_ITEMCHANGEDW))}, nullptr},
        // tree view
        {"tree view: click on a label and on a button", makeTree,
         [](DestroyPath& path) {
             path.host.click(path.control, centreOf(treeLabel(path.control, topItem(path.control, 1))));
             RECT first = treeLabel(path.control, topItem(path.control, 0));
             // The button sits left of the label, so x is a small fixed offset and only the height
             // comes from alpha's label. Clicking it expands alpha, which the label click on beta
             // does not do.
             path.host.click(path.control, POINT{8, (first.top + first.bottom) / 2});
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(NM_SETFOCUS)), notification(click),
          notification(static_cast<int>(TVN_SELCHANGINGW)), notification(static_cast<int>(TVN_SELCHANGEDW)),
          notification(static_cast<int>(TVN_ITEMEXPANDINGW)), notification(static_cast<int>(TVN_ITEMEXPANDEDW))},
         nullptr},
        {"tree view: double and right clicks", makeTree,
         [](DestroyPath& path) {
             path.host.doubleClick(path.control, centreOf(treeLabel(path.control, topItem(path.control, 1))));
             path.host.click(path.control, centreOf(treeLabel(path.control, topItem(path.control, 0))),
                             platform::MouseButton::right);
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(NM_DBLCLK)), notification(static_cast<int>(NM_RCLICK)),
          parentMessage(WM_CONTEXTMENU)},
         nullptr},
        {"tree view: keys and type-ahead", makeFocusedTree,
         [](DestroyPath& path) {
             // From alpha, Down goes to beta, Right opens it and Right again enters "beta one".
             // Left returns to beta and Left again closes it. Return raises NM_RETURN, Multiply
             // opens everything below beta, and End goes to gamma.
             for (UINT key : {VK_DOWN, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_LEFT, VK_RETURN, VK_MULTIPLY, VK_END})
                 path.host.pressKey(key);
             // The caret is on gamma, the last item, so the search for "b" has to wrap round to
             // reach beta.
             path.host.typeText(u"b");
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(TVN_KEYDOWN)), notification(static_cast<int>(TVN_SELCHANGINGW)),
          notification(static_cast<int>(TVN_ITEMEXPANDINGW)), notification(static_cast<int>(NM_RETURN))},
         nullptr},
        {"tree view: item messages", makeTree, treeMessages,
         {notification(static_cast<int>(TVN_ITEMEXPANDINGW)), notification(static_cast<int>(TVN_SELCHANGEDW)),
          notification(static_cast<int>(TVN_DELETEITEMW))},
         nullptr},
        {"tree view: focus leaves", makeFocusedTree,
         [](DestroyPath& path) {
             SetFocus(path.parent.window());
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(NM_KILLFOCUS))}, nullptr},
        {"tree view: pointer over an item", makeTree,
         [](DestroyPath& path) {
             path.host.moveMouse(path.control, centreOf(treeLabel(path.control, topItem(path.control, 0))));
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(NM_SETCURSOR))}, nullptr},
        // tab control
        {"tab control: left and right clicks", makeTabs,
         [](DestroyPath& path) {
             path.host.click(path.control, tabPoint(path.control, 2));
             path.host.click(path.control, tabPoint(path.control, 1), platform::MouseButton::right);
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(TCN_SELCHANGING)), notification(static_cast<int>(TCN_SELCHANGE)),
          notification(click), notification(static_cast<int>(NM_RCLICK))},
         nullptr},
        {"tab control: keys", makeFocusedTabs,
         [](DestroyPath& path) {
             path.host.pressKey(VK_RIGHT);
             path.host.pressKey(VK_END);
             path.host.pressKey(VK_TAB, platform::modifierControl);
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(TCN_KEYDOWN)), notification(static_cast<int>(TCN_SELCHANGING)),
          notification(static_cast<int>(TCN_SELCHANGE))},
         nullptr},
        // status bar
        {"status bar: simple mode", makeStatusBar,
         [](DestroyPath& path) {
             // The bar starts in normal mode, so switching on and then off makes two real mode
             // changes.
             SendMessageW(path.control, SB_SIMPLE, TRUE, 0);
             SendMessageW(path.control, SB_SIMPLE, FALSE, 0);
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(SBN_SIMPLEMODECHANGE))}, nullptr},
        {"status bar: grip drag", makeStatusBar,
         [](DestroyPath& path) {
             POINT grip = gripPoint(path.control);
             // Dragging the grip resizes the parent, not the bar. The parent is asked for its size
             // limits with WM_GETMINMAXINFO, so this row expects a plain message rather than a
             // notification.
             path.host.drag(path.control, grip, POINT{grip.x + 30, grip.y + 20});
             path.host.runUntilIdle();
         },
         {parentMessage(WM_GETMINMAXINFO)}, nullptr},
        // toolbar
        {"toolbar: paint with every custom-draw stage", [](TestParent& parent) { return makeToolbar(parent); },
         repaint,
         {notification(static_cast<int>(NM_CUSTOMDRAW), CDDS_PREPAINT),
          notification(static_cast<int>(NM_CUSTOMDRAW), CDDS_ITEMPREPAINT),
          notification(static_cast<int>(NM_CUSTOMDRAW), CDDS_ITEMPOSTPAINT),
          notification(static_cast<int>(NM_CUSTOMDRAW), CDDS_POSTPAINT)},
         answerBars},
        {"toolbar: hover, tooltip and click", [](TestParent& parent) { return makeToolbar(parent); },
         hoverThenClick,
         {notification(static_cast<int>(TBN_HOTITEMCHANGE)), notification(static_cast<int>(TTN_GETDISPINFOW)),
          notification(static_cast<int>(TTN_SHOW)), notification(static_cast<int>(TTN_POP)),
          ParentSend{WM_COMMAND, 0, 0}},
         answerBars},
        {"toolbar: drop-down button", [](TestParent& parent) { return makeToolbar(parent); },
         [](DestroyPath& path) {
             path.host.click(path.control, toolbarButton(path.control, 2));
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(TBN_DROPDOWN))}, answerBars},
        // tooltip
        {"tooltip: rest on the tool, then move off it", makeTooltip,
         [](DestroyPath& path) {
             path.host.moveMouse(path.parent.window(), POINT{50, 40});
             // Lets the tooltip see the pointer and start its delay before the clock moves on.
             path.host.runUntilIdle();
             path.host.advanceClock(600);
             path.host.runUntilIdle();
             path.host.moveMouse(path.parent.window(), POINT{300, 200});
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(TTN_GETDISPINFOW)), notification(static_cast<int>(TTN_SHOW)),
          notification(static_cast<int>(TTN_POP))},
         answerBars},
        // rebar
        {"rebar: a band hidden and shown", makeRebar,
         [](DestroyPath& path) {
             SendMessageW(path.control, RB_SHOWBAND, 1, FALSE);
             // Hiding the band already changes the height and notifies the parent, so the rebar
             // may be gone before the band can be shown again.
             if (IsWindow(path.control))
                 SendMessageW(path.control, RB_SHOWBAND, 1, TRUE);
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(RBN_HEIGHTCHANGE)), notification(static_cast<int>(RBN_AUTOSIZE))}, nullptr},
        {"rebar: gripper drag", makeRebar,
         [](DestroyPath& path) {
             REBARBANDINFOW band{};
             band.cbSize = sizeof(band);
             band.fMask = RBBIM_STYLE;
             // Writes the style without RBBS_BREAK, which moves the second band up beside the
             // first. The drag then has a neighbour on the same row to move against.
             band.fStyle = RBBS_CHILDEDGE;
             SendMessageW(path.control, RB_SETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band));
             // The style change can itself trigger a layout notification, so the rebar may not
             // survive to be dragged.
             if (!IsWindow(path.control))
                 return;
             RECT rect{};
             // Read after the style change, because the band's earlier rectangle belonged to the
             // two-row layout.
             SendMessageW(path.control, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&rect));
             // The gripper is at the band's left edge, so the drag starts 3 pixels in and moves 37
             // pixels right at a constant height.
             path.host.drag(path.control, POINT{rect.left + 3, rect.top + 10}, POINT{rect.left + 40, rect.top + 10});
             path.host.runUntilIdle();
         },
         {notification(static_cast<int>(RBN_BEGINDRAG)), notification(static_cast<int>(RBN_ENDDRAG)),
          notification(static_cast<int>(RBN_LAYOUTCHANGED))},
         nullptr},
    };
}

} // namespace

const std::vector<DestroyCase>& controlDestroyCases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The rows hold only functions and expected sends; no window exists until a maker is
    // called.
    static const std::vector<DestroyCase> cases = makeCases();
    return cases;
}
