// Tree view items through their messages: insertion order, refill, item fields and
// text cut to the caller's buffer, deletion with its notifications, expansion by
// message, navigation, hit-testing and item rectangles.
#include "tree_view_fixture.h"

#include <string>
#include <vector>

namespace treeviewtest {
namespace {

// `name` becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. `expected` runs from the top child to the bottom one.
struct InsertionCase {
    const char* name;
    std::vector<std::pair<std::u16string, int>> inserts; // text, where: 0 last, 1 first, 2 sort, 3 after the first
    std::vector<std::u16string> expected;
};

class TreeViewInsertion : public TreeViewTest, public ::testing::WithParamInterface<InsertionCase> {};

TEST_P(TreeViewInsertion, PutsChildrenInTheRequestedOrder)
{
    create();
    HTREEITEM root = insert(TVI_ROOT, TVI_LAST, u"root", 0, 0);
    HTREEITEM firstInserted = nullptr;
    for (const auto& [text, where] : GetParam().inserts) {
        // firstInserted is still null during the first round, so a case may use 3 from its second
        // entry onwards.
        HTREEITEM after = where == 0 ? TVI_LAST : where == 1 ? TVI_FIRST : where == 2 ? TVI_SORT : firstInserted;
        HTREEITEM item = insert(root, after, text);
        ASSERT_NE(item, nullptr);
        if (firstInserted == nullptr)
            firstInserted = item;
    }
    EXPECT_EQ(childTexts(root), GetParam().expected);
}

// Each list would come out differently under another rule. Inserting x, y, z first gives z, y, x.
// Sorting by raw character values would put "B2" and "C" before "a", since capitals have lower
// codes. In the last case y goes directly behind x, ahead of z.
INSTANTIATE_TEST_SUITE_P(Orders, TreeViewInsertion,
                         ::testing::Values(InsertionCase{"last", {{u"b", 0}, {u"A", 0}, {u"c", 0}}, {u"b", u"A", u"c"}},
                                           InsertionCase{"first", {{u"x", 1}, {u"y", 1}, {u"z", 1}}, {u"z", u"y", u"x"}},
                                           InsertionCase{"sortIgnoresCase",
                                                         {{u"b", 2}, {u"C", 2}, {u"a", 2}, {u"B2", 2}},
                                                         {u"a", u"b", u"B2", u"C"}},
                                           InsertionCase{"afterAnItem", {{u"x", 0}, {u"z", 0}, {u"y", 3}}, {u"x", u"y", u"z"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeViewTest, RefillReplacesEveryItemWithItsImages)
{
    create();
    HTREEITEM oldRoot = fill(u"first.db", {u"one", u"two"});
    // Drops what the first fill caused, so the deletions counted below come from the refill alone.
    parent.clear();

    HTREEITEM root = fill(u"/data/second.db", {u"b", u"A"});

    // Every old item was announced, children before their parent, and is gone.
    std::vector<NMTREEVIEWW> deleted = all<NMTREEVIEWW>(TVN_DELETEITEMW);
    ASSERT_EQ(deleted.size(), 3u);
    EXPECT_EQ(deleted[2].itemOld.hItem, oldRoot);
    // Three new items exist by now, so this also demands that an old handle is not handed out
    // again for a new item.
    EXPECT_EQ(textOf(oldRoot), u"<none>");
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 3);

    EXPECT_EQ(next(TVGN_ROOT), root);
    EXPECT_EQ(next(TVGN_NEXT, root), nullptr);
    EXPECT_TRUE(isExpanded(root));
    EXPECT_EQ(childTexts(root), (std::vector<std::u16string>{u"b", u"A"}));
    // Refilling selects nothing by itself, even though the root is expanded.
    EXPECT_EQ(caret(), nullptr);

    for (HTREEITEM item : {root, next(TVGN_CHILD, root), next(TVGN_NEXT, next(TVGN_CHILD, root))}) {
        TVITEMW fields{};
        fields.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        fields.hItem = item;
        // Preset to a value no item has, so the zero found below must have been written by the
        // control.
        fields.lParam = 99;
        ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&fields)));
        int expected = item == root ? 0 : 1;
        EXPECT_EQ(fields.iImage, expected);
        EXPECT_EQ(fields.iSelectedImage, expected);
        EXPECT_EQ(fields.lParam, 0);
    }
}

TEST_F(TreeViewTest, DeleteItemAnnouncesEachItemWithItsParam)
{
    create();
    // Different params let the records below be matched to their items by value as well as by
    // handle.
    HTREEITEM root = insert(TVI_ROOT, TVI_LAST, u"root", 0, 0, 10);
    HTREEITEM child = insert(root, TVI_LAST, u"child", 1, 1, 11);
    HTREEITEM grandchild = insert(child, TVI_LAST, u"grandchild", 1, 1, 12);
    HTREEITEM sibling = insert(TVI_ROOT, TVI_LAST, u"sibling", 0, 0, 20);

    ASSERT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child)));
    std::vector<NMTREEVIEWW> deleted = all<NMTREEVIEWW>(TVN_DELETEITEMW);
    // Deleting the child takes its subtree along, deepest item first. The root and its sibling
    // stay, which gives the count of 2 below.
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0].itemOld.hItem, grandchild);
    EXPECT_EQ(deleted[0].itemOld.lParam, 12);
    EXPECT_EQ(deleted[1].itemOld.hItem, child);
    EXPECT_EQ(deleted[1].itemOld.lParam, 11);
    EXPECT_EQ(next(TVGN_CHILD, root), nullptr);

    // A stale handle fails like any unknown one, and deleting it again does nothing.
    EXPECT_FALSE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child)));
    EXPECT_EQ(next(TVGN_NEXT, grandchild), nullptr);
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 2);

    parent.clear();
    ASSERT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    // The two items left are both at the top level, so TVI_ROOT has to clear every top-level item
    // and not just the first.
    EXPECT_EQ(parent.count(static_cast<int>(TVN_DELETEITEMW)), 2);
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(next(TVGN_ROOT), nullptr);
    EXPECT_EQ(textOf(sibling), u"<none>");
}

TEST_F(TreeViewTest, DeletingTheSelectedItemMovesTheCaretToItsNeighbour)
{
    create();
    HTREEITEM root = fill(u"root", {u"a", u"b", u"c"});
    // The middle child has a neighbour on either side, so the test also fixes which one takes
    // over: the next one, c, not the previous.
    HTREEITEM b = childNamed(root, u"b");
    ASSERT_TRUE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)));
    parent.clear();

    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(textOf(caret()), u"c");
    NMTREEVIEWW changed = parent.last<NMTREEVIEWW>(static_cast<int>(TVN_SELCHANGEDW));
    // The old item is gone by now, but its handle still serves to name it. It may be compared, not
    // used to ask for its text.
    EXPECT_EQ(changed.itemOld.hItem, b);
    EXPECT_EQ(changed.itemNew.hItem, childNamed(root, u"c"));
}

TEST_F(TreeViewTest, DestroyingTheTreeAnnouncesEveryItem)
{
    create();
    fill(u"root", {u"a", u"b"});
    parent.clear();
    // `tree` keeps the dead handle afterwards. The fixture's clean-up goes by the parent's window,
    // so it is not disturbed.
    DestroyWindow(tree);
    EXPECT_EQ(parent.count(static_cast<int>(TVN_DELETEITEMW)), 3);
}

TEST_F(TreeViewTest, ParentMayChangeTheTreeInsideANotification)
{
    create();
    HTREEITEM root = fill(u"root", {u"a", u"b", u"c"});
    HTREEITEM b = childNamed(root, u"b");
    // Deleting everything while one item's deletion is announced, and while the
    // selection moves, leaves an empty tree and no item announced twice.
    parent.answerNotify = [this](NMHDR& header) {
        // Each announced deletion starts another full deletion inside the one still running. The
        // nesting ends only if the control never announces an item a second time.
        if (header.code == TVN_SELCHANGINGW || header.code == TVN_DELETEITEMW)
            SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        return 0;
    };
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(caret(), nullptr);
    std::vector<NMTREEVIEWW> deleted = all<NMTREEVIEWW>(TVN_DELETEITEMW);
    // The root and its three children make four, whichever level of the nesting announced them.
    EXPECT_EQ(deleted.size(), 4u);
    // Comparing each pair is needed because the count alone would also come to four with one item
    // announced twice and another missed.
    for (std::size_t i = 0; i < deleted.size(); ++i)
        for (std::size_t j = i + 1; j < deleted.size(); ++j)
            EXPECT_NE(deleted[i].itemOld.hItem, deleted[j].itemOld.hItem);
}

TEST_F(TreeViewTest, ParentMayDestroyTheTreeInsideANotification)
{
    create();
    // The root stays collapsed and has never been expanded, because the message sends
    // TVN_ITEMEXPANDINGW only up to the first expansion.
    HTREEITEM root = fill(u"root", {u"a"}, false);
    parent.answerNotify = [this](NMHDR& header) {
        if (header.code == TVN_ITEMEXPANDINGW)
            DestroyWindow(tree);
        return 0;
    };
    // The window is gone when the notification returns, so the control has to notice this, stop
    // and report failure. Its destruction still announces the root and its child.
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root)));
    EXPECT_FALSE(IsWindow(tree));
    EXPECT_EQ(parent.count(static_cast<int>(TVN_DELETEITEMW)), 2);
}

TEST_F(TreeViewTest, HandlesOfOneTreeMeanNothingToAnother)
{
    create();
    HTREEITEM item = insert(TVI_ROOT, TVI_LAST, u"mine");
    // Keeps the first tree, since the second create() overwrites `tree` and the helpers work on
    // whatever that holds.
    HWND first = tree;
    create();
    EXPECT_EQ(textOf(item), u"<none>");
    EXPECT_FALSE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
    tree = first;
    // Back on the first tree, the item is unharmed by the delete that was sent to the other one.
    EXPECT_EQ(textOf(item), u"mine");
}

// `limit` is the buffer size passed in cchTextMax, and it includes the terminator.
struct TextCase {
    int limit;
    std::u16string expected;
};

class TreeViewTextCut : public TreeViewTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TreeViewTextCut, CopiesAtMostLimitMinusOneUnitsAndTerminates)
{
    create();
    const std::u16string text = u"Customers_of_the_northern_region_with_open_orders_2024";
    ASSERT_EQ(text.size(), 54u);
    HTREEITEM item = insert(TVI_ROOT, TVI_LAST, text);
    WCHAR buffer[80];
    // The filler makes any write past the limit visible. It also leaves no stray zero in the
    // buffer, so a missing terminator would show up as extra characters in the text.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    TVITEMW fields{};
    fields.mask = TVIF_TEXT;
    fields.hItem = item;
    fields.pszText = buffer;
    fields.cchTextMax = GetParam().limit;
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&fields)));
    EXPECT_EQ(std::u16string(buffer), GetParam().expected);
    // The index `limit` is the first unit the control must leave alone. With a limit of 4, "Cus"
    // and its terminator take units 0 to 3, and checking starts at 4.
    for (int i = GetParam().limit; i < 80; ++i)
        ASSERT_EQ(buffer[i], u'#') << "written past the limit at " << i;
}

// The text has 54 units, so 55 is the smallest limit that holds it with its terminator, and 54
// loses the final "4". A limit of 1 leaves room for the terminator only.
INSTANTIATE_TEST_SUITE_P(Limits, TreeViewTextCut,
                         ::testing::Values(TextCase{1, u""}, TextCase{4, u"Cus"},
                                           TextCase{50, u"Customers_of_the_northern_region_with_open_orders"},
                                           TextCase{54, u"Customers_of_the_northern_region_with_open_orders_202"},
                                           TextCase{55, u"Customers_of_the_northern_region_with_open_orders_2024"}));

TEST_F(TreeViewTest, SetItemChangesOnlyTheNamedFields)
{
    create();
    HTREEITEM item = insert(TVI_ROOT, TVI_LAST, u"before", 1, 2, 7);
    TVITEMW change{};
    // iImage and lParam are zero in `change` but not named in the mask, so the item must keep its
    // 1 and 7. The selected image is named, so its zero is a real value and replaces the 2.
    change.mask = TVIF_TEXT | TVIF_SELECTEDIMAGE;
    change.hItem = item;
    change.pszText = const_cast<WCHAR*>(u"after");
    change.iSelectedImage = 0;
    ASSERT_TRUE(SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));

    TVITEMW fields{};
    fields.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    fields.hItem = item;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&fields));
    EXPECT_EQ(textOf(item), u"after");
    EXPECT_EQ(fields.iImage, 1);
    EXPECT_EQ(fields.iSelectedImage, 0);
    EXPECT_EQ(fields.lParam, 7);
}

TEST_F(TreeViewTest, ExpandMessageNotifiesOnlyUntilTheFirstExpansion)
{
    create();
    HTREEITEM root = fill(u"root", {u"a"}, false);
    HTREEITEM leaf = childNamed(root, u"a");
    ASSERT_FALSE(isExpanded(root));

    EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root)));
    EXPECT_TRUE(isExpanded(root));
    EXPECT_EQ(codes(), (std::vector<int>{static_cast<int>(TVN_ITEMEXPANDINGW), static_cast<int>(TVN_ITEMEXPANDEDW)}));
    EXPECT_EQ(parent.last<NMTREEVIEWW>(static_cast<int>(TVN_ITEMEXPANDEDW)).action, TVE_EXPAND);

    // The root has been expanded once from here on. The four messages that follow still change its
    // state and return their results, but send nothing, which the empty list at the end confirms.
    parent.clear();
    EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root))); // already: success
    EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root)));
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root))); // already collapsed
    EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(root)));
    EXPECT_TRUE(isExpanded(root));
    EXPECT_TRUE(parent.notifications.empty());

    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(leaf))); // no children
}

TEST_F(TreeViewTest, RefusedExpansionLeavesTheItemCollapsed)
{
    create();
    HTREEITEM root = fill(u"root", {u"a"}, false);
    // The veto must stop the item from opening, make the message return false and suppress the
    // second notification, each of which is checked below.
    parent.answerNotify = [](NMHDR& header) { return header.code == TVN_ITEMEXPANDINGW ? 1 : 0; };
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root)));
    EXPECT_FALSE(isExpanded(root));
    EXPECT_EQ(parent.count(static_cast<int>(TVN_ITEMEXPANDEDW)), 0);
}

TEST_F(TreeViewTest, SelectItemNotifiesAndExpandsTheParents)
{
    create();
    // Left collapsed so that selecting b, which has no visible row yet, forces the root open.
    HTREEITEM root = fill(u"root", {u"a", u"b"}, false);
    HTREEITEM b = childNamed(root, u"b");
    parent.clear();

    ASSERT_TRUE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)));
    EXPECT_EQ(caret(), b);
    EXPECT_TRUE(isExpanded(root));
    NMTREEVIEWW changed = parent.last<NMTREEVIEWW>(static_cast<int>(TVN_SELCHANGEDW));
    // A selection made by message has neither mouse nor keyboard as its cause. The old item is
    // null because filling left nothing selected.
    EXPECT_EQ(changed.action, TVC_UNKNOWN);
    EXPECT_EQ(changed.itemOld.hItem, nullptr);
    EXPECT_EQ(changed.itemNew.hItem, b);
    EXPECT_TRUE(changed.itemNew.state & TVIS_SELECTED);
    EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(b), TVIS_SELECTED) & TVIS_SELECTED);

    // Collapsing the caret's parent moves the caret up to it.
    SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root));
    // b loses its row in the collapse, and the caret may not stay on an item that is out of sight.
    EXPECT_EQ(caret(), root);
}

TEST_F(TreeViewTest, NextItemWalksTheTreeAndItsVisibleRows)
{
    create();
    HTREEITEM root = fill(u"root", {u"a", u"b"});
    HTREEITEM a = childNamed(root, u"a");
    HTREEITEM b = childNamed(root, u"b");
    // Inserted under a, which is never expanded here, so the item exists for the parent link but
    // has no row.
    HTREEITEM hidden = insert(a, TVI_LAST, u"a1");
    HTREEITEM second = insert(TVI_ROOT, TVI_LAST, u"second", 0, 0);

    EXPECT_EQ(next(TVGN_ROOT), root);
    EXPECT_EQ(next(TVGN_CHILD, root), a);
    // A null item stands for the invisible top of the tree, so its first child is the first
    // top-level item.
    EXPECT_EQ(next(TVGN_CHILD, nullptr), root);
    EXPECT_EQ(next(TVGN_NEXT, a), b);
    EXPECT_EQ(next(TVGN_PREVIOUS, b), a);
    EXPECT_EQ(next(TVGN_PARENT, hidden), a);
    EXPECT_EQ(next(TVGN_PARENT, root), nullptr);
    EXPECT_EQ(next(TVGN_FIRSTVISIBLE), root);
    EXPECT_EQ(next(TVGN_NEXTVISIBLE, a), b); // a1 lies under the collapsed a
    EXPECT_EQ(next(TVGN_NEXTVISIBLE, b), second);
    EXPECT_EQ(next(TVGN_PREVIOUSVISIBLE, root), nullptr);
    // The last row of the expanded tree is meant, and "second" follows b there because it is at
    // the top level.
    EXPECT_EQ(next(TVGN_LASTVISIBLE), second);
    // An item without a row has no next row either, even though b follows its parent.
    EXPECT_EQ(next(TVGN_NEXTVISIBLE, hidden), nullptr);
}

TEST_F(TreeViewTest, ItemRectanglesStackByRowAndIndentByLevel)
{
    create();
    HTREEITEM root = fill(u"root", {u"a", u"b"});
    HTREEITEM a = childNamed(root, u"a");
    HTREEITEM b = childNamed(root, u"b");
    const int height = static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));
    const int indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
    // A row has to be tall enough for the 16-pixel images, and a tree view without
    // TVS_NONEVENHEIGHT keeps its row height even.
    ASSERT_GT(height, 15);
    EXPECT_EQ(height % 2, 0);

    RECT rootLabel = labelRect(root);
    RECT aLabel = labelRect(a);
    RECT bLabel = labelRect(b);
    EXPECT_EQ(rootLabel.top, 0);
    EXPECT_EQ(aLabel.top, height);
    EXPECT_EQ(bLabel.top, 2 * height);
    EXPECT_EQ(aLabel.left - rootLabel.left, indent);
    EXPECT_GT(aLabel.left, 16 + indent); // lines at the root and the icon come first

    RECT row{};
    // The handle goes in through the rectangle as in labelRect(), but FALSE asks for the full row,
    // which spans the client width whatever the item's level.
    std::memcpy(&row, &b, sizeof b);
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row)));
    RECT client{};
    GetClientRect(tree, &client);
    EXPECT_EQ(row.left, 0);
    EXPECT_EQ(row.right, client.right);
    EXPECT_EQ(row.top, 2 * height);

    // An item under a collapsed parent has no rectangle.
    HTREEITEM hidden = insert(a, TVI_LAST, u"hidden");
    RECT none{};
    std::memcpy(&none, &hidden, sizeof hidden);
    EXPECT_FALSE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&none)));
}

// `flags` is the exact answer expected, not a set of bits to look for. `item` tells whether the
// point must name the "alpha" row or no item at all.
struct HitCase {
    const char* name;
    int dx; // from the reference point (see the test)
    int dy;
    int reference; // 0 the label's left edge, 1 its right edge, 2 the client's left, 3 the client's bottom right
    UINT flags;
    bool item;
};

class TreeViewHitTest : public TreeViewTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TreeViewHitTest, NamesThePartUnderThePoint)
{
    create();
    HTREEITEM root = fill(u"root", {u"alpha", u"beta"});
    HTREEITEM alpha = childNamed(root, u"alpha");
    RECT label = labelRect(alpha);
    RECT client{};
    GetClientRect(tree, &client);
    // The middle of the alpha row serves as the height for references 0 to 2, so a dy of 0 stays
    // on that row.
    const int middle = (label.top + label.bottom) / 2;
    const HitCase& hit = GetParam();
    POINT point{};
    switch (hit.reference) {
    case 0: point = POINT{label.left + hit.dx, middle + hit.dy}; break;
    case 1: point = POINT{label.right + hit.dx, middle + hit.dy}; break;
    // The client's left edge is 0, so dx is the coordinate itself, and a negative one lies outside
    // the window.
    case 2: point = POINT{hit.dx, middle + hit.dy}; break;
    default: point = POINT{client.right + hit.dx, client.bottom + hit.dy}; break;
    }
    TVHITTESTINFO info{};
    info.pt = point;
    HTREEITEM found = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.flags, hit.flags);
    EXPECT_EQ(found, hit.item ? alpha : nullptr);
    EXPECT_EQ(info.hItem, found);
    // TVHT_ONITEM combines several bits, label and icon among them. Indent and the space to the
    // right of the label name an item too, but must not count as on it.
    EXPECT_EQ((info.flags & TVHT_ONITEM) != 0, (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) != 0);
}

// The label's right edge is exclusive, so -1 is its last column. In the 200 by 150 client,
// "belowTheItems" is the point (100, 145), inside the window yet under the rows, while "below" is
// at (100, 154), outside it. The last case shows that two directions can be reported together.
INSTANTIATE_TEST_SUITE_P(
    Points, TreeViewHitTest,
    ::testing::Values(HitCase{"label", 3, 0, 0, TVHT_ONITEMLABEL, true},
                      HitCase{"labelEnd", -1, 0, 1, TVHT_ONITEMLABEL, true},
                      HitCase{"icon", -8, 0, 0, TVHT_ONITEMICON, true},
                      HitCase{"indent", 2, 0, 2, TVHT_ONITEMINDENT, true},
                      HitCase{"rightOfLabel", 4, 0, 1, TVHT_ONITEMRIGHT, true},
                      HitCase{"belowTheItems", -100, -5, 3, TVHT_NOWHERE, false},
                      HitCase{"toTheLeft", -3, 0, 2, TVHT_TOLEFT, false},
                      HitCase{"toTheRight", 2, -100, 3, TVHT_TORIGHT, false},
                      HitCase{"below", -100, 4, 3, TVHT_BELOW, false},
                      HitCase{"aboveAndLeft", -3, -200, 2, TVHT_ABOVE | TVHT_TOLEFT, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace treeviewtest
