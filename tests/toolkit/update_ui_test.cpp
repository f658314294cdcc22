// The update-UI state: check values and their pending bits, menu popups taking every
// menu entry's state when they open, toolbars taking pending states once, and the
// accelerator filter eating nothing unless asked to block.
#include "toolkit/update_ui.h"

#include "toolkit_fixture.h"

#include "commctrl.h"

namespace {

constexpr WORD menuCommand = 59392;
constexpr WORD otherMenuCommand = 59393;
constexpr WORD toolbarCommand = 600;
// The tests index ui.states by position in this table: 0 is menuCommand, 1 otherMenuCommand, 2
// toolbarCommand and 3 the end mark. Reordering the entries would make them check the wrong
// command.
constexpr UpdateUIEntry table[] = {
    {menuCommand, updateUIMenuPopup},
    {otherMenuCommand, updateUIMenuPopup},
    {toolbarCommand, updateUIToolbar},
    {updateUITableEnd, 0},
};

using UpdateUITest = ToolkitTest;

// For a command the menu lacks, GetMenuState answers -1, which has every bit set. A check that a
// bit is clear therefore also proves that the item exists.
UINT stateOf(HMENU menu, UINT command) { return GetMenuState(menu, command, MF_BYCOMMAND); }

} // namespace

TEST_F(UpdateUITest, ChecksMarkTheirTypePendingOnlyWhenTheStateChangesOrIsForced)
{
    UpdateUIState ui(table);
    EXPECT_EQ(ui.states.size(), 4u) << "one state per entry and one for the end mark";
    ui.setCheck(menuCommand, 1);
    // The entry's state word holds the check bit and the type bit together. The type bit marks
    // this one entry as pending, while pendingTypes says that some entry of that type is.
    EXPECT_EQ(ui.states[0].state, updateUIChecked | updateUIMenuPopup);
    EXPECT_EQ(ui.pendingTypes, updateUIMenuPopup);

    // Both marks are cleared by hand, leaving the check bit set, so that what the next setCheck
    // does can be seen alone.
    ui.pendingTypes = 0;
    ui.states[0].state &= static_cast<WORD>(~updateUIMenuPopup);
    ui.setCheck(menuCommand, 1);
    EXPECT_EQ(ui.pendingTypes, 0) << "the same value changes nothing";
    ui.setCheck(menuCommand, 1, true);
    EXPECT_EQ(ui.pendingTypes, updateUIMenuPopup) << "unless forced";

    // The two check bits exclude each other: 2 sets the second and drops the first, and 0 clears
    // both.
    ui.setCheck(menuCommand, 2);
    EXPECT_EQ(ui.states[0].state & (updateUIChecked | updateUIChecked2), updateUIChecked2);
    ui.setCheck(menuCommand, 0);
    EXPECT_EQ(ui.states[0].state & (updateUIChecked | updateUIChecked2), 0);

    UpdateUIState untouched(table);
    // 1234 is not in the table, so even a forced change finds no entry and marks nothing.
    untouched.setCheck(1234, 1, true);
    EXPECT_EQ(untouched.pendingTypes, 0);
    for (const auto& state : untouched.states)
        EXPECT_EQ(state.state, 0);
}

TEST_F(UpdateUITest, AnOpeningPopupTakesEveryMenuEntrysState)
{
    UpdateUIState ui(table);
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, menuCommand, u"&Toolbar");
    AppendMenuW(popup, MF_STRING, otherMenuCommand, u"&Status Bar");
    // This item starts grayed, so a pass that enabled whatever it met would show up in the check
    // below.
    AppendMenuW(popup, MF_STRING | MF_GRAYED, 777, u"Other");
    ui.setCheck(menuCommand, 1);
    // The bit is written straight into the state, with no pending mark. The popup must still take
    // it, because applying to a menu does not depend on what is pending.
    ui.states[1].state |= updateUIDisabled;
    ui.applyToMenuPopup(popup);
    EXPECT_NE(stateOf(popup, menuCommand) & MF_CHECKED, 0u);
    EXPECT_EQ(stateOf(popup, menuCommand) & MF_GRAYED, 0u);
    EXPECT_NE(stateOf(popup, otherMenuCommand) & MF_GRAYED, 0u);
    EXPECT_EQ(stateOf(popup, otherMenuCommand) & MF_CHECKED, 0u);
    EXPECT_NE(stateOf(popup, 777) & MF_GRAYED, 0u) << "items outside the table keep their state";

    ui.setCheck(menuCommand, 0);
    ui.states[0].state |= updateUIDefault;
    ui.applyToMenuPopup(popup);
    EXPECT_EQ(stateOf(popup, menuCommand) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuDefaultItem(popup, FALSE, 0), menuCommand);
    // The assignment replaces the whole word, so the default bit goes too. The clear request works
    // once: applying it removes the menu's default item and then the request itself.
    ui.states[0].state = updateUIClearDefault;
    ui.applyToMenuPopup(popup);
    // With no default item the answer is -1, not 0.
    EXPECT_EQ(GetMenuDefaultItem(popup, FALSE, 0), static_cast<UINT>(-1));
    EXPECT_EQ(ui.states[0].state & updateUIClearDefault, 0);
    DestroyMenu(popup);
}

TEST_F(UpdateUITest, PendingToolbarStatesReachTheRegisteredToolbarsOnce)
{
    HWND parent = makeTopLevel();
    INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 200, 30, parent,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(toolbar, nullptr);
    // A toolbar made with CreateWindowExW must be told the size of TBBUTTON before any button is
    // added, since it reads the button array by that size.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON button{};
    button.iBitmap = I_IMAGENONE;
    button.idCommand = toolbarCommand;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));

    UpdateUIState ui(table);
    ui.addElement(toolbar, updateUIToolbar);
    // The entry is marked pending but pendingTypes stays 0. The first push must stop at that
    // summary and leave the button enabled.
    ui.states[2].state = updateUIDisabled | updateUIChecked | updateUIToolbar;
    ui.pushToToolbars();
    EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONENABLED, toolbarCommand, 0)) << "nothing pending: nothing sent";

    ui.pendingTypes = updateUIToolbar;
    ui.pushToToolbars();
    EXPECT_FALSE(SendMessageW(toolbar, TB_ISBUTTONENABLED, toolbarCommand, 0));
    EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONCHECKED, toolbarCommand, 0));
    EXPECT_EQ(ui.pendingTypes, 0);
    EXPECT_EQ(ui.states[2].state & updateUIToolbar, 0);

    // The button is enabled behind the state's back and only the summary is raised again. The
    // entry still says disabled but lost its own pending bit in the last push, so nothing is sent.
    SendMessageW(toolbar, TB_ENABLEBUTTON, toolbarCommand, TRUE);
    ui.pendingTypes = updateUIToolbar;
    ui.pushToToolbars();
    EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONENABLED, toolbarCommand, 0)) << "a pushed state is not pushed again";
}

TEST_F(UpdateUITest, AcceleratorCommandsAreEatenOnlyWhenBlockedAndDisabled)
{
    UpdateUIState ui(table);
    ui.states[0].state = updateUIDisabled;
    // The high word of a command's WPARAM is 1 for an accelerator and 0 for a menu. Blocking is
    // off until asked for, so even a disabled command passes here.
    EXPECT_FALSE(ui.filterAcceleratorCommand(MAKEWPARAM(menuCommand, 1)));
    ui.blockAccelerators = true;
    EXPECT_TRUE(ui.filterAcceleratorCommand(MAKEWPARAM(menuCommand, 1)));
    EXPECT_FALSE(ui.filterAcceleratorCommand(MAKEWPARAM(menuCommand, 0))) << "a menu's command is never eaten";
    // This command is not disabled, so blocking lets its accelerator through.
    EXPECT_FALSE(ui.filterAcceleratorCommand(MAKEWPARAM(otherMenuCommand, 1)));
}
