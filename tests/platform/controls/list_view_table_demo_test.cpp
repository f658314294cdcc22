// A list over a real SQLite file of 1,000,000 rows through the row cache: a minimal
// table page as the parent forwards the list's cache hints and cell requests to a
// RowCache, tints odd rows and sorts on header clicks. The list is scrolled with its
// scroll bar thumb, sorted both ways, and its picture saved for a person to look at.
#include "list_view_fixture.h"

#include "data/database_connection.h"
#include "data/row_cache.h"
#include "data/text_converter.h"

#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

namespace listviewtest {
namespace {

// The script in buildDatabase writes this size as literals (ids up to 999999, names modulo
// 1000000), so both have to change together.
constexpr int tableRows = 1000000;

// id, name and city; the names are a permutation of "n000000" to "n999999", so row k
// of the table sorted by name is named "n" followed by k in six digits.
std::string buildDatabase()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorbelix-list-view-demo";
    std::filesystem::create_directories(folder);
    // One file per process, so that suites running side by side do not share it.
    std::string path = (folder / ("people-" + std::to_string(getpid()) + ".db")).string();
    // Process ids are reused, so a file left by a run that never reached TearDown may carry this
    // name, and CREATE TABLE would fail on it.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // 7919 shares no factor with 1000000, so the product modulo 1000000 takes each value once: id
    // 1 gives "n007919", and id 127 gives 1005713, hence "n005713". One id in five gets a NULL
    // city, which puts NULL cells into the table as well.
    const char* script =
        "CREATE TABLE people(id INTEGER, name TEXT, city TEXT);"
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)"
        " INSERT INTO people SELECT i, printf('n%06d', (i * 7919) % 1000000),"
        " CASE i % 5 WHEN 0 THEN 'Lyon' WHEN 1 THEN 'Oslo' WHEN 2 THEN 'Porto' WHEN 3 THEN 'Riga' ELSE NULL END"
        " FROM n;"
        "COMMIT;";
    char* error = nullptr;
    // The function returns a value, so the ASSERT macros cannot be used here. The message stays
    // null on success, which both the stream expression and sqlite3_free accept.
    EXPECT_EQ(sqlite3_exec(db, script, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return path;
}

// Three 8 by 8 images: a triangle pointing down (ascending), one pointing up
// (descending) and a blank one; white is transparent.
HIMAGELIST sortImages()
{
    std::vector<DWORD> pixels(24 * 8, 0xFFFFFFFF);
    for (int row = 0; row < 4; ++row)
        for (int x = row; x < 7 - row; ++x) {
            pixels[static_cast<size_t>((2 + row) * 24 + x)] = 0xFF000000;          // down
            pixels[static_cast<size_t>((5 - row) * 24 + 8 + x)] = 0xFF000000;      // up
        }
    HBITMAP strip = CreateBitmap(24, 8, 1, 32, pixels.data());
    HIMAGELIST images = ImageList_Create(8, 8, ILC_MASK, 3, 0);
    // The strip is cut into three images by the list's width of 8. The image list keeps its own
    // copy of the pixels, so the bitmap can be deleted right after.
    ImageList_AddMasked(images, strip, RGB(0xFF, 0xFF, 0xFF));
    DeleteObject(strip);
    return images;
}

// Plays the parent page: the list's notifications arrive in answerPage, which reads cells from the
// cache and passes heading clicks to sortBy. The tests then ask the list and its header what they
// show.
class ListViewTableDemo : public ListViewTest {
protected:
    void SetUp() override
    {
        path = buildDatabase();
        ASSERT_TRUE(connection.openFile(toU16(path).c_str()));
        cache = std::make_unique<RowCache>(connection.handle(), "people", "*", "", "");
        images = sortImages();
        // Set before the list is created and given its rows, so that its first hints and cell
        // requests already find the cache.
        parent.answerNotify = [this](NMHDR& header) { return answerPage(header); };

        createList(0, 640, 400);
        std::vector<std::string> names = cache->columnNames();
        // Each column is inserted at index 0 and pushes the earlier ones right, so walking the
        // names backwards leaves them in table order: id, name, city.
        for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i) {
            std::u16string heading = textConverter.toWide(names[static_cast<size_t>(i)].c_str());
            LVCOLUMNW column{};
            column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_IMAGE;
            column.fmt = LVCFMT_LEFT;
            column.cx = 2 * static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0,
                                                          reinterpret_cast<LPARAM>(heading.c_str())));
            column.pszText = heading.data();
            column.iImage = 2;
            SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        }
        for (int i = 0; i < static_cast<int>(names.size()); ++i) {
            SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), LVSCW_AUTOSIZE_USEHEADER);
            // Adds 60 pixels to the width just fitted to the heading. The last column is set once
            // more by fitLastColumn.
            SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                         MAKELPARAM(static_cast<WORD>(columnWidth(i) + 60), 0));
        }
        SendMessageW(header(), HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(images));
        // Only the number of rows is handed over; the text of a cell is fetched through
        // LVN_GETDISPINFOW when the list needs it.
        SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(cache->countRows()), 0);
        // Has to follow the other widths, which it subtracts, and the item count, since a vertical
        // scroll bar narrows the client area.
        fitLastColumn();
        pump();
    }

    // The list goes before the images and the cache it draws from, the cache before the connection
    // whose handle it was given, and the file last, once it is closed.
    void TearDown() override
    {
        ListViewTest::TearDown();
        DestroyWindow(list);
        ImageList_Destroy(images);
        cache.reset();
        connection.closeConnection();
        std::filesystem::remove(path);
    }

    // What the page does at WM_SIZE.
    void fitLastColumn()
    {
        // The last column takes what the others leave: with a client width of 600 and columns of
        // 150 and 200 it gets 250.
        RECT client{};
        GetClientRect(list, &client);
        int count = static_cast<int>(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0));
        int width = client.right;
        for (int i = 0; i < count - 1; ++i)
            width -= columnWidth(i);
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(count - 1), MAKELPARAM(static_cast<WORD>(width), 0));
    }

    LRESULT answerPage(NMHDR& header)
    {
        if (header.hwndFrom != list)
            return 0;
        switch (header.code) {
        case LVN_ODCACHEHINT: {
            auto& hint = reinterpret_cast<NMLVCACHEHINT&>(header);
            // Kept in order of arrival, so the test can compare the latest hint with the list's
            // top row.
            hints.push_back({hint.iFrom, hint.iTo});
            cache->cacheHint(hint.iFrom, hint.iTo);
            return 0;
        }
        case LVN_GETDISPINFOW: {
            auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
            if (!(info.item.mask & LVIF_TEXT))
                return 0;
            const char16_t* text = textConverter.toWide(cache->cellText(info.item.iItem, info.item.iSubItem));
            int units = 0;
            // Stops one unit short of cchTextMax to leave room for the terminating zero: a buffer
            // of 64 takes at most 63 units of text.
            while (units < info.item.cchTextMax - 1 && text[units] != 0) {
                info.item.pszText[units] = text[units];
                ++units;
            }
            info.item.pszText[units] = 0;
            return 0;
        }
        case NM_CUSTOMDRAW: {
            auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
            // Without this answer the list sends no CDDS_ITEMPREPAINT, and no row would be tinted.
            if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
                return CDRF_NOTIFYITEMDRAW;
            // The tint follows the row's position and not its id, so the stripes stay in place
            // after a sort. A COLORREF is 0x00BBGGRR, so the odd rows have red C0, green F0 and
            // blue F4.
            if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
                draw.clrTextBk = (draw.nmcd.dwItemSpec & 1) ? 0x00F4F0C0 : 0x00FFFFFF;
            return CDRF_DODEFAULT;
        }
        case LVN_COLUMNCLICK:
            sortBy(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
            return 0;
        default: return 0;
        }
    }

    // The mask names the image alone, so the heading's text and width are left as they are.
    void setHeaderImage(int column, int image)
    {
        HDITEMW item{};
        item.mask = HDI_IMAGE;
        item.iImage = image;
        SendMessageW(header(), HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    }

    // The heading's text is the database column's name, set in SetUp, and is read back here as the
    // sort key. Changing the headings for display would break sorting.
    void sortBy(int column)
    {
        WCHAR heading[200]{};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = heading;
        item.cchTextMax = 199;
        SendMessageW(header(), HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        // A new column starts ascending and a repeated click flips the direction: from sortColumn
        // -1, the first click on column 1 sorts ascending with image 0, the second descending with
        // image 1.
        bool ascending = column == sortColumn ? !cache->isAscending() : true;
        cache->setSort(textConverter.toNarrow(heading), ascending);
        if (column != sortColumn && sortColumn != -1)
            setHeaderImage(sortColumn, 2);
        setHeaderImage(column, ascending ? 0 : 1);
        sortColumn = column;
        // Sorting changes the order of the rows but not their number, so a repaint is enough and
        // the scroll position stays, which the test relies on.
        if (cache->reload())
            InvalidateRect(list, nullptr, TRUE);
    }

    // The list holds no text of its own for these cells, so the request comes back through
    // answerPage and shows what the cache returns for that row.
    std::string shownText(int item, int column)
    {
        WCHAR text[64]{};
        LVITEMW request{};
        request.iSubItem = column;
        request.pszText = text;
        request.cchTextMax = 64;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request));
        return toNarrow(text);
    }

    int headerImage(int column)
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
        // Moves the clock on by a second, so that a second click on the same heading is not taken
        // for a double click.
        host.advanceClock(1000);
        host.click(header(), POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        pump();
    }

    static std::string nameAt(int position)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "n%06d", position);
        return name;
    }

    std::string path;
    DatabaseConnection connection;
    std::unique_ptr<RowCache> cache;
    HIMAGELIST images = nullptr;
    // The column sorted last, or -1 before the first heading click, when there is no old arrow to
    // blank.
    int sortColumn = -1;
    std::vector<std::pair<int, int>> hints;
};

TEST_F(ListViewTableDemo, AMillionRowsScrolledWithTheThumbAndSortedByAHeaderClick)
{
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), tableRows);
    ASSERT_EQ(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(shownText(0, 1), nameAt(0));
    EXPECT_EQ(shownText(7, 0), "7");
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back().first, 0);

    // Drag the vertical thumb from the top to the middle of its bar.
    RECT window{};
    GetWindowRect(list, &window);
    int barX = window.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    RECT client{};
    GetClientRect(list, &client);
    int trackTop = window.top + 1 + arrow;
    int trackBottom = window.top + 1 + client.bottom - arrow;
    // Grabs the thumb just below the top arrow, where it rests while the list is at row 0. Where
    // it lands depends on the thumb's size and rounding, hence the wide band of 400000 to 600000
    // below.
    host.drag(POINT{barX, trackTop + 2}, POINT{barX, (trackTop + trackBottom) / 2}, platform::MouseButton::left, 8);
    pump();
    int top = topIndex();
    EXPECT_GT(top, tableRows * 2 / 5);
    EXPECT_LT(top, tableRows * 3 / 5);
    EXPECT_EQ(hints.back().first, top);
    EXPECT_EQ(shownText(top, 0), std::to_string(top)); // the row cache answered from the scrolled window

    // Sort by name: ascending, the name column's header image 0, the others 2.
    clickHeading(1);
    EXPECT_EQ(headerImage(1), 0);
    EXPECT_EQ(headerImage(0), 2);
    EXPECT_EQ(topIndex(), top);
    EXPECT_EQ(shownText(top, 1), nameAt(top));
    EXPECT_EQ(shownText(top + 1, 1), nameAt(top + 1));
    host.savePng(parent.window(), outputPath("list_view_table_demo_sorted.png"));

    // Again: descending, image 1.
    clickHeading(1);
    EXPECT_EQ(headerImage(1), 1);
    // Descending, row r shows the name ranked 999999 - r: row 500000 would show "n499999".
    EXPECT_EQ(shownText(top, 1), nameAt(tableRows - 1 - top));

    // The odd rows are tinted, the even ones white (right part of the city column).
    int x = columnWidth(0) + columnWidth(1) + columnWidth(2) - 12;
    // Four rows in succession hold two odd and two even ones, whatever row the drag ended on.
    for (int item = top; item < top + 4; ++item) {
        RECT row = itemRect(item);
        COLORREF expected = (item & 1) ? 0x00F4F0C0 : 0x00FFFFFF;
        EXPECT_EQ(host.pixel(list, POINT{x, (row.top + row.bottom) / 2}), expected) << item;
    }
    EXPECT_TRUE(host.savePng(parent.window(), outputPath("list_view_table_demo.png")));
}

} // namespace
} // namespace listviewtest
