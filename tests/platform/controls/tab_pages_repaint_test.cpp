// Pages of list views inside a tab control, as the viewer's table pages sit: whatever
// makes the tab control repaint (a tab switch and the pointer leaving the tabs, a
// minimise and restore of the top-level window), the shown page's column header is
// painted again with its headings.
#include "controls/control_registration.h"
#include "host/headless/headless_host.h"
#include "test_parent.h"

#include "commctrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::headless::HeadlessHost;

constexpr DWORD pageStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                            WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA;

class TabPagesRepaint : public ::testing::Test {
protected:
    TabPagesRepaint()
    {
        platform::controls::registerListViewClass();
        platform::controls::registerTabControlClass();
        parent.answerNotify = [this](NMHDR& notification) -> LRESULT {
            if (notification.hwndFrom == tabs && notification.code == static_cast<UINT>(TCN_SELCHANGE))
                showSelectedPage();
            return 0;
        };
        tabs = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | TCS_BOTTOM, 0, 0, 400, 300,
                               parent.window(), nullptr, nullptr, nullptr);
        SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        for (const char16_t* name : {u"first", u"second"}) {
            HWND page = CreateWindowExW(0, WC_LISTVIEWW, u"", pageStyle, 5, 5, 390, 270, tabs, nullptr, nullptr,
                                        nullptr);
            SendMessageW(page, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH | LVCF_TEXT;
            column.cx = 120;
            column.pszText = const_cast<WCHAR*>(u"Heading");
            SendMessageW(page, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
            SendMessageW(page, LVM_SETITEMCOUNT, 3, 0);
            pages.push_back(page);
            std::u16string title = name;
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = title.data();
            SendMessageW(tabs, TCM_INSERTITEMW, pages.size() - 1, reinterpret_cast<LPARAM>(&item));
        }
        // As the viewer opens tables: the newest page is the one shown.
        SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
        showSelectedPage();
        host.runUntilIdle();
    }

    void showSelectedPage()
    {
        for (HWND page : pages)
            ShowWindow(page, SW_HIDE);
        ShowWindow(pages[static_cast<std::size_t>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0))], SW_SHOW);
    }

    void clickTab(int index)
    {
        RECT rect{};
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        host.click(tabs, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        host.runUntilIdle();
    }

    HWND headerOf(HWND page) { return reinterpret_cast<HWND>(SendMessageW(page, LVM_GETHEADER, 0, 0)); }

    std::vector<COLORREF> pixelsOf(HWND window)
    {
        RECT client{};
        GetClientRect(window, &client);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                pixels.push_back(host.pixel(window, POINT{x, y}));
        return pixels;
    }

    // Text pixels: the heading's dark glyphs on the light header face.
    static bool holdsText(const std::vector<COLORREF>& pixels)
    {
        for (COLORREF pixel : pixels)
            if (GetRValue(pixel) < 100 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100)
                return true;
        return false;
    }

    HeadlessHost host;
    TestParent parent{400, 300};
    HWND tabs = nullptr;
    std::vector<HWND> pages;
};

// Regression (seen on a real display with two tables open): after clicking the first tab
// and moving the pointer over its list, or after a minimise and restore, the header row
// was white, without headings or dividers, until the frame was resized.
TEST_F(TabPagesRepaint, ShownPageHeaderWentBlankWhenTheTabControlRepainted)
{
    struct Case {
        const char* path;
        std::function<void()> act;
    } cases[] = {
        {"pointer from the tabs over the list",
         [this] {
             host.moveMouse(pages[0], POINT{60, 60});
             host.runUntilIdle();
             host.moveMouse(pages[0], POINT{80, 70});
             host.runUntilIdle();
         }},
        {"minimise and restore",
         [this] {
             host.minimize(parent.window());
             host.runUntilIdle();
             host.restore(parent.window());
             host.runUntilIdle();
         }},
        {"the tab control invalidated",
         [this] {
             InvalidateRect(tabs, nullptr, TRUE);
             host.runUntilIdle();
         }},
    };
    HWND header = headerOf(pages[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        clickTab(1);
        clickTab(0);
        ASSERT_TRUE(IsWindowVisible(pages[0]));
        std::vector<COLORREF> shown = pixelsOf(header);
        ASSERT_TRUE(holdsText(shown)) << "the heading is drawn once the page shows";
        c.act();
        EXPECT_TRUE(pixelsOf(header) == shown) << "the header no longer shows its heading as it did";
    }
}

} // namespace
