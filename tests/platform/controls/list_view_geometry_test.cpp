// Where rows and cells lie: item and subitem rectangles, hit tests, rows per page and
// the vertical scroll bar in rows, for small and very large item counts.
#include "list_view_fixture.h"

namespace listviewtest {
namespace {

// Each test starts on its own 100-row list, and the header and row heights are measured from it
// rather than fixed, because both follow the font. Tests compute expected positions from these two
// numbers.
class ListViewGeometry : public ListViewTest {
protected:
    void SetUp() override
    {
        createList(100, 402, 302); // a 400 by 300 client inside the border
        insertColumn(0, u"a", 100);
        insertColumn(1, u"b", 120);
        pump();
        // Row 0 touches the header only while the list is unscrolled, so its top doubles as the
        // header's bottom edge here.
        RECT first = itemRect(0);
        headerBottom = first.top;
        rowHeight = first.bottom - first.top;
    }

    int headerBottom = 0;
    int rowHeight = 0;
};

TEST_F(ListViewGeometry, RowsLieUnderTheHeaderOneRowHeightApart)
{
    RECT headerRect{};
    GetWindowRect(header(), &headerRect);
    EXPECT_EQ(headerBottom, headerRect.bottom - headerRect.top);
    EXPECT_GT(rowHeight, 15); // more than the font's 15-pixel line
    RECT row = itemRect(3);
    EXPECT_EQ(row.top, headerBottom + 3 * rowHeight);
    EXPECT_EQ(row.left, 0);
    // The bounds span both columns: 100 + 120 = 220.
    EXPECT_EQ(row.right, 220);
    EXPECT_EQ(itemRect(3, LVIR_LABEL).right, 100);
    EXPECT_EQ(itemRect(3, LVIR_SELECTBOUNDS).right, 220); // full-row selection

    // The rectangle is also the request: left carries the LVIR_ code and top the column number,
    // and the reply overwrites both. It has to be filled in anew for each call.
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, 3, reinterpret_cast<LPARAM>(&cell)));
    EXPECT_EQ(cell.left, 100);
    EXPECT_EQ(cell.right, 220);
    EXPECT_EQ(cell.top, row.top);
    // Only columns 0 and 1 exist, so column 2 must be refused, as must item 100 of items 0 to 99
    // below.
    RECT missing{LVIR_BOUNDS, 2, 0, 0};
    EXPECT_FALSE(SendMessageW(list, LVM_GETSUBITEMRECT, 3, reinterpret_cast<LPARAM>(&missing)));
    RECT beyond{LVIR_BOUNDS, 0, 0, 0};
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMRECT, 100, reinterpret_cast<LPARAM>(&beyond)));

    // The division rounds down, so a row cut off by the bottom edge does not count towards the
    // page.
    EXPECT_EQ(rowsPerPage(), (300 - headerBottom) / rowHeight);
}

struct HitCase {
    const char* name;
    int x;
    int y; // -1: middle of row 2
    int item;
    int subItem;
    UINT flags;
};

TEST_F(ListViewGeometry, HitTestsFindTheRowAndTheColumn)
{
    // Two whole rows below the header plus half a row is the middle of row 2.
    int row2 = headerBottom + 2 * rowHeight + rowHeight / 2;
    const HitCase cases[] = {
        {"first column", 50, row2, 2, 0, LVHT_ONITEMLABEL},
        {"second column", 150, row2, 2, 1, LVHT_ONITEMLABEL},
        {"right of the columns", 300, row2, -1, -1, LVHT_NOWHERE},
        {"on the header", 50, headerBottom / 2, -1, -1, LVHT_NOWHERE},
        {"left of the list", -5, row2, -1, -1, LVHT_TOLEFT},
        {"below the list", 50, 400, -1, -1, LVHT_BELOW},
    };
    for (const HitCase& c : cases) {
        LVHITTESTINFO hit{};
        hit.pt = POINT{c.x, c.y};
        // The answer comes twice, as the return value and in iItem, and the two must agree.
        EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item) << c.name;
        EXPECT_EQ(hit.iItem, c.item) << c.name;
        EXPECT_EQ(hit.iSubItem, c.subItem) << c.name;
        EXPECT_EQ(hit.flags, c.flags) << c.name;
    }
    // Past the last item there is no item.
    SendMessageW(list, LVM_SETITEMCOUNT, 2, 0);
    // Only rows 0 and 1 are left, so the point that hit row 2 above now hits nothing.
    LVHITTESTINFO hit{};
    hit.pt = POINT{50, row2};
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(hit.flags, LVHT_NOWHERE);
}

TEST_F(ListViewGeometry, TheVerticalScrollBarCountsRowsForAnyItemCount)
{
    // The scroll range has to be in rows: at 22 pixels a row, 100000000 rows would be 2200000000
    // pixels, more than a 32-bit int holds.
    for (int count : {100, 100000000}) {
        SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
        SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
        EXPECT_EQ(info.nMin, 0) << count;
        EXPECT_EQ(info.nMax, count - 1) << count;
        EXPECT_EQ(static_cast<int>(info.nPage), rowsPerPage()) << count;
        // The furthest position is nMax - nPage + 1, that is (count - 1) - page + 1 = count -
        // page.
        EXPECT_EQ(info.nPos, count - rowsPerPage()) << count;
        EXPECT_EQ(topIndex(), count - rowsPerPage()) << count;
        // The last item's rectangle ends inside the client area.
        RECT last = itemRect(count - 1);
        // A page holds whole rows only, so at the bottom less than one row's height stays free
        // under the last item.
        EXPECT_LE(last.bottom, 300) << count;
        EXPECT_GT(last.bottom, 300 - rowHeight) << count;
        // Far rows have rectangles too, however far above.
        EXPECT_LT(itemRect(0).top, 0) << count;
    }
}

TEST_F(ListViewGeometry, EnsureVisibleScrollsOnlyWhenTheItemIsNotWhollyShown)
{
    int page = rowsPerPage();
    // With row 0 on top, page - 1 is the last wholly shown row, so nothing may move.
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(page - 1), FALSE));
    EXPECT_EQ(topIndex(), 0);
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 60, FALSE));
    // Scrolling down goes just far enough to make item 60 the bottom row: top + page - 1 = 60.
    EXPECT_EQ(topIndex(), 60 - page + 1);
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 10, FALSE));
    // Item 10 now lies above the view, so it becomes the top row.
    EXPECT_EQ(topIndex(), 10);
    EXPECT_FALSE(SendMessageW(list, LVM_ENSUREVISIBLE, 100, FALSE));
    EXPECT_EQ(topIndex(), 10);
}

TEST_F(ListViewGeometry, FontChangesTheRowAndHeaderHeights)
{
    LOGFONTW big{};
    // A negative height asks for the character height, not the height of the whole cell.
    big.lfHeight = -24;
    std::u16string face = u"Sans";
    std::copy(face.begin(), face.end(), big.lfFaceName);
    HFONT font = CreateFontIndirectW(&big);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageW(list, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    RECT first = itemRect(0);
    EXPECT_GT(first.top, headerBottom);
    EXPECT_GT(first.bottom - first.top, rowHeight);
    // The control does not own the font it is given, so the test must delete it, and only after
    // the list has been switched to another one.
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    DeleteObject(font);
    EXPECT_EQ(itemRect(0).top, headerBottom);
}

} // namespace
} // namespace listviewtest
