// SysListView32 in report mode with owner data: its message handlers, columns and
// registration. Serves LVM_INSERTCOLUMNW, LVM_DELETECOLUMN,
// LVM_GETCOLUMNW/LVM_SETCOLUMNW, LVM_GETCOLUMNWIDTH/LVM_SETCOLUMNWIDTH (pixels,
// LVSCW_AUTOSIZE, LVSCW_AUTOSIZE_USEHEADER), LVM_GETSTRINGWIDTHW, LVM_GETHEADER,
// LVM_SET/GETEXTENDEDLISTVIEWSTYLE, LVM_SET/GETITEMCOUNT, LVM_GETTOPINDEX,
// LVM_GETCOUNTPERPAGE, LVM_ENSUREVISIBLE, LVM_GETITEMRECT, LVM_GETSUBITEMRECT,
// LVM_HITTEST, LVM_SUBITEMHITTEST, LVM_GETNEXTITEM, LVM_SET/GETITEMSTATE, LVM_GETITEMW,
// LVM_SETITEMW (state only), LVM_GETITEMTEXTW, LVM_GETSELECTEDCOUNT, LVM_SET/GETSELECTIONMARK,
// LVM_REDRAWITEMS, LVM_UPDATE, LVM_SCROLL, the colour and image-list messages,
// WM_SETFONT/WM_GETFONT. The header's notifications go on to the parent unchanged, and
// HDN_ITEMCLICKW also becomes LVN_COLUMNCLICK (iItem -1, iSubItem the column).
// Call flow: WM_PAINT -> onPaint -> LVN_ODCACHEHINT(first, last) -> NM_CUSTOMDRAW stages ->
// LVN_GETDISPINFOW per visible cell (list_view_paint.cpp).
// What must hold: columns mirror the header items one for one; topIndex and scrollX stay
// inside what the scroll bars allow; no item text is kept.
#include "controls/list_view.h"

#include "controls/control_kit.h"
#include "controls/control_registration.h"
#include "controls/control_state.h"
#include "controls/header.h"
#include "controls/notify.h"
#include "windowsx.h"

#include <algorithm>
#include <climits>

namespace platform::controls::listview {

namespace {

// --- columns ------------------------------------------------------------------------------------

bool validColumn(const ListView& list, int column)
{
    // With no columns even index 0 fails here, so onGetItemRect and onGetItem, which also accept
    // column 0 of a list without columns, let it through before they ask.
    return column >= 0 && column < static_cast<int>(list.columns.size());
}

// Turns LVCFMT_* bits into HDF_* bits. The justification values are the same in both sets and pass
// unchanged; HDF_STRING is added every time so that the header draws the text. LVCFMT_RIGHT |
// LVCFMT_IMAGE (0x0801) becomes 0x4801. Bits not named here are dropped.
int headerFormat(int listFormat)
{
    int format = (listFormat & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    if (listFormat & LVCFMT_IMAGE)
        format |= HDF_IMAGE;
    if (listFormat & LVCFMT_BITMAP_ON_RIGHT)
        format |= HDF_BITMAP_ON_RIGHT;
    return format;
}

// Call this after list.columns has its new contents: the horizontal scroll range comes from the
// columns' widths, so it is worked out again before the repaint is asked for.
void columnsChanged(ListView& list)
{
    updateScrollBars(list);
    InvalidateRect(list.window, nullptr, TRUE);
}

// Reads a column's width back from its header item after the header changed it.
void refreshColumnWidth(ListView& list, int column)
{
    // The index can come from a header notification or be used after the parent has run code of
    // its own, so the column may be gone by now.
    if (!validColumn(list, column))
        return;
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    // The cached width is replaced only when the header answers, and it takes the header's figure
    // instead of the one that was asked for.
    if (SendMessageW(list.header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item)))
        list.columns[static_cast<size_t>(column)].width = item.cxy;
}

// Hands a column's change to its header item. The header tells its changes through
// this list to the parent, which may answer by deleting columns or destroying the list:
// false once the list is gone.
bool setHeaderItem(ListView& list, int column, HDITEMW& item)
{
    // The mask is empty when LVM_SETCOLUMNW changed only what the header does not hold, such as
    // iSubItem. The header then gets no message, but the list is still refreshed below.
    if (item.mask != 0)
        SendMessageW(list.header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    // SendMessageW returns only after the parent's handlers have run, so this test must come
    // before any further use of the header or the columns.
    if (list.destroyed)
        return false;
    refreshColumnWidth(list, column);
    columnsChanged(list);
    return true;
}

// Inserts the header item first and the mirrored Column second, so a refusal by the header leaves
// list.columns untouched. Returns the new column's index or -1. A position past the end appends:
// with 3 columns, a request for 10 gives 3.
LRESULT onInsertColumn(ListView& list, WPARAM wParam, const LVCOLUMNW* source)
{
    // WPARAM is unsigned; the step through INT_PTR brings back the sign, so that -1 is seen as
    // negative and refused.
    int requested = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (source == nullptr || requested < 0 || list.header == nullptr)
        return -1;
    int index = std::min(requested, static_cast<int>(list.columns.size()));
    // Fields whose mask bit is missing keep the defaults of Column: width 0, left-aligned, no
    // image.
    Column column;
    if (source->mask & LVCF_FMT)
        column.format = source->fmt;
    if (source->mask & LVCF_WIDTH)
        column.width = std::max(0, source->cx);
    // Without LVCF_SUBITEM the column takes its position after clamping, not the position that was
    // asked for.
    column.subItem = (source->mask & LVCF_SUBITEM) ? source->iSubItem : index;
    if (source->mask & LVCF_IMAGE)
        column.image = source->iImage;

    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_WIDTH;
    item.fmt = headerFormat(column.format);
    item.cxy = column.width;
    // Column has no field for the heading, so the text goes to the header item alone.
    if ((source->mask & LVCF_TEXT) && source->pszText != nullptr) {
        item.mask |= HDI_TEXT;
        item.pszText = source->pszText;
    }
    if (source->mask & LVCF_IMAGE) {
        item.mask |= HDI_IMAGE;
        item.iImage = column.image;
    }
    LRESULT inserted =
        SendMessageW(list.header, HDM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    if (inserted < 0)
        return -1;
    // The position is the one the header returned, which keeps both sequences in the same order.
    list.columns.insert(list.columns.begin() + inserted, column);
    columnsChanged(list);
    return inserted;
}

LRESULT onDeleteColumn(ListView& list, WPARAM wParam)
{
    int column = static_cast<int>(static_cast<INT_PTR>(wParam));
    // The header deletes its item first; if it refuses, the Column stays, and the two still match
    // one for one.
    if (!validColumn(list, column) || !SendMessageW(list.header, HDM_DELETEITEM, wParam, 0))
        return FALSE;
    list.columns.erase(list.columns.begin() + column);
    columnsChanged(list);
    return TRUE;
}

// The mask is input and says which fields to fill; fields that were not asked for keep the
// caller's values. Everything but the heading text is answered from the cached Column.
LRESULT onGetColumn(ListView& list, WPARAM wParam, LVCOLUMNW* target)
{
    int column = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (target == nullptr || !validColumn(list, column))
        return FALSE;
    const Column& source = list.columns[static_cast<size_t>(column)];
    if (target->mask & LVCF_FMT)
        target->fmt = source.format;
    if (target->mask & LVCF_WIDTH)
        target->cx = source.width;
    if (target->mask & LVCF_SUBITEM)
        target->iSubItem = source.subItem;
    if (target->mask & LVCF_IMAGE)
        target->iImage = source.image;
    // No separate display order is kept, so a column's order is its index.
    if (target->mask & LVCF_ORDER)
        target->iOrder = column;
    // A missing or zero-sized buffer only skips the text; the other fields are filled and the
    // answer is still TRUE.
    if ((target->mask & LVCF_TEXT) && target->pszText != nullptr && target->cchTextMax > 0)
        headingText(list, column, target->pszText, target->cchTextMax);
    return TRUE;
}

// Format, sub-item and image are written to the Column at once. The width is not: it goes to the
// header, and setHeaderItem reads back what the header made of it.
LRESULT onSetColumn(ListView& list, WPARAM wParam, const LVCOLUMNW* source)
{
    int column = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (source == nullptr || !validColumn(list, column))
        return FALSE;
    // This reference is used only before setHeaderItem. During that call the parent may delete
    // columns, which would leave the reference pointing at another column or at none.
    Column& target = list.columns[static_cast<size_t>(column)];
    HDITEMW item{};
    if (source->mask & LVCF_FMT) {
        target.format = source->fmt;
        item.mask |= HDI_FORMAT;
        item.fmt = headerFormat(source->fmt);
    }
    if (source->mask & LVCF_WIDTH) {
        item.mask |= HDI_WIDTH;
        item.cxy = std::max(0, source->cx);
    }
    if (source->mask & LVCF_SUBITEM)
        target.subItem = source->iSubItem;
    if (source->mask & LVCF_IMAGE) {
        target.image = source->iImage;
        item.mask |= HDI_IMAGE;
        item.iImage = source->iImage;
    }
    if ((source->mask & LVCF_TEXT) && source->pszText != nullptr) {
        item.mask |= HDI_TEXT;
        item.pszText = source->pszText;
    }
    // FALSE at this point means that the list was destroyed while the header passed on the change.
    return setHeaderItem(list, column, item) ? TRUE : FALSE;
}

// The width that shows a column's heading whole: its text, the margins and, when the
// header draws an image for it, the image and its gap.
int headingWidth(ListView& list, int column)
{
    // A heading longer than 1023 units is measured by its first 1023. The array starts zeroed and
    // headingText leaves room for a terminator, so the scan below ends inside it.
    std::array<WCHAR, 1024> text{};
    headingText(list, column, text.data(), static_cast<int>(text.size()));
    int length = 0;
    while (text[static_cast<size_t>(length)] != 0)
        ++length;
    // Text 50 pixels wide needs 50 + 12 = 62; a 16-pixel image makes it 62 + 16 + 6 = 84. With no
    // text there is no gap, so the same image needs 12 + 16 = 28.
    int width = saturatedSum(stringWidth(list, text.data(), length), 2 * headerTextMargin);
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list.header, HDM_GETIMAGELIST, HDSIL_NORMAL, 0));
    HDITEMW item{};
    item.mask = HDI_IMAGE;
    SendMessageW(list.header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    int imageWidth = 0;
    int imageHeight = 0;
    // Both I_IMAGENONE and I_IMAGECALLBACK are negative, so an item with either of them gets no
    // room for an image.
    if (images != nullptr && item.iImage >= 0 && ImageList_GetIconSize(images, &imageWidth, &imageHeight))
        width = saturatedSum(width, saturatedSum(imageWidth, length > 0 ? headerImageGap : 0));
    return width;
}

// The width that shows the widest text of the column's visible cells.
int contentWidth(ListView& list, int column)
{
    // Stays 0 when the list has no items, and the result is then just the two margins, 12 pixels.
    int widest = 0;
    // The row after the last whole one is included because part of it may show. With 100 items,
    // topIndex 10 and 20 rows per page, rows 10 to 30 are measured. When no whole row fits, the
    // top row and the next one still count.
    int last = std::min(list.itemCount - 1, list.topIndex + std::max(1, rowsPerPage(list)));
    // Every text request runs the parent's code, which may destroy the list, so the flag is tested
    // before each row.
    for (int item = list.topIndex; item <= last && !list.destroyed; ++item) {
        int length = 0;
        const WCHAR* text = requestCellText(list, item, column, &length);
        // The text must be measured before the next request, because all requests share
        // list.cellText.
        widest = std::max(widest, stringWidth(list, text, length));
    }
    return saturatedSum(widest, 2 * cellTextMargin);
}

// The low word is read as a signed 16-bit number: 0xFFFF is -1 (LVSCW_AUTOSIZE) and 0xFFFE is -2
// (LVSCW_AUTOSIZE_USEHEADER). Other negative values become 0, and the widest pixel width that can
// be asked for is 32767.
LRESULT onSetColumnWidth(ListView& list, WPARAM wParam, LPARAM lParam)
{
    int column = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (!validColumn(list, column))
        return FALSE;
    // The width travels in the low word, as ListView_SetColumnWidth packs it.
    int width = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    if (width == LVSCW_AUTOSIZE_USEHEADER) {
        width = headingWidth(list, column);
        // The last column also fills what the others leave free. In a client area 500 wide with
        // 380 taken by the others it gets at least 120, while a heading that needs 150 keeps its
        // 150.
        if (column == static_cast<int>(list.columns.size()) - 1) {
            int others = totalColumnWidth(list) - list.columns[static_cast<size_t>(column)].width;
            width = std::max<int>(width, saturatedDifference(clientRect(list).right, others));
        }
    } else if (width == LVSCW_AUTOSIZE) {
        width = contentWidth(list, column);
        // contentWidth asked the parent for texts; if that ended the list, the measured width is
        // dropped and no message goes to the header.
        if (list.destroyed)
            return FALSE;
    } else if (width < 0) {
        width = 0;
    }
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = width;
    return setHeaderItem(list, column, item) ? TRUE : FALSE;
}

// --- items ----------------------------------------------------------------------------------------

LRESULT onSetItemCount(ListView& list, WPARAM wParam)
{
    // The range is tested at pointer width, before narrowing, so a count above INT_MAX is refused
    // and not cut down to some other number.
    auto count = static_cast<INT_PTR>(wParam);
    if (count < 0 || count > INT_MAX)
        return FALSE;
    // The new count is set first because everything below is fitted to it: selection, focus and
    // mark must not name an item that no longer exists. Going from 100 items to 10, a focus on
    // item 9 stays and one on item 10 becomes -1.
    list.itemCount = static_cast<int>(count);
    list.selection.truncate(list.itemCount);
    if (list.focused >= list.itemCount)
        list.focused = -1;
    if (list.mark >= list.itemCount)
        list.mark = -1;
    updateScrollBars(list);
    InvalidateRect(list.window, nullptr, TRUE);
    return TRUE;
}

LRESULT onGetItemRect(ListView& list, WPARAM wParam, RECT* rect, bool subItem)
{
    int item = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (rect == nullptr || item < 0 || item >= list.itemCount)
        return FALSE;
    // The rectangle is input as well as output: left holds the LVIR_* portion and, for
    // LVM_GETSUBITEMRECT, top holds the column. Both are read before the result overwrites them.
    LONG portion = rect->left;
    int column = subItem ? rect->top : 0;
    if (column < 0 || (column > 0 && !validColumn(list, column)))
        return FALSE;
    RECT row = rowRect(list, item);
    bool fullRow = (list.extendedStyle & LVS_EX_FULLROWSELECT) != 0;
    // An item can be asked about before any column exists; its first cell is then an empty
    // rectangle at the row's left edge.
    RECT first = list.columns.empty() ? RECT{row.left, row.top, row.left, row.bottom} : cellRect(list, item, 0);
    switch (portion) {
    case LVIR_BOUNDS:
        *rect = column == 0 ? row : cellRect(list, item, column);
        return TRUE;
    // Item images are not drawn, so the icon portion has no width and lies at the left edge of the
    // cell.
    case LVIR_ICON:
        *rect = column == 0 ? RECT{first.left, first.top, first.left, first.bottom}
                            : RECT{cellRect(list, item, column).left, row.top, cellRect(list, item, column).left,
                                   row.bottom};
        return TRUE;
    case LVIR_LABEL:
        *rect = column == 0 ? first : cellRect(list, item, column);
        return TRUE;
    // For column 0 this is the area that shows as selected: the whole row with
    // LVS_EX_FULLROWSELECT, otherwise only the first cell.
    case LVIR_SELECTBOUNDS:
        *rect = column == 0 ? (fullRow ? row : first) : cellRect(list, item, column);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT onHitTest(ListView& list, LVHITTESTINFO* info, bool subItem)
{
    if (info == nullptr)
        return -1;
    LVHITTESTINFO hit = hitTest(list, info->pt);
    info->flags = hit.flags;
    info->iItem = hit.iItem;
    // LVM_SUBITEMHITTEST reports the hit in any column and sets iSubItem to -1 when there is no
    // item. LVM_HITTEST leaves the caller's iSubItem as it was.
    if (subItem)
        info->iSubItem = hit.iItem >= 0 ? hit.iSubItem : -1;
    else if (hit.iItem >= 0 && hit.iSubItem > 0 && !(list.extendedStyle & LVS_EX_FULLROWSELECT)) {
        // Without full-row selection only the first column's label is the item.
        info->flags = LVHT_NOWHERE;
        info->iItem = -1;
    }
    return info->iItem;
}

// Serves two messages. LVM_GETITEMTEXTW takes the item from wParam, ignores the mask and returns
// the length copied. LVM_GETITEMW takes the item from the structure, honours the mask and returns
// TRUE. Both return 0 on bad input.
LRESULT onGetItem(ListView& list, LVITEMW* item, bool textOnly, WPARAM wParam)
{
    if (item == nullptr)
        return textOnly ? 0 : FALSE;
    int index = textOnly ? static_cast<int>(static_cast<INT_PTR>(wParam)) : item->iItem;
    if (index < 0 || index >= list.itemCount || item->iSubItem < 0 ||
        (item->iSubItem > 0 && !validColumn(list, item->iSubItem)))
        return textOnly ? 0 : FALSE;
    if (!textOnly && (item->mask & LVIF_STATE))
        item->state = itemState(list, index, item->stateMask);
    int length = 0;
    if ((textOnly || (item->mask & LVIF_TEXT)) && item->pszText != nullptr && item->cchTextMax > 0) {
        const WCHAR* text = requestCellText(list, index, item->iSubItem, &length);
        // One unit is kept for the terminator: a text of 12 units in a buffer of 10 is cut to 9,
        // and 9 is the length returned.
        length = std::min(length, item->cchTextMax - 1);
        // The text lies in list.cellText, which the next request reuses, so the caller gets a
        // copy.
        std::copy_n(text, length, item->pszText);
        item->pszText[length] = 0;
    }
    return textOnly ? length : TRUE;
}

// --- header notifications ----------------------------------------------------------------------------

LRESULT forwardToParent(ListView& list, WPARAM wParam, NMHDR* header)
{
    HWND parent = GetParent(list.window);
    return parent != nullptr ? SendMessageW(parent, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(header)) : 0;
}

// The parent sees each header notification before the list acts on it, and its answer goes back to
// the header, so it can still refuse a change the header asks about beforehand. Whatever the list
// does afterwards does not alter that answer.
LRESULT onHeaderNotify(ListView& list, WPARAM wParam, NMHDR* header)
{
    if (header == nullptr || header->hwndFrom != list.header)
        return 0;
    // The wider structure is read only under the codes below that carry it; other notifications
    // may send no more than an NMHDR.
    auto* notification = reinterpret_cast<NMHEADERW*>(header);
    LRESULT answer = forwardToParent(list, wParam, header);
    if (list.destroyed)
        return answer;
    switch (header->code) {
    // This is how the cached width follows a divider dragged by the user, which does not pass
    // through setHeaderItem.
    case HDN_ITEMCHANGEDW:
        refreshColumnWidth(list, notification->iItem);
        columnsChanged(list);
        break;
    case HDN_ITEMCLICKW: {
        NMLISTVIEW click{};
        click.iItem = -1;
        click.iSubItem = notification->iItem;
        notifyParent(list.window, click, static_cast<int>(LVN_COLUMNCLICK));
        break;
    }
    case HDN_DIVIDERDBLCLICKW:
        // LVSCW_AUTOSIZE is -1; masked to 0xFFFF it fits the low word, and onSetColumnWidth turns
        // it back into -1.
        onSetColumnWidth(list, static_cast<WPARAM>(notification->iItem), MAKELPARAM(LVSCW_AUTOSIZE & 0xFFFF, 0));
        break;
    default:
        break;
    }
    return answer;
}

// --- creation ---------------------------------------------------------------------------------------------

void onCreate(ListView& list, const CREATESTRUCTW* create)
{
    DWORD style = create != nullptr ? static_cast<DWORD>(create->style) : 0;
    DWORD headerStyle = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
    if (!(style & LVS_NOSORTHEADER))
        headerStyle |= HDS_BUTTONS;
    // A list without headings still gets a header window, hidden, because the columns are
    // inserted, sized and named through its items.
    if (style & LVS_NOCOLUMNHEADER)
        headerStyle |= HDS_HIDDEN;
    else
        headerStyle |= WS_VISIBLE;
    // Created with no size; layoutHeader gives it its place once the metrics are known.
    list.header = CreateWindowExW(0, WC_HEADERW, nullptr, headerStyle, 0, 0, 0, 0, list.window, nullptr,
                                  create != nullptr ? create->hInstance : nullptr, nullptr);
    list.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (list.header != nullptr)
        SendMessageW(list.header, WM_SETFONT, reinterpret_cast<WPARAM>(list.font), FALSE);
    // The order matters: the font's metrics come first, the header is laid out from them, and the
    // scroll bars depend on the room left under the header.
    updateMetrics(list);
    layoutHeader(list);
    updateScrollBars(list);
}

// A null font means the default GUI font. The handle is only stored, so the sender must keep the
// font alive while the list uses it. The header gets the same font, which lets headingWidth
// measure headings with the list's own.
void onSetFont(ListView& list, WPARAM wParam, LPARAM lParam)
{
    list.font = wParam != 0 ? reinterpret_cast<HFONT>(wParam) : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (list.header != nullptr)
        SendMessageW(list.header, WM_SETFONT, reinterpret_cast<WPARAM>(list.font), lParam);
    updateMetrics(list);
    layoutHeader(list);
    updateScrollBars(list);
    // The low word of lParam only decides about repainting; metrics, header and scroll bars have
    // been updated either way.
    if (LOWORD(static_cast<DWORD_PTR>(lParam)))
        InvalidateRect(list.window, nullptr, TRUE);
}

// Gives reading and setting the same place to work on. Null stands for a kind the list does not
// keep, which both messages answer with 0.
HIMAGELIST* imageListSlot(ListView& list, WPARAM kind)
{
    switch (kind) {
    case LVSIL_NORMAL: return &list.normalImages;
    case LVSIL_SMALL: return &list.smallImages;
    case LVSIL_STATE: return &list.stateImages;
    default: return nullptr;
    }
}

COLORREF setColour(ListView& list, COLORREF& slot, LPARAM value)
{
    // CLR_DEFAULT is stored like any other value and is replaced by a real colour only when the
    // colour is read.
    slot = static_cast<COLORREF>(value);
    InvalidateRect(list.window, nullptr, TRUE);
    return TRUE;
}

// --- the window procedure --------------------------------------------------------------------------------

LRESULT onGetStringWidth(ListView& list, const WCHAR* text)
{
    // A null string counts as empty and is measured with length 0.
    int length = 0;
    while (text != nullptr && text[length] != 0)
        ++length;
    return stringWidth(list, text, length);
}

LRESULT onSetExtendedStyle(ListView& list, WPARAM wParam, DWORD style)
{
    DWORD previous = list.extendedStyle;
    // A wParam of 0 means that all bits are replaced; otherwise only the masked ones change. With
    // 0x21 set, mask 0x20 and style 0 leave 0x01, and 0x21 is returned.
    DWORD mask = wParam == 0 ? 0xFFFFFFFFU : static_cast<DWORD>(wParam);
    list.extendedStyle = (previous & ~mask) | (style & mask);
    if (list.extendedStyle != previous)
        InvalidateRect(list.window, nullptr, TRUE);
    return previous;
}

LRESULT onRedrawItems(ListView& list, WPARAM wParam, LPARAM lParam)
{
    int first = std::max(0, static_cast<int>(static_cast<INT_PTR>(wParam)));
    int last = std::min(list.itemCount - 1, static_cast<int>(lParam));
    // Clipping to the rows in view keeps the loop short for any range: for items 0 to 999999 with
    // topIndex 100 and 20 rows per page, only 100 to 120 are visited. The last of these may be
    // partly visible.
    int visibleLast = list.topIndex + rowsPerPage(list);
    for (int item = std::max(first, list.topIndex); item <= std::min(last, visibleLast); ++item)
        invalidateItem(list, item);
    return TRUE;
}

// LVM_SCROLL: dx pixels across, dy pixels down in whole rows (a part of a row counts as
// a row in its direction).
LRESULT onScrollBy(ListView& list, int dx, std::int64_t dy)
{
    if (dx != 0)
        scrollToX(list, saturatedSum(list.scrollX, dx));
    if (dy != 0) {
        // Division drops the remainder, so the height less one is added first, and upward moves
        // are worked out as positive numbers and negated. With rows of 19 pixels, 20 gives 38 / 19
        // = 2 rows and -1 gives -(19 / 19) = -1. The 64-bit dy lets even INT_MIN be negated.
        std::int64_t rows = dy > 0 ? (dy + list.rowHeight - 1) / list.rowHeight
                                   : -((-dy + list.rowHeight - 1) / list.rowHeight);
        scrollToTop(list, saturated(list.topIndex + rows));
    }
    return TRUE;
}

LRESULT onSetImageList(ListView& list, WPARAM kind, HIMAGELIST images)
{
    HIMAGELIST* slot = imageListSlot(list, kind);
    if (slot == nullptr)
        return 0;
    // The old list is handed back and not destroyed, so it remains the caller's to release. No
    // repaint is needed, since the images are not drawn.
    HIMAGELIST previous = *slot;
    *slot = images;
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT listMessage(ListView& list, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LVM_GETITEMCOUNT: return list.itemCount;
    case LVM_SETITEMCOUNT: return onSetItemCount(list, wParam);
    case LVM_INSERTCOLUMNW: return onInsertColumn(list, wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN: return onDeleteColumn(list, wParam);
    case LVM_GETCOLUMNW: return onGetColumn(list, wParam, reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNW: return onSetColumn(list, wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNWIDTH: {
        int column = static_cast<int>(static_cast<INT_PTR>(wParam));
        return validColumn(list, column) ? list.columns[static_cast<size_t>(column)].width : 0;
    }
    case LVM_SETCOLUMNWIDTH: return onSetColumnWidth(list, wParam, lParam);
    case LVM_GETSTRINGWIDTHW: return onGetStringWidth(list, reinterpret_cast<const WCHAR*>(lParam));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(list.header);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return onSetExtendedStyle(list, wParam, static_cast<DWORD>(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return list.extendedStyle;
    case LVM_GETTOPINDEX: return list.itemCount > 0 ? list.topIndex : 0;
    case LVM_GETCOUNTPERPAGE: return rowsPerPage(list);
    case LVM_ENSUREVISIBLE:
        return ensureVisible(list, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam != 0) ? TRUE : FALSE;
    case LVM_GETITEMRECT: return onGetItemRect(list, wParam, reinterpret_cast<RECT*>(lParam), false);
    case LVM_GETSUBITEMRECT: return onGetItemRect(list, wParam, reinterpret_cast<RECT*>(lParam), true);
    case LVM_HITTEST: return onHitTest(list, reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST: return onHitTest(list, reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_GETNEXTITEM:
        return nextItem(list, static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<UINT>(LOWORD(lParam)));
    // The item index comes from wParam and the structure's own mask is not looked at; only state
    // and stateMask count.
    case LVM_SETITEMSTATE: {
        auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (item == nullptr)
            return FALSE;
        return setItemState(list, static_cast<int>(static_cast<INT_PTR>(wParam)), item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
        return itemState(list, static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<UINT>(lParam));
    case LVM_GETITEMW: return onGetItem(list, reinterpret_cast<LVITEMW*>(lParam), false, 0);
    case LVM_GETITEMTEXTW: return onGetItem(list, reinterpret_cast<LVITEMW*>(lParam), true, wParam);
    case LVM_SETITEMW: {
        auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        // Text, images and the like belong to the parent, so a request naming anything besides the
        // state is refused whole, even if it also carries a state.
        if (item == nullptr || (item->mask & ~LVIF_STATE) != 0)
            return FALSE;
        return setItemState(list, item->iItem, item->state, item->stateMask);
    }
    case LVM_GETSELECTEDCOUNT: return static_cast<LRESULT>(list.selection.count());
    case LVM_GETSELECTIONMARK: return list.mark;
    case LVM_SETSELECTIONMARK: {
        int previous = list.mark;
        int mark = static_cast<int>(lParam);
        // A mark outside the list becomes -1: with 10 items, 9 is kept and 10 clears the mark.
        list.mark = mark >= -1 && mark < list.itemCount ? mark : -1;
        return previous;
    }
    case LVM_REDRAWITEMS: return onRedrawItems(list, wParam, lParam);
    case LVM_UPDATE:
        invalidateItem(list, static_cast<int>(static_cast<INT_PTR>(wParam)));
        return TRUE;
    case LVM_SCROLL: return onScrollBy(list, static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
    case LVM_GETBKCOLOR: return resolvedBackground(list);
    case LVM_SETBKCOLOR: return setColour(list, list.background, lParam);
    case LVM_GETTEXTCOLOR: return resolvedTextColour(list);
    case LVM_SETTEXTCOLOR: return setColour(list, list.textColour, lParam);
    case LVM_GETTEXTBKCOLOR:
        return list.textBackground == CLR_DEFAULT ? resolvedBackground(list) : list.textBackground;
    case LVM_SETTEXTBKCOLOR: return setColour(list, list.textBackground, lParam);
    case LVM_GETIMAGELIST: {
        HIMAGELIST* slot = imageListSlot(list, wParam);
        return slot != nullptr ? reinterpret_cast<LRESULT>(*slot) : 0;
    }
    case LVM_SETIMAGELIST: return onSetImageList(list, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    // A list view message that is not handled answers 0 and does not reach DefWindowProcW.
    default: return 0;
    }
}

LRESULT dispatch(ListView& list, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = list.window;
    // The 0x100 values from LVM_FIRST are the list view's own messages and are split off before
    // the window messages below.
    if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
        return listMessage(list, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        onCreate(list, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    // The header's width and both scroll ranges follow the client area, so they are worked out
    // again before the repaint.
    case WM_SIZE:
        layoutHeader(list);
        updateScrollBars(list);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_STYLECHANGED:
        layoutHeader(list);
        updateScrollBars(list);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        return onPaint(list, nullptr);
    case WM_PRINTCLIENT:
        return onPaint(list, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills every pixel
    case WM_SETFONT:
        onSetFont(list, wParam, lParam);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(list.font);
    case WM_NOTIFY: return onHeaderNotify(list, wParam, reinterpret_cast<NMHDR*>(lParam));
    case WM_VSCROLL:
    case WM_HSCROLL: return onScroll(list, message, wParam);
    case WM_MOUSEWHEEL:
        onMouseWheel(list, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        onButtonDown(list, message, wParam, pointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        onButtonUp(list, message, pointOf(lParam));
        return 0;
    case WM_KEYDOWN:
        onKeyDown(list, static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_SETFOCUS:
        onFocusChange(list, true);
        return 0;
    case WM_KILLFOCUS:
        onFocusChange(list, false);
        return 0;
    // Inside a dialog this makes the arrow keys and characters reach the list, where the dialog
    // manager would otherwise use them to move the focus or find a mnemonic.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK listViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return stateProcedure<ListView>(window, message, wParam, lParam, dispatch);
}

} // namespace
} // namespace platform::controls::listview

namespace platform::controls {

void registerListViewClass()
{
    // The header class has to exist before the first list view is created, because onCreate makes
    // a header window as its child.
    registerHeaderClass();
    registerControlClass({WC_LISTVIEWW, listview::listViewProcedure});
}

} // namespace platform::controls
