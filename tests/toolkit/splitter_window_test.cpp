// The splitter: geometry and clamping, the fraction kept across resizes, dragging,
// double click, the active pane and focus, the minimum's resets, and notifications
// passed on to its parent.
#include "toolkit/splitter_window.h"

#include "toolkit_fixture.h"

#include "commctrl.h"

namespace {

// A 600 by 400 splitter with two panes that are not yet attached; each test calls setPanes itself
// where it needs them. The widths expected in the tests are worked out from this 600.
class SplitterTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        frame = makeTopLevel(800, 600);
        ASSERT_NE(splitter.create(frame, RECT{0, 0, 600, 400}), nullptr);
        ASSERT_NE(left.create(splitter.window), nullptr);
        ASSERT_NE(right.create(splitter.window), nullptr);
    }

    // Gives a pane's rectangle in splitter coordinates, so its edges compare directly with
    // position().
    RECT placeOf(HWND pane) const
    {
        RECT rect{};
        GetWindowRect(pane, &rect);
        MapWindowPoints(nullptr, splitter.window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // The two zeros are not a place to move to: SWP_NOMOVE makes the call ignore them. Running
    // until idle lets the new layout settle before it is measured.
    void resize(int width, int height)
    {
        SetWindowPos(splitter.window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        host->runUntilIdle();
    }

    // The bar's width is a system metric, so expected positions are computed from it and not
    // written as fixed numbers.
    int bar() const { return GetSystemMetrics(SM_CXSIZEFRAME); }

    HWND frame = nullptr;
    SplitterWindow splitter;
    ScriptedWindow left;
    ScriptedWindow right;
};

} // namespace

TEST_F(SplitterTest, PanesSitEitherSideOfTheBarAndMiddleCentresIt)
{
    splitter.setPanes(left.window, right.window);
    splitter.setPosition(SplitterWindow::middle);
    EXPECT_EQ(splitter.position(), (600 - bar()) / 2);
    RECT leftPlace = placeOf(left.window);
    RECT rightPlace = placeOf(right.window);
    EXPECT_EQ(leftPlace.left, 0);
    EXPECT_EQ(leftPlace.right, splitter.position());
    EXPECT_EQ(rightPlace.left, splitter.position() + bar());
    EXPECT_EQ(rightPlace.right, 600);
    EXPECT_EQ(leftPlace.bottom, 400);
    // The fraction is kept in ten-thousandths of the width. With a bar of 4, say, the middle is
    // 298 and the fraction 4967, as MulDiv rounds to the nearest.
    EXPECT_EQ(splitter.proportionalPosition(), MulDiv(splitter.position(), 10000, 600));
}

TEST_F(SplitterTest, PositionsAreClampedToTheMinimumPaneWidth)
{
    EXPECT_EQ(splitter.minimumPaneWidth, 2 * GetSystemMetrics(SM_CXEDGE)) << "creation's minimum";
    splitter.setPanes(left.window, right.window);
    splitter.minimumPaneWidth = 200;
    struct Case {
        int asked;
        int placed;
    } cases[] = {{-50, 200}, {0, 200}, {199, 200}, {250, 250}, {600 - bar() - 200, 600 - bar() - 200}, {599, 600 - bar() - 200}, {100000, 600 - bar() - 200}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.asked);
        splitter.setPosition(testCase.asked);
        EXPECT_EQ(splitter.position(), testCase.placed);
    }
}

TEST_F(SplitterTest, AResizeKeepsTheFractionLastSetNotTheOneAResizeGives)
{
    splitter.setPanes(left.window, right.window);
    splitter.minimumPaneWidth = 50;
    splitter.setPosition(150); // a quarter of 600
    // The stored fraction is 2500, and 2500 ten-thousandths of 1200 are 300.
    resize(1200, 400);
    EXPECT_EQ(splitter.position(), 300);
    // A quarter of 100 is 25, raised to the minimum of 50. The two minimums and the bar don't fit
    // into 100 together, and the left pane's minimum wins.
    resize(100, 400);
    EXPECT_EQ(splitter.position(), 50) << "clamped while small";
    resize(1200, 400);
    EXPECT_EQ(splitter.position(), 300) << "the clamp at the small size did not change the fraction";
}

// With no width there is nothing to take a fraction of, so 0 is stored and no division by zero may
// happen. Every later size then starts from position 0 and is raised to the minimum of 200.
TEST_F(SplitterTest, APositionSetWhileZeroWideLandsAtTheMinimumOnceSized)
{
    resize(0, 0);
    splitter.setPanes(left.window, right.window);
    splitter.setPosition(SplitterWindow::middle);
    EXPECT_EQ(splitter.proportionalPosition(), 0);
    splitter.minimumPaneWidth = 200;
    for (int width : {600, 900, 700}) {
        resize(width, 300);
        EXPECT_EQ(splitter.position(), 200);
        EXPECT_EQ(placeOf(left.window).right, 200);
    }
}

TEST_F(SplitterTest, DraggingTheBarMovesItWithinTheMinimumAndADoubleClickCentresIt)
{
    splitter.setPanes(left.window, right.window);
    splitter.minimumPaneWidth = 100;
    splitter.setPosition(200);
    // The grip lies inside the bar, not on its edge. The drag must keep that distance, so moving
    // the pointer by 150 takes the bar from 200 to exactly 350.
    int grip = 200 + bar() / 2;
    host->drag(splitter.window, POINT{grip, 50}, POINT{grip + 150, 50});
    host->runUntilIdle();
    EXPECT_EQ(splitter.position(), 350);
    EXPECT_EQ(placeOf(left.window).right, 350);
    EXPECT_EQ(GetCapture(), nullptr) << "capture released at the end of the drag";
    host->drag(splitter.window, POINT{350 + bar() / 2, 50}, POINT{5, 50});
    host->runUntilIdle();
    EXPECT_EQ(splitter.position(), 100) << "never narrower than the minimum";
    // The drag ended at 100 of 600, a fraction of 1667 after rounding; of 1200 that is again 200.
    resize(1200, 400);
    EXPECT_EQ(splitter.position(), 200) << "a drag sets the fraction";
    host->doubleClick(splitter.window, POINT{200 + bar() / 2, 60});
    host->runUntilIdle();
    EXPECT_EQ(splitter.position(), (1200 - bar()) / 2);
}

TEST_F(SplitterTest, TheActivePaneTakesTheFocusAndAClickInTheOtherPaneMakesItActive)
{
    splitter.setPanes(left.window, right.window);
    splitter.setPosition(SplitterWindow::middle);
    splitter.setActivePane(0);
    EXPECT_EQ(GetFocus(), left.window);
    // The focus is parked on the frame so that giving it to the splitter is a real change and
    // sends WM_SETFOCUS.
    SetFocus(frame);
    SetFocus(splitter.window);
    EXPECT_EQ(GetFocus(), left.window) << "the splitter hands its focus to the active pane";

    // The click lands in the pane's own window, so the splitter has to learn of it as the parent.
    // Pane 0 is the left one and pane 1 the right.
    host->click(right.window, POINT{10, 10});
    host->runUntilIdle();
    EXPECT_EQ(splitter.activePane(), 1);
    SetFocus(frame);
    SetFocus(splitter.window);
    EXPECT_EQ(GetFocus(), right.window);
}

TEST_F(SplitterTest, SettingChangesResetTheMinimum)
{
    // A value unlike the default, so the reset can be seen.
    splitter.minimumPaneWidth = 200;
    SendMessageW(splitter.window, WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(splitter.minimumPaneWidth, 2 * GetSystemMetrics(SM_CXEDGE));
}

TEST_F(SplitterTest, NotificationsOfThePanesGoOnToTheParentUnchanged)
{
    std::vector<NMHDR> arrived;
    ScriptedWindow parent;
    parent.onMessage = [&](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message != WM_NOTIFY)
            return false;
        // The header is copied because the sender's structure need not outlive the call.
        arrived.push_back(*reinterpret_cast<NMHDR*>(lParam));
        result = 99;
        return true;
    };
    ASSERT_NE(parent.create(frame, RECT{0, 0, 300, 300}), nullptr);
    SplitterWindow inner;
    ASSERT_NE(inner.create(parent.window, RECT{0, 0, 300, 300}), nullptr);
    // The sender is not a child of `inner`, which shows that the notification is passed up whoever
    // sent it; the parent's 99 must come back as the answer.
    NMHDR header{left.window, 7, NM_DBLCLK};
    EXPECT_EQ(SendMessageW(inner.window, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header)), 99);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].hwndFrom, left.window);
    EXPECT_EQ(arrived[0].code, NM_DBLCLK);
}
