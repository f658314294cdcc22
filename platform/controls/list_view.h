// The list view's state and the operations its files share (list_view.cpp: messages
// and columns; list_view_geometry.cpp: rows, cells, hit tests, header place and scroll
// bars; list_view_selection.cpp: the range set; list_view_paint.cpp: painting;
// list_view_input.cpp: selection changes, mouse, keyboard and scrolling).
// In owner-data mode no item text is stored: the control keeps the item count, the
// scroll position, the columns and the selection, which is a set of ranges, so its
// memory does not depend on the item count.
#pragma once

#include "commctrl.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform::controls::listview {

// A set of item indexes as sorted, disjoint, non-touching closed ranges.
class SelectionRanges {
public:
    struct Range {
        int first;
        int last;
    };

    bool contains(int item) const;
    bool empty() const { return ranges.empty(); }
    // How many items the set holds.
    std::int64_t count() const;
    void add(int first, int last);
    void remove(int first, int last);
    void clear() { ranges.clear(); }
    // Drops every item at or beyond `itemCount`.
    void truncate(int itemCount);
    // The smallest item after `item` in the set (-1 starts at 0), or -1.
    int nextAfter(int item) const;
    // The largest item before `item` in the set, or -1.
    int previousBefore(int item) const;
    // The ranges of this set that `other` does not hold.
    std::vector<Range> minus(const SelectionRanges& other) const;
    const std::vector<Range>& all() const { return ranges; }
    bool operator==(const SelectionRanges& other) const;

private:
    std::vector<Range> ranges;
};

struct Column {
    int width = 0;
    int format = LVCFMT_LEFT;
    int subItem = 0; // LVCOLUMNW::iSubItem as given; cells are asked for by column index
    int image = I_IMAGENONE;
};

// Units of the buffer each LVN_GETDISPINFOW request offers the parent.
constexpr int cellTextUnits = 260;
// Space left and right of a cell's text.
constexpr int cellTextMargin = 6;

struct ListView {
    HWND window = nullptr;
    bool destroyed = false; // the window is gone; a handler still running stops at its next check
    HWND header = nullptr;
    DWORD extendedStyle = 0;
    HFONT font = nullptr; // not owned
    int lineHeight = 15;  // the font's line height
    int rowHeight = 19;
    int headerHeight = 0;
    std::vector<Column> columns; // one per header item, in header order

    int itemCount = 0;
    int topIndex = 0; // first row shown under the header
    int scrollX = 0;  // pixels the columns are scrolled to the left

    SelectionRanges selection;
    int focused = -1; // the item with the focus rectangle, -1 for none
    int mark = -1;    // the selection mark: where Shift extends from
    bool hasFocus = false;

    COLORREF background = CLR_DEFAULT;     // CLR_DEFAULT: COLOR_WINDOW
    COLORREF textColour = CLR_DEFAULT;     // CLR_DEFAULT: COLOR_WINDOWTEXT
    COLORREF textBackground = CLR_DEFAULT; // CLR_DEFAULT: the background
    HIMAGELIST smallImages = nullptr;      // kept for LVM_GETIMAGELIST, not drawn
    HIMAGELIST normalImages = nullptr;
    HIMAGELIST stateImages = nullptr;

    // The buffer offered with every LVN_GETDISPINFOW; one more unit than offered so a
    // terminator always fits.
    std::array<WCHAR, cellTextUnits + 1> cellText{};

    int wheelRemainder = 0;       // WHEEL_DELTA units not yet turned into rows
    bool updatingScrollBars = false;
    bool leftPressed = false;     // a left press here awaits its release (NM_CLICK)
    bool rightPressed = false;
    NMITEMACTIVATE pressInfo{};   // what the press hit, sent with NM_CLICK/NM_RCLICK
};

DWORD styleOf(const ListView& list);

// --- geometry (list_view_geometry.cpp) ---
RECT clientRect(const ListView& list);
// The columns' widths summed, saturated at INT_MAX.
int totalColumnWidth(const ListView& list);
// What the horizontal scroll bar spans: the columns, but no further than half of int's
// range, so that the header window (as wide as the client area plus the scroll position)
// and every coordinate painting hands on stay inside the range the core and GDI add in.
int scrollableWidth(const ListView& list);
int columnLeft(const ListView& list, int column); // in client coordinates, scroll applied
// Whole rows that fit under the header (0 when none does).
int rowsPerPage(const ListView& list);
// Row rectangle in client coordinates across all columns; the coordinates saturate for
// rows far outside the client area.
RECT rowRect(const ListView& list, int item);
RECT cellRect(const ListView& list, int item, int column);
// The item at a client point and its column (-1 each when none), and the LVHT_* flags.
LVHITTESTINFO hitTest(const ListView& list, POINT point);
void updateMetrics(ListView& list);
void layoutHeader(ListView& list);
void updateScrollBars(ListView& list);
// Reads the heading text of a column into `text` (at most `units` - 1 units).
void headingText(const ListView& list, int column, WCHAR* text, int units);
int stringWidth(const ListView& list, const WCHAR* text, int length);

// --- painting (list_view_paint.cpp) ---
// WM_PAINT (given null) and WM_PRINTCLIENT.
LRESULT onPaint(ListView& list, HDC given);
// Asks the parent for a cell's text; the result lies in list.cellText, terminated.
const WCHAR* requestCellText(ListView& list, int item, int column, int* length);
void invalidateItem(ListView& list, int item);
COLORREF resolvedBackground(const ListView& list);
COLORREF resolvedTextColour(const ListView& list);

// --- selection, input and scrolling (list_view_input.cpp) ---
void replaceSelection(ListView& list, int first, int last); // first -1 clears it
void setFocusedItem(ListView& list, int item);
bool setItemState(ListView& list, int item, UINT state, UINT mask);
UINT itemState(const ListView& list, int item, UINT mask);
int nextItem(const ListView& list, int start, UINT flags);
void scrollToTop(ListView& list, int top);
void scrollToX(ListView& list, int x);
bool ensureVisible(ListView& list, int item, bool partialOk);
LRESULT onScroll(ListView& list, UINT message, WPARAM wParam);
void onMouseWheel(ListView& list, WPARAM wParam);
void onButtonDown(ListView& list, UINT message, WPARAM keys, POINT point);
void onButtonUp(ListView& list, UINT message, POINT point);
void onKeyDown(ListView& list, UINT virtualKey, LPARAM keyData);
void onFocusChange(ListView& list, bool gained);

} // namespace platform::controls::listview
