// SysTreeView32: a tree of items with text, images and lParam, expanded and
// collapsed by the user or by TVM_EXPAND, one caret item (the selection).
// Serves TVM_INSERTITEMW, TVM_DELETEITEM, TVM_GETITEMW/TVM_SETITEMW, TVM_GETNEXTITEM,
// TVM_EXPAND, TVM_SELECTITEM, TVM_HITTEST, TVM_GETITEMRECT, TVM_ENSUREVISIBLE, the
// image list, colour, indent and height messages, WM_SETFONT; notifies TVN_SELCHANGINGW/
// TVN_SELCHANGEDW, TVN_ITEMEXPANDINGW/TVN_ITEMEXPANDEDW, TVN_DELETEITEMW, TVN_KEYDOWN,
// NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RETURN, NM_SETFOCUS, NM_KILLFOCUS, NM_SETCURSOR.
// What must hold: a notification may re-enter the control or destroy it, so every
// handler re-finds its items by handle after each one and stops once `destroyed`;
// the state lives until the last handler running for the window returns.
// Call flow: treeViewProcedure -> dispatch -> one on* handler per message family ->
// tree_view_items.cpp (items, caret, expansion), tree_view_layout.cpp (rows, hit-tests,
// scrolling), tree_view_paint.cpp, tree_view_input.cpp (mouse and keyboard).
#include "controls/tree_view.h"

#include "controls/control_kit.h"
#include "controls/control_registration.h"
#include "controls/control_state.h"
#include "controls/notify.h"
#include "windowsx.h"

#include <algorithm>
#include <cstring>

namespace platform::controls::treeview {

namespace {

// --- messages -----------------------------------------------------------------------

LRESULT onDeleteItem(TreeView& view, HTREEITEM handle)
{
    // A null handle and TVI_ROOT both mean the whole tree, so this case reports TRUE even when
    // there is nothing to delete, while any other handle that is not found gives FALSE.
    if (handle == nullptr || handle == TVI_ROOT) {
        deleteAllItems(view);
        return TRUE;
    }
    Item* item = findItem(view, handle);
    if (item == nullptr)
        return FALSE;
    deleteSubtrees(view, {item->handle});
    return TRUE;
}

// Only the fields named in `mask` are written, and the rest of the caller's structure stays as it
// was. `hItem` is an input and must name a live item.
LRESULT onGetItem(TreeView& view, TVITEMW* out)
{
    if (out == nullptr)
        return FALSE;
    Item* item = findItem(view, out->hItem);
    if (item == nullptr)
        return FALSE;
    if ((out->mask & TVIF_TEXT) && out->pszText != nullptr && !isTextCallback(out->pszText) && out->cchTextMax > 0) {
        // One place in the buffer is kept for the terminator, so long text is cut rather than
        // refused. With 10 characters of text and cchTextMax 5, 4 are copied and the zero goes to
        // index 4; with cchTextMax 1 only the zero is written. The check for a positive cchTextMax
        // above keeps the subtraction from wrapping to a huge size.
        std::size_t count = std::min(item->text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
        std::memcpy(out->pszText, item->text.data(), count * sizeof(WCHAR));
        out->pszText[count] = 0;
    }
    if (out->mask & TVIF_IMAGE)
        out->iImage = item->image;
    if (out->mask & TVIF_SELECTEDIMAGE)
        out->iSelectedImage = item->selectedImage;
    if (out->mask & TVIF_PARAM)
        out->lParam = item->lParam;
    if (out->mask & TVIF_STATE) {
        // The drop highlight and the focus are not read from the item's state but derived here
        // from the view's pointers, so moving either one needs no update of the items. The result
        // is then cut down to the bits asked for in stateMask.
        UINT state = item->state;
        if (view.dropHighlight == item)
            state |= TVIS_DROPHILITED;
        if (view.caret == item && view.focused)
            state |= TVIS_FOCUSED;
        out->state = state & out->stateMask;
    }
    // Real children win over the number the owner supplied. An item without any reports that
    // number if one was given with TVIF_CHILDREN, which lets an owner announce children it has not
    // inserted yet; otherwise it reports 0.
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = item->firstChild != nullptr ? 1 : (item->childrenGiven ? item->children : 0);
    return TRUE;
}

LRESULT onSetItem(TreeView& view, const TVITEMW* fields)
{
    if (fields == nullptr)
        return FALSE;
    Item* item = findItem(view, fields->hItem);
    if (item == nullptr)
        return FALSE;
    applyItemFields(view, *item, *fields);
    // Text can change the widest row, and state can carry TVIS_EXPANDED and so change which items
    // have rows. Image, lParam and child count affect neither, so the row list stays valid for
    // them.
    if (fields->mask & (TVIF_TEXT | TVIF_STATE))
        invalidateRows(view);
    updateScrollBars(view);
    invalidateAll(view);
    return TRUE;
}

// The work is split over two switches: the first answers the codes that need no starting item, the
// second those that move from one. An unknown handle therefore still gets an answer for TVGN_ROOT
// or TVGN_CARET, but 0 for TVGN_NEXT.
LRESULT onGetNextItem(TreeView& view, UINT code, HTREEITEM handle)
{
    Item* item = (handle == nullptr || handle == TVI_ROOT) ? nullptr : findItem(view, handle);
    // Callers receive handles, not Item pointers, and a missing item becomes 0.
    auto result = [](const Item* found) { return reinterpret_cast<LRESULT>(found != nullptr ? found->handle : nullptr); };
    switch (code) {
    case TVGN_ROOT:
        return result(view.root.firstChild);
    case TVGN_CARET:
        return result(view.caret);
    case TVGN_DROPHILITE:
        return result(view.dropHighlight);
    case TVGN_FIRSTVISIBLE:
        ensureRows(view);
        // The bounds check covers an empty tree, where topRow is 0 and there is no row 0 to
        // return.
        return result(view.topRow < static_cast<int>(view.rows.size()) ? view.rows[static_cast<std::size_t>(view.topRow)]
                                                                      : nullptr);
    case TVGN_LASTVISIBLE:
        ensureRows(view);
        // This is the last item in expanded order, which may lie below the bottom edge of the
        // window.
        return result(view.rows.empty() ? nullptr : view.rows.back());
    case TVGN_CHILD:
        if (handle == nullptr || handle == TVI_ROOT)
            return result(view.root.firstChild);
        return result(item != nullptr ? item->firstChild : nullptr);
    default:
        break;
    }
    if (item == nullptr)
        return 0;
    switch (code) {
    case TVGN_NEXT:
        return result(item->next);
    case TVGN_PREVIOUS:
        return result(item->previous);
    case TVGN_PARENT:
        // The hidden root must not leak out as a parent, so a top-level item answers null.
        return result(item->parent != &view.root ? item->parent : nullptr);
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        ensureRows(view);
        // An item under a collapsed ancestor has no row and hence no visible neighbours. The row
        // number can only be trusted after ensureRows.
        if (item->row < 0)
            return 0;
        // Neighbours are one index apart in `rows`, whatever their depth: from row 3 the next is 4
        // and the previous is 2. From row 0 the previous would be -1, which the range check turns
        // into 0.
        int row = item->row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
        if (row < 0 || row >= static_cast<int>(view.rows.size()))
            return 0;
        return result(view.rows[static_cast<std::size_t>(row)]);
    }
    default:
        return 0;
    }
}

LRESULT onSelectItem(TreeView& view, UINT code, HTREEITEM handle)
{
    // A null handle is a valid request that clears the caret or the drop highlight, so only a
    // non-null handle that cannot be found is an error.
    Item* item = handle != nullptr ? findItem(view, handle) : nullptr;
    if (handle != nullptr && item == nullptr)
        return FALSE;
    // TVSI_NOSINGLEEXPAND is a modifier bit combined with the code; unless it is masked off, none
    // of the cases would match.
    switch (code & ~TVSI_NOSINGLEEXPAND) {
    case TVGN_CARET:
        // TVC_UNKNOWN tells the owner that the change came from neither the mouse nor the
        // keyboard.
        return selectCaret(view, item, TVC_UNKNOWN) ? TRUE : FALSE;
    case TVGN_DROPHILITE:
        // Both the old and the new target need repainting, and the old one has to be invalidated
        // before its pointer is overwritten.
        invalidateItem(view, view.dropHighlight);
        view.dropHighlight = item;
        invalidateItem(view, item);
        return TRUE;
    case TVGN_FIRSTVISIBLE:
        if (item == nullptr)
            return FALSE;
        // Expanding the ancestors comes first because a hidden item has row -1 and could not be
        // scrolled to. That expansion can notify the owner, hence the check that follows, and it
        // makes the row list stale, hence ensureRows before `row` is read.
        ensureVisible(view, item);
        if (view.destroyed || findItem(view, handle) == nullptr)
            return FALSE;
        ensureRows(view);
        scrollToRow(view, item->row);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT onGetItemRect(TreeView& view, BOOL textOnly, RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    HTREEITEM handle = nullptr;
    // TVM_GETITEMRECT passes the item handle in the first bytes of the same RECT that receives the
    // answer, so it must be read before anything is written. On 64-bit builds it spans `left` and
    // `top`; memcpy avoids reading a pointer through a RECT that may only be aligned for 4-byte
    // members.
    std::memcpy(&handle, rect, sizeof handle);
    Item* item = findItem(view, handle);
    if (item == nullptr)
        return FALSE;
    ensureRows(view);
    // Only items hidden by a collapsed ancestor fail here. A row scrolled out of the window still
    // gets a rectangle, with coordinates outside the client area.
    if (item->row < 0)
        return FALSE;
    RowGeometry geometry = rowGeometry(view, *item);
    if (textOnly) {
        *rect = geometry.label;
    } else {
        // Without textOnly the rectangle spans the full client width: a row with top 40 and height
        // 20 in a client area 200 wide gives 0, 40, 200, 60.
        RECT client{};
        GetClientRect(view.window, &client);
        *rect = RECT{0, geometry.top, client.right, geometry.top + view.itemHeight};
    }
    return TRUE;
}

// After a change of metrics (images, indent, styles): rows, scroll bars and pixels anew.
void relayout(TreeView& view)
{
    // Metrics go first, since row widths depend on the indent, and the scroll bars follow the row
    // reset because they depend on the row count and content width.
    updateMetrics(view);
    invalidateRows(view);
    updateScrollBars(view);
    invalidateAll(view);
}

LRESULT onSetImageList(TreeView& view, WPARAM which, HIMAGELIST list)
{
    HIMAGELIST previous = nullptr;
    // Only the normal list takes up room in a row and so needs a new layout; the state list is
    // merely stored. Neither list is destroyed here: the previous one is handed back to the
    // caller, who still owns it.
    if (which == TVSIL_NORMAL) {
        previous = view.normalImages;
        view.normalImages = list;
        relayout(view);
    } else if (which == TVSIL_STATE) {
        previous = view.stateImages;
        view.stateImages = list;
    }
    return reinterpret_cast<LRESULT>(previous);
}

void setFont(TreeView& view, HFONT font, bool redraw)
{
    view.font = font;
    // The bold font is derived from the old font, so it is dropped here and boldFontOf makes a new
    // one when next needed. `font` itself belongs to the caller and is not deleted.
    if (view.boldFont != nullptr) {
        DeleteObject(view.boldFont);
        view.boldFont = nullptr;
    }
    // Cached label widths were measured with the old font; -1 makes each item be measured again,
    // otherwise labels, hit-tests and the content width would keep the old sizes.
    for (auto& entry : view.items)
        entry.second->textWidth = -1;
    updateMetrics(view);
    invalidateRows(view);
    updateScrollBars(view);
    if (redraw)
        invalidateAll(view);
}

LRESULT onFocusChange(TreeView& view, bool focused)
{
    // The flag is set before the caret is invalidated, so the repaint shows the new focus state.
    // The notification comes last because the owner may destroy the control in it, and `view` is
    // not used afterwards.
    view.focused = focused;
    invalidateItem(view, view.caret);
    NMHDR header{};
    notify(view, header, focused ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

LRESULT onPaint(TreeView& view, HDC given)
{
    // `given` is null for WM_PAINT and the caller's DC for WM_PRINTCLIENT, so screen and print
    // output share one paint routine.
    return paintOrPrint(view.window, given, [&](HDC dc, const RECT& area) { paint(view, dc, area); });
}

LRESULT onCreate(TreeView& view)
{
    // A stock font needs no cleanup and gives updateMetrics something to measure until a
    // WM_SETFONT arrives.
    view.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    updateMetrics(view);
    return 0;
}

LRESULT onExpand(TreeView& view, UINT action, HTREEITEM handle)
{
    Item* item = findItem(view, handle);
    // The final false marks the request as coming from a message and not from the user, which
    // decides when expandItem notifies.
    return item != nullptr && expandItem(view, item, action, false) ? TRUE : FALSE;
}

LRESULT onHitTestMessage(TreeView& view, TVHITTESTINFO* info)
{
    if (info == nullptr)
        return 0;
    Item* hit = nullptr;
    info->flags = hitTest(view, info->pt, &hit);
    info->hItem = hit != nullptr ? hit->handle : nullptr;
    return reinterpret_cast<LRESULT>(info->hItem);
}

LRESULT onEnsureVisible(TreeView& view, HTREEITEM handle)
{
    Item* item = findItem(view, handle);
    if (item == nullptr)
        return FALSE;
    // Expanding ancestors can run owner code that deletes the item, so `item` is not touched after
    // this call.
    ensureVisible(view, item);
    return TRUE;
}

LRESULT onSetIndent(TreeView& view, WPARAM indent)
{
    view.indent = static_cast<int>(indent);
    // Marks the indent as chosen by the caller, as opposed to one worked out by updateMetrics.
    view.indentSet = true;
    relayout(view);
    return 0;
}

LRESULT onSetItemHeight(TreeView& view, WPARAM wParam)
{
    LRESULT previous = view.itemHeight;
    // The cast to SHORT keeps the sign: a low word of 0xFFFF becomes -1. Zero and negative heights
    // clear itemHeightSet, which hands the height back to updateMetrics.
    int height = static_cast<SHORT>(LOWORD(wParam));
    view.itemHeightSet = height > 0;
    if (height > 0) {
        // Heights are rounded down to even unless the style allows odd ones: 21 becomes 20. A
        // height of 1 would become 0, so the lower bound of 1 keeps it usable as a divisor and a
        // row step.
        if (!(GetWindowLongW(view.window, GWL_STYLE) & TVS_NONEVENHEIGHT))
            height &= ~1;
        view.itemHeight = std::max(height, 1);
    }
    updateMetrics(view);
    // A new height changes how many rows fit, so the scroll position is brought into range before
    // the scroll bars show it. The row list itself does not depend on the height and stays valid.
    clampScroll(view);
    updateScrollBars(view);
    invalidateAll(view);
    return previous;
}

// `slot` refers to one of the view's own colour fields, which lets the three colour messages share
// this code.
LRESULT onSetColour(TreeView& view, COLORREF& slot, LPARAM colour)
{
    COLORREF previous = slot;
    slot = static_cast<COLORREF>(colour);
    invalidateAll(view);
    // Going through LONG sign-extends the value, so CLR_NONE (0xFFFFFFFF) returns as -1 on 64-bit
    // builds too, which is what a caller comparing with -1 expects. The getters in dispatch
    // convert in the same way.
    return static_cast<LRESULT>(static_cast<LONG>(previous));
}

LRESULT onSortChildren(TreeView& view, BOOL recurse, LPARAM parentHandle)
{
    Item* parent = (parentHandle == 0 || reinterpret_cast<HTREEITEM>(parentHandle) == TVI_ROOT)
                       ? &view.root
                       : findItem(view, reinterpret_cast<HTREEITEM>(parentHandle));
    if (parent == nullptr)
        return FALSE;
    sortChildren(view, *parent, recurse != 0);
    // Sorting changes the order of the rows but not their number or widths, so the scroll bars are
    // left alone.
    invalidateRows(view);
    invalidateAll(view);
    return TRUE;
}

LRESULT onGetSearchString(TreeView& view, LPWSTR buffer)
{
    // A null buffer asks for the length only. The returned length excludes the terminator, so the
    // caller's buffer must hold one character more: 4 typed characters need room for 5.
    if (buffer != nullptr) {
        std::memcpy(buffer, view.search.data(), view.search.size() * sizeof(WCHAR));
        buffer[view.search.size()] = 0;
    }
    return static_cast<LRESULT>(view.search.size());
}

LRESULT onSetRedraw(TreeView& view, WPARAM wParam, LPARAM lParam)
{
    view.redraw = wParam != 0;
    // Turning redraw back on brings the scroll bars and pixels up to date with changes made while
    // it was off.
    if (view.redraw) {
        updateScrollBars(view);
        invalidateAll(view);
    }
    return DefWindowProcW(view.window, WM_SETREDRAW, wParam, lParam);
}

LRESULT onSize(TreeView& view)
{
    // A taller window fits more rows, so the old position may lie past the new end: with 20 rows
    // and 5 fitting, the top row can be 15, but once 10 fit it can be at most 10.
    clampScroll(view);
    updateScrollBars(view);
    invalidateAll(view);
    return 0;
}

LRESULT dispatch(TreeView& view, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return onCreate(view);
    case WM_DESTROY:
        // The window handle is still valid during WM_DESTROY, so the owner can receive its delete
        // notifications and free what it keeps in lParam.
        deleteAllItems(view);
        return 0;
    case TVM_INSERTITEMW: {
        auto* insert = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
        return insert != nullptr ? reinterpret_cast<LRESULT>(insertItem(view, *insert)) : 0;
    }
    case TVM_DELETEITEM:
        return onDeleteItem(view, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETITEMW:
        return onGetItem(view, reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW:
        return onSetItem(view, reinterpret_cast<const TVITEMW*>(lParam));
    case TVM_GETNEXTITEM:
        return onGetNextItem(view, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND:
        return onExpand(view, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
    case TVM_SELECTITEM:
        return onSelectItem(view, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
    case TVM_HITTEST:
        return onHitTestMessage(view, reinterpret_cast<TVHITTESTINFO*>(lParam));
    case TVM_GETITEMRECT:
        return onGetItemRect(view, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    case TVM_ENSUREVISIBLE:
        return onEnsureVisible(view, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(view.items.size());
    case TVM_GETVISIBLECOUNT:
        return visibleRowCount(view);
    case TVM_SETIMAGELIST:
        return onSetImageList(view, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_NORMAL  ? view.normalImages
                                         : wParam == TVSIL_STATE ? view.stateImages
                                                                 : nullptr);
    case TVM_GETINDENT:
        return view.indent;
    case TVM_SETINDENT:
        return onSetIndent(view, wParam);
    case TVM_GETITEMHEIGHT:
        return view.itemHeight;
    case TVM_SETITEMHEIGHT:
        return onSetItemHeight(view, wParam);
    case TVM_GETBKCOLOR:
        return static_cast<LRESULT>(static_cast<LONG>(view.backColour));
    case TVM_SETBKCOLOR:
        return onSetColour(view, view.backColour, lParam);
    case TVM_SETTEXTCOLOR:
        return onSetColour(view, view.textColour, lParam);
    case TVM_SETLINECOLOR:
        return onSetColour(view, view.lineColour, lParam);
    case TVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(static_cast<LONG>(view.textColour));
    case TVM_GETLINECOLOR:
        return static_cast<LRESULT>(static_cast<LONG>(view.lineColour));
    case TVM_GETITEMSTATE: {
        Item* item = findItem(view, reinterpret_cast<HTREEITEM>(wParam));
        return item != nullptr ? static_cast<LRESULT>(item->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_SORTCHILDREN:
        return onSortChildren(view, static_cast<BOOL>(wParam), lParam);
    case TVM_GETISEARCHSTRINGW:
        return onGetSearchString(view, reinterpret_cast<LPWSTR>(lParam));
    case WM_SETFONT:
        setFont(view, reinterpret_cast<HFONT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(view.font);
    case WM_SETREDRAW:
        return onSetRedraw(view, wParam, lParam);
    case WM_STYLECHANGED:
        // Styles can affect item height and the room left of a label, so everything measured is
        // worked out again.
        relayout(view);
        return 0;
    case WM_SIZE:
        return onSize(view);
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills every pixel
    case WM_PAINT:
        return onPaint(view, nullptr);
    case WM_PRINTCLIENT:
        return onPaint(view, reinterpret_cast<HDC>(wParam));
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return onFocusChange(view, message == WM_SETFOCUS);
    case WM_GETDLGCODE:
        // Inside a dialog this makes arrow keys and characters reach the control instead of moving
        // the focus or acting as shortcuts. Tab is not claimed and still leaves the control.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
        return onScroll(view, SB_VERT, LOWORD(wParam));
    case WM_HSCROLL:
        return onScroll(view, SB_HORZ, LOWORD(wParam));
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        return onWheel(view, GET_WHEEL_DELTA_WPARAM(wParam), message == WM_MOUSEHWHEEL);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return onButtonDown(view, message, pointOf(lParam));
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        return onButtonUp(view, message, pointOf(lParam));
    case WM_LBUTTONDBLCLK:
        return onDoubleClick(view, pointOf(lParam));
    case WM_SETCURSOR:
        return onSetCursor(view, wParam, lParam);
    case WM_CAPTURECHANGED:
        // Once capture is lost the button-up may never arrive, so a pending press is forgotten
        // rather than turned into a later click. ReleaseCapture sends this message too, so code
        // that needs these flags must read them before calling it.
        view.leftPressed = view.rightPressed = false;
        return 0;
    case WM_KEYDOWN:
        return onKeyDown(view, static_cast<UINT>(wParam));
    case WM_CHAR:
        return onChar(view, static_cast<char16_t>(wParam));
    case WM_TIMER:
        // Timers with any other id go on to DefWindowProcW.
        if (wParam == searchTimerId) {
            onSearchTimer(view);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(view.window, message, wParam, lParam);
}

void onCreated(TreeView& view)
{
    // The root is a member of the view and not an entry in `items`, so TVM_GETCOUNT does not count
    // it. Depth -1 puts its children at depth 0, and the expanded bit lets top-level items have
    // rows.
    view.root.handle = TVI_ROOT;
    view.root.depth = -1;
    view.root.state = TVIS_EXPANDED;
}

void onDestroyed(TreeView& view)
{
    // Of the view's fonts and image lists only the bold font is owned, so it is the only one freed
    // here.
    if (view.boldFont != nullptr)
        DeleteObject(view.boldFont);
    view.boldFont = nullptr;
}

LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // stateProcedure supplies the TreeView for the window and is given dispatch for the messages,
    // plus the two hooks that set up and release the state.
    return stateProcedure<TreeView>(window, message, wParam, lParam, dispatch, {onCreated, onDestroyed});
}

} // namespace

} // namespace platform::controls::treeview

namespace platform::controls {

void registerTreeViewClass()
{
    // Without CS_DBLCLKS Windows would send a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK,
    // and onDoubleClick would not run.
    registerControlClass({WC_TREEVIEWW, treeview::treeViewProcedure, CS_DBLCLKS, COLOR_WINDOW});
}

} // namespace platform::controls
