// ReBarWindow32: bands in rows, each holding a child window that the rebar makes its own
// child and moves and sizes with the band. WM_SIZE, whatever it carries, fits the rebar
// across its parent's top edge at the bar's height (CCS_NOPARENTALIGN: where it is;
// CCS_NORESIZE: not at all). Whenever the bar's height changes (a band inserted, hidden,
// shown or moved to another row, the rebar resized), the rebar takes the new height and
// sends RBN_HEIGHTCHANGE, then with RBS_AUTOSIZE RBN_AUTOSIZE. The children's WM_COMMAND
// and WM_NOTIFY go on to the rebar's parent unchanged, so a toolbar band's click and its
// tooltip's text request reach the frame. A gripper drag (RBN_BEGINDRAG, which may refuse;
// RBN_ENDDRAG, RBN_LAYOUTCHANGED) moves the band's left edge within its row.
// Serves RB_INSERTBANDW, RB_DELETEBAND, RB_SETBANDINFOW/RB_GETBANDINFOW, RB_GETBANDCOUNT,
// RB_IDTOINDEX, RB_SHOWBAND, RB_GETBARHEIGHT, RB_GETROWCOUNT, RB_GETROWHEIGHT, RB_GETRECT,
// RB_GETBANDBORDERS, RB_HITTEST, RB_SETBARINFO/RB_GETBARINFO, RB_SETPARENT, colours, fonts.
// What must hold: a notification or a forwarded child message may destroy the rebar;
// every handler stops when it did. Children are moved only outside the layout arithmetic.
// Call flow: dispatch -> on* -> arrange -> computeLayout (rebar_layout.cpp) -> moveChildren
// -> takeHeight -> RBN_HEIGHTCHANGE -> RBN_AUTOSIZE.
#include "controls/rebar.h"

#include "controls/control_kit.h"
#include "controls/control_registration.h"
#include "controls/control_state.h"
#include "windowsx.h"

#include <algorithm>
#include <cstring>

namespace platform::controls::rebar {

namespace {

HWND notifyWindow(const Rebar& bar)
{
    return bar.notifyTarget != nullptr ? bar.notifyTarget : GetParent(bar.window);
}

// Fills the header in place and returns the target's answer, or 0 without a target. The send is
// synchronous and the receiver may destroy the rebar or change its bands, so callers test
// `bar.destroyed` and look up bands again afterwards.
LRESULT notify(Rebar& bar, NMHDR& header, UINT code)
{
    header.hwndFrom = bar.window;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(bar.window));
    header.code = code;
    HWND target = notifyWindow(bar);
    return target != nullptr ? SendMessageW(target, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

bool validIndex(const Rebar& bar, int index) { return index >= 0 && index < static_cast<int>(bar.bands.size()); }

RECT clientOf(const Rebar& bar)
{
    RECT client{};
    GetClientRect(bar.window, &client);
    return client;
}

// The bar's place in its parent for a height: across the top edge, or where it is.
void takeHeight(Rebar& bar, int height) { fitBarToParent(bar.window, height, BarEdge::top, bar.fitting); }

// Moves each band's child to its rectangle; false when the rebar went away meanwhile.
bool moveChildren(Rebar& bar)
{
    // Handles and rectangles are copied out first. Moving or showing a child sends messages whose
    // handlers can change `bar.bands`, which would invalidate an iteration over it.
    std::vector<std::pair<HWND, RECT>> moves;
    std::vector<std::pair<HWND, bool>> visibility;
    for (const Band& band : bar.bands) {
        if (band.child == nullptr || !IsWindow(band.child))
            continue;
        visibility.emplace_back(band.child, isShown(band));
        if (isShown(band))
            moves.emplace_back(band.child, band.childRect);
    }
    // Shown children are placed before any is made visible, so a newly shown child appears at its
    // final rectangle.
    for (const auto& [child, rect] : moves) {
        SetWindowPos(child, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (bar.destroyed)
            return false;
    }
    for (const auto& [child, shown] : visibility) {
        // ShowWindow is called only where the visibility differs, and SW_SHOWNA shows the child
        // without activating it.
        if (IsWindow(child) && (IsWindowVisible(child) != FALSE) != shown)
            ShowWindow(child, shown ? SW_SHOWNA : SW_HIDE);
        if (bar.destroyed)
            return false;
    }
    return true;
}

// Lays the bands out for the current width, moves their children and, when the height
// changed, takes it and tells the parent.
void arrange(Rebar& bar)
{
    // Moving children can send messages that lead back here; the flag stops a second layout from
    // starting inside the first.
    if (bar.arranging || bar.destroyed)
        return;
    bar.arranging = true;
    // Kept before the layout overwrites `bar.height`, as the comparison below decides whether the
    // parent is told.
    const int before = bar.height;
    const RECT client = clientOf(bar);
    bar.height = computeLayout(bar, client.right - client.left);
    const bool moved = moveChildren(bar);
    if (bar.destroyed)
        return;
    // Cleared before the bar is resized, so that the WM_SIZE caused by `takeHeight` can lay the
    // bands out for the size the bar really got. That nested call finds the height unchanged
    // unless the new width or a handler alters it, and then sends nothing.
    bar.arranging = false;
    if (!moved)
        return;
    InvalidateRect(bar.window, nullptr, TRUE);
    if (bar.height == before)
        return;
    const int height = bar.height;
    takeHeight(bar, height);
    if (bar.destroyed)
        return;
    NMHDR header{};
    // Sent after the bar has its new size, so a parent that measures the bar in its handler sees
    // the new height.
    notify(bar, header, RBN_HEIGHTCHANGE);
    if (bar.destroyed || !(styleOf(bar) & RBS_AUTOSIZE))
        return;
    // By now the bar is already resized, so the target and the actual rectangle are both the
    // current client area.
    NMREBARAUTOSIZE autosize{};
    autosize.fChanged = TRUE;
    autosize.rcTarget = clientOf(bar);
    autosize.rcActual = autosize.rcTarget;
    notify(bar, autosize.hdr, RBN_AUTOSIZE);
}

// --- bands ------------------------------------------------------------------------------

bool readableInfo(const REBARBANDINFOW* info)
{
    // The fields before `cyChild` make up the shortest structure accepted, so they can be used
    // without further size checks. Fields from `cyChild` on are touched only after QB_REACHES
    // confirms that the caller's `cbSize` covers them.
    return info != nullptr && info->cbSize >= offsetof(REBARBANDINFOW, cyChild);
}

// Whether the caller's structure reaches `field` (older, shorter forms stop early).
#define QB_REACHES(info, field) ((info).cbSize >= offsetof(REBARBANDINFOW, field) + sizeof((info).field))

// Records the handle even when it is null or no window; `moveChildren` skips such bands. The band
// is written before SetParent, which sends messages, and is not touched after it.
void adoptChild(Rebar& bar, Band& band, HWND child)
{
    band.child = child;
    if (child == nullptr || !IsWindow(child))
        return;
    if (GetParent(child) != bar.window)
        SetParent(child, bar.window);
}

// Changes only the fields named in the mask, so a caller can update one property and keep the
// rest. A style is replaced as a whole, not merged: a caller that wants to keep RBBS_HIDDEN has to
// pass it again.
void applyInfo(Rebar& bar, Band& band, const REBARBANDINFOW& info)
{
    const UINT mask = info.fMask;
    if (mask & RBBIM_STYLE)
        band.style = info.fStyle;
    if (mask & RBBIM_COLORS) {
        band.foreground = info.clrFore;
        band.background = info.clrBack;
    }
    // The text is copied into the band, so the caller's buffer need not outlive the call. A null
    // pointer or a resource number in place of a pointer gives an empty text.
    if (mask & RBBIM_TEXT)
        band.text = info.lpText != nullptr && !IS_INTRESOURCE(info.lpText) ? info.lpText : u"";
    if (mask & RBBIM_IMAGE)
        band.image = info.iImage;
    if (mask & RBBIM_CHILDSIZE) {
        // The limit is applied to the unsigned value, so 0xFFFFFFFF becomes 32767 rather than -1.
        // Sizes taken from callers therefore stay in 0 to 32767, which the layout sums count on.
        band.minChildWidth = static_cast<int>(std::min<UINT>(info.cxMinChild, 0x7FFF));
        band.minChildHeight = static_cast<int>(std::min<UINT>(info.cyMinChild, 0x7FFF));
        // `cyIntegral` is the last of the three fields, so reaching it proves that the other two
        // are there as well.
        if (QB_REACHES(info, cyIntegral)) {
            band.childHeight = static_cast<int>(std::min<UINT>(info.cyChild, 0x7FFF));
            band.maxChildHeight = static_cast<int>(std::min<UINT>(info.cyMaxChild, 0x7FFF));
            band.integral = static_cast<int>(std::min<UINT>(info.cyIntegral, 0x7FFF));
        }
    }
    if (mask & RBBIM_SIZE)
        band.width = static_cast<int>(std::min<UINT>(info.cx, 0x7FFF));
    if (mask & RBBIM_BACKGROUND)
        band.backgroundBitmap = info.hbmBack;
    if (mask & RBBIM_ID)
        band.id = info.wID;
    if ((mask & RBBIM_IDEALSIZE) && QB_REACHES(info, cxIdeal))
        band.idealWidth = static_cast<int>(std::min<UINT>(info.cxIdeal, 0x7FFF));
    if ((mask & RBBIM_LPARAM) && QB_REACHES(info, lParam))
        band.lParam = info.lParam;
    if ((mask & RBBIM_HEADERSIZE) && QB_REACHES(info, cxHeader))
        band.headerWidth = static_cast<int>(std::min<UINT>(info.cxHeader, 0x7FFF));
    // Adopted last, because SetParent can run other windows' handlers; nothing in this function
    // uses `band` afterwards.
    if (mask & RBBIM_CHILD)
        adoptChild(bar, band, info.hwndChild);
}

LRESULT onInsertBand(Rebar& bar, int at, const REBARBANDINFOW* info)
{
    if (!readableInfo(info))
        return FALSE;
    // Any position outside the list, including the usual -1, appends the band.
    if (at < 0 || at > static_cast<int>(bar.bands.size()))
        at = static_cast<int>(bar.bands.size());
    // The band is filled in while still outside the vector, so messages sent during the child's
    // adoption never meet a half-filled band in `bar.bands`.
    Band band;
    applyInfo(bar, band, *info);
    bar.bands.insert(bar.bands.begin() + at, std::move(band));
    arrange(bar);
    return TRUE;
}

LRESULT onSetBandInfo(Rebar& bar, int index, const REBARBANDINFOW* info)
{
    if (!validIndex(bar, index) || !readableInfo(info))
        return FALSE;
    // The layout runs whatever the mask held, since it also invalidates the bar and so makes a new
    // colour or text visible.
    applyInfo(bar, bar.bands[static_cast<std::size_t>(index)], *info);
    arrange(bar);
    return TRUE;
}

// Answers only the fields named in the mask, under the same size checks as `applyInfo`, and leaves
// the others as the caller set them.
LRESULT onGetBandInfo(const Rebar& bar, int index, REBARBANDINFOW* info)
{
    if (!validIndex(bar, index) || !readableInfo(info))
        return FALSE;
    const Band& band = bar.bands[static_cast<std::size_t>(index)];
    const UINT mask = info->fMask;
    if (mask & RBBIM_STYLE)
        info->fStyle = band.style;
    if (mask & RBBIM_COLORS) {
        info->clrFore = band.foreground;
        info->clrBack = band.background;
    }
    // `cch` counts the terminator, so with a `cch` of 4 the text "Files" comes back as "Fil". The
    // test for a positive `cch` keeps `cch - 1` from wrapping round to a huge count.
    if ((mask & RBBIM_TEXT) && info->lpText != nullptr && info->cch > 0) {
        std::size_t count = std::min<std::size_t>(band.text.size(), info->cch - 1);
        std::memcpy(info->lpText, band.text.data(), count * sizeof(WCHAR));
        info->lpText[count] = 0;
    }
    if (mask & RBBIM_IMAGE)
        info->iImage = band.image;
    if (mask & RBBIM_CHILD)
        info->hwndChild = band.child;
    if (mask & RBBIM_CHILDSIZE) {
        info->cxMinChild = static_cast<UINT>(band.minChildWidth);
        info->cyMinChild = static_cast<UINT>(band.minChildHeight);
        if (QB_REACHES(*info, cyIntegral)) {
            info->cyChild = static_cast<UINT>(band.childHeight);
            info->cyMaxChild = static_cast<UINT>(band.maxChildHeight);
            info->cyIntegral = static_cast<UINT>(band.integral);
        }
    }
    // A shown band reports its laid-out width, which can differ from the one requested: a lone
    // band set to 100 in a bar 400 wide reports 400. A hidden band has an empty rectangle, so its
    // stored width is given.
    if (mask & RBBIM_SIZE)
        info->cx = static_cast<UINT>(isShown(band) ? band.rect.right - band.rect.left : band.width);
    if (mask & RBBIM_BACKGROUND)
        info->hbmBack = band.backgroundBitmap;
    if (mask & RBBIM_ID)
        info->wID = band.id;
    if ((mask & RBBIM_IDEALSIZE) && QB_REACHES(*info, cxIdeal))
        info->cxIdeal = static_cast<UINT>(band.idealWidth);
    if ((mask & RBBIM_LPARAM) && QB_REACHES(*info, lParam))
        info->lParam = band.lParam;
    // Gives the width actually in use; the stored value may be -1, meaning that it is worked out
    // from the gripper and the text.
    if ((mask & RBBIM_HEADERSIZE) && QB_REACHES(*info, cxHeader))
        info->cxHeader = static_cast<UINT>(headerWidthOf(bar, band));
    return TRUE;
}

#undef QB_REACHES

LRESULT onDeleteBand(Rebar& bar, int index)
{
    if (!validIndex(bar, index))
        return FALSE;
    // Read before the erase, which destroys the band. The child window itself is only hidden: it
    // is neither destroyed nor given another parent.
    HWND child = bar.bands[static_cast<std::size_t>(index)].child;
    bar.bands.erase(bar.bands.begin() + index);
    // The drag index has to follow its band: deleting band 0 while band 2 is dragged makes it 1.
    // Deleting the dragged band sets it to -1, after which mouse moves are ignored. Without a drag
    // it is -1 already and neither branch applies.
    if (bar.dragBand == index)
        bar.dragBand = -1;
    else if (bar.dragBand > index)
        --bar.dragBand;
    if (child != nullptr && IsWindow(child))
        ShowWindow(child, SW_HIDE);
    // Hiding the child sends messages, and one of their handlers may have destroyed the rebar.
    if (bar.destroyed)
        return TRUE;
    arrange(bar);
    return TRUE;
}

LRESULT onShowBand(Rebar& bar, int index, bool show)
{
    if (!validIndex(bar, index))
        return FALSE;
    Band& band = bar.bands[static_cast<std::size_t>(index)];
    const UINT style = show ? (band.style & ~RBBS_HIDDEN) : (band.style | RBBS_HIDDEN);
    // A band already in the wanted state costs no layout and no repaint, and the answer is still
    // TRUE.
    if (style != band.style) {
        band.style = style;
        arrange(bar);
    }
    return TRUE;
}

// When several bands share an id, the lowest index wins.
LRESULT onIdToIndex(const Rebar& bar, UINT id)
{
    for (std::size_t i = 0; i < bar.bands.size(); ++i)
        if (bar.bands[i].id == id)
            return static_cast<LRESULT>(i);
    return -1;
}

LRESULT onGetBandBorders(const Rebar& bar, int index, RECT* borders)
{
    if (!validIndex(bar, index) || borders == nullptr)
        return 0;
    const Band& band = bar.bands[static_cast<std::size_t>(index)];
    // The 2 matches `childEdge` in rebar_layout.cpp; the two have to change together, or the
    // reported borders no longer agree with where the child is placed.
    const int edge = (band.style & RBBS_CHILDEDGE) ? 2 : 0;
    *borders = RECT{headerWidthOf(bar, band), edge, edge, edge};
    return 0;
}

// --- the gripper drag ---------------------------------------------------------------

NMREBAR bandNotification(const Rebar& bar, int index)
{
    NMREBAR info{};
    info.dwMask = RBNM_ID | RBNM_STYLE | RBNM_LPARAM;
    info.uBand = static_cast<UINT>(index);
    // The index can be out of date when a drag ends, as handlers may have deleted bands meanwhile.
    // The notification then carries the index alone, with the other fields zero.
    if (validIndex(bar, index)) {
        const Band& band = bar.bands[static_cast<std::size_t>(index)];
        info.fStyle = band.style;
        info.wID = band.id;
        info.lParam = band.lParam;
    }
    return info;
}

// The band before `index` in its row, or -1 when `index` starts its row.
int previousInRow(const Rebar& bar, int index)
{
    // Needs a valid `index`; callers check it first.
    const int row = bar.bands[static_cast<std::size_t>(index)].row;
    // Hidden bands in between are passed over. The first shown band found decides: if it is in
    // another row, `index` starts its own row.
    for (int i = index - 1; i >= 0; --i)
        if (isShown(bar.bands[static_cast<std::size_t>(i)]))
            return bar.bands[static_cast<std::size_t>(i)].row == row ? i : -1;
    return -1;
}

void onButtonDown(Rebar& bar, POINT client)
{
    UINT where = 0;
    const int index = bandAt(bar, client, &where);
    // Only a press on the gripper starts a drag; presses on the header text or the child area do
    // nothing.
    if (index < 0 || where != RBHT_GRABBER)
        return;
    NMREBAR info = bandNotification(bar, index);
    // Any answer but 0 refuses the drag. The handler may also have destroyed the bar or deleted
    // bands, so the index is checked again before it is used.
    if (notify(bar, info.hdr, RBN_BEGINDRAG) != 0 || bar.destroyed || !validIndex(bar, index))
        return;
    bar.dragBand = index;
    // Keeps the gripper under the pointer: a press at x = 105 on a band starting at 100 stores 5,
    // and every later move subtracts it.
    bar.grabOffset = client.x - bar.bands[static_cast<std::size_t>(index)].rect.left;
    // With the capture, moves and the button's release arrive even when the pointer leaves the
    // bar, and losing it is reported by WM_CAPTURECHANGED.
    SetCapture(bar.window);
}

void onDrag(Rebar& bar, POINT client)
{
    const int index = bar.dragBand;
    if (!validIndex(bar, index))
        return;
    const int before = previousInRow(bar, index);
    // The first band of a row has no left neighbour to trade width with, so it stays where it is.
    if (before < 0)
        return;
    Band& previous = bar.bands[static_cast<std::size_t>(before)];
    Band& band = bar.bands[static_cast<std::size_t>(index)];
    const int gap = band.rect.left - previous.rect.right;
    // The left edge may move only as far as both bands keep their minimum widths. With the
    // previous band at 0, its minimum 50 and a gap of 2, the lowest edge is 52; with this band
    // ending at 300 and a minimum of 80, the highest is 220.
    const int lowest = previous.rect.left + minimumWidth(bar, previous) + gap;
    const int highest = band.rect.right - minimumWidth(bar, band);
    // std::clamp needs its upper bound to be no less than its lower one. In a row too narrow for
    // both minimums `highest` can fall below `lowest`, hence the max.
    const int left = std::clamp<int>(client.x - bar.grabOffset, lowest, std::max(lowest, highest));
    if (left == band.rect.left)
        return;
    // What one band gains the other loses, so this band's right edge holds still. With the edge at
    // 220 in the example above, the widths become 218 and 80, which with the gap of 2 still make
    // 300. The edge moves through the stored widths, so the next layout arrives at the same place.
    previous.width = left - gap - previous.rect.left;
    band.width = band.rect.right - left;
    arrange(bar);
}

void endDrag(Rebar& bar, bool tell)
{
    const int index = bar.dragBand;
    if (index < 0)
        return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // with the index still set that handler would end the drag a second time and send RBN_ENDDRAG
    // twice.
    bar.dragBand = -1;
    if (GetCapture() == bar.window)
        ReleaseCapture();
    if (!tell || bar.destroyed)
        return;
    NMREBAR info = bandNotification(bar, index);
    notify(bar, info.hdr, RBN_ENDDRAG);
    if (bar.destroyed)
        return;
    NMHDR header{};
    // Sent once at the end of the drag, after RBN_ENDDRAG, and not for each mouse move.
    notify(bar, header, RBN_LAYOUTCHANGED);
}

// --- window messages ------------------------------------------------------------------

LRESULT onPaintMessage(Rebar& bar, HDC given)
{
    // WM_PAINT passes a null DC, WM_PRINTCLIENT the one it was given; both draw through the same
    // `paint`.
    return paintOrPrint(bar.window, given, [&](HDC dc, const RECT&) { paint(bar, dc); });
}

// What children send their parent goes on to the rebar's parent.
LRESULT forward(Rebar& bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND target = notifyWindow(bar);
    // The parameters are untouched, so a WM_NOTIFY header still names the child as its sender, and
    // the target's answer goes back to that child. `bar` is not used after the send, which may
    // have destroyed it.
    return target != nullptr ? SendMessageW(target, message, wParam, lParam) : 0;
}

// RB_SETBKCOLOR, RB_SETTEXTCOLOR: the new colour, the old one as the answer.
LRESULT replaceColour(Rebar& bar, COLORREF& slot, LPARAM colour)
{
    const COLORREF previous = slot;
    slot = static_cast<COLORREF>(colour);
    // Colours do not affect the geometry, so a repaint is enough and no layout runs.
    InvalidateRect(bar.window, nullptr, TRUE);
    return static_cast<LRESULT>(previous);
}

LRESULT onSize(Rebar& bar)
{
    // While `bar.fitting` is set the bar is already being given its place, so this size is taken
    // as it is and only the bands are laid out. Otherwise the bar is first fitted to its parent,
    // which may change the width that `arrange` then reads.
    if (!bar.fitting) {
        takeHeight(bar, bar.height);
        if (bar.destroyed)
            return 0;
    }
    arrange(bar);
    return 0;
}

LRESULT onCreate(Rebar& bar)
{
    bar.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Needs the font set above, since the text height is measured with it.
    updateTextHeight(bar);
    // There are no bands yet, so the width does not matter: the height is just the divider's 2
    // pixels, or 0 with CCS_NODIVIDER. Storing it before the bar is sized means that a WM_SIZE
    // from `takeHeight` finds no change of height to report.
    bar.height = computeLayout(bar, 0);
    takeHeight(bar, bar.height);
    return 0;
}

LRESULT onGetRowHeight(const Rebar& bar, int index)
{
    // The index is a band's, not a row's. A hidden band has row -1 and answers 0; any other row
    // number comes from the same layout that filled `bar.rows`, so it is a valid index there.
    if (!validIndex(bar, index) || bar.bands[static_cast<std::size_t>(index)].row < 0)
        return 0;
    const RECT& row = bar.rows[static_cast<std::size_t>(bar.bands[static_cast<std::size_t>(index)].row)];
    return row.bottom - row.top;
}

// For a hidden band this succeeds with an empty rectangle, because the layout resets the
// rectangles of bands it does not place.
LRESULT onGetRect(const Rebar& bar, int index, RECT* rect)
{
    if (!validIndex(bar, index) || rect == nullptr)
        return FALSE;
    *rect = bar.bands[static_cast<std::size_t>(index)].rect;
    return TRUE;
}

LRESULT onHitTestMessage(const Rebar& bar, RBHITTESTINFO* test)
{
    if (test == nullptr)
        return -1;
    // `bandAt` fills in the flags on a miss too: RBHT_NOWHERE, with -1 as the band.
    test->iBand = bandAt(bar, test->pt, &test->flags);
    return test->iBand;
}

LRESULT onSetBarInfo(Rebar& bar, const REBARINFO* info)
{
    if (info == nullptr || info->cbSize < sizeof(REBARINFO))
        return FALSE;
    if (info->fMask & RBIM_IMAGELIST)
        bar.images = info->himl;
    return TRUE;
}

LRESULT onGetBarInfo(const Rebar& bar, REBARINFO* info)
{
    if (info == nullptr || info->cbSize < sizeof(REBARINFO))
        return FALSE;
    if (info->fMask & RBIM_IMAGELIST)
        info->himl = bar.images;
    return TRUE;
}

LRESULT onSetParent(Rebar& bar, HWND target)
{
    // Taken before the change, and it is the window really in use: the first call returns the
    // parent window though no target was ever set. Passing null goes back to notifying the parent.
    HWND previous = notifyWindow(bar);
    bar.notifyTarget = target;
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT onSetFont(Rebar& bar, HFONT font)
{
    bar.font = font;
    // Has to come before the layout, as the height of a band with a title depends on it.
    updateTextHeight(bar);
    arrange(bar);
    return 0;
}

// The sizing cursor over a band's grabber; false elsewhere, for DefWindowProcW.
bool onSetCursor(const Rebar& bar)
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(bar.window, &point);
    UINT where = 0;
    if (bandAt(bar, point, &where) < 0 || where != RBHT_GRABBER)
        return false;
    // A shared system cursor, which must not be destroyed.
    SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
    return true;
}

// Cases that return have handled the message completely; those that break, and messages not
// listed, go on to DefWindowProcW.
LRESULT dispatch(Rebar& bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = bar.window;
    switch (message) {
    case WM_CREATE: return onCreate(bar);
    case RB_INSERTBANDW:
        return onInsertBand(bar, static_cast<int>(wParam), reinterpret_cast<const REBARBANDINFOW*>(lParam));
    case RB_SETBANDINFOW:
        return onSetBandInfo(bar, static_cast<int>(wParam), reinterpret_cast<const REBARBANDINFOW*>(lParam));
    case RB_GETBANDINFOW:
        return onGetBandInfo(bar, static_cast<int>(wParam), reinterpret_cast<REBARBANDINFOW*>(lParam));
    case RB_DELETEBAND: return onDeleteBand(bar, static_cast<int>(wParam));
    case RB_GETBANDCOUNT: return static_cast<LRESULT>(bar.bands.size());
    case RB_IDTOINDEX: return onIdToIndex(bar, static_cast<UINT>(wParam));
    case RB_SHOWBAND: return onShowBand(bar, static_cast<int>(wParam), lParam != 0);
    // The height of the last layout, not a fresh measurement of the window.
    case RB_GETBARHEIGHT: return bar.height;
    case RB_GETROWCOUNT: return static_cast<LRESULT>(bar.rows.size());
    case RB_GETROWHEIGHT: return onGetRowHeight(bar, static_cast<int>(wParam));
    case RB_GETRECT: return onGetRect(bar, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case RB_GETBANDBORDERS:
        return onGetBandBorders(bar, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case RB_HITTEST: return onHitTestMessage(bar, reinterpret_cast<RBHITTESTINFO*>(lParam));
    case RB_SETBARINFO: return onSetBarInfo(bar, reinterpret_cast<const REBARINFO*>(lParam));
    case RB_GETBARINFO: return onGetBarInfo(bar, reinterpret_cast<REBARINFO*>(lParam));
    case RB_SETPARENT: return onSetParent(bar, reinterpret_cast<HWND>(wParam));
    case RB_SETBKCOLOR: return replaceColour(bar, bar.background, lParam);
    case RB_GETBKCOLOR: return static_cast<LRESULT>(bar.background);
    case RB_SETTEXTCOLOR: return replaceColour(bar, bar.textColour, lParam);
    case RB_GETTEXTCOLOR: return static_cast<LRESULT>(bar.textColour);
    case WM_SETFONT: return onSetFont(bar, reinterpret_cast<HFONT>(wParam));
    case WM_GETFONT: return reinterpret_cast<LRESULT>(bar.font);
    case WM_SIZE: return onSize(bar);
    case WM_COMMAND:
    case WM_NOTIFY: return forward(bar, message, wParam, lParam);
    case WM_LBUTTONDOWN: onButtonDown(bar, pointOf(lParam)); return 0;
    case WM_MOUSEMOVE:
        if (bar.dragBand >= 0)
            onDrag(bar, pointOf(lParam));
        return 0;
    case WM_LBUTTONUP: endDrag(bar, true); return 0;
    case WM_CAPTURECHANGED:
        // `lParam` is the window that gains the capture. When another window takes it in mid-drag,
        // the drag ends here as if the button had been released.
        if (bar.dragBand >= 0 && reinterpret_cast<HWND>(lParam) != window)
            endDrag(bar, true);
        return 0;
    case WM_SETCURSOR:
        // Children pass WM_SETCURSOR up to their parent before handling it themselves; `wParam`
        // tells them apart, so the sizing cursor is set only over the bar itself.
        if (reinterpret_cast<HWND>(wParam) == window && onSetCursor(bar))
            return TRUE;
        break;
    case WM_PAINT: return onPaintMessage(bar, nullptr);
    case WM_PRINTCLIENT: return onPaintMessage(bar, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND: return 1; // WM_PAINT fills every pixel
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK rebarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return stateProcedure<Rebar>(window, message, wParam, lParam, dispatch);
}

} // namespace

} // namespace platform::controls::rebar

namespace platform::controls {

void registerRebarClass()
{
    // With CS_DBLCLKS the second press of a double click arrives as WM_LBUTTONDBLCLK, which
    // `dispatch` leaves to DefWindowProcW, so it does not start another drag.
    registerControlClass({REBARCLASSNAMEW, rebar::rebarProcedure, CS_DBLCLKS, COLOR_BTNFACE});
}

} // namespace platform::controls
