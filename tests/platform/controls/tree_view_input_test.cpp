// Tree view input on the headless host: clicks and their notifications, double
// clicks (and a superclass that keeps them from the control), the keyboard's
// movement, expansion and type-ahead, and scrolling with the wheel.
#include "tree_view_fixture.h"

#include <string>
#include <vector>

namespace treeviewtest {
namespace {

using platform::headless::HeadlessHost;

// The notification constants are unsigned while the recorded codes are int. Converting them here
// keeps comparisons and expected lists in one type.
int code(UINT value) { return static_cast<int>(value); }

// A superclass of the tree that handles WM_LBUTTONDBLCLK itself, as the database tree does.
int superclassDoubleClicks = 0;
// Filled by registerSuperclass() before a window of the class is created, because
// superclassProcedure passes nearly every message on to it.
WNDPROC treeProcedure = nullptr;

// The double click is counted and ends here, so the tree below neither sends NM_DBLCLK nor toggles
// the item. Everything else goes through CallWindowProcW to the tree's own procedure.
LRESULT CALLBACK superclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDBLCLK) {
        ++superclassDoubleClicks;
        return 0;
    }
    return CallWindowProcW(treeProcedure, window, message, wParam, lParam);
}

constexpr WCHAR superclassName[] = u"TestDatabaseTree";

// A window class stays registered for the life of the process, so a repeated call finds it and
// returns, with treeProcedure still set from the first. A failed ASSERT returns from this function
// only.
void registerSuperclass()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    if (GetClassInfoExW(GetModuleHandleW(nullptr), superclassName, &windowClass))
        return;
    // This overwrites the whole structure with the tree's own class, found under a null instance.
    // Its style and extra bytes are kept, as the original procedure counts on them; only the
    // procedure, name and instance are replaced below.
    ASSERT_TRUE(GetClassInfoExW(nullptr, WC_TREEVIEWW, &windowClass));
    treeProcedure = windowClass.lpfnWndProc;
    windowClass.lpfnWndProc = superclassProcedure;
    windowClass.lpszClassName = superclassName;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
}

class TreeViewInputTest : public TreeViewTest {
protected:
    // Set by fillTables(), and null until a test has called it.
    HTREEITEM root = nullptr;

    // The viewer's tree: a path as the root, tables as its children.
    void fillTables(const std::vector<std::u16string>& tables, bool expand = true)
    {
        // The order matters: the tree gets the focus so that keys reach it, the pending messages
        // run, and only then is the parent's record cleared. A test thus counts only the
        // notifications it causes itself.
        root = fill(u"/data/shop.db", tables, expand);
        SetFocus(tree);
        host.runUntilIdle();
        parent.clear();
    }

    // Clicks the middle of the item's label, so the hit is on the text and not on the button or
    // the empty part of the row.
    void click(HTREEITEM item)
    {
        host.click(tree, labelCentre(item));
        host.runUntilIdle();
    }

    void key(UINT virtualKey, unsigned modifiers = 0)
    {
        host.pressKey(virtualKey, modifiers);
        host.runUntilIdle();
    }

    // A numeric-pad key as a display reports it: its key and the character it types.
    void keypad(UINT virtualKey, char16_t character)
    {
        // The character is given along with the key, so the control sees both a key press and a
        // typed character for one stroke and must act on it only once.
        host.keyDown(virtualKey, 0, character);
        host.keyUp(virtualKey);
        host.runUntilIdle();
    }

    void type(const std::u16string& text)
    {
        host.typeText(text);
        host.runUntilIdle();
    }

    std::u16string caretText() { return textOf(caret()); }
};

TEST_F(TreeViewInputTest, ClickSelectsAfterNmClick)
{
    create();
    fillTables({u"orders", u"customers"});
    HTREEITEM orders = childNamed(root, u"orders");
    // Nothing is selected after fillTables(), which is why the first change reports a null itemOld
    // and the second one reports orders.
    click(orders);

    EXPECT_EQ(caret(), orders);
    // The pointer's move and press each set the cursor first.
    EXPECT_EQ(codes(), (std::vector<int>{code(NM_SETCURSOR), code(NM_SETCURSOR), code(NM_CLICK),
                                         code(TVN_SELCHANGINGW), code(TVN_SELCHANGEDW)}));
    NMTREEVIEWW changed = parent.last<NMTREEVIEWW>(code(TVN_SELCHANGEDW));
    EXPECT_EQ(changed.action, TVC_BYMOUSE);
    EXPECT_EQ(changed.itemOld.hItem, nullptr);
    EXPECT_EQ(changed.itemNew.hItem, orders);
    EXPECT_EQ(changed.hdr.idFrom, static_cast<UINT_PTR>(treeId));
    EXPECT_EQ(changed.hdr.hwndFrom, tree);
    // For a selection made by mouse, ptDrag carries the click's position in the tree's client
    // coordinates, the same system as labelCentre().
    POINT clicked = labelCentre(orders);
    EXPECT_EQ(changed.ptDrag.x, clicked.x);
    EXPECT_EQ(changed.ptDrag.y, clicked.y);

    HTREEITEM customers = childNamed(root, u"customers");
    parent.clear();
    click(customers);
    changed = parent.last<NMTREEVIEWW>(code(TVN_SELCHANGEDW));
    EXPECT_EQ(changed.itemOld.hItem, orders);
    EXPECT_EQ(changed.itemNew.hItem, customers);
}

// The parent hears of the focus coming and going and of the pointer setting the cursor,
// in order; an NM_SETCURSOR answered nonzero leaves the cursor to the parent.
TEST_F(TreeViewInputTest, FocusAndCursorAreToldToTheParentInOrder)
{
    create();
    fillTables({u"orders", u"customers"});
    HTREEITEM orders = childNamed(root, u"orders");
    SetFocus(parent.window());
    host.runUntilIdle();
    // NM_SETCURSOR carries an NMMOUSE, larger than the plain header. Its size is announced before
    // the pointer moves so that the item, point and hit flags can be read back below.
    parent.recordSize(code(NM_SETCURSOR), sizeof(NMMOUSE));
    parent.clear();
    SetFocus(tree);
    host.moveMouse(tree, labelCentre(orders));
    host.runUntilIdle();
    SetFocus(parent.window());
    host.runUntilIdle();
    static const int expected[] = {code(NM_SETFOCUS), code(NM_SETCURSOR), code(NM_KILLFOCUS)};
    // Only the three codes under test are kept, so that other notifications between them do not
    // disturb the comparison of the order.
    std::vector<int> codes;
    for (const RecordedNotification& n : parent.notifications)
        if (n.code == code(NM_SETFOCUS) || n.code == code(NM_KILLFOCUS) || n.code == code(NM_SETCURSOR))
            codes.push_back(n.code);
    EXPECT_EQ(codes, std::vector<int>(std::begin(expected), std::end(expected)));
    NMMOUSE mouse = parent.last<NMMOUSE>(code(NM_SETCURSOR));
    EXPECT_EQ(mouse.dwItemSpec, reinterpret_cast<DWORD_PTR>(orders));
    EXPECT_EQ(mouse.pt.x, labelCentre(orders).x);
    EXPECT_TRUE(mouse.dwHitInfo & TVHT_ONITEMLABEL);

    struct Answer {
        LRESULT parentAnswer;
        LPCWSTR shape;
    } answers[] = {{0, IDC_ARROW}, {1, IDC_WAIT}};
    for (const Answer& answer : answers) {
        // The parent sets the wait cursor in both rounds and only its answer differs. After 0 the
        // tree goes on to set its arrow over it; after 1 the wait cursor stays.
        parent.answerNotify = [&](NMHDR& header) -> LRESULT {
            if (header.code != NM_SETCURSOR)
                return 0;
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return answer.parentAnswer;
        };
        host.moveMouse(tree, POINT{labelCentre(orders).x + 1, labelCentre(orders).y});
        host.runUntilIdle();
        EXPECT_EQ(host.cursorShape(), answer.shape) << "parent answered " << answer.parentAnswer;
    }
}

TEST_F(TreeViewInputTest, RefusedSelectionChangeKeepsTheCaret)
{
    create();
    fillTables({u"orders", u"customers"});
    click(childNamed(root, u"orders"));
    // A nonzero answer to TVN_SELCHANGINGW refuses the change. It is installed after the first
    // click, which has to succeed so that there is a caret to keep.
    parent.answerNotify = [](NMHDR& header) { return header.code == TVN_SELCHANGINGW ? 1 : 0; };
    parent.clear();
    click(childNamed(root, u"customers"));
    EXPECT_EQ(caretText(), u"orders");
    EXPECT_EQ(parent.count(code(TVN_SELCHANGEDW)), 0);
}

TEST_F(TreeViewInputTest, ClickOutsideTheItemsSelectsNothing)
{
    create();
    fillTables({u"orders"});
    // The root and its one table take the top two rows, and this point lies below them. The click
    // is still reported with NM_CLICK although it hits no item.
    host.click(tree, POINT{100, 140});
    host.runUntilIdle();
    EXPECT_EQ(caret(), nullptr);
    EXPECT_EQ(parent.count(code(NM_CLICK)), 1);
}

TEST_F(TreeViewInputTest, DoubleClickTheControlReceivesTogglesTheItem)
{
    create();
    fillTables({u"orders"}, false);
    ASSERT_FALSE(isExpanded(root));

    // The same gesture is made twice: on the collapsed root it expands, on the expanded root it
    // collapses. The action field tells the parent which of the two happened.
    host.doubleClick(tree, labelCentre(root));
    host.runUntilIdle();
    EXPECT_TRUE(isExpanded(root));
    EXPECT_EQ(parent.count(code(NM_DBLCLK)), 1);
    ASSERT_EQ(parent.count(code(TVN_ITEMEXPANDEDW)), 1);
    EXPECT_EQ(parent.last<NMTREEVIEWW>(code(TVN_ITEMEXPANDINGW)).action, TVE_EXPAND);
    EXPECT_EQ(parent.last<NMTREEVIEWW>(code(TVN_ITEMEXPANDEDW)).itemNew.hItem, root);

    host.doubleClick(tree, labelCentre(root));
    host.runUntilIdle();
    EXPECT_FALSE(isExpanded(root));
    EXPECT_EQ(parent.last<NMTREEVIEWW>(code(TVN_ITEMEXPANDEDW)).action, TVE_COLLAPSE);
}

TEST_F(TreeViewInputTest, DoubleClickRefusedByNmDblclkDoesNotToggle)
{
    create();
    fillTables({u"orders"}, false);
    // The nonzero answer means the parent has dealt with the double click itself, so the tree
    // skips its own toggle.
    parent.answerNotify = [](NMHDR& header) { return header.code == NM_DBLCLK ? 1 : 0; };
    host.doubleClick(tree, labelCentre(root));
    host.runUntilIdle();
    EXPECT_FALSE(isExpanded(root));
    EXPECT_EQ(parent.count(code(NM_DBLCLK)), 1);
}

TEST_F(TreeViewInputTest, SuperclassThatTakesTheDoubleClickStopsToggleAndNotification)
{
    registerSuperclass();
    // The counter is a global shared by the whole process, so it starts from zero here in case the
    // test is repeated.
    superclassDoubleClicks = 0;
    // Storing the window in the fixture's tree member and giving it treeId lets the fixture's
    // helpers work on the superclass as they do on a plain tree.
    tree = CreateWindowExW(0, superclassName, u"", viewerStyle, 0, 0, 200, 150, parent.window(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(treeId)), nullptr, nullptr);
    ASSERT_NE(tree, nullptr);
    fillTables({u"orders"}, false);

    host.doubleClick(tree, labelCentre(root));
    host.runUntilIdle();
    EXPECT_EQ(superclassDoubleClicks, 1);
    EXPECT_FALSE(isExpanded(root));
    EXPECT_EQ(parent.count(code(NM_DBLCLK)), 0);
    EXPECT_EQ(parent.count(code(TVN_ITEMEXPANDINGW)), 0);
    // The first click of the pair still reached the control and selected the item.
    EXPECT_EQ(caret(), root);
}

TEST_F(TreeViewInputTest, KeysMoveThroughTheLevels)
{
    create(viewerStyle, 200, 300);
    fillTables({u"a", u"b", u"c"});
    HTREEITEM b = childNamed(root, u"b");
    // The children are added after the tree is filled, and b stays collapsed until the first
    // VK_RIGHT.
    insert(b, TVI_LAST, u"b1");
    insert(b, TVI_LAST, u"b2");

    // Each row gives a key and the caret and state of b expected after it. The rows form one walk,
    // every step starting where the last ended, so inserting or reordering one changes what the
    // later rows must say.
    struct Step {
        UINT key;
        const char16_t* caret;
        bool bExpanded;
    };
    const Step steps[] = {
        {VK_DOWN, u"/data/shop.db", false}, // nothing selected: the first row
        {VK_DOWN, u"a", false},           {VK_DOWN, u"b", false},
        {VK_RIGHT, u"b", true},             // expands
        {VK_RIGHT, u"b1", true},            // into the first child
        {VK_DOWN, u"b2", true},           {VK_DOWN, u"c", true},
        {VK_UP, u"b2", true},             {VK_LEFT, u"b", true},  // to the parent
        {VK_LEFT, u"b", false},             // collapses
        {VK_LEFT, u"/data/shop.db", false}, {VK_END, u"c", false},
        {VK_HOME, u"/data/shop.db", false}, {VK_UP, u"/data/shop.db", false},
    };
    for (const Step& step : steps) {
        key(step.key);
        EXPECT_EQ(caretText(), step.caret) << "after key " << step.key;
        EXPECT_EQ(isExpanded(b), step.bExpanded) << "after key " << step.key;
    }
    // The final VK_UP finds the caret on the first row already and cannot move it, yet TVN_KEYDOWN
    // is still sent for it.
    NMTREEVIEWW changed = parent.last<NMTREEVIEWW>(code(TVN_SELCHANGEDW));
    EXPECT_EQ(changed.action, TVC_BYKEYBOARD);
    EXPECT_EQ(parent.last<NMTVKEYDOWN>(code(TVN_KEYDOWN)).wVKey, VK_UP);
}

TEST_F(TreeViewInputTest, PageKeysMoveByAPageAndScroll)
{
    create(viewerStyle, 200, 100);
    std::vector<std::u16string> tables;
    // Makes thirty distinct names: tA0 to tZ0 for the first 26, then tA1 to tD1.
    for (int i = 0; i < 30; ++i)
        tables.push_back(u"t" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + std::u16string(1, static_cast<char16_t>(u'0' + i / 26)));
    fillTables(tables);
    const int page = static_cast<int>(SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0));
    // The index page - 2 used below needs a page of at least two rows; three also makes each page
    // key move by more than one row.
    ASSERT_GE(page, 3);

    key(VK_HOME);
    key(VK_NEXT);
    // The page key moves by one less than a page; the root is row 0, table i row i + 1.
    EXPECT_EQ(caretText(), tables[static_cast<std::size_t>(page - 2)]);
    // With a page of 6, each press moves 5 rows: row 5 is table 4, which is page - 2, and row 10
    // is table 9, which is 2 * 5 - 1.
    key(VK_NEXT);
    EXPECT_EQ(caretText(), tables[static_cast<std::size_t>(2 * (page - 1) - 1)]);
    HTREEITEM first = next(TVGN_FIRSTVISIBLE);
    EXPECT_NE(first, root);
    RECT label = labelRect(caret());
    // The caret's label must end within the fully visible rows, which shows that the view scrolled
    // along with it.
    EXPECT_LE(label.bottom, page * static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0)));
    key(VK_END);
    EXPECT_EQ(caretText(), tables.back());
    // From the last row the key goes back by the same page - 1 rows: with 30 tables and a page of
    // 6, from table 29 to table 24.
    key(VK_PRIOR);
    EXPECT_EQ(caretText(), tables[tables.size() - 1 - static_cast<std::size_t>(page - 1)]);
}

TEST_F(TreeViewInputTest, NumericPadKeysExpandCollapseAndExpandAllOnce)
{
    create(viewerStyle, 200, 300);
    fillTables({u"a", u"b"}, false);
    HTREEITEM a = childNamed(root, u"a");
    HTREEITEM a1 = insert(a, TVI_LAST, u"a1");
    insert(a1, TVI_LAST, u"a11");
    // The caret goes on the root because these keys act on the selected item. The explicit
    // collapse gives a known start, and the record is cleared after it so that its notifications
    // are not counted.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
    SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root));
    parent.clear();

    keypad(VK_ADD, u'+');
    EXPECT_TRUE(isExpanded(root));
    EXPECT_EQ(parent.count(code(TVN_ITEMEXPANDINGW)), 1);
    keypad(VK_SUBTRACT, u'-');
    EXPECT_FALSE(isExpanded(root));
    EXPECT_EQ(parent.count(code(TVN_ITEMEXPANDINGW)), 2);
    // The star opens the root, a and a1, the three items with children, which adds three to the
    // two notifications already counted. b and a11 are leaves and send none.
    keypad(VK_MULTIPLY, u'*');
    EXPECT_TRUE(isExpanded(root));
    EXPECT_TRUE(isExpanded(a));
    EXPECT_TRUE(isExpanded(a1));
    EXPECT_EQ(parent.count(code(TVN_ITEMEXPANDINGW)), 5);
    EXPECT_EQ(caret(), root);
    // None of the three characters went on to the type-ahead.
    WCHAR search[8] = {u'?'};
    EXPECT_EQ(SendMessageW(tree, TVM_GETISEARCHSTRINGW, 0, reinterpret_cast<LPARAM>(search)), 0);
}

TEST_F(TreeViewInputTest, TypedPlusMinusAndStarExpandAndCollapse)
{
    create(viewerStyle, 200, 300);
    fillTables({u"a"}, false);
    HTREEITEM a = childNamed(root, u"a");
    insert(a, TVI_LAST, u"a1");
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
    SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root));

    // Here the characters arrive as typed text and not from the numeric pad, and must have the
    // same effect on the selected root.
    type(u"+");
    EXPECT_TRUE(isExpanded(root));
    type(u"-");
    EXPECT_FALSE(isExpanded(root));
    type(u"*");
    EXPECT_TRUE(isExpanded(root));
    EXPECT_TRUE(isExpanded(a));
}

TEST_F(TreeViewInputTest, TypeAheadFindsByFirstLettersUntilAPause)
{
    create(viewerStyle, 200, 300);
    fillTables({u"apple", u"banana", u"Blueberry", u"cherry", u"bread"});

    // Letters typed without a pause form one prefix: "b" stops at banana, the first match, and
    // "bl" no longer fits it and goes on to Blueberry.
    type(u"b");
    EXPECT_EQ(caretText(), u"banana");
    type(u"l");
    EXPECT_EQ(caretText(), u"Blueberry"); // "bl", case aside
    // The 1500 ms are long enough to end the search, so the "c" that follows starts a new word and
    // is not read as "blc".
    host.advanceClock(1500);
    host.runUntilIdle();
    type(u"c");
    EXPECT_EQ(caretText(), u"cherry"); // a new word after the pause
    host.advanceClock(1500);
    host.runUntilIdle();
    // The same letter again and again steps through the items that start with it.
    type(u"b");
    EXPECT_EQ(caretText(), u"bread");
    // The search starts after the caret and wraps at the end: from cherry the first "b" finds
    // bread, the next goes round to banana, and the third reaches Blueberry.
    type(u"b");
    EXPECT_EQ(caretText(), u"banana");
    type(u"b");
    EXPECT_EQ(caretText(), u"Blueberry");
}

TEST_F(TreeViewInputTest, FocusChangesAreNotified)
{
    create();
    fillTables({u"a"});
    SetFocus(parent.window());
    host.runUntilIdle();
    SetFocus(tree);
    host.runUntilIdle();
    // The list is compared whole, so one notification is expected for each change of focus, the
    // loss before the gain, and nothing else.
    EXPECT_EQ(codes(), (std::vector<int>{code(NM_KILLFOCUS), code(NM_SETFOCUS)}));
    key(VK_RETURN);
    EXPECT_EQ(parent.count(code(NM_RETURN)), 1);
}

TEST_F(TreeViewInputTest, WheelAndEnsureVisibleScrollTheRows)
{
    create(viewerStyle, 200, 100);
    std::vector<std::u16string> tables;
    for (int i = 0; i < 40; ++i)
        tables.push_back(u"table" + std::u16string(1, static_cast<char16_t>(u'0' + i / 10)) +
                         std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    fillTables(tables);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(tree, SB_VERT, &info));
    // The scroll range counts rows from zero: the root and 40 tables make 41 rows, the last of
    // which is 40. nPage is the number of rows that fit.
    EXPECT_EQ(info.nMax, 40); // 41 rows
    EXPECT_EQ(info.nPos, 0);
    const int page = static_cast<int>(SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0));
    EXPECT_EQ(static_cast<int>(info.nPage), page);

    // One notch towards the user scrolls three rows. Row 0 is the root and table i is row i + 1,
    // so row 3 at the top is table02.
    host.wheel(tree, POINT{50, 50}, -WHEEL_DELTA);
    host.runUntilIdle();
    EXPECT_EQ(textOf(next(TVGN_FIRSTVISIBLE)), u"table02"); // three rows down
    GetScrollInfo(tree, SB_VERT, &info);
    EXPECT_EQ(info.nPos, 3);

    // The last row is brought just to the bottom, so the top row is 41 - page and its table index
    // 40 - page. With a page of 6, rows 35 to 40 show and table34 is first.
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(childNamed(root, u"table39")));
    EXPECT_EQ(textOf(next(TVGN_FIRSTVISIBLE)), tables[static_cast<std::size_t>(40 - page)]);
    SendMessageW(tree, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(next(TVGN_FIRSTVISIBLE), root);
    SendMessageW(tree, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(textOf(next(TVGN_FIRSTVISIBLE)), u"table00");
}

TEST_F(TreeViewInputTest, LongLabelsScrollSideways)
{
    create(viewerStyle, 120, 150);
    fillTables({u"a_table_with_a_name_far_wider_than_the_pane"});
    HTREEITEM wide = childNamed(root, u"a_table_with_a_name_far_wider_than_the_pane");
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(tree, SB_HORZ, &info));
    RECT label = labelRect(wide);
    // Sideways the unit is the pixel: the range ends at the last pixel of the widest label, one
    // less than its exclusive right edge, and a page is the client width.
    EXPECT_EQ(info.nMax, label.right - 1);
    RECT client{};
    GetClientRect(tree, &client);
    EXPECT_EQ(static_cast<LONG>(info.nPage), client.right);

    SendMessageW(tree, WM_HSCROLL, SB_LINERIGHT, 0);
    RECT moved = labelRect(wide);
    EXPECT_LT(moved.left, label.left);
    // Scrolling shifts the label to the left without changing its width.
    EXPECT_EQ(moved.right - moved.left, label.right - label.left);
    // The furthest position is nMax - nPage + 1, which is label.right - client.right. Shifted by
    // that much, the label ends exactly at the client's right edge.
    SendMessageW(tree, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(labelRect(wide).right, client.right);
}

} // namespace
} // namespace treeviewtest
