// Geometry with arguments in the INT_MAX range: window rectangles, the non-client
// calculation (WM_NCCALCSIZE), coordinate mapping, invalidation and the rectangle calls
// saturate at the range of int. The sanitizer build turns any overflow left into a failure.
#include "core_support.h"

#include <climits>

namespace coretest {
namespace {

using IntRange = CoreTest;

// Used to fail under the sanitizer: signed overflow in the window rectangle, the client
// calculation of a bordered window with scroll bars, and the origins of its children.
TEST_F(IntRange, HugeWindowRectanglesSaturate)
{
    HWND top = createTop(u"top", RECT{0, 0, 300, 200});
    HWND child = createChild(top, u"child", 1, RECT{0, 0, 10, 10},
                             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE);
    HWND grandchild = createChild(child, u"grandchild", 2, RECT{0, 0, 10, 10});
    struct Move {
        int x, y, width, height;
    };
    const Move moves[] = {
        {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, INT_MIN, 3, 3},
        {-5, -5, INT_MAX, INT_MAX},
    };
    for (const Move& move : moves) {
        EXPECT_TRUE(MoveWindow(child, move.x, move.y, move.width, move.height, TRUE));
        MoveWindow(grandchild, move.x, move.y, move.width, move.height, TRUE);
        RECT window{};
        RECT client{};
        ASSERT_TRUE(GetWindowRect(child, &window));
        ASSERT_TRUE(GetClientRect(child, &client));
        EXPECT_LE(window.left, window.right);
        EXPECT_LE(window.top, window.bottom);
        EXPECT_GE(client.right, 0);
        EXPECT_GE(client.bottom, 0);
        POINT point{INT_MAX, INT_MIN};
        ClientToScreen(grandchild, &point);
        ScreenToClient(grandchild, &point);
        MapWindowPoints(grandchild, top, &point, 1);
        InvalidateRect(grandchild, nullptr, TRUE);
        RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        InvalidateRect(child, &huge, TRUE);
        host.click(top, POINT{5, 5});
        host.runUntilIdle();
    }
    // A program's own WM_NCCALCSIZE with the widest rectangle, both forms.
    RECT widest{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    SendMessageW(child, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&widest));
    EXPECT_LE(widest.left, widest.right);
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = RECT{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    SendMessageW(child, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, INT_MIN, INT_MAX, UINT_MAX, INT_MAX, 0};
    SetScrollInfo(child, SB_VERT, &info, TRUE);
    host.runUntilIdle();
    SetWindowPos(child, nullptr, INT_MAX, INT_MAX, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT window{};
    GetWindowRect(child, &window);
    EXPECT_GT(window.left, 100000000) << "far right, not wrapped round";
    EXPECT_GE(window.right, window.left) << "the right edge is held, not wrapped";
    SetWindowPos(child, nullptr, 0, 0, INT_MAX, INT_MAX, SWP_NOMOVE | SWP_NOZORDER);
    HWND made = CreateWindowExW(WS_EX_CLIENTEDGE, recordingClass, u"made", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                                INT_MAX, INT_MAX, INT_MAX, INT_MAX, top, nullptr, nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    host.runUntilIdle();
}

TEST_F(IntRange, RectangleCallsSaturate)
{
    RECT rect{INT_MAX - 1, INT_MIN + 1, INT_MAX, INT_MAX};
    EXPECT_TRUE(OffsetRect(&rect, 10, -10));
    EXPECT_EQ(rect.left, INT_MAX);
    EXPECT_EQ(rect.top, INT_MIN);
    EXPECT_TRUE(InflateRect(&rect, INT_MAX, INT_MAX));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, INT_MIN);
    EXPECT_EQ(rect.right, INT_MAX);
    EXPECT_EQ(rect.bottom, INT_MAX);
    RECT adjusted{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    EXPECT_TRUE(AdjustWindowRectEx(&adjusted, WS_BORDER, FALSE, WS_EX_CLIENTEDGE));
    EXPECT_EQ(adjusted.left, INT_MIN);
    EXPECT_EQ(adjusted.right, INT_MAX);
}

} // namespace
} // namespace coretest
