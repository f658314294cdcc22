// Static through its messages on the headless host: text alignment and wrapping,
// prefixes, icons, the parent's colours, mouse transparency and SS_NOTIFY, and a
// parent that destroys the static inside each notification.
#include "dialog_test_support.h"

namespace dialogtest {
namespace {

// Places a Static on an owner window and checks it through its messages and the pixels it paints.
// makeStatic creates the owner on first use, stores the new control and lets the host run until
// idle, so that painting is done before ink or dark reads pixels. Tests that need several controls
// destroy the old one first, since they share the same rectangle. The onOwner hook sees the
// owner's messages, and nullopt from it lets a message take its usual course.
constexpr int staticId = 51;

class StaticTest : public DialogTest {
protected:
    HWND makeStatic(DWORD style, LPCWSTR text, RECT rect = RECT{20, 20, 220, 120})
    {
        // Later calls in the same test reuse the owner and replace only the control, so ink and
        // dark refer to the latest one.
        if (owner == nullptr)
            owner = createOwner(RECT{0, 0, 400, 300});
        control = createChildOf(owner, u"Static", text, style, rect, staticId);
        host.runUntilIdle();
        keepPictureOnFailure(owner, "static_test");
        return control;
    }
    // Red below half counts as ink, which works for dark text on a light ground.
    bool dark(POINT point) const { return GetRValue(host.pixel(control, point)) < 128; }
    // The first and last columns, and the last row, that hold ink.
    RECT ink() const
    {
        RECT client{};
        GetClientRect(control, &client);
        // Starts inside out, so the first dark pixel sets all four sides. With no ink at all,
        // right and bottom stay at -1. Both are the last inked pixel, not one past it as in a
        // usual RECT.
        RECT found{client.right, client.bottom, -1, -1};
        for (LONG y = 0; y < client.bottom; ++y)
            for (LONG x = 0; x < client.right; ++x)
                if (dark(POINT{x, y})) {
                    found.left = std::min(found.left, x);
                    found.top = std::min(found.top, y);
                    found.right = std::max(found.right, x);
                    found.bottom = std::max(found.bottom, y);
                }
        return found;
    }
    HWND owner = nullptr;
    HWND control = nullptr;
};

TEST_F(StaticTest, LeftCentreAndRightPlaceTheirText)
{
    // The comma operator finishes makeStatic, painting included, before ink looks at the pixels.
    RECT left = (makeStatic(SS_LEFT, u"Text"), ink());
    DestroyWindow(control);
    RECT centre = (makeStatic(SS_CENTER, u"Text"), ink());
    DestroyWindow(control);
    RECT right = (makeStatic(SS_RIGHT, u"Text"), ink());
    // The control is 200 pixels wide, from 20 to 220: left text starts within 3 pixels of its
    // edge, right text ends past 195, and centred text has its middle near 100.
    EXPECT_LT(left.left, 3);
    EXPECT_GT(right.right, 195);
    const LONG middle = (centre.left + centre.right) / 2;
    EXPECT_NEAR(middle, 100, 3);
    EXPECT_EQ(left.right - left.left, right.right - right.left);
}

TEST_F(StaticTest, WrapsTextAtWordsOverAsManyLinesAsItNeeds)
{
    RECT oneLine = (makeStatic(SS_CENTER, u"one two"), ink());
    DestroyWindow(control);
    RECT wrapped = (makeStatic(SS_CENTER, u"one two three four five six seven eight nine ten eleven twelve"), ink());
    EXPECT_GE(wrapped.bottom, oneLine.bottom + 15); // one line more at least (a line is 15 pixels)
    EXPECT_LT(wrapped.right, 200);
    DestroyWindow(control);
    RECT lines = (makeStatic(SS_LEFT, u"first\nsecond\nthird"), ink());
    EXPECT_GE(lines.bottom, oneLine.bottom + 28); // two lines more
}

TEST_F(StaticTest, NoPrefixShowsTheAmpersand)
{
    RECT prefixed = (makeStatic(SS_LEFT, u"A&B"), ink());
    DestroyWindow(control);
    RECT shown = (makeStatic(SS_LEFT | SS_NOPREFIX, u"A&B"), ink());
    // With prefixes the ampersand is not drawn, so showing it must widen the ink.
    EXPECT_GT(shown.right, prefixed.right + 4);
}

TEST_F(StaticTest, AnIconStaticTakesTheIconsSizeAndDrawsIt)
{
    // Only 5 by 5 pixels, so the size checked below must come from the icon and not from this
    // rectangle.
    makeStatic(SS_ICON, u"", RECT{20, 20, 25, 25});
    HICON icon = LoadIconW(nullptr, IDI_ERROR);
    // Setting an icon returns the one it replaces, and there is none yet; STM_SETIMAGE below
    // returns this icon for the same reason.
    EXPECT_EQ(SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(SendMessageW(control, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessageW(control, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
    RECT client{};
    GetClientRect(control, &client);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYICON));
    // The new icon must be painted before its pixel is read.
    host.runUntilIdle();
    COLORREF middle = host.pixel(control, POINT{16, 8});
    EXPECT_GT(GetRValue(middle), 150); // the error icon's red disc
    EXPECT_LT(GetGValue(middle), 100);
    HICON other = LoadIconW(nullptr, IDI_INFORMATION);
    EXPECT_EQ(SendMessageW(control, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(other)),
              reinterpret_cast<LRESULT>(icon));
}

TEST_F(StaticTest, PaintsTheGroundItsParentAnswersWithCtlColorStatic)
{
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    // Installed before the control is made, so that its first paint already asks this hook for the
    // brush.
    onOwner = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLORSTATIC)
            return reinterpret_cast<LRESULT>(green);
        return std::nullopt;
    };
    makeStatic(SS_LEFT, u"x");
    // Far from the single letter at the top left, so this pixel shows the ground and not text.
    EXPECT_EQ(host.pixel(control, POINT{150, 80}), RGB(0, 200, 0));
    DestroyWindow(control);
    DeleteObject(green);
}

TEST_F(StaticTest, ClicksGoThroughUnlessNotifyAsks)
{
    int ownerClicks = 0;
    onOwner = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Counts the press without answering it, so the owner handles it as usual.
        if (message == WM_LBUTTONDOWN)
            ++ownerClicks;
        return std::nullopt;
    };
    makeStatic(SS_LEFT, u"through");
    host.click(control, POINT{10, 10});
    host.runUntilIdle();
    EXPECT_EQ(ownerClicks, 1);
    DestroyWindow(control);
    makeStatic(SS_LEFT | SS_NOTIFY, u"notify");
    host.click(control, POINT{10, 10});
    host.runUntilIdle();
    // Still 1: with SS_NOTIFY the second click stayed with the static and reached the owner only
    // as the STN_CLICKED command. The first click sent no command, so there is exactly one.
    EXPECT_EQ(ownerClicks, 1);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].code, STN_CLICKED);
    EXPECT_EQ(commands[0].id, staticId);
    EXPECT_EQ(SendMessageW(control, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

// One row: the notification to wait for and the action on the control that makes it send it.
struct Destroying {
    const char* name;
    WORD code;
    std::function<void(platform::headless::HeadlessHost&, HWND control)> trigger;
};

class StaticDestroyedInNotification : public StaticTest, public ::testing::WithParamInterface<Destroying> {};

TEST_P(StaticDestroyedInNotification, SurvivesItsParentDestroyingIt)
{
    const Destroying& c = GetParam();
    int seen = 0;
    onOwner = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // Matches both the code and the sender, so another notification sent by the same action
        // passes by and the control lives until the one under test.
        if (message == WM_COMMAND && HIWORD(wParam) == c.code && reinterpret_cast<HWND>(lParam) == control) {
            ++seen;
            // Destroys the control while it is still inside sending the notification, so its code
            // resumes with its window already gone.
            DestroyWindow(control);
            return 0;
        }
        return std::nullopt;
    };
    makeStatic(SS_LEFT | SS_NOTIFY, u"notify");
    c.trigger(host, control);
    host.runUntilIdle();
    // Exactly once: the notification arrived and was not sent again after the window was
    // destroyed.
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(IsWindow(control));
}

// The first two rows reach the notification through the mouse; the last one gets it from
// EnableWindow, with no input at all.
INSTANTIATE_TEST_SUITE_P(
    Notifications, StaticDestroyedInNotification,
    ::testing::Values(Destroying{"Clicked", STN_CLICKED, [](auto& host, HWND c) { host.click(c, POINT{5, 5}); }},
                      Destroying{"DoubleClicked", STN_DBLCLK,
                                 [](auto& host, HWND c) { host.doubleClick(c, POINT{5, 5}); }},
                      Destroying{"Disabled", STN_DISABLE, [](auto&, HWND c) { EnableWindow(c, FALSE); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dialogtest
