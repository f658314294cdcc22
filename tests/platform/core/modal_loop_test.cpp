// The modal-loop helper: loops nested inside a dispatch end innermost first, WM_QUIT
// met inside is handed to each loop outside, message-filter hooks see the loop's
// messages with its MSGF_* code and may swallow one, and the preview takes messages
// before dispatch while the rest are translated and dispatched.
#include "core_support.h"

#include "core/modal_loop.h"

namespace coretest {
namespace {

using platform::ModalLoop;
using platform::runModalLoop;

// A hook procedure gets no context argument, so a test points this at its own vector. It must be
// set for as long as recordingFilter is installed, because the filter uses it without a check, and
// it is cleared once the hook is gone.
std::vector<std::pair<int, UINT>>* filtered = nullptr;

// Records what it sees; swallows WM_USER + 5.
LRESULT CALLBACK recordingFilter(int code, WPARAM, LPARAM lParam)
{
    // For this kind of hook lParam points to the loop's MSG. Only the message number is kept, so
    // nothing refers to that MSG after the call.
    auto message = reinterpret_cast<const MSG*>(lParam);
    filtered->emplace_back(code, message->message);
    return message->message == WM_USER + 5 ? TRUE : FALSE;
}

// The constructor drains the messages caused by creating the window and clears the record, so each
// test starts with an idle queue and sees only its own messages.
class ModalLoops : public CoreTest {
protected:
    ModalLoops()
    {
        top = createTop(u"top", RECT{0, 0, 200, 200});
        host.runUntilIdle();
        recorder.clear();
    }
    std::vector<std::string> userMessages() const
    {
        return recorder.trace({WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 5});
    }
    HWND top = nullptr;
};

// All three messages are queued before the outer loop starts. It dispatches WM_USER, whose handler
// runs the inner loop on the same queue; that loop takes WM_USER + 1 and must stop there. Had it
// gone on to WM_USER + 2, "inner ended" would come last in the list.
TEST_F(ModalLoops, NestedLoopsEndInnermostFirst)
{
    bool innerDone = false;
    bool outerDone = false;
    std::vector<std::string> events;
    recorder.setHandler("top", [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            events.push_back("inner starts");
            ModalLoop inner{MSGF_DIALOGBOX, [&] { return innerDone; }};
            EXPECT_TRUE(runModalLoop(inner));
            events.push_back("inner ended");
        } else if (message == WM_USER + 1) {
            innerDone = true;
        } else if (message == WM_USER + 2) {
            events.push_back(innerDone ? "outer's message after the inner loop" : "outer's message too early");
            outerDone = true;
        }
        return std::nullopt;
    });
    PostMessageW(top, WM_USER, 0, 0);
    PostMessageW(top, WM_USER + 1, 0, 0);
    PostMessageW(top, WM_USER + 2, 0, 0);
    ModalLoop outer{MSGF_MENU, [&] { return outerDone; }};
    EXPECT_TRUE(runModalLoop(outer));
    EXPECT_EQ(events, (std::vector<std::string>{"inner starts", "inner ended", "outer's message after the inner loop"}));
}

TEST_F(ModalLoops, QuitMetInsideIsHandedToEveryLoopOutside)
{
    bool innerReturned = false;
    // It starts as true, the opposite of what is expected, so the check below can pass only if the
    // inner loop returned false.
    bool innerResult = true;
    recorder.setHandler("top", [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            PostQuitMessage(7);
            // Neither loop's condition can become true, so WM_QUIT is the only way out of both.
            ModalLoop inner{MSGF_DIALOGBOX, [] { return false; }};
            innerResult = runModalLoop(inner);
            innerReturned = true;
        }
        return std::nullopt;
    });
    PostMessageW(top, WM_USER, 0, 0);
    ModalLoop outer{MSGF_MENU, [] { return false; }};
    EXPECT_FALSE(runModalLoop(outer)) << "the outer loop ends on the same WM_QUIT";
    EXPECT_TRUE(innerReturned);
    EXPECT_FALSE(innerResult);
    MSG message{};
    // The exit code 7 has to survive being handed on twice, from the inner loop to the outer one
    // and from there to this call.
    EXPECT_FALSE(GetMessageW(&message, nullptr, 0, 0)) << "and the program's own loop gets it last";
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(ModalLoops, FilterHookSeesTheLoopsMessagesWithItsCodeAndMaySwallowOne)
{
    std::vector<std::pair<int, UINT>> seen;
    filtered = &seen;
    HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, &recordingFilter, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    bool done = false;
    recorder.setHandler("top", [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 2)
            done = true;
        return std::nullopt;
    });
    PostMessageW(top, WM_USER, 0, 0);
    PostMessageW(top, WM_USER + 5, 0, 0);
    PostMessageW(top, WM_USER + 2, 0, 0);
    ModalLoop loop{MSGF_MENU, [&] { return done; }};
    EXPECT_TRUE(runModalLoop(loop));
    // The hook is removed before the pointer is cleared and the local vector goes away, since the
    // filter writes through that pointer.
    UnhookWindowsHookEx(hook);
    filtered = nullptr;
    // WM_USER + 5 is in this list but not in the window's trace, which shows that the filter is
    // asked before dispatch.
    EXPECT_EQ(seen, (std::vector<std::pair<int, UINT>>{{MSGF_MENU, WM_USER}, {MSGF_MENU, WM_USER + 5},
                                                         {MSGF_MENU, WM_USER + 2}}));
    EXPECT_EQ(userMessages(), (std::vector<std::string>{"top:WM_USER", "top:WM_USER+2"}))
        << "the swallowed message is never dispatched";
}

TEST_F(ModalLoops, PreviewTakesMessagesFirstAndTheRestAreTranslatedAndDispatched)
{
    // Key input goes to the window with the focus, so top must have it before keyDown.
    SetFocus(top);
    host.runUntilIdle();
    recorder.clear();
    std::vector<UINT> previewed;
    PostMessageW(top, WM_USER + 1, 0, 0);
    host.keyDown('Q', 0, u'q');
    ModalLoop loop;
    loop.filterCode = MSGF_DIALOGBOX;
    // WM_CHAR arises here only when the loop translates the key, so this condition also depends on
    // translation. A loop that only dispatched would not meet it.
    loop.done = [&] { return recorder.count("top", WM_CHAR) > 0; };
    // Returning true takes the message out of the loop's hands. The posted WM_USER + 1 is
    // retrieved before the key input, so it comes first in the list.
    loop.preview = [&](MSG& message) {
        previewed.push_back(message.message);
        return message.message == WM_USER + 1;
    };
    EXPECT_TRUE(runModalLoop(loop));
    EXPECT_EQ(recorder.count("top", WM_USER + 1), 0) << "consumed by the preview";
    EXPECT_EQ(recorder.count("top", WM_KEYDOWN), 1);
    ASSERT_TRUE(recorder.last("top", WM_CHAR).has_value()) << "the key was translated";
    EXPECT_EQ(recorder.last("top", WM_CHAR)->wParam, static_cast<WPARAM>(u'q'));
    EXPECT_EQ(previewed.front(), static_cast<UINT>(WM_USER + 1));
}

// Re-entrant: a scroll-bar drag inside a dialog's loop runs its own loop with its own
// filter code, and the dialog's loop goes on after it.
TEST_F(ModalLoops, AScrollDragInsideALoopFiltersWithItsOwnCode)
{
    std::vector<std::pair<int, UINT>> seen;
    filtered = &seen;
    HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, &recordingFilter, nullptr, 0);
    HWND list = createChild(top, u"list", 1, RECT{10, 10, 127, 127}, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
    // A range of 0 to 99 with a page of 10 leaves room to scroll, so the bar's arrows respond to
    // the mouse.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
    SetScrollInfo(list, SB_VERT, &info, TRUE);
    host.runUntilIdle();
    // The list is 117 wide and high, so this point near its bottom right corner falls on the down
    // arrow of the vertical bar.
    POINT arrow = host.toScreen(list, POINT{108, 110});
    bool done = false;
    recorder.setHandler("top", [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 2)
            done = true;
        return std::nullopt;
    });
    host.pressButton(arrow);
    // The release is a step and is not queued at once, so it arrives while the drag's own loop is
    // waiting. That ends the drag, and the next step then reaches the dialog's loop.
    host.addStep([&](platform::headless::HeadlessHost& display) { display.releaseButton(arrow); });
    host.addStep([&](platform::headless::HeadlessHost&) { PostMessageW(top, WM_USER + 2, 0, 0); });
    ModalLoop dialog{MSGF_DIALOGBOX, [&] { return done; }};
    EXPECT_TRUE(runModalLoop(dialog));
    UnhookWindowsHookEx(hook);
    filtered = nullptr;
    // The size is checked first because front, back and index 1 are read next. Other messages may
    // lie between, so only those three places are compared.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), (std::pair<int, UINT>{MSGF_DIALOGBOX, WM_NCLBUTTONDOWN})) << "the press, in the dialog's loop";
    EXPECT_EQ(seen[1], (std::pair<int, UINT>{MSGF_SCROLLBAR, WM_LBUTTONUP})) << "the release, in the drag's loop";
    EXPECT_EQ(seen.back(), (std::pair<int, UINT>{MSGF_DIALOGBOX, WM_USER + 2})) << "the dialog's loop again";
    EXPECT_EQ(recorder.count("list", WM_VSCROLL), 2) << "SB_LINEDOWN, SB_ENDSCROLL";
}

TEST_F(ModalLoops, LoopAlreadyDoneWaitsForNothing)
{
    PostMessageW(top, WM_USER, 0, 0);
    // The posted WM_USER is waiting when the loop starts, so a loop that handled even one message
    // before asking would show up in the count.
    ModalLoop loop{MSGF_DIALOGBOX, [] { return true; }};
    EXPECT_TRUE(runModalLoop(loop));
    EXPECT_EQ(recorder.count("top", WM_USER), 0) << "done is asked before the first wait";
}

} // namespace
} // namespace coretest
