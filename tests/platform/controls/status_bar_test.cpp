// The status bar through its messages and the headless host: creation with
// CreateStatusWindowW, parts and their texts, simple mode (which keeps the parts'
// texts), fitting to the parent on WM_SIZE for each placement style, and the size
// grip that sizes the top-level window.
#include "controls/control_registration.h"
#include "host/headless/headless_host.h"
#include "test_parent.h"

#include "commctrl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::headless::HeadlessHost;

// Creates a status bar on a 500 by 400 test parent and checks its answers, its placement and its
// painted pixels. The fixture's parent handler passes each parent resize on to the bar as a
// WM_SIZE with zeroes, so tests that resize the parent also exercise refitting. Tests call
// create() first, because the helpers work on the handle it stores in bar. Drawing is checked by
// counting pixels of an exact colour, and input goes through the headless host.
constexpr UINT barId = 59393;
// The frame's status bar style.
constexpr LONG viewerStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SBARS_SIZEGRIP;
// The pixel counts compare for exact equality, so these two colours must match what the bar
// paints.
constexpr COLORREF separatorColour = RGB(215, 215, 215);
constexpr COLORREF gripColour = RGB(160, 160, 160);

// Places a file in the folder named by the environment variable, or in the current directory when
// it is unset, and creates the folder if needed.
std::string outputPath(const std::string& name)
{
    const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
    std::filesystem::path path = folder != nullptr ? folder : ".";
    std::filesystem::create_directories(path);
    return (path / name).string();
}

// Shared setup for the status bar tests. Members are destroyed in reverse order, so the host
// outlives the parent window that runs on it.
class StatusBarTest : public ::testing::Test {
protected:
    HeadlessHost host;
    TestParent parent{500, 400};
    HWND bar = nullptr;

    StatusBarTest()
    {
        // As the frame does: every WM_SIZE of the parent refits the bar.
        parent.answerMessage = [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
            // The parent may be sized before create() has stored a handle or after the bar is
            // gone, so both states are ruled out before sending.
            if (message == WM_SIZE && bar != nullptr && IsWindow(bar))
                SendMessageW(bar, WM_SIZE, 0, 0);
            result = 0;
            return false;
        };
    }

    ~StatusBarTest() override
    {
        // Saves a picture of a failed test while the parent window still exists; this destructor
        // body runs before the members are torn down.
        if (::testing::Test::HasFailure() && IsWindow(parent.window())) {
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            host.savePng(parent.window(), outputPath(std::string("status_") + info->name() + ".png"));
        }
        // The handler reads bar, which is declared after parent and therefore ends first. Clearing
        // it here keeps messages sent during the parent's destruction from reaching it.
        parent.answerMessage = nullptr;
    }

    // Stores the handle for the other helpers. It uses EXPECT because a fatal assertion cannot be
    // used in a function that returns a value.
    HWND create(LONG style = viewerStyle, const WCHAR* text = u"Ready")
    {
        bar = CreateStatusWindowW(style, text, parent.window(), barId);
        EXPECT_NE(bar, nullptr);
        return bar;
    }

    RECT placement()
    {
        RECT rect{};
        GetWindowRect(bar, &rect);
        MapWindowPoints(nullptr, parent.window(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    RECT parentClient()
    {
        RECT rect{};
        GetClientRect(parent.window(), &rect);
        return rect;
    }

    // Returns a part's text and, on request, the raw answer, whose low word is the text length and
    // whose high word is the drawing type.
    std::u16string text(UINT part, LRESULT* result = nullptr)
    {
        WCHAR buffer[128] = {};
        LRESULT answer = SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(buffer));
        if (result != nullptr)
            *result = answer;
        return buffer;
    }

    // The part index occupies the low byte and the drawing type the bits above it, so one value
    // carries both: part 2 with SBT_POPOUT, 0x0200, is sent as 0x0202.
    void setText(UINT part, const std::u16string& value, UINT type = 0)
    {
        EXPECT_TRUE(SendMessageW(bar, SB_SETTEXTW, part | type, reinterpret_cast<LPARAM>(value.c_str())));
    }

    // Counts pixels of exactly this colour in a rectangle of the bar's client area, right and
    // bottom edges excluded. Pending work runs first, so a repaint caused by the last message is
    // included.
    int count(const RECT& rect, COLORREF colour)
    {
        host.runUntilIdle();
        int found = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                found += host.pixel(bar, POINT{x, y}) == colour ? 1 : 0;
        return found;
    }

    RECT clientOfBar()
    {
        RECT rect{};
        GetClientRect(bar, &rect);
        return rect;
    }
};

TEST_F(StatusBarTest, CreateStatusWindowFitsTheBarToTheParentsBottomEdge)
{
    create();
    const RECT client = parentClient();
    const RECT rect = placement();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, client.right);
    EXPECT_EQ(rect.bottom, client.bottom);
    // The height depends on the font, so a range is checked instead of one number.
    EXPECT_GE(rect.bottom - rect.top, 20);
    EXPECT_LE(rect.bottom - rect.top, 26);
    EXPECT_EQ(GetDlgCtrlID(bar), static_cast<int>(barId));
    EXPECT_EQ(GetParent(bar), parent.window());
    EXPECT_EQ(text(0), u"Ready");
    WCHAR buffer[16] = {};
    // The window text is the text of part 0, and the return value counts its 5 characters without
    // the terminator.
    EXPECT_EQ(GetWindowTextW(bar, buffer, 16), 5);
    EXPECT_EQ(std::u16string(buffer), u"Ready");
}

TEST_F(StatusBarTest, SimpleModeShowsItsOwnTextAndLeavingItRestoresTheParts)
{
    create();
    // The values are right edges, not widths: the parts end at 100 and 250, and -1 lets the last
    // one run to the end of the bar.
    const int edges[] = {100, 250, -1};
    ASSERT_TRUE(SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
    setText(0, u"Ready");
    setText(1, u"Tables: 4");
    setText(2, u"shop.db", SBT_POPOUT);

    SendMessageW(bar, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
    // SB_SIMPLEID addresses the simple text instead of a part, so this write must leave all three
    // part texts alone.
    setText(SB_SIMPLEID, u"Open an existing document", SBT_NOBORDERS);
    LRESULT result = 0;
    EXPECT_EQ(text(SB_SIMPLEID, &result), u"Open an existing document");
    EXPECT_EQ(LOWORD(result), 25);
    EXPECT_EQ(HIWORD(result), SBT_NOBORDERS);
    EXPECT_EQ(text(1), u"Tables: 4"); // the parts keep their texts meanwhile
    // One part across the bar: no separator lines at the parts' edges.
    const RECT area = clientOfBar();
    // The one-pixel column is where the separator would stand. Fewer than 3 matching pixels means
    // no line, while more than 10, checked later, means one is drawn in a bar at least 20 pixels
    // high.
    EXPECT_LT(count(RECT{100, area.top, 101, area.bottom}, separatorColour), 3);
    EXPECT_LT(count(RECT{250, area.top, 251, area.bottom}, separatorColour), 3);

    SendMessageW(bar, SB_SIMPLE, FALSE, 0);
    EXPECT_FALSE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
    EXPECT_EQ(text(0), u"Ready");
    EXPECT_EQ(text(2, &result), u"shop.db");
    EXPECT_EQ(HIWORD(result), SBT_POPOUT);
    // One notification for entering simple mode and one for leaving it; setting texts in between
    // adds none.
    EXPECT_EQ(parent.count(static_cast<int>(SBN_SIMPLEMODECHANGE)), 2);
    // The separators stand at the parts' right edges.
    EXPECT_GT(count(RECT{100, area.top, 101, area.bottom}, separatorColour), 10);
    EXPECT_GT(count(RECT{250, area.top, 251, area.bottom}, separatorColour), 10);

    // Simple mode again shows the simple text that was set before.
    SendMessageW(bar, SB_SIMPLE, TRUE, 0);
    EXPECT_EQ(text(SB_SIMPLEID), u"Open an existing document");
}

TEST_F(StatusBarTest, PartsAnswerTheirEdgesLengthsAndRectangles)
{
    create();
    int edges[4] = {};
    // The return value is the number of parts, not the number of edges copied, so asking for 4
    // answers 1 on a new bar.
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 1);
    EXPECT_EQ(edges[0], -1);

    const int set[] = {120, -1};
    ASSERT_TRUE(SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(set)));
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 2);
    EXPECT_EQ(edges[0], 120);
    EXPECT_EQ(edges[1], -1);
    EXPECT_EQ(text(0), u"Ready"); // a part keeps its text across SB_SETPARTS

    setText(1, u"second");
    LRESULT length = SendMessageW(bar, SB_GETTEXTLENGTHW, 1, 0);
    EXPECT_EQ(LOWORD(length), 6);
    RECT first{};
    RECT second{};
    ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&first)));
    ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&second)));
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.right, 120);
    // The second rectangle starts beyond the first one's right edge, so there is a gap between
    // neighbouring parts.
    EXPECT_GT(second.left, first.right);
    EXPECT_LE(second.right, clientOfBar().right);

    EXPECT_FALSE(SendMessageW(bar, SB_SETTEXTW, 5, reinterpret_cast<LPARAM>(u"nowhere")));
    EXPECT_FALSE(SendMessageW(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(set)));
    // The count must lie between 1 and 256. The array holds just two edges, so a count of 257 has
    // to be refused before the edges are read.
    EXPECT_FALSE(SendMessageW(bar, SB_SETPARTS, 257, reinterpret_cast<LPARAM>(set)));
    EXPECT_FALSE(SendMessageW(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&first)));

    // Setting the window text writes part 0, the counterpart of reading it with GetWindowTextW.
    SetWindowTextW(bar, u"from WM_SETTEXT");
    EXPECT_EQ(text(0), u"from WM_SETTEXT");
}

struct FitCase {
    const char* name;
    // Added to WS_CHILD and WS_VISIBLE when the bar is created; 0 leaves the placement at its
    // default.
    LONG style;
    bool keepsPlace; // placed at (30, 40), 200 wide, before the parent is resized
    // Consulted only when keepsPlace is false: true expects the bar at y = 0, false at the
    // client's bottom edge.
    bool top;
};

class StatusBarFitting : public StatusBarTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(StatusBarFitting, SizeWithZeroFitsTheBarToTheParent)
{
    create(WS_CHILD | WS_VISIBLE | GetParam().style);
    // Taken before the bar is moved, because MoveWindow below forces a height of 10 and the refit
    // has to bring this one back.
    const int height = placement().bottom - placement().top;
    MoveWindow(bar, 30, 40, 200, 10, TRUE);
    SetWindowPos(parent.window(), nullptr, 0, 0, 640, 300, SWP_NOMOVE | SWP_NOZORDER);
    // The parent's resize has already refitted the bar through the fixture's handler, so this
    // second message also shows that refitting again changes nothing.
    SendMessageW(bar, WM_SIZE, 0, 0);

    const RECT client = parentClient();
    const RECT rect = placement();
    EXPECT_EQ(rect.bottom - rect.top, height);
    if (GetParam().keepsPlace) {
        EXPECT_EQ(rect.left, 30);
        EXPECT_EQ(rect.top, 40);
        // A bar that keeps its place also keeps its width, 30 + 200 = 230; only the height is
        // corrected.
        EXPECT_EQ(rect.right, 230);
    } else {
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.right, client.right);
        EXPECT_EQ(rect.top, GetParam().top ? 0 : client.bottom - height);
    }
}

// The first two cases expect the same result, which shows that a bar without an alignment style
// behaves like one with CCS_BOTTOM.
INSTANTIATE_TEST_SUITE_P(Placements, StatusBarFitting,
                         ::testing::Values(FitCase{"bottom", 0, false, false},
                                           FitCase{"explicitBottom", CCS_BOTTOM, false, false},
                                           FitCase{"top", CCS_TOP, false, true},
                                           FitCase{"noParentAlign", CCS_NOPARENTALIGN, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusBarTest, GripIsDrawnHitTestedAndSizesTheTopLevelWindow)
{
    create();
    const RECT area = clientOfBar();
    const RECT corner{area.right - 14, area.bottom - 14, area.right, area.bottom};
    EXPECT_EQ(count(corner, gripColour), 24); // six dots of two by two pixels

    POINT grip = host.toScreen(bar, POINT{area.right - 4, area.bottom - 4});
    // WM_NCHITTEST takes screen coordinates packed as two 16-bit words, hence the conversion from
    // the bar's client area and the casts.
    EXPECT_EQ(SendMessageW(bar, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(grip.x), static_cast<WORD>(grip.y))),
              HTBOTTOMRIGHT);
    POINT middle = host.toScreen(bar, POINT{area.right / 2, area.bottom / 2});
    EXPECT_EQ(SendMessageW(bar, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(middle.x), static_cast<WORD>(middle.y))),
              HTCLIENT);
    host.moveMouse(grip);
    host.runUntilIdle();
    EXPECT_EQ(host.cursorShape(), IDC_SIZENWSE) << "the default cursor of the hit-test code";

    RECT before{};
    GetWindowRect(parent.window(), &before);
    // The grip answers as the corner of the top-level window, so a drag by (60, 40) grows the
    // parent by that amount while its top-left corner stays put.
    host.drag(grip, POINT{grip.x + 60, grip.y + 40});
    host.runUntilIdle();
    RECT after{};
    GetWindowRect(parent.window(), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, before.right - before.left + 60);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 40);
    // The bar followed the new bottom edge.
    EXPECT_EQ(placement().bottom, parentClient().bottom);
    // Sizing takes the mouse capture while the button is down and must give it back at the end.
    EXPECT_EQ(GetCapture(), nullptr);

    // Dragging far up and left stops at the window's smallest size.
    grip = host.toScreen(bar, POINT{clientOfBar().right - 4, clientOfBar().bottom - 4});
    // The grip position was worked out anew because the bar has moved. 2000 pixels is more than
    // the window's size, so only the minimum tracking size can stop the drag.
    host.drag(grip, POINT{grip.x - 2000, grip.y - 2000});
    host.runUntilIdle();
    GetWindowRect(parent.window(), &after);
    EXPECT_EQ(after.right - after.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(after.bottom - after.top, GetSystemMetrics(SM_CYMINTRACK));
}

// The counterpart of the grip test: without SBARS_SIZEGRIP the same corner has no dots and answers
// as ordinary client area.
TEST_F(StatusBarTest, WithoutTheGripStyleTheCornerIsPlain)
{
    create(WS_CHILD | WS_VISIBLE);
    const RECT area = clientOfBar();
    EXPECT_EQ(count(RECT{area.right - 14, area.bottom - 14, area.right, area.bottom}, gripColour), 0);
    POINT corner = host.toScreen(bar, POINT{area.right - 4, area.bottom - 4});
    EXPECT_EQ(SendMessageW(bar, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(corner.x), static_cast<WORD>(corner.y))),
              HTCLIENT);
}

// Regression (found by fuzz_windows): SB_SETMINHEIGHT with INT_MAX overflowed when the
// borders were added to it. The minimum height is now at most 32767.
TEST_F(StatusBarTest, HugeMinimumHeightOverflowedTheBarHeight)
{
    create();
    // Covers the largest int and a value with every bit set, which would read as -1 if narrowed to
    // int; both must end at the same limit.
    for (const WPARAM height : {static_cast<WPARAM>(INT_MAX), ~WPARAM{0}}) {
        SendMessageW(bar, SB_SETMINHEIGHT, height, 0);
        // The new minimum takes effect on the next fit, so the bar is refitted before it is
        // measured.
        SendMessageW(bar, WM_SIZE, 0, 0);
        const RECT rect = placement();
        EXPECT_GE(rect.bottom - rect.top, 0x7FFF);
        // The 16 leaves room for the borders added on top of the limited minimum, 32767.
        EXPECT_LE(rect.bottom - rect.top, 0x7FFF + 16);
    }
}

} // namespace
