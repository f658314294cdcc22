// The database tree: refill shows the path and the tables in catalogue order with
// their images, double clicks open pages (tables, the root, long names), empty space
// and repeated double clicks do nothing else, and destroying the tree closes the
// connection.
#include "views/database_tree.h"

#include "views/auto_tab.h"
#include "views/table_view.h"
#include "views_fixture.h"

#include <cstring>
#include <string>

namespace {

class DatabaseTreeTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(tabs.create(frame.window, RECT{300, 0, 800, 600}, u"Tab", WS_CHILD | WS_VISIBLE | TCS_BOTTOM, 0, 10),
                  nullptr);
        ASSERT_NE(tree.create(frame.window, RECT{0, 0, 300, 600}, nullptr, 0x56000026), nullptr);
        SendMessageW(tree.window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    }

    // Opens a scratch database and fills the tree from it. The file must be open before refill,
    // which reads the tables from the tree's own connection and uses the path for the root's text.
    // EXPECT is used because gtest's ASSERT macros cannot appear in a function that returns a
    // value.
    std::u16string open(const std::string& sql)
    {
        std::u16string path = widen(scratch.database("tree.db", sql));
        EXPECT_TRUE(tree.database.openFile(path.c_str()));
        tree.refill(path.c_str());
        host->runUntilIdle();
        return path;
    }

    // For TVGN_ROOT and TVGN_CARET the starting item has no bearing, so callers pass null.
    HTREEITEM next(HTREEITEM item, UINT relation)
    {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tree.window, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    }

    // Fetches an item's fields and writes its label to `text`, which must hold at least 300
    // characters. The state mask limits the request to the expanded flag.
    TVITEMW item(HTREEITEM handle, WCHAR* text)
    {
        TVITEMW query{};
        query.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
        query.hItem = handle;
        query.pszText = text;
        query.cchTextMax = 300;
        query.stateMask = TVIS_EXPANDED;
        SendMessageW(tree.window, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
        return query;
    }

    void doubleClickOn(HTREEITEM handle)
    {
        RECT rect{};
        std::memcpy(&rect, &handle, sizeof handle); // TVM_GETITEMRECT takes the item in the rectangle
        // TRUE asks for the rectangle of the label alone. A point 4 pixels inside its left edge
        // therefore hits the text and not the expand button or the image, even when a long label
        // runs past the window's edge.
        SendMessageW(tree.window, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        host->doubleClick(tree.window, POINT{rect.left + 4, (rect.top + rect.bottom) / 2});
        host->runUntilIdle();
    }

    // Declared before the tree, which keeps a pointer to it, so the tabs exist first and are
    // destroyed last.
    AutoTab tabs;
    DatabaseTree tree{&tabs};
};

} // namespace

TEST_F(DatabaseTreeTest, RefillShowsThePathExpandedWithItsTablesInOrder)
{
    // Created as b then A but expected as A then b, which shows that the list does not follow
    // creation order. The third table is an ordinary one whose name merely begins with sqlite, and
    // that is enough to leave it out.
    std::u16string path = open("CREATE TABLE b(x); CREATE TABLE A(y); CREATE TABLE sqliteish(z);");
    HTREEITEM root = next(nullptr, TVGN_ROOT);
    ASSERT_NE(root, nullptr);
    WCHAR text[300];
    TVITEMW rootItem = item(root, text);
    EXPECT_EQ(std::u16string(text), path);
    EXPECT_EQ(rootItem.iImage, 0);
    EXPECT_EQ(rootItem.iSelectedImage, 0);
    EXPECT_NE(rootItem.state & TVIS_EXPANDED, 0u);
    EXPECT_EQ(rootItem.lParam, 0);
    HTREEITEM first = next(root, TVGN_CHILD);
    HTREEITEM second = next(first, TVGN_NEXT);
    TVITEMW firstItem = item(first, text);
    EXPECT_EQ(std::u16string(text), u"A");
    EXPECT_EQ(firstItem.iImage, 1);
    item(second, text);
    EXPECT_EQ(std::u16string(text), u"b");
    EXPECT_EQ(next(second, TVGN_NEXT), nullptr) << "names beginning with sqlite are not listed";
    EXPECT_EQ(next(nullptr, TVGN_CARET), nullptr) << "refill selects nothing";

    // A second file goes through the same tree and connection, so items left over from the first
    // would show up as another root.
    std::u16string other = widen(scratch.database("other.db", "CREATE TABLE only(x);"));
    ASSERT_TRUE(tree.database.openFile(other.c_str()));
    tree.refill(other.c_str());
    item(next(nullptr, TVGN_ROOT), text);
    EXPECT_EQ(std::u16string(text), other);
    EXPECT_EQ(next(next(nullptr, TVGN_ROOT), TVGN_NEXT), nullptr) << "one root: every item was replaced";
}

TEST_F(DatabaseTreeTest, AFileWhoseCatalogueCannotBeReadShowsItsPathAloneAndSaysSo)
{
    // Fills the tree first, so that a failed refill which kept the old table would be caught by
    // the checks for children below.
    open("CREATE TABLE shown(x);");
    const std::string locked = scratch.database("locked.db", "CREATE TABLE hidden(x);");
    writeBytes(scratch.path("text.db"), "this is not a database\n");
    writeBytes(scratch.path("empty.db"), "");
    struct Case {
        std::string path;
        bool listed;
    };
    // An empty file counts as a valid database without tables. It and the file whose table was
    // dropped look just like the failures in the tree, a path with nothing under it, so the return
    // value is what tells them apart.
    const Case cases[] = {
        {locked, false},
        {scratch.path("text.db"), false},
        {scratch.path("empty.db"), true},
        {scratch.database("none.db", "CREATE TABLE t(x); DROP TABLE t;"), true},
    };
    // Held through the whole loop. Opening the locked file still succeeds, as SQLite does not read
    // a file until it is first used, and the failure appears when refill reads the catalogue.
    ForeignLock lock(locked);
    ASSERT_TRUE(lock.held());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::u16string path = widen(c.path);
        ASSERT_TRUE(tree.database.openFile(path.c_str()));
        EXPECT_EQ(tree.refill(path.c_str()), c.listed);
        WCHAR text[300];
        HTREEITEM root = next(nullptr, TVGN_ROOT);
        TVITEMW rootItem = item(root, text);
        EXPECT_EQ(std::u16string(text), path);
        EXPECT_EQ(rootItem.iImage, 0);
        EXPECT_EQ(next(root, TVGN_CHILD), nullptr);
        EXPECT_EQ(next(root, TVGN_NEXT), nullptr);
    }
}

TEST_F(DatabaseTreeTest, DoubleClicksOpenPagesForTablesAndTheRootAndNothingForEmptySpace)
{
    open("CREATE TABLE people(name); INSERT INTO people VALUES ('ann'), ('bob');");
    HTREEITEM root = next(nullptr, TVGN_ROOT);
    HTREEITEM people = next(root, TVGN_CHILD);

    doubleClickOn(people);
    ASSERT_EQ(tabs.pages.size(), 1u);
    EXPECT_EQ(SendMessageW(tabs.pages[0]->window, LVM_GETITEMCOUNT, 0, 0), 2);
    // Row 1, column 0: the second inserted row, which shows that the page holds the table's data
    // and not just its title.
    EXPECT_EQ(cellTextOf(tabs.pages[0]->window, 1, 0), u"bob");
    WCHAR text[300];
    EXPECT_NE(item(root, text).state & TVIS_EXPANDED, 0u) << "a double click does not collapse";

    doubleClickOn(people);
    ASSERT_EQ(tabs.pages.size(), 2u) << "the same table again opens a second page";
    EXPECT_EQ(SendMessageW(tabs.window, TCM_GETCURSEL, 0, 0), 1);

    // The root's text is the file path, which is used as a table name like any other label. The
    // query finds no such table, yet a page is still added, with no columns.
    doubleClickOn(root);
    ASSERT_EQ(tabs.pages.size(), 3u);
    HWND header = reinterpret_cast<HWND>(SendMessageW(tabs.pages[2]->window, LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 0) << "the path names no table";

    // Well below the two items of the tree, so the double click hits none of them.
    host->doubleClick(tree.window, POINT{50, 500});
    host->runUntilIdle();
    EXPECT_EQ(tabs.pages.size(), 3u);
}

// A name longer than a fixed item buffer opens its own table, not a cut name that
// names none.
TEST_F(DatabaseTreeTest, ATableWithALongNameOpensWithItsWholeName)
{
    std::string name(80, 'q');
    open("CREATE TABLE \"" + name + "\"(v); INSERT INTO \"" + name + "\" VALUES (7);");
    doubleClickOn(next(next(nullptr, TVGN_ROOT), TVGN_CHILD));
    ASSERT_EQ(tabs.pages.size(), 1u);
    EXPECT_EQ(cellTextOf(tabs.pages[0]->window, 0, 0), u"7");
    // Larger than the 80 characters expected, so a shortened title could not be the fault of this
    // buffer.
    WCHAR title[128] = {};
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = title;
    tab.cchTextMax = 128;
    SendMessageW(tabs.window, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tab));
    EXPECT_EQ(std::u16string(title).size(), 80u);
}

TEST_F(DatabaseTreeTest, DestroyingTheTreeClosesTheConnectionAndFreesItsImages)
{
    open("CREATE TABLE t(x);");
    // Makes sure that the connection was open, or the null handle afterwards would prove nothing.
    ASSERT_NE(tree.database.handle(), nullptr);
    // DestroyWindow delivers its teardown messages before it returns, so no idle run is needed.
    // The tree object is a member of the fixture and outlives its window, which is why its fields
    // can still be read.
    DestroyWindow(tree.window);
    EXPECT_EQ(tree.database.handle(), nullptr);
    EXPECT_EQ(tree.treeImages, nullptr);
}
