// The tree of the open database: the file's path as the one root item, its tables as
// the root's children. It owns the program's one database connection; a double click
// on an item opens that item's text as a new table page in the tab window.
// What must hold: items carry no data of their own; a table is found again only by its
// item's text, read whole.
#pragma once

#include "data/database_connection.h"
#include "toolkit/wide_string.h"
#include "toolkit/window_object.h"

#include "windows.h"
#include "commctrl.h"

#include <string>

class AutoTab;

class DatabaseTree : public WindowObject {
public:
    explicit DatabaseTree(AutoTab* tabWindow) : tabWindow(tabWindow) {}

    // Replaces every item: the path as the root, the connection's tables under it,
    // expanded. False when the catalogue could not be read: the root then stands alone,
    // and a file that truly has no tables is told apart from one that could not be listed.
    bool refill(const WCHAR* path);

    bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId = 0) override;
    WindowClass& windowClass() override;

    DatabaseConnection database;
    AutoTab* tabWindow;
    HIMAGELIST treeImages = nullptr;

private:
    void setUpImages();
    void onDestroy();
    void onDoubleClick(LPARAM lParam);
    HTREEITEM insertItem(HTREEITEM parent, const WCHAR* text, int image);
    WideString itemText(HTREEITEM item) const;
};
