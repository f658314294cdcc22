// The list view's geometry: rows one row height apart under the header, columns side by
// side from the horizontal scroll position, hit tests, the font's metrics, the header's
// place and the scroll bars (vertical in rows, horizontal in pixels).
#include "controls/list_view.h"

#include "controls/control_kit.h"

#include <algorithm>
#include <climits>

namespace platform::controls::listview {

// Turns the list's scroll position, column widths and font height into pixel rectangles, and turns
// points back into cells. Positions are summed in 64 bits and then saturated to int, so a very
// long or wide list yields clipped coordinates instead of wrapped ones. updateMetrics must run
// before the row functions, because they multiply and divide by rowHeight. updateScrollBars clamps
// topIndex and scrollX, and layoutHeader then sets headerHeight, from which the row positions and
// the page size start.
DWORD styleOf(const ListView& list) { return static_cast<DWORD>(GetWindowLongW(list.window, GWL_STYLE)); }

RECT clientRect(const ListView& list)
{
    RECT client{};
    GetClientRect(list.window, &client);
    return client;
}

int totalColumnWidth(const ListView& list)
{
    std::int64_t total = 0;
    for (const Column& column : list.columns)
        total += column.width;
    return saturated(total);
}

// Half of INT_MAX limits scrollX as well, so sums such as client.right + scrollX in layoutHeader
// stay within int.
int scrollableWidth(const ListView& list) { return std::min(totalColumnWidth(list), INT_MAX / 2); }

int columnLeft(const ListView& list, int column)
{
    std::int64_t left = -list.scrollX;
    for (int i = 0; i < column; ++i)
        left += list.columns[static_cast<size_t>(i)].width;
    return saturatedCoordinate(left);
}

int rowsPerPage(const ListView& list)
{
    RECT client = clientRect(list);
    int height = client.bottom - list.headerHeight;
    // Counts whole rows: a 100 pixel client under a 24 pixel header with 17 pixel rows gives 76 /
    // 17 = 4. A client no taller than the header gives 0, so callers raise the result to 1.
    return height > 0 ? height / list.rowHeight : 0;
}

RECT rowRect(const ListView& list, int item)
{
    // Rows above topIndex come out above the header's lower edge. With a 24 pixel header, 17 pixel
    // rows and topIndex 10, item 12 starts at 24 + 2 * 17 = 58.
    std::int64_t top = list.headerHeight + (static_cast<std::int64_t>(item) - list.topIndex) * list.rowHeight;
    return RECT{-list.scrollX, saturatedCoordinate(top),
                saturatedCoordinate(static_cast<std::int64_t>(totalColumnWidth(list)) - list.scrollX),
                saturatedCoordinate(top + list.rowHeight)};
}

RECT cellRect(const ListView& list, int item, int column)
{
    RECT row = rowRect(list, item);
    int left = columnLeft(list, column);
    int right = saturatedCoordinate(static_cast<std::int64_t>(left) + list.columns[static_cast<size_t>(column)].width);
    return RECT{left, row.top, right, row.bottom};
}

LVHITTESTINFO hitTest(const ListView& list, POINT point)
{
    LVHITTESTINFO info{};
    info.pt = point;
    info.iItem = -1;
    info.iSubItem = -1;
    info.flags = outsideBits(clientRect(list), point, {LVHT_ABOVE, LVHT_BELOW, LVHT_TOLEFT, LVHT_TORIGHT});
    if (info.flags != 0)
        return info;
    info.flags = LVHT_NOWHERE;
    if (point.y < list.headerHeight)
        return info;
    std::int64_t row = list.topIndex + (static_cast<std::int64_t>(point.y) - list.headerHeight) / list.rowHeight;
    if (row >= list.itemCount)
        return info;
    // Columns are compared in unscrolled coordinates, so left starts at 0. A zero-width column is
    // passed over, and a point right of the last column stays LVHT_NOWHERE with iItem -1.
    std::int64_t x = static_cast<std::int64_t>(point.x) + list.scrollX;
    std::int64_t left = 0;
    for (int column = 0; column < static_cast<int>(list.columns.size()) && left <= x; ++column) {
        int width = list.columns[static_cast<size_t>(column)].width;
        if (x >= left && x < left + width) {
            info.iItem = static_cast<int>(row);
            info.iSubItem = column;
            info.flags = LVHT_ONITEMLABEL;
            return info;
        }
        left += width;
    }
    return info;
}

int stringWidth(const ListView& list, const WCHAR* text, int length)
{
    if (text == nullptr || length <= 0)
        return 0;
    return MeasuringDC(list.window, list.font).textWidth(text, length);
}

void updateMetrics(ListView& list)
{
    TEXTMETRICW metrics = fontMetrics(list.window, list.font);
    // The floor of 1 keeps rowHeight at 5 or more, so the divisions by it cannot meet zero.
    list.lineHeight = std::max<LONG>(1, metrics.tmHeight);
    list.rowHeight = list.lineHeight + 4;
}

void layoutHeader(ListView& list)
{
    if (list.header == nullptr)
        return;
    RECT client = clientRect(list);
    RECT area{0, 0, client.right, client.bottom};
    WINDOWPOS position{};
    HDLAYOUT layout{&area, &position};
    SendMessageW(list.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    list.headerHeight = position.cy;
    // The header starts left of the client by scrollX and is widened by the same amount: with
    // scrollX 50 and a 300 pixel client it runs from -50 for 350 pixels and still ends at 300.
    SetWindowPos(list.header, nullptr, -list.scrollX, 0, client.right + list.scrollX, position.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (position.cy == 0 ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
}

// Setting the bars can show or hide one, which changes the client area and sends
// WM_SIZE back here; the loop settles once the client size stops changing.
void updateScrollBars(ListView& list)
{
    if (list.updatingScrollBars || (styleOf(list) & LVS_NOSCROLL))
        return;
    list.updatingScrollBars = true;
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT before = clientRect(list);
        int page = std::max(1, rowsPerPage(list));
        int maximumTop = std::max(0, list.itemCount - page);
        list.topIndex = std::clamp(list.topIndex, 0, maximumTop);
        // The maximum is inclusive: 100 items with a page of 20 give the range 0 to 99 and a last
        // top row of 80, which matches maximumTop.
        SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, list.itemCount - 1),
                            static_cast<UINT>(page), list.topIndex, 0};
        SetScrollInfo(list.window, SB_VERT, &vertical, TRUE);

        // Read again because the vertical bar may just have appeared and narrowed the client.
        RECT client = clientRect(list);
        int total = scrollableWidth(list);
        int maximumX = std::max(0, total - static_cast<int>(client.right));
        list.scrollX = std::clamp(list.scrollX, 0, maximumX);
        SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, total - 1),
                              static_cast<UINT>(std::max<LONG>(1, client.right)), list.scrollX, 0};
        SetScrollInfo(list.window, SB_HORZ, &horizontal, TRUE);

        RECT after = clientRect(list);
        if (after.right == before.right && after.bottom == before.bottom)
            break;
        // The next pass computes its page from headerHeight, so the header is laid out for the new
        // client first.
        layoutHeader(list);
    }
    list.updatingScrollBars = false;
    layoutHeader(list);
}

void headingText(const ListView& list, int column, WCHAR* text, int units)
{
    // An unanswered request leaves an empty string. units must be at least 1, since the last unit
    // is overwritten with a terminator.
    text[0] = 0;
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = units;
    SendMessageW(list.header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    text[units - 1] = 0;
}

} // namespace platform::controls::listview
