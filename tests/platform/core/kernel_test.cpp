// The kernel32 pieces that need the core (the start-up show command) and the
// rectangle helpers. kernel32's basics are tested in tests/platform/base.
#include "core_support.h"

namespace coretest {
namespace {

using StartUp = CoreTest;

// The start-up command lives outside any window, so the order matters here: the flag is read
// before a command is set, again after it is set, and only then do two windows use it.
TEST_F(StartUp, TheStartUpShowCommandIsReportedAndUsedOnceBySwShowDefault)
{
    STARTUPINFOW info{};
    GetStartupInfoW(&info);
    EXPECT_EQ(info.dwFlags & STARTF_USESHOWWINDOW, 0u);
    platform::setStartupShowCommand(SW_SHOWMINIMIZED);
    GetStartupInfoW(&info);
    EXPECT_EQ(info.cb, sizeof(STARTUPINFOW));
    EXPECT_EQ(info.dwFlags & STARTF_USESHOWWINDOW, STARTF_USESHOWWINDOW);
    EXPECT_EQ(info.wShowWindow, SW_SHOWMINIMIZED);
    HWND first = createTop(u"first", RECT{0, 0, 100, 100}, WS_OVERLAPPEDWINDOW);
    // This first SW_SHOWDEFAULT uses up the stored SW_SHOWMINIMIZED. The second window makes the
    // same call and must not come up minimized.
    ShowWindow(first, SW_SHOWDEFAULT);
    EXPECT_TRUE(IsIconic(first));
    EXPECT_EQ(recorder.last("first", WM_SIZE)->wParam, SIZE_MINIMIZED);
    HWND second = createTop(u"second", RECT{0, 0, 100, 100}, WS_OVERLAPPEDWINDOW);
    ShowWindow(second, SW_SHOWDEFAULT);
    EXPECT_FALSE(IsIconic(second));
}

bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST(Rectangles, ArithmeticFollowsWin32)
{
    RECT a{0, 0, 10, 10};
    RECT b{5, 5, 15, 15};
    RECT out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(same(out, RECT{5, 5, 10, 10}));
    RECT far{20, 20, 30, 30};
    EXPECT_FALSE(IntersectRect(&out, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&out));
    // The union is the bounding box, gap included: 0..10 and 20..30 give 0..30 on both axes.
    EXPECT_TRUE(UnionRect(&out, &a, &far));
    EXPECT_TRUE(same(out, RECT{0, 0, 30, 30}));
    RECT top{0, 0, 10, 4};
    EXPECT_TRUE(SubtractRect(&out, &a, &top));
    EXPECT_TRUE(same(out, RECT{0, 4, 10, 10})) << "a full-width cut shortens it";
    EXPECT_TRUE(SubtractRect(&out, &a, &b));
    EXPECT_TRUE(same(out, a)) << "a corner cut leaves it whole";
    // Nothing is left of a rectangle cut by itself, so the call reports FALSE.
    EXPECT_FALSE(SubtractRect(&out, &a, &a));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5})) << "right and bottom are outside";
    // These calls change a in place, so they come after the tests that need 0..10. Inflating moves
    // each side outwards: x 0..10 becomes -2..12.
    InflateRect(&a, 2, 1);
    EXPECT_TRUE(same(a, RECT{-2, -1, 12, 11}));
    OffsetRect(&a, 2, 1);
    EXPECT_TRUE(same(a, RECT{0, 0, 14, 12}));
}

} // namespace
} // namespace coretest
