// What assistive technology reads of the running program on the headless host: the
// description of every class in a built frame with a file open and two pages, the
// actions a screen reader performs (the tree item's activate opens a table, the menu
// bar's click opens a menu), the events while someone listens, and that a question
// never re-enters a running procedure.
#include "program_fixture.h"

#include "accessibility/accessible.h"
#include "accessibility/events.h"
#include "core/procedure_watch.h"

#include <algorithm>

namespace {

namespace a11y = platform::accessibility;
using a11y::Role;

const char* roleName(Role role)
{
    switch (role) {
    case Role::frame: return "frame";
    case Role::dialog: return "dialog";
    case Role::window: return "window";
    case Role::panel: return "panel";
    case Role::menuBar: return "menu bar";
    case Role::menu: return "menu";
    case Role::menuItem: return "menu item";
    case Role::separator: return "separator";
    case Role::toolBar: return "tool bar";
    case Role::toolBarGroup: return "tool bar group";
    case Role::pushButton: return "push button";
    case Role::toggleButton: return "toggle button";
    case Role::checkBox: return "check box";
    case Role::groupBox: return "group box";
    case Role::label: return "label";
    case Role::statusBar: return "status bar";
    case Role::tree: return "tree";
    case Role::treeItem: return "tree item";
    case Role::pageTabList: return "page tab list";
    case Role::pageTab: return "page tab";
    case Role::table: return "table";
    case Role::columnHeader: return "column header";
    case Role::tableCell: return "table cell";
    case Role::toolTip: return "tool tip";
    }
    return "?";
}

// A node with its description as it read at the moment of the walk. The copy outlives the window,
// so a test can compare it after the program has ended, when the node itself no longer leads
// anywhere.
struct Found {
    a11y::Node node;
    a11y::Description description;
};

// Every node under `node` in reading order; of a table only its header and first row.
void collect(const a11y::Node& node, std::vector<Found>& out)
{
    a11y::Description description;
    // A node that cannot be described drops out with everything below it, and the walk goes on
    // with its siblings.
    if (!a11y::describe(node, description))
        return;
    // Pushed before its children, so a parent stands before what it contains; find relies on this
    // order when several nodes match.
    out.push_back({node, description});
    int count = a11y::childCount(node);
    if (description.role == Role::table) {
        a11y::TableShape shape;
        a11y::tableShape(node.window, shape);
        // A table's cells count row by row with the headers first, so header and first row are the
        // first 2 * columns children. For table b, with 2 columns and 3 rows, that is 4 of 8. The
        // minimum covers an empty table, which has its headers and nothing more.
        count = std::min(count, 2 * shape.columns);
    }
    for (int index = 0; index < count; ++index)
        collect(a11y::childAt(node, index), out);
}

std::vector<Found> everything(HWND topLevel)
{
    std::vector<Found> all;
    collect(a11y::Node{topLevel, 0}, all);
    return all;
}

// Returns the first exact match in reading order, or null. The pointer leads into the vector, so
// the vector must outlive it and must not grow meanwhile.
const Found* find(const std::vector<Found>& all, Role role, const std::u16string& name)
{
    for (const Found& found : all)
        if (found.description.role == role && found.description.name == name)
            return &found;
    return nullptr;
}

std::string text(const std::u16string& wide) { return std::string(wide.begin(), wide.end()); }

// A row of the expected description: the node found by role and name, the states it
// must have and those it must not.
struct Expected {
    Role role;
    std::u16string name;
    unsigned has;
    unsigned hasNot;
    // The default is checked too: a row that leaves it out expects the node to have no shortcut.
    std::u16string shortcut = {};
    // Depth in the tree, 0 for the file and 1 for its tables. A row without a level expects -1, as
    // on nodes outside a tree.
    int level = -1;
};

// The ASSERT leaves this helper at the first row whose node is absent, so later rows go unchecked,
// but the calling test continues. Where several nodes share a role and name, the first in reading
// order is the one tested.
void expectAll(const std::vector<Found>& all, const std::vector<Expected>& rows)
{
    for (const Expected& row : rows) {
        const Found* found = find(all, row.role, row.name);
        ASSERT_NE(found, nullptr) << roleName(row.role) << " '" << text(row.name) << "'";
        const a11y::Description& d = found->description;
        EXPECT_EQ(d.states & row.has, row.has) << text(row.name) << " states " << std::hex << d.states;
        EXPECT_EQ(d.states & row.hasNot, 0u) << text(row.name) << " states " << std::hex << d.states;
        EXPECT_EQ(d.shortcut, row.shortcut) << text(row.name);
        EXPECT_EQ(d.level, row.level) << text(row.name);
        if (d.states & a11y::stateShowing) {
            EXPECT_LT(d.bounds.left, d.bounds.right) << text(row.name) << " shows, so it has bounds";
            EXPECT_LT(d.bounds.top, d.bounds.bottom) << text(row.name);
        }
    }
}

// Walks the window anew on every call, so it sees the present state. If nothing matches, the
// result is an empty node, and the caller's own check has to report the failure.
a11y::Node nodeOf(HWND topLevel, Role role, const std::u16string& name)
{
    std::vector<Found> all = everything(topLevel);
    const Found* found = find(all, role, name);
    return found != nullptr ? found->node : a11y::Node{};
}

constexpr unsigned shows = a11y::stateVisible | a11y::stateShowing | a11y::stateEnabled;
// Rows are read in the order of insertion, so in b row 0 is pear, row 1 apple and row 2 fig; the
// expected cells and indices below rest on this.
const char* shopSql = "CREATE TABLE b(name, qty); CREATE TABLE A(x);"
                      "INSERT INTO b VALUES ('pear', 3), ('apple', 1), ('fig', 2); INSERT INTO A VALUES (1);";

// Events as a listener hears them, with the node each is about, found once the
// queue is idle (as a host does).
struct Heard {
    std::vector<a11y::Event> events;
    // Static, so that it fits a plain function pointer; the context carries the object, which must
    // live until listen is called with nulls. It just stores the event, and finding the node is
    // left to focusNodes.
    static void sink(void* context, const a11y::Event& event) { static_cast<Heard*>(context)->events.push_back(event); }
    std::vector<a11y::Node> focusNodes() const
    {
        std::vector<a11y::Node> nodes;
        for (const a11y::Event& event : events)
            if (event.kind == a11y::EventKind::focus)
                nodes.push_back(a11y::eventNode(event));
        return nodes;
    }
};

} // namespace

// Steps are queued here and run in order once runProgram has started the program, so the locals
// they capture by reference must last until it returns. A table is opened in one step and its page
// checked in the next, after the messages set off by activate have been handled. Table b is opened
// last, which makes it the selected tree item and tab and leaves A's page hidden.
TEST_F(ProgramTest, EveryClassDescribesItselfAndItsItemsInAFrameWithAFileOpenAndTwoPages)
{
    std::u16string path = widen(scratch.database("shop.db", shopSql));
    openThroughDialog(path);
    step([&](MainFrame& frame, Host&) {
        // Both tables open through the tree items' activate action alone.
        ASSERT_TRUE(a11y::perform(nodeOf(frame.window, Role::treeItem, u"A"), a11y::Action::activate));
    });
    step([&](MainFrame& frame, Host&) {
        ASSERT_EQ(frame.tabWindow.pages.size(), 1u) << "activate is the double click that opens a table";
        ASSERT_TRUE(a11y::perform(nodeOf(frame.window, Role::treeItem, u"b"), a11y::Action::activate));
    });
    step([&](MainFrame& frame, Host&) {
        ASSERT_EQ(frame.tabWindow.pages.size(), 2u);
        using namespace platform::accessibility;
        // Menu names come from the resource tables with the ampersand dropped, and what follows
        // the tab becomes the shortcut: "&Open...\tCtrl+O" reads as Open... with Ctrl+O. Items of
        // closed menus are enabled but not showing. Column x belongs to A, whose page is behind
        // b's: visible by its own flag, yet not showing. The row for the unnamed table asks for no
        // showing state, since the walk may meet A's hidden one first.
        expectAll(everything(frame.window),
                  {
                      {Role::frame, u"quorbelix", shows, 0},
                      {Role::toolBarGroup, u"", shows, 0},
                      {Role::menuBar, u"", shows, 0},
                      {Role::menu, u"File", shows | stateSelectable, stateSelected},
                      {Role::menu, u"Help", shows, 0},
                      {Role::menuItem, u"Open...", stateEnabled, stateShowing, u"Ctrl+O"},
                      {Role::menuItem, u"Save As...", stateEnabled, stateShowing},
                      {Role::separator, u"", 0, stateShowing},
                      {Role::menuItem, u"About quorbelix...", stateEnabled, 0},
                      {Role::toolBar, u"", shows, 0},
                      {Role::pushButton, u"Open", shows, stateChecked},
                      {Role::pushButton, u"Print", shows, 0},
                      {Role::statusBar, idleText, shows, 0},
                      {Role::tree, u"", shows | stateFocusable, 0},
                      {Role::treeItem, path, shows | stateExpandable | stateExpanded, stateSelected, u"", 0},
                      {Role::treeItem, u"A", shows | stateSelectable, stateSelected | stateExpandable, u"", 1},
                      {Role::treeItem, u"b", shows | stateSelected | stateSelectable, stateExpandable, u"", 1},
                      {Role::pageTabList, u"", shows, 0},
                      {Role::pageTab, u"A", shows | stateSelectable, stateSelected},
                      {Role::pageTab, u"b", shows | stateSelected, 0},
                      {Role::table, u"", stateEnabled | stateFocusable, 0},
                      {Role::columnHeader, u"name", shows, 0},
                      {Role::columnHeader, u"qty", shows, 0},
                      {Role::tableCell, u"pear", shows | stateSelectable, 0},
                      {Role::tableCell, u"3", shows, 0},
                      {Role::columnHeader, u"x", stateVisible, stateShowing},
                  });
        HWND page = frame.tabWindow.pages[1]->window;
        TableShape shape;
        ASSERT_TRUE(tableShape(page, shape));
        EXPECT_EQ(shape.rows, 3);
        EXPECT_EQ(shape.columns, 2);
        Description cell;
        ASSERT_TRUE(describe(tableCell(page, 2, 0), cell)) << "any row asked for is read";
        EXPECT_EQ(cell.name, u"fig");
        // Both start at -2, which neither expected result equals, so outputs left unset fail the
        // checks. Row -1 is the row of column headers.
        int row = -2, column = -2;
        ASSERT_TRUE(cellPosition(tableCell(page, -1, 1), row, column));
        EXPECT_EQ(row, -1);
        EXPECT_EQ(column, 1);
        // The index is (row + 1) * columns + column, the added 1 being the header row: (1 + 1) * 2
        // + 1 = 5.
        EXPECT_EQ(indexInParent(tableCell(page, 1, 1)), 5) << "after the two headers and the first row";
        EXPECT_FALSE(describe(tableCell(page, 3, 0), cell)) << "past the last row";
        // This id is put together by hand, not by tableCell; describe has to refuse it instead of
        // reading out some other cell.
        EXPECT_FALSE(describe(Node{page, (std::uint64_t{5} << 24) | 1}, cell)) << "a stale cell";
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
}

// Goes through the menu in stages: open Help, rest the mouse on its item, click it, then press OK
// in the box. What the stages read is kept in locals and compared after the run.
TEST_F(ProgramTest, TheMenuBarOpensMenusWhosePromptAndItemsAreReadAndTheAboutBoxReadsItsTexts)
{
    using namespace platform::accessibility;
    std::vector<Found> menu;
    std::u16string prompt;
    step([&](MainFrame& frame, Host&) { ASSERT_TRUE(perform(nodeOf(frame.window, Role::menu, u"Help"), Action::click)); });
    step([&](MainFrame& frame, Host& h) {
        HWND popup = nullptr;
        // A menu popup is a top-level window like the frame, so it is searched for among the
        // desktop's children. The loop runs to the end and keeps the last visible window that is
        // not the frame.
        for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr; window = GetWindow(window, GW_HWNDNEXT))
            if (IsWindowVisible(window) && window != frame.window)
                popup = window;
        ASSERT_NE(popup, nullptr) << "the Help menu shows";
        menu = everything(popup);
        const Found* about = find(menu, Role::menuItem, u"About quorbelix...");
        ASSERT_NE(about, nullptr);
        RECT bounds = about->description.bounds;
        // The centre of the item's bounds puts the pointer on it, which highlights it and brings
        // its prompt to the status bar by the next step.
        h.moveMouse(POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
    });
    step([&](MainFrame& frame, Host&) {
        Description status;
        ASSERT_TRUE(describe(Node{frame.statusBarWindow, 0}, status));
        prompt = status.name;
        HWND popup = GetWindow(GetDesktopWindow(), GW_CHILD);
        while (popup != nullptr && (!IsWindowVisible(popup) || popup == frame.window))
            popup = GetWindow(popup, GW_HWNDNEXT);
        ASSERT_NE(popup, nullptr);
        Node about = nodeOf(popup, Role::menuItem, u"About quorbelix...");
        Description item;
        ASSERT_TRUE(describe(about, item));
        EXPECT_EQ(item.states & (stateSelected | stateFocused | stateShowing), stateSelected | stateFocused | stateShowing);
        EXPECT_EQ(focusedNodeOf(popup), about);
        ASSERT_TRUE(perform(about, Action::click));
    });
    std::vector<Found> box;
    step([&](MainFrame& frame, Host&) {
        HWND dialog = GetWindow(GetDesktopWindow(), GW_CHILD);
        // The click has closed the menu, so the first visible top-level window besides the frame
        // is taken to be the box.
        while (dialog != nullptr && (!IsWindowVisible(dialog) || dialog == frame.window))
            dialog = GetWindow(dialog, GW_HWNDNEXT);
        ASSERT_NE(dialog, nullptr) << "the About box shows";
        box = everything(dialog);
        ASSERT_TRUE(perform(nodeOf(dialog, Role::pushButton, u"OK"), Action::click));
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(prompt, u"Display program information, version number and copyright");
    expectAll(menu, {{Role::menu, u"", shows, 0}, {Role::menuItem, u"About quorbelix...", shows, 0}});
    expectAll(box, {{Role::dialog, u"About Quorbelix", shows, 0},
                    {Role::pushButton, u"OK", shows | stateDefault | stateFocusable, 0}});
    int labels = 0;
    for (const Found& found : box)
        labels += found.description.role == Role::label && !found.description.name.empty() ? 1 : 0;
    EXPECT_GE(labels, 1) << "the About box's texts are labels";
}

TEST_F(ProgramTest, EventsFollowTheFocusFromTheTreeToTheListWhileSomeoneListens)
{
    using namespace platform::accessibility;
    Heard heard;
    std::u16string path = widen(scratch.database("shop.db", shopSql));
    openThroughDialog(path);
    step([&](MainFrame& frame, Host&) {
        // Listening starts after the file is open, so the events of opening it are not recorded.
        listen(&Heard::sink, &heard);
        ASSERT_EQ(GetFocus(), frame.databaseTree.window);
        ASSERT_TRUE(perform(nodeOf(frame.window, Role::treeItem, u"b"), Action::activate));
    });
    std::vector<Node> focus;
    bool childrenChanged = false;
    step([&](MainFrame& frame, Host&) {
        ASSERT_EQ(frame.tabWindow.pages.size(), 1u);
        ASSERT_TRUE(perform(tableCell(frame.tabWindow.pages[0]->window, 1, 0), Action::click));
    });
    step([&](MainFrame& frame, Host&) {
        // Listening stops first, so that the questions below cannot add events to the vector while
        // it is being gone through.
        listen(nullptr, nullptr);
        focus = heard.focusNodes();
        for (const Event& event : heard.events)
            childrenChanged |= event.kind == EventKind::childrenChanged && event.window == frame.tabWindow.pages[0]->window;
        ASSERT_FALSE(focus.empty());
        // Focus in a list is told as the cell in column 0 of the focused row. Earlier focus events
        // may concern other controls, so the last one is compared.
        EXPECT_EQ(focus.back(), tableCell(frame.tabWindow.pages[0]->window, 1, 0)) << "the list's focused row";
        bool treeItemSelected = false;
        // The event gives the window; eventNode finds the item it is about, whose name must be b.
        // One matching event is enough, since others may come between.
        for (const Event& event : heard.events) {
            Description item;
            if (event.kind == EventKind::selection && event.window == frame.databaseTree.window)
                treeItemSelected |= describe(eventNode(event), item) && item.name == u"b";
        }
        EXPECT_TRUE(treeItemSelected) << "the tree's selection event names the activated item";
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
    EXPECT_TRUE(childrenChanged) << "the new page's rows were counted";
}

// The selection as the Selection interface reads and makes it: the tree's one item and
// the tab control's one tab, the selected rows' cells of a table; selecting is the click
// on the child, and each control's change is heard as a selection event.
TEST_F(ProgramTest, SelectionIsReadAndMadeAsAClickOnTheChildMakesIt)
{
    using namespace platform::accessibility;
    Heard heard;
    std::u16string path = widen(scratch.database("shop.db", shopSql));
    openThroughDialog(path);
    step([&](MainFrame& frame, Host&) { ASSERT_TRUE(perform(nodeOf(frame.window, Role::treeItem, u"A"), Action::activate)); });
    step([&](MainFrame& frame, Host&) { ASSERT_TRUE(perform(nodeOf(frame.window, Role::treeItem, u"b"), Action::activate)); });
    // Gives the names of a control's selected children and checks on the way that each can be
    // described and reports itself as selected. It uses EXPECT because a fatal ASSERT returns
    // without a value, which a lambda returning names cannot do.
    auto selected = [](HWND window) {
        std::vector<std::u16string> names;
        for (int index = 0; index < selectionCount(window); ++index) {
            Description child;
            EXPECT_TRUE(describe(selectionAt(window, index), child)) << index;
            EXPECT_TRUE(child.states & stateSelected) << text(child.name);
            names.push_back(child.name);
        }
        EXPECT_EQ(selectionAt(window, selectionCount(window)).window, nullptr) << "past the end";
        return names;
    };
    using Names = std::vector<std::u16string>;
    step([&](MainFrame& frame, Host&) {
        ASSERT_EQ(frame.tabWindow.pages.size(), 2u);
        HWND tabs = nodeOf(frame.window, Role::pageTabList, u"").window;
        HWND page = frame.tabWindow.pages[1]->window;
        EXPECT_TRUE(hasSelection(frame.databaseTree.window) && hasSelection(tabs) && hasSelection(page));
        EXPECT_FALSE(hasSelection(frame.statusBarWindow));
        EXPECT_EQ(selected(frame.databaseTree.window), Names{u"b"});
        EXPECT_EQ(selected(tabs), Names{u"b"});
        // Listening begins after both tables are open, so the selection events looked for at the
        // end come from the select calls below.
        listen(&Heard::sink, &heard);
        EXPECT_FALSE(select(tableCell(page, -1, 0))) << "a column header is not selectable";
        EXPECT_FALSE(select(Node{page, 0})) << "the window itself";
        // Row 2 is fig and column 1 its quantity; selecting one cell selects the whole row, hence
        // both cells in the next step.
        ASSERT_TRUE(select(tableCell(page, 2, 1)));
    });
    step([&](MainFrame& frame, Host&) {
        HWND page = frame.tabWindow.pages[1]->window;
        EXPECT_EQ(selected(page), (Names{u"fig", u"2"})) << "the clicked row's cells";
        EXPECT_EQ(selectionAt(page, 0), tableCell(page, 2, 0));
        std::vector<int> rows;
        ASSERT_TRUE(selectedRows(page, rows));
        EXPECT_EQ(rows, std::vector<int>{2});
        EXPECT_FALSE(selectedRows(frame.databaseTree.window, rows)) << "a tree has no rows";
        ASSERT_TRUE(select(nodeOf(frame.window, Role::pageTab, u"A")));
        ASSERT_TRUE(select(nodeOf(frame.window, Role::treeItem, u"A")));
    });
    step([&](MainFrame& frame, Host&) {
        listen(nullptr, nullptr);
        HWND tabs = nodeOf(frame.window, Role::pageTabList, u"").window;
        EXPECT_EQ(selected(tabs), Names{u"A"});
        EXPECT_TRUE(IsWindowVisible(frame.tabWindow.pages[0]->window)) << "the selected tab's page shows";
        EXPECT_FALSE(IsWindowVisible(frame.tabWindow.pages[1]->window));
        EXPECT_EQ(selected(frame.databaseTree.window), Names{u"A"});
        // The list is page b's, hidden by now; its event came from the row selected two steps
        // earlier, while the page showed.
        const std::pair<HWND, const char*> controls[] = {
            {frame.databaseTree.window, "tree"}, {tabs, "tabs"}, {frame.tabWindow.pages[1]->window, "list"}};
        for (const auto& [window, name] : controls)
            EXPECT_TRUE(std::ranges::any_of(heard.events, [&](const Event& event) {
                return event.kind == EventKind::selection && event.window == window;
            })) << name;
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
}

namespace {

// A status bar subclass that asks for its own description from inside its procedure
// and counts the messages that reach it meanwhile.
WNDPROC statusProcedure = nullptr;
// Stays -1 until the question is asked and counts from 0 after that, so the final check for 0 also
// shows that the question was asked.
int messagesWhileAsking = -1;
platform::accessibility::Description askedInside;

LRESULT CALLBACK askingStatusBar(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The test sends WM_APP as the trigger. A message that describe sent to this window would come
    // back into this procedure and be counted below while the outer call is still at work.
    if (message == WM_APP) {
        messagesWhileAsking = 0;
        platform::accessibility::describe(platform::accessibility::Node{window, 0}, askedInside);
        return 1;
    }
    if (messagesWhileAsking >= 0 && platform::core::isProcedureRunning(window))
        ++messagesWhileAsking;
    return CallWindowProcW(statusProcedure, window, message, wParam, lParam);
}

} // namespace

TEST_F(ProgramTest, AQuestionAskedWhileAWindowsProcedureRunsSendsItNothing)
{
    step([&](MainFrame& frame, Host&) {
        statusProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(frame.statusBarWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&askingStatusBar)));
        // 1 is what askingStatusBar returns for WM_APP, so it proves that the replacement
        // procedure ran, and SendMessageW returns after the question is over.
        EXPECT_EQ(SendMessageW(frame.statusBarWindow, WM_APP, 0, 0), 1);
        // Put back before the second question: asked from outside, describe may send messages, and
        // these must not reach the counter.
        SetWindowLongPtrW(frame.statusBarWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(statusProcedure));
        platform::accessibility::Description outside;
        ASSERT_TRUE(platform::accessibility::describe(platform::accessibility::Node{frame.statusBarWindow, 0}, outside));
        EXPECT_EQ(outside.name, idleText);
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(messagesWhileAsking, 0);
    EXPECT_TRUE(askedInside.name.empty()) << "the bare description, read without a message";
    EXPECT_EQ(askedInside.states & platform::accessibility::stateShowing, platform::accessibility::stateShowing);
}

TEST(AccessibilityEvents, MessagesHandledBecomeTheEventsAListenerHears)
{
    using namespace platform::accessibility;
    // Made-up handles: eventOf is tried without a real window, and two different values show
    // whether an event is about the window that got the message or the control a notification came
    // from.
    HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    HWND from = reinterpret_cast<HWND>(std::uintptr_t{0x5678});
    struct Row {
        UINT message;
        WPARAM wParam;
        UINT code; // for WM_NOTIFY
        bool isEvent;
        EventKind kind;
        HWND about;
    };
    // WM_NOTIFY goes to the parent but the event is about the sender, so those rows expect from.
    // Where isEvent is false, kind and about are fillers that the loop does not compare.
    const Row rows[] = {
        {WM_SETFOCUS, 0, 0, true, EventKind::focus, window},
        {WM_SETTEXT, 0, 0, true, EventKind::nameChanged, window},
        {SB_SETTEXTW, 0, 0, true, EventKind::nameChanged, window},
        {SB_SIMPLE, 1, 0, true, EventKind::nameChanged, window},
        {WM_SHOWWINDOW, TRUE, 0, true, EventKind::shown, window},
        {WM_SHOWWINDOW, FALSE, 0, true, EventKind::hidden, window},
        {WM_DESTROY, 0, 0, true, EventKind::destroyed, window},
        {TVM_INSERTITEMW, 0, 0, true, EventKind::childrenChanged, window},
        {TCM_INSERTITEMW, 0, 0, true, EventKind::childrenChanged, window},
        {LVM_SETITEMCOUNT, 5, 0, true, EventKind::childrenChanged, window},
        {TCM_SETCURSEL, 1, 0, true, EventKind::selection, window},
        {TB_CHECKBUTTON, 1, 0, true, EventKind::stateChanged, window},
        {TVM_EXPAND, TVE_COLLAPSE, 0, true, EventKind::stateChanged, window},
        {WM_NOTIFY, 0, TVN_ITEMEXPANDEDW, true, EventKind::stateChanged, from},
        {WM_NOTIFY, 0, TVN_SELCHANGEDW, true, EventKind::selection, from},
        {WM_NOTIFY, 0, TCN_SELCHANGE, true, EventKind::selection, from},
        {WM_NOTIFY, 0, LVN_COLUMNCLICK, true, EventKind::dataChanged, from},
        {WM_NOTIFY, 0, NM_CLICK, false, EventKind::focus, nullptr},
        {WM_PAINT, 0, 0, false, EventKind::focus, nullptr},
        {WM_MOUSEMOVE, 0, 0, false, EventKind::focus, nullptr},
    };
    for (const Row& row : rows) {
        NMHDR header{from, 7, row.code};
        LPARAM lParam = row.message == WM_NOTIFY ? reinterpret_cast<LPARAM>(&header) : 0;
        Event event;
        EXPECT_EQ(eventOf(window, row.message, row.wParam, lParam, event), row.isEvent) << row.message << " " << row.code;
        if (row.isEvent) {
            EXPECT_EQ(event.kind, row.kind) << row.message << " " << row.code;
            EXPECT_EQ(event.window, row.about) << row.message << " " << row.code;
        }
    }
    // A list's row changes: selection events when rows gain or lose the selection; a focus
    // move among the rows of a list without the keyboard focus is no event.
    struct RowChange {
        UINT code;
        UINT changed; // LVN_ITEMCHANGED's uChanged
        UINT oldState, newState;
        bool isEvent;
    };
    // Selection gained or lost counts, in one row or in a range. The LVIF_TEXT row has the
    // selected bit in its new state but is no event, because uChanged does not say that the state
    // changed.
    const RowChange changes[] = {
        {LVN_ITEMCHANGED, LVIF_STATE, 0, LVIS_SELECTED | LVIS_FOCUSED, true},
        {LVN_ITEMCHANGED, LVIF_STATE, LVIS_SELECTED, 0, true},
        {LVN_ITEMCHANGED, LVIF_STATE, 0, LVIS_FOCUSED, false},
        {LVN_ITEMCHANGED, LVIF_TEXT, 0, LVIS_SELECTED, false},
        {LVN_ODSTATECHANGED, 0, 0, LVIS_SELECTED, true},
        {LVN_ODSTATECHANGED, 0, LVIS_FOCUSED, 0, false},
    };
    for (const RowChange& change : changes) {
        NMLISTVIEW item{};
        NMLVODSTATECHANGE range{};
        item.hdr = range.hdr = NMHDR{from, 7, change.code};
        item.uChanged = change.changed;
        item.uOldState = range.uOldState = change.oldState;
        item.uNewState = range.uNewState = change.newState;
        // The two notifications have different structures, and the code tells eventOf which one
        // lies behind the pointer. The one for LVN_ODSTATECHANGED has no uChanged, hence the 0 in
        // its rows.
        LPARAM lParam = change.code == LVN_ITEMCHANGED ? reinterpret_cast<LPARAM>(&item) : reinterpret_cast<LPARAM>(&range);
        Event event;
        EXPECT_EQ(eventOf(window, WM_NOTIFY, 0, lParam, event), change.isEvent) << change.code << " " << change.newState;
        if (change.isEvent) {
            EXPECT_EQ(event.kind, EventKind::selection);
            EXPECT_EQ(event.window, from);
        }
    }
    Event closed;
    // A high word of 0xFFFF with a null menu handle in lParam is how WM_MENUSELECT reports that
    // the menu has closed.
    ASSERT_TRUE(eventOf(window, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0, closed));
    EXPECT_EQ(closed.kind, EventKind::menuClosed);
}

TEST_F(ProgramTest, TheErrorBoxReadsItsTextAndButtonAndTheTreeItemCollapsesAndExpands)
{
    using namespace platform::accessibility;
    std::u16string path = widen(scratch.database("shop.db", shopSql));
    openThroughDialog(path);
    std::vector<bool> expanded;
    std::vector<int> children;
    // Records whether the file's item is expanded and how many children it has; the three calls
    // below give {true, false, true} and {2, 2, 2}. Its ASSERT leaves the lambda alone, in which
    // case the vectors come out shorter and the final comparison fails.
    auto note = [&](MainFrame& frame) {
        Node root = nodeOf(frame.window, Role::treeItem, path);
        Description item;
        ASSERT_TRUE(describe(root, item));
        expanded.push_back((item.states & stateExpanded) != 0);
        children.push_back(childCount(root));
    };
    step([&](MainFrame& frame, Host&) {
        note(frame);
        ASSERT_TRUE(perform(nodeOf(frame.window, Role::treeItem, path), Action::collapse));
        note(frame);
        EXPECT_FALSE(perform(nodeOf(frame.window, Role::treeItem, u"A"), Action::expand)) << "a table has no items";
        ASSERT_TRUE(perform(nodeOf(frame.window, Role::treeItem, path), Action::expand));
        note(frame);
    });
    std::vector<Found> box;
    step([&](MainFrame&, Host& h) {
        // The answer is laid ready before Ctrl+O opens the dialog that takes it.
        h.answerOpenDialog(widen(scratch.root())); // a folder is no database file
        h.pressKey('O', platform::modifierControl);
    });
    step([&](MainFrame&, Host&) {
        // The error box is the active window here. It is read before OK closes it, and the copy is
        // compared after the run.
        box = everything(GetActiveWindow());
        ASSERT_TRUE(perform(nodeOf(GetActiveWindow(), Role::pushButton, u"OK"), Action::click));
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(expanded, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(children, (std::vector<int>{2, 2, 2})) << "collapsed items are still the item's children";
    expectAll(box, {{Role::dialog, u"Error", shows, 0},
                    {Role::label, u"Could not open db", shows, 0},
                    {Role::pushButton, u"OK", shows | stateDefault, 0}});
}
