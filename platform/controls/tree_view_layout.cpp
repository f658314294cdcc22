// The tree view's geometry: metrics from the font and image list, the visible rows,
// each row's parts (indent columns, icon, label), hit-testing, scrolling and the
// standard scroll bars. Rows are `itemHeight` tall and start at `topRow`; x is
// shifted left by `scrollX`.
// What must hold: `rows` never holds an item that left the tree (invalidateRows
// clears it before any item is freed); item heights are even unless TVS_NONEVENHEIGHT,
// so the dotted lines keep their phase from row to row. Rows times the item height and
// levels times the indent (TVM_SETINDENT takes any int) are reckoned in 64 bits and
// handed on as saturated coordinates.
#include "controls/tree_view.h"

#include "controls/control_kit.h"

#include <algorithm>

namespace platform::controls::treeview {

namespace {

// This is the floor for the indent that updateMetrics picks. Images 16 wide give max(19, 16 + 3) =
// 19, while images 32 wide push it up to 35.
constexpr int defaultIndent = 19;
constexpr int iconGap = 1;      // between the line stub and the icon, and the icon and the label

DWORD styleOf(const TreeView& view) { return static_cast<DWORD>(GetWindowLongW(view.window, GWL_STYLE)); }

// Top-level items get one column of their own for lines and buttons only if TVS_LINESATROOT comes
// with lines or buttons; alone it changes nothing. The painting code works out the same value for
// itself, so both expressions must change together or the lines will miss the columns used for
// hit-testing.
int rootColumns(const TreeView& view)
{
    DWORD style = styleOf(view);
    return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS)) ? 1 : 0;
}

RECT clientOf(const TreeView& view)
{
    RECT client{};
    GetClientRect(view.window, &client);
    return client;
}

// Without an image list both sizes stay 0. Callers take a width of 0 to mean that rows have no
// icon, and then leave out the gap before it.
void imageSize(const TreeView& view, int& width, int& height)
{
    width = height = 0;
    if (view.normalImages != nullptr)
        ImageList_GetIconSize(view.normalImages, &width, &height);
}

// One DC with the tree's font for measuring many labels; each label is measured once.
class Measurer {
public:
    explicit Measurer(TreeView& view) : view(view), measuring(view.window, view.font) {}

    // A negative textWidth means the label has not been measured. The cached width is returned
    // otherwise, so a change of text, font or bold state takes effect only once the field is
    // negative again.
    int width(Item& item)
    {
        if (item.textWidth >= 0)
            return item.textWidth;
        // The font is chosen by the same test that drawRow uses, so the label rectangle fits the
        // text as it will be drawn.
        FontSelection font(measuring.dc(), (item.state & TVIS_BOLD) ? boldFontOf(view) : controlFont(view.font));
        item.textWidth = measuring.textWidth(item.text.data(), static_cast<int>(item.text.size()));
        return item.textWidth;
    }

private:
    TreeView& view;
    MeasuringDC measuring;
};

// Walks depth first, parent before children, so the list runs from top to bottom as shown.
// Children of a collapsed item are not visited and keep the row number they had, which is -1 after
// invalidateRows.
void appendRows(TreeView& view, Item& parent)
{
    for (Item* child = parent.firstChild; child != nullptr; child = child->next) {
        // The size before push_back is the index of the slot about to be filled, so rows[item.row]
        // is the item itself.
        child->row = static_cast<int>(view.rows.size());
        view.rows.push_back(child);
        if (isExpanded(*child))
            appendRows(view, *child);
    }
}

// Content x where the item's own parts begin, right of its indent columns. Depth 2 with a root
// column and an indent of 19 gives 3 * 19 = 57. The cast comes before the multiplication so that a
// huge indent cannot overflow.
std::int64_t levelLeftUnscrolled(const TreeView& view, const Item& item)
{
    return static_cast<std::int64_t>(item.depth + rootColumns(view)) * view.indent;
}

// Adds up the same gaps, icon width and padding as rowGeometry, but without the scroll offset. The
// two must agree, or the horizontal scroll range would end before or after the widest label. Level
// 57, a 16 wide icon and text 40 wide give 57 + 17 + 1 + 40 = 115, plus the padding on both sides.
std::int64_t labelRightUnscrolled(TreeView& view, Item& item, Measurer& measurer)
{
    int width = 0;
    int height = 0;
    imageSize(view, width, height);
    std::int64_t iconRight = levelLeftUnscrolled(view, item) + (width > 0 ? iconGap + width : 0);
    return iconRight + iconGap + measurer.width(item) + 2 * labelPadding;
}

} // namespace

// The bold font is derived from the control's font on first use and kept. A later change of
// view.font is not noticed here: the old bold font is returned until view.boldFont is null again.
HFONT boldFontOf(TreeView& view)
{
    if (view.boldFont == nullptr) {
        LOGFONTW font{};
        GetObjectW(controlFont(view.font), sizeof font, &font);
        font.lfWeight = FW_BOLD;
        view.boldFont = CreateFontIndirectW(&font);
    }
    return view.boldFont;
}

// Recomputes what depends on the font and the images. A height or indent marked as set explicitly
// is left alone.
void updateMetrics(TreeView& view)
{
    view.fontHeight = fontMetrics(view.window, view.font).tmHeight;

    int width = 0;
    int height = 0;
    imageSize(view, width, height);
    if (!view.itemHeightSet) {
        // A font 16 high with images 16 high gives max(19, 18) = 19, which the mask below rounds
        // up to 20. Even heights pass through that step unchanged.
        int itemHeight = std::max(view.fontHeight + 3, height + 2);
        if (!(styleOf(view) & TVS_NONEVENHEIGHT))
            itemHeight = (itemHeight + 1) & ~1;
        view.itemHeight = std::max(itemHeight, 2);
    }
    if (!view.indentSet)
        view.indent = std::max(defaultIndent, width + 3);
}

// Builds the row list on demand, and the content width along with it, so readers of rows, row
// numbers or contentWidth call this first. Only listed rows count towards the width; a long label
// under a collapsed item does not widen the scroll range.
void ensureRows(TreeView& view)
{
    if (view.rowsValid)
        return;
    view.rows.clear();
    appendRows(view, view.root);
    std::int64_t widest = 0;
    if (!view.rows.empty()) {
        Measurer measurer(view);
        for (Item* item : view.rows)
            widest = std::max(widest, labelRightUnscrolled(view, *item, measurer));
    }
    view.contentWidth = saturatedCoordinate(widest);
    view.rowsValid = true;
}

// Writes through each listed pointer, so it has to run while those items still exist. The -1 tells
// ensureVisible and invalidateItem that an item has no row at present.
void invalidateRows(TreeView& view)
{
    for (Item* item : view.rows)
        item->row = -1;
    view.rows.clear();
    view.rowsValid = false;
}

// Counts whole rows only: a client area 110 high with rows of 20 gives 5, not 6. The minimum of 1
// keeps paging moving in a window lower than one row.
int visibleRowCount(const TreeView& view)
{
    RECT client = clientOf(view);
    return std::max(1, static_cast<int>(client.bottom) / std::max(view.itemHeight, 1));
}

int textWidthOf(TreeView& view, Item& item)
{
    Measurer measurer(view);
    return measurer.width(item);
}

// Gives client coordinates, and relies on item.row and view.topRow being current, so the rows must
// be valid. Row 5 with topRow 3 and a height of 20 has its top at 40. Sums stay in 64 bits and are
// saturated only when stored, so one clipped edge does not distort the next.
RowGeometry rowGeometry(TreeView& view, Item& item)
{
    int width = 0;
    int height = 0;
    imageSize(view, width, height);
    std::int64_t top = static_cast<std::int64_t>(item.row - view.topRow) * view.itemHeight;
    std::int64_t levelLeft = levelLeftUnscrolled(view, item) - view.scrollX;
    // Without images iconLeft equals iconRight. The icon range is then empty and hitTest cannot
    // report TVHT_ONITEMICON.
    std::int64_t iconLeft = levelLeft + (width > 0 ? iconGap : 0);
    std::int64_t labelLeft = iconLeft + width + iconGap;
    RowGeometry g;
    g.top = saturatedCoordinate(top);
    g.levelLeft = saturatedCoordinate(levelLeft);
    g.iconLeft = saturatedCoordinate(iconLeft);
    g.iconRight = saturatedCoordinate(iconLeft + width);
    g.label.left = saturatedCoordinate(labelLeft);
    g.label.right = saturatedCoordinate(labelLeft + textWidthOf(view, item) + 2 * labelPadding);
    g.label.top = g.top;
    g.label.bottom = saturatedCoordinate(top + view.itemHeight);
    return g;
}

// The whole indent column just left of the item's parts counts as the button, not only the small
// box drawn in it. Only x is tested; the caller has already picked the row.
bool buttonHit(TreeView& view, Item& item, POINT point)
{
    if (!(styleOf(view) & TVS_HASBUTTONS) || !hasChildren(item))
        return false;
    // A top-level item without a root column gets -1 here: it has no column that could hold a
    // button.
    int column = item.depth + rootColumns(view) - 1;
    if (column < 0)
        return false;
    std::int64_t left = static_cast<std::int64_t>(column) * view.indent - view.scrollX;
    return point.x >= left && point.x < left + view.indent;
}

// Compares x with the row's edges from left to right, so each test can rely on the earlier ones
// having failed. The space right of the label still reports the item, with TVHT_ONITEMRIGHT.
UINT hitTest(TreeView& view, POINT point, Item** hit)
{
    *hit = nullptr;
    UINT flags = outsideBits(clientOf(view), point, {TVHT_ABOVE, TVHT_BELOW, TVHT_TOLEFT, TVHT_TORIGHT});
    if (flags != 0)
        return flags;
    ensureRows(view);
    // Points outside the client area have already returned, so y is not negative here. With topRow
    // 3 and a height of 20, y = 45 falls on row 3 + 2 = 5.
    std::size_t row = static_cast<std::size_t>(view.topRow + point.y / std::max(view.itemHeight, 1));
    if (row >= view.rows.size())
        return TVHT_NOWHERE;
    Item& item = *view.rows[row];
    *hit = &item;
    RowGeometry g = rowGeometry(view, item);
    if (point.x < g.iconLeft)
        return buttonHit(view, item, point) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    if (point.x < g.iconRight)
        return TVHT_ONITEMICON;
    if (point.x < g.label.right)
        return TVHT_ONITEMLABEL;
    return TVHT_ONITEMRIGHT;
}

// Brings both positions back into range after the rows, the content width or the client area have
// changed.
void clampScroll(TreeView& view)
{
    ensureRows(view);
    // The last page stays full: 30 rows with 5 visible allow a topRow of up to 25. Fewer rows than
    // fit give 0.
    int lastTop = std::max(0, static_cast<int>(view.rows.size()) - visibleRowCount(view));
    view.topRow = std::clamp(view.topRow, 0, lastTop);
    int lastX = std::max(0, view.contentWidth - static_cast<int>(clientOf(view).right));
    if (styleOf(view) & TVS_NOHSCROLL)
        lastX = 0;
    view.scrollX = std::clamp(view.scrollX, 0, lastX);
}

// Setting a bar can resize the client area and so lead back here while the call is still running;
// updatingScrollBars stops that nested call. Nothing is done while redraw is off, so the bars need
// another call once it is on again.
void updateScrollBars(TreeView& view)
{
    if (view.updatingScrollBars || view.destroyed || !view.redraw)
        return;
    DWORD style = styleOf(view);
    if (style & TVS_NOSCROLL)
        return;
    view.updatingScrollBars = true;
    // Showing one bar narrows the client area, which may call for the other.
    for (int pass = 0; pass < 3; ++pass) {
        clampScroll(view);
        RECT before = clientOf(view);
        int rows = static_cast<int>(view.rows.size());
        // A range of 0 to 0 with a page of 1 leaves nothing to scroll, which makes Windows hide
        // the bar.
        SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 1, 0, 0};
        if (rows > visibleRowCount(view)) {
            // nMax is inclusive. The furthest position Windows allows is nMax - nPage + 1, so 30
            // rows with a page of 5 give 29 - 5 + 1 = 25, the same limit as in clampScroll.
            vertical.nMax = rows - 1;
            vertical.nPage = static_cast<UINT>(visibleRowCount(view));
            vertical.nPos = view.topRow;
        }
        SetScrollInfo(view.window, SB_VERT, &vertical, TRUE);
        if (!(style & TVS_NOHSCROLL)) {
            // Read again because the vertical bar may just have appeared or gone, changing the
            // width.
            RECT client = clientOf(view);
            SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 1, 0, 0};
            if (view.contentWidth > client.right) {
                horizontal.nMax = view.contentWidth - 1;
                horizontal.nPage = static_cast<UINT>(std::max<LONG>(client.right, 1));
                horizontal.nPos = view.scrollX;
            }
            SetScrollInfo(view.window, SB_HORZ, &horizontal, TRUE);
        }
        RECT after = clientOf(view);
        // An unchanged client area means the bars have settled. The limit of three passes ends the
        // loop if they keep changing each other.
        if (view.destroyed || EqualRect(&before, &after))
            break;
    }
    view.updatingScrollBars = false;
}

namespace {

// Moves one scroll position (topRow or scrollX) as far towards `target` as it may go.
void scrollTo(TreeView& view, int& position, int target, int bar)
{
    int previous = position;
    // position is a reference to topRow or scrollX inside the view, so clampScroll corrects this
    // very value. Callers may therefore pass targets that are out of range.
    position = target;
    clampScroll(view);
    if (position == previous)
        return;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(view.window, bar, &info, TRUE);
    invalidateAll(view);
}

} // namespace

void scrollToRow(TreeView& view, int topRow) { scrollTo(view, view.topRow, topRow, SB_VERT); }

void scrollToX(TreeView& view, int x) { scrollTo(view, view.scrollX, x, SB_HORZ); }

// Opens the collapsed ancestors, then scrolls down or up, then sideways. Handles are kept across
// expandItem instead of pointers, and are looked up again afterwards, so an item that vanished
// meanwhile is noticed.
void ensureVisible(TreeView& view, Item* item)
{
    HTREEITEM handle = item->handle;
    std::vector<HTREEITEM> ancestors;
    for (Item* parent = item->parent; parent != nullptr && parent != &view.root; parent = parent->parent)
        if (!isExpanded(*parent))
            ancestors.push_back(parent->handle);
    // The list was gathered from the nearest parent upwards, so walking it backwards expands the
    // outermost ancestor first.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        if (Item* parent = findItem(view, *it))
            expandItem(view, parent, TVE_EXPAND, false);
        if (view.destroyed)
            return;
    }
    if ((item = findItem(view, handle)) == nullptr)
        return;
    ensureRows(view);
    // The item still has no row if one of its ancestors stayed collapsed.
    if (item->row < 0)
        return;
    // Scrolls no further than needed. With 5 visible rows, an item on row 12 below the view gets
    // topRow 12 - 5 + 1 = 8 and becomes the last whole row.
    int visible = visibleRowCount(view);
    if (item->row < view.topRow)
        scrollToRow(view, item->row);
    else if (item->row >= view.topRow + visible)
        scrollToRow(view, item->row - visible + 1);
    RowGeometry g = rowGeometry(view, *item);
    // The shift to the right is capped at iconLeft, so a label wider than the window shows its
    // start. With a right edge of 250, a width of 200 and iconLeft 30, the view moves by 30 and
    // not by 50.
    LONG width = clientOf(view).right;
    if (g.label.right > width)
        scrollToX(view, view.scrollX + std::min<int>(g.label.right - width, g.iconLeft));
    else if (g.iconLeft < 0)
        scrollToX(view, view.scrollX + g.iconLeft);
}

void invalidateItem(TreeView& view, const Item* item)
{
    if (item == nullptr || !view.redraw || view.destroyed)
        return;
    // With a stale row list the item's position is unknown, so the whole window is repainted.
    if (!view.rowsValid) {
        invalidateAll(view);
        return;
    }
    if (item->row < 0)
        return;
    RECT client = clientOf(view);
    std::int64_t top = static_cast<std::int64_t>(item->row - view.topRow) * view.itemHeight;
    // Besides saving work, this keeps top within a row's height of the client area, so the
    // narrowing to LONG below loses nothing.
    if (top >= client.bottom || top + view.itemHeight <= 0)
        return;
    RECT rect{0, static_cast<LONG>(top), client.right, static_cast<LONG>(top + view.itemHeight)};
    InvalidateRect(view.window, &rect, FALSE);
}

void invalidateAll(TreeView& view)
{
    if (view.redraw && !view.destroyed)
        InvalidateRect(view.window, nullptr, FALSE);
}

// Turns a scroll bar request into a target and leaves the limits to scrollTo. Vertical targets
// count rows; horizontal ones count pixels, with one indent as the line step.
LRESULT onScroll(TreeView& view, int bar, WORD request)
{
    ensureRows(view);
    // The thumb position is taken from nTrackPos because the one in the scroll message has only 16
    // bits.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(view.window, bar, &info);
    if (bar == SB_VERT) {
        int page = visibleRowCount(view);
        int target = view.topRow;
        switch (request) {
        case SB_LINEUP: target -= 1; break;
        case SB_LINEDOWN: target += 1; break;
        case SB_PAGEUP: target -= page; break;
        case SB_PAGEDOWN: target += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: target = info.nTrackPos; break;
        case SB_TOP: target = 0; break;
        case SB_BOTTOM: target = static_cast<int>(view.rows.size()); break;
        default: return 0;
        }
        scrollToRow(view, target);
    } else {
        int page = std::max<int>(clientOf(view).right, 1);
        int target = view.scrollX;
        switch (request) {
        case SB_LINELEFT: target = saturatedDifference(target, view.indent); break;
        case SB_LINERIGHT: target = saturatedSum(target, view.indent); break;
        case SB_PAGELEFT: target -= page; break;
        case SB_PAGERIGHT: target = saturatedSum(target, page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: target = info.nTrackPos; break;
        case SB_LEFT: target = 0; break;
        case SB_RIGHT: target = view.contentWidth; break;
        default: return 0;
        }
        scrollToX(view, target);
    }
    return 0;
}

// Collects small deltas until they make a whole notch. With a WHEEL_DELTA of 120, three deltas of
// 50 add up to 150: one notch is scrolled and 30 is kept. Division rounds towards zero, so the
// remainder keeps its sign when turning the other way.
LRESULT onWheel(TreeView& view, int delta, bool horizontal)
{
    view.wheelRemainder += delta;
    int notches = view.wheelRemainder / WHEEL_DELTA;
    view.wheelRemainder -= notches * WHEEL_DELTA;
    if (notches == 0)
        return 0;
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // The setting for scrolling a page at a time is a huge number (WHEEL_PAGESCROLL), so large
    // values mean one page. The 3 set above holds if the query fails.
    std::int64_t step = lines > 1000 ? visibleRowCount(view) : static_cast<int>(lines);
    // A positive delta means right for the horizontal wheel but up for the vertical one, hence the
    // plus here and the minus below.
    if (horizontal)
        scrollToX(view, saturated(view.scrollX + notches * step * view.indent));
    else
        scrollToRow(view, saturated(view.topRow - notches * step));
    return 0;
}

} // namespace platform::controls::treeview
