// The command bar over menu 128: its buttons and images, popups dropped by mouse, by
// Alt with the arrow keys and by mnemonics, moving between popups by mouse and by
// Left/Right through the menu loop's filter, the parent getting the popups' messages
// and the chosen command as from a menu, Alt+Space left to the system menu, and the
// menu owned and destroyed with the bar.
#include "toolkit/command_bar.h"

#include "toolkit_resources.h"
#include "toolkit_fixture.h"

#include "core/host.h"

#include <string>
#include <vector>

namespace {

constexpr DWORD commandBarStyle = 0x5600184C;

// A plain copy of one message's arguments, so a test can check them after the event. The handle in
// wParam of a WM_INITMENUPOPUP is kept as a number and turned back into an HMENU by lastOpened().
struct Recorded {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class BarParent : public ScriptedWindow {
public:
    BarParent()
    {
        // The handler captures this, so the log it fills is the one in this very object. The three
        // messages it keeps are those a menu sends to its owner: popup about to show, item
        // highlighted, command chosen.
        onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message == WM_INITMENUPOPUP || message == WM_MENUSELECT || message == WM_COMMAND)
                log.push_back(Recorded{message, wParam, lParam});
            // False lets the message go on as if nobody had looked at it, so recording doesn't
            // change how the parent behaves.
            return false;
        };
    }
    WindowClass& windowClass() override
    {
        // Built on the first call and shared by every BarParent after that, since a function's
        // static is initialised once.
        static WindowClass parentClass = [] {
            WindowClass description;
            description.defaultStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN;
            // Win32 takes a system colour index plus one in place of a brush handle, so that index
            // 0 isn't mistaken for no brush.
            description.background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
            return description;
        }();
        return parentClass;
    }
    // Counts over the whole log, from the window's creation on, unless the test has cleared it in
    // between.
    int count(UINT message) const
    {
        int found = 0;
        for (const auto& entry : log)
            found += entry.message == message ? 1 : 0;
        return found;
    }
    std::vector<Recorded> log;
};

class CommandBarTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        // The order matters: the resources must be registered before LoadMenuW asks for menu 128,
        // and the parent must exist before the bar is created in it. The ASSERTs stop the set-up
        // at the first failure, so no later step works on a null window.
        registerToolkitTestResources(appModule.instance());
        INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
        InitCommonControlsEx(&init);
        ASSERT_NE(parent.create(nullptr, RECT{0, 0, 600, 400}), nullptr);
        ASSERT_NE(bar.create(parent.window, RECT{0, 0, 400, 24}, nullptr, commandBarStyle), nullptr);
        menu = LoadMenuW(appModule.instance(), MAKEINTRESOURCEW(128));
        ASSERT_TRUE(bar.attachMenu(menu));
        ASSERT_TRUE(bar.loadImages(128));
        // Lets the messages from creation run out before the focus is set, so a test's keys start
        // from a settled window.
        host->runUntilIdle();
        SetFocus(parent.window);
    }

    // The centre in the bar's client coordinates, the form in which click() and moveMouse() are
    // given it along with bar.window. The index is a button's position, not its command id.
    POINT buttonCentre(int index)
    {
        RECT rect{};
        SendMessageW(bar.window, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    // The position in the menu bar doubles as the button's index, so popupOf(2) is what button 2
    // should drop.
    HMENU popupOf(int index) { return GetSubMenu(menu, index); }

    // The popup whose WM_INITMENUPOPUP reached the parent last.
    HMENU lastOpened()
    {
        // Walks the log from its newest entry back, so after a hop from one popup to another it
        // finds the second. Null means that no popup has been announced since the log was last
        // cleared.
        for (auto entry = parent.log.rbegin(); entry != parent.log.rend(); ++entry)
            if (entry->message == WM_INITMENUPOPUP)
                return reinterpret_cast<HMENU>(entry->wParam);
        return nullptr;
    }

    // Members are destroyed in reverse order, so the bar object goes before the parent object it
    // was created in.
    BarParent parent;
    CommandBar bar;
    HMENU menu = nullptr;
};

} // namespace

TEST_F(CommandBarTest, TheMenusTopLevelItemsBecomeTextButtonsAndToolbarIdsGetImages)
{
    ASSERT_EQ(SendMessageW(bar.window, TB_BUTTONCOUNT, 0, 0), 4);
    // Pairs of command id and image index. The vectors are compared element by element, so the
    // order counts too: 57637 with image 5 must come before 57607 with image 6.
    const std::vector<std::pair<UINT, int>> expected = {{57600, 0}, {57601, 1}, {57603, 2}, {57635, 3},
                                                        {57634, 4}, {57637, 5}, {57607, 6}, {57664, 7}};
    EXPECT_EQ(bar.commandImages, expected);
    RECT first{};
    RECT second{};
    SendMessageW(bar.window, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(bar.window, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_GT(first.right - first.left, 0);
    EXPECT_LE(first.right, second.left) << "buttons side by side";
}

TEST_F(CommandBarTest, APressDropsThePopupAndMovingOverAnotherButtonHopsToItsPopup)
{
    std::vector<int> seen;
    // The steps are queued before the click because the popup runs its own menu loop inside
    // runUntilIdle(), and only a queued step gets a turn while it is open. The first sees button 0
    // and moves the mouse to button 2, the second sees 2 and closes the popup with Escape.
    host->addStep([&](platform::headless::HeadlessHost& h) {
        seen.push_back(bar.openButton());
        h.moveMouse(bar.window, buttonCentre(2));
    });
    host->addStep([&](platform::headless::HeadlessHost& h) {
        seen.push_back(bar.openButton());
        h.pressKey(VK_ESCAPE);
    });
    host->click(bar.window, buttonCentre(0));
    host->runUntilIdle();
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(bar.openButton(), -1);
    EXPECT_EQ(lastOpened(), popupOf(2));
    EXPECT_EQ(parent.count(WM_COMMAND), 0) << "a press on a button is no command";
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP;
    // FALSE looks the item up by command id instead of by position.
    GetMenuItemInfoW(popupOf(0), 57601, FALSE, &item);
    EXPECT_NE(item.hbmpItem, nullptr) << "Open shows the toolbar's image";
    GetMenuItemInfoW(popupOf(0), 57604, FALSE, &item);
    // The first query left a bitmap in item, so a null here can only have been written by the
    // second one.
    EXPECT_EQ(item.hbmpItem, nullptr) << "Save As has no button, so no image";
}

TEST_F(CommandBarTest, AltThenArrowsAndDownOpenThePopupsAndAChosenItemReachesTheParentAsAMenuCommand)
{
    std::vector<int> seen;
    host->addStep([&](platform::headless::HeadlessHost& h) {
        seen.push_back(bar.openButton());
        h.pressKey(VK_RIGHT); // File's hot item is no submenu: on to Edit
    });
    host->addStep([&](platform::headless::HeadlessHost& h) {
        seen.push_back(bar.openButton());
        h.pressKey(VK_LEFT);
    });
    host->addStep([&](platform::headless::HeadlessHost& h) {
        seen.push_back(bar.openButton());
        h.pressKey(VK_RETURN); // the first item, New
    });
    // The whole path: Alt alone makes button 0 hot, Right makes it 1, Left brings it back to 0 and
    // Down opens File. The three queued steps then go Right to Edit, Left to File, and Return on
    // New, which gives 0, 1, 0 in seen.
    host->keyDown(VK_MENU); // Alt alone, as a display reports it
    host->keyUp(VK_MENU, platform::modifierAlt);
    host->runUntilIdle();
    EXPECT_TRUE(bar.keyboardMode());
    EXPECT_EQ(SendMessageW(bar.window, TB_GETHOTITEM, 0, 0), 0);
    host->pressKey(VK_RIGHT);
    host->runUntilIdle();
    EXPECT_EQ(SendMessageW(bar.window, TB_GETHOTITEM, 0, 0), 1);
    host->pressKey(VK_LEFT);
    host->pressKey(VK_DOWN);
    host->runUntilIdle();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));
    // An ASSERT, because back() on an empty log would be undefined.
    ASSERT_GE(parent.count(WM_COMMAND), 1);
    const Recorded& command = parent.log.back();
    EXPECT_EQ(command.message, static_cast<UINT>(WM_COMMAND));
    // A high word of 0 with a zero lParam is how Win32 marks a command from a menu; an accelerator
    // has 1 there and a control passes its window handle.
    EXPECT_EQ(command.wParam, MAKEWPARAM(57600, 0));
    EXPECT_EQ(command.lParam, 0);
    EXPECT_FALSE(bar.keyboardMode());
    EXPECT_GE(parent.count(WM_MENUSELECT), 1);
}

TEST_F(CommandBarTest, AMnemonicOpensItsPopupAndAltSpaceIsLeftToTheSystemMenu)
{
    host->addStep([&](platform::headless::HeadlessHost& h) { h.pressKey(VK_ESCAPE); });
    host->pressKey('V', platform::modifierAlt);
    host->runUntilIdle();
    EXPECT_EQ(lastOpened(), popupOf(2));

    // Drops the messages of the View popup, so the count below covers Alt+Space alone.
    parent.log.clear();
    bool systemMenuOpened = false;
    host->addStep([&](platform::headless::HeadlessHost& h) {
        // Stays false if the step never runs. True alone shows just that no bar button was open;
        // the single WM_INITMENUPOPUP checked below shows that a popup did come up.
        systemMenuOpened = bar.openButton() == -1;
        h.pressKey(VK_ESCAPE);
    });
    host->pressKey(VK_SPACE, platform::modifierAlt);
    host->runUntilIdle();
    EXPECT_TRUE(systemMenuOpened);
    EXPECT_EQ(parent.count(WM_INITMENUPOPUP), 1);
    EXPECT_NE(lastOpened(), popupOf(0));
}

// Win32 sends the SC_KEYMENU of a key to the window that had the key, so with the
// focus in a child the parent's WM_SYSCOMMAND never sees it: here a child that keeps
// every system key and command to itself stands for that.
TEST_F(CommandBarTest, KeysOfAChildWithTheFocusDriveTheBarWithoutTheParentsSystemCommand)
{
    ScriptedWindow child;
    child.onMessage = [](UINT message, WPARAM, LPARAM, LRESULT& result) {
        bool system = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR ||
                      message == WM_SYSCOMMAND;
        result = 0;
        return system;
    };
    ASSERT_NE(child.create(parent.window, RECT{0, 40, 200, 200}, nullptr, WS_CHILD | WS_VISIBLE), nullptr);
    SetFocus(child.window);

    host->addStep([&](platform::headless::HeadlessHost& h) { h.pressKey(VK_ESCAPE); });
    host->pressKey('V', platform::modifierAlt);
    host->runUntilIdle();
    EXPECT_EQ(lastOpened(), popupOf(2)) << "Alt+V opens View";

    // The focus goes back to the child before each case, so its keys start there whatever the case
    // before did with it.
    SetFocus(child.window);
    host->keyDown(VK_MENU);
    host->keyUp(VK_MENU, platform::modifierAlt);
    host->runUntilIdle();
    EXPECT_TRUE(bar.keyboardMode()) << "Alt alone";
    host->pressKey(VK_ESCAPE);
    host->runUntilIdle();
    EXPECT_FALSE(bar.keyboardMode());

    SetFocus(child.window);
    host->pressKey(VK_F10);
    host->runUntilIdle();
    EXPECT_TRUE(bar.keyboardMode()) << "F10";
    host->pressKey(VK_F10);
    host->runUntilIdle();
    EXPECT_FALSE(bar.keyboardMode()) << "F10 again";

    SetFocus(child.window);
    host->keyDown(VK_MENU);
    // A key pressed between Alt down and Alt up makes Alt a modifier, so its release mustn't
    // switch keyboard mode on.
    host->pressKey(VK_BACK, platform::modifierAlt);
    host->keyUp(VK_MENU, platform::modifierAlt);
    host->runUntilIdle();
    EXPECT_FALSE(bar.keyboardMode()) << "Alt used as a modifier";
    DestroyWindow(child.window);
}

TEST_F(CommandBarTest, TheBarOwnsItsMenu)
{
    // Only the bar is destroyed and the parent lives on, so the menu's end can't be put down to
    // the parent's. The fixture's own handle is stale from here on, which IsMenu() accepts.
    DestroyWindow(bar.window);
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(bar.menu, nullptr);
}
