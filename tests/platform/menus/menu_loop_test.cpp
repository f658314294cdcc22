// The menu loop through injected input on the headless host: the order of the owner's
// notifications when a popup opens and closes, moving with keys and the mouse, opening
// and closing a submenu, choosing (posted WM_COMMAND or the id returned), cancelling,
// clicking outside, mnemonics and WM_MENUCHAR, EndMenu and WM_CANCELMODE, and a popup
// that never takes activation from its owner.
#include "popup_menu_fixture.h"

using namespace menutest;
using platform::headless::HeadlessHost;

namespace {

// WM_MENUSELECT packs two values into wParam: the flags in the high word and the item in the low
// word, which is a command id, or a position if the item opens a submenu.
WORD flagsOf(const Note& note) { return HIWORD(note.wParam); }
WORD idOf(const Note& note) { return LOWORD(note.wParam); }

TEST_F(PopupMenuTest, OpeningAndCancellingNotifiesTheOwnerInOrder)
{
    // Input is queued before track is called, because the call runs its own loop and returns only
    // after the menu has closed.
    key(VK_ESCAPE);
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    const std::vector<std::string> expected = {"WM_ENTERMENULOOP", "WM_INITMENU",    "WM_INITMENUPOPUP",
                                               "WM_UNINITMENUPOPUP", "WM_MENUSELECT", "WM_EXITMENULOOP"};
    EXPECT_EQ(trace(), expected);
    EXPECT_EQ(notes[0].wParam, static_cast<WPARAM>(TRUE)); // entered by TrackPopupMenu
    EXPECT_EQ(notes[1].wParam, reinterpret_cast<WPARAM>(menu));
    EXPECT_EQ(notes[2].wParam, reinterpret_cast<WPARAM>(menu));
    EXPECT_EQ(notes[2].lParam, MAKELPARAM(0, 0));
    // The popup is reported as gone before the WM_MENUSELECT that tells of the close.
    EXPECT_EQ(notes[3].wParam, reinterpret_cast<WPARAM>(menu));
    // The close: high word 0xFFFF and no menu.
    EXPECT_EQ(notes[4].wParam, MAKEWPARAM(0, 0xFFFF));
    EXPECT_EQ(notes[4].lParam, 0);
    EXPECT_TRUE(popupWindows().empty());
    EXPECT_FALSE(idleFailure);
}

TEST_F(PopupMenuTest, ThePopupOpensAtThePointWithoutTakingActivation)
{
    // The step fills these while the popup is open. The window no longer exists when track
    // returns, so the checks below need copies.
    RECT shown{0, 0, 0, 0};
    HWND activeMeanwhile = nullptr;
    HWND hostActive = nullptr;
    bool popupKind = false;
    step([&](HeadlessHost& h) {
        std::vector<HWND> popups = popupWindows();
        ASSERT_EQ(popups.size(), 1u);
        GetWindowRect(popups[0], &shown);
        activeMeanwhile = GetActiveWindow();
        hostActive = h.activatedWindow();
        const HeadlessHost::WindowRecord* record = h.record(popups[0]);
        popupKind = record != nullptr && record->kind == platform::HostWindowKind::popup && record->shown;
        h.pressKey(VK_ESCAPE);
    });
    track(0, 150, 160);
    EXPECT_EQ(shown.left, 150);
    EXPECT_EQ(shown.top, 160);
    EXPECT_GT(shown.right - shown.left, 60);
    EXPECT_GT(shown.bottom - shown.top, 7 * 7);
    // Activation is checked twice, in the Win32 state and in the host's own record, as the two
    // could disagree.
    EXPECT_EQ(activeMeanwhile, owner);
    EXPECT_EQ(hostActive, owner);
    EXPECT_TRUE(popupKind);
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(PopupMenuTest, NearTheCornerThePopupFlipsOntoTheWorkAreaAndAvoidsTheExcludedRectangle)
{
    // The point lies 5 pixels inside the corner, too close for the popup to fit right of it or
    // below it. Each axis flips by itself, so the popup's right and bottom edges land on the
    // point.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT corner{0, 0, 0, 0};
    step([&](HeadlessHost& h) {
        GetWindowRect(popupWindows().front(), &corner);
        h.pressKey(VK_ESCAPE);
    });
    track(0, work.right - 5, work.bottom - 5);
    EXPECT_EQ(corner.right, work.right - 5); // flipped to the left of the point
    EXPECT_EQ(corner.bottom, work.bottom - 5); // and above it
    // A button at the bottom of the work area: the popup opens above it, not over it.
    TPMPARAMS params{sizeof(TPMPARAMS), RECT{300, work.bottom - 30, 380, work.bottom}};
    RECT above{0, 0, 0, 0};
    step([&](HeadlessHost& h) {
        GetWindowRect(popupWindows().front(), &above);
        h.pressKey(VK_ESCAPE);
    });
    // The point is at the lower edge of the excluded rectangle. TPM_VERTICAL asks for the popup to
    // move up or down to avoid it, so the left edge stays at 300 and the bottom edge meets the
    // rectangle's top, work.bottom - 30.
    track(TPM_VERTICAL, 300, work.bottom, &params);
    EXPECT_EQ(above.left, 300);
    EXPECT_EQ(above.bottom, work.bottom - 30);
}

TEST_F(PopupMenuTest, DownAndEnterChooseWithTheIdReturned)
{
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_EQ(track(TPM_RETURNCMD), static_cast<BOOL>(idOpen));
    std::vector<Note> selects = notesOf(WM_MENUSELECT);
    // One for New, one for Open and one for the close.
    ASSERT_EQ(selects.size(), 3u);
    EXPECT_EQ(idOf(selects[0]), idNew);
    EXPECT_EQ(idOf(selects[1]), idOpen);
    // The mask proves a keyboard highlight: MF_HILITE is set, while MF_MOUSESELECT and MF_POPUP
    // are not.
    EXPECT_EQ(flagsOf(selects[1]) & (MF_HILITE | MF_MOUSESELECT | MF_POPUP), MF_HILITE);
    EXPECT_EQ(selects[1].lParam, reinterpret_cast<LPARAM>(menu));
    EXPECT_TRUE(notesOf(WM_COMMAND).empty()); // nothing posted with TPM_RETURNCMD
    // A posted command would reach the owner only once the queue is emptied, so the check is
    // repeated afterwards.
    host.runUntilIdle();
    EXPECT_TRUE(notesOf(WM_COMMAND).empty());
}

TEST_F(PopupMenuTest, ChoosingPostsTheCommandAfterTheLoopHasEnded)
{
    key(VK_DOWN);
    key(VK_RETURN);
    // Without TPM_RETURNCMD the result only says that the call succeeded; the chosen id travels in
    // WM_COMMAND.
    EXPECT_EQ(track(0), TRUE);
    EXPECT_TRUE(notesOf(WM_COMMAND).empty()); // posted, not sent
    EXPECT_EQ(trace().back(), "WM_EXITMENULOOP");
    host.runUntilIdle();
    std::vector<Note> commands = notesOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // The high word is 0 for a command that comes from a menu.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(idNew, 0));
    EXPECT_EQ(commands[0].lParam, 0);
}

// Keys from a fresh popup, and the ids they highlight in turn: separators are passed
// over, Up and Down wrap, Home and End go to the ends; grayed items can be highlighted.
struct KeyWalk {
    // Used as the test's suffix, so it must be unique and made of letters, digits or underscores.
    const char* name;
    std::vector<UINT> keys;
    std::vector<WORD> highlighted;
};

// The menu fixture already is a gtest Test, so only the parameter interface is added; deriving
// from TestWithParam as well would bring in a second Test base.
class KeyWalkTest : public PopupMenuTest, public testing::WithParamInterface<KeyWalk> {};

TEST_P(KeyWalkTest, HighlightsFollowTheKeys)
{
    for (UINT each : GetParam().keys)
        key(each);
    // Escape ends the walk without a choice. The closing WM_MENUSELECT that it causes isn't part
    // of the expected list.
    key(VK_ESCAPE);
    track(TPM_RETURNCMD);
    EXPECT_EQ(highlightedIds(notesOf(WM_MENUSELECT)), GetParam().highlighted);
}

constexpr WORD recentIndex = 3; // a popup item's WM_MENUSELECT carries its position

// The items stand at positions 0 New, 1 Open, 3 Recent, 5 Exit and 6 Disabled, with 2 and 4 passed
// over. Four Downs therefore visit 0, 1, 3, 5; Up from no highlight goes to 6 and then 5; Down
// from 6 wraps to 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWalkTest,
    testing::Values(KeyWalk{"DownSkipsSeparators", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, {idNew, idOpen, recentIndex, idExit}},
                    KeyWalk{"UpFromNothingWrapsToTheLast", {VK_UP, VK_UP}, {idDisabled, idExit}},
                    KeyWalk{"DownPastTheEndWraps", {VK_END, VK_DOWN}, {idDisabled, idNew}},
                    KeyWalk{"HomeAndEnd", {VK_END, VK_HOME}, {idDisabled, idNew}}),
    [](const testing::TestParamInfo<KeyWalk>& info) { return std::string(info.param.name); });

TEST_F(PopupMenuTest, RightOpensTheSubmenuAndLeftClosesIt)
{
    // Home highlights New, and two Downs lead over Open to Recent.
    key(VK_HOME);
    key(VK_DOWN);
    key(VK_DOWN); // Recent
    std::size_t openPopups = 0;
    key(VK_RIGHT);
    // Runs with the submenu open: counts both popups, then Left closes the inner one. The keys
    // queued after this step open it again and choose its second item.
    step([&](HeadlessHost& h) {
        openPopups = popupWindows().size();
        h.pressKey(VK_LEFT);
    });
    key(VK_RIGHT);
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_EQ(track(TPM_RETURNCMD), static_cast<BOOL>(idTwo));
    EXPECT_EQ(openPopups, 2u);
    std::vector<Note> inits = notesOf(WM_INITMENUPOPUP);
    ASSERT_EQ(inits.size(), 3u); // the menu, the submenu, the submenu again
    EXPECT_EQ(inits[1].wParam, reinterpret_cast<WPARAM>(recent));
    // The low word is the submenu's position in its parent; the high word is 0 because this isn't
    // the window menu.
    EXPECT_EQ(inits[1].lParam, MAKELPARAM(recentIndex, 0));
    std::vector<Note> uninits = notesOf(WM_UNINITMENUPOPUP);
    ASSERT_EQ(uninits.size(), 3u); // the submenu by Left, then the submenu and the menu at the end
    EXPECT_EQ(uninits[0].wParam, reinterpret_cast<WPARAM>(recent));
    EXPECT_EQ(uninits[2].wParam, reinterpret_cast<WPARAM>(menu));
    std::vector<Note> selects = notesOf(WM_MENUSELECT);
    // The closing note has all flag bits set, MF_POPUP among them, so 0xFFFF has to be excluded by
    // itself.
    auto popupSelect = std::find_if(selects.begin(), selects.end(),
                                    [](const Note& note) { return (flagsOf(note) & MF_POPUP) && flagsOf(note) != 0xFFFF; });
    // Stops the test before the end iterator would be dereferenced.
    ASSERT_NE(popupSelect, selects.end());
    EXPECT_EQ(idOf(*popupSelect), recentIndex);
    auto inSubmenu = std::find_if(selects.begin(), selects.end(),
                                  [this](const Note& note) { return note.lParam == reinterpret_cast<LPARAM>(recent); });
    ASSERT_NE(inSubmenu, selects.end());
    EXPECT_EQ(idOf(*inSubmenu), idOne); // Right selects the submenu's first item
}

TEST_F(PopupMenuTest, EscapeClosesOneLevelAtATime)
{
    type(u'r'); // opens Recent with its first item highlighted
    std::size_t afterOneEscape = 0;
    step([&](HeadlessHost& h) {
        h.pressKey(VK_ESCAPE);
    });
    // The count needs a step of its own, since the loop must first handle the Escape sent by the
    // previous one. One popup is left then, and the second Escape closes it.
    step([&](HeadlessHost& h) {
        afterOneEscape = popupWindows().size();
        h.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_EQ(afterOneEscape, 1u);
    EXPECT_TRUE(popupWindows().empty());
}

// Alt pressed alone differs from Escape: one key ends both levels, and each level still gets its
// WM_UNINITMENUPOPUP.
TEST_F(PopupMenuTest, AltClosesEveryLevel)
{
    type(u'r');
    key(VK_MENU);
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_TRUE(popupWindows().empty());
    EXPECT_EQ(notesOf(WM_UNINITMENUPOPUP).size(), 2u);
}

// Here Alt is only a modifier of 'X', not a key press of its own, so the mnemonic chooses Exit.
TEST_F(PopupMenuTest, AltHeldForAMnemonicKeepsTheMenuOpen)
{
    key('X', platform::modifierAlt);
    EXPECT_EQ(track(TPM_RETURNCMD), static_cast<BOOL>(idExit));
}

TEST_F(PopupMenuTest, MouseHoverHighlightsAndAClickChooses)
{
    // centreOf is called inside the step because the items have a place on the screen only while
    // the popup is open.
    step([&](HeadlessHost& h) { h.moveMouse(centreOf(menu, 1)); });
    step([&](HeadlessHost& h) { h.click(centreOf(menu, 5)); });
    EXPECT_EQ(track(TPM_RETURNCMD), static_cast<BOOL>(idExit));
    std::vector<Note> selects = notesOf(WM_MENUSELECT);
    // At least two, because the close and the click may add more; only the first two are looked
    // at.
    ASSERT_GE(selects.size(), 2u);
    EXPECT_EQ(idOf(selects[0]), idOpen);
    EXPECT_TRUE(flagsOf(selects[0]) & MF_MOUSESELECT);
    EXPECT_EQ(idOf(selects[1]), idExit);
}

TEST_F(PopupMenuTest, HoveringASubmenuOpensItAfterTheDelay)
{
    std::size_t beforeDelay = 0;
    std::size_t afterDelay = 0;
    step([&](HeadlessHost& h) { h.moveMouse(centreOf(menu, 3)); });
    // Hovering alone has opened nothing yet. The delay is read from the system setting and the
    // host's clock is moved by just that much, so the test doesn't wait in real time.
    step([&](HeadlessHost& h) {
        beforeDelay = popupWindows().size();
        UINT delay = 0;
        SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
        h.advanceClock(delay);
    });
    step([&](HeadlessHost& h) {
        afterDelay = popupWindows().size();
        h.click(centreOf(recent, 1));
    });
    EXPECT_EQ(track(TPM_RETURNCMD), static_cast<BOOL>(idTwo));
    EXPECT_EQ(beforeDelay, 1u);
    EXPECT_EQ(afterDelay, 2u);
}

TEST_F(PopupMenuTest, PressingASubmenuItemOpensItAtOnce)
{
    std::size_t opened = 0;
    step([&](HeadlessHost& h) { h.click(centreOf(menu, 3)); });
    step([&](HeadlessHost& h) {
        opened = popupWindows().size();
        // One Escape for each of the two open levels.
        h.pressKey(VK_ESCAPE);
        h.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_EQ(opened, 2u);
}

TEST_F(PopupMenuTest, AClickOutsideCancelsAndIsNotPassedOn)
{
    // The popup opens at (200, 150) and extends right and down, so (120, 120) lies outside it.
    step([&](HeadlessHost& h) { h.click(POINT{120, 120}); }); // on the owner, away from the popup
    EXPECT_EQ(track(TPM_RETURNCMD, 200, 150), 0);
    // Emptying the queue gives a click that was wrongly passed on the chance to reach the owner.
    host.runUntilIdle();
    EXPECT_TRUE(notesOf(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(popupWindows().empty());
    EXPECT_FALSE(idleFailure);
}

TEST_F(PopupMenuTest, GrayedItemsAndSeparatorsCannotBeChosen)
{
    step([&](HeadlessHost& h) { h.click(centreOf(menu, 6)); });          // Disabled
    // The separator's centre is worked out from its rectangle. As with the grayed item, a click
    // there must leave the menu open, so the later keys still reach it.
    step([&](HeadlessHost& h) {
        RECT separator;
        GetMenuItemRect(nullptr, menu, 2, &separator);
        h.click(POINT{(separator.left + separator.right) / 2, (separator.top + separator.bottom) / 2});
    });
    key(VK_END);
    key(VK_RETURN); // Disabled again, by the keyboard
    key(VK_ESCAPE);
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_FALSE(idleFailure);
}

TEST_F(PopupMenuTest, TheRightButtonChoosesOnlyWithTpmRightButton)
{
    // Without the flag the right click is ignored and the menu waits for the Escape; with the flag
    // the same click returns the item's id.
    step([&](HeadlessHost& h) { h.click(centreOf(menu, 0), platform::MouseButton::right); });
    key(VK_ESCAPE);
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    step([&](HeadlessHost& h) { h.click(centreOf(menu, 0), platform::MouseButton::right); });
    EXPECT_EQ(track(TPM_RETURNCMD | TPM_RIGHTBUTTON), static_cast<BOOL>(idNew));
}

TEST_F(PopupMenuTest, MnemonicsChooseItemsAndOpenSubmenus)
{
    // A mnemonic that fits one item acts at once, without Return, and in either case: 'x' chooses
    // Exit, 'R' opens Recent, and 't' is then looked up in the submenu.
    type(u'x');
    EXPECT_EQ(track(TPM_RETURNCMD), static_cast<BOOL>(idExit));
    type(u'R');
    type(u't');
    EXPECT_EQ(track(TPM_RETURNCMD), static_cast<BOOL>(idTwo));
    // The owner is asked only about characters that match no item.
    EXPECT_TRUE(notesOf(WM_MENUCHAR).empty());
}

TEST_F(PopupMenuTest, SeveralItemsWithOneMnemonicAreHighlightedInTurn)
{
    // The new item shares its mnemonic with New. With two matches a character only moves the
    // highlight, New, Next, New, and Escape is needed to close the menu.
    AppendMenuW(menu, MF_STRING, 40, u"&Next");
    type(u'n');
    type(u'n');
    type(u'n');
    key(VK_ESCAPE);
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_EQ(highlightedIds(notesOf(WM_MENUSELECT)), (std::vector<WORD>{idNew, 40, idNew}));
}

// What the owner answers to WM_MENUCHAR for an unmatched 'q', and what follows.
struct MenuCharCase {
    const char* name;
    // The action in the high word and an item position, not an id, in the low word.
    LRESULT answer;
    // What track returns once the Return and Escape that follow have had their effect.
    BOOL result;
};

class MenuCharTest : public PopupMenuTest, public testing::WithParamInterface<MenuCharCase> {};

TEST_P(MenuCharTest, AnUnmatchedCharacterAsksTheOwner)
{
    // GetParam is static, so the lambda needs no capture. Only WM_MENUCHAR gets an answer; the
    // other messages yield nullopt.
    answer = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_MENUCHAR)
            return GetParam().answer;
        return std::nullopt;
    };
    type(u'q');
    key(VK_RETURN); // chooses whatever is highlighted then
    key(VK_ESCAPE);
    EXPECT_EQ(track(TPM_RETURNCMD), GetParam().result);
    std::vector<Note> asked = notesOf(WM_MENUCHAR);
    // A single question: the Return and Escape after it are handled as keys and don't ask the
    // owner.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(LOWORD(asked[0].wParam), u'q');
    EXPECT_EQ(HIWORD(asked[0].wParam), MF_POPUP);
    EXPECT_EQ(asked[0].lParam, reinterpret_cast<LPARAM>(menu));
}

// Execute with position 1 returns Open at once. Select with 5 only highlights Exit, and the queued
// Return chooses it. Position 999 doesn't exist and position 2 is a separator, so nothing is
// highlighted, Return has nothing to choose and the result is 0.
INSTANTIATE_TEST_SUITE_P(Answers, MenuCharTest,
                         testing::Values(MenuCharCase{"Ignore", MAKELRESULT(0, MNC_IGNORE), 0},
                                         MenuCharCase{"Close", MAKELRESULT(0, MNC_CLOSE), 0},
                                         MenuCharCase{"Execute", MAKELRESULT(1, MNC_EXECUTE), idOpen},
                                         MenuCharCase{"Select", MAKELRESULT(5, MNC_SELECT), idExit},
                                         MenuCharCase{"ExecuteOutOfRange", MAKELRESULT(999, MNC_EXECUTE), 0},
                                         MenuCharCase{"SelectASeparator", MAKELRESULT(2, MNC_SELECT), 0}),
                         [](const testing::TestParamInfo<MenuCharCase>& info) { return std::string(info.param.name); });

TEST_F(PopupMenuTest, NoNotifySendsTheOwnerNothing)
{
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_EQ(track(TPM_RETURNCMD | TPM_NONOTIFY), static_cast<BOOL>(idNew));
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty trace.
    EXPECT_TRUE(notes.empty()) << trace().front();
}

TEST_F(PopupMenuTest, EndMenuAndCancelModeEndTheMenu)
{
    // Three ways to end the menu from outside, each with a fresh popup: EndMenu, WM_CANCELMODE to
    // the owner, and WM_CANCELMODE to the popup window itself. Each counts as a cancel and returns
    // 0.
    step([](HeadlessHost&) { EXPECT_TRUE(EndMenu()); });
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_FALSE(EndMenu()); // none is open now
    step([this](HeadlessHost&) { SendMessageW(owner, WM_CANCELMODE, 0, 0); });
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    step([](HeadlessHost&) { SendMessageW(popupWindows().front(), WM_CANCELMODE, 0, 0); });
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_TRUE(popupWindows().empty());
    EXPECT_FALSE(idleFailure);
}

TEST_F(PopupMenuTest, TakingTheCaptureAwayEndsTheMenu)
{
    // The menu follows the mouse through the capture, so losing it to another window has to end
    // the loop.
    step([this](HeadlessHost&) { SetCapture(owner); });
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_FALSE(idleFailure);
}

TEST_F(PopupMenuTest, OnlyOneMenuIsTrackedAtATime)
{
    // Starts as TRUE, so the check below also fails if the handler never ran.
    BOOL nested = TRUE;
    DWORD error = 0;
    // Tries to open a second menu from within the first one's WM_INITMENUPOPUP. The error code is
    // read at once, before other calls can change it.
    answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITMENUPOPUP) {
            nested = TrackPopupMenuEx(recent, TPM_RETURNCMD, 0, 0, owner, nullptr);
            error = GetLastError();
        }
        return std::nullopt;
    };
    // The refused call leaves the outer menu running, and this Escape closes it.
    key(VK_ESCAPE);
    track(TPM_RETURNCMD);
    EXPECT_FALSE(nested);
    EXPECT_EQ(error, ERROR_POPUP_ALREADY_ACTIVE);
}

TEST_F(PopupMenuTest, BadArgumentsFailAsWin32Does)
{
    // A handle that was valid once and has been destroyed. Each call below has one bad argument,
    // so the error code can be tied to it.
    HMENU dead = CreatePopupMenu();
    DestroyMenu(dead);
    EXPECT_FALSE(TrackPopupMenuEx(dead, 0, 0, 0, owner, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 0, 0, reinterpret_cast<HWND>(0x1234), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    TPMPARAMS params{};
    params.cbSize = 3;
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 0, 0, owner, &params));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Arguments are checked before the owner is told anything.
    EXPECT_TRUE(notes.empty());
}

TEST_F(PopupMenuTest, AQuitMessageEndsTheMenuAndReachesTheOuterLoop)
{
    step([](HeadlessHost&) { PostQuitMessage(7); });
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    // The menu's loop ends on WM_QUIT but must not swallow it: the outer loop still has to find
    // it, with the exit code 7 unchanged.
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 7u);
}

} // namespace

namespace {

// Run alone (as ctest runs each test), this shows the class exists before any menu
// was tracked; a #32768 window made by anyone else paints its ground and shows no menu.
TEST(PopupMenuClass, ExistsFromTheStartAndAStrayWindowPaintsOnlyItsGround)
{
    HeadlessHost host;
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetClassInfoExW(nullptr, u"#32768", &info));
    HWND stray = CreateWindowExW(0, u"#32768", nullptr, WS_POPUP | WS_VISIBLE, 10, 10, 50, 40, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(stray, nullptr);
    // Paints at once, so that the pixel can be read without running a message loop.
    UpdateWindow(stray);
    EXPECT_EQ(SendMessageW(stray, MN_GETHMENU, 0, 0), 0);
    EXPECT_EQ(host.pixel(stray, POINT{25, 20}), GetSysColor(COLOR_MENU));
    // Even a window without a menu refuses activation by a click, because the class answers this
    // message.
    EXPECT_EQ(SendMessageW(stray, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    SendMessageW(stray, WM_CANCELMODE, 0, 0); // no menu to end: nothing happens
    EXPECT_FALSE(EndMenu());
    DestroyWindow(stray);
}

} // namespace
