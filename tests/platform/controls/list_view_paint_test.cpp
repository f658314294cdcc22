// What painting asks of the parent and what reaches the pixels: one cache hint, then the
// custom-draw stages and the texts of the visible cells only, in order; the hint ranges
// after scrolling; row colours from custom draw and the selection; over-long texts.
#include "list_view_fixture.h"
#include "memory_dc.h"

namespace listviewtest {
namespace {

class ListViewPaint : public ListViewTest {
protected:
    // Rows whose top lies inside the client area under the header.
    int shownRows()
    {
        RECT client{};
        GetClientRect(list, &client);
        RECT first = itemRect(topIndex());
        int height = first.bottom - first.top;
        return (client.bottom - first.top + height - 1) / height;
    }
};

struct StageCase {
    const char* name;
    LRESULT prepaint;
    LRESULT itemPrepaint;
    LRESULT subitemPrepaint;
    bool items;    // "item r" lines expected
    bool subitems; // "subitem r/c" lines expected
    bool itemPost; // "itempostpaint r" lines expected
    bool post;     // "postpaint" expected at the end
};

TEST_F(ListViewPaint, AFullPaintSendsOneHintThenTheStagesAndTheVisibleCellsInOrder)
{
    const StageCase cases[] = {
        {"default", CDRF_DODEFAULT, CDRF_DODEFAULT, CDRF_DODEFAULT, false, false, false, false},
        {"items", CDRF_NOTIFYITEMDRAW, CDRF_DODEFAULT, CDRF_DODEFAULT, true, false, false, false},
        {"subitems", CDRF_NOTIFYITEMDRAW, CDRF_NOTIFYSUBITEMDRAW, CDRF_DODEFAULT, true, true, false, false},
        {"post-paint", CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT, CDRF_NOTIFYPOSTPAINT, CDRF_DODEFAULT, true, false,
         true, true},
    };
    createList(1000, 400, 200);
    insertColumn(0, u"a", 150);
    insertColumn(1, u"b", 150);
    insertColumn(2, u"c", 150);
    insertColumn(3, u"d", 150); // starts at 450, right of the 398-pixel client: never asked for
    pump();
    for (const StageCase& c : cases) {
        customDraw = [&c](NMLVCUSTOMDRAW& draw) -> LRESULT {
            switch (draw.nmcd.dwDrawStage) {
            case CDDS_PREPAINT: return c.prepaint;
            case CDDS_ITEMPREPAINT: return c.itemPrepaint;
            case CDDS_ITEMPREPAINT | CDDS_SUBITEM: return c.subitemPrepaint;
            default: return CDRF_DODEFAULT;
            }
        };
        repaintAll();
        int last = shownRows() - 1;
        ASSERT_GT(last, 2);
        std::vector<std::string> expected{"hint 0-" + std::to_string(last), "prepaint"};
        for (int row = 0; row <= last; ++row) {
            std::string r = std::to_string(row);
            if (c.items)
                expected.push_back("item " + r);
            for (int column = 0; column < 3; ++column) {
                if (c.subitems)
                    expected.push_back("subitem " + r + "/" + std::to_string(column));
                expected.push_back("text " + r + "/" + std::to_string(column));
            }
            if (c.itemPost)
                expected.push_back("itempostpaint " + r);
        }
        if (c.post)
            expected.push_back("postpaint");
        EXPECT_EQ(trace, expected) << c.name;
    }
}

TEST_F(ListViewPaint, SkipDefaultAtPrepaintDrawsNoRowsAndAsksForNoText)
{
    createList(50, 400, 200);
    insertColumn(0, u"a", 150);
    pump();
    customDraw = [](NMLVCUSTOMDRAW& draw) {
        return draw.nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
    };
    repaintAll();
    EXPECT_EQ(linesStartingWith("hint").size(), 1u);
    EXPECT_TRUE(linesStartingWith("text").empty());
}

// After each move the next paint hints exactly the rows then shown.
TEST_F(ListViewPaint, CacheHintsFollowTheScrollPosition)
{
    createList(100000, 400, 300);
    insertColumn(0, u"a", 150);
    pump();
    int page = rowsPerPage();
    struct Move {
        const char* name;
        std::function<void(HWND)> act;
        int top;
    };
    const Move moves[] = {
        {"page down", [](HWND w) { SendMessageW(w, WM_VSCROLL, SB_PAGEDOWN, 0); }, page},
        {"line down", [](HWND w) { SendMessageW(w, WM_VSCROLL, SB_LINEDOWN, 0); }, page + 1},
        {"line up", [](HWND w) { SendMessageW(w, WM_VSCROLL, SB_LINEUP, 0); }, page},
        {"ensure visible", [](HWND w) { SendMessageW(w, LVM_ENSUREVISIBLE, 50000, FALSE); }, 50000 - page + 1},
        {"scroll by pixels", [](HWND w) { SendMessageW(w, LVM_SCROLL, 0, -1); }, 50000 - page},
        {"bottom", [](HWND w) { SendMessageW(w, WM_VSCROLL, SB_BOTTOM, 0); }, 100000 - page},
        {"top", [](HWND w) { SendMessageW(w, WM_VSCROLL, SB_TOP, 0); }, 0},
    };
    for (const Move& move : moves) {
        trace.clear();
        move.act(list);
        pump();
        EXPECT_EQ(topIndex(), move.top) << move.name;
        std::vector<std::string> hints = linesStartingWith("hint");
        ASSERT_EQ(hints.size(), 1u) << move.name;
        int last = std::min(99999, move.top + shownRows() - 1);
        EXPECT_EQ(hints[0], "hint " + std::to_string(move.top) + "-" + std::to_string(last)) << move.name;
        EXPECT_EQ(linesStartingWith("text").size(), static_cast<size_t>(last - move.top + 1)) << move.name;
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(list, SB_VERT, &info);
        EXPECT_EQ(info.nPos, move.top) << move.name;
    }
}

TEST_F(ListViewPaint, HorizontalScrollingMovesTheHeaderAndAsksOnlyForShownColumns)
{
    createList(10, 400, 200);
    for (int i = 0; i < 5; ++i)
        insertColumn(i, toU16(std::string(1, static_cast<char>('a' + i))), 150);
    pump();
    SendMessageW(list, LVM_SCROLL, 300, 0);
    trace.clear();
    pump();
    RECT headerRect{};
    GetWindowRect(header(), &headerRect);
    POINT origin{headerRect.left, headerRect.top};
    ScreenToClient(list, &origin);
    EXPECT_EQ(origin.x, -300);
    for (const std::string& line : linesStartingWith("text")) {
        int column = std::stoi(line.substr(line.find('/') + 1));
        EXPECT_GE(column, 2) << line; // columns 0 and 1 lie left of the client area
    }
    EXPECT_FALSE(linesStartingWith("text 0/4").empty());
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_HORZ, &info);
    EXPECT_EQ(info.nPos, 300);
    EXPECT_EQ(info.nMax, 749);
}

struct ColourCase {
    const char* name;
    DWORD extendedStyle;
    bool focused;
    COLORREF selectedFirstColumn;
    COLORREF selectedSecondColumn;
};

// The table page's row colours: odd rows tinted through custom draw, even rows white,
// the selected row (row 2) in the selection colours.
TEST_F(ListViewPaint, CustomDrawColoursAndTheSelectionReachThePixels)
{
    constexpr COLORREF tint = 0x00F4F0C0;
    constexpr COLORREF white = 0x00FFFFFF;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const ColourCase cases[] = {
        {"full row, focused", LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT, true, highlight, highlight},
        {"first column only", LVS_EX_GRIDLINES, true, highlight, white},
    };
    for (const ColourCase& c : cases) {
        createList(20, 400, 300);
        insertColumn(0, u"a", 120);
        insertColumn(1, u"b", 120);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, c.extendedStyle);
        customDraw = [](NMLVCUSTOMDRAW& draw) -> LRESULT {
            if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
                return CDRF_NOTIFYITEMDRAW;
            if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
                draw.clrTextBk = (draw.nmcd.dwItemSpec & 1) ? 0x00F4F0C0 : 0x00FFFFFF;
            return CDRF_DODEFAULT;
        };
        LVITEMW select{};
        select.stateMask = LVIS_SELECTED;
        select.state = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&select));
        if (c.focused)
            SetFocus(list);
        pump();
        for (int row = 0; row < 6; ++row) {
            RECT rect = itemRect(row);
            int y = (rect.top + rect.bottom) / 2;
            // Right parts of the cells, away from the text and the grid lines.
            POINT first{110, y};
            POINT second{230, y};
            COLORREF expectedFirst = row == 2 ? c.selectedFirstColumn : (row % 2 ? tint : white);
            COLORREF expectedSecond = row == 2 ? c.selectedSecondColumn : (row % 2 ? tint : white);
            EXPECT_EQ(host.pixel(list, first), expectedFirst) << c.name << " row " << row;
            EXPECT_EQ(host.pixel(list, second), expectedSecond) << c.name << " row " << row;
        }
        DestroyWindow(list);
    }
}

// A list far taller than what is painted drew a grid line for every row of its height
// (a fuzzer's input took 29 s to paint under ASan); the lines are now drawn only where
// they show, and where they show they are as before: under each row and at each
// column's right edge.
TEST_F(ListViewPaint, GridLinesOfAListFarTallerThanItsPaintedPartWereAllDrawn)
{
    createList(1000, 400, 300);
    insertColumn(0, u"a", 120);
    insertColumn(1, u"b", 120);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES);
    SetWindowPos(list, nullptr, 0, 0, 400, 1 << 28, SWP_NOZORDER | SWP_NOMOVE);
    pump();
    const COLORREF grid = RGB(0xF0, 0xF0, 0xF0);
    for (int row = 0; row < 5; ++row) {
        RECT rect = itemRect(row);
        EXPECT_EQ(host.pixel(list, POINT{60, rect.bottom - 1}), grid) << "under row " << row;
        EXPECT_EQ(host.pixel(list, POINT{119, (rect.top + rect.bottom) / 2}), grid) << "column edge, row " << row;
        EXPECT_NE(host.pixel(list, POINT{60, (rect.top + rect.bottom) / 2}), grid) << "inside row " << row;
    }
}

TEST_F(ListViewPaint, AnUnfocusedListKeepsShowingItsSelectionOnlyWithShowSelAlways)
{
    for (DWORD style : {pageStyle, pageStyle & ~LVS_SHOWSELALWAYS}) {
        createList(5, 400, 300, style);
        insertColumn(0, u"a", 120);
        LVITEMW select{};
        select.stateMask = LVIS_SELECTED;
        select.state = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
        SetFocus(parent.window());
        pump();
        RECT rect = itemRect(1);
        COLORREF shown = host.pixel(list, POINT{110, (rect.top + rect.bottom) / 2});
        if (style & LVS_SHOWSELALWAYS) {
            EXPECT_NE(shown, 0x00FFFFFFu);
            EXPECT_NE(shown, GetSysColor(COLOR_HIGHLIGHT));
        } else {
            EXPECT_EQ(shown, 0x00FFFFFFu);
        }
        DestroyWindow(list);
    }
}

TEST_F(ListViewPaint, ATextLongerThanTheBufferIsCutAndTerminatedByTheControl)
{
    createList(3, 400, 200);
    insertColumn(0, u"a", 380);
    std::u16string own(1000, u'Q');
    int offered = 0;
    cellText = [&](NMLVDISPINFOW& info) {
        offered = info.item.cchTextMax;
        if (info.item.iItem == 0) {
            // A whole buffer of text and no terminator.
            std::fill_n(info.item.pszText, info.item.cchTextMax, u'W');
        } else if (info.item.iItem == 1) {
            info.item.pszText = own.data(); // the parent's own, longer text
        } else {
            info.item.pszText = nullptr;
        }
    };
    pump();
    ASSERT_GT(offered, 1);
    struct Case {
        int item;
        int length;
        char16_t unit;
    };
    for (Case c : {Case{0, offered - 1, u'W'}, Case{1, offered - 1, u'Q'}, Case{2, 0, 0}}) {
        std::vector<WCHAR> read(2000, u'x');
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = read.data();
        item.cchTextMax = static_cast<int>(read.size());
        LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(c.item), reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(length, c.length) << c.item;
        EXPECT_EQ(read[static_cast<size_t>(c.length)], 0) << c.item;
        if (c.length > 0) {
            EXPECT_EQ(read[static_cast<size_t>(c.length) - 1], c.unit) << c.item;
        }
    }
    // The cut text was drawn: dark text pixels in row 0.
    RECT row = itemRect(0);
    bool dark = false;
    for (int x = row.left; x < 200 && !dark; ++x)
        for (int y = row.top; y < row.bottom && !dark; ++y)
            dark = GetRValue(host.pixel(list, POINT{x, y})) < 128;
    EXPECT_TRUE(dark);
}

TEST_F(ListViewPaint, AnEmptyListPaintsWithoutRequests)
{
    createList(0, 400, 200);
    insertColumn(0, u"a", 100);
    repaintAll();
    EXPECT_EQ(trace, std::vector<std::string>{"prepaint"});
}

} // namespace
} // namespace listviewtest

// Used to fail: a parent destroying the list while it answered LVN_ODCACHEHINT left
// onPaint reading the list's freed state (heap-use-after-free under the sanitizer).
namespace listviewtest {
namespace {

TEST_F(ListViewPaint, AParentMayDestroyTheListWhileAnsweringTheCacheHint)
{
    createList(50);
    insertColumn(0, u"a", 120);
    pump();
    auto previous = parent.answerNotify;
    parent.answerNotify = [&](NMHDR& header) {
        if (header.hwndFrom == list && header.code == LVN_ODCACHEHINT)
            DestroyWindow(list);
        return previous(header);
    };
    parent.clear();
    repaintAll();
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(parent.count(static_cast<int>(LVN_ODCACHEHINT)), 1);
    EXPECT_EQ(parent.count(static_cast<int>(NM_CUSTOMDRAW)), 0);
    EXPECT_EQ(parent.count(static_cast<int>(LVN_GETDISPINFOW)), 0);
}

} // namespace
} // namespace listviewtest

namespace listviewtest {
namespace {

TEST_F(ListViewPaint, WmPrintClientPaintsTheVisibleCellsIntoTheCallersDc)
{
    createList(50, 400, 300);
    insertColumn(0, u"a", 120);
    SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(250, 10, 10));
    pump();
    trace.clear();
    MemoryDC memory(400, 300);
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.dc), 0);
    ASSERT_FALSE(linesStartingWith("hint ").empty());
    EXPECT_EQ(linesStartingWith("hint ").front(), "hint 0-" + std::to_string(shownRows() - 1));
    EXPECT_EQ(static_cast<int>(linesStartingWith("text ").size()), shownRows());
    // Right of the only column the list's background shows, in the caller's DC.
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(GetPixel(memory.dc, 300, client.bottom - 5), RGB(250, 10, 10));
}

} // namespace
} // namespace listviewtest
