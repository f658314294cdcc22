// Tree view pixels where colour or place is the behaviour: the item images (the
// selected image on the selected item), the selection colours with and without the
// focus, the dotted lines, and the plus/minus boxes of TVS_HASBUTTONS.
#include "tree_view_fixture.h"

namespace treeviewtest {
namespace {

// The middle of an item's icon: the 16 pixels before its label.
POINT iconCentre(const RECT& label) { return POINT{label.left - 9, (label.top + label.bottom) / 2}; }

TEST_F(TreeViewTest, ItemsShowTheirImagesAndTheSelectedImageWhenSelected)
{
    create();
    HTREEITEM root = fill(u"db", {u"a"});
    HTREEITEM a = insert(root, TVI_LAST, u"b", 1, 2);
    EXPECT_EQ(pixel(iconCentre(labelRect(root))), imageColours[0]);
    EXPECT_EQ(pixel(iconCentre(labelRect(a))), imageColours[1]);

    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    EXPECT_EQ(pixel(iconCentre(labelRect(a))), imageColours[2]);
}

TEST_F(TreeViewTest, SelectionIsHighlightedWithFocusAndGreyWithout)
{
    create();
    HTREEITEM root = fill(u"db", {u"orders"});
    HTREEITEM orders = childNamed(root, u"orders");
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(orders));
    RECT label = labelRect(orders);
    // Inside the label, clear of the text and of the focus rectangle's dots.
    POINT background{label.left + 1, label.top + 2};

    SetFocus(tree);
    EXPECT_EQ(pixel(background), GetSysColor(COLOR_HIGHLIGHT));
    SetFocus(parent.window());
    EXPECT_EQ(pixel(background), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixel(POINT{label.right + 2, label.top + 2}), GetSysColor(COLOR_WINDOW));
}

TEST_F(TreeViewTest, SelectionDisappearsWithoutFocusUnlessShownAlways)
{
    create(viewerStyle & ~TVS_SHOWSELALWAYS);
    HTREEITEM root = fill(u"db", {u"orders"});
    HTREEITEM orders = childNamed(root, u"orders");
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(orders));
    RECT label = labelRect(orders);
    SetFocus(parent.window());
    EXPECT_EQ(pixel(POINT{label.left + 1, label.top + 2}), GetSysColor(COLOR_WINDOW));
}

TEST_F(TreeViewTest, LinesAreDottedAndJoinTheSiblings)
{
    create();
    HTREEITEM root = fill(u"db", {u"a", u"b"});
    HTREEITEM a = childNamed(root, u"a");
    const int indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
    RECT label = labelRect(a);
    // The children's column lies one indent right of the root's: its centre line
    // runs down through a's row to b.
    const int x = indent + indent / 2;
    int dots = 0;
    int gaps = 0;
    for (int y = label.top; y < label.bottom; ++y) {
        COLORREF colour = pixel(POINT{x, y});
        if (colour == GetSysColor(COLOR_WINDOW))
            ++gaps;
        else
            ++dots;
        if (y > label.top) {
            EXPECT_NE(colour, pixel(POINT{x, y - 1})) << "not dotted at y " << y;
        }
    }
    EXPECT_EQ(dots, gaps);
    // The stub from the line to a's icon.
    const int stubY = (label.top + label.bottom) / 2;
    EXPECT_NE(pixel(POINT{x + 2, stubY}) == GetSysColor(COLOR_WINDOW),
              pixel(POINT{x + 3, stubY}) == GetSysColor(COLOR_WINDOW));
}

// Regression (found by fuzz_windows, as a paint that took longer than 10 s): with an
// indent of 100,000,000 the lines of each row, all far right of the window, were walked
// dot by dot. Only the dots inside the painted area are visited now; the window shows
// no line.
TEST_F(TreeViewTest, LinesFarOffTheScreenWereWalkedDotByDot)
{
    create();
    fill(u"db", {u"a", u"b", u"c"});
    SendMessageW(tree, TVM_SETINDENT, 100000000, 0);
    InvalidateRect(tree, nullptr, TRUE);
    UpdateWindow(tree);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 60; ++y)
            ASSERT_EQ(pixel(POINT{x, y}), GetSysColor(COLOR_WINDOW)) << x << ", " << y;
}

TEST_F(TreeViewTest, ButtonsShowPlusOrMinusAndToggleOnClick)
{
    create(viewerStyle | TVS_HASBUTTONS);
    HTREEITEM root = fill(u"db", {u"a"}, false);
    const int indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
    RECT label = labelRect(root);
    POINT centre{indent / 2, (label.top + label.bottom) / 2};
    const COLORREF glyph = GetSysColor(COLOR_WINDOWTEXT);
    // A plus: both strokes through the centre.
    EXPECT_EQ(pixel(centre), glyph);
    EXPECT_EQ(pixel(POINT{centre.x, centre.y - 2}), glyph);
    EXPECT_EQ(pixel(POINT{centre.x - 2, centre.y}), glyph);

    host.click(tree, centre);
    host.runUntilIdle();
    EXPECT_TRUE(isExpanded(root));
    EXPECT_EQ(caret(), nullptr); // the box toggles without selecting
    EXPECT_EQ(pixel(POINT{centre.x, centre.y - 2}), GetSysColor(COLOR_WINDOW)); // a minus now
    EXPECT_EQ(pixel(POINT{centre.x - 2, centre.y}), glyph);
}

} // namespace
} // namespace treeviewtest
