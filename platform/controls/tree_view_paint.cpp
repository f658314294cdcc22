// Painting of the tree view as the version 6 control looks without a theme of its
// own: dotted lines, plus/minus boxes, the item's image (the selected image on the
// selected item) and the label, filled with the highlight colour when the control
// has the focus and light grey without it (TVS_SHOWSELALWAYS).
// What must hold: only rows meeting the paint area are drawn; a dot is set where
// the sum of its content coordinates is even, so lines join across rows and scrolling.
#include "controls/tree_view.h"

#include "controls/control_kit.h"

#include <algorithm>

namespace platform::controls::treeview {

namespace {

// Both marker values stand for "no colour chosen" and give the current system colour, looked up at
// each call.
COLORREF colourOr(COLORREF chosen, int systemIndex)
{
    return chosen == CLR_NONE || chosen == CLR_DEFAULT ? GetSysColor(systemIndex) : chosen;
}

// Dotted lines, set pixel by pixel inside the client area only.
struct LinePainter {
    HDC dc;
    COLORREF colour;
    std::int64_t originX; // content offset of client x = 0
    std::int64_t originY;
    RECT client;

    // Adding the origin turns client coordinates into content coordinates. A dot at x = 3, y = 5
    // has the sum 8; after scrolling right by 1 the same point is at x = 2 with originX 1, and the
    // sum is still 8.
    bool dot(int x, int y) const { return ((x + originX + y + originY) & 1) == 0; }

    // The bottom end is exclusive. Clipping before the loop matters for speed too, as saturated
    // coordinates could otherwise make it run over a huge range.
    void vertical(int x, int top, int bottom) const
    {
        if (x < client.left || x >= client.right)
            return;
        for (int y = std::max<int>(top, client.top); y < std::min<int>(bottom, client.bottom); ++y)
            if (dot(x, y))
                SetPixelV(dc, x, y, colour);
    }

    void horizontal(int y, int left, int right) const
    {
        if (y < client.top || y >= client.bottom)
            return;
        for (int x = std::max<int>(left, client.left); x < std::min<int>(right, client.right); ++x)
            if (dot(x, y))
                SetPixelV(dc, x, y, colour);
    }
};

// Middle of an indent column in client coordinates: column 1 with an indent of 19 and no scrolling
// gives 19 + 9 = 28. Lines and buttons both use it, so they stay centred on each other.
int columnCentre(const TreeView& view, int column)
{
    return saturatedCoordinate(static_cast<std::int64_t>(column) * view.indent + view.indent / 2 - view.scrollX);
}

// Draws the item's own branch in the column left of it, then the lines of its ancestors that pass
// through this row. Each row draws only its own piece, so any row can be repainted alone.
void drawLines(const TreeView& view, const LinePainter& lines, const Item& item, const RowGeometry& g, int rootColumns)
{
    const int bottom = g.top + view.itemHeight;
    const int centreY = g.top + view.itemHeight / 2;
    int column = item.depth + rootColumns - 1;
    if (column >= 0) {
        int centreX = columnCentre(view, column);
        lines.horizontal(centreY, centreX, g.levelLeft);
        // The very first top-level item gets no upper half, as nothing is above it to join. A
        // first child does get one, which leads up to its parent.
        if (item.previous != nullptr || item.parent != &view.root)
            lines.vertical(centreX, g.top, centreY);
        if (item.next != nullptr)
            lines.vertical(centreX, centreY, bottom);
    }
    // An ancestor's line crosses this row only if a sibling follows it further down. The last
    // child's line has already ended at its own row.
    for (const Item* ancestor = item.parent; ancestor != nullptr && ancestor != &view.root; ancestor = ancestor->parent) {
        int ancestorColumn = ancestor->depth + rootColumns - 1;
        if (ancestorColumn >= 0 && ancestor->next != nullptr)
            lines.vertical(columnCentre(view, ancestorColumn), g.top, bottom);
    }
}

// Has to come after drawLines, because the filled box covers the dotted lines that meet at its
// centre.
void drawButton(const TreeView& view, HDC dc, const Item& item, const RowGeometry& g, int rootColumns)
{
    int column = item.depth + rootColumns - 1;
    if (column < 0)
        return;
    const int centreX = columnCentre(view, column);
    const int centreY = g.top + view.itemHeight / 2;
    // The right and bottom edges are exclusive, so the box is 9 by 9 around the centre: a centre
    // of 28 covers 24 to 32.
    RECT box{centreX - 4, centreY - 4, centreX + 5, centreY + 5};
    fillSolid(dc, box, colourOr(view.backColour, COLOR_WINDOW));
    frameSolid(dc, box, RGB(145, 145, 145));
    COLORREF glyph = colourOr(view.textColour, COLOR_WINDOWTEXT);
    fillSolid(dc, RECT{centreX - 2, centreY, centreX + 3, centreY + 1}, glyph);
    // The bar drawn above is the minus sign; the upright one turns it into a plus for a collapsed
    // item.
    if (!isExpanded(item))
        fillSolid(dc, RECT{centreX, centreY - 2, centreX + 1, centreY + 3}, glyph);
}

void drawRow(TreeView& view, HDC dc, Item& item, const LinePainter& lines)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongW(view.window, GWL_STYLE));
    const int rootColumns = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS)) ? 1 : 0;
    RowGeometry g = rowGeometry(view, item);
    if (style & TVS_HASLINES)
        drawLines(view, lines, item, g, rootColumns);
    if ((style & TVS_HASBUTTONS) && hasChildren(item))
        drawButton(view, dc, item, g, rootColumns);

    const bool selected = (item.state & TVIS_SELECTED) != 0;
    const bool dropTarget = view.dropHighlight == &item;
    if (view.normalImages != nullptr) {
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(view.normalImages, &width, &height);
        // A negative index draws no image, but the icon's space stays empty because rowGeometry
        // reserves it for the whole list.
        int index = selected ? item.selectedImage : item.image;
        if (index >= 0)
            ImageList_Draw(view.normalImages, index, dc, g.iconLeft, g.top + (view.itemHeight - height) / 2,
                           ILD_TRANSPARENT);
    }

    // A copy is widened for full row selection, while g.label keeps its size for placing the text.
    // The fill still begins at the label, not at the left edge of the window.
    RECT label = g.label;
    if (style & TVS_FULLROWSELECT) {
        RECT client{};
        GetClientRect(view.window, &client);
        label.right = std::max(label.right, client.right);
    }
    COLORREF text = colourOr(view.textColour, COLOR_WINDOWTEXT);
    // A drop target is highlighted even without the focus. A selected item without the focus turns
    // grey only with TVS_SHOWSELALWAYS, and otherwise looks like any other row.
    if (dropTarget || (selected && view.focused)) {
        fillSolid(dc, label, GetSysColor(COLOR_HIGHLIGHT));
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (selected && (style & TVS_SHOWSELALWAYS)) {
        fillSolid(dc, label, GetSysColor(COLOR_BTNFACE));
        text = GetSysColor(COLOR_BTNTEXT);
    }
    SetTextColor(dc, text);
    {
        FontSelection bold(dc, (item.state & TVIS_BOLD) ? boldFontOf(view) : controlFont(view.font));
        // Takes off the padding that rowGeometry added on both sides, which leaves the measured
        // text width.
        RECT textRect{g.label.left + labelPadding, g.label.top, g.label.right - labelPadding, g.label.bottom};
        DrawTextW(dc, item.text.data(), static_cast<int>(item.text.size()), &textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_NOCLIP);
    }
    if (view.caret == &item && view.focused) {
        // DrawFocusRect depends on the DC's text and background colours, so they are set here
        // rather than left as the row's label needed them.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        DrawFocusRect(dc, &label);
    }
}

} // namespace

// Fills the area with the background first, which is why the tree's invalidations ask for no
// erasing. The row list is brought up to date before any row number is used.
void paint(TreeView& view, HDC dc, const RECT& area)
{
    ensureRows(view);
    DcState saved(dc, controlFont(view.font));
    fillSolid(dc, area, colourOr(view.backColour, COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    const int height = std::max(view.itemHeight, 1);
    const int rowCount = static_cast<int>(view.rows.size());
    // The area's bottom is exclusive, hence the - 1 below. With rows of 20, an area from 20 to 60
    // covers topRow + 1 to topRow + 2. In an empty tree last is -1 and the loop does not run.
    const int first = view.topRow + std::max(0, static_cast<int>(area.top)) / height;
    const int last = std::min(rowCount - 1, view.topRow + std::max(0, static_cast<int>(area.bottom) - 1) / height);
    RECT client{};
    GetClientRect(view.window, &client);
    // The origins tie the dots to the content: scrollX sideways, and the height of all rows above
    // topRow downwards.
    LinePainter lines{dc, colourOr(view.lineColour, COLOR_BTNSHADOW), view.scrollX,
                      static_cast<std::int64_t>(view.topRow) * height, client};
    for (int row = first; row <= last; ++row)
        drawRow(view, dc, *view.rows[static_cast<std::size_t>(row)], lines);
}

} // namespace platform::controls::treeview
