// The table page; see table_view.h.
#include "views/table_view.h"

#include "data/text_converter.h"
#include "res/resource_ids.h"
#include "toolkit/app_module.h"
#include "toolkit/reflection.h"
#include "views/control_text.h"
#include "views/wait_cursor.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Shows one table in a virtual list view, which asks for cell text as it needs it. On creation the
// columns are built from the row cache's names and the list is told only the row count. After that
// the reflected notifications arrive in onReflectedNotify, which passes them to the sort, cell
// text, cache hint and drawing handlers. These work on the cache's rows and sort state, while
// sortColumnIndex remembers which header carries a direction image.
constexpr int ascendingImage = 0;
constexpr int descendingImage = 1;
constexpr int blankImage = 2;
// COLORREF holds blue, green and red from the higher byte down: this is red 192, green 240, blue
// 244, a pale cyan.
constexpr COLORREF oddRowColour = 0x00F4F0C0;
constexpr COLORREF evenRowColour = 0x00FFFFFF;

} // namespace

TableView::TableView(ConnectionHandle connection, const char* table, const char* columns, const char* filter,
                     const char* sortColumn)
    : RowCache(std::move(connection), table, columns, filter, sortColumn)
{
}

WindowClass& TableView::windowClass()
{
    static WindowClass pageClass = [] {
        WindowClass description;
        description.baseName = WC_LISTVIEWW;
        return description;
    }();
    return pageClass;
}

HWND TableView::header() const { return reinterpret_cast<HWND>(SendMessageW(window, LVM_GETHEADER, 0, 0)); }

bool TableView::processWindowMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
    if (mapId != 0)
        return false;
    switch (message) {
    case WM_CREATE:
        result = onCreate(wParam, lParam);
        return true;
    case WM_DESTROY:
        if (headerImages != nullptr && ImageList_Destroy(headerImages))
            headerImages = nullptr;
        result = 0;
        return true;
    case WM_SIZE:
        fitLastColumn();
        return false;
    case WM_NOTIFY + reflectedMessageOffset:
        if (onReflectedNotify(*reinterpret_cast<NMHDR*>(lParam), result))
            return true;
        break;
    default:
        break;
    }
    return defaultReflectionHandler(handle, message, wParam, lParam, result);
}

LRESULT TableView::onCreate(WPARAM wParam, LPARAM lParam)
{
    LRESULT created = defaultWindowProcedure(WM_CREATE, wParam, lParam);
    setUpHeaderImages();
    SendMessageW(window, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    insertColumns();
    WaitCursor counting;
    SendMessageW(window, LVM_SETITEMCOUNT, static_cast<WPARAM>(countRows()), 0);
    return created;
}

void TableView::setUpHeaderImages()
{
    headerImages = ImageList_Create(8, 8, ILC_MASK, 3, 0);
    HBITMAP marks = LoadBitmapW(appModule.instance(), MAKEINTRESOURCEW(resourceIds::sortMarkBitmap));
    ImageList_AddMasked(headerImages, marks, 0xFFFFFF);
    DeleteObject(marks);
}

void TableView::insertColumns()
{
    const std::vector<std::string> names = columnNames();
    // Each column goes in at position 0 and pushes the earlier ones right, so going backwards
    // gives the table's order: for a, b, c the list holds c, then b c, then a b c.
    for (std::size_t index = names.size(); index > 0; --index) {
        WideString heading = asWide(textConverter.toWide(names[index - 1].c_str()));
        int width = static_cast<int>(SendMessageW(window, LVM_GETSTRINGWIDTHW, 0,
                                                  reinterpret_cast<LPARAM>(heading.c_str())));
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_IMAGE;
        column.fmt = LVCFMT_LEFT;
        column.cx = 2 * width;
        column.pszText = heading.data();
        column.iSubItem = 0;
        column.iImage = blankImage;
        SendMessageW(window, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
        auto column = static_cast<WPARAM>(index);
        // Replaces the provisional width from the insertion: the control chooses a width from the
        // heading, and 20 pixels are added to it, so 60 becomes 80.
        SendMessageW(window, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE_USEHEADER), 0));
        auto width = static_cast<int>(SendMessageW(window, LVM_GETCOLUMNWIDTH, column, 0));
        SendMessageW(window, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(static_cast<WORD>(width + 20), 0));
    }
    if (!names.empty())
        SendMessageW(header(), HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(headerImages));
}

void TableView::fitLastColumn()
{
    RECT client{};
    GetClientRect(window, &client);
    int width = client.right - client.left;
    auto count = static_cast<int>(SendMessageW(header(), HDM_GETITEMCOUNT, 0, 0));
    // Leaves the last column what the others do not use: in a client area of 500 pixels with
    // columns of 120, 80 and 90, the last becomes 300.
    for (int column = 0; column < count - 1; ++column)
        width -= static_cast<int>(SendMessageW(window, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    SendMessageW(window, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(count - 1), MAKELPARAM(static_cast<WORD>(width), 0));
}

bool TableView::onReflectedNotify(NMHDR& notification, LRESULT& result)
{
    // The list's header is a window of its own; its notifications must not be taken for the
    // list's, least of all NM_CUSTOMDRAW, which both can send.
    if (notification.hwndFrom != window)
        return false;
    switch (notification.code) {
    case LVN_COLUMNCLICK:
        onColumnClick(reinterpret_cast<NMLISTVIEW&>(notification).iSubItem);
        result = 0;
        return true;
    case LVN_GETDISPINFOW:
        onGetDisplayInfo(reinterpret_cast<NMLVDISPINFOW&>(notification));
        result = 0;
        return true;
    case LVN_ODCACHEHINT:
        onCacheHint(reinterpret_cast<NMLVCACHEHINT&>(notification));
        result = 0;
        return true;
    case NM_CUSTOMDRAW:
        return handleCustomDraw(reinterpret_cast<NMCUSTOMDRAW&>(notification), result);
    default:
        return false;
    }
}

void TableView::setHeaderImage(int column, int image)
{
    HDITEMW item{};
    item.mask = HDI_IMAGE;
    item.iImage = image;
    SendMessageW(header(), HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
}

void TableView::onColumnClick(int column)
{
    HWND headerWindow = header();
    // The heading doubles as the column name for setSort, so it has to be read back whole; a
    // shortened one would name no column or a different one.
    WideString heading = readWholeText([&](WCHAR* buffer, int units) {
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = buffer;
        item.cchTextMax = units;
        SendMessageW(headerWindow, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    });
    // The old direction has to be read before setSort is given the new one. With column 2 sorted
    // ascending, a click on 2 gives descending and a click on 3 gives ascending.
    bool ascending = column == sortColumnIndex ? !isAscending() : true;
    setSort(textConverter.toNarrow(asUnits(heading.c_str())), ascending);
    if (column != sortColumnIndex && sortColumnIndex != -1)
        setHeaderImage(sortColumnIndex, blankImage);
    setHeaderImage(column, ascending ? ascendingImage : descendingImage);
    sortColumnIndex = column;
    bool hasRows;
    {
        WaitCursor sorting;
        hasRows = reload();
    }
    if (hasRows)
        InvalidateRect(window, nullptr, TRUE);
}

bool TableView::loadMayTakeLong(std::int32_t first, std::int32_t last) const
{
    // Once the rows are counted, a missing range 99990 to 100010 does not count as slow, since
    // only its first row is compared, but one starting at 100000 does. Until then every missing
    // range counts as slow.
    return !holds(first, last) && (!rowsCounted() || first >= farRow);
}

void TableView::onGetDisplayInfo(NMLVDISPINFOW& info)
{
    LVITEMW& item = info.item;
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0)
        return;
    std::optional<WaitCursor> loading;
    if (loadMayTakeLong(item.iItem, item.iItem))
        loading.emplace();
    const WCHAR* text = asWide(textConverter.toWide(cellText(item.iItem, item.iSubItem)));
    loading.reset();
    int length = 0;
    // Cuts the text to the list's buffer: a cchTextMax of 260 leaves 259 units and the terminator,
    // and 1 leaves an empty string.
    while (length < item.cchTextMax - 1 && text[length] != 0) {
        item.pszText[length] = text[length];
        ++length;
    }
    item.pszText[length] = 0;
}

void TableView::onCacheHint(const NMLVCACHEHINT& hint)
{
    std::optional<WaitCursor> loading;
    if (loadMayTakeLong(hint.iFrom, hint.iTo))
        loading.emplace();
    cacheHint(hint.iFrom, hint.iTo);
}

// Without this answer the list would send no notification for each row, and the row colours would
// not be set.
DWORD TableView::onPrePaint(NMCUSTOMDRAW&) { return CDRF_NOTIFYITEMDRAW; }

DWORD TableView::onItemPrePaint(NMCUSTOMDRAW& draw)
{
    auto& listDraw = reinterpret_cast<NMLVCUSTOMDRAW&>(draw);
    // dwItemSpec is the zero-based row, so the first row is white and the second tinted. The list
    // reads the colour back from this structure after the notification returns.
    listDraw.clrTextBk = (draw.dwItemSpec % 2) != 0 ? oddRowColour : evenRowColour;
    return CDRF_DODEFAULT;
}
