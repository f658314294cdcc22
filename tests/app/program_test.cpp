// The whole program on the headless host, from its entry to its exit code: what a user
// sees at start, opening a database and browsing its tables, a file that cannot be
// listed, a second database, and the ways the program ends. The main window's own
// behaviour is tested in tests/frame.
#include "program_fixture.h"

#include "core/host.h"

#include <cstdlib>
#include <vector>

// Tests queue their actions and checks as steps, and runProgram then runs wWinMain, whose message
// loop the steps run inside, in the order they were queued. Input given in one step is handled
// after that step returns, so its effect is checked in the next. Locals captured by reference must
// therefore outlive runProgram, and whatever has to be judged after the exit is copied out of the
// frame first. The exit code tells the endings apart: 1 for a normal close, 0 when the main window
// could not be made, otherwise the code given to the quit.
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
    // Queued last, since the steps before it need the frame still open.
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
        // Table b was created before A, so finding A first shows that the tree does not list
        // tables in creation order.
        HTREEITEM first = treeNext(frame, root, TVGN_CHILD);
        EXPECT_EQ(treeItemText(frame, first), u"A");
        EXPECT_EQ(treeItemText(frame, treeNext(frame, first, TVGN_NEXT)), u"b");
        doubleClickTreeItem(frame, treeNext(frame, first, TVGN_NEXT));
    });
    step([&](MainFrame& frame, Host& h) {
        // Guards the index on the next line; a failed ASSERT leaves only this lambda, not the
        // whole test.
        ASSERT_EQ(frame.tabWindow.pages.size(), 1u);
        HWND page = frame.tabWindow.pages[0]->window;
        EXPECT_TRUE(IsWindowVisible(page));
        // Before any sort the rows come as inserted, pear, apple, fig, which makes apple in the
        // first row after the heading click proof that the sort ran.
        EXPECT_EQ(cellTextOf(page, 0, 0), u"pear");
        RECT place = placeIn(page, frame.tabWindow.window);
        RECT tabs{};
        GetClientRect(frame.tabWindow.window, &tabs);
        EXPECT_EQ(place.left, 5);
        EXPECT_EQ(place.bottom, tabs.bottom - 30) << "above the tabs along the bottom";
        RECT heading{};
        HWND header = reinterpret_cast<HWND>(SendMessageW(page, LVM_GETHEADER, 0, 0));
        // The rectangle is in the header's own client coordinates, as the click needs; its centre
        // keeps clear of the edges, where a press would drag the column width instead of sorting.
        SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&heading));
        h.click(header, POINT{(heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2});
    });
    step([&](MainFrame& frame, Host&) {
        HWND page = frame.tabWindow.pages[0]->window;
        EXPECT_EQ(cellTextOf(page, 0, 0), u"apple") << "sorted by name through the reflected column click";
        // The root's text is the file path, not a table name; double-clicking it still opens a
        // second page, which the next step finds without columns.
        doubleClickTreeItem(frame, treeNext(frame, nullptr, TVGN_ROOT));
    });
    step([&](MainFrame& frame, Host& h) {
        ASSERT_EQ(frame.tabWindow.pages.size(), 2u);
        HWND header = reinterpret_cast<HWND>(SendMessageW(frame.tabWindow.pages[1]->window, LVM_GETHEADER, 0, 0));
        EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 0) << "the path names no table";
        // Far below the three lines of the tree (root, A, b), so the double click hits no item.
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
        // Goes back from the second page to the first, so that the picture saved in the next step
        // shows the sorted rows.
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

// Regression: a file whose catalogue query failed (another program's write lock, a file
// that is no database) opened without a message, as if it were an empty database.
TEST_F(ProgramTest, AFileThatCannotBeListedIsReportedAndAnEmptyOneIsNot)
{
    // The file does hold a table, so an empty tree for it comes from the lock and not from an
    // empty catalogue.
    const std::string locked = scratch.database("locked.db", "CREATE TABLE hidden(x);");
    writeBytes(scratch.path("text.db"), "This file is text, not an SQLite database.\n");
    // SQLite takes a file of zero bytes as a valid empty database, unlike the text file above,
    // which lacks the SQLite header.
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
    // Taken once the file has been written, and held until the test returns, so it covers the
    // whole run of the program.
    ForeignLock lock(locked);
    ASSERT_TRUE(lock.held());
    struct Seen {
        std::u16string caption;
        std::u16string text;
        std::u16string root;
        // Starts as true so that a case whose step never ran fails the check for no tables instead
        // of passing by default.
        bool tables = true;
    };
    // Sized before the steps are queued, so each step writes to its own element by index and the
    // elements never move.
    std::vector<Seen> seen(std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        openThroughDialog(cases[index].path);
        // The index is captured by value because the loop has long ended when the step runs.
        step([&, index](MainFrame& frame, Host& h) {
            // A message box, if one is up, is the active window in place of the frame; without
            // one, caption and text stay empty, as the unreported cases expect.
            HWND active = GetActiveWindow();
            if (active != frame.window) {
                WCHAR text[64] = {};
                GetWindowTextW(active, text, 64);
                seen[index].caption = text;
                // 0xFFFF is the control id of the text in a standard message box.
                GetDlgItemTextW(active, 0xFFFF, text, 64);
                seen[index].text = text;
                // Closes the box; the next step expects the frame to be active again, and the
                // following case needs it for its open dialog.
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
        // Narrows the path one character at a time, which keeps it readable only for ASCII paths.
        SCOPED_TRACE(std::string(cases[index].path.begin(), cases[index].path.end()));
        EXPECT_EQ(seen[index].caption, cases[index].reported ? u"Error" : u"");
        EXPECT_EQ(seen[index].text, cases[index].reported ? u"Could not open db" : u"");
        EXPECT_EQ(seen[index].root, cases[index].path) << "the tree shows the file";
        EXPECT_FALSE(seen[index].tables) << "and no tables";
    }
}

TEST_F(ProgramTest, ASecondDatabaseReplacesTheTreeAndPagesOfTheFirstKeepWorking)
{
    // The two files differ in table name and value, so a page that read from the second database
    // could not show "one".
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
        // Posted rather than sent, so the frame ends only after this step has returned and no
        // longer uses it. This takes the place of closeByCloseBox and gives the same exit code.
        PostMessageW(frame.window, WM_COMMAND, 57665, 0); // File > Exit
    });
    EXPECT_EQ(runProgram(), 1);
}

// Found by fuzzing the whole program: a quit that did not come from the frame's end
// left the frame standing as the program returned, and the tree's image list leaked.
TEST_F(ProgramTest, AQuitFromElsewhereStillEndsTheFrameAndFreesItsParts)
{
    // Copied out during the run, because the frame cannot be asked for them once runProgram has
    // returned.
    HWND frameWindow = nullptr;
    HWND treeWindow = nullptr;
    HIMAGELIST treeImages = nullptr;
    step([&](MainFrame& frame, Host&) {
        frameWindow = frame.window;
        treeWindow = frame.databaseTree.window;
        treeImages = reinterpret_cast<HIMAGELIST>(SendMessageW(treeWindow, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
        // Shows that the list held images while the program ran; otherwise the count of 0 at the
        // end would prove nothing.
        EXPECT_GT(ImageList_GetImageCount(treeImages), 0);
        // Only puts a quit in the thread's queue and destroys no window; 7 differs from the usual
        // 1, so the result shows that the code was passed through.
        PostQuitMessage(7);
    });
    EXPECT_EQ(runProgram(), 7);
    EXPECT_FALSE(IsWindow(frameWindow));
    EXPECT_FALSE(IsWindow(treeWindow));
    EXPECT_EQ(ImageList_GetImageCount(treeImages), 0) << "the tree's image list was freed";
}

TEST_F(ProgramTest, ArgumentsOnTheCommandLineChangeNothing)
{
    step([](MainFrame& frame, Host&) {
        EXPECT_EQ(statusText(frame), idleText);
        // No root item means that the path on the command line was not opened.
        EXPECT_EQ(treeNext(frame, nullptr, TVGN_ROOT), nullptr);
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(u"/tmp/some.db --flag"), 1);
}

TEST_F(ProgramTest, AMainWindowThatCannotBeMadeEndsTheProgramWithZeroAndShowsNothing)
{
    // In force while the object lives, so it is made before the run. It matches only a window with
    // this title and no parent, and lets other windows be created.
    CreationRefusal refusal([](const CREATESTRUCTW& create) {
        return create.hwndParent == nullptr && named(create.lpszName, u"quorbelix");
    });
    // No steps are queued, as there is never a frame to hand them.
    EXPECT_EQ(runProgram(), 0);
}
