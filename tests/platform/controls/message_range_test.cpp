// Message arguments at the ends of int's range reach every control's geometry without
// signed overflow (the sanitizer build reports any): HDM_LAYOUT, LVM_SCROLL, column and
// item widths that sum past INT_MAX, a tree's rows and indents far beyond 32 bits of
// pixels, and region arithmetic while painting. Each row also checks that what the
// control answers stays ordered (no rectangle turned inside out by a wrap).
#include "controls/control_registration.h"
#include "test_parent.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>

namespace {

// An empty rectangle passes. A right edge computed as left plus width that wrapped to a negative
// number lands left of its left edge and fails.
bool ordered(const RECT& rect) { return rect.left <= rect.right && rect.top <= rect.bottom; }

// Gives left, top, right and bottom in that order, for the failure messages.
std::string text(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// One row of the suite. The name becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores.
struct RangeCase {
    const char* name;
    std::function<void(platform::headless::HeadlessHost&, TestParent&)> run;
};

// Forces a full repaint at once, then drains the queue, so that painting runs with the extreme
// values still in place and not after the case has moved on.
void paintNow(platform::headless::HeadlessHost& host, HWND window)
{
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    host.runUntilIdle();
}

// --- list view ---------------------------------------------------------------------------------------

HWND makeList(TestParent& parent, int count)
{
    platform::controls::registerListViewClass();
    // With LVS_OWNERDATA the list stores no items, which is what lets a case ask for INT_MAX rows.
    // Both scroll bar styles are there so that the scrolling messages have bars to work on.
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_REPORT | LVS_OWNERDATA, 0, 0,
                                400, 300, parent.window(), nullptr, nullptr, nullptr);
    // A mask of 0 applies the whole style value. Grid lines and full-row selection bring more of
    // the column geometry into painting.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
    return list;
}

void addColumn(HWND list, int width)
{
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = width;
    column.pszText = const_cast<WCHAR*>(u"c");
    // Index 100 lies beyond the columns of every case here, so the new column goes to the end.
    SendMessageW(list, LVM_INSERTCOLUMNW, 100, reinterpret_cast<LPARAM>(&column));
}

void expectListRects(HWND list, int item, int columns)
{
    for (int column = 0; column < columns; ++column) {
        // The rectangle carries the question in: left holds the part wanted and top the column.
        // The list overwrites both with its answer.
        RECT rect{LVIR_BOUNDS, column, 0, 0};
        EXPECT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)));
        EXPECT_TRUE(ordered(rect)) << "item " << item << " column " << column << ": " << text(rect);
    }
    // For a whole item only left is read on input, as the part wanted.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    EXPECT_TRUE(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&row)));
    EXPECT_TRUE(ordered(row)) << "item " << item << ": " << text(row);
}

// The answers are not compared, since the point is that the arithmetic runs. Besides the far
// corners, one point lies far off on a single axis and one is the last pixel of the 400 by 300
// list.
void hitTestCorners(HWND list, UINT message)
{
    for (POINT point : {POINT{INT_MAX, INT_MAX}, POINT{INT_MIN, INT_MIN}, POINT{200, INT_MAX}, POINT{INT_MAX, 100},
                        POINT{399, 299}}) {
        LVHITTESTINFO info{};
        info.pt = point;
        SendMessageW(list, message, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void listScrolledByExtremes(platform::headless::HeadlessHost& host, TestParent& parent)
{
    HWND list = makeList(parent, 1000);
    addColumn(list, 100);
    // The columns add up to 1000 pixels in a list 400 wide, so there is something to scroll
    // sideways.
    addColumn(list, 900);
    // Each extreme is sent twice: the second time the list already stands at that end, so adding
    // INT_MAX to a position above 0 would wrap if it were done in int.
    for (auto [dx, dy] : {std::pair{INT_MAX, INT_MAX}, std::pair{INT_MAX, INT_MAX}, std::pair{INT_MIN, INT_MIN},
                          std::pair{INT_MIN, INT_MIN}, std::pair{INT_MAX, INT_MIN}, std::pair{-1, INT_MAX}}) {
        // The cast through INT_PTR extends the sign, so a negative dx keeps its value in the
        // wider, unsigned WPARAM.
        EXPECT_TRUE(SendMessageW(list, LVM_SCROLL, static_cast<WPARAM>(static_cast<INT_PTR>(dx)), dy));
        int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
        int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
        EXPECT_GE(top, 0) << dx << "," << dy;
        // The last allowed top row leaves a full page below it: with 20 rows to a page that is row
        // 980.
        EXPECT_LE(top, 1000 - page) << dx << "," << dy;
        paintNow(host, list);
    }
}

void listWithColumnsPastIntMax(platform::headless::HeadlessHost& host, TestParent& parent)
{
    HWND list = makeList(parent, 50);
    // Three such columns end at 6442450941 pixels, three times what an int holds; already the
    // second one ends past INT_MAX.
    addColumn(list, INT_MAX);
    addColumn(list, INT_MAX);
    addColumn(list, INT_MAX);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = INT_MAX;
    // Sets the width the column already has, to take the way through LVM_SETCOLUMNW as well as the
    // insertion.
    SendMessageW(list, LVM_SETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    paintNow(host, list);
    expectListRects(list, 3, 3);
    hitTestCorners(list, LVM_HITTEST);
    hitTestCorners(list, LVM_SUBITEMHITTEST);
    for (WORD request : {SB_RIGHT, SB_PAGERIGHT, SB_LINERIGHT, SB_LEFT})
        SendMessageW(list, WM_HSCROLL, MAKEWPARAM(request, 0), 0);
    // SB_BOTTOM has the same value as SB_RIGHT, so this returns to the far right after the SB_LEFT
    // that ended the loop. The two scrolls by INT_MAX then push on from there.
    SendMessageW(list, WM_HSCROLL, SB_BOTTOM, 0);
    SendMessageW(list, LVM_SCROLL, static_cast<WPARAM>(INT_MAX), 0);
    SendMessageW(list, LVM_SCROLL, static_cast<WPARAM>(INT_MAX), 0);
    paintNow(host, list);
    // The same checks as before, now with a large horizontal offset, which moves the first columns
    // far to the left of the window.
    expectListRects(list, 3, 3);
    hitTestCorners(list, LVM_SUBITEMHITTEST);
    SetFocus(list);
    host.pressKey(VK_RIGHT);
    host.pressKey(VK_RIGHT);
    // The constant is -2. Cut to 16 bits it is 0xFFFE, which reads as -2 again when the low word
    // is taken as a signed short.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER & 0xFFFF, 0));
    host.runUntilIdle();
    // Widths set on the header directly reach the list too.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = INT_MAX;
    SendMessageW(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    paintNow(host, list);
    EXPECT_GE(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 0);
}

void listOfIntMaxItems(platform::headless::HeadlessHost& host, TestParent& parent)
{
    HWND list = makeList(parent, INT_MAX);
    addColumn(list, 120);
    // The last valid index is INT_MAX - 1, as the count itself is INT_MAX.
    SendMessageW(list, LVM_ENSUREVISIBLE, INT_MAX - 1, FALSE);
    paintNow(host, list);
    int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    // A list 300 pixels high shows far fewer than 100 rows, so the top row has to be this close to
    // the end.
    EXPECT_GT(top, INT_MAX - 100);
    expectListRects(list, INT_MAX - 1, 1);
    // Row 0 now lies about two thousand million rows above the window, and its distance in pixels
    // does not fit an int.
    expectListRects(list, 0, 1);
    // The last index given is one past the last item, so the end of the range has to be cut to the
    // list.
    SendMessageW(list, LVM_REDRAWITEMS, 0, INT_MAX);
    SendMessageW(list, LVM_SCROLL, 0, INT_MAX);
    SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    // Keys go to the window with the focus, so the list has to have it before the keys are
    // pressed.
    SetFocus(list);
    // From the last item, Shift+Home selects all INT_MAX of them.
    for (UINT key : {VK_END, VK_NEXT, VK_DOWN, VK_PRIOR, VK_END, VK_HOME})
        host.pressKey(key, platform::modifierShift);
    host.runUntilIdle();
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), static_cast<LRESULT>(INT_MAX));
    host.wheel(list, POINT{100, 100}, -WHEEL_DELTA * 1000);
    paintNow(host, list);
    hitTestCorners(list, LVM_HITTEST);
}

// --- header ------------------------------------------------------------------------------------------

HWND makeHeader(TestParent& parent)
{
    platform::controls::registerHeaderClass();
    return CreateWindowExW(0, WC_HEADERW, nullptr, WS_CHILD | WS_VISIBLE | HDS_BUTTONS | HDS_FULLDRAG, 0, 0, 400, 24,
                           parent.window(), nullptr, nullptr, nullptr);
}

void headerLayoutOfExtremeRectangles(platform::headless::HeadlessHost&, TestParent& parent)
{
    HWND header = makeHeader(parent);
    // The first area is 4294967295 wide, twice what an int holds. The second has no height and
    // sits at the lowest coordinate, the third is inside out, and the last is empty at the bottom
    // edge.
    for (RECT area : {RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, RECT{INT_MIN, INT_MAX, INT_MAX, INT_MAX},
                      RECT{INT_MAX, INT_MAX - 5, INT_MIN, INT_MIN}, RECT{0, INT_MAX, 10, INT_MAX}}) {
        // The header writes what remains of the area back into it, so the original is kept for the
        // comparison.
        RECT before = area;
        WINDOWPOS position{};
        HDLAYOUT layout{&area, &position};
        EXPECT_TRUE(SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
        // The width may come out as 0 but not negative, even for the inside-out area, while the
        // header keeps a height in every case.
        EXPECT_GE(position.cx, 0) << text(before);
        EXPECT_GT(position.cy, 0) << text(before);
        EXPECT_GE(area.top, before.top) << text(before); // the header's height came off the top, or all of it
    }
}

void headerWithItemsPastIntMax(platform::headless::HeadlessHost& host, TestParent& parent)
{
    HWND header = makeHeader(parent);
    for (int i = 0; i < 3; ++i) {
        HDITEMW item{};
        item.mask = HDI_WIDTH | HDI_TEXT;
        // The widths differ by one, 2147483647, 2147483646 and 2147483645, and the second item
        // already ends beyond INT_MAX.
        item.cxy = INT_MAX - i;
        item.pszText = const_cast<WCHAR*>(u"wide");
        SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    paintNow(host, header);
    for (int i = 0; i < 3; ++i) {
        RECT rect{};
        EXPECT_TRUE(SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect)));
        EXPECT_TRUE(ordered(rect)) << i << ": " << text(rect);
    }
    // INT_MAX - 2 lies just inside the first item's right edge, near enough to its divider for the
    // hit test to look at the edge as well.
    for (POINT point : {POINT{INT_MAX, 5}, POINT{INT_MIN, 5}, POINT{INT_MAX - 2, 5}, POINT{200, 5}}) {
        HDHITTESTINFO info{};
        info.pt = point;
        SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    }
    host.moveMouse(header, POINT{390, 10});
    host.drag(header, POINT{2, 10}, POINT{300, 10}); // the first divider lies far to the right
    paintNow(host, header);
}

// --- tree view ---------------------------------------------------------------------------------------

HWND makeTree(TestParent& parent)
{
    platform::controls::registerTreeViewClass();
    return CreateWindowExW(0, WC_TREEVIEWW, u"",
                           WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0, 0, 300, 300,
                           parent.window(), nullptr, nullptr, nullptr);
}

HTREEITEM insertItem(HWND tree, HTREEITEM parent, const char16_t* label)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<WCHAR*>(label);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

RECT itemRect(HWND tree, HTREEITEM item, BOOL textOnly)
{
    RECT rect{};
    // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle that receives
    // the answer. memcpy puts it there without treating the RECT as another type.
    std::memcpy(&rect, &item, sizeof item);
    SendMessageW(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

void treeWithAnIndentOfIntMax(platform::headless::HeadlessHost& host, TestParent& parent)
{
    HWND tree = makeTree(parent);
    HTREEITEM item = insertItem(tree, TVI_ROOT, u"top");
    // Leaves item at the deepest of five levels, so its indent is at least four times INT_MAX,
    // about 8.6 thousand million pixels.
    for (int depth = 0; depth < 4; ++depth)
        item = insertItem(tree, item, u"deeper");
    SendMessageW(tree, TVM_SETINDENT, INT_MAX, 0);
    // Opens the parents on the way down to the item, which all start closed, and scrolls to it.
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    paintNow(host, tree);
    EXPECT_TRUE(ordered(itemRect(tree, item, TRUE))) << text(itemRect(tree, item, TRUE));
    for (POINT point : {POINT{5, 5}, POINT{299, 60}, POINT{INT_MAX, 5}, POINT{INT_MIN, INT_MIN}}) {
        TVHITTESTINFO info{};
        info.pt = point;
        SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    }
    SetFocus(tree);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    for (UINT key : {VK_LEFT, VK_RIGHT, VK_HOME, VK_END})
        host.pressKey(key, platform::modifierControl);
    host.wheel(tree, POINT{100, 100}, WHEEL_DELTA * 100, platform::modifierShift);
    // The wheel distance is the signed high word: -12000 fits 16 bits and travels as 53536. A much
    // larger multiple would be cut.
    SendMessageW(tree, WM_MOUSEHWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA * 100)), 0);
    SendMessageW(tree, WM_HSCROLL, SB_RIGHT, 0);
    SendMessageW(tree, WM_HSCROLL, SB_LINERIGHT, 0);
    paintNow(host, tree);
}

void treeWhoseRowsPassIntMaxPixels(platform::headless::HeadlessHost& host, TestParent& parent)
{
    HWND tree = makeTree(parent);
    // Redrawing is off during the 70000 insertions, so the tree does not update its window for
    // each of them.
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    HTREEITEM last = nullptr;
    for (int i = 0; i < 70000; ++i)
        last = insertItem(tree, TVI_ROOT, u"row");
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    // 70000 rows of 32766 pixels make 2293620000, past INT_MAX at 2147483647. About 65540 rows are
    // the least that get there, so neither number can be lowered much.
    SendMessageW(tree, TVM_SETITEMHEIGHT, 32766, 0);
    // Asked before any scrolling, when the last row's top lies 2293587234 pixels below the first
    // one's.
    EXPECT_TRUE(ordered(itemRect(tree, last, FALSE))) << text(itemRect(tree, last, FALSE));
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(last));
    paintNow(host, tree);
    HTREEITEM first = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    // The tree now stands at its end, so the first row lies as far above the window as the last
    // one lay below it.
    EXPECT_TRUE(ordered(itemRect(tree, first, TRUE))) << text(itemRect(tree, first, TRUE));
    // Selecting the first item brings the tree back to the top, while the drop highlight stays on
    // a row far out of sight. The painting that follows meets both.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(last));
    paintNow(host, tree);
}

// --- tab control -------------------------------------------------------------------------------------

void tabsOfIntMaxWidth(platform::headless::HeadlessHost& host, TestParent& parent)
{
    platform::controls::registerTabControlClass();
    HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 200, parent.window(),
                                nullptr, nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<WCHAR*>(u"tab");
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    // The minimum applies to each of the three tabs, so the second one already starts about
    // INT_MAX pixels from the left.
    SendMessageW(tabs, TCM_SETMINTABWIDTH, 0, INT_MAX);
    paintNow(host, tabs);
    for (int i = 0; i < 3; ++i) {
        RECT rect{};
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        EXPECT_TRUE(ordered(rect)) << i << ": " << text(rect);
    }
    // The last tab starts at more than 4.2 thousand million pixels, so bringing it into view needs
    // a scroll beyond 32 bits.
    SendMessageW(tabs, TCM_SETCURSEL, 2, 0);
    host.click(tabs, POINT{390, 10}); // the right scroll arrow
    SetFocus(tabs);
    host.pressKey(VK_END);
    paintNow(host, tabs);
    for (RECT rect : {RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, RECT{INT_MAX, INT_MAX, INT_MIN, INT_MIN}}) {
        // TRUE grows a display area to the window around it and FALSE shrinks it again. The second
        // call works on the first one's answer, so the edges are pushed both ways.
        SendMessageW(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    }
    TCHITTESTINFO hit{};
    hit.pt = POINT{INT_MAX, INT_MAX};
    SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
}

// --- status bar ----------------------------------------------------------------------------------------

void statusBarOfExtremeParts(platform::headless::HeadlessHost& host, TestParent& parent)
{
    HWND bar = CreateStatusWindowW(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, u"", parent.window(), 1);
    // These are right edges, and each part starts where the one before it ends. Taken as they are,
    // part 1 would run from INT_MAX back to INT_MIN. The final -1 means up to the bar's right end.
    int edges[] = {INT_MAX, INT_MIN, INT_MAX - 1, -1};
    SendMessageW(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
    for (int i = 0; i < 4; ++i) {
        RECT rect{};
        SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        EXPECT_TRUE(ordered(rect)) << i << ": " << text(rect);
    }
    paintNow(host, bar);
    SendMessageW(bar, SB_SETMINHEIGHT, static_cast<WPARAM>(INT_MAX), 0);
    // A new minimum height takes effect when the bar handles WM_SIZE, so the message is sent by
    // hand before the window is measured.
    SendMessageW(bar, WM_SIZE, 0, 0);
    RECT window{};
    GetWindowRect(bar, &window);
    EXPECT_TRUE(ordered(window)) << text(window);
    paintNow(host, bar);
}

// --- toolbar and rebar -------------------------------------------------------------------------------

// Separators as wide as their iBitmap says, INT_MAX each, after an indent of INT_MAX.
void toolbarOfIntMaxSeparators(platform::headless::HeadlessHost& host, TestParent& parent)
{
    platform::controls::registerToolbarClass();
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS,
                               0, 0, 0, 0, parent.window(), nullptr, nullptr, nullptr);
    TBBUTTON buttons[4]{};
    for (int i = 0; i < 4; ++i) {
        // Buttons and separators alternate: 0 and 2 are buttons, 1 and 3 separators. With the
        // indent set below, the row runs past three times INT_MAX before the buttons' own widths
        // are added.
        buttons[i].iBitmap = (i % 2) ? INT_MAX : 0;
        buttons[i].idCommand = 10 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = (i % 2) ? BTNS_SEP : BTNS_BUTTON;
        buttons[i].iString = -1;
    }
    SendMessageW(bar, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons));
    SendMessageW(bar, TB_SETINDENT, static_cast<WPARAM>(INT_MAX), 0);
    // Width and height travel as 16-bit halves, so 0x7FFF is the largest positive value each can
    // carry.
    SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(0x7FFF, 0x7FFF));
    for (int i = 0; i < 4; ++i) {
        RECT rect{};
        SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        EXPECT_TRUE(ordered(rect)) << i << ": " << text(rect);
    }
    SIZE size{};
    SendMessageW(bar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    // The sum of all widths has to be held at a limit; wrapped, it could come out negative.
    EXPECT_GE(size.cx, 0);
    POINT far{INT_MAX, INT_MAX};
    SendMessageW(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&far));
    paintNow(host, bar);
}

// Bands at the widest and highest a band takes, many to a row and many rows.
void rebarOfExtremeBands(platform::headless::HeadlessHost& host, TestParent& parent)
{
    platform::controls::registerRebarClass();
    HWND rebar = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | RBS_BANDBORDERS | RBS_VARHEIGHT,
                                 0, 0, 0, 0, parent.window(), nullptr, nullptr, nullptr);
    for (int i = 0; i < 40; ++i) {
        REBARBANDINFOW band{};
        band.cbSize = sizeof(band);
        band.fMask = RBBIM_STYLE | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_HEADERSIZE | RBBIM_IDEALSIZE;
        // Bands 0, 4, 8 and so on start a new row, which asks for ten rows of four, so that both
        // widths within a row and heights over the rows add up.
        band.fStyle = (i % 4 == 0) ? RBBS_BREAK | RBBS_CHILDEDGE : RBBS_CHILDEDGE;
        // UINT_MAX does not fit an int and would turn into -1 if converted as it is, so these
        // fields test the limiting as well as the sums.
        band.cxMinChild = UINT_MAX;
        band.cyMinChild = UINT_MAX;
        band.cx = UINT_MAX;
        band.cxHeader = UINT_MAX;
        band.cxIdeal = UINT_MAX;
        // Index -1 adds the band at the end, which keeps the bands in the order of i.
        SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    }
    EXPECT_GE(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0), 0);
    for (int i = 0; i < 40; ++i) {
        RECT rect{};
        SendMessageW(rebar, RB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        EXPECT_TRUE(ordered(rect)) << i << ": " << text(rect);
    }
    // Hides the last band of the first row, so the layout is worked out again with one band left
    // out.
    SendMessageW(rebar, RB_SHOWBAND, 3, FALSE);
    paintNow(host, rebar);
}

// Margins at the ends of int's range, then a tip shown and painted with them.
void tooltipOfExtremeMargins(platform::headless::HeadlessHost& host, TestParent& parent)
{
    platform::controls::registerTooltipClass();
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, parent.window(),
                               nullptr, nullptr, nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // With TTF_SUBCLASS the tip watches the parent's mouse messages itself, so the case only has
    // to move the mouse and relays nothing.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = parent.window();
    tool.uId = 1;
    tool.rect = RECT{0, 0, 200, 200};
    tool.lpszText = const_cast<LPWSTR>(u"tip");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Left and bottom are negative, top and right as large as they get, so both directions carry
    // one of each.
    RECT margins{INT_MIN, INT_MAX, INT_MAX, INT_MIN + 1};
    SendMessageW(tip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
    RECT back{};
    SendMessageW(tip, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&back));
    // Negative margins have to come back as 0 or more. Kept as given, they could turn the tip's
    // window inside out.
    EXPECT_TRUE(back.left >= 0 && back.top >= 0 && back.right >= 0 && back.bottom >= 0) << text(back);
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(0x7FFF, 0));
    host.moveMouse(parent.window(), POINT{50, 50});
    // The move has to be handled before the clock is advanced, because it is what starts the tip's
    // delay.
    host.runUntilIdle();
    // The automatic delay was set to the same 0x7FFF milliseconds, so the initial wait runs out
    // exactly here. The next runUntilIdle lets the tip appear before it is painted.
    host.advanceClock(0x7FFF);
    host.runUntilIdle();
    paintNow(host, tip);
    RECT window{};
    GetWindowRect(tip, &window);
    EXPECT_TRUE(ordered(window)) << text(window);
}

class MessageRange : public ControlTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(MessageRange, ArgumentsAtTheEndsOfIntsRangeOverflowNothing)
{
    // Each case gets a parent window of its own, so no control or extreme setting is carried into
    // the next one.
    TestParent parent;
    GetParam().run(host, parent);
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RangeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

// A case runs only if it is listed here; a new function needs its own row.
const RangeCase rangeCases[] = {
    {"ListScrolledByExtremes", listScrolledByExtremes},
    {"ListWithColumnsPastIntMax", listWithColumnsPastIntMax},
    {"ListOfIntMaxItems", listOfIntMaxItems},
    {"HeaderLayoutOfExtremeRectangles", headerLayoutOfExtremeRectangles},
    {"HeaderWithItemsPastIntMax", headerWithItemsPastIntMax},
    {"TreeWithAnIndentOfIntMax", treeWithAnIndentOfIntMax},
    {"TreeWhoseRowsPassIntMaxPixels", treeWhoseRowsPassIntMaxPixels},
    {"TabsOfIntMaxWidth", tabsOfIntMaxWidth},
    {"StatusBarOfExtremeParts", statusBarOfExtremeParts},
    {"ToolbarOfIntMaxSeparators", toolbarOfIntMaxSeparators},
    {"RebarOfExtremeBands", rebarOfExtremeBands},
    {"TooltipOfExtremeMargins", tooltipOfExtremeMargins},
};

INSTANTIATE_TEST_SUITE_P(Controls, MessageRange, ::testing::ValuesIn(rangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

} // namespace
