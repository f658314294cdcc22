// The main window on the headless host, run with the thread's message loop as the
// program runs it: the bars shown and hidden, prompts and tooltips, the accelerators,
// the About box, a failed open, and a bar that cannot be made.
#include "frame_fixture.h"

#include <vector>

// The steps capture this test's locals by reference, which holds because runFrame plays them all
// before the test body ends.
TEST_F(FrameTest, TheBarTogglesGrowAndShrinkTheClientAndTheirChecksFollow)
{
    RECT before{};
    step([&](MainFrame& frame, Host&) {
        before = placeIn(frame.splitterWindow.window, frame.window);
        // Posted commands are handled after this step returns, so their effect is checked in the
        // next one.
        PostMessageW(frame.window, WM_COMMAND, viewToolbar, 0);
        PostMessageW(frame.window, WM_COMMAND, viewStatusBar, 0);
    });
    step([&](MainFrame& frame, Host&) {
        RECT after = placeIn(frame.splitterWindow.window, frame.window);
        // Coordinates grow downwards, so a taller client has a smaller top and a larger bottom.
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
    // runFrame gives 0 when no main window was made, so 1 also shows that the window existed and
    // its loop ended by the quit message.
    EXPECT_EQ(runFrame(), 1);
}

TEST_F(FrameTest, MenuItemsShowTheirPromptsAndToolbarButtonsTheirShortNames)
{
    std::u16string highlighted;
    std::u16string afterClose;
    step([](MainFrame&, Host& h) { h.pressKey('F', platform::modifierAlt); });
    // Opened from the keyboard, the popup highlights its first item.
    step([&](MainFrame& frame, Host& h) {
        // While a menu is open the prompt is read from the status bar's simple-mode text, not from
        // part 0, which is read once Escape has closed the popup.
        highlighted = statusText(frame, SB_SIMPLEID);
        h.pressKey(VK_ESCAPE);
    });
    step([&](MainFrame& frame, Host& h) {
        afterClose = statusText(frame);
        REBARBANDINFOW band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD;
        // Band 1 holds the toolbar. With RBBIM_CHILD as the mask, only hwndChild is filled in.
        SendMessageW(frame.rebarWindow, RB_GETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band));
        HWND bar = band.hwndChild;
        RECT open{};
        // Indexes start at 0, so this is the second button. Its rectangle is in the toolbar's own
        // coordinates, as moveMouse is given the toolbar too.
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
        // A tool is found by its window and id together, and a toolbar registers each button under
        // its command id, here that of Open.
        tool.uId = 57601;
        tool.lpszText = text;
        SendMessageW(tooltip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
        tip = text;
    });
    closeByCloseBox();
    EXPECT_EQ(runFrame(), 1);
    EXPECT_EQ(highlighted, u"Create a new document");
    EXPECT_EQ(afterClose, idleText);
    EXPECT_EQ(tip, u"Open");
}

TEST_F(FrameTest, AcceleratorsActInTheTreeButNotInsideTheAboutBox)
{
    // Starts at -1 so that a step that never ran cannot pass for the expected 1.
    int requestsInDialog = -1;
    bool frameDisabled = false;
    std::u16string caption;
    step([](MainFrame&, Host& h) {
        h.answerOpenDialog(std::nullopt);
        h.pressKey('O', platform::modifierControl); // the tree has the focus
    });
    step([](MainFrame& frame, Host& h) {
        EXPECT_EQ(h.openDialogRequests().size(), 1u) << "Ctrl+O in the tree opens the dialog";
        // Posted because a sent command would return only after the modal box had closed, and this
        // step could not finish before that.
        PostMessageW(frame.window, WM_COMMAND, 57664, 0); // Help > About
    });
    step([&](MainFrame&, Host& h) {
        HWND box = GetActiveWindow();
        WCHAR text[64] = {};
        GetWindowTextW(box, text, 64);
        caption = text;
        // A modal box disables its owner while it is up, which keeps the user out of the frame.
        frameDisabled = !IsWindowEnabled(GetWindow(box, GW_OWNER));
        h.pressKey('O', platform::modifierControl);
    });
    step([&](MainFrame&, Host& h) {
        // Counted one step after the key press, when the key has been handled. The 1 expected
        // below is the request made earlier from the tree.
        requestsInDialog = static_cast<int>(h.openDialogRequests().size());
        h.pressKey(VK_RETURN);
    });
    step([](MainFrame& frame, Host&) {
        EXPECT_TRUE(IsWindowEnabled(frame.window));
        EXPECT_EQ(GetActiveWindow(), frame.window);
    });
    closeByCloseBox();
    EXPECT_EQ(runFrame(), 1);
    EXPECT_EQ(caption, u"About Quorbelix");
    EXPECT_TRUE(frameDisabled);
    EXPECT_EQ(requestsInDialog, 1) << "inside the About box Ctrl+O acts as a plain key";
}

TEST_F(FrameTest, AFailedOpenShowsItsBoxAndKeepsTheTree)
{
    std::u16string first = widen(scratch.database("first.db", "CREATE TABLE t(x); INSERT INTO t VALUES (42);"));
    openThroughDialog(first);
    std::u16string caption;
    std::u16string message;
    step([&](MainFrame& frame, Host& h) {
        // The root item stands for the file and its first child for table t. The double click
        // opens the page whose cell is read after the failure.
        doubleClickTreeItem(frame, treeNext(frame, treeNext(frame, nullptr, TVGN_ROOT), TVGN_CHILD));
        h.answerOpenDialog(widen(scratch.root())); // a folder is no database file
        h.pressKey('O', platform::modifierControl);
    });
    step([&](MainFrame&, Host& h) {
        // The error box is the active window at this point, so its title can be read without
        // knowing its handle.
        HWND box = GetActiveWindow();
        WCHAR text[64] = {};
        GetWindowTextW(box, text, 64);
        caption = text;
        h.pressKey(VK_RETURN);
    });
    step([&](MainFrame& frame, Host&) {
        EXPECT_EQ(treeItemText(frame, treeNext(frame, nullptr, TVGN_ROOT)), first) << "the tree keeps the first file";
        ASSERT_EQ(frame.tabWindow.pages.size(), 1u);
        // The page must still reach the first database after the failed open: row 0, column 0 is
        // the 42 inserted above.
        EXPECT_EQ(cellTextOf(frame.tabWindow.pages[0]->window, 0, 0), u"42")
            << "a page of the first file still reads its rows";
    });
    closeByCloseBox();
    EXPECT_EQ(runFrame(), 1);
    EXPECT_EQ(caption, u"Error");
}

TEST_F(FrameTest, ABarThatCannotBeMadeIsLeftOutOfTheLayout)
{
    // The hook must be in place before runFrame creates the window. It makes the creation of the
    // status bar return null and is removed when refusal goes out of scope.
    CreationRefusal refusal([](const CREATESTRUCTW& create) { return named(create.lpszClass, STATUSCLASSNAMEW); });
    step([](MainFrame& frame, Host&) {
        EXPECT_EQ(frame.statusBarWindow, nullptr);
        RECT client{};
        GetClientRect(frame.window, &client);
        EXPECT_EQ(placeIn(frame.splitterWindow.window, frame.window).bottom, client.bottom)
            << "the client reaches the bottom edge";
        SendMessageW(frame.window, WM_MENUSELECT, MAKEWPARAM(57601, MF_HILITE), 0); // no status bar: nothing
        // Toggling a bar that does not exist must also leave the program running to its normal
        // exit code.
        PostMessageW(frame.window, WM_COMMAND, viewStatusBar, 0);
    });
    closeByCloseBox();
    EXPECT_EQ(runFrame(), 1);
}

TEST_F(FrameTest, AboutOpensFromTheMenuKeysAndFromTheToolbarCentredOnTheFrameAndClosesByEscAndTheCloseBox)
{
    std::vector<std::u16string> captions;
    std::vector<POINT> offsets;
    // Records the title of the active box and how far its centre lies from the frame's, then
    // returns the box so that a step can close it.
    auto note = [&](MainFrame& frame) {
        HWND box = GetActiveWindow();
        WCHAR text[64] = {};
        GetWindowTextW(box, text, 64);
        captions.emplace_back(text);
        RECT boxRect{};
        RECT frameRect{};
        GetWindowRect(box, &boxRect);
        GetWindowRect(frame.window, &frameRect);
        // Halving drops fractions. With a frame from 100 to 700 the centre is 400; a box from 250
        // to 549 gives 399, an offset of -1.
        offsets.push_back(POINT{(boxRect.left + boxRect.right) / 2 - (frameRect.left + frameRect.right) / 2,
                                (boxRect.top + boxRect.bottom) / 2 - (frameRect.top + frameRect.bottom) / 2});
        return box;
    };
    step([](MainFrame&, Host& h) { h.pressKey('H', platform::modifierAlt); });
    // A separate step, so that the popup is already open when the letter arrives.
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
        // The index counts separators as well as buttons.
        SendMessageW(band.hwndChild, TB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&about));
        h.click(band.hwndChild, POINT{(about.left + about.right) / 2, (about.top + about.bottom) / 2});
    });
    // The close request goes to the box that note returns, not to the frame. The next step then
    // expects the frame to be active again.
    step([&](MainFrame& frame, Host&) { platform::HostEvents::closeRequested(note(frame)); });
    step([&](MainFrame& frame, Host&) { EXPECT_EQ(GetActiveWindow(), frame.window); });
    closeByCloseBox();
    EXPECT_EQ(runFrame(), 1);
    // Requiring two titles proves that both ways opened the box, and that the loop below has two
    // offsets to check and does not pass on an empty list.
    EXPECT_EQ(captions, (std::vector<std::u16string>{u"About Quorbelix", u"About Quorbelix"}));
    for (const POINT& offset : offsets) {
        // One pixel is allowed for the rounding of the halved sums.
        EXPECT_LE(std::abs(offset.x), 1) << "centred on the frame";
        EXPECT_LE(std::abs(offset.y), 1);
    }
}
