// The tab window of the table pages: a tab control with its tabs along the bottom,
// one tab per page, owning the pages, keeping them sized to the area above the tabs
// and showing only the selected tab's page. It reflects its children's notifications
// back to them, so each page handles its own list.
// What must hold: page i belongs to tab i; both only grow, at their ends.
#pragma once

#include "toolkit/wide_string.h"
#include "toolkit/window_object.h"

#include <memory>
#include <string>
#include <vector>

class TableView;

class AutoTab : public WindowObject {
public:
    AutoTab();
    ~AutoTab() override;

    // Takes a page whose window exists as a hidden child of this window: a tab at the
    // end, laid out, selected and shown. The tab window owns the page from now on and
    // deletes it with itself; the page's window is gone by then.
    void addPage(std::unique_ptr<TableView> page, const WideString& title);
    // Every page, shown or hidden, to the client area less 5 pixels each side and 25
    // more at the bottom for the tabs.
    void layoutPages();
    // Hides every page and shows the selected tab's.
    void showSelectedPage();

    bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId = 0) override;
    WindowClass& windowClass() override;

    std::vector<std::unique_ptr<TableView>> pages;
};
