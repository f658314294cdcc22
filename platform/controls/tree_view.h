// The tree view's state and the operations its files share (tree_view.cpp: messages;
// tree_view_items.cpp: items, caret, expansion; tree_view_layout.cpp: rows, geometry,
// scrolling; tree_view_paint.cpp; tree_view_input.cpp: mouse and keyboard).
// What must hold: every item is owned by `items` and reached from outside only by its
// handle, looked up on every message, so a stale HTREEITEM fails instead of touching
// freed memory; `rows` is the visible (expanded) order whenever `rowsValid` is true;
// the state outlives its window for as long as a message handler still runs.
#pragma once

#include "commctrl.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::controls::treeview {

struct Item {
    HTREEITEM handle = nullptr;
    std::u16string text;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;          // TVIS_* bits; TVIS_SELECTED is kept on the caret item
    LPARAM lParam = 0;
    int children = 0;        // cChildren as given with TVIF_CHILDREN
    bool childrenGiven = false;
    Item* parent = nullptr;  // the hidden root for top-level items
    Item* firstChild = nullptr;
    Item* lastChild = nullptr;
    Item* next = nullptr;
    Item* previous = nullptr;
    int depth = 0;           // 0 for top-level items, -1 for the hidden root
    int row = -1;            // index in `rows`, -1 while a collapsed ancestor hides it
    int textWidth = -1;      // measured label text width, -1 until measured
    bool deleting = false;   // unlinked, its TVN_DELETEITEMW under way
};

// The parts of one row, in client coordinates.
struct RowGeometry {
    int top = 0;
    int levelLeft = 0;  // where the item's own column ends and its icon starts
    int iconLeft = 0;
    int iconRight = 0;  // == iconLeft without an image list
    RECT label{};       // the text with its padding: what selection fills
};

struct TreeView {
    HWND window = nullptr;
    bool destroyed = false;
    Item root;                                               // hidden; its children are the top-level items
    std::unordered_map<HTREEITEM, std::unique_ptr<Item>> items;
    Item* caret = nullptr;
    Item* dropHighlight = nullptr;
    HIMAGELIST normalImages = nullptr;                       // not owned
    HIMAGELIST stateImages = nullptr;                        // not owned; kept, never drawn
    HFONT font = nullptr;                                    // not owned
    HFONT boldFont = nullptr;                                // owned: `font` in bold, made when needed
    int fontHeight = 0;
    int itemHeight = 0;
    bool itemHeightSet = false;                              // TVM_SETITEMHEIGHT overrides the computed one
    int indent = 0;
    bool indentSet = false;
    COLORREF backColour = CLR_NONE;                          // CLR_NONE: the system colour
    COLORREF textColour = CLR_NONE;
    COLORREF lineColour = CLR_DEFAULT;

    int topRow = 0;                                          // the vertical scroll position, in rows
    int scrollX = 0;                                         // the horizontal one, in pixels
    std::vector<Item*> rows;
    bool rowsValid = false;
    int contentWidth = 0;                                    // widest row's label right edge, unscrolled
    bool updatingScrollBars = false;

    bool focused = false;
    bool redraw = true;
    // Mouse: the press that a WM_LBUTTONUP turns into NM_CLICK and a selection.
    bool leftPressed = false;
    HTREEITEM pressedItem = nullptr;
    UINT pressedFlags = 0;
    bool rightPressed = false;
    // Keyboard: type-ahead text, reset by a timer; chars to drop after a key took them.
    std::u16string search;
    bool dropNextChar = false;
    int wheelRemainder = 0;
};

constexpr int labelPadding = 2; // each side of the text inside the label rectangle
constexpr UINT_PTR searchTimerId = 1;
constexpr UINT searchTimeout = 1000; // ms of quiet that end a type-ahead word

// LPSTR_TEXTCALLBACKW: a text pointer that must never be read or written through.
inline bool isTextCallback(LPCWSTR text) { return reinterpret_cast<LONG_PTR>(text) == -1; }

// --- items (tree_view_items.cpp) ---
Item* findItem(TreeView& view, HTREEITEM handle); // null for stale, foreign or deleting handles
HTREEITEM insertItem(TreeView& view, const TVINSERTSTRUCTW& insert); // null when the parent is unknown
void applyItemFields(TreeView& view, Item& item, const TVITEMW& fields);
void deleteSubtrees(TreeView& view, const std::vector<HTREEITEM>& tops);
void deleteAllItems(TreeView& view);
std::vector<HTREEITEM> childrenOf(const Item& parent);
void sortChildren(TreeView& view, Item& parent, bool recurse);
bool hasChildren(const Item& item);
bool isExpanded(const Item& item);
// The caret moves to `item` (null: nothing) with TVN_SELCHANGINGW/TVN_SELCHANGEDW.
bool selectCaret(TreeView& view, Item* item, UINT action);
// Expands, collapses or toggles; `byUser` always notifies, a message only before the
// first expansion (TVIS_EXPANDEDONCE), as Win32's TVM_EXPAND.
bool expandItem(TreeView& view, Item* item, UINT code, bool byUser);
void expandAll(TreeView& view, Item* item);
LRESULT notify(TreeView& view, NMHDR& header, UINT code);
void fillNotifyItem(const TreeView& view, const Item* item, TVITEMW& out);

// --- layout (tree_view_layout.cpp) ---
void updateMetrics(TreeView& view);           // font height, item height, indent
HFONT boldFontOf(TreeView& view);             // made on first use, freed with the view
void ensureRows(TreeView& view);              // rebuilds `rows` and `contentWidth` when stale
void invalidateRows(TreeView& view);          // structure or expansion changed
int visibleRowCount(const TreeView& view);    // rows that fit wholly, at least 1
int textWidthOf(TreeView& view, Item& item);
RowGeometry rowGeometry(TreeView& view, Item& item);
UINT hitTest(TreeView& view, POINT point, Item** hit);
bool buttonHit(TreeView& view, Item& item, POINT point);
void scrollToRow(TreeView& view, int topRow);
void scrollToX(TreeView& view, int x);
void ensureVisible(TreeView& view, Item* item); // expands the ancestors and scrolls
void clampScroll(TreeView& view);
void updateScrollBars(TreeView& view);
void invalidateItem(TreeView& view, const Item* item);
void invalidateAll(TreeView& view);
LRESULT onScroll(TreeView& view, int bar, WORD request);
LRESULT onWheel(TreeView& view, int delta, bool horizontal);

// --- painting (tree_view_paint.cpp) ---
void paint(TreeView& view, HDC dc, const RECT& area);

// --- input (tree_view_input.cpp) ---
LRESULT onButtonDown(TreeView& view, UINT message, POINT point);
LRESULT onSetCursor(TreeView& view, WPARAM wParam, LPARAM lParam); // NM_SETCURSOR first
LRESULT onButtonUp(TreeView& view, UINT message, POINT point);
LRESULT onDoubleClick(TreeView& view, POINT point);
LRESULT onKeyDown(TreeView& view, UINT key);
LRESULT onChar(TreeView& view, char16_t character);
void onSearchTimer(TreeView& view);
// Case folding of ASCII and Latin-1 letters, for sorting and type-ahead.
char16_t foldCase(char16_t c);
bool startsWithFolded(const std::u16string& text, const std::u16string& prefix);

} // namespace platform::controls::treeview
