// The system menu: each window's own copy from GetSystemMenu, its items and their
// states, Alt+Space opening it from the keyboard with MF_SYSMENU in its notifications,
// and its Close reaching the window as WM_SYSCOMMAND SC_CLOSE.
#include "popup_menu_fixture.h"

using namespace menutest;
using platform::headless::HeadlessHost;

namespace {

using SystemMenuTest = PopupMenuTest;

// By the Win32 contract GetMenuState gives all bits set for an id the menu lacks, so a missing
// item would read as grayed here as well.
bool grayed(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

TEST_F(SystemMenuTest, EachWindowHasItsOwnCopyUntilReverted)
{
    HMENU system = GetSystemMenu(owner, FALSE);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(GetSystemMenu(owner, FALSE), system);
    // The ids are in position order, and 0 stands for the separator, for which GetMenuItemID gives
    // 0. The count is asserted first because the loop below asks for exactly these seven
    // positions.
    const UINT ids[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    ASSERT_EQ(GetMenuItemCount(system), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GetMenuItemID(system, i), ids[i]) << i;
    EXPECT_EQ(GetMenuDefaultItem(system, FALSE, 0), SC_CLOSE);
    // Passing TRUE throws the window's copy away and returns null, so the old handle must stop
    // being a menu. The next call makes a new copy, tested just for non-null because its handle
    // value is not promised to differ.
    EXPECT_EQ(GetSystemMenu(owner, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(system));
    EXPECT_NE(GetSystemMenu(owner, FALSE), nullptr);

    // The child carries WS_SYSMENU and still gets null, so the style alone is not enough. The
    // popup after it lacks the style, and the last handle belongs to no window.
    HWND child = CreateWindowExW(0, u"QbMenuOwner", u"child", WS_CHILD | WS_VISIBLE | WS_SYSMENU, 0, 0, 10, 10, owner,
                                 nullptr, nullptr, nullptr);
    EXPECT_EQ(GetSystemMenu(child, FALSE), nullptr);
    HWND plain = CreateWindowExW(0, u"QbMenuOwner", u"plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr);
    EXPECT_EQ(GetSystemMenu(reinterpret_cast<HWND>(0x4321), FALSE), nullptr);
}

TEST_F(SystemMenuTest, ADestroyedWindowsCopyIsDestroyedToo)
{
    HWND other = CreateWindowExW(0, u"QbMenuOwner", u"other", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    HMENU system = GetSystemMenu(other, FALSE);
    ASSERT_TRUE(IsMenu(system));
    DestroyWindow(other);
    // The copy is checked after a GetSystemMenu call for another window, so the test requires it
    // to be gone by then and not at the very moment DestroyWindow returns.
    GetSystemMenu(owner, FALSE);
    EXPECT_FALSE(IsMenu(system));
}

TEST_F(SystemMenuTest, AltSpaceOpensItWithItemStatesOfTheWindowAndCloseClosesTheWindow)
{
    bool restoreGrayed = false;
    bool maximizeGrayed = true;
    HWND popupOwnerActive = nullptr;
    // Queued before the key press because the menu loop runs it while it waits. The states must be
    // read inside the step: the typed "c" picks Close, and the owner no longer exists afterwards.
    step([&](HeadlessHost& h) {
        HMENU system = GetSystemMenu(owner, FALSE);
        restoreGrayed = grayed(system, SC_RESTORE);
        maximizeGrayed = grayed(system, SC_MAXIMIZE);
        popupOwnerActive = GetActiveWindow();
        h.typeText(u"c");
    });
    host.pressKey(VK_SPACE, platform::modifierAlt);
    host.runUntilIdle();
    EXPECT_TRUE(restoreGrayed);
    EXPECT_FALSE(maximizeGrayed);
    EXPECT_EQ(popupOwnerActive, owner);
    std::vector<Note> inits = notesOf(WM_INITMENUPOPUP);
    ASSERT_EQ(inits.size(), 1u);
    // The high word of lParam is TRUE when the popup is a window's system menu.
    EXPECT_EQ(HIWORD(inits[0].lParam), TRUE);
    std::vector<Note> selects = notesOf(WM_MENUSELECT);
    ASSERT_GE(selects.size(), 2u);
    EXPECT_EQ(LOWORD(selects[0].wParam), SC_RESTORE); // opened from the keyboard: the first item
    // The last note is the menu closing, which names no item, so the loop stops one short. The
    // size check above leaves at least one highlight to test.
    for (std::size_t i = 0; i + 1 < selects.size(); ++i)
        EXPECT_TRUE(HIWORD(selects[i].wParam) & MF_SYSMENU) << i;
    std::vector<Note> enters = notesOf(WM_ENTERMENULOOP);
    ASSERT_EQ(enters.size(), 1u);
    // wParam is TRUE just for menus opened through TrackPopupMenu, and this one came from
    // Alt+Space.
    EXPECT_EQ(enters[0].wParam, static_cast<WPARAM>(FALSE));
    std::vector<Note> commands = notesOf(WM_SYSCOMMAND);
    ASSERT_GE(commands.size(), 2u); // SC_KEYMENU, then the chosen SC_CLOSE
    // The system keeps the low four bits of a WM_SYSCOMMAND wParam for itself, so they are masked
    // off before comparing.
    EXPECT_EQ(commands.back().wParam & 0xFFF0, SC_CLOSE);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(idleFailure);
}

TEST_F(SystemMenuTest, MoveAndSizeAskTheDisplayForItsKeyboardLoops)
{
    HMENU system = GetSystemMenu(owner, FALSE);
    // The letter is queued first because TrackPopupMenuEx does not return until its loop has
    // ended.
    type(u'm');
    TrackPopupMenuEx(system, 0, 100, 100, owner, nullptr);
    type(u's');
    TrackPopupMenuEx(system, 0, 100, 100, owner, nullptr);
    host.runUntilIdle();
    const auto& requests = host.moveOrSizeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].window, owner);
    EXPECT_FALSE(requests[0].size);
    EXPECT_TRUE(requests[1].size);
    // A maximized window is neither moved nor sized.
    SendMessageW(owner, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    SendMessageW(owner, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(host.moveOrSizeRequests().size(), 2u);
}

TEST_F(SystemMenuTest, ItemStatesFollowTheWindowsStyle)
{
    // This window has a caption and a system menu but no sizing frame and no minimize or maximize
    // box, so Move is the one of the four items left enabled.
    HWND fixed = CreateWindowExW(0, u"QbMenuOwner", u"fixed", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10,
                                 100, 100, nullptr, nullptr, nullptr, nullptr);
    HMENU system = GetSystemMenu(fixed, FALSE);
    bool states[4] = {};
    step([&](HeadlessHost& h) {
        states[0] = grayed(system, SC_SIZE);
        states[1] = grayed(system, SC_MINIMIZE);
        states[2] = grayed(system, SC_MAXIMIZE);
        states[3] = grayed(system, SC_MOVE);
        // Escape ends the menu loop without a choice, which lets the TrackPopupMenuEx call below
        // return.
        h.pressKey(VK_ESCAPE);
    });
    TrackPopupMenuEx(system, TPM_RETURNCMD, 20, 20, fixed, nullptr);
    EXPECT_TRUE(states[0]);
    EXPECT_TRUE(states[1]);
    EXPECT_TRUE(states[2]);
    EXPECT_FALSE(states[3]);
}

} // namespace
