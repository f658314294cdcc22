// The standard scroll bars of WS_VSCROLL/WS_HSCROLL windows: their state, how they
// take room from the client area, and the tracking DefWindowProcW does — arrows
// and page areas repeating on the virtual clock, the thumb dragged, the end.
#include "core_support.h"

namespace coretest {
namespace {

using platform::headless::HeadlessHost;

// Fixture with one scrolling list whose handler acts as a simple application: it logs the scroll
// requests and moves the position accordingly. Geometry and range are fixed here, and the pixel
// positions in the tests depend on them.
class ScrollBars : public CoreTest {
protected:
    ScrollBars()
    {
        // Returning nullopt for everything but the two scroll messages is essential: mouse presses
        // on the bar must reach the default procedure, which runs the tracking.
        recorder.setHandler("list", [this](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_VSCROLL && message != WM_HSCROLL)
                return std::nullopt;
            int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
            codes.push_back(LOWORD(wParam));
            int position = GetScrollPos(window, bar);
            // One switch serves both bars because the horizontal codes share the vertical values,
            // SB_LINERIGHT being equal to SB_LINEDOWN and so on. SB_ENDSCROLL falls to the default
            // and leaves the position as it was.
            switch (LOWORD(wParam)) {
            case SB_LINEDOWN: position += 1; break;
            case SB_LINEUP: position -= 1; break;
            case SB_PAGEDOWN: position += 10; break;
            case SB_PAGEUP: position -= 10; break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
                // The position travels in the high word of wParam, 16 bits wide. The cast to SHORT
                // keeps the sign when it is widened to int.
                tracked.push_back(static_cast<SHORT>(HIWORD(wParam)));
                position = static_cast<SHORT>(HIWORD(wParam));
                break;
            default: break;
            }
            // Stepping past an end is harmless here because SetScrollPos clamps: a line up at
            // position 0 asks for -1 and stays at 0.
            SetScrollPos(window, bar, position, TRUE);
            return 0;
        });
        top = createTop(u"top", RECT{100, 100, 500, 400});
        // 117 wide: a 100-pixel client and the 17-pixel bar; 217 high: arrows of 17 and a 183-pixel track.
        list = createChild(top, u"list", 1, RECT{10, 10, 127, 227}, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
        // Range 0 to 99 with a page of 10 allows positions 0 to 90. The thumb gets 10 of 100 parts
        // of the 183-pixel track, about 18 pixels, which leaves 165 pixels of travel for 90
        // positions.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        SetScrollInfo(list, SB_VERT, &info, TRUE);
        host.runUntilIdle();
        recorder.clear();
    }
    // Column 108 is the middle of the bar, which covers 100 to 116. By row, 0 to 16 is the up
    // arrow, 17 to 199 the track and 200 to 216 the down arrow; at position 0 the thumb covers 17
    // to 34.
    POINT onBar(int y) { return host.toScreen(list, POINT{108, y}); }

    HWND top = nullptr;
    HWND list = nullptr;
    std::vector<WORD> codes;
    std::vector<int> tracked;
};

TEST_F(ScrollBars, InfoIsClampedAndTheBarTakesRoomFromTheClient)
{
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 217);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 500, 0};
    // The limit is 99 - 10 + 1 = 90, so that the last page ends exactly at the maximum.
    // SetScrollInfo returns the position after clamping, whereas SetScrollPos below returns the
    // one before the change, hence 90 again.
    EXPECT_EQ(SetScrollInfo(list, SB_VERT, &info, TRUE), 90) << "at most max - page + 1";
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 90);
    EXPECT_EQ(SetScrollPos(list, SB_VERT, -5, TRUE), 90);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
    SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &read));
    EXPECT_EQ(read.nMin, 0);
    EXPECT_EQ(read.nMax, 99);
    EXPECT_EQ(read.nPage, 10u);
    EXPECT_EQ(read.nTrackPos, 0);

    // A range that needs no scrolling hides the bar, and the client grows back (WM_SIZE).
    recorder.clear();
    // Ten units, 0 to 9, fit in a page of 10, so the highest position is 9 - 10 + 1 = 0 and there
    // is nothing to scroll.
    SCROLLINFO small{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 9, 10, 0, 0};
    SetScrollInfo(list, SB_VERT, &small, TRUE);
    EXPECT_FALSE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 117);
    EXPECT_EQ(recorder.last("list", WM_SIZE)->lParam, MAKELPARAM(117, 217));
    // With SIF_DISABLENOSCROLL the same useless range greys the bar instead of removing it, so the
    // WS_VSCROLL bit has to come back.
    small.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(list, SB_VERT, &small, TRUE);
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL) << "kept, disabled";
    EXPECT_TRUE(ShowScrollBar(list, SB_VERT, FALSE));
    EXPECT_FALSE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(SetScrollInfo(list, SB_CTL, &small, TRUE), 0) << "no scroll bar controls here";
}

// A press on a bar runs the tracking loop inside its dispatch: each step below runs when
// that loop's queue has drained, as a user's next action would come.
TEST_F(ScrollBars, ArrowRepeatsOnTheClockUntilRelease)
{
    host.moveMouse(onBar(210));
    host.pressButton(onBar(210));
    host.addStep([&](HeadlessHost& display) {
        EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN}));
        // The press itself sends one line request, and the first repeat is due 400 ms later.
        // Stopping at 399 and adding 1 ms in the next step pins that delay from both sides.
        display.advanceClock(399);
    });
    host.addStep([&](HeadlessHost& display) {
        EXPECT_EQ(codes.size(), 1u) << "the first repeat waits";
        display.advanceClock(1);
    });
    // After the first repeat the interval drops to 50 ms. One request from the press, one at 400
    // ms and one for each of these two steps make the four expected below.
    host.addStep([](HeadlessHost& display) { display.advanceClock(50); });
    host.addStep([](HeadlessHost& display) { display.advanceClock(50); });
    host.addStep([&](HeadlessHost& display) {
        EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
        EXPECT_EQ(GetCapture(), list);
        display.releaseButton(onBar(210));
    });
    // This call dispatches the press and does not return until tracking is over, since the steps
    // run from the nested loop. They must be queued beforehand; without the release in the last
    // one the loop would have nothing to end it.
    host.runUntilIdle();
    EXPECT_EQ(host.stepsLeft(), 0u);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    EXPECT_EQ(GetCapture(), nullptr);
    host.advanceClock(500);
    host.runUntilIdle();
    EXPECT_EQ(codes.size(), 5u) << "no repeats after the release";
    // Four line requests of one unit each give 4; the closing SB_ENDSCROLL moves nothing.
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 4);
    EXPECT_EQ(recorder.count("list", WM_LBUTTONUP), 0) << "tracking took the release";
}

TEST_F(ScrollBars, RepeatPausesWhileThePointerIsOffThePart)
{
    host.pressButton(onBar(5));
    host.addStep([&](HeadlessHost& display) {
        EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEUP}));
        // Row 100 is still on the bar but in the track, no longer on the up arrow that was
        // pressed. A full second then passes, well over the 400 ms delay, without a second
        // request.
        display.moveMouse(onBar(100));
    });
    host.addStep([](HeadlessHost& display) { display.advanceClock(1000); });
    host.addStep([&](HeadlessHost& display) {
        EXPECT_EQ(codes.size(), 1u);
        display.releaseButton(onBar(100));
    });
    host.runUntilIdle();
    EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL}));
}

TEST_F(ScrollBars, PageAreasPageAndTheThumbDragsWithTrackThenPosition)
{
    // Row 150 is below the thumb, which ends at 34, so the click pages down and the position
    // becomes 10. It is put back to 0 afterwards because the drag expects the thumb at the top.
    host.click(onBar(150));
    host.runUntilIdle();
    EXPECT_EQ(codes, (std::vector<WORD>{SB_PAGEDOWN, SB_ENDSCROLL}));
    SetScrollPos(list, SB_VERT, 0, TRUE);
    codes.clear();
    // The thumb: 18 pixels at the top of the track; grab it in the middle, drag 82 pixels.
    host.drag(onBar(26), onBar(108), platform::MouseButton::left, 2);
    SCROLLINFO after{sizeof(SCROLLINFO), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
    host.runUntilIdle();
    host.releaseButton(onBar(108));
    host.runUntilIdle();
    EXPECT_EQ(codes, (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    // The two moves end 41 and 82 pixels from the grab point. Scaled by 90 positions over 165
    // pixels that is 22.4 and 44.7, rounded to 22 and 45; the final SB_THUMBPOSITION repeats the
    // last value.
    EXPECT_EQ(tracked, (std::vector<int>{22, 45, 45}));
    GetScrollInfo(list, SB_VERT, &after);
    EXPECT_EQ(after.nPos, 45);
}

TEST_F(ScrollBars, DrawnThumbFollowsThePosition)
{
    // Pixels of the bar, at the window's own coordinates (the bar is outside the client).
    auto barPixel = [&](int y) { return host.pixel(list, POINT{108, y}); };
    // 17 skips the arrow and 9 is half of the 18-pixel thumb, so this samples its centre at
    // position 0. Row 150 is bare track at that position.
    COLORREF thumb = barPixel(17 + 9);
    COLORREF track = barPixel(150);
    EXPECT_NE(thumb, track);
    SetScrollPos(list, SB_VERT, 45, TRUE);
    // Position 45 is half of 90, so the thumb moves half of its 165 pixels of travel: 17 + 82 = 99
    // is its new top. No loop runs in between, so the bar must be redrawn within SetScrollPos.
    EXPECT_EQ(barPixel(99 + 9), thumb);
    EXPECT_EQ(barPixel(17 + 9), track);
    keepPictureOnFailure(top, "scroll-thumb");
}

TEST_F(ScrollBars, DisabledBarsAndHorizontalBars)
{
    EXPECT_TRUE(EnableScrollBar(list, SB_VERT, ESB_DISABLE_BOTH));
    host.click(onBar(210));
    host.runUntilIdle();
    EXPECT_TRUE(codes.empty());
    EnableScrollBar(list, SB_VERT, ESB_ENABLE_BOTH);

    ShowScrollBar(list, SB_HORZ, TRUE);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 300, 100, 0, 0};
    SetScrollInfo(list, SB_HORZ, &info, TRUE);
    RECT client;
    GetClientRect(list, &client);
    // The horizontal bar takes 17 pixels of height as the vertical one does of width: 217 - 17 =
    // 200.
    EXPECT_EQ(client.bottom, 200);
    host.runUntilIdle();
    codes.clear();
    // The horizontal bar occupies rows 200 to 216 and ends at column 99, where the vertical bar
    // begins. Column 90 is therefore on its right arrow, which covers 83 to 99.
    host.click(host.toScreen(list, POINT{90, 208}));
    host.runUntilIdle();
    EXPECT_EQ(codes, (std::vector<WORD>{SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(recorder.count("list", WM_HSCROLL), 2);
}

// These are globals because a hook procedure is a plain function pointer and cannot capture a
// test's locals. The test resets them before installing the hook.
int scrollFilterCode = -1;
int scrollFilterCalls = 0;
LRESULT CALLBACK scrollFilter(int code, WPARAM, LPARAM)
{
    scrollFilterCode = code;
    ++scrollFilterCalls;
    // FALSE lets the message continue to the tracking loop. A nonzero result would mark it as
    // handled, and the loop would not get the release it is waiting for.
    return FALSE;
}

TEST_F(ScrollBars, TrackingRunsTheModalLoopWithItsFilterCode)
{
    scrollFilterCode = -1;
    scrollFilterCalls = 0;
    HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, &scrollFilter, nullptr, 0);
    host.pressButton(onBar(210));
    host.addStep([&](HeadlessHost& display) { display.releaseButton(onBar(210)); });
    host.runUntilIdle();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(scrollFilterCode, MSGF_SCROLLBAR);
    EXPECT_GE(scrollFilterCalls, 1) << "the release went through the filter";
    EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBars, CancelModeEndsTrackingAndItsRepeats)
{
    host.pressButton(onBar(210));
    // The message is posted, so it is the tracking loop itself that fetches and dispatches it. The
    // fixture's handler does not answer it, which leaves the cancelling to the default procedure.
    host.addStep([&](HeadlessHost&) { PostMessageW(list, WM_CANCELMODE, 0, 0); });
    host.runUntilIdle();
    EXPECT_EQ(host.stepsLeft(), 0u);
    EXPECT_EQ(GetCapture(), nullptr);
    host.advanceClock(1000);
    host.releaseButton(onBar(210));
    host.runUntilIdle();
    // A cancelled track stops without SB_ENDSCROLL: the list holds just the request from the
    // press, even after the clock has passed the repeat delay.
    EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN})) << "no repeat after the loop ended";
    // With the capture gone the release is routed by position, and as the pointer is over the bar
    // it arrives as a non-client message.
    EXPECT_EQ(recorder.count("list", WM_NCLBUTTONUP), 1) << "the release is the window's again";
}

// The window (or its parent) may destroy it inside each scroll request the tracking sends.
struct DestroyCase {
    // The name becomes part of the generated test's name, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    WORD code;      // destroyed inside this request
    bool drag;      // grab the thumb instead of the arrow
    bool parent;    // the parent goes (and the bar's window with it)
};

class ScrollBarsDestroyed : public ScrollBars, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(ScrollBarsDestroyed, TrackingEndsWhenTheWindowDiesInsideARequest)
{
    const DestroyCase& each = GetParam();
    HWND parent = top;
    // This handler takes the place of the fixture's. It logs the codes but sets no position, so it
    // makes no call on the window after destroying it.
    recorder.setHandler("list", [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_VSCROLL)
            return std::nullopt;
        codes.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == each.code)
            DestroyWindow(each.parent ? parent : window);
        return 0;
    });
    if (each.drag) {
        // The whole drag is queued before the loop runs. In the thumb-track case the window dies
        // at the first move, and the remaining move and the release arrive when it no longer
        // exists.
        host.pressButton(onBar(26));
        host.moveMouse(onBar(60));
        host.moveMouse(onBar(80));
        host.releaseButton(onBar(80));
    } else {
        host.pressButton(onBar(210));
        // These steps move the clock past the first repeat and the one after it, giving a repeat
        // timer that outlived the window its chance to fire.
        host.addStep([](HeadlessHost& display) { display.advanceClock(400); });
        host.addStep([](HeadlessHost& display) { display.advanceClock(50); });
    }
    host.runUntilIdle();
    EXPECT_FALSE(IsWindow(list));
    // An SB_ENDSCROLL sent after the fatal request would be the last code and fail here. That
    // matters most for SB_THUMBPOSITION, which it normally follows at once.
    EXPECT_EQ(codes.back(), each.code) << "nothing was sent after the destruction";
    EXPECT_EQ(GetCapture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollBarsDestroyed,
                         ::testing::Values(DestroyCase{"FirstLine", SB_LINEDOWN, false, false},
                                           DestroyCase{"ParentOnFirstLine", SB_LINEDOWN, false, true},
                                           DestroyCase{"ThumbTrack", SB_THUMBTRACK, true, false},
                                           DestroyCase{"ParentOnThumbPosition", SB_THUMBPOSITION, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace coretest
