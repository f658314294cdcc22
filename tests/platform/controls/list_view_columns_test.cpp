// Columns of the list view: insertion order, widths (pixels, heading-sized, the last
// column filling the list), out-of-range and negative widths, and the header items
// that mirror them.
#include "list_view_fixture.h"

#include "controls/header.h"

namespace listviewtest {
namespace {

using platform::controls::headerTextMargin;

// Changes columns through list view messages, mouse input on the header and a window procedure
// that fits the last column, then checks that the list and its header agree. Widths are set on the
// list and read back both from it and from the header's items, so a mismatch between the two shows
// up. Expected automatic widths are built from stringWidth plus the padding of a heading or a
// cell. Where cells matter, the test sets cellText, which supplies their texts on request, before
// it asks for the sizing.
class ListViewColumns : public ListViewTest {};

// The buffer starts zeroed, so a failed read gives an empty string instead of stray characters.
std::string headingOf(HWND header, int index)
{
    WCHAR text[64]{};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return toNarrow(text);
}

// The bare width of the text in pixels, without padding. Callers add 2 * headerTextMargin for a
// heading or 12 for a cell.
int stringWidth(HWND list, const std::u16string& text)
{
    return static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

TEST_F(ListViewColumns, InsertionAtAPositionShiftsTheColumnsFromThere)
{
    createList(0);
    // Inserted in the order c, a, b, d, but each width is ten times the final position counted
    // from 1, so a column that ended up in the wrong place fails on both its heading and its
    // width.
    EXPECT_EQ(insertColumn(0, u"c", 30), 0);
    EXPECT_EQ(insertColumn(0, u"a", 10), 0);
    EXPECT_EQ(insertColumn(1, u"b", 20), 1);
    EXPECT_EQ(insertColumn(99, u"d", 40), 3); // past the end: appended

    EXPECT_EQ(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0), 4);
    const char* headings[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(headingOf(header(), i), headings[i]) << i;
        EXPECT_EQ(columnWidth(i), 10 * (i + 1)) << i;
        RECT rect{};
        SendMessageW(header(), HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        // The sum of the widths before column i: for i = 3 it is 10 * 3 * 4 / 2 = 60, which is 10
        // + 20 + 30.
        EXPECT_EQ(rect.left, 10 * i * (i + 1) / 2) << i;
        EXPECT_EQ(rect.right - rect.left, 10 * (i + 1)) << i;
    }
    // Unlike a position past the end, a negative one is refused.
    EXPECT_EQ(insertColumn(-1, u"x", 5), -1);
}

// The table page's set-up: names inserted last to first at position 0, each column then
// sized to its heading and widened by 20; the last one fills the list.
TEST_F(ListViewColumns, HeadingSizedColumnsPlusTwentyWithTheLastFillingTheList)
{
    createList(0, 600, 300);
    const std::u16string names[] = {u"a", u"b", u"c"};
    // Each insertion at 0 pushes the earlier ones right: c, then b c, then a b c.
    for (int i = 2; i >= 0; --i) {
        // A provisional width; the sizing loop below replaces it.
        int width = 2 * stringWidth(list, names[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_IMAGE;
        column.fmt = LVCFMT_LEFT;
        column.cx = width;
        column.pszText = const_cast<WCHAR*>(names[i].c_str());
        column.iSubItem = 0;
        column.iImage = 2;
        ASSERT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)), 0);
    }
    // Left to right matters: the last column fills what the others leave, so they need their final
    // widths, the extra 20 included, before its turn.
    for (int i = 0; i < 3; ++i) {
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), LVSCW_AUTOSIZE_USEHEADER);
        // columnWidth(i) is read after the line above has sized the column, so the 20 is added to
        // the new width.
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(static_cast<WORD>(columnWidth(i) + 20), 0));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(headingOf(header(), i), std::string(1, static_cast<char>('a' + i)));
    // A heading-sized column holds the text and a margin on both sides.
    int headingA = stringWidth(list, u"a") + 2 * headerTextMargin;
    int headingB = stringWidth(list, u"b") + 2 * headerTextMargin;
    EXPECT_EQ(columnWidth(0), headingA + 20);
    EXPECT_EQ(columnWidth(1), headingB + 20);
    RECT client{};
    GetClientRect(list, &client);
    // The last column filled what the others left, and was then widened by 20 too.
    EXPECT_EQ(columnWidth(2), client.right - columnWidth(0) - columnWidth(1) + 20);

    LVCOLUMNW read{};
    read.mask = LVCF_FMT | LVCF_SUBITEM | LVCF_IMAGE;
    SendMessageW(list, LVM_GETCOLUMNW, 2, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.fmt, LVCFMT_LEFT);
    // All three columns were inserted with subitem 0, and the list must hand that back instead of
    // replacing it with the column's index.
    EXPECT_EQ(read.iSubItem, 0);
    EXPECT_EQ(read.iImage, 2);
}

// What the page does on WM_SIZE: the client width less every column but the last goes
// to the last column, as the low word of lParam.
TEST_F(ListViewColumns, FittingTheLastColumnToAWiderWindow)
{
    createList(0, 502, 300); // 500 wide inside the border
    insertColumn(0, u"a", 100);
    insertColumn(1, u"b", 150);
    insertColumn(2, u"c", 40);
    RECT client{};
    GetClientRect(list, &client);
    ASSERT_EQ(client.right, 500);
    int count = static_cast<int>(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0));
    // 500 less 100 and 150 leaves 250 for the last column.
    int width = client.right;
    for (int i = 0; i < count - 1; ++i)
        width -= columnWidth(i);
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(count - 1),
                             MAKELPARAM(static_cast<WORD>(width), 0)));
    EXPECT_EQ(columnWidth(2), 250);
    EXPECT_EQ(columnWidth(0), 100);
    EXPECT_EQ(columnWidth(1), 150);
    // The header follows: its last item ends at the list's right edge.
    RECT last{};
    SendMessageW(header(), HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));
    // 100 + 150 + 250, so neither a gap nor an overhang is left.
    EXPECT_EQ(last.right, 500);
}

// A superclass of the list that fits its last column at WM_SIZE before the list's own
// handling, as the table page does.
WNDPROC listProcedure = nullptr;

// Sets the width first and passes WM_SIZE on afterwards, so the list handles the new size with the
// column already fitted. With no columns, count - 1 is -1, a column the list refuses, so nothing
// changes.
LRESULT CALLBACK fittingPage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        RECT client{};
        GetClientRect(window, &client);
        HWND header = reinterpret_cast<HWND>(SendMessageW(window, LVM_GETHEADER, 0, 0));
        int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        int width = client.right - client.left;
        for (int i = 0; i < count - 1; ++i)
            width -= static_cast<int>(SendMessageW(window, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
        // width turns negative when the other columns are wider than the client area. The cast
        // keeps its low 16 bits, which the list reads as signed and turns into 0.
        SendMessageW(window, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(count - 1), MAKELPARAM(static_cast<WORD>(width), 0));
    }
    // Every message goes on to the list's own procedure, so listProcedure must be set before a
    // window of this class is created.
    return CallWindowProcW(listProcedure, window, message, wParam, lParam);
}

TEST_F(ListViewColumns, APageFittingItsLastColumnAtEverySizeFollowsTheWindow)
{
    WNDCLASSEXW page{};
    page.cbSize = sizeof(page);
    // Starts from the list's own class, so the superclass keeps its window extra bytes and other
    // settings.
    ASSERT_TRUE(GetClassInfoExW(nullptr, WC_LISTVIEWW, &page));
    listProcedure = page.lpfnWndProc;
    page.lpfnWndProc = fittingPage;
    page.lpszClassName = u"FittingPage";
    // The copy is registered as a local class, not as a global one like the list's own.
    page.style &= ~CS_GLOBALCLASS;
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // A class stays registered after the test ends, so a repeated run in the same process finds it
    // and must not register it again.
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), u"FittingPage", &existing)) {
        ASSERT_NE(RegisterClassExW(&page), 0);
    }
    // Created with no size, so the sizes that count come from the MoveWindow calls below.
    list = CreateWindowExW(0, u"FittingPage", u"", pageStyle, 0, 0, 0, 0, parent.window(), nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    insertColumn(0, u"a", 100);
    insertColumn(1, u"b", 150);
    insertColumn(2, u"c", 50);
    SendMessageW(list, LVM_SETITEMCOUNT, 1000, 0); // enough rows for a vertical scroll bar
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    struct Case {
        int windowWidth;
        int lastColumn;
        bool horizontalBar;
    };
    // A window of 502 has 500 inside its border, less the vertical bar and the 250 of the first
    // two columns. At 202 these two alone do not fit, so the last column becomes 0 and a
    // horizontal bar appears. Growing to 602 afterwards checks that the bar goes away and the
    // column recovers.
    for (Case c : {Case{502, 500 - bar - 250, false}, Case{702, 700 - bar - 250, false}, Case{202, 0, true},
                   Case{602, 600 - bar - 250, false}}) {
        MoveWindow(list, 0, 0, c.windowWidth, 300, TRUE);
        pump();
        RECT client{};
        GetClientRect(list, &client);
        EXPECT_EQ(client.right, c.windowWidth - 2 - bar) << c.windowWidth;
        EXPECT_EQ(columnWidth(2), c.lastColumn) << c.windowWidth;
        EXPECT_EQ(columnWidth(0), 100) << c.windowWidth;
        EXPECT_EQ((GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) != 0, c.horizontalBar) << c.windowWidth;
    }
}

struct WidthCase {
    const char* name;
    LPARAM lParam;
    int expected;
};

// Negative widths other than the two automatic ones become 0; the low word is the width.
TEST_F(ListViewColumns, WidthsSetInPixelsAndOutOfRange)
{
    createList(0, 400, 300);
    insertColumn(0, u"a", 100);
    // The low word is read as signed: -20 is stored as 65516 and read back as -20, which becomes
    // 0. The low word of -300 is likewise -300. MAKELPARAM(55, 9) carries a 9 above the width that
    // must not count.
    const WidthCase cases[] = {
        {"pixels", 70, 70},
        {"zero", 0, 0},
        {"negative in the low word", MAKELPARAM(static_cast<WORD>(-20), 0), 0},
        {"negative as a whole lParam", -300, 0},
        {"high word ignored", MAKELPARAM(55, 9), 55},
    };
    for (const WidthCase& c : cases) {
        // The message reports success even when the width was raised to 0.
        EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, c.lParam)) << c.name;
        EXPECT_EQ(columnWidth(0), c.expected) << c.name;
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        SendMessageW(header(), HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(item.cxy, c.expected) << c.name;
    }
    // A zero-wide column paints without asking for its cells.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 0);
    // There are rows to paint, so the absence of text requests is due to the column's width.
    SendMessageW(list, LVM_SETITEMCOUNT, 3, 0);
    repaintAll();
    EXPECT_TRUE(linesStartingWith("text").empty());
}

TEST_F(ListViewColumns, AWidthForAColumnThatDoesNotExistChangesNothing)
{
    createList(5, 400, 300);
    RECT client{};
    GetClientRect(list, &client);
    // A page with no columns computes column -1 and the whole client width.
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(-1), MAKELPARAM(static_cast<WORD>(client.right), 0)));
    // Without columns even index 0 does not exist.
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 100));
    EXPECT_EQ(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(columnWidth(0), 0);
    repaintAll();
    EXPECT_TRUE(linesStartingWith("text").empty());

    insertColumn(0, u"a", 100);
    // Index 1 is one past the only column, which must keep its width.
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, 50));
    EXPECT_EQ(columnWidth(0), 100);
}

TEST_F(ListViewColumns, AutoSizeFollowsTheVisibleCellsTexts)
{
    createList(3, 400, 300);
    insertColumn(0, u"a", 10);
    // The parent writes straight into the control's buffer. text.size() leaves out the terminator,
    // so it is added by hand.
    cellText = [](NMLVDISPINFOW& info) {
        const char16_t* texts[] = {u"x", u"a much longer text", u"yy"};
        std::u16string text = texts[info.item.iItem];
        std::copy(text.begin(), text.end(), info.item.pszText);
        info.item.pszText[text.size()] = 0;
    };
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
    // The longest text belongs to the middle row, so measuring just the first or the last row
    // would give too small a width. The 12 is the padding around a cell's text.
    EXPECT_EQ(columnWidth(0), stringWidth(list, u"a much longer text") + 12);
}

TEST_F(ListViewColumns, ADoubleClickOnADividerSizesTheColumnToItsCells)
{
    createList(3, 400, 300);
    insertColumn(0, u"a", 40);
    insertColumn(1, u"b", 40);
    cellText = [](NMLVDISPINFOW& info) {
        // The columns have different texts, so sizing by the wrong column's cells would show.
        std::u16string text = info.item.iSubItem == 0 ? u"first column text" : u"b";
        std::copy(text.begin(), text.end(), info.item.pszText);
        info.item.pszText[text.size()] = 0;
    };
    pump();
    // Column 0 ends at x 40, so this hits its divider; column 1 must keep its 40.
    host.doubleClick(header(), POINT{40, 10});
    pump();
    EXPECT_EQ(columnWidth(0), stringWidth(list, u"first column text") + 12);
    EXPECT_EQ(columnWidth(1), 40);
}

TEST_F(ListViewColumns, StringWidthGrowsWithTheTextAndIsZeroForNone)
{
    createList(0);
    int one = stringWidth(list, u"W");
    int two = stringWidth(list, u"WW");
    EXPECT_GT(one, 0);
    EXPECT_EQ(two, 2 * one);
    EXPECT_EQ(stringWidth(list, u""), 0);
    // A null text counts as no text and gives 0, like the empty string above.
    EXPECT_EQ(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, 0), 0);
}

TEST_F(ListViewColumns, DraggingADividerResizesTheColumnAndTheCells)
{
    createList(2, 400, 300);
    insertColumn(0, u"a", 100);
    insertColumn(1, u"b", 100);
    pump();
    // 60 pixels to the right, so column 0 grows from 100 to 160.
    host.drag(header(), POINT{100, 10}, POINT{160, 10});
    pump();
    EXPECT_EQ(columnWidth(0), 160);
    // The rectangle is input as well as output: left carries the kind of rectangle and top the
    // subitem, here 1, while wParam names the row.
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
    // The second column's cells start where the first column now ends.
    EXPECT_EQ(cell.left, 160);
    // The header's notifications reach the list's parent as they are.
    EXPECT_GE(parent.count(static_cast<int>(HDN_ENDTRACKW)), 1);
}

} // namespace
} // namespace listviewtest
