// The tab window: pages added at the end, selected and shown alone; tab clicks switch
// pages through the reflected selection change; pages laid out above the tabs, hidden
// ones too.
#include "views/auto_tab.h"

#include "data/database_connection.h"
#include "views/table_view.h"
#include "views_fixture.h"

#include <memory>
#include <string>

namespace {

class AutoTabTest : public ViewsTest {
protected:
    void SetUp() override
    {
        std::string path = scratch.database("tabs.db", "CREATE TABLE x(a); CREATE TABLE y(b); CREATE TABLE z(c);"
                                                       "INSERT INTO x VALUES (1); INSERT INTO y VALUES (2);"
                                                       "INSERT INTO z VALUES (3);");
        // The file must be open before addPage runs, because each page is constructed with the
        // connection's handle.
        ASSERT_TRUE(connection.openFile(widen(path).c_str()));
        ASSERT_NE(tabs.create(frame.window, RECT{0, 0, 400, 300}, u"Tab", WS_CHILD | WS_VISIBLE | TCS_BOTTOM, 0, 10),
                  nullptr);
    }

    // Creates a page as a child of the tab window, then hands it over to the tabs. The plain
    // pointer is taken before the move and stays usable because tabs.pages owns the object from
    // then on.
    TableView* addPage(const char* table)
    {
        auto page = std::make_unique<TableView>(connection.handle(), table, "*", "", "");
        TableView* added = page.get();
        // Widens the name one char at a time, which is right for ASCII table names alone.
        std::u16string title(table, table + std::char_traits<char>::length(table));
        EXPECT_NE(page->create(tabs.window, defaultWindowRect, title.c_str(), TableView::pageStyle), nullptr);
        tabs.addPage(std::move(page), title);
        host->runUntilIdle();
        return added;
    }

    // Reads a tab's label into a buffer of 64 characters, so a longer title would come back cut.
    std::u16string tabTitle(int index)
    {
        WCHAR text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(tabs.window, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return text;
    }

    // Converts the page's screen rectangle to the tab window's client coordinates, so that the
    // margins can be read off directly.
    RECT placeOf(HWND page)
    {
        RECT rect{};
        GetWindowRect(page, &rect);
        MapWindowPoints(nullptr, tabs.window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // Declared before the tabs so that it is destroyed after them: the pages hold its handle.
    DatabaseConnection connection;
    AutoTab tabs;
};

} // namespace

TEST_F(AutoTabTest, EachPageGetsATabAtTheEndAndTheNewestIsTheOnlyOneShown)
{
    TableView* x = addPage("x");
    TableView* y = addPage("y");
    TableView* z = addPage("z");
    EXPECT_EQ(SendMessageW(tabs.window, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(tabTitle(0), u"x");
    EXPECT_EQ(tabTitle(1), u"y");
    EXPECT_EQ(tabTitle(2), u"z");
    EXPECT_EQ(SendMessageW(tabs.window, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_FALSE(IsWindowVisible(x->window));
    EXPECT_FALSE(IsWindowVisible(y->window));
    EXPECT_TRUE(IsWindowVisible(z->window));
    ASSERT_EQ(tabs.pages.size(), 3u);
    // The page keeps its address when ownership passes to the tabs, and the order of `pages`
    // matches the order of the tabs.
    EXPECT_EQ(tabs.pages[0].get(), x);
}

TEST_F(AutoTabTest, ClickingATabShowsItsPageThroughTheReflectedSelectionChange)
{
    TableView* x = addPage("x");
    TableView* y = addPage("y");
    // The second page is selected at this point, so a click on the first tab is a real change of
    // selection.
    RECT first{};
    SendMessageW(tabs.window, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    // A mouse click is needed because setting the selection with TCM_SETCURSEL sends no change
    // notification, and the page switch depends on that.
    host->click(tabs.window, POINT{(first.left + first.right) / 2, (first.top + first.bottom) / 2});
    host->runUntilIdle();
    EXPECT_EQ(SendMessageW(tabs.window, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(IsWindowVisible(x->window));
    EXPECT_FALSE(IsWindowVisible(y->window));
}

TEST_F(AutoTabTest, PagesFillTheClientLessTheMarginsAndTheTabsAndFollowResizes)
{
    TableView* x = addPage("x");
    TableView* y = addPage("y");
    RECT client{};
    GetClientRect(tabs.window, &client);
    // Page x is hidden and y is shown; both must have the same place. The height loses 35: 5 above
    // the page and 30 below it for the tabs and margin. A client of 400 by 300 gives a page of 390
    // by 265.
    for (TableView* page : {x, y}) {
        RECT place = placeOf(page->window);
        EXPECT_EQ(place.left, 5);
        EXPECT_EQ(place.top, 5);
        EXPECT_EQ(place.right - place.left, client.right - 10);
        EXPECT_EQ(place.bottom - place.top, client.bottom - 35);
    }
    // SWP_NOMOVE makes the two zeros meaningless, so this changes the size alone.
    SetWindowPos(tabs.window, nullptr, 0, 0, 500, 350, SWP_NOZORDER | SWP_NOMOVE);
    host->runUntilIdle();
    // Read again, because the expected page size follows from the new client area.
    GetClientRect(tabs.window, &client);
    RECT hidden = placeOf(x->window);
    EXPECT_EQ(hidden.right - hidden.left, client.right - 10) << "hidden pages are resized too";
    EXPECT_EQ(hidden.bottom - hidden.top, client.bottom - 35);
}

TEST_F(AutoTabTest, TheSameTableTwiceGivesTwoIndependentPages)
{
    TableView* first = addPage("x");
    TableView* second = addPage("x");
    // Adding a page does not look for an existing one with the same title, so each call yields its
    // own object and window.
    EXPECT_NE(first, second);
    EXPECT_EQ(tabTitle(0), tabTitle(1));
    EXPECT_NE(first->window, second->window);
}
