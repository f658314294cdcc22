// The whole program on the headless host, from its entry to its exit code: what a user
// sees at start, opening a database and browsing its tables, the bars shown and hidden,
// prompts and tooltips, the accelerators, the About box, a failed open, a second
// database, and the ways the program ends.
#include "program_fixture.h"

#include "core/host.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr WORD viewToolbar = 59392;
constexpr WORD viewStatusBar = 59393;
const std::u16string idleText = u"Open an sqlite3 file then choose a table in TreeView by double click";

HMENU viewPopup(MainFrame& frame) { return GetSubMenu(frame.commandBar.menu, 2); }

bool viewChecked(MainFrame& frame, WORD command)
{
    HMENU popup = viewPopup(frame);
    SendMessageW(frame.window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 2);
    return (GetMenuState(popup, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

} // namespace

TEST_F(ProgramTest, StartsAt100By100WithTheTitleTheChecksTheIdleTextAndTheTreeFocusedAndEndsWithOneOnClose)
{
    step([](MainFrame& frame, Host&) {
        RECT rect{};
        GetWindowRect(frame.window, &rect);
        EXPECT_EQ(rect.left, 100);
        EXPECT_EQ(rect.top, 100);
        EXPECT_EQ(rect.right - rect.left, 600);
        EXPECT_EQ(rect.bottom - rect.top, 400);
        WCHAR title[64] = {};
        GetWindowTextW(frame.window, title, 64);
        EXPECT_EQ(std::u16string(title), u"quorbelix");
        EXPECT_TRUE(viewChecked(frame, viewToolbar));
        EXPECT_TRUE(viewChecked(frame, viewStatusBar));
        EXPECT_EQ(statusText(frame), idleText);
        RECT tree = placeIn(frame.databaseTree.window, frame.splitterWindow.window);
        EXPECT_EQ(tree.right - tree.left, 200);
        EXPECT_EQ(GetFocus(), frame.databaseTree.window);
        EXPECT_TRUE(frame.tabWindow.pages.empty());
        EXPECT_EQ(GetMenu(frame.window), nullptr) << "the command bar holds the menu";
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
}

TEST_F(ProgramTest, OpeningAFileListsItsTablesAndDoubleClicksOpenPagesThatSortAndSwitch)
{
    std::u16string path = widen(scratch.database(
        "shop.db", "CREATE TABLE b(name, qty); CREATE TABLE A(x);"
                   "INSERT INTO b VALUES ('pear', 3), ('apple', 1), ('fig', 2); INSERT INTO A VALUES (1);"));
    openThroughDialog(path);
    step([&](MainFrame& frame, Host& h) {
        ASSERT_EQ(h.openDialogRequests().size(), 1u);
        EXPECT_EQ(h.openDialogRequests()[0].owner, frame.window);
        EXPECT_EQ(h.openDialogRequests()[0].request.title, u"Open db");
        HTREEITEM root = treeNext(frame, nullptr, TVGN_ROOT);
        EXPECT_EQ(treeItemText(frame, root), path);
        HTREEITEM first = treeNext(frame, root, TVGN_CHILD);
        EXPECT_EQ(treeItemText(frame, first), u"A");
        EXPECT_EQ(treeItemText(frame, treeNext(frame, first, TVGN_NEXT)), u"b");
        doubleClickTreeItem(frame, treeNext(frame, first, TVGN_NEXT));
    });
    step([&](MainFrame& frame, Host& h) {
        ASSERT_EQ(frame.tabWindow.pages.size(), 1u);
        HWND page = frame.tabWindow.pages[0]->window;
        EXPECT_TRUE(IsWindowVisible(page));
        EXPECT_EQ(cellTextOf(page, 0, 0), u"pear");
        RECT place = placeIn(page, frame.tabWindow.window);
        RECT tabs{};
        GetClientRect(frame.tabWindow.window, &tabs);
        EXPECT_EQ(place.left, 5);
        EXPECT_EQ(place.bottom, tabs.bottom - 30) << "above the tabs along the bottom";
        RECT heading{};
        HWND header = reinterpret_cast<HWND>(SendMessageW(page, LVM_GETHEADER, 0, 0));
        SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&heading));
        h.click(header, POINT{(heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2});
    });
    step([&](MainFrame& frame, Host&) {
        HWND page = frame.tabWindow.pages[0]->window;
        EXPECT_EQ(cellTextOf(page, 0, 0), u"apple") << "sorted by name through the reflected column click";
        doubleClickTreeItem(frame, treeNext(frame, nullptr, TVGN_ROOT));
    });
    step([&](MainFrame& frame, Host& h) {
        ASSERT_EQ(frame.tabWindow.pages.size(), 2u);
        HWND header = reinterpret_cast<HWND>(SendMessageW(frame.tabWindow.pages[1]->window, LVM_GETHEADER, 0, 0));
        EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 0) << "the path names no table";
        h.doubleClick(frame.databaseTree.window, POINT{20, 300});
    });
    step([&](MainFrame& frame, Host& h) {
        EXPECT_EQ(frame.tabWindow.pages.size(), 2u) << "empty space opens nothing";
        RECT first{};
        SendMessageW(frame.tabWindow.window, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        h.click(frame.tabWindow.window, POINT{(first.left + first.right) / 2, (first.top + first.bottom) / 2});
    });
    step([&](MainFrame& frame, Host& h) {
        EXPECT_TRUE(IsWindowVisible(frame.tabWindow.pages[0]->window)) << "the tab click reached the tab window";
        EXPECT_FALSE(IsWindowVisible(frame.tabWindow.pages[1]->window));
        h.pressKey(VK_TAB, platform::modifierControl);
    });
    step([&](MainFrame& frame, Host& h) {
        EXPECT_TRUE(IsWindowVisible(frame.tabWindow.pages[1]->window)) << "Ctrl+Tab in the tab control";
        RECT first{};
        SendMessageW(frame.tabWindow.window, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        h.click(frame.tabWindow.window, POINT{(first.left + first.right) / 2, (first.top + first.bottom) / 2});
    });
    step([&](MainFrame& frame, Host& h) {
        // For a person to look at: the window with the sorted page of b.
        if (const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT")) {
            EXPECT_TRUE(h.savePng(frame.window, std::string(folder) + "/viewer_main_window.png"));
        }
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
}

TEST_F(ProgramTest, TheBarTogglesGrowAndShrinkTheClientAndTheirChecksFollow)
{
    RECT before{};
    step([&](MainFrame& frame, Host&) {
        before = placeIn(frame.splitterWindow.window, frame.window);
        PostMessageW(frame.window, WM_COMMAND, viewToolbar, 0);
        PostMessageW(frame.window, WM_COMMAND, viewStatusBar, 0);
    });
    step([&](MainFrame& frame, Host&) {
        RECT after = placeIn(frame.splitterWindow.window, frame.window);
        EXPECT_LT(after.top, before.top) << "the toolbar band's height goes to the client";
        EXPECT_GT(after.bottom, before.bottom) << "so does the status bar's";
        EXPECT_FALSE(viewChecked(frame, viewToolbar));
        EXPECT_FALSE(viewChecked(frame, viewStatusBar));
        EXPECT_FALSE(IsWindowVisible(frame.statusBarWindow));
        EXPECT_EQ(SendMessageW(frame.rebarWindow, RB_GETBANDCOUNT, 0, 0), 2) << "hidden, not removed";
        PostMessageW(frame.window, WM_COMMAND, viewToolbar, 0);
        PostMessageW(frame.window, WM_COMMAND, viewStatusBar, 0);
    });
    step([&](MainFrame& frame, Host&) {
        RECT again = placeIn(frame.splitterWindow.window, frame.window);
        EXPECT_EQ(again.top, before.top);
        EXPECT_EQ(again.bottom, before.bottom);
        EXPECT_TRUE(viewChecked(frame, viewToolbar));
        EXPECT_TRUE(viewChecked(frame, viewStatusBar));
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
}

TEST_F(ProgramTest, MenuItemsShowTheirPromptsAndToolbarButtonsTheirShortNames)
{
    std::u16string highlighted;
    std::u16string afterClose;
    step([](MainFrame&, Host& h) { h.pressKey('F', platform::modifierAlt); });
    // Opened from the keyboard, the popup highlights its first item.
    step([&](MainFrame& frame, Host& h) {
        highlighted = statusText(frame, SB_SIMPLEID);
        h.pressKey(VK_ESCAPE);
    });
    step([&](MainFrame& frame, Host& h) {
        afterClose = statusText(frame);
        REBARBANDINFOW band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD;
        SendMessageW(frame.rebarWindow, RB_GETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band));
        HWND bar = band.hwndChild;
        RECT open{};
        SendMessageW(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&open));
        h.moveMouse(bar, POINT{(open.left + open.right) / 2, (open.top + open.bottom) / 2});
    });
    step([](MainFrame&, Host& h) { h.advanceClock(1000); }); // past the tooltip's delay
    std::u16string tip;
    step([&](MainFrame& frame, Host&) {
        REBARBANDINFOW band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD;
        SendMessageW(frame.rebarWindow, RB_GETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band));
        HWND tooltip = reinterpret_cast<HWND>(SendMessageW(band.hwndChild, TB_GETTOOLTIPS, 0, 0));
        ASSERT_NE(tooltip, nullptr);
        EXPECT_TRUE(IsWindowVisible(tooltip));
        WCHAR text[80] = {};
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = band.hwndChild;
        tool.uId = 57601;
        tool.lpszText = text;
        SendMessageW(tooltip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
        tip = text;
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(highlighted, u"Create a new document");
    EXPECT_EQ(afterClose, idleText);
    EXPECT_EQ(tip, u"Open");
}

TEST_F(ProgramTest, AcceleratorsActInTheTreeButNotInsideTheAboutBox)
{
    int requestsInDialog = -1;
    bool frameDisabled = false;
    std::u16string caption;
    step([](MainFrame&, Host& h) {
        h.answerOpenDialog(std::nullopt);
        h.pressKey('O', platform::modifierControl); // the tree has the focus
    });
    step([](MainFrame& frame, Host& h) {
        EXPECT_EQ(h.openDialogRequests().size(), 1u) << "Ctrl+O in the tree opens the dialog";
        PostMessageW(frame.window, WM_COMMAND, 57664, 0); // Help > About
    });
    step([&](MainFrame&, Host& h) {
        HWND box = GetActiveWindow();
        WCHAR text[64] = {};
        GetWindowTextW(box, text, 64);
        caption = text;
        frameDisabled = !IsWindowEnabled(GetWindow(box, GW_OWNER));
        h.pressKey('O', platform::modifierControl);
    });
    step([&](MainFrame&, Host& h) {
        requestsInDialog = static_cast<int>(h.openDialogRequests().size());
        h.pressKey(VK_RETURN);
    });
    step([](MainFrame& frame, Host&) {
        EXPECT_TRUE(IsWindowEnabled(frame.window));
        EXPECT_EQ(GetActiveWindow(), frame.window);
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(caption, u"About Quorbelix");
    EXPECT_TRUE(frameDisabled);
    EXPECT_EQ(requestsInDialog, 1) << "inside the About box Ctrl+O acts as a plain key";
}

TEST_F(ProgramTest, AFailedOpenShowsItsBoxAndKeepsTheTree)
{
    std::u16string first = widen(scratch.database("first.db", "CREATE TABLE t(x); INSERT INTO t VALUES (42);"));
    openThroughDialog(first);
    std::u16string caption;
    std::u16string message;
    step([&](MainFrame& frame, Host& h) {
        doubleClickTreeItem(frame, treeNext(frame, treeNext(frame, nullptr, TVGN_ROOT), TVGN_CHILD));
        h.answerOpenDialog(widen(scratch.root())); // a folder is no database file
        h.pressKey('O', platform::modifierControl);
    });
    step([&](MainFrame&, Host& h) {
        HWND box = GetActiveWindow();
        WCHAR text[64] = {};
        GetWindowTextW(box, text, 64);
        caption = text;
        h.pressKey(VK_RETURN);
    });
    step([&](MainFrame& frame, Host&) {
        EXPECT_EQ(treeItemText(frame, treeNext(frame, nullptr, TVGN_ROOT)), first) << "the tree keeps the first file";
        ASSERT_EQ(frame.tabWindow.pages.size(), 1u);
        EXPECT_EQ(cellTextOf(frame.tabWindow.pages[0]->window, 0, 0), u"42")
            << "a page of the first file still reads its rows";
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(caption, u"Error");
}

// Regression: a file whose catalogue query failed (another program's write lock, a file
// that is no database) opened without a message, as if it were an empty database.
TEST_F(ProgramTest, AFileThatCannotBeListedIsReportedAndAnEmptyOneIsNot)
{
    const std::string locked = scratch.database("locked.db", "CREATE TABLE hidden(x);");
    writeBytes(scratch.path("text.db"), "This file is text, not an SQLite database.\n");
    writeBytes(scratch.path("empty.db"), "");
    struct Case {
        std::u16string path;
        bool reported;
    };
    const Case cases[] = {
        {widen(locked), true},
        {widen(scratch.path("text.db")), true},
        {widen(scratch.path("empty.db")), false},
        {widen(scratch.database("none.db", "CREATE TABLE t(x); DROP TABLE t;")), false},
        {widen(scratch.path("missing.db")), false},
    };
    ForeignLock lock(locked);
    ASSERT_TRUE(lock.held());
    struct Seen {
        std::u16string caption;
        std::u16string text;
        std::u16string root;
        bool tables = true;
    };
    std::vector<Seen> seen(std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        openThroughDialog(cases[index].path);
        step([&, index](MainFrame& frame, Host& h) {
            HWND active = GetActiveWindow();
            if (active != frame.window) {
                WCHAR text[64] = {};
                GetWindowTextW(active, text, 64);
                seen[index].caption = text;
                GetDlgItemTextW(active, 0xFFFF, text, 64);
                seen[index].text = text;
                h.pressKey(VK_RETURN);
            }
        });
        step([&, index](MainFrame& frame, Host&) {
            EXPECT_EQ(GetActiveWindow(), frame.window);
            HTREEITEM root = treeNext(frame, nullptr, TVGN_ROOT);
            seen[index].root = treeItemText(frame, root);
            seen[index].tables = treeNext(frame, root, TVGN_CHILD) != nullptr;
        });
    }
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(std::string(cases[index].path.begin(), cases[index].path.end()));
        EXPECT_EQ(seen[index].caption, cases[index].reported ? u"Error" : u"");
        EXPECT_EQ(seen[index].text, cases[index].reported ? u"Could not open db" : u"");
        EXPECT_EQ(seen[index].root, cases[index].path) << "the tree shows the file";
        EXPECT_FALSE(seen[index].tables) << "and no tables";
    }
}

TEST_F(ProgramTest, ASecondDatabaseReplacesTheTreeAndPagesOfTheFirstKeepWorking)
{
    std::u16string first = widen(scratch.database("one.db", "CREATE TABLE t(x); INSERT INTO t VALUES ('one');"));
    std::u16string second = widen(scratch.database("two.db", "CREATE TABLE u(y); INSERT INTO u VALUES ('two');"));
    openThroughDialog(first);
    step([&](MainFrame& frame, Host&) {
        doubleClickTreeItem(frame, treeNext(frame, treeNext(frame, nullptr, TVGN_ROOT), TVGN_CHILD));
    });
    openThroughDialog(second);
    step([&](MainFrame& frame, Host&) {
        EXPECT_EQ(treeItemText(frame, treeNext(frame, nullptr, TVGN_ROOT)), second);
        ASSERT_EQ(frame.tabWindow.pages.size(), 1u);
        SendMessageW(frame.tabWindow.pages[0]->window, LVM_SCROLL, 0, 0);
        EXPECT_EQ(cellTextOf(frame.tabWindow.pages[0]->window, 0, 0), u"one");
        PostMessageW(frame.window, WM_COMMAND, 57665, 0); // File > Exit
    });
    EXPECT_EQ(runProgram(), 1);
}

TEST_F(ProgramTest, ArgumentsOnTheCommandLineChangeNothing)
{
    step([](MainFrame& frame, Host&) {
        EXPECT_EQ(statusText(frame), idleText);
        EXPECT_EQ(treeNext(frame, nullptr, TVGN_ROOT), nullptr);
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(u"/tmp/some.db --flag"), 1);
}

namespace {

// Refuses the creation of windows a test names, as a WH_CBT hook may.
struct CreationRefusal {
    static inline std::function<bool(const CREATESTRUCTW&)> refuses;
    HHOOK hook = nullptr;
    explicit CreationRefusal(std::function<bool(const CREATESTRUCTW&)> rule)
    {
        refuses = std::move(rule);
        hook = SetWindowsHookExW(WH_CBT, &CreationRefusal::procedure, nullptr, GetCurrentThreadId());
    }
    ~CreationRefusal()
    {
        UnhookWindowsHookEx(hook);
        refuses = nullptr;
    }
    static LRESULT CALLBACK procedure(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && refuses && refuses(*reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs))
            return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

bool named(LPCWSTR text, const std::u16string& name)
{
    return text != nullptr && !IS_INTRESOURCE(text) && name == text;
}

} // namespace

TEST_F(ProgramTest, AMainWindowThatCannotBeMadeEndsTheProgramWithZeroAndShowsNothing)
{
    CreationRefusal refusal([](const CREATESTRUCTW& create) {
        return create.hwndParent == nullptr && named(create.lpszName, u"quorbelix");
    });
    EXPECT_EQ(runProgram(), 0);
}

TEST_F(ProgramTest, ABarThatCannotBeMadeIsLeftOutOfTheLayout)
{
    CreationRefusal refusal([](const CREATESTRUCTW& create) { return named(create.lpszClass, STATUSCLASSNAMEW); });
    step([](MainFrame& frame, Host&) {
        EXPECT_EQ(frame.statusBarWindow, nullptr);
        RECT client{};
        GetClientRect(frame.window, &client);
        EXPECT_EQ(placeIn(frame.splitterWindow.window, frame.window).bottom, client.bottom)
            << "the client reaches the bottom edge";
        SendMessageW(frame.window, WM_MENUSELECT, MAKEWPARAM(57601, MF_HILITE), 0); // no status bar: nothing
        PostMessageW(frame.window, WM_COMMAND, viewStatusBar, 0);
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
}

TEST_F(ProgramTest, AboutOpensFromTheMenuKeysAndFromTheToolbarCentredOnTheFrameAndClosesByEscAndTheCloseBox)
{
    std::vector<std::u16string> captions;
    std::vector<POINT> offsets;
    auto note = [&](MainFrame& frame) {
        HWND box = GetActiveWindow();
        WCHAR text[64] = {};
        GetWindowTextW(box, text, 64);
        captions.emplace_back(text);
        RECT boxRect{};
        RECT frameRect{};
        GetWindowRect(box, &boxRect);
        GetWindowRect(frame.window, &frameRect);
        offsets.push_back(POINT{(boxRect.left + boxRect.right) / 2 - (frameRect.left + frameRect.right) / 2,
                                (boxRect.top + boxRect.bottom) / 2 - (frameRect.top + frameRect.bottom) / 2});
        return box;
    };
    step([](MainFrame&, Host& h) { h.pressKey('H', platform::modifierAlt); });
    step([](MainFrame&, Host& h) { h.pressKey('A'); }); // inside the Help popup
    step([&](MainFrame& frame, Host& h) {
        note(frame);
        h.pressKey(VK_ESCAPE);
    });
    step([&](MainFrame& frame, Host& h) {
        REBARBANDINFOW band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD;
        SendMessageW(frame.rebarWindow, RB_GETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band));
        RECT about{};
        SendMessageW(band.hwndChild, TB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&about));
        h.click(band.hwndChild, POINT{(about.left + about.right) / 2, (about.top + about.bottom) / 2});
    });
    step([&](MainFrame& frame, Host&) { platform::HostEvents::closeRequested(note(frame)); });
    step([&](MainFrame& frame, Host&) { EXPECT_EQ(GetActiveWindow(), frame.window); });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(captions, (std::vector<std::u16string>{u"About Quorbelix", u"About Quorbelix"}));
    for (const POINT& offset : offsets) {
        EXPECT_LE(std::abs(offset.x), 1) << "centred on the frame";
        EXPECT_LE(std::abs(offset.y), 1);
    }
}
