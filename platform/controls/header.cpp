// SysHeader32: a row of column headings. Serves HDM_INSERTITEMW, HDM_DELETEITEM,
// HDM_GETITEMW/HDM_SETITEMW (HDI_TEXT, HDI_WIDTH, HDI_FORMAT, HDI_IMAGE, HDI_LPARAM,
// HDI_BITMAP, HDI_ORDER), HDM_GETITEMCOUNT, HDM_GETITEMRECT, HDM_HITTEST, HDM_LAYOUT,
// HDM_SETIMAGELIST/HDM_GETIMAGELIST, HDM_ORDERTOINDEX, WM_SETFONT/WM_GETFONT; styles
// HDS_BUTTONS, HDS_HIDDEN, HDS_FULLDRAG, HDS_NOSIZING; notifies HDN_ITEMCLICKW,
// HDN_ITEMDBLCLICKW, HDN_DIVIDERDBLCLICKW, HDN_BEGINTRACKW/HDN_TRACKW/HDN_ENDTRACKW,
// HDN_ITEMCHANGINGW/HDN_ITEMCHANGEDW.
// What must hold: items lie side by side from x = 0 in index order, each as wide as its
// width (never negative); an item's image is drawn to the right of its text. A
// notification may delete items or destroy the header: after each one a handler stops
// once `destroyed` and checks again every index it holds.
// Call flow: headerProcedure -> dispatch -> on* handlers; WM_PAINT -> paint -> itemRect
// per item; WM_LBUTTONDOWN -> onButtonDown (divider: HDN_BEGINTRACKW, capture) ->
// WM_MOUSEMOVE -> HDN_TRACKW -> WM_LBUTTONUP -> endPointerAction -> HDN_ENDTRACKW or
// HDN_ITEMCLICKW.
#include "controls/control_kit.h"
#include "controls/control_registration.h"
#include "controls/control_state.h"
#include "controls/header.h"
#include "controls/notify.h"

#include "commctrl.h"
#include "windowsx.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::controls {
namespace {

// One column heading. The initial values are what an inserted item keeps for fields its mask
// leaves out, so an item inserted without HDI_WIDTH is zero wide and is not painted.
struct HeaderItem {
    std::u16string text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    int image = I_IMAGENONE; // index in the normal image list; I_IMAGENONE for none
    LPARAM lParam = 0;
    HBITMAP bitmap = nullptr; // kept for HDM_GETITEMW only
};

// Everything one header remembers between messages. `hot`, `pressed` and `tracked` are indices
// into `items`, with -1 for none, so code that inserts or erases items must think of them too.
struct Header {
    HWND window = nullptr;
    bool destroyed = false;
    std::vector<HeaderItem> items;
    HIMAGELIST images = nullptr; // not owned
    HFONT font = nullptr;        // not owned; null means DEFAULT_GUI_FONT
    int hot = -1;                // item under the pointer (HDS_BUTTONS)
    // True while a TME_LEAVE request is outstanding. Windows drops the request once it has sent
    // WM_MOUSELEAVE, so the flag is cleared there and the next hover asks again.
    bool trackingLeave = false;
    // A press on an item: it is drawn pressed while the pointer stays on it.
    int pressed = -1;
    // Decides the click as well as the look: a release while this is false sends no
    // HDN_ITEMCLICKW.
    bool pressedInside = false;
    // A divider drag: the item being resized and where the drag started.
    int tracked = -1;
    // The drag's width is worked out from these two fixed starting values on each move, not from
    // the previous move, so clamping at zero leaves no accumulated error.
    int trackStartX = 0;
    int trackStartWidth = 0;
    int trackWidth = 0;
};

constexpr COLORREF itemFace = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF hotFace = RGB(0xD9, 0xEB, 0xF9);
constexpr COLORREF pressedFace = RGB(0xBC, 0xDC, 0xF4);
constexpr COLORREF dividerColour = RGB(0xE5, 0xE5, 0xE5);

DWORD styleOf(const Header& header) { return static_cast<DWORD>(GetWindowLongW(header.window, GWL_STYLE)); }

// --- geometry ------------------------------------------------------------------------

// Widths reach INT_MAX through HDM_SETITEMW: positions saturate rather than overflow.
int itemLeft(const Header& header, int index)
{
    // Adds up the widths before `index`: with widths 100, 50 and 80, item 2 starts at 150. Item 0
    // starts at 0.
    int left = 0;
    for (int i = 0; i < index; ++i)
        left = saturatedSum(left, header.items[static_cast<size_t>(i)].width);
    return left;
}

// The item's full-height rectangle in client coordinates. `index` must be valid, as nothing is
// checked here; an item of width 0 gives an empty rectangle.
RECT itemRect(const Header& header, int index)
{
    RECT client{};
    GetClientRect(header.window, &client);
    int left = itemLeft(header, index);
    return RECT{left, 0, saturatedSum(left, header.items[static_cast<size_t>(index)].width), client.bottom};
}

// The height onLayout proposes for a visible header; it follows the current font, so a new font
// shows in the next HDM_LAYOUT answer.
int preferredHeight(const Header& header) { return fontMetrics(header.window, header.font).tmHeight + headerHeightPadding; }

// Either veto is enough: HDS_NOSIZING fixes all the dividers, HDF_FIXEDWIDTH only this item's.
// `index` must be valid.
bool resizable(const Header& header, int index)
{
    return (styleOf(header) & HDS_NOSIZING) == 0 &&
           (header.items[static_cast<size_t>(index)].format & HDF_FIXEDWIDTH) == 0;
}

// Which item the point falls on and whether it is on a divider. A divider belongs to
// the item on its left; of items whose dividers are in reach, the last wins, so that an
// item narrowed to nothing can still be widened again.
void hitTest(const Header& header, HDHITTESTINFO& info)
{
    RECT client{};
    GetClientRect(header.window, &client);
    info.iItem = -1;
    info.flags = 0;
    POINT point = info.pt;
    // A point outside the client area reports only its direction and leaves iItem at -1. This
    // happens in normal use, because a captured mouse sends moves from beyond the window.
    info.flags = outsideBits(client, point, {HHT_ABOVE, HHT_BELOW, HHT_TOLEFT, HHT_TORIGHT});
    if (info.flags != 0)
        return;
    int count = static_cast<int>(header.items.size());
    // 64 bits wide, so a few widths near INT_MAX can be summed exactly and compared with the point
    // without wrapping.
    std::int64_t right = 0;
    int divider = -1;
    // At the test `right` is still the left edge of item i, so the walk ends once no later divider
    // can be in reach. It goes on after a match: with widths 100, 0 and 80, a reach below 80 and x
    // = 100, items 0 and 1 both match and item 1 is kept.
    for (int i = 0; i < count && right - headerDividerReach <= point.x; ++i) {
        right += header.items[static_cast<size_t>(i)].width;
        if (point.x >= right - headerDividerReach && point.x <= right + headerDividerReach && resizable(header, i))
            divider = i;
    }
    // Dividers are settled before item bodies, since their reach overlaps the items on both sides.
    // The divider of an item that cannot be resized was not recorded, so such a point counts as
    // part of a body below.
    if (divider >= 0) {
        info.iItem = divider;
        info.flags = HHT_ONDIVIDER;
        return;
    }
    std::int64_t left = 0;
    for (int i = 0; i < count && left <= point.x; ++i) {
        int width = header.items[static_cast<size_t>(i)].width;
        // The left edge belongs to the item and the right edge to the next one, so neighbours
        // never both claim a point and an item of width 0 is never hit here.
        if (point.x >= left && point.x < left + width) {
            info.iItem = i;
            info.flags = HHT_ONHEADER;
            return;
        }
        left += width;
    }
    // Inside the client area but past the last item, or there are no items; iItem is still -1.
    info.flags = HHT_NOWHERE;
}

// --- painting --------------------------------------------------------------------------

void paintItem(const Header& header, HDC dc, int index, const RECT& rect)
{
    const HeaderItem& item = header.items[static_cast<size_t>(index)];
    COLORREF face = itemFace;
    // The pressed face needs the pointer on the item. The hot face is held back during any press
    // or drag, so no other item lights up while the pointer crosses it.
    if (index == header.pressed && header.pressedInside)
        face = pressedFace;
    else if (index == header.hot && header.pressed < 0 && header.tracked < 0)
        face = hotFace;
    fillSolid(dc, rect, face);
    // The divider takes the item's own last pixel column, so it adds nothing to the width. It is
    // painted over the face and has to come after it.
    RECT divider{rect.right - 1, rect.top, rect.right, rect.bottom};
    fillSolid(dc, divider, dividerColour);

    int imageWidth = 0;
    int imageHeight = 0;
    // The index comes unchecked from messages, so it is tested against the list here. I_IMAGENONE
    // is negative and drops out at the second test.
    bool hasImage = header.images != nullptr && item.image >= 0 &&
                    item.image < ImageList_GetImageCount(header.images) &&
                    ImageList_GetIconSize(header.images, &imageWidth, &imageHeight);
    RECT area{rect.left + headerTextMargin, rect.top, rect.right - headerTextMargin, rect.bottom - 1};
    // Too narrow for anything between the margins: the face and divider drawn above are all that
    // shows.
    if (area.right <= area.left)
        return;
    int textWidth = 0;
    if (!item.text.empty()) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, item.text.data(), static_cast<int>(item.text.size()), &extent);
        textWidth = extent.cx;
    }
    int available = area.right - area.left;
    // The image gets its room first and the text takes what is left. With 100 available and 20
    // reserved, a text of 120 is cut to 80; with 10 available, shownText is held at 0 instead of
    // going negative.
    int reserved = hasImage ? imageWidth + (textWidth > 0 ? headerImageGap : 0) : 0;
    int shownText = std::max(0, std::min(textWidth, available - reserved));
    int block = shownText + reserved;
    int start = area.left;
    // Text, gap and image are aligned as one block. With 100 available and a block of 60, centring
    // starts it 20 past area.left and right alignment 40 past. A block wider than the area starts
    // at area.left in each case.
    int justify = item.format & HDF_JUSTIFYMASK;
    if (justify == HDF_CENTER)
        start = area.left + std::max(0, (available - block) / 2);
    else if (justify == HDF_RIGHT)
        start = std::max(area.left, area.right - block);
    if (shownText > 0) {
        RECT textRect{start, area.top, start + shownText, area.bottom};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // The rectangle is exactly shownText wide, so the ellipsis appears only when the text was
        // cut above. DT_NOPREFIX keeps an ampersand in a heading as a plain character.
        DrawTextW(dc, item.text.data(), static_cast<int>(item.text.size()), &textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
    }
    if (hasImage) {
        int x = start + block - imageWidth;
        // The image ends where the block ends. In a narrow item that can lie beyond the area, and
        // the image is then left out rather than drawn over the divider or the next item.
        if (x + imageWidth <= rect.right - 1) {
            int y = area.top + (area.bottom - area.top - imageHeight) / 2;
            ImageList_Draw(header.images, item.image, dc, x, y, ILD_TRANSPARENT);
        }
    }
}

// Items from the left edge to the first one past the client area, then the space
// after the last item and the bottom line.
void paint(const Header& header, HDC dc, const RECT& area)
{
    RECT client{};
    GetClientRect(header.window, &client);
    DcState saved(dc, controlFont(header.font));
    int left = 0;
    // `left` is carried along instead of calling itemLeft for each item, which would add up the
    // earlier widths again every time.
    for (int i = 0; i < static_cast<int>(header.items.size()) && left < client.right; ++i) {
        RECT rect{left, client.top, saturatedSum(left, header.items[static_cast<size_t>(i)].width), client.bottom};
        left = rect.right;
        RECT visible{};
        // Empty items are skipped because their divider column, at right - 1, would fall inside
        // the item before. Items outside the update rectangle need no drawing.
        if (rect.right > rect.left && IntersectRect(&visible, &rect, &area))
            paintItem(header, dc, i, rect);
    }
    fillSolid(dc, RECT{left, client.top, client.right, client.bottom}, itemFace);
    // Drawn last, because the faces filled above reach down to client.bottom and would cover it.
    fillSolid(dc, RECT{client.left, client.bottom - 1, client.right, client.bottom}, dividerColour);
}

// Accepts -1 and indices that are no longer valid, so callers can pass `hot` or a remembered index
// without checking it first.
void invalidateItem(const Header& header, int index)
{
    if (index < 0 || index >= static_cast<int>(header.items.size()))
        return;
    RECT rect = itemRect(header, index);
    InvalidateRect(header.window, &rect, FALSE);
}

// --- notifications and item changes ------------------------------------------------------

LRESULT notifyItem(Header& header, UINT code, int index, int button, HDITEMW* item)
{
    // Returns the parent's answer. Callers treat nonzero as a refusal for HDN_ITEMCHANGINGW,
    // HDN_BEGINTRACKW and HDN_TRACKW, and ignore it for the rest. `item` is null for clicks, which
    // carry no item data.
    NMHEADERW notification{};
    notification.iItem = index;
    notification.iButton = button;
    notification.pitem = item;
    return notifyParent(header.window, notification, static_cast<int>(code));
}

// Applies the fields `change.mask` names to item `index`, asking the parent first.
bool applyItem(Header& header, int index, const HDITEMW& change)
{
    // The parent is shown a copy, so fields it rewrites there do not reach the item: what is
    // applied below comes from `change`.
    HDITEMW copy = change;
    if (notifyItem(header, HDN_ITEMCHANGINGW, index, 0, &copy) != 0 || header.destroyed)
        return false;
    if (index >= static_cast<int>(header.items.size()))
        return false; // the parent deleted it meanwhile
    // Taken only after the notification, since an insertion or deletion by the parent can move the
    // vector's storage and leave an earlier reference dangling.
    HeaderItem& item = header.items[static_cast<size_t>(index)];
    if (change.mask & HDI_TEXT) {
        // Callback text is not supported as such: the marker is not a real string pointer, so it
        // is caught before the copy and stored as empty text.
        if (change.pszText == nullptr || change.pszText == LPSTR_TEXTCALLBACKW)
            item.text.clear();
        else
            item.text = change.pszText;
    }
    if (change.mask & HDI_WIDTH)
        item.width = std::max(0, change.cxy);
    if (change.mask & HDI_FORMAT)
        item.format = change.fmt;
    if (change.mask & HDI_IMAGE)
        item.image = change.iImage;
    if (change.mask & HDI_LPARAM)
        item.lParam = change.lParam;
    if (change.mask & HDI_BITMAP)
        item.bitmap = change.hbm;
    // The whole header is repainted, because a new width shifts all the items to the right.
    InvalidateRect(header.window, nullptr, FALSE);
    copy = change;
    // `item` must not be used after this call, and true is returned even if the parent destroyed
    // the header here, so callers that go on must test `destroyed` themselves.
    notifyItem(header, HDN_ITEMCHANGEDW, index, 0, &copy);
    return true;
}

// Goes through applyItem, so the parent hears of a width set by dragging just as of one set by
// message, and can refuse it.
bool setItemWidth(Header& header, int index, int width)
{
    HDITEMW change{};
    change.mask = HDI_WIDTH;
    change.cxy = width;
    return applyItem(header, index, change);
}

// --- messages ---------------------------------------------------------------------------

LRESULT onInsertItem(Header& header, WPARAM wParam, const HDITEMW* source)
{
    if (source == nullptr)
        return -1;
    int count = static_cast<int>(header.items.size());
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    // Negative or too large positions append: with 3 items, -1 and 10 both become 3, while 1 stays
    // 1 and pushes the later items up.
    index = index < 0 ? count : std::min(index, count);
    HeaderItem item;
    if ((source->mask & HDI_TEXT) && source->pszText != nullptr && source->pszText != LPSTR_TEXTCALLBACKW)
        item.text = source->pszText;
    if (source->mask & HDI_WIDTH)
        item.width = std::max(0, source->cxy);
    if (source->mask & HDI_FORMAT)
        item.format = source->fmt;
    if (source->mask & HDI_IMAGE)
        item.image = source->iImage;
    if (source->mask & HDI_LPARAM)
        item.lParam = source->lParam;
    if (source->mask & HDI_BITMAP)
        item.bitmap = source->hbm;
    header.items.insert(header.items.begin() + index, std::move(item));
    // Indices from the insertion point on have shifted, so the old hot index may name another
    // item; the next mouse move finds it afresh.
    header.hot = -1;
    InvalidateRect(header.window, nullptr, FALSE);
    return index;
}

LRESULT onDeleteItem(Header& header, WPARAM wParam)
{
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (index < 0 || index >= static_cast<int>(header.items.size()))
        return FALSE;
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and that runs endPointerAction
    // without commit. The press or drag is thus cleared while its index still fits the items, so
    // this has to come before the erase.
    if (header.pressed >= 0 || header.tracked >= 0)
        ReleaseCapture();
    header.items.erase(header.items.begin() + index);
    header.hot = -1;
    InvalidateRect(header.window, nullptr, FALSE);
    return TRUE;
}

LRESULT onGetItem(const Header& header, WPARAM wParam, HDITEMW* target)
{
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (target == nullptr || index < 0 || index >= static_cast<int>(header.items.size()))
        return FALSE;
    const HeaderItem& item = header.items[static_cast<size_t>(index)];
    // Copies at most cchTextMax - 1 units and always terminates: a buffer of 4 receives "Nam" from
    // "Name". A null or zero-sized buffer is left alone, and the other fields are still answered.
    if ((target->mask & HDI_TEXT) && target->pszText != nullptr && target->cchTextMax > 0) {
        size_t units = std::min(item.text.size(), static_cast<size_t>(target->cchTextMax - 1));
        std::copy_n(item.text.data(), units, target->pszText);
        target->pszText[units] = 0;
    }
    if (target->mask & HDI_WIDTH)
        target->cxy = item.width;
    if (target->mask & HDI_FORMAT)
        target->fmt = item.format;
    if (target->mask & HDI_IMAGE)
        target->iImage = item.image;
    if (target->mask & HDI_LPARAM)
        target->lParam = item.lParam;
    if (target->mask & HDI_BITMAP)
        target->hbm = item.bitmap;
    // Items are shown in index order, so an item's order is its index; HDM_ORDERTOINDEX relies on
    // the same rule.
    if (target->mask & HDI_ORDER)
        target->iOrder = index;
    return TRUE;
}

// FALSE covers a null source, a bad index and a refusal by the parent alike.
LRESULT onSetItem(Header& header, WPARAM wParam, const HDITEMW* source)
{
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (source == nullptr || index < 0 || index >= static_cast<int>(header.items.size()))
        return FALSE;
    return applyItem(header, index, *source) ? TRUE : FALSE;
}

LRESULT onLayout(Header& header, HDLAYOUT* layout)
{
    if (layout == nullptr || layout->prc == nullptr || layout->pwpos == nullptr)
        return FALSE;
    RECT& area = *layout->prc;
    int height = (styleOf(header) & HDS_HIDDEN) ? 0 : preferredHeight(header);
    WINDOWPOS& position = *layout->pwpos;
    position = WINDOWPOS{};
    position.hwnd = header.window;
    position.hwndInsertAfter = nullptr;
    position.x = area.left;
    position.y = area.top;
    position.cx = std::max(0, saturatedDifference(area.right, area.left));
    position.cy = height;
    position.flags = SWP_NOZORDER | SWP_NOACTIVATE;
    area.top = saturatedSum(area.top, height);
    return TRUE;
}

// --- input ---------------------------------------------------------------------------------

void setHot(Header& header, int index)
{
    if (index == header.hot)
        return;
    // The old item is invalidated before `hot` is overwritten, the new one after, so both are
    // repainted; -1 on either side is harmless.
    invalidateItem(header, header.hot);
    header.hot = index;
    invalidateItem(header, header.hot);
}

void onMouseMove(Header& header, POINT point)
{
    if (header.tracked >= 0) {
        // A drag from x = 100 on an item 80 wide gives 50 at x = 70, and 0 rather than -10 at x =
        // 10.
        int width = std::max(0, saturated(static_cast<std::int64_t>(header.trackStartWidth) + point.x -
                                          header.trackStartX));
        // Vertical movement, or movement beyond the zero limit, changes nothing and sends nothing.
        if (width == header.trackWidth)
            return;
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = width;
        // A refusal skips this step only: trackWidth keeps the last accepted width and the drag
        // goes on. `tracked` is tested again because the parent may have ended the drag by
        // deleting an item or taking the capture.
        if (notifyItem(header, HDN_TRACKW, header.tracked, 0, &item) != 0 || header.destroyed || header.tracked < 0)
            return;
        header.trackWidth = width;
        // With HDS_FULLDRAG the item follows the pointer; without it the width waits in trackWidth
        // until the button is released.
        if (styleOf(header) & HDS_FULLDRAG)
            setItemWidth(header, header.tracked, width);
        return;
    }
    HDHITTESTINFO hit{};
    hit.pt = point;
    hitTest(header, hit);
    if (header.pressed >= 0) {
        // The divider zone does not count as the item, so sliding onto it lifts the pressed look,
        // and releasing there sends no click.
        bool inside = hit.iItem == header.pressed && (hit.flags & HHT_ONHEADER);
        if (inside != header.pressedInside) {
            header.pressedInside = inside;
            invalidateItem(header, header.pressed);
        }
        return;
    }
    if ((styleOf(header) & HDS_BUTTONS) == 0)
        return;
    setHot(header, (hit.flags & (HHT_ONHEADER | HHT_ONDIVIDER)) ? hit.iItem : -1);
    if (!header.trackingLeave) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, header.window, 0};
        // If the request fails the flag stays false and the next move tries again.
        header.trackingLeave = TrackMouseEvent(&track) != FALSE;
    }
}

void onButtonDown(Header& header, POINT point, bool doubleClick)
{
    HDHITTESTINFO hit{};
    hit.pt = point;
    hitTest(header, hit);
    if (hit.flags & HHT_ONDIVIDER) {
        // A double click on a divider is only reported and starts no drag, so the parent is free
        // to set a width of its own in reply.
        if (doubleClick) {
            notifyItem(header, HDN_DIVIDERDBLCLICKW, hit.iItem, 0, nullptr);
            return;
        }
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = header.items[static_cast<size_t>(hit.iItem)].width;
        if (notifyItem(header, HDN_BEGINTRACKW, hit.iItem, 0, &item) != 0 || header.destroyed)
            return;
        if (hit.iItem >= static_cast<int>(header.items.size()))
            return;
        header.tracked = hit.iItem;
        header.trackStartX = point.x;
        // Read again after HDN_BEGINTRACKW, since the parent may have changed the width while
        // handling it.
        header.trackStartWidth = header.items[static_cast<size_t>(hit.iItem)].width;
        header.trackWidth = header.trackStartWidth;
        // With the capture, moves and the release still arrive when the pointer leaves the header;
        // without it a drag could be left unfinished.
        SetCapture(header.window);
        // The drag is told from where it starts, before the pointer has moved.
        item.cxy = header.trackStartWidth;
        notifyItem(header, HDN_TRACKW, header.tracked, 0, &item);
        return;
    }
    if ((hit.flags & HHT_ONHEADER) == 0 || (styleOf(header) & HDS_BUTTONS) == 0)
        return;
    // A double click also goes on to become a press, so its release sends HDN_ITEMCLICKW after the
    // HDN_ITEMDBLCLICKW sent here.
    if (doubleClick)
        notifyItem(header, HDN_ITEMDBLCLICKW, hit.iItem, 0, nullptr);
    if (header.destroyed || hit.iItem >= static_cast<int>(header.items.size()))
        return;
    header.pressed = hit.iItem;
    header.pressedInside = true;
    invalidateItem(header, header.pressed);
    SetCapture(header.window);
}

// The header let the capture go at the end of its own drag or press (not when taken away).
void notifyReleasedCapture(Header& header)
{
    NMHDR released{};
    notifyParent(header.window, released, static_cast<int>(NM_RELEASEDCAPTURE));
}

// Ends a drag or a press; `commit` is false when capture was taken away.
void endPointerAction(Header& header, bool commit)
{
    if (header.tracked >= 0) {
        int index = header.tracked;
        int width = header.trackWidth;
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED comes back into this function and
        // must find nothing left to end. The press below follows the same order.
        header.tracked = -1;
        if (GetCapture() == header.window)
            ReleaseCapture();
        if (!commit || index >= static_cast<int>(header.items.size()))
            return;
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = width;
        notifyItem(header, HDN_ENDTRACKW, index, 0, &item);
        // Applies the width when it was not applied during the drag. With HDS_FULLDRAG it normally
        // matches already, and the parent is spared a second pair of change notifications.
        if (!header.destroyed && index < static_cast<int>(header.items.size()) &&
            header.items[static_cast<size_t>(index)].width != width)
            setItemWidth(header, index, width);
        if (!header.destroyed)
            notifyReleasedCapture(header);
        return;
    }
    if (header.pressed >= 0) {
        int index = header.pressed;
        bool inside = header.pressedInside;
        header.pressed = -1;
        header.pressedInside = false;
        invalidateItem(header, index);
        if (GetCapture() == header.window)
            ReleaseCapture();
        // `inside` was saved before the reset above. An action ended by losing the capture sends
        // neither the click nor NM_RELEASEDCAPTURE.
        if (commit && inside && index < static_cast<int>(header.items.size()))
            notifyItem(header, HDN_ITEMCLICKW, index, 0, nullptr);
        if (commit && !header.destroyed)
            notifyReleasedCapture(header);
    }
}

// WM_SETCURSOR carries no position, so the pointer is looked up and converted to client
// coordinates. False leaves the cursor to DefWindowProcW, which also covers dividers that cannot
// be resized.
bool onSetCursor(Header& header)
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(header.window, &point);
    HDHITTESTINFO hit{};
    hit.pt = point;
    hitTest(header, hit);
    if (header.tracked < 0 && (hit.flags & HHT_ONDIVIDER) == 0)
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
    return true;
}

// Uses the same hitTest as the mouse handlers, so a caller gets the answer a click at that point
// would act on; -1 means no item.
LRESULT onHitTestMessage(Header& header, HDHITTESTINFO* info)
{
    if (info == nullptr)
        return -1;
    hitTest(header, *info);
    return info->iItem;
}

LRESULT onGetItemRect(const Header& header, WPARAM wParam, RECT* rect)
{
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (rect == nullptr || index < 0 || index >= static_cast<int>(header.items.size()))
        return FALSE;
    *rect = itemRect(header, index);
    return TRUE;
}

// The previous list goes back to the caller, who still owns it; the header frees neither. Any kind
// but HDSIL_NORMAL is ignored and answers 0.
LRESULT onSetImageList(Header& header, WPARAM which, HIMAGELIST images)
{
    if (which != HDSIL_NORMAL)
        return 0;
    HIMAGELIST previous = header.images;
    header.images = images;
    InvalidateRect(header.window, nullptr, FALSE);
    return reinterpret_cast<LRESULT>(previous);
}

// --- window procedure --------------------------------------------------------------------------

LRESULT dispatch(Header& header, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = header.window;
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return paintOrPrint(window, message == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wParam) : nullptr,
                            [&](HDC dc, const RECT& area) { paint(header, dc, area); });
    // Claims the background is erased: paint covers the whole client area itself, and erasing
    // first would only flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        header.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(header.font);
    case WM_MOUSEMOVE:
        onMouseMove(header, pointOf(lParam));
        return 0;
    case WM_MOUSELEAVE:
        header.trackingLeave = false;
        setHot(header, -1);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        onButtonDown(header, pointOf(lParam), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_LBUTTONUP:
        endPointerAction(header, true);
        return 0;
    case WM_CAPTURECHANGED:
        // The lParam names the window gaining the capture. If it is this header nothing was lost,
        // and the press or drag must go on.
        if (reinterpret_cast<HWND>(lParam) != window)
            endPointerAction(header, false);
        return 0;
    case WM_SETCURSOR:
        // Only the header's own client area gets the sizing cursor; child windows and non-client
        // parts take the default handling.
        if (reinterpret_cast<HWND>(wParam) == window && LOWORD(lParam) == HTCLIENT && onSetCursor(header))
            return TRUE;
        return DefWindowProcW(window, message, wParam, lParam);
    case HDM_GETITEMCOUNT:
        return static_cast<LRESULT>(header.items.size());
    case HDM_INSERTITEMW:
        return onInsertItem(header, wParam, reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_DELETEITEM:
        return onDeleteItem(header, wParam);
    case HDM_GETITEMW:
        return onGetItem(header, wParam, reinterpret_cast<HDITEMW*>(lParam));
    case HDM_SETITEMW:
        return onSetItem(header, wParam, reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_LAYOUT:
        return onLayout(header, reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST:
        return onHitTestMessage(header, reinterpret_cast<HDHITTESTINFO*>(lParam));
    case HDM_GETITEMRECT:
        return onGetItemRect(header, wParam, reinterpret_cast<RECT*>(lParam));
    case HDM_SETIMAGELIST:
        return onSetImageList(header, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case HDM_GETIMAGELIST:
        return wParam == HDSIL_NORMAL ? reinterpret_cast<LRESULT>(header.images) : 0;
    case HDM_ORDERTOINDEX:
        return static_cast<LRESULT>(wParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK headerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No hooks are passed: the defaults in Header suffice at creation, and the font, image list
    // and bitmaps are not the header's to free.
    return stateProcedure<Header>(window, message, wParam, lParam, dispatch);
}

} // namespace

// Relies on the default CS_DBLCLKS style, without which WM_LBUTTONDBLCLK would never arrive and
// both double-click notifications would be lost.
void registerHeaderClass() { registerControlClass({WC_HEADERW, headerProcedure}); }

} // namespace platform::controls
