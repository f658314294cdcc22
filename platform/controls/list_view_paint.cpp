// Painting of the list view: WM_PAINT -> visible rows of the update area ->
// LVN_ODCACHEHINT(first, last) once -> NM_CUSTOMDRAW CDDS_PREPAINT -> per row
// CDDS_ITEMPREPAINT (when asked) -> per cell CDDS_ITEMPREPAINT|CDDS_SUBITEM (when asked)
// and LVN_GETDISPINFOW -> draw -> post-paint stages when asked. A row without per-cell
// notifications fills its backgrounds first, one fill per run of like cells.
// What must hold: only cells inside the update area are asked for; the text buffer the
// parent fills is read only up to its size, and always read terminated.
#include "controls/list_view.h"

#include "controls/notify.h"

#include <algorithm>
#include <array>

namespace platform::controls::listview {
namespace {

constexpr COLORREF gridColour = RGB(0xF0, 0xF0, 0xF0);
// The selection of a list without the focus, shown with LVS_SHOWSELALWAYS.
constexpr COLORREF inactiveSelection = RGB(0xCD, 0xDA, 0xEA);

void fillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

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
    if (length == 0)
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
        for (std::size_t i = 0; i < count && cells[i].column < static_cast<int>(list.columns.size()); ++i)
            paintCellText(list, dc, item, cells[i].column, cells[i].rect, cells[i].look.text);
        count = 0;
    };
    for (int column = 0; column < static_cast<int>(list.columns.size()); ++column) {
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
    for (int column = 0; column < static_cast<int>(list.columns.size()); ++column) {
        RECT cell = cellRect(list, item, column);
        if (cell.right <= cell.left || !intersects(cell, update))
            continue;
        draw.nmcd.rc = cell;
        draw.iSubItem = column;
        draw.clrText = rowColours.text;
        draw.clrTextBk = rowColours.background;
        LRESULT cellAnswer = customDraw(list, draw, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
        if (cellAnswer & CDRF_SKIPDEFAULT)
            continue;
        if (!(cellAnswer & CDRF_NEWFONT))
            SelectObject(dc, list.font);
        RowColours colours{resolve(draw.clrText, rowColours.text), resolve(draw.clrTextBk, rowColours.background)};
        paintCell(list, dc, item, column, cell, colours, selectionShown && (fullRow || column == 0));
        if (cellAnswer & CDRF_NOTIFYPOSTPAINT) {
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
    int saved = SaveDC(dc);
    if (notifyItem) {
        itemAnswer = customDraw(list, draw, CDDS_ITEMPREPAINT);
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
    RestoreDC(dc, saved);
}

// Lines under every row slot and right of every column, over the whole client area.
void paintGridLines(const ListView& list, HDC dc, const RECT& client)
{
    SetDCBrushColor(dc, gridColour);
    auto brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    for (int y = list.headerHeight + list.rowHeight - 1; y < client.bottom; y += list.rowHeight) {
        RECT line{client.left, y, client.right, y + 1};
        FillRect(dc, &line, brush);
    }
    int x = -list.scrollX;
    for (const Column& column : list.columns) {
        x += column.width;
        if (x - 1 >= client.right)
            break;
        RECT line{x - 1, list.headerHeight, x, client.bottom};
        if (line.left >= 0)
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

void onPaint(ListView& list)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(list.window, &paint);
    if (dc == nullptr)
        return;
    RECT client = clientRect(list);
    RECT update{};
    IntersectRect(&update, &paint.rcPaint, &client);
    int saved = SaveDC(dc);
    SelectObject(dc, list.font);
    fillSolid(dc, update, resolvedBackground(list));

    int first = -1;
    int last = -1;
    if (update.bottom > list.headerHeight && list.itemCount > 0) {
        int top = std::max<int>(update.top, list.headerHeight) - list.headerHeight;
        int bottom = update.bottom - 1 - list.headerHeight;
        first = list.topIndex + top / list.rowHeight;
        last = std::min<std::int64_t>(list.itemCount - 1, static_cast<std::int64_t>(list.topIndex) + bottom / list.rowHeight);
        if (first > last)
            first = last = -1;
    }
    if (first >= 0) {
        NMLVCACHEHINT hint{};
        hint.iFrom = first;
        hint.iTo = last;
        notifyParent(list.window, hint, static_cast<int>(LVN_ODCACHEHINT));
    }
    if (IsWindow(list.window) && listViewOf(list.window) == &list) {
        NMLVCUSTOMDRAW draw{};
        draw.nmcd.hdc = dc;
        draw.nmcd.rc = client;
        draw.clrText = resolvedTextColour(list);
        draw.clrTextBk = resolve(list.textBackground, resolvedBackground(list));
        draw.dwItemType = LVCDI_ITEM;
        draw.clrFace = CLR_DEFAULT;
        LRESULT answer = customDraw(list, draw, CDDS_PREPAINT);
        SelectObject(dc, list.font);
        if (!(answer & CDRF_SKIPDEFAULT)) {
            for (int item = first; first >= 0 && item <= last; ++item)
                paintRow(list, dc, item, (answer & CDRF_NOTIFYITEMDRAW) != 0, update);
            if (list.extendedStyle & LVS_EX_GRIDLINES)
                paintGridLines(list, dc, client);
        }
        if (answer & CDRF_NOTIFYPOSTPAINT) {
            draw.nmcd.rc = client;
            customDraw(list, draw, CDDS_POSTPAINT);
        }
    }
    RestoreDC(dc, saved);
    EndPaint(list.window, &paint);
}

} // namespace platform::controls::listview
