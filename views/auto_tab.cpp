// The tab window of the table pages; see auto_tab.h.
#include "views/auto_tab.h"

#include "toolkit/reflection.h"
#include "views/table_view.h"

#include "windows.h"
#include "commctrl.h"

#include <cassert>
#include <utility>

namespace {

// Subclasses the common tab control so that it is also the parent and owner of the list pages.
// addPage appends to the vector and to the control together, and the shared index is all that
// links a tab to its page. Messages drive the rest: a size change runs layoutPages, and a
// reflected selection change runs showSelectedPage.
constexpr int pageMargin = 5;
constexpr int tabRoom = 25;
constexpr int titleLimit = 255;

} // namespace

AutoTab::AutoTab() = default;
AutoTab::~AutoTab() = default;

WindowClass& AutoTab::windowClass()
{
    static WindowClass tabClass = [] {
        WindowClass description;
        description.name = TEXT("auto_tab");
        description.baseName = WC_TABCONTROLW;
        return description;
    }();
    return tabClass;
}

void AutoTab::addPage(std::unique_ptr<TableView> page, const WideString& title)
{
    assert(page != nullptr && page->window != nullptr && GetParent(page->window) == window);
    pages.push_back(std::move(page));
    WideString text = title;
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text.data();
    item.cchTextMax = titleLimit;
    item.iImage = 0;
    auto count = SendMessageW(window, TCM_GETITEMCOUNT, 0, 0);
    SendMessageW(window, TCM_INSERTITEMW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item));
    assert(static_cast<std::size_t>(SendMessageW(window, TCM_GETITEMCOUNT, 0, 0)) == pages.size()); // page i, tab i
    layoutPages();
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the page has to be switched by the explicit call
    // that follows.
    SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(SendMessageW(window, TCM_GETITEMCOUNT, 0, 0) - 1), 0);
    showSelectedPage();
}

void AutoTab::layoutPages()
{
    if (window == nullptr)
        return;
    RECT area{};
    GetClientRect(window, &area);
    InflateRect(&area, -pageMargin, -pageMargin);
    // A 400 by 300 client area spans 5,5 to 395,295 after the inset and ends at 270 here, so pages
    // are 390 wide and 265 high.
    area.bottom -= tabRoom;
    for (const auto& page : pages)
        MoveWindow(page->window, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

void AutoTab::showSelectedPage()
{
    for (const auto& page : pages)
        ShowWindow(page->window, SW_HIDE);
    auto selected = SendMessageW(window, TCM_GETCURSEL, 0, 0);
    // The control answers -1 when no tab is selected; testing the sign first keeps the cast from
    // turning that into a huge index.
    if (selected >= 0 && static_cast<std::size_t>(selected) < pages.size())
        ShowWindow(pages[static_cast<std::size_t>(selected)]->window, SW_SHOW);
}

bool AutoTab::processWindowMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                   DWORD mapId)
{
    if (mapId != 0)
        return false;
    if (message == WM_SIZE) {
        layoutPages();
        // Left unhandled so that the tab control still gets the message.
        return false;
    }
    if (reflectNotifications(handle, message, wParam, lParam, result))
        return true;
    if (message == WM_NOTIFY + reflectedMessageOffset &&
        reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE) {
        showSelectedPage();
        result = 0;
        return true;
    }
    return false;
}
