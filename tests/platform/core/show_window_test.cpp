// Minimised, maximised and normal windows both ways: ShowWindow's commands from the
// program, and the headless host's window manager used as a user would. Each change
// keeps IsIconic/IsZoomed, the WS_MINIMIZE/WS_MAXIMIZE bits, WM_SIZE and the host's
// record in agreement.
#include "core_support.h"

namespace coretest {
namespace {

// The placement a test expects. expectPlacement compares it with five separate answers about the
// window, so normal stands for neither minimised nor maximised in each of them.
enum class Expect { normal, minimized, maximized };

// Fixture with two top-level windows that don't overlap: other covers x 600 to 800 and top covers
// x 100 to 500. The tests act on top, whose 400 by 300 size is the one they expect back in WM_SIZE
// after a restore.
class Placement : public CoreTest {
protected:
    Placement()
    {
        other = createTop(u"other", RECT{600, 100, 800, 300});
        top = createTop(u"top", RECT{100, 100, 500, 400});
        // Pending work is run first and the recorder emptied after it, so messages from creation
        // don't count towards a test's WM_SIZE totals.
        host.runUntilIdle();
        recorder.clear();
    }
    // Everything that tells the window's placement says `expected`.
    void expectPlacement(Expect expected, const char* where)
    {
        const LONG_PTR style = GetWindowLongPtrW(top, GWL_STYLE);
        EXPECT_EQ(IsIconic(top) != FALSE, expected == Expect::minimized) << where;
        EXPECT_EQ(IsZoomed(top) != FALSE, expected == Expect::maximized) << where;
        EXPECT_EQ((style & WS_MINIMIZE) != 0, expected == Expect::minimized) << where;
        EXPECT_EQ((style & WS_MAXIMIZE) != 0, expected == Expect::maximized) << where;
        // The record is looked up anew at each call. The assertion after it returns from this
        // helper alone, not from the calling test, and keeps the two checks below from reading
        // through a null pointer.
        const auto* record = host.record(top);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->minimized, expected == Expect::minimized) << where << ": the host's idea";
        // A record may carry both flags, as when a maximised window is then minimised. Minimised
        // wins, matching IsZoomed, which is expected to be false for a minimised window.
        EXPECT_EQ(record->maximized && !record->minimized, expected == Expect::maximized) << where;
    }
    // The one WM_SIZE since the last call, with its type and client size.
    void expectOneSize(WPARAM type, int width, int height, const char* where)
    {
        // Demands exactly one WM_SIZE, so a change that is announced twice fails as surely as one
        // that isn't announced. The recorder is emptied at the end, which lets a test call this
        // after each step without clearing in between.
        EXPECT_EQ(recorder.count("top", WM_SIZE), 1) << where;
        auto size = recorder.last("top", WM_SIZE);
        ASSERT_TRUE(size.has_value()) << where;
        EXPECT_EQ(size->wParam, type) << where;
        // The client width is in the low word and the height in the high word: 400 by 300 is
        // 0x012C0190.
        EXPECT_EQ(size->lParam, MAKELPARAM(width, height)) << where;
        recorder.clear();
    }
    // Reads the rectangle afresh in screen coordinates, so a test can keep one copy from before a
    // change and compare it with a later call.
    RECT windowRect() const
    {
        RECT rect;
        GetWindowRect(top, &rect);
        return rect;
    }
    HWND other = nullptr;
    HWND top = nullptr;
};

// One ShowWindow command with the state it starts from and the outcome. otherActiveBefore makes
// the other window active first; without that, a command that activates top could not be told from
// one that leaves activation alone.
struct ShowCase {
    const char* name;
    int command;
    bool otherActiveBefore;
    Expect placement;
    bool topActiveAfter;
};

class ShowCommands : public Placement, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowCommands, CommandPlacesAndActivatesAsWin32Does)
{
    const ShowCase& each = GetParam();
    if (each.otherActiveBefore)
        SetActiveWindow(other);
    // Drops whatever the activation change recorded, so the last WM_SIZE read below comes from the
    // command itself.
    recorder.clear();
    ShowWindow(top, each.command);
    expectPlacement(each.placement, each.name);
    EXPECT_EQ(GetActiveWindow() == top, each.topActiveAfter);
    // The WM_SIZE type is derived from the expected placement, so a row of the table can't ask for
    // a type that contradicts its placement.
    const WPARAM type = each.placement == Expect::minimized   ? SIZE_MINIMIZED
                        : each.placement == Expect::maximized ? SIZE_MAXIMIZED
                                                              : SIZE_RESTORED;
    EXPECT_EQ(recorder.last("top", WM_SIZE)->wParam, type);
}

// SW_SHOWMINIMIZED and SW_SHOWMINNOACTIVE both start with the other window active and both end
// minimised; they differ in whether top becomes active. The names become part of the test names,
// so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowCommands,
    ::testing::Values(ShowCase{"MinimizeHandsActivationOn", SW_MINIMIZE, false, Expect::minimized, false},
                      ShowCase{"ShowMinimizedActivates", SW_SHOWMINIMIZED, true, Expect::minimized, true},
                      ShowCase{"ShowMinNoActiveLeavesTheActiveWindow", SW_SHOWMINNOACTIVE, true, Expect::minimized,
                               false},
                      ShowCase{"MaximizeActivates", SW_MAXIMIZE, true, Expect::maximized, true},
                      ShowCase{"ForceMinimize", SW_FORCEMINIMIZE, false, Expect::minimized, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Maximising asks WM_GETMINMAXINFO first; its defaults put the window's frame outside
// the work area by the frame's widths, so the client fills the work area; an answer moves
// and sizes the maximised window instead.
TEST_F(Placement, MaximizingPlacesTheFrameOutsideTheWorkAreaAsWmGetMinMaxInfoSays)
{
    // The frame field is the width, on each side, of the border that counts as part of the
    // window's rectangle. The default position is moved out by it once and the default size grows
    // by it twice: with a frame of 2 the window starts at work.left - 2 and is 4 pixels wider than
    // the work area. It is 0 for the plain overlapped window because the window manager draws that
    // frame.
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        int frame;
        std::optional<RECT> answer; // what the window answers, as position and size
    } cases[] = {
        {"caption and sizing border (the window manager's)", WS_OVERLAPPEDWINDOW, 0, 0, std::nullopt},
        {"a thin border", WS_POPUP | WS_BORDER | WS_THICKFRAME, 0, 1, std::nullopt},
        {"a client edge", WS_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE, 2, std::nullopt},
        {"answered", WS_OVERLAPPEDWINDOW, 0, 0, RECT{10, 20, 610, 420}},
    };
    const RECT work = host.workArea();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is created before its handler is set, so what the handler stores in `asked`
        // comes from the maximising and not from creation.
        HWND window = createTop(u"maximised", RECT{50, 50, 350, 250}, c.style | WS_VISIBLE, c.exStyle);
        std::optional<MINMAXINFO> asked;
        recorder.setHandler("maximised", [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_GETMINMAXINFO)
                return std::nullopt;
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            // The limits are copied before they are changed. That is why the checks on the
            // defaults below hold for the answered case as well.
            asked = *limits;
            if (c.answer) {
                // ptMaxSize is a width and a height, not a corner: the answer {10, 20, 610, 420}
                // becomes position (10, 20) and size 600 by 400.
                limits->ptMaxPosition = POINT{c.answer->left, c.answer->top};
                limits->ptMaxSize = POINT{c.answer->right - c.answer->left, c.answer->bottom - c.answer->top};
            }
            // A returned value ends the handling of the message with that result, while nullopt
            // lets it go on to the usual processing.
            return 0;
        });
        recorder.clear();
        ShowWindow(window, SW_MAXIMIZE);
        static const std::vector<std::string> expectedOrder{"maximised:WM_GETMINMAXINFO", "maximised:WM_SIZE"};
        // The question has to come before the size, since its answer decides what the size will
        // be.
        EXPECT_EQ(recorder.trace({WM_GETMINMAXINFO, WM_SIZE}), expectedOrder);
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(asked->ptMaxPosition.x, work.left - c.frame);
        EXPECT_EQ(asked->ptMaxPosition.y, work.top - c.frame);
        EXPECT_EQ(asked->ptMaxSize.x, work.right - work.left + 2 * c.frame);
        EXPECT_EQ(asked->ptMaxSize.y, work.bottom - work.top + 2 * c.frame);
        RECT placed{};
        GetWindowRect(window, &placed);
        RECT client{};
        GetClientRect(window, &client);
        // GetClientRect gives a rectangle that starts at (0, 0). Mapping its two corners to the
        // null window turns it into screen coordinates, comparable with the work area.
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        if (c.answer) {
            EXPECT_EQ(placed.left, c.answer->left);
            EXPECT_EQ(placed.top, c.answer->top);
            EXPECT_EQ(placed.right, c.answer->right);
            EXPECT_EQ(placed.bottom, c.answer->bottom);
        } else {
            // The whole window overhangs the work area by the frame on each side, which leaves the
            // client rectangle checked below exactly on the work area's edges.
            EXPECT_EQ(placed.left, work.left - c.frame);
            EXPECT_EQ(placed.top, work.top - c.frame);
            EXPECT_EQ(placed.right, work.right + c.frame);
            EXPECT_EQ(placed.bottom, work.bottom + c.frame);
            EXPECT_EQ(client.left, work.left) << "the client fills the work area";
            EXPECT_EQ(client.top, work.top);
            EXPECT_EQ(client.right, work.right);
            EXPECT_EQ(client.bottom, work.bottom);
        }
        // The handler refers to `asked` and `c`, which end with this round, and the next window
        // has the same name. It must be removed before DestroyWindow sends further messages and
        // before the next creation.
        recorder.clearHandlers();
        DestroyWindow(window);
    }
}

// Takes one window from normal to maximised, minimised, back to maximised and back to normal. Each
// step relies on the state the one before it left, so the order matters.
TEST_F(Placement, MaximizeFillsTheWorkAreaAndRestoreGoesBackOneSizeEach)
{
    const RECT normal = windowRect();
    ShowWindow(top, SW_MAXIMIZE);
    const RECT work = host.workArea();
    // This window has no frame of its own, so the window's width, and not just its client's,
    // equals the work area's.
    EXPECT_EQ(windowRect().right - windowRect().left, work.right - work.left);
    expectOneSize(SIZE_MAXIMIZED, work.right - work.left, work.bottom - work.top, "maximised");
    expectPlacement(Expect::maximized, "maximised");

    ShowWindow(top, SW_MINIMIZE);
    // Minimising keeps the window's size: the message carries the maximised client size, not zero.
    expectOneSize(SIZE_MINIMIZED, work.right - work.left, work.bottom - work.top, "minimised from maximised");
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement requires the length to be filled in before the call.
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    // The flag remembers that the window was maximised when it was minimised, and rcNormalPosition
    // still holds the rectangle from before both changes. The two restores below use one each.
    EXPECT_EQ(placement.flags & WPF_RESTORETOMAXIMIZED, WPF_RESTORETOMAXIMIZED);
    EXPECT_EQ(placement.rcNormalPosition.left, normal.left);

    // The first restore undoes just the minimising and lands on maximised; it takes the second to
    // reach the normal rectangle.
    ShowWindow(top, SW_RESTORE);
    expectOneSize(SIZE_MAXIMIZED, work.right - work.left, work.bottom - work.top, "restored to maximised");
    expectPlacement(Expect::maximized, "restored to maximised");
    ShowWindow(top, SW_RESTORE);
    expectOneSize(SIZE_RESTORED, 400, 300, "restored");
    expectPlacement(Expect::normal, "restored");
    EXPECT_EQ(windowRect().left, normal.left);
    EXPECT_EQ(windowRect().bottom, normal.bottom);
    // Restoring a normal window is no change. The count can be compared with zero because
    // expectOneSize emptied the recorder after the previous restore.
    ShowWindow(top, SW_RESTORE);
    EXPECT_EQ(recorder.count("top", WM_SIZE), 0) << "nothing changed";
}

// Used to fail: a user minimising the window (the size stays) sent no WM_SIZE at all, and
// the style bits never followed the window manager.
TEST_F(Placement, TheUserMinimisesMaximisesAndRestoresThroughTheHost)
{
    const RECT normal = windowRect();
    // From here the change starts at the host and has to reach the window's state, the reverse of
    // ShowWindow. Minimising leaves the 400 by 300 size in place, so the message can't depend on
    // the size having changed.
    host.minimize(top);
    expectOneSize(SIZE_MINIMIZED, 400, 300, "the user minimised");
    expectPlacement(Expect::minimized, "the user minimised");
    host.restore(top);
    expectOneSize(SIZE_RESTORED, 400, 300, "the user restored");
    expectPlacement(Expect::normal, "the user restored");

    host.maximize(top);
    const RECT work = host.workArea();
    expectOneSize(SIZE_MAXIMIZED, work.right - work.left, work.bottom - work.top, "the user maximised");
    expectPlacement(Expect::maximized, "the user maximised");
    host.restore(top);
    expectOneSize(SIZE_RESTORED, 400, 300, "the user restored from maximised");
    EXPECT_EQ(windowRect().left, normal.left);

    // The program maximises, the user restores: both sides know the rectangle to go back to.
    ShowWindow(top, SW_MAXIMIZE);
    // Removes the WM_SIZE that the program's maximising caused; otherwise expectOneSize would
    // count two.
    recorder.clear();
    host.restore(top);
    expectOneSize(SIZE_RESTORED, 400, 300, "restored by the user after the program maximised");
    expectPlacement(Expect::normal, "restored by the user after the program maximised");
    EXPECT_EQ(windowRect().top, normal.top);
}

// A hidden window (WS_MAXIMIZE at creation, ShowWindow(SW_SHOWMINIMIZED) of a hidden one)
// is placed before it is shown: the host hears the placement alone first and keeps the
// window off screen, so it is never put on screen early or shown restored first.
TEST_F(Placement, AHiddenWindowIsPlacedWithoutBeingPutOnScreen)
{
    // The style has WS_MAXIMIZE but not WS_VISIBLE, so the window is zoomed and its host record
    // says maximised while shown stays false.
    HWND hidden = CreateWindowExW(0, recordingClass, u"hidden", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 10, 10, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsZoomed(hidden));
    EXPECT_FALSE(host.record(hidden)->shown);
    EXPECT_TRUE(host.record(hidden)->maximized) << "the host knows the placement to map it in";
    ShowWindow(hidden, SW_SHOW);
    EXPECT_TRUE(host.record(hidden)->shown);
    EXPECT_TRUE(host.record(hidden)->maximized) << "mapped maximised";

    // Hiding sends its own WM_SHOWWINDOW, so the recorder is emptied after it and the trace below
    // starts with the command under test.
    ShowWindow(top, SW_HIDE);
    recorder.clear();
    ShowWindow(top, SW_SHOWMINIMIZED);
    expectPlacement(Expect::minimized, "shown minimised from hidden");
    // The window is told that it will be shown before it is told its minimised size, and each
    // message comes once.
    EXPECT_EQ(recorder.trace({WM_SHOWWINDOW, WM_SIZE}),
              (std::vector<std::string>{"top:WM_SHOWWINDOW", "top:WM_SIZE"}));
}

TEST_F(Placement, CreationStylesAndShowDefaultPlaceTheWindow)
{
    // With WS_MAXIMIZE and WS_VISIBLE together, creation itself ends maximised: no ShowWindow call
    // is made, and the last WM_SIZE already has the maximised type.
    HWND big = CreateWindowExW(0, recordingClass, u"big", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | WS_VISIBLE, 10, 10,
                               200, 100, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(IsZoomed(big));
    EXPECT_EQ(recorder.last("big", WM_SIZE)->wParam, SIZE_MAXIMIZED);
    HWND small = CreateWindowExW(0, recordingClass, u"small", WS_OVERLAPPEDWINDOW | WS_MINIMIZE, 10, 10, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(IsIconic(small));
    EXPECT_FALSE(IsWindowVisible(small)) << "placed, not shown";
    ShowWindow(small, SW_SHOW);
    EXPECT_TRUE(IsIconic(small)) << "SW_SHOW keeps the placement";
    EXPECT_TRUE(IsWindowVisible(small));

    // SW_SHOWDEFAULT names no placement itself; it takes the command set here, so the window,
    // created normal, ends up maximised.
    platform::setStartupShowCommand(SW_SHOWMAXIMIZED);
    HWND started = createTop(u"started", RECT{0, 0, 100, 100}, WS_OVERLAPPEDWINDOW);
    ShowWindow(started, SW_SHOWDEFAULT);
    EXPECT_TRUE(IsZoomed(started));

    HWND child = createChild(top, u"child", 1, RECT{0, 0, 50, 50});
    ShowWindow(child, SW_MAXIMIZE);
    EXPECT_FALSE(IsZoomed(child)) << "child windows are never maximised";
}

// Owned windows go with their owner, as on Win32: hidden as it is minimised (WM_SHOWWINDOW
// with SW_PARENTCLOSING, which DefWindowProcW carries out), shown again without activation
// as it is restored (SW_PARENTOPENING), whoever asks. Used to fail: the owned window stayed
// on screen over a minimised owner (on a real display: a modal About box left alone, or
// hidden with its disabled frame and never shown again).
class OwnedWindows : public Placement, public ::testing::WithParamInterface<bool> {
protected:
    // Adds three popups to the fixture. hiddenOwned has no WS_VISIBLE and shows that a restore
    // leaves alone what was hidden before. The unowned one is visible but has no owner;
    // showsAndSizes lists messages of all windows, so it would appear in the traces if it were
    // hidden or shown by mistake.
    OwnedWindows()
    {
        owned = CreateWindowExW(0, recordingClass, u"owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 200, 100,
                                top, nullptr, nullptr, nullptr);
        hiddenOwned = CreateWindowExW(0, recordingClass, u"hiddenOwned", WS_POPUP | WS_CAPTION, 150, 150, 200, 100,
                                      top, nullptr, nullptr, nullptr);
        CreateWindowExW(0, recordingClass, u"unowned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 200, 100,
                        nullptr, nullptr, nullptr, nullptr);
        host.runUntilIdle();
        recorder.clear();
    }
    // The parameter chooses who asks: true goes through the host as a user would, false through
    // ShowWindow. The tests expect the same messages either way.
    void minimize()
    {
        if (GetParam())
            host.minimize(top);
        else
            ShowWindow(top, SW_MINIMIZE);
    }
    void restore()
    {
        if (GetParam())
            host.restore(top);
        else
            ShowWindow(top, SW_RESTORE);
    }
    // "window:WM_SHOWWINDOW(shown,status)" and "window:WM_SIZE(type)" in order.
    std::vector<std::string> showsAndSizes() const
    {
        std::vector<std::string> seen;
        for (const Entry& entry : recorder.all())
            if (entry.message == WM_SHOWWINDOW)
                seen.push_back(entry.window + ":WM_SHOWWINDOW(" + std::to_string(entry.wParam) + "," +
                               std::to_string(entry.lParam) + ")");
            else if (entry.message == WM_SIZE)
                seen.push_back(entry.window + ":WM_SIZE(" + std::to_string(entry.wParam) + ")");
        return seen;
    }
    HWND owned = nullptr;
    HWND hiddenOwned = nullptr;
};

TEST_P(OwnedWindows, HideWithTheirOwnerAndComeBackWithIt)
{
    minimize();
    // The owned window gets two messages: the notice with status 1, and then, as DefWindowProcW
    // answers that notice by hiding it, the ordinary hide with status 0. Both come before the
    // owner's own WM_SIZE(1), which is SIZE_MINIMIZED.
    EXPECT_EQ(showsAndSizes(), (std::vector<std::string>{"owned:WM_SHOWWINDOW(0,1)", "owned:WM_SHOWWINDOW(0,0)",
                                                         "top:WM_SIZE(1)"}));
    EXPECT_FALSE(IsWindowVisible(owned));
    EXPECT_FALSE(host.record(owned)->shown) << "taken off the display";
    EXPECT_TRUE(IsIconic(top));
    recorder.clear();

    restore();
    // The order is reversed on the way back: the owner is restored first, and then the owned
    // window gets the notice with status 3 and the ordinary show with status 0.
    EXPECT_EQ(showsAndSizes(), (std::vector<std::string>{"top:WM_SIZE(0)", "owned:WM_SHOWWINDOW(1,3)",
                                                         "owned:WM_SHOWWINDOW(1,0)"}));
    EXPECT_TRUE(IsWindowVisible(owned));
    EXPECT_TRUE(host.record(owned)->shown);
    EXPECT_FALSE(IsWindowVisible(hiddenOwned)) << "only what the minimise hid comes back";
    recorder.clear();

    // A second round behaves as the first: nothing of the first is left over.
    minimize();
    restore();
    EXPECT_TRUE(IsWindowVisible(owned));
    // Two messages for hiding and two for showing. A window remembered twice from the first round
    // would raise the count.
    EXPECT_EQ(recorder.count("owned", WM_SHOWWINDOW), 4);
}

TEST_P(OwnedWindows, AWindowThatRefusesToHideIsNotShownAgain)
{
    // Answering 0 keeps the message from DefWindowProcW, which would have done the hiding, so the
    // window stays visible over its minimised owner.
    recorder.setHandler("owned", [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SHOWWINDOW)
            return 0;
        return std::nullopt;
    });
    minimize();
    EXPECT_TRUE(IsWindowVisible(owned));
    restore();
    // The restore sends the owned window nothing, because the minimising did not hide it; just the
    // one refused notice appears.
    EXPECT_EQ(showsAndSizes(), (std::vector<std::string>{"owned:WM_SHOWWINDOW(0,1)", "top:WM_SIZE(1)",
                                                         "top:WM_SIZE(0)"}));
}

TEST_P(OwnedWindows, AnOwnedWindowMayDestroyItselfOrItsOwnerAsItIsTold)
{
    for (const char* destroyed : {"owned", "top"}) {
        SCOPED_TRACE(destroyed);
        HWND victim = std::string(destroyed) == "owned" ? owned : top;
        // The window is destroyed in the middle of the minimising, while owned windows are being
        // told. In the second round the victim is the owner itself, which takes its owned windows
        // with it, so the code that sent the notice must cope with either being gone.
        recorder.setHandler("owned", [victim](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_SHOWWINDOW)
                DestroyWindow(victim);
            return std::nullopt;
        });
        minimize();
        EXPECT_FALSE(IsWindow(victim));
        // When the owned window was the victim, the owner must still finish minimising and be
        // restorable. When the owner was the victim, there is nothing left to restore.
        if (IsWindow(top)) {
            EXPECT_TRUE(IsIconic(top));
            restore();
            EXPECT_FALSE(IsIconic(top));
        }
        // The handler goes first, since creating a visible window sends WM_SHOWWINDOW and would
        // set it off. The new window then serves the next round, without an owner if top is gone.
        recorder.clearHandlers();
        owned = CreateWindowExW(0, recordingClass, u"owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 200, 100,
                                IsWindow(top) ? top : nullptr, nullptr, nullptr, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Asking, OwnedWindows, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TheUser" : "TheProgram"; });

} // namespace
} // namespace coretest
