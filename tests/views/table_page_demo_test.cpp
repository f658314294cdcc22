// A table page over a real SQLite file of 1,000,000 rows: the list is scrolled with its
// scroll bar thumb, the row cache answers the rows the list asks for, a header click
// sorts the whole table both ways with the direction's image, odd rows are tinted, and
// its picture is saved for a person to look at.
#include "views/table_view.h"

#include "data/database_connection.h"
#include "views_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int tableRows = 1000000;

// id, name and city; the names are a permutation of "n000000" to "n999999", so row k
// of the table sorted by name is named "n" followed by k in six digits.
constexpr char millionRows[] =
    "CREATE TABLE people(id INTEGER, name TEXT, city TEXT);"
    "BEGIN;"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)"
    " INSERT INTO people SELECT i, printf('n%06d', (i * 7919) % 1000000),"
    " CASE i % 5 WHEN 0 THEN 'Lyon' WHEN 1 THEN 'Oslo' WHEN 2 THEN 'Porto' WHEN 3 THEN 'Riga' ELSE NULL END"
    " FROM n;"
    "COMMIT;";

std::u16string nameAt(int position)
{
    char name[16];
    std::snprintf(name, sizeof(name), "n%06d", position);
    return widen(name);
}

// Where a test writes its pictures: QUORBELIX_TEST_OUTPUT, or the working folder.
std::string outputPath(const std::string& name)
{
    const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
    std::filesystem::path path = folder != nullptr ? folder : ".";
    std::filesystem::create_directories(path);
    return (path / name).string();
}

class TablePageDemo : public ViewsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(connection.openFile(widen(scratch.database("people.db", millionRows)).c_str()));
        page = std::make_unique<TableView>(connection.handle(), "people", "*", "", "");
        ASSERT_NE(page->create(frame.window, RECT{0, 0, 640, 400}, u"people", TableView::pageStyle | WS_VISIBLE),
                  nullptr);
        SendMessageW(page->window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        host->runUntilIdle();
    }

    HWND header() const { return reinterpret_cast<HWND>(SendMessageW(page->window, LVM_GETHEADER, 0, 0)); }
    int topIndex() const { return static_cast<int>(SendMessageW(page->window, LVM_GETTOPINDEX, 0, 0)); }
    int rowsPerPage() const { return static_cast<int>(SendMessageW(page->window, LVM_GETCOUNTPERPAGE, 0, 0)); }
    int columnWidth(int column) const
    {
        return static_cast<int>(SendMessageW(page->window, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    }

    int headerImage(int column) const
    {
        HDITEMW item{};
        item.mask = HDI_IMAGE;
        SendMessageW(header(), HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    }

    void clickHeading(int column)
    {
        RECT rect{};
        SendMessageW(header(), HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect));
        host->advanceClock(1000);
        host->click(header(), POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        host->runUntilIdle();
    }

    DatabaseConnection connection;
    std::unique_ptr<TableView> page;
};

} // namespace

TEST_F(TablePageDemo, AMillionRowsScrolledWithTheThumbAndSortedByAHeaderClick)
{
    HWND list = page->window;
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), tableRows);
    ASSERT_EQ(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(cellTextOf(list, 0, 1), nameAt(0));
    EXPECT_EQ(cellTextOf(list, 7, 0), u"7");

    // Drag the vertical thumb from the top to the middle of its bar.
    RECT window{};
    GetWindowRect(list, &window);
    int barX = window.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    RECT client{};
    GetClientRect(list, &client);
    int trackTop = window.top + 1 + arrow;
    int trackBottom = window.top + 1 + client.bottom - arrow;
    host->drag(POINT{barX, trackTop + 2}, POINT{barX, (trackTop + trackBottom) / 2}, platform::MouseButton::left, 8);
    host->runUntilIdle();
    int top = topIndex();
    EXPECT_GT(top, tableRows * 2 / 5);
    EXPECT_LT(top, tableRows * 3 / 5);
    EXPECT_TRUE(page->holds(top, top + rowsPerPage() - 1)) << "the list's cache hint loaded the rows on screen";
    EXPECT_EQ(cellTextOf(list, top, 0), widen(std::to_string(top)));

    // Sort by name: ascending, the name column's header image 0, the others 2.
    clickHeading(1);
    EXPECT_EQ(headerImage(1), 0);
    EXPECT_EQ(headerImage(0), 2);
    EXPECT_EQ(topIndex(), top);
    EXPECT_EQ(cellTextOf(list, top, 1), nameAt(top));
    EXPECT_EQ(cellTextOf(list, top + 1, 1), nameAt(top + 1));
    host->savePng(frame.window, outputPath("table_page_demo_sorted.png"));

    // Again: descending, image 1.
    clickHeading(1);
    EXPECT_EQ(headerImage(1), 1);
    EXPECT_EQ(cellTextOf(list, top, 1), nameAt(tableRows - 1 - top));

    // The odd rows are tinted, the even ones white (right part of the city column).
    int x = columnWidth(0) + columnWidth(1) + columnWidth(2) - 12;
    for (int item = top; item < top + 4; ++item) {
        RECT row{};
        row.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&row));
        COLORREF expected = (item & 1) ? 0x00F4F0C0 : 0x00FFFFFF;
        EXPECT_EQ(host->pixel(list, POINT{x, (row.top + row.bottom) / 2}), expected) << item;
    }
    EXPECT_TRUE(host->savePng(frame.window, outputPath("table_page_demo.png")));
}
