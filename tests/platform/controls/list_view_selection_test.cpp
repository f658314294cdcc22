// Selection and focus by keyboard, mouse and messages, and what the parent is told:
// LVN_ITEMCHANGED, LVN_ODSTATECHANGED, NM_CLICK/NM_DBLCLK/NM_RCLICK, LVN_ITEMACTIVATE,
// NM_SETFOCUS/NM_KILLFOCUS, LVN_KEYDOWN, LVN_COLUMNCLICK; the wheel.
#include "list_view_fixture.h"

namespace listviewtest {
namespace {

using platform::modifierControl;
using platform::modifierShift;

// Fixture for selection and focus tests on a list of 1000 rows with two columns of 150 pixels
// each. SetUp gives the list the focus, because the keyboard tests press keys without clicking
// first. Tests drive the list by host input or setState, pump, then compare selected() and
// focused() with the list's state and stateNotes() with what the parent recorded. Call
// parent.clear() just before the action under test, or the notes include those of the steps
// leading up to it.
class ListViewSelection : public ListViewTest {
protected:
    void SetUp() override
    {
        createList(1000, 400, 300);
        insertColumn(0, u"a", 150);
        insertColumn(1, u"b", 150);
        SetFocus(list);
        pump();
    }

    // Only the bits in mask change: state 0 with mask LVIS_SELECTED deselects and leaves the focus
    // alone. Item -1 applies the change to all items.
    void setState(int item, UINT state, UINT mask)
    {
        LVITEMW value{};
        value.state = state;
        value.stateMask = mask;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&value));
    }

    std::vector<int> selected()
    {
        std::vector<int> items;
        // LVM_GETNEXTITEM searches after the item it is given, so -1 starts at item 0 and each hit
        // becomes the next start, until -1 ends the loop. It costs one message per selected item,
        // so for huge selections use LVM_GETSELECTEDCOUNT instead.
        for (int item = -1; (item = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(item),
                                                                   LVNI_SELECTED))) >= 0;)
            items.push_back(item);
        return items;
    }

    // Returns -1 when no item has the focus.
    int focused() { return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)); }

    POINT pointOf(int item, int column = 0)
    {
        // LVM_GETSUBITEMRECT takes its input in the rectangle it fills: left holds the part
        // wanted, top the column index.
        RECT cell{LVIR_BOUNDS, column, 0, 0};
        SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
        if (column == 0)
            cell.right = cell.left + 150;
        // 100 pixels into the column and halfway down the row. Unscrolled, column 0 gives x = 100
        // and column 1 gives x = 150 + 100 = 250.
        return POINT{cell.left + 100, (cell.top + cell.bottom) / 2};
    }

    // "changed <item> <old>-><new>" and "range <from>-<to>" for every state notification.
    std::vector<std::string> stateNotes()
    {
        // States print as decimal bits: 1 is LVIS_FOCUSED, 2 is LVIS_SELECTED, 3 is both. So
        // "changed 7 2->3" means that item 7, already selected, gained the focus. Other
        // notification codes are skipped, and the order is that of arrival.
        std::vector<std::string> notes;
        for (const RecordedNotification& n : parent.notifications) {
            if (n.code == static_cast<int>(LVN_ITEMCHANGED)) {
                auto change = notificationAs<NMLISTVIEW>(n);
                notes.push_back("changed " + std::to_string(change.iItem) + " " + std::to_string(change.uOldState) +
                                "->" + std::to_string(change.uNewState));
            } else if (n.code == static_cast<int>(LVN_ODSTATECHANGED)) {
                auto change = notificationAs<NMLVODSTATECHANGE>(n);
                notes.push_back("range " + std::to_string(change.iFrom) + "-" + std::to_string(change.iTo));
            }
        }
        return notes;
    }
};

// One row of the keyboard table: keys, each with its modifiers, pressed in order, then the focused
// item and the selection expected after the last one.
struct KeyCase {
    const char* name;
    std::vector<std::pair<UINT, unsigned>> keys;
    int focus;
    std::vector<int> selection; // {first, last} pairs
};

// Turns inclusive pairs into single items, in the ascending order selected() returns: {5, 5, 7, 7}
// gives 5, 7 and {5, 8} gives 5, 6, 7, 8. Testing i + 1 against the size keeps an empty list from
// underflowing.
std::vector<int> expand(const std::vector<int>& ranges)
{
    std::vector<int> items;
    for (size_t i = 0; i + 1 < ranges.size(); i += 2)
        for (int item = ranges[i]; item <= ranges[i + 1]; ++item)
            items.push_back(item);
    return items;
}

// From item 5 focused and selected (the mark at 5).
TEST_F(ListViewSelection, KeyboardMovesTheFocusAndTheSelection)
{
    // The paging rows are computed from the real page size. With 10 rows per page, page down goes
    // from 5 to 9, the bottom row; the next one makes 9 the top row and goes to 18; page up then
    // returns to 9.
    int page = rowsPerPage();
    ASSERT_GT(page, 3);
    const KeyCase cases[] = {
        {"down", {{VK_DOWN, 0}}, 6, {6, 6}},
        {"up", {{VK_UP, 0}}, 4, {4, 4}},
        {"shift down thrice", {{VK_DOWN, modifierShift}, {VK_DOWN, modifierShift}, {VK_DOWN, modifierShift}}, 8, {5, 8}},
        {"shift up then down", {{VK_UP, modifierShift}, {VK_UP, modifierShift}, {VK_DOWN, modifierShift}}, 4, {4, 5}},
        {"control down keeps the selection", {{VK_DOWN, modifierControl}, {VK_DOWN, modifierControl}}, 7, {5, 5}},
        {"control space adds the focused item",
         {{VK_DOWN, modifierControl}, {VK_DOWN, modifierControl}, {VK_SPACE, modifierControl}}, 7, {5, 5, 7, 7}},
        {"home", {{VK_HOME, 0}}, 0, {0, 0}},
        {"end", {{VK_END, 0}}, 999, {999, 999}},
        {"shift end", {{VK_END, modifierShift}}, 999, {5, 999}},
        {"page down to the page's bottom", {{VK_NEXT, 0}}, page - 1, {page - 1, page - 1}},
        {"page down twice", {{VK_NEXT, 0}, {VK_NEXT, 0}}, 2 * page - 2, {2 * page - 2, 2 * page - 2}},
        {"page up to the page's top", {{VK_NEXT, 0}, {VK_NEXT, 0}, {VK_PRIOR, 0}}, page - 1, {page - 1, page - 1}},
        {"up at the top stays", {{VK_HOME, 0}, {VK_UP, 0}}, 0, {0, 0}},
    };
    for (const KeyCase& c : cases) {
        // All rows share one list, so each must undo the one before: selection, focus, mark and
        // scroll position. Without the mark at 5 the shift rows would extend from wherever the
        // previous row left it, and without the scroll to item 0 the paging rows would start from
        // another page.
        setState(-1, 0, LVIS_SELECTED);
        setState(5, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SendMessageW(list, LVM_SETSELECTIONMARK, 0, 5);
        SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
        pump();
        for (auto [key, modifiers] : c.keys)
            host.pressKey(key, modifiers);
        pump();
        EXPECT_EQ(focused(), c.focus) << c.name;
        EXPECT_EQ(selected(), expand(c.selection)) << c.name;
        // The focused item is scrolled into view.
        int top = topIndex();
        EXPECT_TRUE(c.focus >= top && c.focus < top + page) << c.name << " top " << top;
    }
}

TEST_F(ListViewSelection, StateNotificationsTellSelectionThenFocusChanges)
{
    // Leaves item 3 selected and focused, so that the next click has both a selection and a focus
    // to take away.
    host.click(list, pointOf(3));
    pump();
    parent.clear();
    host.click(list, pointOf(7));
    pump();
    // Every item loses the selection (one change of all items), 7 gains it, then the focus
    // moves from 3 to 7.
    EXPECT_EQ(stateNotes(), (std::vector<std::string>{"changed -1 2->0", "changed 7 0->2", "changed 3 1->0",
                                                       "changed 7 2->3"}));
    parent.clear();
    host.click(list, pointOf(10), platform::MouseButton::left, modifierShift);
    pump();
    // Item 7 is the mark and already selected, so the range covers only the newly selected 8 to
    // 10. Then the focus leaves 7, which stays selected (3->2), and reaches 10 (2->3).
    EXPECT_EQ(stateNotes(), (std::vector<std::string>{"range 8-10", "changed 7 3->2", "changed 10 2->3"}));
    EXPECT_EQ(selected(), (std::vector<int>{7, 8, 9, 10}));
    parent.clear();
    host.click(list, pointOf(8), platform::MouseButton::left, modifierControl);
    pump();
    EXPECT_EQ(selected(), (std::vector<int>{7, 9, 10}));
    parent.clear();
    // A click below the last row clears a selection of several with one notification.
    SendMessageW(list, LVM_SETITEMCOUNT, 12, 0);
    // y = 280 must lie below the last of the 12 rows yet inside the list. The focus doesn't move,
    // so no focus change is expected beside the deselection.
    host.click(list, POINT{100, 280});
    pump();
    EXPECT_EQ(stateNotes(), std::vector<std::string>{"changed -1 2->0"});
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

// An owner-data list that deselects every selected item says so once, with iItem -1,
// however many were selected; a deselection that leaves some selected names the item.
TEST_F(ListViewSelection, DeselectingEveryItemIsOneChangeOfAllItems)
{
    struct Case {
        const char* name;
        std::vector<int> selectedFirst; // {first, last} pairs, set by messages
        // Runs after the row's selection is set and the notes are cleared, so pointOf measures the
        // list as it is then.
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"one selected, another clicked", {3, 3}, [this] { host.click(list, pointOf(7)); },
         {"changed -1 2->0", "changed 7 0->2", "changed 7 2->3"}},
        {"several selected, another clicked", {3, 5}, [this] { host.click(list, pointOf(7)); },
         {"changed -1 2->0", "changed 7 0->2", "changed 7 2->3"}},
        {"one selected, all deselected by message", {4, 4}, [this] { setState(-1, 0, LVIS_SELECTED); },
         {"changed -1 2->0"}},
        {"one selected, that item deselected by message", {4, 4}, [this] { setState(4, 0, LVIS_SELECTED); },
         {"changed -1 2->0"}},
        {"two selected, one deselected by control click", {4, 5},
         [this] { host.click(list, pointOf(5), platform::MouseButton::left, modifierControl); },
         {"changed 5 2->0", "changed 5 0->1"}},
    };
    for (const Case& c : cases) {
        // Clears the focus too; otherwise a click would also report the previous row's focused
        // item losing it (1->0), and the exact comparison would fail.
        setState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (std::size_t i = 0; i + 1 < c.selectedFirst.size(); i += 2)
            for (int item = c.selectedFirst[i]; item <= c.selectedFirst[i + 1]; ++item)
                setState(item, LVIS_SELECTED, LVIS_SELECTED);
        pump();
        parent.clear();
        c.act();
        pump();
        EXPECT_EQ(stateNotes(), c.expected) << c.name;
    }
}

TEST_F(ListViewSelection, ClicksTellTheParentWhereTheyHit)
{
    parent.clear();
    host.click(list, pointOf(4, 1));
    pump();
    ASSERT_EQ(parent.count(static_cast<int>(NM_CLICK)), 1);
    auto click = parent.last<NMITEMACTIVATE>(static_cast<int>(NM_CLICK));
    EXPECT_EQ(click.iItem, 4);
    EXPECT_EQ(click.iSubItem, 1);
    EXPECT_EQ(click.hdr.hwndFrom, list);
    EXPECT_EQ(click.hdr.idFrom, static_cast<UINT_PTR>(listId));

    host.doubleClick(list, pointOf(6));
    pump();
    EXPECT_EQ(parent.last<NMITEMACTIVATE>(static_cast<int>(NM_DBLCLK)).iItem, 6);
    // The count runs from the clear at the top of the test, so it also shows that the single click
    // before activated nothing.
    EXPECT_EQ(parent.count(static_cast<int>(LVN_ITEMACTIVATE)), 1);

    host.click(list, pointOf(9), platform::MouseButton::right);
    pump();
    EXPECT_EQ(parent.last<NMITEMACTIVATE>(static_cast<int>(NM_RCLICK)).iItem, 9);
    EXPECT_EQ(selected(), std::vector<int>{9}); // a right click selects an unselected item
}

TEST_F(ListViewSelection, FocusAndKeysAreToldToTheParent)
{
    // SetUp already focused the list, and focusing it again would send no NM_SETFOCUS, so the
    // focus has to leave first.
    SetFocus(parent.window());
    parent.clear();
    SetFocus(list);
    host.pressKey('Q');
    // Pumps before the focus moves on, so that the key reaches the list and not the parent.
    pump();
    SetFocus(parent.window());
    pump();
    std::vector<int> codes;
    for (const RecordedNotification& n : parent.notifications)
        if (n.code == static_cast<int>(NM_SETFOCUS) || n.code == static_cast<int>(NM_KILLFOCUS) ||
            n.code == static_cast<int>(LVN_KEYDOWN))
            codes.push_back(n.code);
    EXPECT_EQ(codes, (std::vector<int>{static_cast<int>(NM_SETFOCUS), static_cast<int>(LVN_KEYDOWN),
                                       static_cast<int>(NM_KILLFOCUS)}));
    EXPECT_EQ(parent.last<NMLVKEYDOWN>(static_cast<int>(LVN_KEYDOWN)).wVKey, 'Q');
}

TEST_F(ListViewSelection, MessagesSetAndReadTheStateOfAHundredMillionItems)
{
    SendMessageW(list, LVM_SETITEMCOUNT, 100000000, 0);
    parent.clear();
    setState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 100000000);
    EXPECT_EQ(stateNotes(), std::vector<std::string>{"changed -1 0->2"});
    // Makes a hole in the middle of the full selection. The searches below start on either side of
    // it and must step over it: 49999999 forward gives 50000001, and 50000001 backward gives
    // 49999999.
    setState(50000000, 0, LVIS_SELECTED);
    setState(99999999, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(state(50000000), 0u);
    EXPECT_EQ(state(99999999), LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 49999999, LVNI_SELECTED), 50000001);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 50000001, LVNI_SELECTED | LVNI_ABOVE), 49999999);
    EXPECT_EQ(focused(), 99999999);
    // Shrinking the list drops the state of the items that went.
    SendMessageW(list, LVM_SETITEMCOUNT, 10, 0);
    // Items 0 to 9 were all selected and stay so; the focus was on item 99999999 and goes with it.
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 10);
    EXPECT_EQ(focused(), -1);
    EXPECT_FALSE(SendMessageW(list, LVM_SETITEMSTATE, 10, 0));
}

TEST_F(ListViewSelection, TheWheelScrollsThreeRowsANotch)
{
    host.wheel(list, POINT{50, 100}, -WHEEL_DELTA);
    pump();
    EXPECT_EQ(topIndex(), 3);
    // Two notches in one event count as two: 3 + 6 = 9.
    host.wheel(list, POINT{50, 100}, -2 * WHEEL_DELTA);
    pump();
    EXPECT_EQ(topIndex(), 9);
    // Ten notches up would be 30 rows from row 9, so this also checks that scrolling stops at the
    // top.
    host.wheel(list, POINT{50, 100}, 10 * WHEEL_DELTA);
    pump();
    EXPECT_EQ(topIndex(), 0);
}

TEST_F(ListViewSelection, AHeaderClickBecomesAColumnClick)
{
    parent.clear();
    RECT item{};
    SendMessageW(header(), HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    host.click(header(), POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    pump();
    ASSERT_EQ(parent.count(static_cast<int>(LVN_COLUMNCLICK)), 1);
    auto click = parent.last<NMLISTVIEW>(static_cast<int>(LVN_COLUMNCLICK));
    EXPECT_EQ(click.hdr.hwndFrom, list);
    EXPECT_EQ(click.hdr.idFrom, static_cast<UINT_PTR>(listId));
    // A column click concerns no row, so iItem is -1 and the column is in iSubItem.
    EXPECT_EQ(click.iItem, -1);
    EXPECT_EQ(click.iSubItem, 1);
    // The header's own notification went on to the parent first.
    ASSERT_EQ(parent.count(static_cast<int>(HDN_ITEMCLICKW)), 1);
    EXPECT_EQ(parent.withCode(static_cast<int>(HDN_ITEMCLICKW)).front().from, header());
    EXPECT_EQ(selected(), std::vector<int>{}); // the rows are untouched
}

} // namespace
} // namespace listviewtest
