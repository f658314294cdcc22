// The two bands of top-level windows: WS_EX_TOPMOST windows stay in front of every other
// top-level window whatever is activated, raised or created after them; HWND_TOPMOST and
// HWND_NOTOPMOST move a window between the bands. A tooltip shown over its frame stays
// over it when the frame is activated again.
#include "core_support.h"

#include <vector>

namespace {

using coretest::CoreTest;

std::vector<HWND> topLevelOrder()
{
    std::vector<HWND> order;
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT))
        order.push_back(top);
    return order;
}

class TopLevelOrder : public CoreTest {
protected:
    HWND frame = createTop(u"frame", RECT{0, 0, 400, 300});
    HWND other = createTop(u"other", RECT{500, 0, 700, 200});
    HWND tip = createTop(u"tip", RECT{50, 50, 150, 70}, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST | WS_EX_NOACTIVATE);
};

TEST_F(TopLevelOrder, ActivatingOrCreatingANormalWindowKeepsItBelowTheTopmostOnes)
{
    SetActiveWindow(frame);
    SetActiveWindow(other);
    SetActiveWindow(frame);
    EXPECT_EQ(topLevelOrder().front(), tip);
    HWND later = createTop(u"later", RECT{600, 300, 700, 400});
    EXPECT_EQ(topLevelOrder().front(), tip);
    EXPECT_EQ(topLevelOrder()[1], later);
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(topLevelOrder().front(), tip);
    EXPECT_EQ(topLevelOrder()[1], frame);
    // The point over both windows belongs to the one in front.
    EXPECT_EQ(WindowFromPoint(POINT{60, 55}), tip);
}

TEST_F(TopLevelOrder, TopmostAndNotTopmostMoveAWindowBetweenTheBands)
{
    SetActiveWindow(frame);
    ASSERT_TRUE(SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_TRUE(GetWindowLongW(other, GWL_EXSTYLE) & WS_EX_TOPMOST);
    std::vector<HWND> order = topLevelOrder();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], other);
    EXPECT_EQ(order[1], tip);
    EXPECT_EQ(order[2], frame);
    ASSERT_TRUE(SetWindowPos(other, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_FALSE(GetWindowLongW(other, GWL_EXSTYLE) & WS_EX_TOPMOST);
    order = topLevelOrder();
    EXPECT_EQ(order[0], tip);
    EXPECT_EQ(order[1], other); // the top of the other band
    // A topmost window raised with HWND_TOP stays topmost and goes to the very top.
    SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(tip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(topLevelOrder().front(), tip);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

} // namespace
