// Selection, focus, scrolling, mouse and keyboard of the list view.
// Selection changes are told before focus changes: an item that loses or gains the
// selection alone gets LVN_ITEMCHANGED with its index; several items losing it at once
// get one LVN_ITEMCHANGED with iItem -1; a range of several gaining it gets one
// LVN_ODSTATECHANGED; a focus move gets LVN_ITEMCHANGED for the old and the new item.
// What must hold: topIndex stays in [0, itemCount - rowsPerPage]; the focused item and the
// mark are -1 or below itemCount; no operation walks the items one by one.
#include "controls/list_view.h"

#include "controls/control_kit.h"
#include "controls/notify.h"

#include <algorithm>
#include <climits>

namespace platform::controls::listview {
namespace {

bool singleSelection(const ListView& list) { return (styleOf(list) & LVS_SINGLESEL) != 0; }

// Reads the list as it is now. The notifying code calls it after the change is stored, so the
// result is the new state; the old state is made from it by setting or clearing the one bit that
// moved.
UINT stateOf(const ListView& list, int item)
{
    return (list.selection.contains(item) ? LVIS_SELECTED : 0) | (item == list.focused ? LVIS_FOCUSED : 0);
}

void notifyItemChanged(ListView& list, int item, UINT newState, UINT oldState)
{
    NMLISTVIEW change{};
    change.iItem = item;
    change.iSubItem = 0;
    change.uNewState = newState;
    change.uOldState = oldState;
    change.uChanged = LVIF_STATE;
    notifyParent(list.window, change, static_cast<int>(LVN_ITEMCHANGED));
}

void notifyRangeSelected(ListView& list, int first, int last)
{
    NMLVODSTATECHANGE change{};
    change.iFrom = first;
    change.iTo = last;
    change.uNewState = LVIS_SELECTED;
    change.uOldState = 0;
    notifyParent(list.window, change, static_cast<int>(LVN_ODSTATECHANGED));
}

// Cuts each range to the shown rows before looping, so a range of a million items costs one
// screenful. The last row is topIndex + rowsPerPage, one past the full rows, to take in a row cut
// off at the bottom: with topIndex 100 and 20 rows per page the loop stays within 100 to 120.
void invalidateRanges(ListView& list, const std::vector<SelectionRanges::Range>& ranges)
{
    int firstShown = list.topIndex;
    int lastShown = list.topIndex + rowsPerPage(list);
    for (const SelectionRanges::Range& range : ranges)
        for (int item = std::max(range.first, firstShown); item <= std::min(range.last, lastShown); ++item)
            invalidateItem(list, item);
}

// Moves from the current selection to `next`, repainting and telling what changed.
void changeSelection(ListView& list, const SelectionRanges& next)
{
    if (next == list.selection)
        return;
    // Both differences and the old count must be taken before the assignment below. The new
    // selection is in place before the parent hears of it, so a parent that asks for item states
    // while answering gets the new ones.
    std::vector<SelectionRanges::Range> removed = list.selection.minus(next);
    std::vector<SelectionRanges::Range> added = next.minus(list.selection);
    const std::int64_t selectedBefore = list.selection.count();
    list.selection = next;
    invalidateRanges(list, removed);
    invalidateRanges(list, added);
    std::int64_t removedCount = 0;
    for (const SelectionRanges::Range& range : removed)
        removedCount += static_cast<std::int64_t>(range.last) - range.first + 1;
    // An owner-data list tells a deselection of every selected item as one change of all
    // items (-1), even when one item was selected; only a partial deselection names items.
    const bool allDeselected = removedCount > 0 && removedCount == selectedBefore;
    // With 3 and 7 selected, dropping 7 removes one of two and names item 7. With only 7 selected,
    // moving to 9 removes one of one, so the parent gets -1 first and then item 9.
    if (removedCount == 1 && !allDeselected) {
        int item = removed.front().first;
        notifyItemChanged(list, item, stateOf(list, item), stateOf(list, item) | LVIS_SELECTED);
    } else if (removedCount > 0) {
        notifyItemChanged(list, -1, 0, LVIS_SELECTED);
    }
    // Each added range is told separately, and the answer to any of them may destroy the list,
    // hence the test on every pass. The ranges are a local copy, so a parent that changes the
    // selection meanwhile does not disturb the loop.
    for (const SelectionRanges::Range& range : added) {
        if (list.destroyed)
            return;
        if (range.first == range.last)
            notifyItemChanged(list, range.first, stateOf(list, range.first), stateOf(list, range.first) & ~LVIS_SELECTED);
        else
            notifyRangeSelected(list, range.first, range.last);
    }
}

void toggleItem(ListView& list, int item)
{
    // Works on a copy because changeSelection compares it with list.selection; an edit in place
    // would look like no change, and nothing would be repainted or told.
    SelectionRanges next = list.selection;
    if (next.contains(item))
        next.remove(item, item);
    else
        next.add(item, item);
    changeSelection(list, next);
}

// Keeps what is already selected, and only the items that are new to the selection are told: with
// 5 to 8 selected, adding 3 to 10 reports 3 to 4 and 9 to 10.
void addRange(ListView& list, int first, int last)
{
    SelectionRanges next = list.selection;
    next.add(first, last);
    changeSelection(list, next);
}

// Needs at least one item: with none the upper bound would be -1, below the lower one, which
// std::clamp does not allow. The 64-bit argument lets callers pass a focus plus a page without
// overflow.
int clampItem(const ListView& list, std::int64_t item)
{
    return static_cast<int>(std::clamp<std::int64_t>(item, 0, list.itemCount - 1));
}

// Moves the focus to `target` the way a key or click does: alone it selects just the
// target; with Shift it selects from the mark; with Control it only moves the focus.
void moveTo(ListView& list, int target, bool control, bool shift)
{
    // The mark is the fixed end of a Shift selection. With the mark at 10, Shift to 4 selects 4 to
    // 10 and then Shift to 12 selects 10 to 12. Without a mark the focused item serves, and
    // without that the target itself.
    if (shift && !singleSelection(list)) {
        int anchor = list.mark >= 0 ? list.mark : (list.focused >= 0 ? list.focused : target);
        if (control)
            addRange(list, std::min(anchor, target), std::max(anchor, target));
        else
            replaceSelection(list, std::min(anchor, target), std::max(anchor, target));
        list.mark = anchor;
    } else if (!control || singleSelection(list)) {
        replaceSelection(list, target, target);
        list.mark = target;
    }
    // The parent, told of the selection, may have destroyed the list or shrunk it.
    if (list.destroyed || target >= list.itemCount)
        return;
    setFocusedItem(list, target);
    if (!list.destroyed)
        ensureVisible(list, target, false);
}

NMITEMACTIVATE activation(const ListView& list, POINT point, WPARAM keys)
{
    LVHITTESTINFO hit = hitTest(list, point);
    NMITEMACTIVATE info{};
    info.iItem = hit.iItem;
    info.iSubItem = hit.iItem >= 0 ? hit.iSubItem : 0;
    info.ptAction = point;
    // The mouse message carries Control and Shift but not Alt, so Alt is read from the keyboard
    // state.
    info.uKeyFlags = ((keys & MK_CONTROL) ? LVKF_CONTROL : 0) | ((keys & MK_SHIFT) ? LVKF_SHIFT : 0) |
                     (GetKeyState(VK_MENU) < 0 ? LVKF_ALT : 0);
    // A click reports a state and not a change, so old and new are the same.
    if (hit.iItem >= 0)
        info.uNewState = info.uOldState = stateOf(list, hit.iItem);
    return info;
}

// The item a click selects: any column with full-row selection, else the first column.
int clickedItem(const ListView& list, POINT point)
{
    LVHITTESTINFO hit = hitTest(list, point);
    if (hit.iItem < 0)
        return -1;
    // The caller treats -1 as empty space, so a plain left click on a later column clears the
    // selection when full-row selection is off.
    if (hit.iSubItem > 0 && !(list.extendedStyle & LVS_EX_FULLROWSELECT))
        return -1;
    return hit.iItem;
}

} // namespace

// --- selection and focus --------------------------------------------------------------------------

void replaceSelection(ListView& list, int first, int last)
{
    // A negative `first` leaves the new selection empty, which is how callers clear it; `last` is
    // then ignored.
    SelectionRanges next;
    if (first >= 0)
        next.add(first, last);
    changeSelection(list, next);
}

void setFocusedItem(ListView& list, int item)
{
    if (item == list.focused)
        return;
    // The new focus is stored before either notification, so stateOf already gives the old item
    // without LVIS_FOCUSED and the new item with it. Either index may be -1, which invalidateItem
    // ignores.
    int previous = list.focused;
    list.focused = item;
    invalidateItem(list, previous);
    invalidateItem(list, item);
    if (previous >= 0)
        notifyItemChanged(list, previous, stateOf(list, previous), stateOf(list, previous) | LVIS_FOCUSED);
    // While hearing about the old item the parent may have moved the focus again. The nested call
    // has then told its own change, and telling this one would report a focus that `item` no
    // longer has.
    if (item >= 0 && !list.destroyed && item == list.focused)
        notifyItemChanged(list, item, stateOf(list, item), stateOf(list, item) & ~LVIS_FOCUSED);
}

// Item -1 stands for all items. A true result means the request was accepted, even if nothing
// changed or the parent destroyed the list while being told.
bool setItemState(ListView& list, int item, UINT state, UINT mask)
{
    if (item < -1 || item >= list.itemCount)
        return false;
    if (item == -1) {
        if (mask & LVIS_SELECTED) {
            bool select = (state & LVIS_SELECTED) != 0 && !singleSelection(list);
            SelectionRanges next;
            if (select && list.itemCount > 0)
                next.add(0, list.itemCount - 1);
            if (!(next == list.selection)) {
                // Stores the selection directly instead of through changeSelection, so that the
                // parent gets one notification for all items and not one per range, and the window
                // one repaint.
                list.selection = next;
                InvalidateRect(list.window, nullptr, FALSE);
                notifyItemChanged(list, -1, select ? LVIS_SELECTED : 0, select ? 0 : LVIS_SELECTED);
                if (list.destroyed)
                    return true;
            }
        }
        // Every item can lose the focus, none can gain it.
        if ((mask & LVIS_FOCUSED) && !(state & LVIS_FOCUSED))
            setFocusedItem(list, -1);
        return true;
    }
    if (mask & LVIS_SELECTED) {
        bool select = (state & LVIS_SELECTED) != 0;
        // Replacing drops the item selected before, as a single-selection list needs. In the other
        // branch a toggle is enough, because it is reached only when the item's state differs from
        // the one asked for.
        if (select && singleSelection(list)) {
            replaceSelection(list, item, item);
        } else if (select != list.selection.contains(item)) {
            toggleItem(list, item);
        }
        // The notification may have shrunk the list; giving the focus to an item past the end
        // would break the rule that it stays below itemCount.
        if (list.destroyed || item >= list.itemCount)
            return true;
    }
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED)
            setFocusedItem(list, item);
        else if (list.focused == item)
            setFocusedItem(list, -1);
    }
    return true;
}

UINT itemState(const ListView& list, int item, UINT mask)
{
    if (item < 0 || item >= list.itemCount)
        return 0;
    return stateOf(list, item) & mask;
}

// The search excludes `start` itself, and a start of -1 means before the first item. Without a
// state flag the neighbour is returned: in a list of 10, start 8 gives 9 and start 9 gives -1.
int nextItem(const ListView& list, int start, UINT flags)
{
    if (list.itemCount == 0 || start < -1 || start >= list.itemCount)
        return -1;
    bool upwards = (flags & LVNI_ABOVE) != 0;
    UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED);
    if (upwards && start < 0)
        return -1;
    // At most one item has the focus, so comparing its index with `start` replaces a search. With
    // focus and start both at 7 the answer is -1.
    if (wanted & LVNI_FOCUSED) {
        int focus = list.focused;
        bool inDirection = focus >= 0 && (upwards ? focus < start : focus > start);
        if (!inDirection || ((wanted & LVNI_SELECTED) && !list.selection.contains(focus)))
            return -1;
        return focus;
    }
    if (wanted & LVNI_SELECTED)
        return upwards ? list.selection.previousBefore(start) : list.selection.nextAfter(start);
    if (upwards)
        return start > 0 ? start - 1 : -1;
    return start + 1 < list.itemCount ? start + 1 : -1;
}

// --- scrolling ---------------------------------------------------------------------------------------

void scrollToTop(ListView& list, int top)
{
    // A window too short for one full row still counts as one. With 100 items and 20 rows the last
    // top is 80; with 5 items it is 0, which also keeps the bounds of the clamp in order.
    int maximumTop = std::max(0, list.itemCount - std::max(1, rowsPerPage(list)));
    top = std::clamp(top, 0, maximumTop);
    if (top == list.topIndex)
        return;
    list.topIndex = top;
    SetScrollPos(list.window, SB_VERT, top, TRUE);
    RECT client = clientRect(list);
    // The header does not move when rows scroll, so only the area below it is repainted. scrollToX
    // has to lay out the header again and repaint everything.
    RECT rows{client.left, list.headerHeight, client.right, client.bottom};
    InvalidateRect(list.window, &rows, FALSE);
}

void scrollToX(ListView& list, int x)
{
    RECT client = clientRect(list);
    int maximumX = std::max(0, scrollableWidth(list) - static_cast<int>(client.right));
    x = std::clamp(x, 0, maximumX);
    if (x == list.scrollX)
        return;
    list.scrollX = x;
    SetScrollPos(list.window, SB_HORZ, x, TRUE);
    layoutHeader(list);
    InvalidateRect(list.window, nullptr, FALSE);
}

bool ensureVisible(ListView& list, int item, bool partialOk)
{
    if (item < 0 || item >= list.itemCount)
        return false;
    int page = std::max(1, rowsPerPage(list));
    if (item < list.topIndex) {
        scrollToTop(list, item);
    } else if (item >= list.topIndex + page) {
        // The row just after the last full one may show its upper part, and partialOk accepts that
        // without scrolling.
        bool partlyShown = item == list.topIndex + page && rowRect(list, item).top < clientRect(list).bottom;
        if (!(partialOk && partlyShown))
            scrollToTop(list, item - page + 1);
    }
    return true;
}

LRESULT onScroll(ListView& list, UINT message, WPARAM wParam)
{
    bool vertical = message == WM_VSCROLL;
    int bar = vertical ? SB_VERT : SB_HORZ;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list.window, bar, &info);
    int position = vertical ? list.topIndex : list.scrollX;
    int line = vertical ? 1 : std::max(1, list.lineHeight);
    int page = vertical ? std::max(1, rowsPerPage(list)) : std::max<int>(1, clientRect(list).right);
    // Sums are made in 64 bits and clamped before the cast, so a line or page step near INT_MAX
    // cannot overflow. The real upper limit is applied by scrollToTop and scrollToX, which is why
    // SB_BOTTOM can simply ask for INT_MAX.
    std::int64_t target = position;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: target -= line; break;
    case SB_LINEDOWN: target += line; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    // The 16-bit position in wParam cannot hold a large list's rows: read the 32-bit one.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = info.nTrackPos; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = INT_MAX; break;
    default: return 0;
    }
    target = std::clamp<std::int64_t>(target, 0, INT_MAX);
    if (vertical)
        scrollToTop(list, static_cast<int>(target));
    else
        scrollToX(list, static_cast<int>(target));
    return 0;
}

void onMouseWheel(ListView& list, WPARAM wParam)
{
    // The value 3 stays in use if the system setting cannot be read.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Fine wheels send less than WHEEL_DELTA (120) at a time, so the rest is kept: three deltas of
    // 40 make one notch. Division rounds towards zero, so -150 gives one notch down and leaves
    // -30.
    list.wheelRemainder += GET_WHEEL_DELTA_WPARAM(wParam);
    int notches = list.wheelRemainder / WHEEL_DELTA;
    list.wheelRemainder -= notches * WHEEL_DELTA;
    if (notches == 0)
        return;
    int rows = lines == 0xFFFFFFFFU ? std::max(1, rowsPerPage(list)) : static_cast<int>(lines);
    scrollToTop(list, static_cast<int>(std::clamp<std::int64_t>(
                          static_cast<std::int64_t>(list.topIndex) - static_cast<std::int64_t>(notches) * rows, 0, INT_MAX)));
}

// --- mouse --------------------------------------------------------------------------------------------

void onButtonDown(ListView& list, UINT message, WPARAM keys, POINT point)
{
    if (GetFocus() != list.window)
        SetFocus(list.window); // NM_SETFOCUS: the parent may destroy the list
    if (list.destroyed)
        return;
    bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    bool control = (keys & MK_CONTROL) != 0;
    bool shift = (keys & MK_SHIFT) != 0;
    // The hit test comes after SetFocus, whose notification gives the parent a chance to change
    // the items.
    int item = clickedItem(list, point);
    if (left) {
        if (item < 0) {
            if (!control && !shift)
                replaceSelection(list, -1, -1);
        } else if (control && !shift && !singleSelection(list)) {
            toggleItem(list, item);
            if (list.destroyed || item >= list.itemCount)
                return;
            // A later Shift click extends from the item toggled last.
            list.mark = item;
            setFocusedItem(list, item);
            if (!list.destroyed)
                ensureVisible(list, item, false);
        } else {
            moveTo(list, item, control, shift);
        }
    } else if (item >= 0 && !list.selection.contains(item)) {
        moveTo(list, item, false, false);
    }
    if (list.destroyed)
        return;
    NMITEMACTIVATE info = activation(list, point, keys);
    if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK) {
        // Forgetting the presses keeps the release that ends a double click from sending NM_CLICK
        // or NM_RCLICK as well.
        list.leftPressed = list.rightPressed = false;
        notifyParent(list.window, info, static_cast<int>(message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK));
        if (message == WM_LBUTTONDBLCLK && item >= 0 && !list.destroyed)
            notifyParent(list.window, info, static_cast<int>(LVN_ITEMACTIVATE));
        return;
    }
    // The click is told on release, with the item, point and keys of the press.
    list.pressInfo = info;
    (left ? list.leftPressed : list.rightPressed) = true;
}

void onButtonUp(ListView& list, UINT message, POINT)
{
    bool left = message == WM_LBUTTONUP;
    bool& pressed = left ? list.leftPressed : list.rightPressed;
    if (!pressed)
        return;
    // The flag is cleared and the information copied before the parent is told, so a press handled
    // during the notification cannot be undone or mixed up with this one. A release with no
    // recorded press tells nothing.
    pressed = false;
    NMITEMACTIVATE info = list.pressInfo;
    notifyParent(list.window, info, static_cast<int>(left ? NM_CLICK : NM_RCLICK));
}

// --- keyboard -------------------------------------------------------------------------------------------

void onKeyDown(ListView& list, UINT virtualKey, LPARAM)
{
    NMLVKEYDOWN key{};
    key.wVKey = static_cast<WORD>(virtualKey);
    key.flags = 0;
    notifyParent(list.window, key, static_cast<int>(LVN_KEYDOWN));
    if (list.destroyed)
        return;
    // Handled before the test for an empty list, since columns can be scrolled sideways without
    // any items.
    if (virtualKey == VK_LEFT || virtualKey == VK_RIGHT) {
        int step = std::max(1, list.lineHeight);
        scrollToX(list, saturatedSum(list.scrollX, virtualKey == VK_LEFT ? -step : step));
        return;
    }
    if (list.itemCount == 0)
        return;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    int page = std::max(1, rowsPerPage(list));
    // Held in 64 bits so page steps cannot overflow; targets outside the list, such as -1 from
    // VK_UP on item 0, are brought back by clampItem at the end.
    std::int64_t focus = list.focused;
    std::int64_t target = 0;
    switch (virtualKey) {
    case VK_UP: target = focus < 0 ? 0 : focus - 1; break;
    case VK_DOWN: target = focus < 0 ? 0 : focus + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = list.itemCount - 1; break;
    case VK_PRIOR:
        // First to the top of the page, then a page further each time.
        target = focus > list.topIndex ? list.topIndex : focus - (page - 1);
        break;
    case VK_NEXT: {
        std::int64_t bottom = static_cast<std::int64_t>(list.topIndex) + page - 1;
        // With the same page the bottom is 59: focus 50 goes to 59 and then to 78. With no focus
        // the count starts from item 0 and gives 19.
        target = focus >= 0 && focus < bottom ? bottom : std::max<std::int64_t>(focus, 0) + (page - 1);
        break;
    }
    case VK_SPACE:
        if (list.focused < 0)
            return;
        // Without Control, or in a single-selection list, Space only ever selects: an item already
        // selected stays so, and otherwise moveTo selects it, from the mark when Shift is held.
        if (control && !singleSelection(list))
            toggleItem(list, list.focused);
        else if (!list.selection.contains(list.focused))
            moveTo(list, list.focused, false, shift);
        return;
    default: return;
    }
    moveTo(list, clampItem(list, target), control, shift);
}

void onFocusChange(ListView& list, bool gained)
{
    // Set before the repaint is requested, because painting picks the selection colours and the
    // focus rectangle by this flag. The parent is told last, so nothing touches the list after a
    // notification that may destroy it.
    list.hasFocus = gained;
    InvalidateRect(list.window, nullptr, FALSE);
    NMHDR header{};
    notifyParent(list.window, header, static_cast<int>(gained ? NM_SETFOCUS : NM_KILLFOCUS));
}

} // namespace platform::controls::listview
