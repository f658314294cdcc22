// The tree view's items: insertion, fields, deletion with TVN_DELETEITEMW, sorting,
// the caret (TVN_SELCHANGINGW/TVN_SELCHANGEDW) and expansion (TVN_ITEMEXPANDINGW/
// TVN_ITEMEXPANDEDW).
// What must hold: an item is unlinked and marked `deleting` before its deletion is
// announced, and freed only after every announcement, so a parent that re-enters the
// control meanwhile can neither reach it nor delete it twice; every operation that
// notifies re-finds its items by handle afterwards and stops once the view is destroyed.
#include "controls/tree_view.h"

#include "controls/notify.h"

#include <algorithm>

namespace platform::controls::treeview {

namespace {

// Limits which bits TVIF_STATE may write, and is the stateMask that notifications report.
constexpr UINT storedStateBits = TVIS_SELECTED | TVIS_CUT | TVIS_DROPHILITED | TVIS_BOLD | TVIS_EXPANDED |
                                 TVIS_EXPANDEDONCE | TVIS_EXPANDPARTIAL | TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK;

// Handles are never reused, across every tree of the process, so a stale one finds nothing.
ULONG_PTR nextHandleValue = 1;

// A tree notification with the pointer's place in client coordinates, as Win32 gives it.
NMTREEVIEWW treeNotification(const TreeView& view, UINT action = 0)
{
    NMTREEVIEWW info{};
    info.action = action;
    GetCursorPos(&info.ptDrag);
    ScreenToClient(view.window, &info.ptDrag);
    return info;
}

// Returns -1, 0 or 1 by folded code units; when one text is a prefix of the other, the shorter
// comes first. "ab" sorts before "abc", and "B" equals "b".
int compareFolded(const std::u16string& a, const std::u16string& b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char16_t x = foldCase(a[i]);
        char16_t y = foldCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Puts a detached item behind `after`, which must be a child of `parent`, or in front when it is
// null. Inserting X after A in A, B sets X.next to B, B.previous to X and A.next to X. Depth and
// row are left alone.
void link(Item& parent, Item& item, Item* after)
{
    item.parent = &parent;
    item.previous = after;
    // Read before after->next or firstChild is overwritten below, or the rest of the list would be
    // lost.
    item.next = after != nullptr ? after->next : parent.firstChild;
    if (item.next != nullptr)
        item.next->previous = &item;
    else
        parent.lastChild = &item;
    if (after != nullptr)
        after->next = &item;
    else
        parent.firstChild = &item;
}

// Takes the item out of its sibling list but keeps its parent pointer and its own children, so the
// detached subtree can still be walked. The hidden root has no parent and must not be passed.
void unlink(Item& item)
{
    Item& parent = *item.parent;
    if (item.previous != nullptr)
        item.previous->next = item.next;
    else
        parent.firstChild = item.next;
    if (item.next != nullptr)
        item.next->previous = item.previous;
    else
        parent.lastChild = item.previous;
    item.next = item.previous = nullptr;
}

// An item counts as within itself, and a null item is within nothing.
bool isWithin(const Item* item, const Item* ancestor)
{
    for (; item != nullptr; item = item->parent)
        if (item == ancestor)
            return true;
    return false;
}

// Children come before their parent: A with children B and C gives B, C, A. The recursion goes as
// deep as the subtree.
void collectPostOrder(Item& item, std::vector<Item*>& out)
{
    for (Item* child = item.firstChild; child != nullptr; child = child->next)
        collectPostOrder(*child, out);
    out.push_back(&item);
}

// Where a new item goes among `parent`'s children: null means first.
Item* insertionPoint(TreeView& view, Item& parent, HTREEITEM after, const std::u16string& text)
{
    if (after == TVI_FIRST)
        return nullptr;
    if (after == TVI_SORT) {
        Item* point = nullptr;
        for (Item* child = parent.firstChild; child != nullptr; child = child->next) {
            // Stops at the first greater text, so equal ones keep their order of insertion: among
            // a, c, c a new "b" goes after a, and a new "c" after the second c. This relies on the
            // children being sorted already.
            if (compareFolded(child->text, text) > 0)
                break;
            point = child;
        }
        return point;
    }
    if (after != nullptr && after != TVI_LAST) {
        Item* sibling = findItem(view, after);
        if (sibling != nullptr && sibling->parent == &parent)
            return sibling;
    }
    // TVI_LAST ends here, and so does a null, stale or foreign sibling handle: the item is
    // appended rather than refused.
    return parent.lastChild;
}

// The item the caret moves to when `doomed` (the root of a deleted subtree) goes.
Item* caretReplacement(TreeView& view, Item& doomed)
{
    // The next sibling is preferred, then the previous one, then the parent. The hidden root is no
    // candidate, so the sole top-level item yields null.
    if (doomed.next != nullptr)
        return doomed.next;
    if (doomed.previous != nullptr)
        return doomed.previous;
    return doomed.parent != &view.root ? doomed.parent : nullptr;
}

} // namespace

void applyItemFields(TreeView& view, Item& item, const TVITEMW& fields)
{
    // A callback pointer leaves the stored text as it is, while a null pointer empties it.
    if ((fields.mask & TVIF_TEXT) && !isTextCallback(fields.pszText)) {
        item.text = fields.pszText != nullptr ? std::u16string(fields.pszText) : std::u16string();
        item.textWidth = -1;
    }
    if (fields.mask & TVIF_IMAGE)
        item.image = fields.iImage;
    if (fields.mask & TVIF_SELECTEDIMAGE)
        item.selectedImage = fields.iSelectedImage;
    if (fields.mask & TVIF_PARAM)
        item.lParam = fields.lParam;
    if (fields.mask & TVIF_CHILDREN) {
        item.children = fields.cChildren;
        item.childrenGiven = true;
    }
    if (fields.mask & TVIF_STATE) {
        // Selection belongs to selectCaret, which keeps the bit in step with view.caret, so it
        // cannot be set through the fields. Bits outside the mask survive: clearing TVIS_BOLD on a
        // bold, expanded item leaves it expanded.
        UINT mask = fields.stateMask & storedStateBits & ~TVIS_SELECTED;
        UINT before = item.state;
        item.state = (item.state & ~mask) | (fields.state & mask);
        // Bold text is measured with another font, so the cached width no longer holds.
        if ((before ^ item.state) & TVIS_BOLD)
            item.textWidth = -1;
        if ((before ^ item.state) & TVIS_EXPANDED)
            invalidateRows(view);
    }
}

// Deletes the subtrees under `tops`, children before parents, with TVN_DELETEITEMW for
// each item. The caret leaves a doomed subtree first, with the usual notifications,
// during which the parent may change the tree: so the tops travel as handles.
void deleteSubtrees(TreeView& view, const std::vector<HTREEITEM>& tops)
{
    for (HTREEITEM handle : tops) {
        Item* top = findItem(view, handle);
        if (top == nullptr || view.caret == nullptr || !isWithin(view.caret, top))
            continue;
        Item* replacement = caretReplacement(view, *top);
        // A replacement that is itself to be deleted is passed over: with siblings A, B, C, D,
        // tops B and C and the caret in B, C is skipped and the caret goes to D.
        while (replacement != nullptr && std::find(tops.begin(), tops.end(), replacement->handle) != tops.end())
            replacement = replacement->next;
        if (replacement != nullptr) {
            selectCaret(view, replacement, TVC_UNKNOWN);
            if (view.destroyed)
                return;
        }
        top = findItem(view, handle);
        // The caret is still inside when there was no replacement or the parent refused the move.
        // It is then cleared without a notification, since it must not point to an item about to
        // be freed.
        if (top != nullptr && view.caret != nullptr && isWithin(view.caret, top)) {
            view.caret->state &= ~TVIS_SELECTED;
            view.caret = nullptr;
        }
    }
    std::vector<Item*> doomed;
    for (HTREEITEM handle : tops) {
        Item* top = findItem(view, handle);
        // A handle listed twice, or one below a top already handled, is marked `deleting` by now
        // and fails the lookup, so no item is collected twice. A child listed before its parent
        // was unlinked first and is missing from the parent's walk.
        if (top == nullptr)
            continue;
        unlink(*top);
        std::size_t first = doomed.size();
        collectPostOrder(*top, doomed);
        for (std::size_t i = first; i < doomed.size(); ++i)
            doomed[i]->deleting = true; // from here on findItem no longer finds them
    }
    if (doomed.empty())
        return;
    // The view's other references go before the first announcement. With pressedItem cleared, a
    // button release still to come selects nothing.
    for (Item* item : doomed) {
        if (view.dropHighlight == item)
            view.dropHighlight = nullptr;
        if (view.pressedItem == item->handle)
            view.pressedItem = nullptr;
    }
    // `rows` may still hold pointers to the doomed items, so it has to be marked stale before a
    // notification handler can make the control use it.
    invalidateRows(view);
    // The items stay allocated throughout this loop, so a handler that deletes more of the tree
    // cannot free the entries of `doomed` still to come.
    for (Item* item : doomed) {
        NMTREEVIEWW info = treeNotification(view);
        info.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        info.itemOld.hItem = item->handle;
        info.itemOld.lParam = item->lParam;
        notify(view, info.hdr, TVN_DELETEITEMW);
    }
    for (Item* item : doomed)
        view.items.erase(item->handle);
    if (!view.destroyed) {
        clampScroll(view);
        updateScrollBars(view);
        invalidateAll(view);
    }
}

// Returns a snapshot of handles, which stays usable while notifications change the sibling list.
std::vector<HTREEITEM> childrenOf(const Item& parent)
{
    std::vector<HTREEITEM> children;
    for (Item* child = parent.firstChild; child != nullptr; child = child->next)
        children.push_back(child->handle);
    return children;
}

void deleteAllItems(TreeView& view)
{
    // Clearing the caret first makes deleteSubtrees skip its caret step, so emptying the tree
    // sends no selection notifications.
    if (view.caret != nullptr)
        view.caret->state &= ~TVIS_SELECTED;
    view.caret = nullptr;
    deleteSubtrees(view, childrenOf(view.root));
}

HTREEITEM insertItem(TreeView& view, const TVINSERTSTRUCTW& insert)
{
    Item* parent = &view.root;
    // A null parent handle means the top level, just as TVI_ROOT does.
    if (insert.hParent != nullptr && insert.hParent != TVI_ROOT) {
        parent = findItem(view, insert.hParent);
        if (parent == nullptr)
            return nullptr;
    }
    auto item = std::make_unique<Item>();
    item->handle = reinterpret_cast<HTREEITEM>(nextHandleValue++);
    // Must come before insertionPoint, which compares the text for TVI_SORT.
    applyItemFields(view, *item, insert.item);
    Item* after = insertionPoint(view, *parent, insert.hInsertAfter, item->text);
    // The hidden root's depth of -1 gives top-level items 0.
    item->depth = parent->depth + 1;
    link(*parent, *item, after);
    HTREEITEM handle = item->handle;
    // Moving the unique_ptr does not move the Item, so the links made above stay valid.
    view.items.emplace(handle, std::move(item));
    // Children of a collapsed item change no row: filling a tree before expanding
    // it stays linear in the number of items.
    const bool shown = parent == &view.root || (isExpanded(*parent) && (!view.rowsValid || parent->row >= 0));
    // While `rows` is valid, parent->row tells whether an expanded parent is itself visible. While
    // it is stale the number means nothing, so an expanded parent is taken as visible.
    if (shown) {
        invalidateRows(view);
        updateScrollBars(view);
        invalidateAll(view);
    } else {
        // A first child makes hasChildren true for the parent, so its own row may look different.
        invalidateItem(view, parent);
    }
    return handle;
}

void sortChildren(TreeView& view, Item& parent, bool recurse)
{
    // Copied out because relinking overwrites the `next` pointers this walk follows.
    std::vector<Item*> children;
    for (Item* child = parent.firstChild; child != nullptr; child = child->next)
        children.push_back(child);
    std::stable_sort(children.begin(), children.end(),
                     [](const Item* a, const Item* b) { return compareFolded(a->text, b->text) < 0; });
    // The list is emptied, then each child is appended behind the current lastChild; a leftover
    // lastChild would tie the first one to an old sibling. This leaves `rows` alone, so refreshing
    // it is up to the caller.
    parent.firstChild = parent.lastChild = nullptr;
    for (Item* child : children)
        link(parent, *child, parent.lastChild);
    if (recurse)
        for (Item* child : children)
            sortChildren(view, *child, true);
}


Item* findItem(TreeView& view, HTREEITEM handle)
{
    auto found = view.items.find(handle);
    if (found == view.items.end() || found->second->deleting)
        return nullptr;
    return found->second.get();
}

// A non-zero cChildren, -1 included, makes an item expandable before any child exists, so a parent
// can fill it on expansion. Real children count even when cChildren was given as 0.
bool hasChildren(const Item& item)
{
    return item.firstChild != nullptr || (item.childrenGiven && item.children != 0);
}

bool isExpanded(const Item& item) { return (item.state & TVIS_EXPANDED) != 0; }

LRESULT notify(TreeView& view, NMHDR& header, UINT code)
{
    // Zero reads as consent to callers, so those that go on afterwards test view.destroyed as
    // well.
    if (view.destroyed)
        return 0;
    return notifyParent(view.window, header, static_cast<int>(code));
}

void fillNotifyItem(const TreeView& view, const Item* item, TVITEMW& out)
{
    out = TVITEMW{};
    // Without an item the structure stays zeroed, so a null hItem tells the receiver there was no
    // old or no new selection.
    if (item == nullptr)
        return;
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out.hItem = item->handle;
    // The drop highlight is tracked in the view, so its bit is added here from dropHighlight.
    out.state = item->state | (view.dropHighlight == item ? TVIS_DROPHILITED : 0);
    out.stateMask = storedStateBits;
    out.lParam = item->lParam;
}

bool selectCaret(TreeView& view, Item* item, UINT action)
{
    // Choosing the current caret again scrolls it into view but sends no notification.
    if (item == view.caret) {
        if (item != nullptr)
            ensureVisible(view, item);
        return true;
    }
    HTREEITEM target = item != nullptr ? item->handle : nullptr;
    NMTREEVIEWW info = treeNotification(view, action);
    fillNotifyItem(view, view.caret, info.itemOld);
    fillNotifyItem(view, item, info.itemNew);
    if (notify(view, info.hdr, TVN_SELCHANGINGW) != 0 || view.destroyed)
        return false;
    item = target != nullptr ? findItem(view, target) : nullptr;
    // Separates a target deleted by the handler, which ends the move, from a null target, which
    // asks for no caret.
    if (target != nullptr && item == nullptr)
        return false;
    // Read after TVN_SELCHANGINGW, whose handler may have moved the caret itself.
    Item* old = view.caret;
    if (old != nullptr) {
        old->state &= ~TVIS_SELECTED;
        invalidateItem(view, old);
    }
    view.caret = item;
    if (item != nullptr) {
        item->state |= TVIS_SELECTED;
        ensureVisible(view, item);
        if (view.destroyed)
            return false;
        invalidateItem(view, item);
    }
    info = treeNotification(view, action);
    fillNotifyItem(view, old, info.itemOld);
    fillNotifyItem(view, view.caret, info.itemNew);
    notify(view, info.hdr, TVN_SELCHANGEDW);
    // True means the caret moved, not that the window still exists: the last handler may have
    // destroyed it, so callers test view.destroyed.
    return true;
}

bool expandItem(TreeView& view, Item* item, UINT code, bool byUser)
{
    UINT action = code & TVE_ACTIONMASK;
    if (action == TVE_TOGGLE)
        action = isExpanded(*item) ? TVE_COLLAPSE : TVE_EXPAND;
    if (action == 0 || !hasChildren(*item))
        return false;
    if (action == TVE_EXPAND && isExpanded(*item))
        return true;
    // A reset goes on even for a collapsed item, since its children still have to be deleted.
    if (action == TVE_COLLAPSE && !isExpanded(*item) && !(code & TVE_COLLAPSERESET))
        return false;
    HTREEITEM handle = item->handle;
    // Decided once, before TVIS_EXPANDEDONCE is set below. Testing it again at the end would drop
    // TVN_ITEMEXPANDEDW from the first expansion made by a message.
    const bool notifying = byUser || !(item->state & TVIS_EXPANDEDONCE);
    if (notifying) {
        NMTREEVIEWW info = treeNotification(view, action);
        fillNotifyItem(view, item, info.itemNew);
        if (notify(view, info.hdr, TVN_ITEMEXPANDINGW) != 0 || view.destroyed)
            return false;
        if ((item = findItem(view, handle)) == nullptr)
            return false;
    }
    if (action == TVE_EXPAND) {
        item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        item->state &= ~TVIS_EXPANDED;
        // A caret below the collapsing item would end up hidden, so it moves to the item itself.
        // The collapse goes on even if the parent refuses that move.
        if (view.caret != nullptr && view.caret != item && isWithin(view.caret, item)) {
            selectCaret(view, item, TVC_UNKNOWN);
            if (view.destroyed || (item = findItem(view, handle)) == nullptr)
                return false;
        }
        if (code & TVE_COLLAPSERESET) {
            // With this bit cleared, the next TVM_EXPAND notifies again, and the parent can refill
            // the item whose children are deleted here.
            item->state &= ~TVIS_EXPANDEDONCE;
            deleteSubtrees(view, childrenOf(*item));
            if (view.destroyed || (item = findItem(view, handle)) == nullptr)
                return false;
        }
    }
    // The order matters: the rows become stale first, so the scroll position and the scroll bars
    // are worked out from the new set of rows before the repaint.
    invalidateRows(view);
    clampScroll(view);
    updateScrollBars(view);
    invalidateAll(view);
    if (notifying) {
        NMTREEVIEWW info = treeNotification(view, action);
        fillNotifyItem(view, item, info.itemNew);
        notify(view, info.hdr, TVN_ITEMEXPANDEDW);
    }
    return true;
}

void expandAll(TreeView& view, Item* item)
{
    // Children are re-found by handle: a notification may delete any of them.
    HTREEITEM handle = item->handle;
    // An item that is already expanded sends nothing here, and the descent goes on below it. It
    // also goes on when the parent refuses this expansion.
    if (hasChildren(*item))
        expandItem(view, item, TVE_EXPAND, true);
    if (view.destroyed || (item = findItem(view, handle)) == nullptr)
        return;
    // Taken after the expansion, so children inserted during TVN_ITEMEXPANDINGW are expanded too.
    for (HTREEITEM child : childrenOf(*item))
        if (Item* found = findItem(view, child))
            expandAll(view, found);
}

} // namespace platform::controls::treeview
