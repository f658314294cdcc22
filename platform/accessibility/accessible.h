// What assistive technology may read of the platform's windows: every window, and every
// item a window class shows inside itself (menu items, toolbar buttons, tree items, tabs,
// table cells), as an accessible node with a role, a name, states, bounds on screen,
// children and actions. Each class answers for itself through its own messages, as a
// program would read it (the list view's cells through its LVN_GETDISPINFOW).
// What must hold: every answer is computed on the UI thread when asked; nothing is sent
// to a window whose procedure is running (the answer is then the window's bare node), so
// a question never re-enters a procedure; a stale node (a destroyed window or a removed
// item) answers `describe` with false and has no children.
#pragma once

#include "win_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::accessibility {

enum class Role {
    frame,       // a top-level window with a caption
    dialog,      // a dialog box (#32770)
    window,      // another top-level or popup window
    panel,       // a child window with no class of its own here
    menuBar,
    menu,        // a menu in the menu bar, a submenu, or a popup menu window
    menuItem,
    separator,
    toolBar,
    toolBarGroup, // the rebar: its bands' windows
    pushButton,
    toggleButton, // a checkable toolbar button
    checkBox,
    groupBox,
    label,
    statusBar,
    tree,
    treeItem,
    pageTabList,
    pageTab,
    table,
    columnHeader,
    tableCell,
    toolTip,
};

enum StateBits : unsigned {
    stateFocused = 1u << 0,
    stateFocusable = 1u << 1,
    stateSelected = 1u << 2,
    stateSelectable = 1u << 3,
    stateChecked = 1u << 4,
    stateExpanded = 1u << 5,
    stateExpandable = 1u << 6,
    stateEnabled = 1u << 7,
    stateVisible = 1u << 8,
    stateShowing = 1u << 9,
    stateDefault = 1u << 10,
    statePressed = 1u << 11,
    stateCheckable = 1u << 12,
};

// A node: a window (item 0) or one of its items, in the class's own encoding.
struct Node {
    HWND window = nullptr;
    std::uint64_t item = 0;
    bool operator==(const Node&) const = default;
    bool isWindow() const { return item == 0; }
};

enum class Action { click, activate, expand, collapse };
const char* actionName(Action action); // "click", "activate", "expand", "collapse"

struct Description {
    Role role = Role::panel;
    std::u16string name;
    std::u16string description;
    std::u16string value;
    std::u16string shortcut; // a menu item's accelerator text ("Ctrl+O")
    unsigned states = 0;     // StateBits
    RECT bounds{};           // screen coordinates
    int level = -1;          // a tree item's depth (0 for a root item); -1 elsewhere
    std::vector<Action> actions;
};

// The node's description; false when the node is gone.
bool describe(const Node& node, Description& out);
int childCount(const Node& node);
// Child `index` (0 <= index < childCount); a null window when there is none.
Node childAt(const Node& node, int index);
// The node's parent node; for a top-level window, a null window.
Node parentOf(const Node& node);
// Where the node stands among its parent's children; -1 when not found.
int indexInParent(const Node& node);
// Performs an action the description lists, as a user's input would (clicks arrive as
// input in the queue); false when it cannot be done now.
bool perform(const Node& node, Action action);

// A table node (the owner-data list view): its shape and cells. Row -1 is the header.
struct TableShape {
    int rows = 0;
    int columns = 0;
};
bool tableShape(HWND table, TableShape& out);
Node tableCell(HWND table, int row, int column);
// The row and column of a cell node of a table; false for other nodes.
bool cellPosition(const Node& cell, int& row, int& column);

// The selection among a window's children, for the windows whose children are
// selectable: the tree (its items at any depth), the tab control (its tabs) and the table
// (every cell of its selected rows, row by row). `selectionAt` gives a null window past
// the end. `select` selects a child as a click on it would (input queued, after scrolling
// it into view); it cannot clear a selection, and false says it cannot be done now.
bool hasSelection(HWND window);
int selectionCount(HWND window);
Node selectionAt(HWND window, int index);
bool select(const Node& node);
// A table's selected rows, in order; false for other windows.
bool selectedRows(HWND table, std::vector<int>& out);

// The node that has the keyboard focus inside `window` (an item, or the window itself).
Node focusedNodeOf(HWND window);
// The item shown as selected in a tree, tab control or list (the window itself if none).
Node selectedNodeOf(HWND window);

} // namespace platform::accessibility
