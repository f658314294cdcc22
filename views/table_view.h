// A table page: an owner-data list view of one table, its cells answered from the
// row cache's window of fetched rows, odd rows tinted, a header click sorting the
// whole table (ascending first, then alternating) with the direction's image in the
// header. Its notifications come back to it reflected by its parent.
// What must hold: the list holds no rows, only their count, fixed at creation; a sort
// column's header image shows its direction and every other column shows the blank.
//   reflected LVN_ODCACHEHINT -> cacheHint;  LVN_GETDISPINFOW -> cellText -> toWide
//   reflected LVN_COLUMNCLICK -> onColumnClick -> setSort -> reload -> repaint
#pragma once

#include "data/row_cache.h"
#include "toolkit/custom_draw.h"
#include "toolkit/window_object.h"

#include "windows.h"
#include "commctrl.h"

class TableView : public RowCache, public WindowObject, public CustomDraw {
public:
    // The style a page window is created with (not visible: the tab window shows it).
    static constexpr DWORD pageStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL |
                                       WS_HSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA;
    // Rows from this one on lie far into a table: loading them may take long.
    static constexpr std::int32_t farRow = 100000;

    TableView(ConnectionHandle connection, const char* table, const char* columns, const char* filter,
              const char* sortColumn);

    bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId = 0) override;
    WindowClass& windowClass() override;

    DWORD onPrePaint(NMCUSTOMDRAW& draw) override;
    DWORD onItemPrePaint(NMCUSTOMDRAW& draw) override;

    std::int32_t sortColumnIndex = -1;
    HIMAGELIST headerImages = nullptr;

private:
    LRESULT onCreate(WPARAM wParam, LPARAM lParam);
    void setUpHeaderImages();
    void insertColumns();
    void fitLastColumn();
    bool onReflectedNotify(NMHDR& header, LRESULT& result);
    void onColumnClick(int column);
    void onGetDisplayInfo(NMLVDISPINFOW& info);
    void onCacheHint(const NMLVCACHEHINT& hint);
    void setHeaderImage(int column, int image);
    // Whether rows first to last lie outside the window held and loading them may take long.
    bool loadMayTakeLong(std::int32_t first, std::int32_t last) const;
    HWND header() const;
};

static_assert(TableView::pageStyle == 0x46B11009);
