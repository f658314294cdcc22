// The rebar through its messages on the headless host, laid out as the frame lays it out:
// a command-bar-like text toolbar on the first row and the resource toolbar on a second
// one. Rows, heights and RBN_AUTOSIZE when a band is hidden and shown; the bands' children
// placed and reparented; the toolbar band's click and its tooltip request arriving at the
// rebar's parent; a gripper drag; and the parent destroying the
// rebar inside each notification.
#include "bars_fixture.h"

namespace {

using namespace bars;

// Builds a rebar with two toolbar bands on a test parent, drives it with messages and pointer
// input, and compares the geometry it answers with the notifications the parent recorded. SetUp
// inserts the text toolbar before the resource toolbar, and the tests rely on that order for band
// indexes 0 and 1 and for the band ids. The parent's answerNotify hook supplies tooltip text,
// refuses a drag, or destroys the rebar from within a notification. The destroy cases at the end
// reuse the same fixture, each pairing a notification code with an action that provokes it.
constexpr UINT rebarId = 59392;
constexpr UINT commandBand = 60160;
constexpr UINT toolbarBand = 60161;

// Builds a text-only toolbar with four autosized buttons, commands 100 to 103. It is created with
// zero size; the rebar places it once it has become a band's child.
HWND createTextToolbar(HWND parent)
{
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, commandBarStyle, 0, 0, 0, 0, parent, nullptr, nullptr,
                               nullptr);
    const WCHAR* texts[] = {u"&File", u"&Edit", u"&View", u"&Help"};
    std::vector<TBBUTTON> buttons(4);
    for (int i = 0; i < 4; ++i) {
        TBBUTTON& button = buttons[static_cast<std::size_t>(i)];
        button.iBitmap = I_IMAGENONE;
        button.idCommand = 100 + i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
        button.iString = reinterpret_cast<INT_PTR>(texts[i]);
    }
    // The toolbar has to know the size of TBBUTTON before any button is added, so this message
    // comes ahead of TB_ADDBUTTONSW.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    return bar;
}

// Adds a toolbar as a band the way the frame does: width and ideal width the last button's
// right edge, minimum width the first button's, minimum height a button's height.
void addToolbarBand(HWND rebar, HWND bar, UINT style)
{
    // The bar needs at least one button: with a count of 0 the last index would be -1 and the band
    // widths would come from no real button.
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    const RECT last = itemRect(bar, count - 1);
    const RECT first = itemRect(bar, 0);
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    // Only members whose mask bit is set are read by the rebar, so a field filled in below without
    // its bit here would have no effect.
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_IDEALSIZE | RBBIM_TEXT;
    band.fStyle = style;
    band.lpText = const_cast<LPWSTR>(u"");
    band.hwndChild = bar;
    band.cxMinChild = static_cast<UINT>(first.right);
    // TB_GETBUTTONSIZE packs the width in the low word and the height in the high word.
    band.cyMinChild = static_cast<UINT>(HIWORD(SendMessageW(bar, TB_GETBUTTONSIZE, 0, 0)));
    band.cx = static_cast<UINT>(last.right);
    band.cxIdeal = static_cast<UINT>(last.right);
    // The id follows from the number of bands before this insertion: the first band gets 60160 + 0
    // and the second 60160 + 1, which is what commandBand and toolbarBand expect.
    band.wID = 60160 + static_cast<UINT>(SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
    // Index -1 appends the band after the existing ones. A failed assertion here leaves only this
    // helper, so SetUp still goes on to its next step.
    ASSERT_TRUE(SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)));
}

class RebarTest : public BarsTest {
public:
    HWND rebar = nullptr;
    HWND commands = nullptr;
    HWND tools = nullptr;

    void SetUp() override
    {
        // As the frame does on RBN_AUTOSIZE: nothing to lay out here but the record.
        parent.recordSize(static_cast<int>(RBN_AUTOSIZE), sizeof(NMREBARAUTOSIZE));
        commands = createTextToolbar(parent.window());
        tools = createResourceToolbar(parent.window());
        // For a child window the menu argument carries the control id, which the parent later sees
        // as the id in the rebar's notifications.
        rebar = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, viewerRebarStyle, 0, 0, 0, 0, parent.window(),
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(rebarId)), nullptr, nullptr);
        ASSERT_NE(rebar, nullptr);
        addToolbarBand(rebar, commands, RBBS_CHILDEDGE);
        // RBBS_BREAK starts a new row, so the second toolbar lies below the first instead of
        // beside it.
        addToolbarBand(rebar, tools, RBBS_BREAK | RBBS_CHILDEDGE);
        host.runUntilIdle();
    }

    // Gives a window's rectangle in its parent's client coordinates. For the rebar that is the
    // test parent, but for a toolbar it is the rebar, because inserting the band reparents it.
    // Mapping two points converts both corners of the RECT at once.
    RECT placement(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
};

TEST_F(RebarTest, TwoBandsOnTwoRowsAcrossTheParentsTopEdge)
{
    EXPECT_EQ(SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(rebar, RB_GETROWCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(rebar, RB_IDTOINDEX, toolbarBand, 0), 1);
    EXPECT_EQ(SendMessageW(rebar, RB_IDTOINDEX, commandBand, 0), 0);
    // An id that no band carries answers -1, which cannot be mistaken for band 0.
    EXPECT_EQ(SendMessageW(rebar, RB_IDTOINDEX, 4242, 0), -1);
    // Rows of a 22-pixel button with 2 pixels above and below, a 2-pixel border between.
    const int height = static_cast<int>(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0));
    EXPECT_EQ(height, 26 + 2 + 26);
    const RECT rect = placement(rebar);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 600);
    EXPECT_EQ(rect.bottom - rect.top, height);
    // Each toolbar is the rebar's child now, in its band's row.
    EXPECT_EQ(GetParent(tools), rebar);
    EXPECT_EQ(GetParent(commands), rebar);
    RECT first{};
    RECT second{};
    SendMessageW(rebar, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(rebar, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(first.top, 0);
    // The second row starts after the first row's 26 pixels and the 2-pixel border, 26 + 2 = 28.
    EXPECT_EQ(second.top, 28);
    EXPECT_EQ(first.right, 600); // the last band of a row takes the rest
    const RECT toolbar = placement(tools);
    // The child sits below the row's 2 pixels of upper space, so the 22-pixel button height fills
    // the 26-pixel row with 2 pixels left below.
    EXPECT_EQ(toolbar.top, second.top + 2);
    EXPECT_EQ(toolbar.bottom - toolbar.top, 22);
    EXPECT_GT(toolbar.left, second.left);
    EXPECT_TRUE(IsWindowVisible(tools));
}

TEST_F(RebarTest, HidingTheSecondBandLowersTheBarAndSendsRbnAutoSize)
{
    // Drops what the parent recorded during SetUp, so the counts below belong to the hide and show
    // alone.
    parent.clear();
    const int before = static_cast<int>(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0));
    ASSERT_TRUE(SendMessageW(rebar, RB_SHOWBAND, 1, FALSE));
    const int after = static_cast<int>(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0));
    // Hiding the only band of the second row takes away its 26 pixels and the border too, 54 - 2 -
    // 26 = 26.
    EXPECT_EQ(after, 26);
    EXPECT_LT(after, before);
    EXPECT_EQ(placement(rebar).bottom, after);
    EXPECT_EQ(SendMessageW(rebar, RB_GETROWCOUNT, 0, 0), 1);
    EXPECT_FALSE(IsWindowVisible(tools));
    EXPECT_EQ(parent.count(static_cast<int>(RBN_HEIGHTCHANGE)), 1);
    ASSERT_EQ(parent.count(static_cast<int>(RBN_AUTOSIZE)), 1);
    // Reads the notification back as the full NMREBARAUTOSIZE, which is why SetUp registered that
    // size for this code.
    auto autosize = parent.last<NMREBARAUTOSIZE>(static_cast<int>(RBN_AUTOSIZE));
    EXPECT_EQ(autosize.rcActual.bottom, after);
    EXPECT_EQ(parent.withCode(static_cast<int>(RBN_AUTOSIZE)).front().id, rebarId);
    // Shown again: the height comes back; showing a shown band changes nothing.
    SendMessageW(rebar, RB_SHOWBAND, 1, TRUE);
    EXPECT_EQ(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0), before);
    EXPECT_TRUE(IsWindowVisible(tools));
    EXPECT_EQ(parent.count(static_cast<int>(RBN_AUTOSIZE)), 2);
    SendMessageW(rebar, RB_SHOWBAND, 1, TRUE);
    EXPECT_EQ(parent.count(static_cast<int>(RBN_AUTOSIZE)), 2);
    // Only bands 0 and 1 exist, so index 7 is refused.
    EXPECT_FALSE(SendMessageW(rebar, RB_SHOWBAND, 7, TRUE));
}

// The message carries no size, so the rebar has to take its new width from the parent's client
// area.
TEST_F(RebarTest, WmSizeWithZeroesRefitsTheBarToTheParentsWidth)
{
    SetWindowPos(parent.window(), nullptr, 0, 0, 450, 300, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(rebar, WM_SIZE, 0, 0);
    RECT client{};
    GetClientRect(parent.window(), &client);
    // The 450 set above is the outer window width, so the expectation uses the client width, which
    // a frame may make smaller.
    EXPECT_EQ(placement(rebar).right, client.right);
    RECT first{};
    SendMessageW(rebar, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(first.right, client.right);
}

TEST_F(RebarTest, ToolbarBandsClickAndTooltipRequestReachTheRebarsParent)
{
    // Answers the tooltip's text request by writing into the buffer inside the notification. The
    // copy takes the terminating zero along, because sizeof of the literal counts it.
    parent.answerNotify = [](NMHDR& header) -> LRESULT {
        if (header.code == TTN_GETDISPINFOW)
            std::memcpy(reinterpret_cast<NMTTDISPINFOW&>(header).szText, u"Open", sizeof(u"Open"));
        return 0;
    };
    const POINT open = centreOf(itemRect(tools, 1));
    host.moveMouse(tools, open);
    host.runUntilIdle();
    // The pointer has to rest on the button before the tooltip asks for its text, so the test
    // moves the host's clock instead of waiting.
    host.advanceClock(500);
    host.runUntilIdle();
    const std::vector<RecordedNotification> requests = parent.withCode(static_cast<int>(TTN_GETDISPINFOW));
    ASSERT_EQ(requests.size(), 1u);
    // The request names the button by its command id while the sender is the tooltip window, so
    // both are checked after the trip through the rebar.
    EXPECT_EQ(requests[0].id, 57601u);
    HWND tooltip = reinterpret_cast<HWND>(SendMessageW(tools, TB_GETTOOLTIPS, 0, 0));
    EXPECT_EQ(requests[0].from, tooltip);
    EXPECT_TRUE(IsWindowVisible(tooltip));
    host.click(tools, open);
    host.runUntilIdle();
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0].id, 57601);
    // The command still names the toolbar as its control, although the toolbar's direct parent is
    // the rebar that passed it on.
    EXPECT_EQ(parent.commands[0].control, tools);
    EXPECT_FALSE(IsWindowVisible(tooltip));
}

TEST_F(RebarTest, WithoutVarHeightEveryRowTakesTheHighestRowsHeight)
{
    // Without RBS_VARHEIGHT one height serves all rows, so raising the second band's child must
    // raise the first row as well.
    SetWindowLongW(rebar, GWL_STYLE, GetWindowLongW(rebar, GWL_STYLE) & ~static_cast<LONG>(RBS_VARHEIGHT));
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_CHILDSIZE;
    // RBBIM_CHILDSIZE covers the minimum width as well as the height, so the width is given again;
    // 24 is what the band already had.
    band.cxMinChild = 24;
    band.cyMinChild = 40;
    SendMessageW(rebar, RB_SETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band));
    // The tall child asks for 40 pixels and gets 2 above and 2 below, 44 in all, and the 22-pixel
    // row is stretched to match.
    EXPECT_EQ(SendMessageW(rebar, RB_GETROWHEIGHT, 0, 0), 44);
    EXPECT_EQ(SendMessageW(rebar, RB_GETROWHEIGHT, 1, 0), 44);
    SetWindowLongW(rebar, GWL_STYLE, GetWindowLongW(rebar, GWL_STYLE) | static_cast<LONG>(RBS_VARHEIGHT));
    // The same band data is sent again after the style change and before the heights are read. Now
    // row 0 returns to 22 + 4 = 26 while row 1 keeps 44.
    SendMessageW(rebar, RB_SETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band));
    EXPECT_EQ(SendMessageW(rebar, RB_GETROWHEIGHT, 0, 0), 26);
    EXPECT_EQ(SendMessageW(rebar, RB_GETROWHEIGHT, 1, 0), 44);
    EXPECT_EQ(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0), 26 + 2 + 44);
}

TEST_F(RebarTest, BandInfoReadsBackWhatWasSet)
{
    WCHAR text[4] = {};
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_TEXT;
    band.lpText = const_cast<LPWSTR>(u"Tools");
    ASSERT_TRUE(SendMessageW(rebar, RB_SETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band)));
    band = REBARBANDINFOW{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_TEXT | RBBIM_ID | RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    band.lpText = text;
    // The capacity counts the terminator, so four characters hold "Too" and a zero; a longer text
    // is cut rather than written past the buffer.
    band.cch = 4;
    ASSERT_TRUE(SendMessageW(rebar, RB_GETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band)));
    EXPECT_EQ(std::u16string(text), u"Too");
    EXPECT_EQ(band.wID, toolbarBand);
    EXPECT_EQ(band.fStyle, RBBS_BREAK | RBBS_CHILDEDGE);
    EXPECT_EQ(band.hwndChild, tools);
    EXPECT_EQ(band.cxMinChild, 24u);
    EXPECT_EQ(band.cyMinChild, 22u);
    // The ideal width is the right edge of the toolbar's last button, as addToolbarBand measured
    // it; the 24 above is the right edge of its first.
    EXPECT_EQ(band.cxIdeal, 208u);
    EXPECT_FALSE(SendMessageW(rebar, RB_GETBANDINFOW, 2, reinterpret_cast<LPARAM>(&band)));
    // A structure size too small for the rebar to recognise makes the read fail even though band 1
    // exists.
    band.cbSize = 4;
    EXPECT_FALSE(SendMessageW(rebar, RB_GETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band)));
    // The text moves the child right of it.
    RECT second{};
    SendMessageW(rebar, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_GT(placement(tools).left, second.left + 20);
}

TEST_F(RebarTest, GripperDragMovesTheBandsLeftEdgeWithinItsRow)
{
    // Both toolbars on one row: the second band shows a gripper at its left edge.
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE;
    // Setting the style without RBBS_BREAK removes the row break, so the second band joins the
    // first band's row.
    band.fStyle = RBBS_CHILDEDGE;
    SendMessageW(rebar, RB_SETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band));
    ASSERT_EQ(SendMessageW(rebar, RB_GETROWCOUNT, 0, 0), 1);
    RECT before{};
    SendMessageW(rebar, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&before));
    // The point lies 3 pixels inside the band's left edge. Flags 0 and band -1 are neutral
    // starting values, so the expected answers must have been written by the rebar.
    RBHITTESTINFO test{POINT{before.left + 3, before.top + 10}, 0, -1};
    EXPECT_EQ(SendMessageW(rebar, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&test)), 1);
    EXPECT_EQ(test.flags, RBHT_GRABBER);
    parent.clear();
    host.drag(rebar, test.pt, POINT{test.pt.x + 60, test.pt.y});
    host.runUntilIdle();
    RECT after{};
    SendMessageW(rebar, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&after));
    EXPECT_EQ(after.left, before.left + 60);
    // Only the shared edge between the bands moves; the last band still reaches the end of the
    // row.
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(parent.count(static_cast<int>(RBN_BEGINDRAG)), 1);
    EXPECT_EQ(parent.count(static_cast<int>(RBN_ENDDRAG)), 1);
    EXPECT_EQ(parent.count(static_cast<int>(RBN_LAYOUTCHANGED)), 1);
    // A parent that refuses the drag keeps the band where it is.
    parent.answerNotify = [](NMHDR& header) -> LRESULT { return header.code == RBN_BEGINDRAG ? 1 : 0; };
    // A nonzero answer to RBN_BEGINDRAG cancels the drag, so pulling the gripper 43 pixels left
    // must leave the edge where the first drag put it.
    host.drag(rebar, POINT{after.left + 3, after.top + 10}, POINT{after.left - 40, after.top + 10});
    host.runUntilIdle();
    RECT refused{};
    SendMessageW(rebar, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&refused));
    EXPECT_EQ(refused.left, after.left);
}

// Removing band 0 leaves the second toolbar as the only row, so the bar height falls to 26 and an
// index of 5 is refused.
TEST_F(RebarTest, DeletingABandHidesItsChildAndRelaysTheRest)
{
    ASSERT_TRUE(SendMessageW(rebar, RB_DELETEBAND, 0, 0));
    EXPECT_EQ(SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0), 1);
    EXPECT_FALSE(IsWindowVisible(commands));
    EXPECT_EQ(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0), 26);
    EXPECT_FALSE(SendMessageW(rebar, RB_DELETEBAND, 5, 0));
}

// The parent destroys the rebar inside each notification it sends.
struct RebarDestroyCase {
    const char* name;
    UINT code;
    // Has to make the rebar send the code at least once. It is a plain function pointer, so a
    // lambda used here cannot capture anything.
    void (*provoke)(RebarTest&);
};

class RebarDestroyTest : public RebarTest, public ::testing::WithParamInterface<RebarDestroyCase> {};

TEST_P(RebarDestroyTest, ParentMayDestroyTheRebarInsideTheNotification)
{
    const RebarDestroyCase& test = GetParam();
    int seen = 0;
    parent.answerNotify = [&](NMHDR& header) -> LRESULT {
        // IsWindow stops a second destruction if the same code arrives again, which keeps seen at
        // 1. The handler is installed after SetUp, so notifications from building the bar cannot
        // trigger it.
        if (header.code == test.code && IsWindow(rebar)) {
            ++seen;
            DestroyWindow(rebar);
        }
        return 0;
    };
    test.provoke(*this);
    host.runUntilIdle();
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(IsWindow(rebar));
    EXPECT_FALSE(IsWindow(tools)); // the bands' children went with it
}

// Hiding the band lowers the bar, which sends both RBN_HEIGHTCHANGE and RBN_AUTOSIZE, so two cases
// share this action.
void hideSecondBand(RebarTest& test) { SendMessageW(test.rebar, RB_SHOWBAND, 1, FALSE); }

// Puts both bands on one row first, since the gripper can move an edge only against a neighbour,
// then drags the second band 37 pixels to the right.
void dragGripper(RebarTest& test)
{
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE;
    band.fStyle = RBBS_CHILDEDGE;
    SendMessageW(test.rebar, RB_SETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band));
    RECT rect{};
    SendMessageW(test.rebar, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&rect));
    test.host.drag(test.rebar, POINT{rect.left + 3, rect.top + 10}, POINT{rect.left + 40, rect.top + 10});
}

// Each row must provoke its own code. The last one starts in the toolbar: moving onto its first
// button changes the hot item, and the rebar forwards that notification to the parent.
const RebarDestroyCase rebarDestroyCases[] = {
    {"HeightChange", RBN_HEIGHTCHANGE, hideSecondBand},
    {"AutoSize", RBN_AUTOSIZE, hideSecondBand},
    {"BeginDrag", RBN_BEGINDRAG, dragGripper},
    {"EndDrag", RBN_ENDDRAG, dragGripper},
    {"LayoutChanged", RBN_LAYOUTCHANGED, dragGripper},
    {"ForwardedHotItem", TBN_HOTITEMCHANGE,
     [](RebarTest& test) { test.host.moveMouse(test.tools, centreOf(itemRect(test.tools, 0))); }},
};

// The case name becomes the suffix of the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EachNotification, RebarDestroyTest, ::testing::ValuesIn(rebarDestroyCases),
                         [](const ::testing::TestParamInfo<RebarDestroyCase>& info) { return std::string(info.param.name); });

} // namespace
