// KeepWindowsAliveWhileBusy on the headless host, the model of the GTK host's busy-time
// service: nothing is read before the thread has taken no message for the delay; then the
// wait cursor shows, input joins the queue, an Esc press is taken and the answer stays
// TRUE until the next poll, and a window-manager change waits for that poll; after it the
// core's cursor is back and the held change is made.
#include "busy_thread.h"
#include "host/headless/headless_host.h"
#include "windows.h"

#include <gtest/gtest.h>

namespace {

using platform::busyServiceInterval;
using platform::busyTimeDelay;
using Host = platform::headless::HeadlessHost;

int keyDowns = 0;
int keyUps = 0;

LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN)
        ++keyDowns;
    if (message == WM_KEYUP)
        ++keyUps;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeFrame()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = countingProcedure;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = u"BusyFrame";
    RegisterClassExW(&windowClass);
    HWND frame = CreateWindowExW(0, u"BusyFrame", u"busy", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    ShowWindow(frame, SW_SHOW);
    SetFocus(frame);
    return frame;
}

TEST(HeadlessBusyTime, ServesTheThreadOnlyAfterTheDelayAndHoldsWhatIsNotInputUntilTheNextPoll)
{
    Host host;
    HWND frame = makeFrame();
    host.moveMouse(frame, POINT{50, 50});
    host.runUntilIdle();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    keyDowns = keyUps = 0;

    struct Call {
        const char* what;
        std::uint64_t clockBefore; // the time the call has taken by then
        bool pressEscape;
        bool minimize;
        BOOL answer;
        bool busy;
    } calls[] = {
        {"within the delay: Esc waits unread", busyTimeDelay - 1, true, false, FALSE, false},
        {"at the delay: the Esc read and taken", 1, false, false, TRUE, true},
        {"too soon for another read: still stopping", busyServiceInterval - 1, false, true, TRUE, true},
        {"the next read: the change held", 1, false, false, TRUE, true},
    };
    for (const Call& call : calls) {
        host.addBusyStep([&call, frame](Host& busy) {
            busy.advanceClock(call.clockBefore);
            if (call.pressEscape)
                busy.pressKey(VK_ESCAPE);
            if (call.minimize)
                busy.minimize(frame);
        });
        SCOPED_TRACE(call.what);
        EXPECT_EQ(KeepWindowsAliveWhileBusy(), call.answer);
        EXPECT_EQ(host.inBusyTime(), call.busy);
        EXPECT_EQ(host.cursorShape(), call.busy ? IDC_WAIT : IDC_ARROW);
        EXPECT_FALSE(IsIconic(frame)) << "no window-manager change while the thread is busy";
        EXPECT_EQ(keyDowns + keyUps, 0) << "no procedure runs";
    }

    host.runUntilIdle();
    EXPECT_FALSE(host.inBusyTime());
    EXPECT_EQ(KeepWindowsAliveWhileBusy(), FALSE) << "the next poll ends the stop";
    EXPECT_EQ(host.cursorShape(), IDC_ARROW);
    EXPECT_TRUE(IsIconic(frame)) << "the held change was made at the poll";
    EXPECT_EQ(keyDowns, 0) << "the Esc press was taken";
    EXPECT_EQ(keyUps, 1) << "its release was queued";
}

} // namespace
