// Painting of the list view: WM_PAINT -> visible rows of the update area ->
// LVN_ODCACHEHINT(first, last) once -> NM_CUSTOMDRAW CDDS_PREPAINT -> per row
// CDDS_ITEMPREPAINT (when asked) -> per cell CDDS_ITEMPREPAINT|CDDS_SUBITEM (when asked)
// and LVN_GETDISPINFOW -> draw -> post-paint stages when asked. A row without per-cell
// notifications fills its backgrounds first, one fill per run of like cells.
// What must hold: only cells inside the update area are asked for; the text buffer the
// parent fills is read only up to its size, and always read terminated; once a parent
// destroys the list in any of these notifications, painting sends nothing more.
#include "controls/list_view.h"

#include "controls/control_kit.h"
#include "controls/notify.h"

#include <algorithm>
#include <array>

namespace platform::controls::listview {
namespace {

constexpr COLORREF gridColour = RGB(0xF0, 0xF0, 0xF0);
// The selection of a list without the focus, shown with LVS_SHOWSELALWAYS.
constexpr COLORREF inactiveSelection = RGB(0xCD, 0xDA, 0xEA);

bool intersects(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// One custom-draw exchange with the parent; the structure keeps what the parent set.
LRESULT customDraw(ListView& list, NMLVCUSTOMDRAW& draw, DWORD stage)
{
    draw.nmcd.dwDrawStage = stage;
    return notifyParent(list.window, draw, static_cast<int>(NM_CUSTOMDRAW));
}

struct RowColours {
    COLORREF text;
    COLORREF background; // CLR_NONE: the list's background shows through
};

COLORREF resolve(COLORREF colour, COLORREF fallback) { return colour == CLR_DEFAULT ? fallback : colour; }

struct CellLook {
    COLORREF text;
    COLORREF background;
};

CellLook cellLook(const ListView& list, const RowColours& colours, bool highlighted)
{
    COLORREF background = colours.background == CLR_NONE ? resolvedBackground(list) : colours.background;
    COLORREF text = colours.text;
    if (highlighted) {
        bool active = list.hasFocus;
        background = active ? GetSysColor(COLOR_HIGHLIGHT) : inactiveSelection;
        text = active ? GetSysColor(COLOR_HIGHLIGHTTEXT) : resolvedTextColour(list);
    }
    return CellLook{text, background};
}

// The cell's text over its background, already filled.
void paintCellText(ListView& list, HDC dc, int item, int column, const RECT& cell, COLORREF textColour)
{
    int length = 0;
    const WCHAR* value = requestCellText(list, item, column, &length);
    if (length == 0 || list.destroyed)
        return;
    RECT textRect{cell.left + cellTextMargin, cell.top, cell.right - cellTextMargin, cell.bottom};
    if (textRect.right <= textRect.left)
        return;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    int justify = list.columns[static_cast<size_t>(column)].format & LVCFMT_JUSTIFYMASK;
    if (column > 0 && justify == LVCFMT_RIGHT)
        format |= DT_RIGHT;
    else if (column > 0 && justify == LVCFMT_CENTER)
        format |= DT_CENTER;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    DrawTextW(dc, value, length, &textRect, format);
}

void paintCell(ListView& list, HDC dc, int item, int column, const RECT& cell, const RowColours& colours,
               bool highlighted)
{
    CellLook look = cellLook(list, colours, highlighted);
    fillSolid(dc, cell, look.background);
    paintCellText(list, dc, item, column, cell, look.text);
}

// The row's cells without per-cell custom draw: each run of touching cells of one
// background is filled at once, then the texts go on top. Texts are clipped to their
// cells, so the order changes no pixel; it saves a fill per cell. Cells are asked for
// in column order, in batches that need no allocation.
void paintPlainCells(ListView& list, HDC dc, int item, const RECT& update, const RowColours& colours,
                     bool selectionShown, bool fullRow)
{
    struct Cell {
        int column;
        RECT rect;
        CellLook look;
    };
    std::array<Cell, 32> cells;
    std::size_t count = 0;
    auto paintBatch = [&] {
        for (std::size_t first = 0; first < count;) {
            std::size_t last = first;
            while (last + 1 < count && cells[last + 1].rect.left == cells[last].rect.right &&
                   cells[last + 1].look.background == cells[first].look.background)
                ++last;
            RECT run = cells[first].rect;
            run.right = cells[last].rect.right;
            fillSolid(dc, run, cells[first].look.background);
            first = last + 1;
        }
        // A parent may delete columns while it answers; cells past the end are gone.
        for (std::size_t i = 0; i < count && !list.destroyed && cells[i].column < static_cast<int>(list.columns.size());
             ++i)
            paintCellText(list, dc, item, cells[i].column, cells[i].rect, cells[i].look.text);
        count = 0;
    };
    for (int column = 0; column < static_cast<int>(list.columns.size()) && !list.destroyed; ++column) {
        RECT rect = cellRect(list, item, column);
        if (rect.right <= rect.left || !intersects(rect, update))
            continue;
        cells[count++] = Cell{column, rect, cellLook(list, colours, selectionShown && (fullRow || column == 0))};
        if (count == cells.size())
            paintBatch();
    }
    paintBatch();
}

// The row's cells with CDDS_ITEMPREPAINT|CDDS_SUBITEM (and post-paint) around each.
void paintCustomDrawnCells(ListView& list, HDC dc, int item, const RECT& update, NMLVCUSTOMDRAW& draw,
                           const RowColours& rowColours, bool selectionShown, bool fullRow)
{
    for (int column = 0; column < static_cast<int>(list.columns.size()) && !list.destroyed; ++column) {
        RECT cell = cellRect(list, item, column);
        if (cell.right <= cell.left || !intersects(cell, update))
            continue;
        draw.nmcd.rc = cell;
        draw.iSubItem = column;
        draw.clrText = rowColours.text;
        draw.clrTextBk = rowColours.background;
        LRESULT cellAnswer = customDraw(list, draw, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
        if (list.destroyed)
            return;
        if (column >= static_cast<int>(list.columns.size()))
            break; // the parent deleted columns while it answered
        if (cellAnswer & CDRF_SKIPDEFAULT)
            continue;
        if (!(cellAnswer & CDRF_NEWFONT))
            SelectObject(dc, list.font);
        RowColours colours{resolve(draw.clrText, rowColours.text), resolve(draw.clrTextBk, rowColours.background)};
        paintCell(list, dc, item, column, cell, colours, selectionShown && (fullRow || column == 0));
        if ((cellAnswer & CDRF_NOTIFYPOSTPAINT) && !list.destroyed) {
            draw.nmcd.rc = cell;
            draw.iSubItem = column;
            customDraw(list, draw, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM);
        }
    }
}

void paintRow(ListView& list, HDC dc, int item, bool notifyItem, const RECT& update)
{
    RECT row = rowRect(list, item);
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = row;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
    draw.nmcd.uItemState = (list.selection.contains(item) ? CDIS_SELECTED : 0) |
                           (item == list.focused && list.hasFocus ? CDIS_FOCUS : 0);
    draw.clrText = resolvedTextColour(list);
    draw.clrTextBk = resolve(list.textBackground, resolvedBackground(list));
    draw.dwItemType = LVCDI_ITEM;
    draw.clrFace = CLR_DEFAULT;
    LRESULT itemAnswer = CDRF_DODEFAULT;
    DcState saved(dc);
    if (notifyItem) {
        itemAnswer = customDraw(list, draw, CDDS_ITEMPREPAINT);
        if (list.destroyed)
            return;
        if (!(itemAnswer & CDRF_NEWFONT))
            SelectObject(dc, list.font);
    }
    if (!(itemAnswer & CDRF_SKIPDEFAULT)) {
        RowColours rowColours{resolve(draw.clrText, resolvedTextColour(list)),
                              resolve(draw.clrTextBk, resolvedBackground(list))};
        bool selectionShown = (draw.nmcd.uItemState & CDIS_SELECTED) &&
                              (list.hasFocus || (styleOf(list) & LVS_SHOWSELALWAYS));
        bool fullRow = (list.extendedStyle & LVS_EX_FULLROWSELECT) != 0;
        if (itemAnswer & CDRF_NOTIFYSUBITEMDRAW)
            paintCustomDrawnCells(list, dc, item, update, draw, rowColours, selectionShown, fullRow);
        else
            paintPlainCells(list, dc, item, update, rowColours, selectionShown, fullRow);
        if (list.destroyed)
            return;
        if (item == list.focused && list.hasFocus && !list.columns.empty()) {
            RECT focus = fullRow ? row : cellRect(list, item, 0);
            if (list.extendedStyle & LVS_EX_GRIDLINES)
                focus.bottom -= 1;
            DrawFocusRect(dc, &focus);
        }
    }
    if (itemAnswer & CDRF_NOTIFYPOSTPAINT) {
        draw.nmcd.rc = row;
        draw.iSubItem = 0;
        customDraw(list, draw, CDDS_ITEMPOSTPAINT);
    }
}

// Lines under every row slot and right of every column, over the whole client area.
// Only the lines that cross `update` are drawn: a list far taller or wider than what
// is being painted draws no more lines than what shows.
void paintGridLines(const ListView& list, HDC dc, const RECT& update)
{
    SetDCBrushColor(dc, gridColour);
    auto brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    const std::int64_t firstLine = std::int64_t{list.headerHeight} + list.rowHeight - 1;
    std::int64_t y = firstLine;
    if (update.top > firstLine)
        y += (update.top - firstLine + list.rowHeight - 1) / list.rowHeight * list.rowHeight;
    for (; y < update.bottom; y += list.rowHeight) {
        RECT line{update.left, static_cast<LONG>(y), update.right, static_cast<LONG>(y + 1)};
        FillRect(dc, &line, brush);
    }
    const LONG top = std::max<LONG>(list.headerHeight, update.top);
    std::int64_t x = -list.scrollX;
    for (const Column& column : list.columns) {
        x += column.width;
        if (x - 1 >= update.right)
            break;
        RECT line{static_cast<LONG>(x - 1), top, static_cast<LONG>(x), update.bottom};
        if (line.left >= update.left && line.top < line.bottom)
            FillRect(dc, &line, brush);
    }
}

} // namespace

COLORREF resolvedBackground(const ListView& list) { return resolve(list.background, GetSysColor(COLOR_WINDOW)); }

COLORREF resolvedTextColour(const ListView& list) { return resolve(list.textColour, GetSysColor(COLOR_WINDOWTEXT)); }

const WCHAR* requestCellText(ListView& list, int item, int column, int* length)
{
    WCHAR* buffer = list.cellText.data();
    buffer[0] = 0;
    buffer[cellTextUnits] = 0;
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = item;
    info.item.iSubItem = column;
    info.item.pszText = buffer;
    info.item.cchTextMax = cellTextUnits;
    notifyParent(list.window, info, static_cast<int>(LVN_GETDISPINFOW));
    const WCHAR* text = info.item.pszText;
    if (text == nullptr || text == LPSTR_TEXTCALLBACKW) {
        buffer[0] = 0;
    } else if (text != buffer) {
        // The parent pointed at text of its own: take at most a buffer's worth of it.
        int units = 0;
        while (units < cellTextUnits - 1 && text[units] != 0) {
            buffer[units] = text[units];
            ++units;
        }
        buffer[units] = 0;
    }
    // A parent that filled the whole buffer may have left no terminator.
    buffer[cellTextUnits - 1] = 0;
    int units = 0;
    while (buffer[units] != 0)
        ++units;
    *length = units;
    return buffer;
}

void invalidateItem(ListView& list, int item)
{
    if (item < 0 || item >= list.itemCount)
        return;
    RECT client = clientRect(list);
    RECT row = rowRect(list, item);
    row.left = client.left;
    row.right = client.right;
    if (row.bottom <= list.headerHeight || row.top >= client.bottom)
        return;
    row.top = std::max<LONG>(row.top, list.headerHeight);
    InvalidateRect(list.window, &row, FALSE);
}

namespace {

// The rows that meet `update`: first and last, or -1 each for none.
std::pair<int, int> rowsMeeting(const ListView& list, const RECT& update)
{
    if (update.bottom <= list.headerHeight || list.itemCount <= 0)
        return {-1, -1};
    int top = std::max<int>(update.top, list.headerHeight) - list.headerHeight;
    int bottom = update.bottom - 1 - list.headerHeight;
    int first = saturatedSum(list.topIndex, top / list.rowHeight);
    int last = std::min(list.itemCount - 1, saturatedSum(list.topIndex, bottom / list.rowHeight));
    if (first > last)
        return {-1, -1};
    return {first, last};
}

void paint(ListView& list, HDC dc, const RECT& area)
{
    RECT client = clientRect(list);
    RECT update{};
    IntersectRect(&update, &area, &client);
    DcState saved(dc, list.font);
    fillSolid(dc, update, resolvedBackground(list));

    auto [first, last] = rowsMeeting(list, update);
    if (first >= 0) {
        NMLVCACHEHINT hint{};
        hint.iFrom = first;
        hint.iTo = last;
        notifyParent(list.window, hint, static_cast<int>(LVN_ODCACHEHINT));
        if (list.destroyed)
            return;
    }
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = client;
    draw.clrText = resolvedTextColour(list);
    draw.clrTextBk = resolve(list.textBackground, resolvedBackground(list));
    draw.dwItemType = LVCDI_ITEM;
    draw.clrFace = CLR_DEFAULT;
    LRESULT answer = customDraw(list, draw, CDDS_PREPAINT);
    if (list.destroyed)
        return;
    SelectObject(dc, list.font);
    if (!(answer & CDRF_SKIPDEFAULT)) {
        for (int item = first; first >= 0 && item <= last && !list.destroyed; ++item)
            paintRow(list, dc, item, (answer & CDRF_NOTIFYITEMDRAW) != 0, update);
        if (list.destroyed)
            return;
        if (list.extendedStyle & LVS_EX_GRIDLINES)
            paintGridLines(list, dc, update);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        draw.nmcd.rc = client;
        customDraw(list, draw, CDDS_POSTPAINT);
    }
}

} // namespace

LRESULT onPaint(ListView& list, HDC given)
{
    return paintOrPrint(list.window, given, [&](HDC dc, const RECT& area) { paint(list, dc, area); });
}

} // namespace platform::controls::listview
