// The table page over real files: columns and widths, the last column following the
// window, sorting with header images, cell texts (NULL empty, long texts cut), row
// tints, an empty table, and a heading too long for a fixed buffer still sorting.
#include "views/table_view.h"

#include "data/database_connection.h"
#include "views_fixture.h"

#include <sqlite3.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class TableViewTest : public ViewsTest {
protected:
    // Opens `sql`'s database and makes a page for `table` as a visible child of the frame.
    TableView& openPage(const std::string& sql, const char* table, RECT place = RECT{0, 0, 600, 400})
    {
        // The file name matters: the lock test below opens its foreign lock on the same "page.db".
        std::string path = scratch.database("page.db", sql);
        EXPECT_TRUE(connection.openFile(widen(path).c_str()));
        page = std::make_unique<TableView>(connection.handle(), table, "*", "", "");
        HWND window = page->create(frame.window, place, u"page", TableView::pageStyle | WS_VISIBLE);
        EXPECT_NE(window, nullptr);
        // A stock font belongs to the system, so nothing has to delete it. The queue is then run
        // dry, so that a test measures a page that has settled.
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        host->runUntilIdle();
        return *page;
    }

    HWND header() const { return reinterpret_cast<HWND>(SendMessageW(page->window, LVM_GETHEADER, 0, 0)); }

    // The tests below expect 0 on a column sorted ascending, 1 on one sorted descending and 2, the
    // blank, on the others.
    int headerImage(int column) const
    {
        HDITEMW item{};
        item.mask = HDI_IMAGE;
        SendMessageW(header(), HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    }

    std::u16string heading(int column) const
    {
        // cchTextMax below repeats this capacity, terminator included, so a heading of up to 299
        // units comes back whole.
        WCHAR text[300] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 300;
        SendMessageW(header(), HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        return text;
    }

    int columnWidth(int column) const
    {
        return static_cast<int>(SendMessageW(page->window, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    }

    void clickHeading(int column)
    {
        // The rectangle is in the header's own coordinates, as is the point clicked. The middle of
        // the heading is used because a press near its edge would take hold of the divider and
        // resize the column. The sort has run by the time this returns, since the queue is emptied
        // last.
        RECT rect{};
        SendMessageW(header(), HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect));
        host->click(header(), POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        host->runUntilIdle();
    }

    // Declared before the page, so it is destroyed after it: the page is built on this
    // connection's handle.
    DatabaseConnection connection;
    std::unique_ptr<TableView> page;
};

// No column is in descending order to begin with, and a and b give different orders: a reads 3, 1,
// 2 and b reads x, z, y. The first row's c is NULL.
const char* const lettersTable = "CREATE TABLE t(a, b, c);"
                                 "INSERT INTO t VALUES (3, 'x', NULL), (1, 'z', 'p'), (2, 'y', 'q');";

} // namespace

TEST_F(TableViewTest, ColumnsInTableOrderEachItsHeadingWidePlusTwentyTheLastFillingTheRest)
{
    TableView& view = openPage(lettersTable, "t");
    EXPECT_EQ(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(heading(0), u"a");
    EXPECT_EQ(heading(1), u"b");
    EXPECT_EQ(heading(2), u"c");
    // The last column is left out, because its width comes from the room that remains and not from
    // its heading.
    for (int column = 0; column < 2; ++column) {
        std::u16string text = heading(column);
        auto textWidth = static_cast<int>(
            SendMessageW(view.window, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
        // A heading 30 pixels wide in the list's font must give a column of 30 + 12 + 20 = 62.
        EXPECT_EQ(columnWidth(column), textWidth + 12 + 20) << column;
    }
    RECT client{};
    GetClientRect(view.window, &client);
    // A client rectangle starts at 0, so its right edge is the width the three columns must share
    // exactly, without a gap or a horizontal scroll.
    EXPECT_EQ(columnWidth(0) + columnWidth(1) + columnWidth(2), client.right);
    EXPECT_EQ(SendMessageW(view.window, LVM_GETITEMCOUNT, 0, 0), 3);
    // The comparison is exact, so a further extended style on the list fails here as much as a
    // missing one.
    EXPECT_EQ(SendMessageW(view.window, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(headerImage(column), 2) << "unsorted columns show the blank image";
}

TEST_F(TableViewTest, WideningTheWindowWidensOnlyTheLastColumn)
{
    TableView& view = openPage(lettersTable, "t");
    // Known widths for the first two columns make the remainder easy to state: whatever the client
    // area has beyond 100 + 150 belongs to the last column.
    SendMessageW(view.window, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(100, 0));
    SendMessageW(view.window, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(150, 0));
    RECT client{};
    GetClientRect(view.window, &client);
    RECT window{};
    GetWindowRect(view.window, &window);
    // MoveWindow takes the outer size, so the borders' share is measured first and added. A client
    // width of 500 then leaves 250 for the last column.
    int frameWidth = (window.right - window.left) - client.right;
    MoveWindow(view.window, 0, 0, 500 + frameWidth, 300, TRUE);
    host->runUntilIdle();
    // The client area is read again after the move, because the expected width has to follow from
    // the size the window really got.
    GetClientRect(view.window, &client);
    EXPECT_EQ(columnWidth(0), 100);
    EXPECT_EQ(columnWidth(1), 150);
    EXPECT_EQ(columnWidth(2), client.right - 250);
}

TEST_F(TableViewTest, HeaderClicksSortAscendingThenAlternateAndMarkTheDirection)
{
    TableView& view = openPage(lettersTable, "t");
    EXPECT_EQ(cellTextOf(view.window, 0, 1), u"x") << "table order before any click";

    clickHeading(1);
    EXPECT_EQ(view.sortColumnIndex, 1);
    EXPECT_EQ(headerImage(1), 0);
    // Row 0 holds x in table order as well, so it is row 2 that proves the sort: it changes from y
    // to z.
    EXPECT_EQ(cellTextOf(view.window, 0, 1), u"x");
    EXPECT_EQ(cellTextOf(view.window, 2, 1), u"z");

    clickHeading(1);
    EXPECT_EQ(headerImage(1), 1);
    EXPECT_EQ(cellTextOf(view.window, 0, 1), u"z");

    // Column 1 was left descending. Another column starts ascending all the same and does not take
    // over that direction.
    clickHeading(0);
    EXPECT_EQ(headerImage(0), 0);
    EXPECT_EQ(headerImage(1), 2) << "the column sorted before goes back to the blank";
    EXPECT_EQ(cellTextOf(view.window, 0, 0), u"1");
    EXPECT_EQ(cellTextOf(view.window, 2, 0), u"3");
    EXPECT_EQ(heading(0), u"a") << "the heading keeps its text";
}

TEST_F(TableViewTest, NullCellsAreEmptyAndLongTextsAreCutAndTerminated)
{
    // SQLite's printf repeats the character as often as the precision says, so row 1 holds 300
    // times 'k', far more than the buffer below takes.
    TableView& view = openPage("CREATE TABLE t(v); INSERT INTO t VALUES (NULL), (printf('%.300c', 'k'));", "t");
    EXPECT_EQ(cellTextOf(view.window, 0, 0), u"");
    // One unit more than the list is told about. With cchTextMax at 10 it may write nine k's and
    // the terminator at index 9, and the '#' at index 10 must survive.
    WCHAR text[11];
    for (WCHAR& unit : text)
        unit = u'#';
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 10;
    SendMessageW(view.window, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::u16string(text), u"kkkkkkkkk");
    EXPECT_EQ(text[10], u'#') << "nothing written past the buffer";
}

TEST_F(TableViewTest, OddRowsAreTintedAndEvenRowsWhite)
{
    TableView& view = openPage(lettersTable, "t");
    RECT row{};
    for (int index = 0; index < 3; ++index) {
        // LVM_GETITEMRECT reads the wanted part from left and then overwrites the rectangle, so
        // this has to be set again for each row.
        row.left = LVIR_BOUNDS;
        SendMessageW(view.window, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
        // A point 40 pixels into the third column, clear of its one-letter texts, and at half the
        // row's height, clear of the grid lines.
        POINT probe{columnWidth(0) + columnWidth(1) + 40, (row.top + row.bottom) / 2};
        COLORREF expected = index % 2 == 1 ? RGB(192, 240, 244) : RGB(255, 255, 255);
        EXPECT_EQ(host->pixel(view.window, probe), expected) << "row " << index;
    }
}

TEST_F(TableViewTest, ATableWithoutRowsShowsNoColumnsAndSizingItDoesNothingHarmful)
{
    // The table does declare two columns. The header stays empty because there are no rows.
    TableView& view = openPage("CREATE TABLE empty(a, b);", "empty");
    EXPECT_EQ(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(view.window, LVM_GETITEMCOUNT, 0, 0), 0);
    // Sizing normally stretches the last column, and here there is none to stretch.
    MoveWindow(view.window, 0, 0, 300, 200, TRUE);
    host->runUntilIdle();
    EXPECT_EQ(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0), 0);
}

// A heading longer than any fixed buffer a page might read it into still names its
// column: the sort uses the whole name.
TEST_F(TableViewTest, AColumnWithALongNameSortsLikeAnyOther)
{
    std::string name(250, 'n');
    // The rows start as b, c, a, so the first row tells the three orders apart: b unsorted, a
    // ascending, c descending.
    TableView& view = openPage("CREATE TABLE t(\"" + name + "\"); INSERT INTO t VALUES ('b'), ('c'), ('a');", "t");
    clickHeading(0);
    EXPECT_EQ(cellTextOf(view.window, 0, 0), u"a");
    EXPECT_EQ(cellTextOf(view.window, 2, 0), u"c");
    clickHeading(0);
    EXPECT_EQ(cellTextOf(view.window, 0, 0), u"c");
}

TEST_F(TableViewTest, TheHeaderImagesAreDestroyedWithTheWindow)
{
    TableView& view = openPage(lettersTable, "t");
    // The handle is copied first, because the view is expected to clear its own field while the
    // window goes.
    HIMAGELIST images = view.headerImages;
    ASSERT_NE(images, nullptr);
    // DestroyWindow sends its messages before it returns, so the checks can follow without running
    // the queue.
    DestroyWindow(view.window);
    EXPECT_EQ(view.headerImages, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 0) << "a destroyed list answers nothing";
}

namespace {

// What the pointer showed while each statement of a connection ran.
struct CursorDuringQueries {
    platform::headless::HeadlessHost* host = nullptr;
    // Each statement's SQL with the cursor at that moment. Shapes are compared as pointers, which
    // works because the IDC_ values are resource numbers and not texts.
    std::vector<std::pair<std::string, LPCWSTR>> seen;

    // Static because SQLite calls a plain function; the context argument carries the object. For
    // SQLITE_TRACE_STMT the third argument is the prepared statement about to run.
    static int onStatement(unsigned, void* context, void* statement, void*)
    {
        auto* self = static_cast<CursorDuringQueries*>(context);
        self->seen.emplace_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)), self->host->cursorShape());
        return 0;
    }
    // Tells whether the wait cursor showed for every statement beginning with the given text. It
    // answers false when no such statement ran, so a query that never happened cannot pass for a
    // success.
    bool waitShownFor(const std::string& start) const
    {
        bool found = false;
        for (const auto& [sql, shape] : seen)
            if (sql.rfind(start, 0) == 0) {
                found = true;
                if (shape != IDC_WAIT)
                    return false;
            }
        return found;
    }
};

} // namespace

TEST_F(TableViewTest, TheWaitCursorShowsWhileAPageCountsAndWhileASortReloads)
{
    // openPage is not used here: the trace has to be in place between opening the connection and
    // creating the page, or the page's first counts would go unseen.
    std::string path = scratch.database("page.db", lettersTable);
    ASSERT_TRUE(connection.openFile(widen(path).c_str()));
    CursorDuringQueries cursors{host.get(), {}};
    sqlite3_trace_v2(connection.handle().get(), SQLITE_TRACE_STMT, &CursorDuringQueries::onStatement, &cursors);
    // Starts from a known shape, so that the checks for the arrow below show it was put back.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    page = std::make_unique<TableView>(connection.handle(), "t", "*", "", "");
    ASSERT_NE(page->create(frame.window, RECT{0, 0, 600, 400}, u"page", TableView::pageStyle | WS_VISIBLE), nullptr);
    host->runUntilIdle();
    EXPECT_TRUE(cursors.waitShownFor("SELECT COUNT(*)")) << "the counts of a new page";
    EXPECT_EQ(host->cursorShape(), IDC_ARROW) << "restored afterwards";
    // Drops what the creation of the page ran, so that the next check sees the sort's statements
    // alone.
    cursors.seen.clear();
    clickHeading(0);
    EXPECT_TRUE(cursors.waitShownFor("SELECT * FROM")) << "the sort's reload";
    EXPECT_EQ(host->cursorShape(), IDC_ARROW);
    // The trace points at a local object while the connection lives on in the fixture, so it is
    // taken off before that object goes.
    sqlite3_trace_v2(connection.handle().get(), 0, nullptr, nullptr);
}

// Regression: while another program held a write lock, every visible cell outside the
// rows held tried a load of its own and waited out the busy timeout, so Page Down froze
// the page for as long as the lock lasted. Now each action waits once, and the first
// action after the lock shows the rows.
TEST_F(TableViewTest, UnderAWritersLockEachActionWaitsOnceAndTheFirstActionAfterItShowsRows)
{
    // Both texts of a row carry its id, so a row can be checked against itself, whatever its
    // position after sorting.
    TableView& view = openPage("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999)"
                               "INSERT INTO t SELECT i, 'name' || i, 'note' || i FROM n;",
                               "t");
    SetFocus(view.window);
    host->pressKey(VK_NEXT); // the first Page Down only moves the focus to the last row shown
    host->runUntilIdle();
    // Started after the page has loaded, so the statements of its creation are not counted.
    StatementLog log(connection.handle().get());
    // Asked anew each time, because the actions scroll the list.
    const auto topRow = [&] { return static_cast<int>(SendMessageW(view.window, LVM_GETTOPINDEX, 0, 0)); };
    struct Action {
        const char* name;
        std::function<void()> input;
    };
    // The order matters: each action starts from where the one before left the list. Home follows
    // End, for instance, so that it has a long way to go back.
    const Action duringTheLock[] = {
        {"Page Down", [&] { host->pressKey(VK_NEXT); }},
        {"End", [&] { host->pressKey(VK_END); }},
        {"a header click", [&] { clickHeading(1); }},
        {"a repaint", [&] { InvalidateRect(view.window, nullptr, TRUE); }},
        {"Home", [&] { host->pressKey(VK_HOME); }},
    };
    {
        // The lock lasts to the end of this block; the End key after it is the first action
        // without it.
        ForeignLock lock(scratch.path("page.db"));
        ASSERT_TRUE(lock.held());
        for (const Action& action : duringTheLock) {
            SCOPED_TRACE(action.name);
            action.input();
            host->runUntilIdle();
            EXPECT_EQ(log.take().size(), 1u) << "one load tried, one busy wait";
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(cellTextOf(view.window, topRow() + 3, column), u"error");
            EXPECT_TRUE(log.take().empty()) << "the cells of a failed load answer without a query";
        }
    }
    // Home was the last action, so End goes to rows far from those on screen and needs a load.
    host->pressKey(VK_END);
    host->runUntilIdle();
    EXPECT_EQ(log.take().size(), 1u);
    const int row = topRow() + 3;
    // Row is the top row plus 3, so this holds only if the list has really scrolled.
    ASSERT_GT(row, 3);
    // Sorted by name ascending: 'name0', 'name1', 'name10', 'name100', ... in text order.
    const std::u16string name = cellTextOf(view.window, row, 1);
    EXPECT_EQ(name.rfind(u"name", 0), 0u) << "the rows are back";
    // Cutting the four letters of "name" leaves the id: 'name17' must stand beside 'note17', which
    // shows that both cells come from one row.
    EXPECT_EQ(cellTextOf(view.window, row, 2), u"note" + name.substr(4));
    EXPECT_TRUE(log.take().empty());
}
