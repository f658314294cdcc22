// Mouse and keyboard of the tree view. A left click selects on release, after
// NM_CLICK (which may refuse it), as Win32's drag detection makes it; a click on a
// plus/minus box toggles at once. A double click that reaches this procedure sends
// NM_DBLCLK and, unless refused, toggles the item. Keys: arrows, Home/End, PgUp/PgDn,
// Left/Right and Backspace through the levels, numeric-pad and typed + - * to expand,
// collapse and expand all, Ctrl with the movement keys to scroll, and type-ahead by
// first letters, reset after `searchTimeout` ms of quiet.
// What must hold: each numeric-pad key acts once, although it also types its character.
#include "controls/tree_view.h"

#include "controls/control_kit.h"

#include <algorithm>

namespace platform::controls::treeview {

namespace {

// Turns mouse and keyboard messages into selection, expansion and scrolling of a tree view. State
// on the view links the messages of one gesture: a press leaves its item and hit flags for the
// release, a key-down can swallow the character that follows it, and typed characters gather in a
// search text until the timer clears it. Notifications run the parent's code, which may delete
// items or the whole view, so handlers test `destroyed` afterwards and keep items as handles to
// look up again.
DWORD styleOf(const TreeView& view) { return static_cast<DWORD>(GetWindowLongW(view.window, GWL_STYLE)); }

// Clamps the row, so callers can pass a step past either end: with 5 rows, caret row 3 plus a page
// of 4 gives 7 and selects row 4. An empty tree selects nothing.
void selectRow(TreeView& view, int row)
{
    ensureRows(view);
    if (view.rows.empty())
        return;
    row = std::clamp(row, 0, static_cast<int>(view.rows.size()) - 1);
    selectCaret(view, view.rows[static_cast<std::size_t>(row)], TVC_BYKEYBOARD);
}

// Moves the view and leaves the caret alone. The targets are not bounded here: Up at the top
// passes -1, and End passes the row count, one past the last index.
void scrollByKey(TreeView& view, UINT key)
{
    int page = visibleRowCount(view);
    switch (key) {
    case VK_UP: scrollToRow(view, view.topRow - 1); break;
    case VK_DOWN: scrollToRow(view, view.topRow + 1); break;
    case VK_PRIOR: scrollToRow(view, view.topRow - page); break;
    case VK_NEXT: scrollToRow(view, view.topRow + page); break;
    case VK_HOME: scrollToRow(view, 0); break;
    case VK_END: scrollToRow(view, static_cast<int>(view.rows.size())); break;
    // Saturated arithmetic keeps a step at the extreme of the range from overflowing.
    case VK_LEFT: scrollToX(view, saturatedDifference(view.scrollX, view.indent)); break;
    case VK_RIGHT: scrollToX(view, saturatedSum(view.scrollX, view.indent)); break;
    default: break;
    }
}

// Left passes `collapseFirst` as true, so an open item closes before a second press climbs.
// Backspace passes false and climbs at once.
void collapseOrGoUp(TreeView& view, Item& caret, bool collapseFirst)
{
    if (collapseFirst && isExpanded(caret) && hasChildren(caret))
        expandItem(view, &caret, TVE_COLLAPSE, true);
    else if (caret.parent != &view.root)
        selectCaret(view, caret.parent, TVC_BYKEYBOARD);
}

// The first press opens the item and the next moves to its first child. An item can report
// children while holding none, hence the null test.
void expandOrGoDown(TreeView& view, Item& caret)
{
    if (!hasChildren(caret))
        return;
    if (!isExpanded(caret))
        expandItem(view, &caret, TVE_EXPAND, true);
    else if (caret.firstChild != nullptr)
        selectCaret(view, caret.firstChild, TVC_BYKEYBOARD);
}

void typeAhead(TreeView& view, char16_t character)
{
    view.search.push_back(character);
    // Setting a timer again under the same window and id replaces it, so each character restarts
    // the quiet period.
    SetTimer(view.window, searchTimerId, searchTimeout, nullptr);
    ensureRows(view);
    const int count = static_cast<int>(view.rows.size());
    if (count == 0)
        return;
    // One letter pressed again and again steps through the items starting with it.
    const bool repeated = std::all_of(view.search.begin(), view.search.end(),
                                      [&](char16_t c) { return foldCase(c) == foldCase(view.search[0]); });
    const std::u16string prefix = repeated ? view.search.substr(0, 1) : view.search;
    int start = view.caret != nullptr ? view.caret->row : -1;
    // A fresh or repeated letter starts below the caret, so that it moves on. A growing prefix
    // starts at the caret itself: if "b" found row 7, "be" tries row 7 first and stays there if it
    // still fits. Without a caret, -1 becomes 0.
    if (view.search.size() == 1 || repeated || start < 0)
        start += 1;
    // Tries each row once and wraps round: with 3 rows and the caret on row 2, start is 3 and the
    // order is 0, 1, 2.
    for (int i = 0; i < count; ++i) {
        Item* item = view.rows[static_cast<std::size_t>((start + i) % count)];
        if (startsWithFolded(item->text, prefix)) {
            selectCaret(view, item, TVC_BYKEYBOARD);
            return;
        }
    }
    // The unmatched text stays in the search, so further characters extend it until the timer
    // clears it.
    MessageBeep(0);
}

} // namespace

// Folds ASCII and Latin-1 capitals by adding 0x20, as 0xC9 becomes 0xE9. 0xD7 is the
// multiplication sign, which would turn into the division sign, so it is left out. Other
// characters come back unchanged.
char16_t foldCase(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 0x20);
    return c;
}

bool startsWithFolded(const std::u16string& text, const std::u16string& prefix)
{
    // This test keeps text[i] in bounds below. An empty prefix matches any text.
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (foldCase(text[i]) != foldCase(prefix[i]))
            return false;
    return true;
}

LRESULT onButtonDown(TreeView& view, UINT message, POINT point)
{
    HWND window = view.window;
    if (GetFocus() != window) {
        SetFocus(window);
        // SetFocus sends its messages before it returns, and their handlers may destroy the view.
        if (view.destroyed)
            return 0;
    }
    Item* hit = nullptr;
    UINT flags = hitTest(view, point, &hit);
    if (message == WM_LBUTTONDOWN) {
        // Returns without setting `leftPressed`, so onButtonUp ignores the release that follows
        // and sends no NM_CLICK.
        if (hit != nullptr && (flags & TVHT_ONITEMBUTTON)) {
            expandItem(view, hit, TVE_TOGGLE, true);
            return 0;
        }
        view.leftPressed = true;
        view.pressedItem = hit != nullptr ? hit->handle : nullptr;
        view.pressedFlags = flags;
    } else {
        view.rightPressed = true;
    }
    // With the capture, the release arrives here even when the pointer has left the window.
    SetCapture(window);
    return 0;
}

// The left button goes by what was recorded at the press, not by where it is released; `point`
// serves only the context menu.
LRESULT onButtonUp(TreeView& view, UINT message, POINT point)
{
    HWND window = view.window;
    NMHDR header{};
    if (message == WM_LBUTTONUP) {
        if (!view.leftPressed)
            return 0;
        // Copied and cleared before ReleaseCapture and notify, both of which can run other
        // handlers that touch these fields.
        HTREEITEM pressed = view.pressedItem;
        UINT flags = view.pressedFlags;
        view.leftPressed = false;
        if (GetCapture() == window)
            ReleaseCapture();
        if (notify(view, header, NM_CLICK) != 0 || view.destroyed)
            return 0;
        Item* item = findItem(view, pressed);
        const UINT rowParts = (styleOf(view) & TVS_FULLROWSELECT) ? TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT
                                                                  : TVHT_ONITEM;
        if (item != nullptr && (flags & rowParts))
            selectCaret(view, item, TVC_BYMOUSE);
        return 0;
    }
    if (!view.rightPressed)
        return 0;
    view.rightPressed = false;
    if (GetCapture() == window)
        ReleaseCapture();
    if (notify(view, header, NM_RCLICK) != 0 || view.destroyed)
        return 0;
    // WM_CONTEXTMENU carries screen coordinates, each cut to 16 bits. A negative one survives as a
    // signed word: -5 travels as 0xFFFB.
    POINT screen = point;
    ClientToScreen(window, &screen);
    SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    return 0;
}

LRESULT onSetCursor(TreeView& view, WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(wParam) == view.window && LOWORD(lParam) == HTCLIENT) {
        // WM_SETCURSOR carries no position, so the pointer is asked for and converted to client
        // coordinates.
        POINT point{};
        GetCursorPos(&point);
        ScreenToClient(view.window, &point);
        Item* hit = nullptr;
        UINT flags = hitTest(view, point, &hit);
        NMMOUSE mouse{};
        mouse.dwItemSpec = reinterpret_cast<DWORD_PTR>(hit != nullptr ? hit->handle : nullptr);
        mouse.dwItemData = hit != nullptr ? static_cast<DWORD_PTR>(hit->lParam) : 0;
        mouse.pt = point;
        mouse.dwHitInfo = static_cast<LPARAM>(flags);
        // A parent that answers nonzero has set the cursor itself.
        if (notify(view, mouse.hdr, NM_SETCURSOR) != 0 || view.destroyed)
            return TRUE;
    }
    return DefWindowProcW(view.window, WM_SETCURSOR, wParam, lParam);
}

// The second press of a quick pair on a plus/minus box toggles again, like a single click.
// `leftPressed` is not set here, so the release after a double click sends no second NM_CLICK.
LRESULT onDoubleClick(TreeView& view, POINT point)
{
    Item* hit = nullptr;
    UINT flags = hitTest(view, point, &hit);
    if (hit != nullptr && (flags & TVHT_ONITEMBUTTON)) {
        expandItem(view, hit, TVE_TOGGLE, true);
        return 0;
    }
    HTREEITEM handle = hit != nullptr ? hit->handle : nullptr;
    NMHDR header{};
    if (notify(view, header, NM_DBLCLK) != 0 || view.destroyed)
        return 0;
    if (Item* item = findItem(view, handle); item != nullptr && (flags & TVHT_ONITEM))
        expandItem(view, item, TVE_TOGGLE, true);
    return 0;
}

// The key acts whatever the parent answers. The drop flag is written afresh on every key-down, so
// one left by a key that types nothing cannot swallow a later key's character.
LRESULT onKeyDown(TreeView& view, UINT key)
{
    NMTVKEYDOWN info{};
    info.wVKey = static_cast<WORD>(key);
    // A non-zero answer keeps the key's character out of the type-ahead.
    view.dropNextChar = notify(view, info.hdr, TVN_KEYDOWN) != 0;
    if (view.destroyed)
        return 0;
    // Rows must be current before the caret's row is read, and the caret is read only now because
    // the parent may have moved it.
    ensureRows(view);
    if (GetKeyState(VK_CONTROL) < 0) {
        scrollByKey(view, key);
        return 0;
    }
    Item* caret = view.caret;
    const int caretRow = caret != nullptr ? caret->row : -1;
    // Paging keeps one row in common: 10 visible rows move the caret by 9. The minimum of 1 keeps
    // it moving when only one row fits.
    const int page = std::max(1, visibleRowCount(view) - 1);
    switch (key) {
    case VK_UP: selectRow(view, caretRow < 0 ? 0 : caretRow - 1); break;
    case VK_DOWN: selectRow(view, caretRow < 0 ? 0 : caretRow + 1); break;
    case VK_HOME: selectRow(view, 0); break;
    case VK_END: selectRow(view, static_cast<int>(view.rows.size()) - 1); break;
    case VK_PRIOR: selectRow(view, caretRow < 0 ? 0 : caretRow - page); break;
    case VK_NEXT: selectRow(view, caretRow < 0 ? 0 : caretRow + page); break;
    case VK_LEFT:
    case VK_BACK:
        if (caret == nullptr)
            selectRow(view, 0);
        else
            collapseOrGoUp(view, *caret, key == VK_LEFT);
        break;
    case VK_RIGHT:
        if (caret == nullptr)
            selectRow(view, 0);
        else
            expandOrGoDown(view, *caret);
        break;
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_MULTIPLY:
        view.dropNextChar = true; // the + - * that the key also types
        // The flag is set before this test, so the character is swallowed even without a caret.
        if (caret == nullptr)
            break;
        if (key == VK_MULTIPLY)
            expandAll(view, caret);
        else
            expandItem(view, caret, key == VK_ADD ? TVE_EXPAND : TVE_COLLAPSE, true);
        break;
    case VK_RETURN: {
        NMHDR header{};
        notify(view, header, NM_RETURN);
        break;
    }
    default:
        break;
    }
    return 0;
}

// The + - * of the main keyboard act here, as their key codes are not the numeric-pad ones handled
// in onKeyDown. They do not enter the search, even without a caret.
LRESULT onChar(TreeView& view, char16_t character)
{
    if (view.dropNextChar) {
        view.dropNextChar = false;
        return 0;
    }
    Item* caret = view.caret;
    switch (character) {
    case u'+':
    case u'-':
        if (caret != nullptr)
            expandItem(view, caret, character == u'+' ? TVE_EXPAND : TVE_COLLAPSE, true);
        return 0;
    case u'*':
        if (caret != nullptr)
            expandAll(view, caret);
        return 0;
    default:
        break;
    }
    // Control characters such as Backspace (0x08) and Enter (0x0D) have had their effect as keys.
    // Space (0x20) passes and can be part of a search.
    if (character < 0x20 || character == 0x7F)
        return 0;
    typeAhead(view, character);
    return 0;
}

// A window timer repeats until killed, so it is stopped here; the next typed character sets it
// again.
void onSearchTimer(TreeView& view)
{
    KillTimer(view.window, searchTimerId);
    view.search.clear();
}

} // namespace platform::controls::treeview
