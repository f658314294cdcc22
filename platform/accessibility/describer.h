// How one window class answers for itself and its items (accessible.h). A describer
// reads its window through the window's own messages; the tree's entry points have
// already checked that neither the window's procedure nor its parent's is running.
#pragma once

#include "accessibility/accessible.h"

#include <string>

namespace platform::accessibility {

class Describer {
public:
    virtual ~Describer() = default;
    // Adds the class's role, name and states to the window's generic description.
    virtual void describeWindow(HWND window, Description& out) const;
    // An item's whole description; false when there is no such item.
    virtual bool describeItem(HWND window, std::uint64_t item, Description& out) const;
    // Children of the window (item 0) or of an item; by default the child windows.
    virtual int childCount(HWND window, std::uint64_t item) const;
    virtual Node childAt(HWND window, std::uint64_t item, int index) const;
    // The parent of an item (the window itself unless items nest).
    virtual Node parentOfItem(HWND window, std::uint64_t item) const;
    virtual bool perform(HWND window, std::uint64_t item, Action action) const;
    virtual Node focused(HWND window) const { return Node{window, 0}; }
    virtual Node selected(HWND window) const { return Node{window, 0}; }
    // Whether its messages reach only the window itself (no notification to its parent
    // or the top-level window), so that a running parent does not keep it from answering.
    virtual bool asksOnlyItself() const { return false; }
    virtual bool shape(HWND, TableShape&) const { return false; }
    virtual std::uint64_t cell(HWND, int, int) const { return 0; }
    virtual bool cellOf(HWND, std::uint64_t, int&, int&) const { return false; }
    // Its children's selection (accessible.h); by default none is selectable.
    virtual bool selects() const { return false; }
    virtual int selectionCount(HWND) const { return 0; }
    virtual Node selectionAt(HWND, int) const { return {}; }
    virtual bool select(HWND, std::uint64_t) const { return false; }
    virtual bool selectedRows(HWND, std::vector<int>&) const { return false; }
};

// The describers of the classes that have their own (in the files named after them).
const Describer& dialogDescriber();
const Describer& buttonDescriber();
const Describer& staticDescriber();
const Describer& toolbarDescriber(); // a menu bar when the bar answers MN_GETHMENU
const Describer& rebarDescriber();
const Describer& statusBarDescriber();
const Describer& popupMenuDescriber();
const Describer& treeDescriber();
const Describer& tabDescriber();
const Describer& listDescriber();
const Describer& headerDescriber();
const Describer& tooltipDescriber();
// The describer of a window's class (the generic one for a class of its own).
const Describer& describerOf(HWND window);

// --- helpers shared by the describers ---
std::u16string windowText(HWND window);
std::u16string className(HWND window);
// A label as read aloud: "&&" becomes "&", a lone "&" goes; text after a tab is dropped.
std::u16string withoutMnemonic(std::u16string_view text);
RECT windowScreenRect(HWND window);
// A rectangle in `window`'s client coordinates, on screen.
RECT clientToScreen(HWND window, RECT rect);
// The generic states of a window: enabled, visible, showing, focused.
unsigned windowStates(HWND window);
// A left click at the centre of `screen` (a rectangle on screen), queued as input; a
// double click when `twice`. False when the rectangle is empty.
bool clickAt(HWND window, const RECT& screen, bool twice = false);

} // namespace platform::accessibility
