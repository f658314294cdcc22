// SysTabControl32: one row of tabs along the top edge, or the bottom with TCS_BOTTOM,
// over a body where the parent shows the selected tab's page. When the tabs do not
// fit, two scroll arrows at the strip's end move the first tab shown, as Win32's
// single-line control does with its up-down pair.
// Serves TCM_INSERTITEMW, TCM_DELETEITEM, TCM_DELETEALLITEMS, TCM_GETITEMW/TCM_SETITEMW,
// TCM_GETITEMCOUNT, TCM_GETCURSEL/TCM_SETCURSEL (no notification), TCM_GETCURFOCUS/
// TCM_SETCURFOCUS, TCM_ADJUSTRECT, TCM_GETITEMRECT, TCM_HITTEST, TCM_SETIMAGELIST,
// TCM_SETITEMSIZE, TCM_SETPADDING, TCM_SETMINTABWIDTH, WM_SETFONT. A click on a tab, and
// with the focus Left/Right, Home/End, Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp,
// send TCN_SELCHANGING (non-zero refuses) and TCN_SELCHANGE; TCN_KEYDOWN, NM_CLICK, NM_RCLICK.
// What must hold: a notification may change or destroy the control, so handlers
// check `destroyed` and re-check indices after each one.
// Call flow: tabControlProcedure -> dispatch -> on* handlers; WM_PAINT -> paint
// (tab_control_paint.cpp) -> layoutOf -> tabRect for the tabs of the strip.
#include "controls/tab_control.h"

#include "controls/control_kit.h"
#include "controls/control_registration.h"
#include "controls/control_state.h"
#include "controls/notify.h"
#include "windowsx.h"

#include <algorithm>
#include <cstring>

namespace platform::controls::tab {

namespace {

constexpr int bodyMargin = 4; // from the control's edge (or the tabs) to the display area
// A held scroll arrow waits this long before its second step; onArrowRepeat then continues at the
// shorter repeatDelay.
constexpr UINT firstRepeatDelay = 400;
constexpr UINT repeatDelay = 100;

DWORD styleOf(const TabControl& control) { return static_cast<DWORD>(GetWindowLongW(control.window, GWL_STYLE)); }

} // namespace

// --- geometry shared with painting -------------------------------------------------

bool isBottom(const TabControl& control) { return (styleOf(control) & TCS_BOTTOM) != 0; }

// A height set by TCM_SETITEMSIZE wins. Otherwise it is the taller of font and image with padding
// above and below: a font of 13, an image of 16 and a paddingY of 3 give 22.
int itemHeight(const TabControl& control)
{
    if (control.fixedHeight > 0)
        return control.fixedHeight;
    int imageWidth = 0;
    int imageHeight = 0;
    if (control.images != nullptr)
        ImageList_GetIconSize(control.images, &imageWidth, &imageHeight);
    return std::max(control.fontHeight, imageHeight) + 2 * control.paddingY;
}

// Fills in each tab's stored width, from which all positions are added up. It has to run again
// after a change of text, image, font, padding or size settings; relayout does so.
void measureTabs(TabControl& control)
{
    MeasuringDC measuring(control.window, control.font);
    int imageWidth = 0;
    int imageHeight = 0;
    if (control.images != nullptr)
        ImageList_GetIconSize(control.images, &imageWidth, &imageHeight);
    // Needs both the style and a width: TCS_FIXEDWIDTH without a size from TCM_SETITEMSIZE still
    // measures each tab.
    const bool fixed = (styleOf(control) & TCS_FIXEDWIDTH) && control.fixedWidth > 0;
    // A negative minimumWidth selects the default, which follows the padding: a paddingX of 6
    // gives 24.
    const int minimum = control.minimumWidth >= 0 ? control.minimumWidth : 2 * control.paddingX + 12;
    for (Tab& tab : control.tabs) {
        if (fixed) {
            // A fixed width is taken as it is, without the minimum, even if the text is wider.
            tab.width = control.fixedWidth;
            continue;
        }
        int text = measuring.textWidth(tab.text.data(), static_cast<int>(tab.text.size()));
        int width = text + 2 * control.paddingX;
        // The gap between image and text is added only when there is text. With a text of 40, an
        // image of 16 and a paddingX of 6 the tab is 40 + 12 + 16 + 3 = 71 wide.
        if (tab.image >= 0 && imageWidth > 0)
            width += imageWidth + (text > 0 ? control.paddingX / 2 : 0);
        tab.width = std::max(width, minimum);
    }
}

// Computed afresh from the client rectangle, style and widths, so there is no stored layout to
// keep up to date. It does not depend on firstVisible, so a caller may scroll and go on using the
// same one.
Layout layoutOf(const TabControl& control)
{
    Layout layout;
    GetClientRect(control.window, &layout.client);
    const int width = layout.client.right;
    const int height = itemHeight(control);
    // The strip lies against the control's edge with stripEdge pixels kept free there, which
    // selectedTabRect uses to make the selected tab stand out. The body takes all the rest.
    if (isBottom(control)) {
        layout.tabBottom = layout.client.bottom - stripEdge;
        layout.tabTop = layout.tabBottom - height;
        layout.body = RECT{0, 0, width, layout.tabTop};
    } else {
        layout.tabTop = stripEdge;
        layout.tabBottom = stripEdge + height;
        layout.body = RECT{0, layout.tabBottom, width, layout.client.bottom};
    }
    std::int64_t total = 0; // TCM_SETMINTABWIDTH makes each tab up to INT_MAX wide
    for (const Tab& tab : control.tabs)
        total += tab.width;
    layout.stripRight = width;
    // The arrows appear when the tabs, with a stripEdge on either side, are wider than the
    // control. Without tabs there is nothing to scroll, however narrow the control is.
    layout.arrows = stripEdge + total > width - stripEdge && !control.tabs.empty();
    if (layout.arrows) {
        const int arrowsLeft = width - 2 * arrowWidth;
        // One pixel column stays free between the last visible tab pixel and the left arrow.
        layout.stripRight = arrowsLeft - 1;
        // The arrows stop one pixel short of the body: at their top when the strip is at the
        // bottom, at their bottom when it is at the top.
        const int top = isBottom(control) ? layout.tabTop + 1 : layout.tabTop;
        const int bottom = isBottom(control) ? layout.tabBottom : layout.tabBottom - 1;
        layout.leftArrow = RECT{arrowsLeft, top, arrowsLeft + arrowWidth, bottom};
        layout.rightArrow = RECT{arrowsLeft + arrowWidth, top, width, bottom};
    }
    return layout;
}

// The index must be valid. Positions count from firstVisible, which sits at stripEdge; with widths
// 50, 60, 70 and firstVisible 1, tab 2 starts at stripEdge + 60 and the hidden tab 0 at stripEdge
// - 50.
RECT tabRect(const TabControl& control, const Layout& layout, int index)
{
    std::int64_t x = stripEdge;
    if (index >= control.firstVisible) {
        for (int i = control.firstVisible; i < index; ++i)
            x += control.tabs[static_cast<std::size_t>(i)].width;
    } else {
        for (int i = index; i < control.firstVisible; ++i)
            x -= control.tabs[static_cast<std::size_t>(i)].width;
    }
    // The sum is kept in 64 bits and limited only here, because a few very wide tabs would
    // overflow an int.
    return RECT{saturatedCoordinate(x), layout.tabTop,
                saturatedCoordinate(x + control.tabs[static_cast<std::size_t>(index)].width), layout.tabBottom};
}

// The selected tab grows over its neighbours on both sides, out to the control's edge, and one
// pixel into the body so that it can join the page. Hit testing uses the plain tabRect, so this
// does not change which tab a click reaches.
RECT selectedTabRect(const TabControl& control, const Layout& layout, int index)
{
    RECT rect = tabRect(control, layout, index);
    rect.left -= stripEdge;
    rect.right += stripEdge;
    if (isBottom(control)) {
        rect.top -= 1;
        rect.bottom = layout.client.bottom;
    } else {
        rect.top = 0;
        rect.bottom += 1;
    }
    return rect;
}

// The largest firstVisible that leaves no needless blank space at the end, found by adding widths
// back from the last tab. Five tabs of 100 in 250 available pixels exceed the room at tab 2, so
// the result is 3 and tabs 3 and 4 fill the strip.
int lastFirstVisible(const TabControl& control, const Layout& layout)
{
    if (!layout.arrows)
        return 0;
    const int available = layout.stripRight - stripEdge;
    std::int64_t width = 0;
    int count = static_cast<int>(control.tabs.size());
    for (int i = count - 1; i >= 0; --i) {
        width += control.tabs[static_cast<std::size_t>(i)].width;
        // If the last tab alone is too wide, i + 1 would be past the end; the minimum keeps that
        // tab as the first one shown.
        if (width > available)
            return std::min(i + 1, count - 1);
    }
    return 0;
}

namespace {

bool validIndex(const TabControl& control, int index)
{
    return index >= 0 && index < static_cast<int>(control.tabs.size());
}

void invalidate(TabControl& control)
{
    // While WM_SETREDRAW has drawing off nothing is invalidated; onSetRedraw makes up for it when
    // drawing is turned on.
    if (control.redraw && !control.destroyed)
        InvalidateRect(control.window, nullptr, TRUE);
}

void clampFirstVisible(TabControl& control)
{
    Layout layout = layoutOf(control);
    // The upper bound is never below 0, as std::clamp requires, even for an empty control. After
    // tabs are removed or the control widens, this brings tabs hidden on the left back into view.
    control.firstVisible = std::clamp(control.firstVisible, 0, lastFirstVisible(control, layout));
}

// Scrolls the strip so that tab `index` is wholly shown when it can be.
void ensureTabVisible(TabControl& control, int index)
{
    if (!validIndex(control, index))
        return;
    Layout layout = layoutOf(control);
    if (index < control.firstVisible)
        control.firstVisible = index;
    // Scrolls one tab at a time until the right edge fits. The loop stops at the tab itself, so
    // one wider than the strip is shown from its left edge.
    while (control.firstVisible < index && tabRect(control, layout, index).right > layout.stripRight)
        ++control.firstVisible;
    clampFirstVisible(control);
}

void applyFields(Tab& tab, const TCITEMW& item)
{
    // A pointer value of -1 is the text callback marker, not an address, so it must not be read;
    // the tab gets an empty text, as it does for null.
    if (item.mask & TCIF_TEXT)
        tab.text = item.pszText != nullptr && reinterpret_cast<LONG_PTR>(item.pszText) != -1
                       ? std::u16string(item.pszText)
                       : std::u16string();
    if (item.mask & TCIF_IMAGE)
        tab.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        tab.lParam = item.lParam;
    // Only bits in dwStateMask change. A state of 1 with a mask of 2 and a dwState of 2 becomes 3.
    if (item.mask & TCIF_STATE)
        tab.state = (tab.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
}

void updateFontHeight(TabControl& control) { control.fontHeight = fontMetrics(control.window, control.font).tmHeight; }

void relayout(TabControl& control)
{
    // Measuring comes first, since the scroll limit is worked out from the new widths.
    measureTabs(control);
    clampFirstVisible(control);
    invalidate(control);
}

LRESULT notifyCode(TabControl& control, UINT code)
{
    NMHDR header{};
    // The 0 for a destroyed control looks like a parent that does not object, so callers that go
    // on must also check destroyed.
    if (control.destroyed)
        return 0;
    return notifyParent(control.window, header, static_cast<int>(code));
}

// The user's selection change: TCN_SELCHANGING may refuse it. True when it happened.
bool selectByUser(TabControl& control, int index)
{
    // Choosing the tab that is already selected does nothing and sends nothing, so callers can
    // pass a limited index at either end without a test of their own.
    if (!validIndex(control, index) || index == control.selected)
        return false;
    // The parent's handler may delete tabs or destroy the control, so both are checked again
    // before the index is used.
    if (notifyCode(control, TCN_SELCHANGING) != 0 || control.destroyed || !validIndex(control, index))
        return false;
    // Stored between the two notifications: TCM_GETCURSEL answers with the old tab during
    // TCN_SELCHANGING and the new one during TCN_SELCHANGE.
    control.selected = index;
    ensureTabVisible(control, index);
    invalidate(control);
    // Comes last because the handler may destroy the control; nothing here touches it afterwards.
    notifyCode(control, TCN_SELCHANGE);
    return true;
}

// --- messages -----------------------------------------------------------------------

LRESULT onInsertItem(TabControl& control, int index, const TCITEMW* item)
{
    if (item == nullptr || index < 0)
        return -1;
    // An index past the end appends the tab, and the result tells the caller where it went.
    index = std::min(index, static_cast<int>(control.tabs.size()));
    Tab tab;
    applyFields(tab, *item);
    control.tabs.insert(control.tabs.begin() + index, std::move(tab));
    // With a tab selected, the index follows that tab: inserting at 1 while 2 is selected makes it
    // 3.
    if (control.selected < 0)
        control.selected = 0; // the first tab of an empty control is selected
    else if (index <= control.selected)
        ++control.selected;
    // The hot index shifts likewise; -1, for no hot tab, is below any index accepted here and
    // stays as it is.
    if (control.hot >= index)
        ++control.hot;
    relayout(control);
    return index;
}

LRESULT onDeleteItem(TabControl& control, int index)
{
    if (!validIndex(control, index))
        return FALSE;
    control.tabs.erase(control.tabs.begin() + index);
    // Deleting the selected tab leaves none selected and sends no notification, so the parent
    // picks the next one. Deleting tab 1 while 3 is selected makes it 2.
    if (control.selected == index)
        control.selected = -1;
    else if (control.selected > index)
        --control.selected;
    // The tab under the pointer may now be another one; the next mouse move finds it.
    control.hot = -1;
    relayout(control);
    return TRUE;
}

LRESULT onGetItem(const TabControl& control, int index, TCITEMW* item)
{
    if (item == nullptr || !validIndex(control, index))
        return FALSE;
    const Tab& tab = control.tabs[static_cast<std::size_t>(index)];
    // cchTextMax counts the terminator, so longer text is cut to one character less and still ends
    // in a zero.
    if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        std::size_t count = std::min(tab.text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::memcpy(item->pszText, tab.text.data(), count * sizeof(WCHAR));
        item->pszText[count] = 0;
    }
    if (item->mask & TCIF_IMAGE)
        item->iImage = tab.image;
    if (item->mask & TCIF_PARAM)
        item->lParam = tab.lParam;
    // The pressed bit is not read from the stored state alone but added from the current
    // selection, and then only the bits the caller asked for are returned.
    if (item->mask & TCIF_STATE)
        item->dwState = (tab.state | (index == control.selected ? TCIS_BUTTONPRESSED : 0)) & item->dwStateMask;
    return TRUE;
}

LRESULT onSetCurSel(TabControl& control, int index)
{
    // A bad index returns -1 and leaves the selection alone, so this message cannot deselect.
    if (!validIndex(control, index))
        return -1;
    int previous = control.selected;
    control.selected = index;
    ensureTabVisible(control, index);
    invalidate(control);
    return previous;
}

// Converts between the control's rectangle and its page's. With a strip of 24 and tabs at the top,
// 0, 0, 300, 200 shrinks to 4, 28, 296, 196; larger flips the sign and goes back the same way.
LRESULT onAdjustRect(const TabControl& control, bool larger, RECT* rect)
{
    if (rect == nullptr)
        return 0;
    const int strip = stripEdge + itemHeight(control);
    const int sign = larger ? -1 : 1;
    const int tabSide = sign * (strip + bodyMargin);
    const int otherSide = sign * bodyMargin;
    // The caller's rectangle may hold any values, so the sums saturate where plain int arithmetic
    // could overflow.
    rect->left = saturatedSum(rect->left, otherSide);
    rect->right = saturatedDifference(rect->right, otherSide);
    rect->top = saturatedSum(rect->top, isBottom(control) ? otherSide : tabSide);
    rect->bottom = saturatedDifference(rect->bottom, isBottom(control) ? tabSide : otherSide);
    return 0;
}

int hitTest(const TabControl& control, POINT point, UINT* flags)
{
    Layout layout = layoutOf(control);
    if (flags != nullptr)
        *flags = TCHT_NOWHERE;
    // Whatever lies right of the strip belongs to the arrows or to nothing, even where a partly
    // covered tab extends beneath it.
    if (point.x >= layout.stripRight)
        return -1;
    int imageWidth = 0;
    int imageHeight = 0;
    if (control.images != nullptr)
        ImageList_GetIconSize(control.images, &imageWidth, &imageHeight);
    // Tabs scrolled off to the left are skipped. Positions only grow from here, so the first tab
    // that starts beyond the strip ends the search.
    for (int i = control.firstVisible; i < static_cast<int>(control.tabs.size()); ++i) {
        RECT rect = tabRect(control, layout, i);
        if (rect.left >= layout.stripRight)
            break;
        if (!PtInRect(&rect, point))
            continue;
        if (flags != nullptr) {
            const Tab& tab = control.tabs[static_cast<std::size_t>(i)];
            // The icon zone runs from the tab's left edge, padding included: a paddingX of 6 and
            // an image of 16 make it the first 22 pixels.
            bool onIcon = tab.image >= 0 && imageWidth > 0 && point.x < rect.left + control.paddingX + imageWidth;
            *flags = onIcon ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
        }
        return i;
    }
    return -1;
}

// Returns 0 for the left arrow, 1 for the right and -1 for neither, the same values pressedArrow
// holds.
int arrowAt(const TabControl& control, POINT point)
{
    Layout layout = layoutOf(control);
    if (!layout.arrows)
        return -1;
    if (PtInRect(&layout.leftArrow, point))
        return 0;
    if (PtInRect(&layout.rightArrow, point))
        return 1;
    return -1;
}

void scrollStrip(TabControl& control, int arrow)
{
    int previous = control.firstVisible;
    control.firstVisible += arrow == 0 ? -1 : 1;
    // At either end the clamp undoes the step, so the comparison below finds no change and saves
    // the repaint.
    clampFirstVisible(control);
    if (control.firstVisible != previous)
        invalidate(control);
}

LRESULT onButtonDown(TabControl& control, POINT point)
{
    const DWORD style = styleOf(control);
    int arrow = arrowAt(control, point);
    if (arrow >= 0) {
        control.pressedArrow = arrow;
        // Capture makes sure the button's release reaches the control even when the pointer has
        // left it; otherwise the arrow would go on repeating.
        SetCapture(control.window);
        // The first step happens at once, and the timer handles the later ones.
        scrollStrip(control, arrow);
        SetTimer(control.window, arrowRepeatTimerId, firstRepeatDelay, nullptr);
        return 0;
    }
    int index = hitTest(control, point, nullptr);
    if (index < 0)
        return 0;
    // TCS_FOCUSNEVER overrides TCS_FOCUSONBUTTONDOWN. SetFocus runs other windows' focus handlers,
    // hence the check for destruction after it.
    if ((style & TCS_FOCUSONBUTTONDOWN) && !(style & TCS_FOCUSNEVER)) {
        SetFocus(control.window);
        if (control.destroyed)
            return 0;
    }
    // Remembered before the selection changes, so the state is complete when the parent's
    // notification handlers run.
    control.pressedTab = index;
    selectByUser(control, index);
    return 0;
}

void endArrowPress(TabControl& control)
{
    if (control.pressedArrow < 0)
        return;
    // Cleared before the capture is released, so that onCaptureChanged, which ReleaseCapture
    // calls, finds no press left to end.
    control.pressedArrow = -1;
    KillTimer(control.window, arrowRepeatTimerId);
    if (GetCapture() == control.window)
        ReleaseCapture();
    invalidate(control);
}

LRESULT onButtonUp(TabControl& control, POINT point)
{
    if (control.pressedArrow >= 0) {
        endArrowPress(control);
        return 0;
    }
    int pressed = control.pressedTab;
    // Reset first, since taking the focus and notifying below may both run code that changes or
    // destroys the control.
    control.pressedTab = -1;
    // Without a press that began on a tab there is no click to report.
    if (pressed < 0)
        return 0;
    const DWORD style = styleOf(control);
    // Without either focus style, the focus is taken on release, and only if the pointer is still
    // on the pressed tab.
    if (!(style & (TCS_FOCUSNEVER | TCS_FOCUSONBUTTONDOWN)) && hitTest(control, point, nullptr) == pressed) {
        SetFocus(control.window);
        if (control.destroyed)
            return 0;
    }
    notifyCode(control, NM_CLICK);
    return 0;
}

void setHot(TabControl& control, int hot)
{
    // Mouse moves come in great numbers; only a change of hot tab is worth a repaint.
    if (hot == control.hot)
        return;
    control.hot = hot;
    invalidate(control);
}

LRESULT onMouseMove(TabControl& control, POINT point)
{
    // A TME_LEAVE request ends once WM_MOUSELEAVE has been sent, so it is made anew on the first
    // move after each leave. If the request fails, tracking stays false and the next move tries
    // again.
    if (!control.tracking) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, control.window, 0};
        control.tracking = TrackMouseEvent(&track) != FALSE;
    }
    setHot(control, hitTest(control, point, nullptr));
    return 0;
}

LRESULT onKeyDown(TabControl& control, UINT key, LPARAM keyData)
{
    NMTCKEYDOWN info{};
    info.wVKey = static_cast<WORD>(key);
    info.flags = HIWORD(static_cast<DWORD_PTR>(keyData));
    // The parent hears of the key before it acts, so the control's existence and its tabs are
    // checked afterwards.
    notifyParent(control.window, info, static_cast<int>(TCN_KEYDOWN));
    if (control.destroyed || control.tabs.empty())
        return 0;
    const int count = static_cast<int>(control.tabs.size());
    const bool controlDown = GetKeyState(VK_CONTROL) < 0;
    const bool shiftDown = GetKeyState(VK_SHIFT) < 0;
    const int current = control.selected;
    // In C++ the remainder of a negative number is negative, so count is added before the second
    // division: going back from tab 0 of 4 gives (-1 + 4) % 4 = 3. The early return above keeps
    // count from being zero.
    auto wrapped = [count](int index) { return ((index % count) + count) % count; };
    switch (key) {
    // Left and Right stop at the ends, unlike the Ctrl combinations, which wrap. With no tab
    // selected, current is -1 and either key selects tab 0.
    case VK_LEFT: selectByUser(control, std::max(0, current - 1)); break;
    case VK_RIGHT: selectByUser(control, std::min(count - 1, current + 1)); break;
    case VK_HOME: selectByUser(control, 0); break;
    case VK_END: selectByUser(control, count - 1); break;
    case VK_TAB:
        if (controlDown)
            selectByUser(control, wrapped(current + (shiftDown ? -1 : 1)));
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (controlDown)
            selectByUser(control, wrapped(current + (key == VK_NEXT ? 1 : -1)));
        break;
    default: break;
    }
    return 0;
}

LRESULT onPaint(TabControl& control, HDC given)
{
    return paintOrPrint(control.window, given, [&](HDC dc, const RECT& area) { paint(control, dc, area); });
}

LRESULT onCreate(TabControl& control)
{
    // A stock font, which needs no deletion.
    control.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    updateFontHeight(control);
    return 0;
}

LRESULT onDeleteAllItems(TabControl& control)
{
    control.tabs.clear();
    control.selected = control.hot = -1;
    control.firstVisible = 0;
    invalidate(control);
    return TRUE;
}

LRESULT onSetItem(TabControl& control, int index, const TCITEMW* item)
{
    if (item == nullptr || !validIndex(control, index))
        return FALSE;
    applyFields(control.tabs[static_cast<std::size_t>(index)], *item);
    // A new text or image can change the tab's width and so the position of those after it.
    relayout(control);
    return TRUE;
}

LRESULT onGetItemRect(const TabControl& control, int index, RECT* rect)
{
    // A tab scrolled out of view still gets a rectangle, which may have negative coordinates.
    if (rect == nullptr || !validIndex(control, index))
        return FALSE;
    *rect = tabRect(control, layoutOf(control), index);
    return TRUE;
}

LRESULT onSetImageList(TabControl& control, HIMAGELIST images)
{
    // The replaced list is handed back to the caller and not destroyed here.
    HIMAGELIST previous = control.images;
    control.images = images;
    relayout(control);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT onSetItemSize(TabControl& control, LPARAM size)
{
    // The old size has to be read before the fields change, because itemHeight looks at
    // fixedHeight.
    int oldWidth = control.tabs.empty() ? 0 : control.tabs[0].width;
    LRESULT previous = MAKELRESULT(static_cast<WORD>(oldWidth), static_cast<WORD>(itemHeight(control)));
    control.fixedWidth = LOWORD(static_cast<DWORD_PTR>(size));
    // Zero returns to the automatic height, so a size of 80 by 0 sets only the width, which counts
    // under TCS_FIXEDWIDTH.
    control.fixedHeight = HIWORD(static_cast<DWORD_PTR>(size));
    relayout(control);
    return previous;
}

LRESULT onSetPadding(TabControl& control, LPARAM padding)
{
    control.paddingX = LOWORD(static_cast<DWORD_PTR>(padding));
    control.paddingY = HIWORD(static_cast<DWORD_PTR>(padding));
    relayout(control);
    return 0;
}

LRESULT onSetMinimumTabWidth(TabControl& control, LPARAM width)
{
    LRESULT previous = control.minimumWidth;
    // A caller restores the default minimum by passing -1.
    control.minimumWidth = static_cast<int>(width);
    relayout(control);
    return previous;
}

LRESULT onSetFont(TabControl& control, HFONT font, bool redraw)
{
    control.font = font;
    updateFontHeight(control);
    // Takes the steps of relayout one by one because the caller decides whether to repaint.
    measureTabs(control);
    clampFirstVisible(control);
    if (redraw)
        invalidate(control);
    return 0;
}

LRESULT onSetRedraw(TabControl& control, WPARAM wParam, LPARAM lParam)
{
    // Stored before invalidate, which does nothing while the flag is false.
    control.redraw = wParam != 0;
    if (control.redraw)
        invalidate(control);
    return DefWindowProcW(control.window, WM_SETREDRAW, wParam, lParam);
}

LRESULT onFocusChange(TabControl& control, bool focused)
{
    control.focused = focused;
    invalidate(control);
    return 0;
}

LRESULT onMouseLeave(TabControl& control)
{
    // Lets the next mouse move ask for leave tracking again.
    control.tracking = false;
    setHot(control, -1);
    return 0;
}

LRESULT onCaptureChanged(TabControl& control, HWND gaining)
{
    // Ends the press when another window takes the capture, for instance when a dialog opens. The
    // capture is already lost, so only the state and the timer need clearing.
    if (control.pressedArrow >= 0 && gaining != control.window) {
        control.pressedArrow = -1;
        KillTimer(control.window, arrowRepeatTimerId);
    }
    return 0;
}

// The held scroll arrow repeats while the pointer stays on it.
void onArrowRepeat(TabControl& control)
{
    HWND window = control.window;
    // A timer message can still arrive after the press has ended; it stops the timer instead of
    // scrolling.
    if (control.pressedArrow < 0) {
        KillTimer(window, arrowRepeatTimerId);
        return;
    }
    POINT cursor{};
    // WM_TIMER carries no pointer position, so the current one is fetched.
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    // Moving off the arrow only pauses the scrolling; the timer runs on, and it resumes when the
    // pointer returns.
    if (arrowAt(control, cursor) == control.pressedArrow)
        scrollStrip(control, control.pressedArrow);
    // Setting a timer with the same identifier replaces it, which turns the long first delay into
    // the short one.
    SetTimer(window, arrowRepeatTimerId, repeatDelay, nullptr);
}

LRESULT dispatch(TabControl& control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return onCreate(control);
    case TCM_INSERTITEMW:
        return onInsertItem(control, static_cast<int>(wParam), reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_DELETEITEM:
        return onDeleteItem(control, static_cast<int>(wParam));
    case TCM_DELETEALLITEMS:
        return onDeleteAllItems(control);
    case TCM_GETITEMW:
        return onGetItem(control, static_cast<int>(wParam), reinterpret_cast<TCITEMW*>(lParam));
    case TCM_SETITEMW:
        return onSetItem(control, static_cast<int>(wParam), reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(control.tabs.size());
    // Selection and focus are one and the same here, so both messages give the same index.
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
        return control.selected;
    case TCM_SETCURSEL:
        return onSetCurSel(control, static_cast<int>(wParam));
    // Unlike TCM_SETCURSEL, this takes the user's path: the parent is notified and can refuse.
    case TCM_SETCURFOCUS:
        selectByUser(control, static_cast<int>(wParam));
        return 0;
    case TCM_ADJUSTRECT:
        return onAdjustRect(control, wParam != 0, reinterpret_cast<RECT*>(lParam));
    case TCM_GETITEMRECT:
        return onGetItemRect(control, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        return info != nullptr ? hitTest(control, info->pt, &info->flags) : -1;
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(control.images);
    case TCM_SETIMAGELIST:
        return onSetImageList(control, reinterpret_cast<HIMAGELIST>(lParam));
    case TCM_SETITEMSIZE:
        return onSetItemSize(control, lParam);
    case TCM_SETPADDING:
        return onSetPadding(control, lParam);
    case TCM_SETMINTABWIDTH:
        return onSetMinimumTabWidth(control, lParam);
    case TCM_GETROWCOUNT:
        return 1;
    case WM_SETFONT:
        return onSetFont(control, reinterpret_cast<HFONT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(control.font);
    case WM_SETREDRAW:
        return onSetRedraw(control, wParam, lParam);
    // A new size or style can alter how many tabs fit, and with it the furthest scroll position.
    case WM_SIZE:
    case WM_STYLECHANGED:
        clampFirstVisible(control);
        invalidate(control);
        return 0;
    case WM_PAINT:
        return onPaint(control, nullptr);
    case WM_PRINTCLIENT:
        return onPaint(control, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills every pixel
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return onFocusChange(control, message == WM_SETFOCUS);
    case WM_GETDLGCODE:
        // Ctrl+Tab belongs to the tab control when it has the focus.
        return DLGC_WANTARROWS | (GetKeyState(VK_CONTROL) < 0 ? DLGC_WANTTAB : 0);
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS every second quick press arrives as a double click; treating it as a press
    // lets rapid clicks on an arrow each scroll a step.
    case WM_LBUTTONDBLCLK:
        return onButtonDown(control, pointOf(lParam));
    case WM_LBUTTONUP:
        return onButtonUp(control, pointOf(lParam));
    case WM_RBUTTONUP:
        notifyCode(control, NM_RCLICK);
        return 0;
    case WM_MOUSEMOVE:
        return onMouseMove(control, pointOf(lParam));
    case WM_MOUSELEAVE:
        return onMouseLeave(control);
    case WM_CAPTURECHANGED:
        return onCaptureChanged(control, reinterpret_cast<HWND>(lParam));
    case WM_TIMER:
        // Timers with other identifiers are left to the default procedure.
        if (wParam != arrowRepeatTimerId)
            break;
        onArrowRepeat(control);
        return 0;
    case WM_KEYDOWN:
        return onKeyDown(control, static_cast<UINT>(wParam), lParam);
    default:
        break;
    }
    return DefWindowProcW(control.window, message, wParam, lParam);
}

LRESULT CALLBACK tabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return stateProcedure<TabControl>(window, message, wParam, lParam, dispatch);
}

} // namespace

} // namespace platform::controls::tab

namespace platform::controls {

void registerTabControlClass()
{
    // CS_DBLCLKS goes with the WM_LBUTTONDBLCLK case in dispatch. The redraw styles repaint the
    // whole control on a change of size, as the arrows and the body's edges move with it.
    registerControlClass(
        {WC_TABCONTROLW, tab::tabControlProcedure, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE});
}

} // namespace platform::controls
