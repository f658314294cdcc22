// Button through its messages on the headless host: clicks, Space, BM_CLICK, the state
// and style messages, check boxes, group boxes, the look, and a parent that destroys the
// button inside each notification it sends.
#include "dialog_test_support.h"

namespace dialogtest {
namespace {

// clicks() counts only this id; the second check box below uses 42 and so stays out of the count.
constexpr int buttonId = 41;

// makeButton() gives each test an owner and one button. Input goes in through the host,
// runUntilIdle() lets it be handled, and clicks() then counts the BN_CLICKED commands among those
// recorded from the owner.
class ButtonTest : public DialogTest {
protected:
    HWND makeButton(DWORD style, LPCWSTR text = u"Press")
    {
        owner = createOwner(RECT{0, 0, 400, 300});
        button = createChildOf(owner, u"Button", text, style, RECT{20, 20, 120, 50}, buttonId);
        // Lets the messages of creation and the first paint pass, so that what a test sees later
        // comes from its own actions.
        host.runUntilIdle();
        keepPictureOnFailure(owner, "button_test");
        return button;
    }
    // In the button's own coordinates: {20, 20, 120, 50} is 100 by 30, so its middle is 50, 15.
    POINT centre() const { return POINT{50, 15}; }
    int clicks() const
    {
        int count = 0;
        // Code and handle must match as well as the id, so a focus notification from the same
        // button is not taken for a click.
        for (const Command& command : commands)
            if (command.id == buttonId && command.code == BN_CLICKED && command.control == button)
                ++count;
        return count;
    }

    HWND owner = nullptr;
    HWND button = nullptr;
};

TEST_F(ButtonTest, AClickReleasedOverItSendsOneBnClickedAndTakesTheFocus)
{
    makeButton(BS_PUSHBUTTON | WS_TABSTOP);
    host.click(button, centre());
    host.runUntilIdle();
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(GetFocus(), button);
}

TEST_F(ButtonTest, APressDraggedOffItClicksNothingAndDraggedBackClicks)
{
    makeButton(BS_PUSHBUTTON);
    // Released at 200, 200, well outside the 100 by 30 button: the press is dropped, and the mouse
    // capture with it.
    host.drag(button, centre(), POINT{200, 200});
    host.runUntilIdle();
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    host.pressButton(host.toScreen(button, centre()));
    host.moveMouse(button, POINT{200, 200});
    host.runUntilIdle();
    // The mouse button is still down here. Leaving the control only takes the pushed state away,
    // and coming back restores it; the release then decides whether it was a click.
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    host.moveMouse(button, POINT{10, 10});
    host.runUntilIdle();
    EXPECT_NE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    host.releaseButton(host.toScreen(button, POINT{10, 10}));
    host.runUntilIdle();
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonTest, SpaceClicksOnItsReleaseAndAFocusLossCancelsIt)
{
    makeButton(BS_PUSHBUTTON);
    SetFocus(button);
    host.keyDown(VK_SPACE);
    host.runUntilIdle();
    EXPECT_NE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // Space going down only pushes the button; the click is sent when the key comes up.
    EXPECT_EQ(clicks(), 0);
    host.keyUp(VK_SPACE);
    host.runUntilIdle();
    EXPECT_EQ(clicks(), 1);
    host.keyDown(VK_SPACE);
    host.runUntilIdle();
    // The focus leaves while Space is held, which must cancel the press. The key then comes up
    // over the owner, so the count stays at the 1 from before.
    SetFocus(owner);
    host.keyUp(VK_SPACE);
    host.runUntilIdle();
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonTest, BmClickClicksAnEnabledButtonOnly)
{
    makeButton(BS_PUSHBUTTON);
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks(), 1);
    EnableWindow(button, FALSE);
    SendMessageW(button, BM_CLICK, 0, 0);
    host.click(button, centre());
    host.runUntilIdle();
    // Still the one click from before EnableWindow: neither BM_CLICK nor the mouse gets through to
    // the disabled button.
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonTest, StateAndStyleMessages)
{
    makeButton(BS_PUSHBUTTON);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), BST_UNCHECKED);
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    // The whole value is compared, not one bit, so the button must not have the focus yet; it is
    // given only after this, and then BST_FOCUS stands alone.
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), BST_PUSHED);
    SendMessageW(button, BM_SETSTATE, FALSE, 0);
    SetFocus(button);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), BST_FOCUS);
    // This answer is how the dialog manager tells push buttons apart and finds the default one, so
    // it has to follow the style change below.
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLongW(button, GWL_STYLE) & WS_CHILD); // the high word stays
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ButtonTest, TheDefaultLookHasTheAccentFrameAndTheFocusItsDottedRectangle)
{
    makeButton(BS_PUSHBUTTON);
    // A plain button has a frame one pixel thick: column 0 is the frame and column 1 already the
    // face. As the default button, both columns take the accent colour.
    EXPECT_EQ(host.pixel(button, POINT{0, 15}), RGB(173, 173, 173));
    EXPECT_EQ(host.pixel(button, POINT{1, 15}), RGB(225, 225, 225));
    // 3, 3 lies on the dotted focus rectangle. Its colour without the focus is kept to compare
    // with the two states of the cues.
    COLORREF unfocused = host.pixel(button, POINT{3, 3});
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // Hidden before the focus arrives, so that the focus alone is shown not to draw the rectangle.
    // The message goes to the owner, which passes it on to its children.
    SendMessageW(owner, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    SetFocus(button);
    host.runUntilIdle();
    EXPECT_EQ(host.pixel(button, POINT{0, 15}), RGB(0, 120, 215));
    EXPECT_EQ(host.pixel(button, POINT{1, 15}), RGB(0, 120, 215));
    EXPECT_EQ(host.pixel(button, POINT{3, 3}), unfocused); // focus cues hidden
    SendMessageW(owner, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    host.runUntilIdle();
    EXPECT_NE(host.pixel(button, POINT{3, 3}), unfocused);
    EnableWindow(button, FALSE);
    host.runUntilIdle();
    EXPECT_EQ(host.pixel(button, POINT{0, 15}), RGB(191, 191, 191));
}

TEST_F(ButtonTest, AnAutoCheckBoxTurnsOverOnEachClickAPlainOneOnlyOnBmSetCheck)
{
    makeButton(BS_AUTOCHECKBOX, u"Auto");
    host.click(button, centre());
    host.runUntilIdle();
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_CHECKED);
    host.click(button, centre());
    host.runUntilIdle();
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // An automatic check box still notifies its parent on both clicks, besides turning itself
    // over.
    EXPECT_EQ(clicks(), 2);

    HWND plain = createChildOf(owner, u"Button", u"Plain", BS_CHECKBOX, RECT{20, 80, 120, 100}, 42);
    host.click(plain, POINT{5, 10});
    host.runUntilIdle();
    // BS_CHECKBOX leaves the mark to its parent, so the click alone changes nothing.
    EXPECT_EQ(SendMessageW(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageW(plain, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(plain, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(plain, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(ButtonTest, AGroupBoxLetsClicksThroughAndDrawsItsLineOnly)
{
    int ownerClicks = 0;
    onOwner = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_LBUTTONDOWN)
            ++ownerClicks;
        // Only counts; the owner goes on to handle the message as usual.
        return std::nullopt;
    };
    makeButton(BS_GROUPBOX, u"Group");
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // A group box answers the hit test as transparent, so the window below it, here the owner,
    // gets the mouse message.
    host.click(button, POINT{50, 20});
    host.runUntilIdle();
    EXPECT_EQ(ownerClicks, 1);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(host.pixel(button, POINT{0, 20}), RGB(220, 220, 220));
    EXPECT_EQ(host.pixel(button, POINT{50, 20}), GetSysColor(COLOR_WINDOW)); // the owner's ground
}

// Each way a button notifies its parent, with the parent destroying the button inside.
struct Destroying {
    const char* name;
    DWORD style;
    WORD code;
    std::function<void(platform::headless::HeadlessHost&, HWND button, HWND owner)> trigger;
};

class ButtonDestroyedInNotification : public ButtonTest, public ::testing::WithParamInterface<Destroying> {};

TEST_P(ButtonDestroyedInNotification, SurvivesItsParentDestroyingIt)
{
    const Destroying& c = GetParam();
    int seen = 0;
    onOwner = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && HIWORD(wParam) == c.code && reinterpret_cast<HWND>(lParam) == button) {
            ++seen;
            // The button's own procedure is still waiting in its send to the parent. When this
            // returns, its window is gone, and it must end without using it again.
            DestroyWindow(button);
            return 0;
        }
        return std::nullopt;
    };
    makeButton(c.style);
    c.trigger(host, button, owner);
    host.runUntilIdle();
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(IsWindow(button));
    // A mouse click takes the capture, and that has to be given up even though the button dies
    // before it has finished.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(IsWindow(owner));
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, ButtonDestroyedInNotification,
    ::testing::Values(
        Destroying{"ClickedByMouse", BS_PUSHBUTTON, BN_CLICKED,
                   [](auto& host, HWND button, HWND) { host.click(button, POINT{50, 15}); }},
        Destroying{"ClickedBySpace", BS_PUSHBUTTON, BN_CLICKED,
                   [](auto& host, HWND button, HWND) {
                       SetFocus(button);
                       host.pressKey(VK_SPACE);
                   }},
        Destroying{"ClickedByBmClick", BS_PUSHBUTTON, BN_CLICKED,
                   [](auto&, HWND button, HWND) { SendMessageW(button, BM_CLICK, 0, 0); }},
        Destroying{"AutoCheckBoxClicked", BS_AUTOCHECKBOX, BN_CLICKED,
                   [](auto& host, HWND button, HWND) { host.click(button, POINT{5, 15}); }},
        Destroying{"SetFocus", BS_PUSHBUTTON | BS_NOTIFY, BN_SETFOCUS,
                   [](auto&, HWND button, HWND) { SetFocus(button); }},
        Destroying{"KillFocus", BS_PUSHBUTTON | BS_NOTIFY, BN_KILLFOCUS,
                   [](auto&, HWND button, HWND owner) {
                       // The button needs the focus first, or there would be none to lose.
                       // BS_NOTIFY is what makes it report focus changes at all.
                       SetFocus(button);
                       SetFocus(owner);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dialogtest
