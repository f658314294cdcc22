// Input routing: mouse to the window under the pointer or to the capture, hit
// testing and cursors, double clicks, wheel and keys to the focus window, system
// keys, key state, disabled windows, and the order of focus and activation messages.
#include "core_support.h"
#include "windowsx.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace coretest {
namespace {

using platform::MouseButton;

// Shared fixture: one top-level window with two visible children. The children's rectangles are
// relative to top's client area, which starts at screen (100, 100), so left's client origin is
// screen (110, 110). Many expected values below rest on that sum. Only right has WS_BORDER, which
// gives the tests a strip that belongs to a child but lies outside its client area.
class Input : public CoreTest {
protected:
    Input()
    {
        top = createTop(u"top", RECT{100, 100, 500, 400});
        left = createChild(top, u"left", 1, RECT{10, 10, 110, 110});
        right = createChild(top, u"right", 2, RECT{200, 10, 300, 110}, WS_CHILD | WS_VISIBLE | WS_BORDER);
        // Creating the windows produces messages of its own. They are drained first and then
        // cleared, in this order, so that a trace in a test holds only what that test caused.
        host.runUntilIdle();
        recorder.clear();
    }
    HWND top = nullptr;
    HWND left = nullptr;
    HWND right = nullptr;
};

TEST_F(Input, MouseGoesToTheWindowUnderThePointerInItsClientCoordinates)
{
    host.click(left, POINT{5, 6});
    host.runUntilIdle();
    // One click gives three rounds of hit test and cursor: one before either button message, one
    // for the press and one for the release. In each round the child records WM_SETCURSOR before
    // top does, because it is the child's default processing that hands the message up.
    EXPECT_EQ(recorder.trace({WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (std::vector<std::string>{"left:WM_NCHITTEST", "left:WM_SETCURSOR", "top:WM_SETCURSOR",
                                        "left:WM_NCHITTEST", "left:WM_SETCURSOR", "top:WM_SETCURSOR",
                                        "left:WM_LBUTTONDOWN", "left:WM_NCHITTEST", "left:WM_SETCURSOR",
                                        "top:WM_SETCURSOR", "left:WM_LBUTTONUP"}))
        << "each event is hit-tested when it is retrieved; WM_SETCURSOR goes to the parent first";
    auto down = recorder.last("left", WM_LBUTTONDOWN);
    EXPECT_EQ(down->lParam, MAKELPARAM(5, 6));
    // The button flags describe the state after the event, so the press carries MK_LBUTTON and the
    // release carries 0.
    EXPECT_EQ(down->wParam, MK_LBUTTON);
    EXPECT_EQ(recorder.last("left", WM_LBUTTONUP)->wParam, 0u);
    EXPECT_EQ(recorder.count("top", WM_LBUTTONDOWN), 0);
    EXPECT_EQ(host.cursorShape(), IDC_ARROW);
    // Left starts at (10, 10) in top, so the press at its (5, 6) is reported to the parent as (15,
    // 16).
    auto notify = recorder.last("top", WM_PARENTNOTIFY);
    ASSERT_TRUE(notify.has_value()) << "the parent hears of the press";
    EXPECT_EQ(LOWORD(notify->wParam), WM_LBUTTONDOWN);
    EXPECT_EQ(notify->lParam, MAKELPARAM(15, 16)) << "at the parent's coordinates";

    recorder.clear();
    // The point (150, 150) lies between the children, as left ends at x 110 and right starts at x
    // 200, so top itself is hit.
    host.click(top, POINT{150, 150}, MouseButton::right, platform::modifierControl);
    host.runUntilIdle();
    auto rightDown = recorder.last("top", WM_RBUTTONDOWN);
    ASSERT_TRUE(rightDown.has_value());
    EXPECT_EQ(rightDown->wParam, MK_RBUTTON | MK_CONTROL);
}

TEST_F(Input, TheFrameGetsNonClientMessagesWithScreenCoordinates)
{
    // This is the top-left pixel of right, since right begins at (200, 10) in top. It is inside
    // the window but on its one-pixel border, so the hit test gives HTBORDER. On the screen it is
    // (300, 110), and that is what lParam must carry rather than a client position.
    POINT onBorder = host.toScreen(top, POINT{200, 10});
    host.click(onBorder);
    host.runUntilIdle();
    auto down = recorder.last("right", WM_NCLBUTTONDOWN);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->wParam, static_cast<WPARAM>(HTBORDER));
    EXPECT_EQ(GET_X_LPARAM(down->lParam), onBorder.x);
    EXPECT_EQ(recorder.count("right", WM_LBUTTONDOWN), 0);
}

// Regression (found by fuzz_windows): the headless host's drag computed its steps in
// 32 bits, so a drag across the coordinate range overflowed and moved the pointer to
// the wrong places.
TEST_F(Input, DragAcrossTheWholeCoordinateRangeOverflowedItsSteps)
{
    // With the capture, left receives the moves although nearly all of the path is outside every
    // window.
    SetCapture(left);
    // The ends are 4000000000 apart, more than a 32-bit int holds. Four steps of 1000000000 put
    // the second one at x 110. Left's client origin is (110, 110), so that step arrives as (0, 150
    // - 110) = (0, 40), the pair searched for below.
    host.drag(POINT{110 - 2000000000, 150}, POINT{110 + 2000000000, 150}, MouseButton::left, 4);
    host.runUntilIdle();
    std::vector<std::pair<int, int>> moves;
    for (const auto& entry : recorder.all())
        if (entry.message == WM_MOUSEMOVE && entry.window == "left")
            moves.emplace_back(GET_X_LPARAM(entry.lParam), GET_Y_LPARAM(entry.lParam));
    // The middle step lies on the window's own left edge: client x 0.
    EXPECT_NE(std::find(moves.begin(), moves.end(), std::make_pair(0, 40)), moves.end());
}

// Regression (found by fuzz_windows): a pointer the host reported near INT_MAX
// overflowed when the core turned it into client coordinates of a window left of the
// screen. The pointer is now kept within the coordinate range of windows.
TEST_F(Input, PointerFarOutsideTheScreenOverflowedClientCoordinates)
{
    // The pointer is expected to be clamped to plus or minus 536870912 on each axis. That leaves
    // ample room in an int to subtract a window origin.
    constexpr int limit = 1 << 29;
    // The size stays 400 by 300 and only the position changes. Left's client origin becomes screen
    // (-1990, 110), so turning x into client coordinates adds 1990, which would pass INT_MAX if
    // the pointer were not clamped first.
    SetWindowPos(top, nullptr, -2000, 100, 400, 300, SWP_NOZORDER);
    SetCapture(left);
    host.moveMouse(POINT{INT_MAX - 1, INT_MIN});
    host.runUntilIdle();
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, limit);
    EXPECT_EQ(cursor.y, -limit);
    auto move = recorder.last("left", WM_MOUSEMOVE);
    ASSERT_TRUE(move.has_value());
    // lParam has only 16 bits for each coordinate, so the expected value is cut down in the same
    // way. The limit is a multiple of 65536 and vanishes in the cut: x becomes 1990 and y becomes
    // -110.
    EXPECT_EQ(GET_X_LPARAM(move->lParam), static_cast<short>(limit - (-2000 + 10)));
    EXPECT_EQ(GET_Y_LPARAM(move->lParam), static_cast<short>(-limit - 110));
}

TEST_F(Input, CaptureTakesEveryMouseMessageWithoutHitTesting)
{
    SetCapture(left);
    EXPECT_EQ(GetCapture(), left);
    EXPECT_EQ(host.capturedWindow(), left);
    // Both moves are queued before the loop runs. Only the later one is delivered, and its
    // position (50, 50) is up and left of the captured window, so both client coordinates are -60.
    host.moveMouse(right, POINT{10, 10});
    host.moveMouse(POINT{50, 50}); // outside every window
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("right", WM_MOUSEMOVE), 0);
    EXPECT_EQ(recorder.count("right", WM_NCHITTEST), 0);
    ASSERT_EQ(recorder.count("left", WM_MOUSEMOVE), 1) << "moves still waiting are merged";
    auto move = recorder.last("left", WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(move->lParam), 50 - 110);
    EXPECT_EQ(GET_Y_LPARAM(move->lParam), 50 - 110);

    recorder.clear();
    SetCapture(right);
    // No loop runs between SetCapture and this check, so WM_CAPTURECHANGED has to be sent inside
    // the call. Its lParam names the window that gains the capture, and is 0 when ReleaseCapture
    // leaves it with nobody.
    auto changed = recorder.last("left", WM_CAPTURECHANGED);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(reinterpret_cast<HWND>(changed->lParam), right);
    ReleaseCapture();
    EXPECT_EQ(recorder.last("right", WM_CAPTURECHANGED)->lParam, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(host.capturedWindow(), nullptr);
}

TEST_F(Input, ATransparentWindowLetsTheOneBelowHaveThePointer)
{
    // Both siblings cover the same rectangle, and above is then raised explicitly. Without its
    // HTTRANSPARENT answer it would take the click, so the result does not depend on the order of
    // creation.
    HWND below = createChild(top, u"below", 3, RECT{10, 150, 110, 250});
    HWND above = createChild(top, u"above", 4, RECT{10, 150, 110, 250});
    SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // A handler that returns a value answers the message itself; std::nullopt declines it, so
    // everything but the hit test is handled as usual.
    recorder.setHandler("above", [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_NCHITTEST)
            return HTTRANSPARENT;
        return std::nullopt;
    });
    host.click(above, POINT{20, 20});
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("above", WM_LBUTTONDOWN), 0);
    EXPECT_EQ(recorder.count("below", WM_LBUTTONDOWN), 1);
    // WindowFromPoint must honour the same answer as the routing of real clicks, so the two cannot
    // disagree about who owns a point.
    EXPECT_EQ(WindowFromPoint(host.toScreen(above, POINT{20, 20})), below);
}

// One pair of clicks: gap is how far the host's clock moves between them, dx how far the second is
// shifted to the right, and secondMessage what the second press must arrive as.
struct DoubleClickCase {
    const char* name;
    bool classWantsDoubleClicks;
    std::uint64_t gap;
    int dx;
    UINT secondMessage;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const DoubleClickCase& c, std::ostream* out) { *out << c.name; }
};

// Input is a plain fixture, so WithParamInterface is added to it to make GetParam available.
class DoubleClicks : public Input, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClicks, SecondPressIsADoubleClickOnlyWithinTimeDistanceAndClass)
{
    const DoubleClickCase& c = GetParam();
    HWND target = createChild(top, u"target", 5, RECT{10, 150, 110, 250}, WS_CHILD | WS_VISIBLE, 0,
                              c.classWantsDoubleClicks ? recordingDoubleClickClass : recordingClass);
    host.runUntilIdle();
    recorder.clear();
    host.click(target, POINT{20, 20});
    // The time between the clicks is simulated, so nothing sleeps. Both clicks are posted before
    // the loop retrieves either, so the gap has to be judged by when the events happened and not
    // by when they were retrieved.
    host.advanceClock(c.gap);
    host.click(target, POINT{20 + c.dx, 20});
    host.runUntilIdle();
    std::vector<std::string> expected{"target:WM_LBUTTONDOWN", "target:" + messageName(c.secondMessage)};
    EXPECT_EQ(recorder.trace({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), expected);
}

// The cases sit on both sides of each limit: a gap of 500 still counts and 501 does not, a shift
// of 2 pixels counts and 3 does not. The last case meets both limits and fails only because of its
// window class.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClicks,
    ::testing::Values(DoubleClickCase{"Quick", true, 0, 0, WM_LBUTTONDBLCLK},
                      DoubleClickCase{"AtTheTimeLimit", true, 500, 0, WM_LBUTTONDBLCLK},
                      DoubleClickCase{"TooSlow", true, 501, 0, WM_LBUTTONDOWN},
                      DoubleClickCase{"WithinTwoPixels", true, 10, 2, WM_LBUTTONDBLCLK},
                      DoubleClickCase{"TooFar", true, 10, 3, WM_LBUTTONDOWN},
                      DoubleClickCase{"ClassWithoutDoubleClicks", false, 0, 0, WM_LBUTTONDOWN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Input, AThirdQuickClickStartsOverAndNonClientDoubleClicksNeedNoClassStyle)
{
    HWND target = createChild(top, u"target", 5, RECT{10, 150, 110, 250}, WS_CHILD | WS_VISIBLE | WS_BORDER, 0,
                              recordingClass);
    host.runUntilIdle();
    recorder.clear();
    // Client x -1 is one pixel left of the client area. The target uses the class that does not
    // ask for double clicks, yet the second press on the border must still be WM_NCLBUTTONDBLCLK.
    host.doubleClick(target, POINT{-1, 10}); // on the border
    host.runUntilIdle();
    EXPECT_EQ(recorder.trace({WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}),
              (std::vector<std::string>{"target:WM_NCLBUTTONDOWN", "target:WM_NCLBUTTONDBLCLK"}));

    HWND quick = createChild(top, u"quick", 6, RECT{150, 150, 250, 250}, WS_CHILD | WS_VISIBLE, 0,
                             recordingDoubleClickClass);
    host.runUntilIdle();
    recorder.clear();
    // A double click uses up its two presses. The third press, at the same place and time, must
    // therefore be a plain WM_LBUTTONDOWN and not pair with the second.
    host.doubleClick(quick, POINT{5, 5});
    host.click(quick, POINT{5, 5});
    host.runUntilIdle();
    EXPECT_EQ(recorder.trace({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<std::string>{"quick:WM_LBUTTONDOWN", "quick:WM_LBUTTONDBLCLK", "quick:WM_LBUTTONDOWN"}));
}

TEST_F(Input, WheelGoesToTheFocusWindowAndDefaultProcessingPassesItUp)
{
    SetFocus(left);
    // The pointer is over right while left has the focus, so the test can tell the two routes
    // apart. Top gets its one message from left's default processing, not from the pointer's
    // position.
    host.wheel(right, POINT{10, 10}, -WHEEL_DELTA);
    host.runUntilIdle();
    auto wheel = recorder.last("left", WM_MOUSEWHEEL);
    ASSERT_TRUE(wheel.has_value());
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wParam), -WHEEL_DELTA);
    EXPECT_EQ(recorder.count("right", WM_MOUSEWHEEL), 0);
    EXPECT_EQ(recorder.count("top", WM_MOUSEWHEEL), 1);
}

TEST_F(Input, KeysGoToTheFocusWindowAltAndF10AsSystemKeys)
{
    SetFocus(right);
    recorder.clear();
    host.pressKey('K');
    host.pressKey(VK_F10);
    host.pressKey('F', platform::modifierAlt);
    host.runUntilIdle();
    // The first two entries are K and the next two F10, which is a system key without Alt. The
    // last four are Alt down, F down, F up and Alt up.
    EXPECT_EQ(recorder.trace({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}),
              (std::vector<std::string>{"right:WM_KEYDOWN", "right:WM_KEYUP", "right:WM_SYSKEYDOWN",
                                        "right:WM_SYSKEYUP", "right:WM_SYSKEYDOWN", "right:WM_SYSKEYDOWN",
                                        "right:WM_SYSKEYUP", "right:WM_SYSKEYUP"}));
    EXPECT_EQ(recorder.count("left", WM_KEYDOWN), 0);
    auto altF = recorder.all();
    // The low four bits of a WM_SYSCOMMAND wParam are used by the system and must be masked off
    // before comparing. Entries of all windows are counted, so a request repeated to a second
    // window would show. Alt's release adds no third request, because F was pressed while it was
    // held.
    auto sysKeys = std::count_if(altF.begin(), altF.end(), [](const Entry& e) {
        return e.message == WM_SYSCOMMAND && (e.wParam & 0xFFF0) == SC_KEYMENU;
    });
    EXPECT_EQ(sysKeys, 2) << "F10 alone and Alt+F ask the top-level window for its menu";
    auto keyMenu = recorder.last("top", WM_SYSCOMMAND);
    // The menu request carries the typed character, lower case as Shift is up, and not the virtual
    // key 'F'.
    EXPECT_EQ(keyMenu->lParam, u'f');

    // With no focus, keys go to the active window as system keys.
    SetFocus(nullptr);
    recorder.clear();
    host.pressKey('K');
    host.runUntilIdle();
    EXPECT_EQ(recorder.trace({WM_KEYDOWN, WM_SYSKEYDOWN}), (std::vector<std::string>{"top:WM_SYSKEYDOWN"}));
}

TEST_F(Input, KeyStateIsThatOfTheMessageBeingHandled)
{
    std::vector<SHORT> shiftDuringKey;
    recorder.setHandler("left", [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && wParam == 'A')
            shiftDuringKey.push_back(GetKeyState(VK_SHIFT));
        return std::nullopt;
    });
    SetFocus(left);
    host.pressKey('A', platform::modifierShift);
    // pressKey only queues the events, and GetKeyState follows the messages retrieved so far. A
    // held key sets the high bit of the SHORT, so "down" reads as negative and "up" as zero or
    // more.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "nothing retrieved yet";
    host.keyDown(VK_CONTROL);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0) << "the asynchronous state follows the device";
    host.keyUp(VK_CONTROL, platform::modifierControl);
    host.runUntilIdle();
    // The handler sampled Shift while A was being handled, when it was down. After the loop has
    // also retrieved Shift's release, the same query says it is up.
    ASSERT_EQ(shiftDuringKey.size(), 1u);
    EXPECT_LT(shiftDuringKey[0], 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    // Caps lock toggles.
    host.pressKey(VK_CAPITAL);
    host.runUntilIdle();
    // The low bit is the toggle state, which stays set after the key is released, unlike the high
    // bit.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
}

TEST_F(Input, DisabledWindowsGetNoInput)
{
    // EnableWindow returns whether the window was disabled before the call, so FALSE here and TRUE
    // when top is enabled again further down.
    EXPECT_FALSE(EnableWindow(left, FALSE)) << "it was enabled";
    EXPECT_EQ(recorder.last("left", WM_ENABLE)->wParam, static_cast<WPARAM>(FALSE));
    EXPECT_FALSE(IsWindowEnabled(left));
    host.click(left, POINT{5, 5});
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("left", WM_LBUTTONDOWN), 0);
    // The click does not fall through to the parent either; the disabled child still covers its
    // area.
    EXPECT_EQ(recorder.count("top", WM_LBUTTONDOWN), 0);

    // The focus is set while top is still enabled, so the key has a target and only the disabled
    // state can stop it.
    SetFocus(right);
    EnableWindow(top, FALSE);
    recorder.clear();
    host.pressKey('K');
    host.click(right, POINT{5, 5});
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("right", WM_KEYDOWN), 0) << "a disabled top-level window disables its children";
    EXPECT_EQ(recorder.count("right", WM_LBUTTONDOWN), 0);
    EXPECT_TRUE(EnableWindow(top, TRUE));
    host.click(right, POINT{5, 5});
    host.runUntilIdle();
    // Exactly one press shows that the click made while top was disabled was dropped, not kept
    // until it was enabled.
    EXPECT_EQ(recorder.count("right", WM_LBUTTONDOWN), 1);
}

TEST_F(Input, FocusAndActivationMessagesComeInWin32Order)
{
    HWND other = createTop(u"other", RECT{600, 100, 800, 300});
    host.runUntilIdle();
    ASSERT_EQ(GetActiveWindow(), other);
    ASSERT_EQ(GetFocus(), other);
    recorder.clear();
    // The whole exchange happens inside SetFocus, with no loop run before the trace is read.
    // Activation moves from other to top first. The focus then goes to top and only after that to
    // left, which is why top gets both WM_SETFOCUS and WM_KILLFOCUS.
    EXPECT_EQ(SetFocus(left), other);
    EXPECT_EQ(recorder.trace({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS}),
              (std::vector<std::string>{"other:WM_NCACTIVATE", "other:WM_ACTIVATE", "top:WM_NCACTIVATE",
                                        "top:WM_ACTIVATE", "other:WM_KILLFOCUS", "top:WM_SETFOCUS",
                                        "top:WM_KILLFOCUS", "left:WM_SETFOCUS"}));
    EXPECT_EQ(LOWORD(recorder.last("other", WM_ACTIVATE)->wParam), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(recorder.last("other", WM_ACTIVATE)->lParam), top);
    EXPECT_EQ(reinterpret_cast<HWND>(recorder.last("top", WM_ACTIVATE)->lParam), other);
    EXPECT_EQ(reinterpret_cast<HWND>(recorder.last("top", WM_KILLFOCUS)->wParam), left);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), left);
    EXPECT_EQ(host.activatedWindow(), top);

    // A click in an inactive window activates it with WA_CLICKACTIVE after WM_MOUSEACTIVATE.
    recorder.clear();
    host.click(other, POINT{10, 10});
    host.runUntilIdle();
    EXPECT_EQ(recorder.trace({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}),
              (std::vector<std::string>{"other:WM_MOUSEACTIVATE", "top:WM_ACTIVATE", "other:WM_ACTIVATE",
                                        "other:WM_LBUTTONDOWN"}));
    EXPECT_EQ(LOWORD(recorder.last("other", WM_ACTIVATE)->wParam), WA_CLICKACTIVE);
    EXPECT_EQ(GetFocus(), other);

    // Destroying the active window hands activation on.
    DestroyWindow(other);
    EXPECT_EQ(GetActiveWindow(), top);
}

// Used to fail: a press in a child of the active window sent no WM_MOUSEACTIVATE, so a
// splitter could not learn which pane the user went to.
TEST_F(Input, PressInAChildOfTheActiveWindowAsksForActivationUpTheParents)
{
    ASSERT_EQ(GetActiveWindow(), top);
    host.click(left, POINT{5, 5});
    host.runUntilIdle();
    EXPECT_EQ(recorder.trace({WM_MOUSEACTIVATE, WM_LBUTTONDOWN}),
              (std::vector<std::string>{"left:WM_MOUSEACTIVATE", "top:WM_MOUSEACTIVATE", "left:WM_LBUTTONDOWN"}))
        << "DefWindowProcW of the child asks its parent";
    auto asked = recorder.last("left", WM_MOUSEACTIVATE);
    // wParam names the top-level window and not the child pressed; lParam packs the hit-test code
    // and the mouse message that caused the question.
    EXPECT_EQ(reinterpret_cast<HWND>(asked->wParam), top);
    EXPECT_EQ(LOWORD(asked->lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(asked->lParam), WM_LBUTTONDOWN);

    // The parent's answer is the child's: an eating answer eats the press.
    recorder.clear();
    // Only top answers here. Right's default processing passes the question up and returns top's
    // answer as its own, so the press on right is dropped.
    recorder.setHandler("top", [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_MOUSEACTIVATE)
            return MA_ACTIVATEANDEAT;
        return std::nullopt;
    });
    host.click(right, POINT{5, 5});
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("right", WM_MOUSEACTIVATE), 1);
    EXPECT_EQ(recorder.count("right", WM_LBUTTONDOWN), 0);
    EXPECT_EQ(recorder.count("right", WM_LBUTTONUP), 1) << "only the press is eaten";

    // A press on the active top-level window itself asks nothing.
    recorder.clear();
    host.click(top, POINT{150, 200});
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("top", WM_MOUSEACTIVATE), 0);
    EXPECT_EQ(recorder.count("top", WM_LBUTTONDOWN), 1);
}

// Which key messages are system ones, fed as a host reports keys: with the modifiers
// held once each event has happened, so Alt's own release comes with Alt clear. Used to
// fail: that release was WM_KEYUP, so Alt pressed and released alone never asked for the
// menu on the GTK host.
struct KeyEvent {
    UINT key;
    bool down;
    unsigned modifiers; // after the event
};
// A message is written as name, virtual key in decimal and context bit, so "WM_SYSKEYDOWN:70:1" is
// F pressed with Alt held.
struct SystemKeyCase {
    const char* name;
    std::vector<KeyEvent> events;
    std::vector<std::string> messages; // "WM_x:key:context bit"
    bool asksForTheMenu;
};
void PrintTo(const SystemKeyCase& c, std::ostream* out) { *out << c.name; }

class SystemKeys : public Input, public ::testing::WithParamInterface<SystemKeyCase> {};

TEST_P(SystemKeys, AltHeldWithoutControlOverAKeysTransitionMakesItASystemKey)
{
    SetFocus(right);
    recorder.clear();
    for (const KeyEvent& event : GetParam().events)
        platform::HostEvents::key(top, event.key, event.down, false, 0, event.modifiers);
    host.runUntilIdle();
    std::vector<std::string> seen;
    bool keyMenu = false;
    for (const Entry& entry : recorder.all()) {
        if (entry.message == WM_SYSCOMMAND && (entry.wParam & 0xFFF0) == SC_KEYMENU)
            keyMenu = true;
        // The range from WM_KEYDOWN to WM_SYSKEYUP also contains character messages, which
        // translation adds; they are left out so that only the key transitions are compared.
        if (entry.window == "right" && entry.message >= WM_KEYDOWN && entry.message <= WM_SYSKEYUP &&
            entry.message != WM_CHAR && entry.message != WM_SYSCHAR && entry.message != WM_DEADCHAR)
            seen.push_back(messageName(entry.message) + ":" + std::to_string(entry.wParam) + ":" +
                           std::to_string((entry.lParam >> 29) & 1));
    }
    EXPECT_EQ(seen, GetParam().messages);
    EXPECT_EQ(keyMenu, GetParam().asksForTheMenu);
}

using platform::modifierAlt;
using platform::modifierControl;
const std::string menu = std::to_string(VK_MENU);
const std::string control = std::to_string(VK_CONTROL);

// In these cases a message is a system one if Alt is held before or after the transition and
// Control at neither time. Alt's own release has Alt only before it, so it is WM_SYSKEYUP with
// context bit 0. An F released after Alt has it at neither time and is WM_KEYUP. After Control is
// let go first, Alt's release is a system key again but must not ask for the menu, as Alt was not
// pressed alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemKeys,
    ::testing::Values(
        SystemKeyCase{"AltAlone",
                      {{VK_MENU, true, modifierAlt}, {VK_MENU, false, 0}},
                      {"WM_SYSKEYDOWN:" + menu + ":1", "WM_SYSKEYUP:" + menu + ":0"},
                      true},
        SystemKeyCase{"AltLetterLetterReleasedFirst",
                      {{VK_MENU, true, modifierAlt}, {'F', true, modifierAlt}, {'F', false, modifierAlt},
                       {VK_MENU, false, 0}},
                      {"WM_SYSKEYDOWN:" + menu + ":1", "WM_SYSKEYDOWN:70:1", "WM_SYSKEYUP:70:1",
                       "WM_SYSKEYUP:" + menu + ":0"},
                      false},
        SystemKeyCase{"AltLetterAltReleasedFirst",
                      {{VK_MENU, true, modifierAlt}, {'F', true, modifierAlt}, {VK_MENU, false, 0}, {'F', false, 0}},
                      {"WM_SYSKEYDOWN:" + menu + ":1", "WM_SYSKEYDOWN:70:1", "WM_SYSKEYUP:" + menu + ":0",
                       "WM_KEYUP:70:0"},
                      false},
        // Right Alt on a 102-key layout, as Win32 reports it: Control and Alt, Control let go first.
        SystemKeyCase{"ControlAltControlReleasedFirst",
                      {{VK_CONTROL, true, modifierControl},
                       {VK_MENU, true, modifierControl | modifierAlt},
                       {VK_CONTROL, false, modifierAlt},
                       {VK_MENU, false, 0}},
                      {"WM_KEYDOWN:" + control + ":0", "WM_KEYDOWN:" + menu + ":1", "WM_KEYUP:" + control + ":1",
                       "WM_SYSKEYUP:" + menu + ":0"},
                      false},
        SystemKeyCase{"ControlAltAltReleasedFirst",
                      {{VK_CONTROL, true, modifierControl},
                       {VK_MENU, true, modifierControl | modifierAlt},
                       {VK_MENU, false, modifierControl},
                       {VK_CONTROL, false, 0}},
                      {"WM_KEYDOWN:" + control + ":0", "WM_KEYDOWN:" + menu + ":1", "WM_KEYUP:" + menu + ":0",
                       "WM_KEYUP:" + control + ":0"},
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// Used to fail: DefWindowProcW judged Alt alone from the keys it had been given, so after
// Alt+Backspace taken by an accelerator (never dispatched) releasing Alt opened the menu.
TEST_F(Input, AltReleasedAfterAKeyNobodyDispatchedOpensNoMenu)
{
    // Counts menu requests to any window since the last clear. The recorder is not cleared between
    // the steps below, so the counts add up: 0, still 0, then 1.
    auto keyMenus = [&] {
        int count = 0;
        for (const Entry& entry : recorder.all())
            if (entry.message == WM_SYSCOMMAND && (entry.wParam & 0xFFF0) == SC_KEYMENU)
                ++count;
        return count;
    };
    SetFocus(right);
    recorder.clear();
    host.pressKey(VK_BACK, platform::modifierAlt);
    MSG message;
    // This loop stands in for runUntilIdle so that one message can be retrieved and not
    // dispatched. The window never sees Backspace go down, only its release, so the fact that Alt
    // was not alone must come from somewhere other than the messages it was given.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_SYSKEYDOWN && message.wParam == VK_BACK)
            continue; // as TranslateAcceleratorW takes it
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    EXPECT_EQ(recorder.count("right", WM_SYSKEYUP), 2) << "both releases were dispatched";
    EXPECT_EQ(keyMenus(), 0);

    // A click while Alt is held spoils it too.
    host.keyDown(VK_MENU);
    host.click(right, POINT{5, 5}, MouseButton::left, platform::modifierAlt);
    host.keyUp(VK_MENU, platform::modifierAlt);
    host.runUntilIdle();
    EXPECT_EQ(keyMenus(), 0);

    // Alt alone, held long enough to repeat, still asks for the menu.
    host.keyDown(VK_MENU);
    // The fourth argument marks a repeat. A repeated press of Alt itself must not count as another
    // key that spoils it.
    platform::HostEvents::key(top, VK_MENU, true, true, 0, platform::modifierAlt);
    host.keyUp(VK_MENU, platform::modifierAlt);
    host.runUntilIdle();
    EXPECT_EQ(keyMenus(), 1);
    // Alt alone brings no character, so lParam is 0, where Alt+F gave 'f'.
    EXPECT_EQ(recorder.last("top", WM_SYSCOMMAND)->lParam, 0);
}

TEST_F(Input, TheCursorComesFromTheClassInTheClientAreaAndIsTheArrowOnTheFrame)
{
    WNDCLASSEXW text{};
    text.cbSize = sizeof text;
    // The new class uses the recorder's own window procedure and differs in its cursor, so the
    // I-beam can only come from the class.
    text.lpfnWndProc = &Recorder::procedure;
    text.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    text.lpszClassName = u"QbTextCursor";
    RegisterClassExW(&text);
    HWND field = createChild(top, u"field", 7, RECT{10, 150, 110, 250}, WS_CHILD | WS_VISIBLE | WS_BORDER, 0,
                             u"QbTextCursor");
    host.moveMouse(field, POINT{20, 20});
    host.runUntilIdle();
    EXPECT_EQ(host.cursorShape(), IDC_IBEAM);
    // One pixel left of the client area is the field's border, where the class cursor does not
    // apply.
    host.moveMouse(field, POINT{-1, 20});
    host.runUntilIdle();
    EXPECT_EQ(host.cursorShape(), IDC_ARROW);
    // A parent that answers WM_SETCURSOR decides for its children.
    recorder.setHandler("top", [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_SETCURSOR)
            return std::nullopt;
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
    });
    host.moveMouse(field, POINT{30, 30});
    host.runUntilIdle();
    EXPECT_EQ(host.cursorShape(), IDC_SIZEWE);
}

TEST_F(Input, SizingBordersShowTheCursorOfTheirDirection)
{
    const struct {
        LRESULT hit;
        LPCWSTR cursor;
    } cases[] = {
        {HTLEFT, IDC_SIZEWE},        {HTRIGHT, IDC_SIZEWE},         {HTTOP, IDC_SIZENS},
        {HTBOTTOM, IDC_SIZENS},      {HTTOPLEFT, IDC_SIZENWSE},     {HTBOTTOMRIGHT, IDC_SIZENWSE},
        {HTTOPRIGHT, IDC_SIZENESW},  {HTBOTTOMLEFT, IDC_SIZENESW},  {HTCAPTION, IDC_ARROW},
    };
    for (const auto& c : cases) {
        // The handler dictates the hit-test code, so left needs no real sizing border and the
        // pointer may stay inside it.
        recorder.setHandler("left", [&c](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_NCHITTEST)
                return c.hit;
            return std::nullopt;
        });
        // Adding the code gives each pass a position of its own, such as x 15 for HTLEFT (10), so
        // the pointer really moves and the cursor is chosen anew.
        host.moveMouse(left, POINT{5 + static_cast<LONG>(c.hit), 5});
        host.runUntilIdle();
        EXPECT_EQ(host.cursorShape(), c.cursor) << "hit-test code " << c.hit;
    }
}

TEST_F(Input, TrackedWindowsHearWhenThePointerLeaves)
{
    // The pointer is brought into left before tracking starts, because a leave can only follow
    // from being inside.
    host.moveMouse(left, POINT{5, 5});
    host.runUntilIdle();
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, left, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    host.moveMouse(left, POINT{6, 6});
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("left", WM_MOUSELEAVE), 0);
    host.moveMouse(right, POINT{5, 5});
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("left", WM_MOUSELEAVE), 1);
    host.moveMouse(left, POINT{5, 5});
    host.moveMouse(right, POINT{6, 6});
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("left", WM_MOUSELEAVE), 1) << "tracking ends with the leave";
}

} // namespace
} // namespace coretest
