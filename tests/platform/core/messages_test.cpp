// The queue: send versus post, the retrieval order, filters and errors,
// translation of keys, timers on the virtual clock, WM_QUIT, and a whole
// GetMessageW loop driven by a script.
#include "core_support.h"
#include "windowsx.h"

#include <stdexcept>

namespace coretest {
namespace {

using MessageQueue = CoreTest;

// SendMessageW calls the window procedure before it returns, while both posts wait in the queue.
// The trace taken before the pump therefore holds only WM_USER, although WM_USER + 1 was posted
// earlier.
TEST_F(MessageQueue, SendRunsNowPostWaitsForTheLoop)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100}, WS_OVERLAPPEDWINDOW);
    host.runUntilIdle();
    recorder.clear();
    PostMessageW(top, WM_USER + 1, 1, 0);
    SendMessageW(top, WM_USER, 0, 0);
    PostMessageW(top, WM_USER + 2, 2, 0);
    EXPECT_EQ(recorder.trace({WM_USER, WM_USER + 1, WM_USER + 2}), (std::vector<std::string>{"top:WM_USER"}));
    host.runUntilIdle();
    EXPECT_EQ(recorder.trace({WM_USER, WM_USER + 1, WM_USER + 2}),
              (std::vector<std::string>{"top:WM_USER", "top:WM_USER+1", "top:WM_USER+2"}));
}

// The events are raised in nearly the reverse of the expected order, so the result can only come
// from the queue's priorities and not from arrival times.
TEST_F(MessageQueue, RetrievalOrderIsPostedInputPaintTimerThenQuit)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    host.runUntilIdle();
    SetTimer(top, 1, 10, nullptr);
    // At 20 ms the 10 ms timer is already due before anything else is raised, yet its message
    // still comes after the paint.
    host.advanceClock(20);
    PostQuitMessage(3);
    InvalidateRect(top, nullptr, TRUE);
    host.keyDown('A', 0, u'a');
    PostMessageW(top, WM_USER, 0, 0);
    std::vector<UINT> order;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        order.push_back(message.message);
        // Dispatching is what validates the window. A WM_PAINT left undispatched would be
        // retrieved again and again. TranslateMessage is left out, so no WM_CHAR joins the order.
        DispatchMessageW(&message);
        // A timer outranks WM_QUIT, so one that came due again would add a second WM_TIMER to the
        // order.
        if (message.message == WM_TIMER)
            KillTimer(top, 1);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
    // GetMessageW returns 0 for WM_QUIT but still fills in the message, so the exit code can be
    // read after the loop.
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
}

// One message waits for each window. Each peek changes one condition, and a message that a filter
// skips must stay available to a later call.
TEST_F(MessageQueue, PeekWithoutRemovingLeavesTheMessageAndFiltersSelect)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    HWND other = createTop(u"other", RECT{0, 0, 100, 100});
    host.runUntilIdle();
    PostMessageW(top, WM_USER, 1, 0);
    PostMessageW(other, WM_USER + 1, 2, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER);
    // The older message for top is skipped, not dropped. The unfiltered peek further down still
    // finds it.
    ASSERT_TRUE(PeekMessageW(&message, other, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER + 1) << "window filter";
    // The message still queued is WM_USER, which lies below the range WM_USER + 5 to WM_USER + 9.
    ASSERT_FALSE(PeekMessageW(&message, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE)) << "range filter";
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, top);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, ThreadMessagesAndBadFilters)
{
    EXPECT_TRUE(PostMessageW(nullptr, WM_USER, 5, 0));
    EXPECT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER + 1, 6, 0));
    // The id one above the current thread's names no thread with a queue here, so the post must
    // fail and add nothing.
    EXPECT_FALSE(PostThreadMessageW(GetCurrentThreadId() + 1, WM_USER, 0, 0));
    MSG message;
    // A window filter of -1 selects only messages that belong to no window. Both posts qualify,
    // and the older one, with wParam 5, comes first.
    ASSERT_TRUE(PeekMessageW(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, 5u);
    EXPECT_EQ(DispatchMessageW(&message), 0) << "nothing to dispatch to";
    // An error gives -1, which is distinct from the 0 of WM_QUIT. A loop that tests only for
    // nonzero would carry on after it.
    EXPECT_EQ(GetMessageW(&message, reinterpret_cast<HWND>(static_cast<UINT_PTR>(0xDEAD)), 0, 0), -1);
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
    // The second thread message is still there, so the two failed calls consumed nothing.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 6u);
}

TEST_F(MessageQueue, TranslateMessageTypesCharactersFromKeys)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    host.runUntilIdle();
    // Keys go to the window with the focus. Without this check a missing focus would show up below
    // as missing key messages.
    ASSERT_EQ(GetFocus(), top);
    // Each row gives a key with its modifiers, the key message expected and the character it
    // types. Ctrl+A gives 1 because 'A' is 0x41 and Ctrl keeps its low five bits; Alt turns both
    // messages into their WM_SYS forms.
    struct Case {
        UINT key;
        unsigned modifiers;
        UINT down;
        UINT charMessage;
        WPARAM character;
    } cases[] = {
        {'A', 0, WM_KEYDOWN, WM_CHAR, u'a'},
        {'A', platform::modifierShift, WM_KEYDOWN, WM_CHAR, u'A'},
        {'A', platform::modifierControl, WM_KEYDOWN, WM_CHAR, 1},
        {'F', platform::modifierAlt, WM_SYSKEYDOWN, WM_SYSCHAR, u'f'},
        {VK_RETURN, 0, WM_KEYDOWN, WM_CHAR, u'\r'},
    };
    for (const Case& c : cases) {
        // Clearing per case matters because last() would otherwise find a message of an earlier
        // row.
        recorder.clear();
        host.pressKey(c.key, c.modifiers);
        host.runUntilIdle();
        auto down = recorder.last("top", c.down);
        ASSERT_TRUE(down.has_value()) << c.key;
        EXPECT_EQ(down->wParam, c.key);
        auto typed = recorder.last("top", c.charMessage);
        ASSERT_TRUE(typed.has_value()) << c.key;
        EXPECT_EQ(typed->wParam, c.character) << c.key;
    }
    recorder.clear();
    host.pressKey(VK_LEFT);
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("top", WM_KEYDOWN), 1);
    EXPECT_EQ(recorder.count("top", WM_CHAR), 0) << "arrows type nothing";
    host.typeText(u"Hi 1");
    host.runUntilIdle();
    std::u16string typed;
    // The text is rebuilt from the WM_CHAR entries in the order they were recorded, so a lost,
    // doubled or swapped character shows in the comparison.
    for (const Entry& entry : recorder.all())
        if (entry.message == WM_CHAR)
            typed += static_cast<char16_t>(entry.wParam);
    EXPECT_EQ(typed, u"Hi 1");
}

TEST_F(MessageQueue, CtrlTypesTheControlCharactersOfAUsLayout)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    host.runUntilIdle();
    // The bracket and backslash keys follow the same rule as letters: '[' is 0x5B and gives 0x1B.
    // Return and Backspace do not: with Ctrl they give 0x0A and 0x7F, not the 0x0D and 0x08 they
    // type alone.
    const struct {
        UINT key;
        WPARAM character;
    } cases[] = {
        {'A', 0x01}, {VK_OEM_4, 0x1B}, {VK_OEM_5, 0x1C}, {VK_OEM_6, 0x1D}, {VK_RETURN, 0x0A}, {VK_BACK, 0x7F},
    };
    for (const auto& c : cases) {
        recorder.clear();
        host.pressKey(c.key, platform::modifierControl);
        host.runUntilIdle();
        auto typed = recorder.last("top", WM_CHAR);
        ASSERT_TRUE(typed.has_value()) << c.key;
        EXPECT_EQ(typed->wParam, c.character) << c.key;
    }
    // A key message the queue never delivered is translated from the key state alone.
    host.keyDown(VK_CONTROL);
    // The key state of a thread changes as it retrieves key messages, so the Ctrl press has to be
    // pumped before the translations below can see it.
    host.runUntilIdle();
    for (const auto& c : cases) {
        recorder.clear();
        MSG message{top, WM_KEYDOWN, c.key, 0x00420001, 0, {0, 0}};
        // TranslateMessage only posts the WM_CHAR. The pump that follows delivers it to the
        // window, where the recorder sees it.
        ASSERT_TRUE(TranslateMessage(&message));
        host.runUntilIdle();
        auto typed = recorder.last("top", WM_CHAR);
        ASSERT_TRUE(typed.has_value()) << c.key;
        EXPECT_EQ(typed->wParam, c.character) << c.key;
    }
    // Ctrl is held through the whole second loop and released only here, so the key is not left
    // down when the test ends.
    host.keyUp(VK_CONTROL);
    host.runUntilIdle();
}

// A timer procedure is a plain function pointer and cannot capture, so it counts in a variable at
// namespace scope. The test sets it to zero before use.
int timerProcedureCalls = 0;
void CALLBACK countingTimerProcedure(HWND, UINT, UINT_PTR, DWORD) { ++timerProcedureCalls; }

// Time moves only through advanceClock, so the test can stop one millisecond short of a period and
// check both sides of the limit.
TEST_F(MessageQueue, TimersFollowTheVirtualClock)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    host.runUntilIdle();
    recorder.clear();
    // For a timer that belongs to a window, the id passed in is the one returned, and it arrives
    // as the wParam of WM_TIMER.
    ASSERT_EQ(SetTimer(top, 5, 100, nullptr), 5u);
    host.advanceClock(99);
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("top", WM_TIMER), 0);
    host.advanceClock(1);
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("top", WM_TIMER), 1);
    EXPECT_EQ(recorder.last("top", WM_TIMER)->wParam, 5u);
    // 1000 ms cover ten periods of 100 ms, but the count rises by just one, from 1 to 2.
    host.advanceClock(1000);
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("top", WM_TIMER), 2) << "missed periods give one message";
    EXPECT_TRUE(KillTimer(top, 5));
    EXPECT_FALSE(KillTimer(top, 5));
    host.advanceClock(1000);
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("top", WM_TIMER), 2);

    timerProcedureCalls = 0;
    // With no window the system picks the id, so the returned value has to be kept for KillTimer.
    UINT_PTR threadTimer = SetTimer(nullptr, 0, 50, &countingTimerProcedure);
    ASSERT_NE(threadTimer, 0u);
    host.advanceClock(50);
    host.runUntilIdle();
    EXPECT_EQ(timerProcedureCalls, 1);
    KillTimer(nullptr, threadTimer);
    // A forged procedure pointer in a WM_TIMER message is never called.
    MSG forged{top, WM_TIMER, 77, reinterpret_cast<LPARAM>(&countingTimerProcedure), 0, {0, 0}};
    // The thread timer with this procedure is already killed and no timer has id 77, so the
    // pointer in lParam matches nothing that was registered.
    DispatchMessageW(&forged);
    EXPECT_EQ(timerProcedureCalls, 1);
}

// Both a posted message and a timer are pending when the child goes. The clock then passes the 10
// ms period, so a timer that outlived its window would fire.
TEST_F(MessageQueue, DestroyedWindowsLoseTheirQueuedMessagesAndTimers)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    HWND child = createChild(top, u"child", 1, RECT{0, 0, 10, 10});
    PostMessageW(child, WM_USER, 0, 0);
    SetTimer(child, 1, 10, nullptr);
    DestroyWindow(child);
    host.advanceClock(50);
    // Cleared after DestroyWindow, so that only what the pump delivers later is counted.
    recorder.clear();
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("child", WM_USER), 0);
    EXPECT_EQ(recorder.count("child", WM_TIMER), 0);
}

// The test never pumps by itself. The steps are lined up first, and the GetMessageW loop has to
// draw them in: a click, a key, then a posted WM_CLOSE.
TEST_F(MessageQueue, ScriptedStepsFeedARealMessageLoop)
{
    HWND top = createTop(u"top", RECT{100, 100, 300, 300});
    // The handler returns nullopt even for WM_DESTROY, so default handling goes on. That is how
    // WM_CLOSE destroys the window, which in turn posts the WM_QUIT that ends the loop.
    recorder.setHandler("top", [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY)
            PostQuitMessage(1);
        return std::nullopt;
    });
    host.addStep([top](platform::headless::HeadlessHost& h) { h.click(top, POINT{10, 10}); });
    host.addStep([](platform::headless::HeadlessHost& h) { h.pressKey('Q'); });
    host.addStep([top](platform::headless::HeadlessHost&) { PostMessageW(top, WM_CLOSE, 0, 0); });
    MSG message;
    int idleSteps = 0;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        // Sampled after each dispatch, so the value left at the end tells whether all steps had
        // run before the loop ended.
        idleSteps = static_cast<int>(host.stepsLeft());
    }
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_EQ(idleSteps, 0);
    EXPECT_EQ(recorder.count("top", WM_LBUTTONDOWN), 1);
    EXPECT_EQ(recorder.count("top", WM_CHAR), 1);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(MessageQueue, WaitingWithNothingLeftToFeedFailsInsteadOfHanging)
{
    std::string reason;
    // The callback receives the text of the failure, and the test goes on instead of ending there.
    host.onIdleWaitFailure([&](const std::string& why) { reason = why; });
    createTop(u"top", RECT{0, 0, 100, 100});
    MSG message;
    int dispatched = 0;
    // Once the paints are done there is no step, timer or message left to wait for. The host
    // reports the failed wait and the loop ends through WM_QUIT.
    while (GetMessageW(&message, nullptr, 0, 0))
        ++dispatched, DispatchMessageW(&message);
    EXPECT_GT(dispatched, 0) << "the paints came first";
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_NE(reason.find("GetMessageW"), std::string::npos);
}

// The pump meets WM_QUIT but does not consume it, so a program's own loop that runs later still
// ends, with exit code 4.
TEST_F(MessageQueue, RunUntilIdleStopsAtQuitAndLeavesItQueued)
{
    createTop(u"top", RECT{0, 0, 100, 100});
    PostQuitMessage(4);
    EXPECT_TRUE(host.runUntilIdle());
    MSG message;
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.wParam, 4u);
}

TEST_F(MessageQueue, MessageTimeAndPositionAreThoseOfTheRetrievedMessage)
{
    HWND top = createTop(u"top", RECT{100, 100, 300, 300});
    host.runUntilIdle();
    host.advanceClock(250);
    // Read before the mouse moves. The virtual clock stands still in between, so the message must
    // carry exactly this time.
    DWORD expected = static_cast<DWORD>(host.now());
    host.moveMouse(POINT{150, 160});
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, top, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), expected);
    DWORD position = GetMessagePos();
    // The position is in screen coordinates: 150 and 160 are the values given to moveMouse, not
    // offsets from the window at 100, 100.
    EXPECT_EQ(GET_X_LPARAM(position), 150);
    EXPECT_EQ(GET_Y_LPARAM(position), 160);
}

// It answers TRUE to every message, so a FALSE from CallMsgFilterW proves that the hook is no
// longer called.
LRESULT CALLBACK countingFilter(int, WPARAM, LPARAM) { return TRUE; }

// A reset between tests leaves nothing of the session behind: queue, timers, hooks, focus,
// capture, the caret and the cursor count, while registered classes and messages stay.
TEST_F(MessageQueue, ResetLeavesNoSessionStateBehind)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    host.runUntilIdle();
    const UINT registered = RegisterWindowMessageW(u"QbResetProbe");
    PostMessageW(top, WM_USER, 0, 0);
    PostQuitMessage(3);
    SetTimer(nullptr, 0, 10, nullptr);
    SetCapture(top);
    CreateCaret(top, nullptr, 1, 10);
    ShowCursor(FALSE);
    ASSERT_NE(SetWindowsHookExW(WH_MSGFILTER, &countingFilter, nullptr, 0), nullptr);
    host.keyDown(VK_SHIFT, platform::modifierShift);

    platform::resetWindowingState();

    EXPECT_FALSE(IsWindow(top));
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) << "no message, timer or WM_QUIT left";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(GetCaretPos(&message.pt));
    // ShowCursor returns the new count. The reset puts it back to 0, so this call gives 1; with
    // the earlier ShowCursor(FALSE) still in force it would give 0.
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_FALSE(CallMsgFilterW(&message, MSGF_DIALOGBOX)) << "the hook went with the session";
    // The high bit of the result means the key is down and makes the SHORT negative, so zero or
    // more means Shift is up.
    EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(RegisterWindowMessageW(u"QbResetProbe"), registered) << "registered messages stay";
    WNDCLASSEXW kept{};
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), recordingClass, &kept)) << "and so do classes";
}

// An exception a window procedure lets through must not unwind into the core: the
// barrier at the call reports it and ends the program.
LRESULT CALLBACK throwingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only this one message throws. The rest reach DefWindowProcW, so the window can be created
    // and destroyed normally.
    if (message == WM_USER + 7)
        throw std::runtime_error("the handler failed");
    return DefWindowProcW(window, message, wParam, lParam);
}

// An int has no what() text, which leads the barrier to its "unknown type" wording.
void throwingTimer(HWND, UINT, UINT_PTR, DWORD) { throw 42; }

using ProcedureBarrierDeathTest = CoreTest;

TEST_F(ProcedureBarrierDeathTest, AnEscapingExceptionEndsTheProgramWithAClearMessage)
{
    // In this style each death test starts the test program again and runs this test from its
    // beginning, so the class and window are made anew in the child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WNDCLASSEXW throwing{};
    throwing.cbSize = sizeof throwing;
    throwing.lpfnWndProc = &throwingProcedure;
    throwing.lpszClassName = u"QbThrowing";
    RegisterClassExW(&throwing);
    HWND window = CreateWindowExW(0, u"QbThrowing", u"thrower", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The message number in the pattern is WM_USER, 0x0400, plus 7. The pattern is a regular
    // expression, hence the escaped parentheses.
    EXPECT_DEATH(SendMessageW(window, WM_USER + 7, 0, 0),
                 "a window procedure let an exception through while handling message 0x0407 \\(the handler failed\\)");
    // The same exception on the posted route: it is thrown while the pump dispatches, not inside a
    // SendMessageW call.
    EXPECT_DEATH(
        {
            PostMessageW(window, WM_USER + 7, 0, 0);
            host.runUntilIdle();
        },
        "window procedure let an exception through");
    EXPECT_DEATH(
        {
            SetTimer(window, 1, 10, &throwingTimer);
            host.advanceClock(20);
            host.runUntilIdle();
        },
        "a timer procedure let an exception through.*unknown type");
    // The deaths happened in child processes, so the window still exists here. It must go first,
    // because a class with a living window cannot be unregistered.
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassW(u"QbThrowing", nullptr));
}

} // namespace
} // namespace coretest
