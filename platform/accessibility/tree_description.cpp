// The tree view as a tree of items (item = the HTREEITEM): text, level, expanded and
// selected states, bounds while scrolled into view; "activate" is the double click on
// the item (what opens a table in the viewer), "expand"/"collapse" where it has children.
#include "accessibility/describer.h"

#include "commctrl.h"
#include "windows.h"

#include <array>
#include <cstring>

namespace platform::accessibility {

namespace {

// Presents a native tree view to accessibility callers by asking the control itself through TVM_
// messages; no item state is kept here, so each answer reflects the control at the moment of the
// call. An item travels as a 64-bit number holding its HTREEITEM, and 0 stands for the tree
// itself, whose children are the root items. Both perform and select run describeItem first, so an
// item the control cannot read is refused before anything is changed. Activation and selection are
// clicks on the item's rectangle, while expanding and collapsing are sent as messages.
HTREEITEM toItem(std::uint64_t item) { return reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(item)); }
std::uint64_t toNode(HTREEITEM item) { return static_cast<std::uint64_t>(reinterpret_cast<ULONG_PTR>(item)); }

HTREEITEM next(HWND tree, HTREEITEM item, UINT relation)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM firstChild(HWND tree, std::uint64_t item)
{
    return item == 0 ? next(tree, nullptr, TVGN_ROOT) : next(tree, toItem(item), TVGN_CHILD);
}

// The text pointer left in `out` refers to the caller's `text`, so the buffer must outlive it. The
// 260 units include the terminator, so a longer label is cut to 259.
bool readItem(HWND tree, HTREEITEM item, TVITEMW& out, std::array<WCHAR, 260>& text)
{
    out = TVITEMW{};
    out.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN;
    out.hItem = item;
    out.stateMask = TVIS_SELECTED | TVIS_EXPANDED;
    out.pszText = text.data();
    out.cchTextMax = static_cast<int>(text.size());
    return SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&out)) != 0;
}

// The item's rectangle on screen while any of it shows; empty otherwise.
RECT shownRect(HWND tree, HTREEITEM item)
{
    RECT rect{};
    static_assert(sizeof rect >= sizeof item);
    std::memcpy(&rect, &item, sizeof item); // TVM_GETITEMRECT takes the item in the rectangle
    // TRUE asks for the rectangle of the label alone, not the whole row. The control answers FALSE
    // for an item hidden under a collapsed parent.
    if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)))
        return RECT{};
    RECT client{};
    GetClientRect(tree, &client);
    RECT shown{};
    if (!IntersectRect(&shown, &rect, &client))
        return RECT{};
    // The intersection only decides whether anything shows; the rectangle returned is the
    // unclipped one, so a half-scrolled item keeps its full height.
    return clientToScreen(tree, rect);
}

class TreeDescriber final : public Describer {
public:
    void describeWindow(HWND, Description& out) const override
    {
        out.role = Role::tree;
        out.states |= stateFocusable;
    }

    bool describeItem(HWND tree, std::uint64_t node, Description& out) const override
    {
        HTREEITEM item = toItem(node);
        TVITEMW info;
        std::array<WCHAR, 260> text{};
        if (!readItem(tree, item, info, text))
            return false;
        out.role = Role::treeItem;
        out.name = text.data();
        out.level = 0;
        // Counts the ancestors: a root item has none and gets level 0, its grandchild gets 2.
        for (HTREEITEM parent = next(tree, item, TVGN_PARENT); parent != nullptr; parent = next(tree, parent, TVGN_PARENT))
            ++out.level;
        out.states = stateSelectable | stateFocusable | stateVisible | (IsWindowEnabled(tree) ? stateEnabled : 0u);
        // The state bit alone is not enough: the item must also be the caret, which keeps this
        // answer in step with selected().
        bool selected = (info.state & TVIS_SELECTED) != 0 && next(tree, nullptr, TVGN_CARET) == item;
        if (selected)
            out.states |= stateSelected | (GetFocus() == tree ? stateFocused : 0u);
        out.actions = {Action::activate};
        // Either sign is enough: cChildren can announce children that have not been inserted yet,
        // and the TVGN_CHILD lookup finds those present whatever cChildren says.
        if (info.cChildren != 0 || next(tree, item, TVGN_CHILD) != nullptr) {
            out.states |= stateExpandable;
            bool expanded = (info.state & TVIS_EXPANDED) != 0;
            out.states |= expanded ? stateExpanded : 0u;
            out.actions.push_back(expanded ? Action::collapse : Action::expand);
        }
        out.bounds = IsWindowVisible(tree) ? shownRect(tree, item) : RECT{};
        if (out.bounds.right > out.bounds.left)
            out.states |= stateShowing;
        return true;
    }

    int childCount(HWND tree, std::uint64_t node) const override
    {
        int count = 0;
        for (HTREEITEM item = firstChild(tree, node); item != nullptr; item = next(tree, item, TVGN_NEXT))
            ++count;
        return count;
    }

    Node childAt(HWND tree, std::uint64_t node, int index) const override
    {
        HTREEITEM item = firstChild(tree, node);
        // Siblings can only be walked one by one, so index 2 takes two steps. A negative index
        // skips the loop and is refused below.
        for (int at = 0; item != nullptr && at < index; ++at)
            item = next(tree, item, TVGN_NEXT);
        return item != nullptr && index >= 0 ? Node{tree, toNode(item)} : Node{};
    }

    Node parentOfItem(HWND tree, std::uint64_t node) const override
    {
        // A root item has no parent item, so the result carries 0, which names the tree itself.
        return Node{tree, toNode(next(tree, toItem(node), TVGN_PARENT))};
    }

    bool perform(HWND tree, std::uint64_t node, Action action) const override
    {
        Description item;
        if (node == 0 || !describeItem(tree, node, item))
            return false;
        switch (action) {
        case Action::activate:
            // Scrolling comes first because shownRect is empty for an item out of view; the
            // rectangle is then read afresh at its new place.
            SendMessageW(tree, TVM_ENSUREVISIBLE, 0, static_cast<LPARAM>(node));
            return clickAt(tree, shownRect(tree, toItem(node)), true);
        case Action::expand:
        case Action::collapse:
            if (!(item.states & stateExpandable))
                return false;
            return SendMessageW(tree, TVM_EXPAND, action == Action::expand ? TVE_EXPAND : TVE_COLLAPSE,
                                static_cast<LPARAM>(node)) != 0;
        case Action::click: return false;
        }
        return false;
    }

    // One item at most is selected: the caret item, at whatever depth.
    bool selects() const override { return true; }
    int selectionCount(HWND tree) const override { return selected(tree).isWindow() ? 0 : 1; }
    Node selectionAt(HWND tree, int index) const override { return index == 0 ? selected(tree) : Node{}; }
    bool select(HWND tree, std::uint64_t node) const override
    {
        Description item;
        if (!describeItem(tree, node, item))
            return false;
        SendMessageW(tree, TVM_ENSUREVISIBLE, 0, static_cast<LPARAM>(node));
        return clickAt(tree, shownRect(tree, toItem(node)));
    }

    Node focused(HWND tree) const override { return selected(tree); }
    Node selected(HWND tree) const override
    {
        // The caret serves as both selection and focus; with no caret the node carries item 0,
        // which selectionCount reports as nothing selected.
        HTREEITEM caret = next(tree, nullptr, TVGN_CARET);
        return Node{tree, toNode(caret)};
    }
};

} // namespace

const Describer& treeDescriber()
{
    static const TreeDescriber describer;
    return describer;
}

} // namespace platform::accessibility
