// The tab control through its messages and the headless host: tabs and their fields,
// selection with and without notifications, the keyboard, bottom placement (with a
// few pixels where placement is the behaviour), TCM_ADJUSTRECT both ways, and the
// scroll arrows that keep fifty tabs reachable.
#include "controls/control_registration.h"
#include "host/headless/headless_host.h"
#include "test_parent.h"

#include "commctrl.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::headless::HeadlessHost;

// Drives a tab control with window messages and injected mouse and keyboard input, then checks its
// answers, the notifications its parent recorded and some pixels. The fixture owns the host, the
// parent and the handle `tabs`; a test calls create() before add() or the query helpers, because
// they all send to that handle. click() and key() run the host until it is idle, so results can be
// read straight after them. The parent's record builds up through a test, so a step that is to be
// counted alone needs a clear() before it.
constexpr int tabId = 10;
// The tab window's style in the viewer.
constexpr DWORD viewerStyle = WS_CHILD | WS_VISIBLE | TCS_BOTTOM;
constexpr COLORREF borderColour = RGB(217, 217, 217);

// Notification codes are unsigned constants counted down from zero, while the parent records them
// as int. NM_CLICK, 0U - 2, becomes -2 here and so matches the recorded value without a
// signed/unsigned comparison.
int code(UINT value) { return static_cast<int>(value); }

std::string outputPath(const std::string& name)
{
    const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
    // With the variable unset, pictures go to the current directory.
    std::filesystem::path path = folder != nullptr ? folder : ".";
    std::filesystem::create_directories(path);
    return (path / name).string();
}

class TabControlTest : public ::testing::Test {
protected:
    // Declared before `parent` because members are built in this order: the host must be installed
    // when the parent makes its window, and it must outlive that window on the way down.
    HeadlessHost host;
    TestParent parent{500, 400};
    HWND tabs = nullptr;

    TabControlTest()
    {
        platform::controls::registerTabControlClass();
        // Without this only the NMHDR would be kept, and last<NMTCKEYDOWN> would return a key of
        // 0.
        parent.recordSize(code(TCN_KEYDOWN), sizeof(NMTCKEYDOWN));
    }

    ~TabControlTest() override
    {
        // The destructor body runs before the members are destroyed, so the parent window can
        // still be drawn here. Only a failed test leaves a picture.
        if (::testing::Test::HasFailure() && IsWindow(parent.window())) {
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            host.savePng(parent.window(), outputPath(std::string("tab_") + info->name() + ".png"));
        }
    }

    HWND create(DWORD style = viewerStyle, int width = 400, int height = 300)
    {
        // For a child window the menu argument carries the control id, which comes back as the
        // `id` of each recorded notification.
        tabs = CreateWindowExW(0, WC_TABCONTROLW, u"Tab", style, 0, 0, width, height, parent.window(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(tabId)), nullptr, nullptr);
        EXPECT_NE(tabs, nullptr);
        SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        return tabs;
    }

    // What the tab window's addPage does: a tab at the end with text and image 0.
    int add(const std::u16string& title, LPARAM param = 0)
    {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        // TCITEMW has one pointer for both reading and writing text, hence the cast; an insertion
        // only reads it.
        item.pszText = const_cast<WCHAR*>(title.c_str());
        item.cchTextMax = 255;
        item.iImage = 0;
        item.lParam = param;
        int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        // Inserting at the current count appends: with two tabs present the new one goes to index
        // 2, and 2 is returned.
        return static_cast<int>(SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(count),
                                             reinterpret_cast<LPARAM>(&item)));
    }

    int selection() { return static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)); }

    RECT itemRect(int index)
    {
        RECT rect{};
        // A failed query marks the test as failed but does not stop it; the caller then works with
        // an all-zero rectangle.
        EXPECT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }

    POINT centre(int index)
    {
        RECT rect = itemRect(index);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    int hitTest(POINT point, UINT* flags = nullptr)
    {
        // The index is the message's result, while the reason for it comes back in info.flags.
        TCHITTESTINFO info{point, 0};
        int index = static_cast<int>(SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        if (flags != nullptr)
            *flags = info.flags;
        return index;
    }

    RECT client()
    {
        RECT rect{};
        GetClientRect(tabs, &rect);
        return rect;
    }

    std::u16string textOf(int index)
    {
        WCHAR buffer[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 64;
        // The marker lets a test tell a missing tab from one with empty text.
        if (!SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
            return u"<none>";
        return buffer;
    }

    void click(POINT point)
    {
        // The input is only injected by the first call; running until idle delivers it, along with
        // the notifications and paints that follow.
        host.click(tabs, point);
        host.runUntilIdle();
    }

    void key(UINT virtualKey, unsigned modifiers = 0)
    {
        // No window is named here, so the key goes wherever the focus is. A test must give `tabs`
        // the focus first.
        host.pressKey(virtualKey, modifiers);
        host.runUntilIdle();
    }

    COLORREF pixel(POINT point)
    {
        // Pending paints must be finished, or the pixel would show the state before the last
        // change.
        host.runUntilIdle();
        return host.pixel(tabs, point);
    }

    // Pixels of the text colour in a rectangle: an arrow's glyph when it is enabled.
    int glyphPixels(const RECT& rect)
    {
        host.runUntilIdle();
        int count = 0;
        // Right and bottom are exclusive, as in any RECT, so neighbouring rectangles share no
        // pixel.
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                count += host.pixel(tabs, POINT{x, y}) == GetSysColor(COLOR_BTNTEXT) ? 1 : 0;
        return count;
    }

    std::vector<int> codes() const
    {
        std::vector<int> found;
        for (const RecordedNotification& record : parent.notifications)
            found.push_back(record.code);
        return found;
    }
};

TEST_F(TabControlTest, SetCurSelSendsNothingAndAClickSendsChangingThenChange)
{
    create();
    // An empty control has no selection, which is reported as -1.
    EXPECT_EQ(selection(), -1);
    EXPECT_EQ(add(u"x"), 0);
    EXPECT_EQ(selection(), 0); // the first tab of an empty control is selected
    add(u"y");
    add(u"z");
    // The message returns the previous selection, here 0. An index out of range returns -1 and
    // leaves tab 2 selected.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 2, 0), 0);
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_EQ(selection(), 2);
    EXPECT_TRUE(parent.notifications.empty());

    click(centre(0));
    EXPECT_EQ(selection(), 0);
    // The order matters: the parent is asked, then told of the change, and the click itself is
    // reported last.
    EXPECT_EQ(codes(), (std::vector<int>{code(TCN_SELCHANGING), code(TCN_SELCHANGE), code(NM_CLICK)}));
    EXPECT_EQ(parent.notifications[1].from, tabs);
    EXPECT_EQ(parent.notifications[1].id, static_cast<UINT_PTR>(tabId));
    EXPECT_EQ(GetFocus(), tabs);

    parent.clear();
    click(centre(0)); // the selected tab again
    EXPECT_EQ(parent.count(code(TCN_SELCHANGING)), 0);
}

TEST_F(TabControlTest, NonZeroAnswerToSelChangingKeepsTheSelection)
{
    create();
    add(u"x");
    add(u"y");
    // TCN_SELCHANGING is sent before the selection moves, so the parent's 1 can still stop it and
    // no TCN_SELCHANGE follows.
    parent.answerNotify = [](NMHDR& header) { return header.code == TCN_SELCHANGING ? 1 : 0; };
    click(centre(1));
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(parent.count(code(TCN_SELCHANGE)), 0);
}

TEST_F(TabControlTest, ItemsKeepTextImageAndParamAndTheSelectionFollowsEdits)
{
    create();
    add(u"alpha", 11);
    add(u"beta", 12);
    add(u"gamma", 13);
    SendMessageW(tabs, TCM_SETCURSEL, 2, 0);

    WCHAR buffer[8];
    // The filler shows afterwards which characters the control wrote.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = buffer;
    // The size counts the terminator, so "beta" is cut to "bet" plus a null in buffer[3], and
    // buffer[4] must keep its filler.
    item.cchTextMax = 4;
    // A value add() never stores, so reading 0 later proves that the field was filled in.
    item.iImage = -5;
    ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(buffer), u"bet");
    EXPECT_EQ(buffer[4], u'#');
    EXPECT_EQ(item.iImage, 0);
    EXPECT_EQ(item.lParam, 12);

    // An insertion before the selected tab and a deletion keep the same tab selected.
    TCITEMW first{};
    first.mask = TCIF_TEXT;
    first.pszText = const_cast<WCHAR*>(u"first");
    // The selection is kept by tab, not by index. Gamma moves from 2 to 3 with this insertion and
    // back to 2 when alpha, now at index 1, is deleted.
    EXPECT_EQ(SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&first)), 0);
    EXPECT_EQ(textOf(selection()), u"gamma");
    EXPECT_TRUE(SendMessageW(tabs, TCM_DELETEITEM, 1, 0));
    EXPECT_EQ(textOf(selection()), u"gamma");
    // Deleting the selected tab selects no neighbour; "first" and "beta" remain with nothing
    // selected.
    EXPECT_TRUE(SendMessageW(tabs, TCM_DELETEITEM, static_cast<WPARAM>(selection()), 0));
    EXPECT_EQ(selection(), -1);
    EXPECT_FALSE(SendMessageW(tabs, TCM_DELETEITEM, 5, 0));
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(textOf(2), u"<none>");
}

TEST_F(TabControlTest, KeysWithTheFocusMoveTheSelection)
{
    create();
    for (const char16_t* title : {u"a", u"b", u"c"})
        add(title);
    SetFocus(tabs);
    host.runUntilIdle();
    // Drops whatever adding the tabs and taking the focus may have sent, so the counts below cover
    // the keys alone.
    parent.clear();

    struct Step {
        UINT key;
        unsigned modifiers;
        int selection;
    };
    // Each step starts from the selection the one before left, beginning with tab 0. The selection
    // runs 1, 2, 2, 0, 0, 2, 1, 1.
    const Step steps[] = {
        {VK_RIGHT, 0, 1},
        {VK_RIGHT, 0, 2},
        {VK_RIGHT, 0, 2}, // no wrap at the end
        {VK_TAB, platform::modifierControl, 0}, // Ctrl+Tab wraps
        {VK_LEFT, 0, 0},
        {VK_TAB, platform::modifierControl | platform::modifierShift, 2},
        {VK_TAB, platform::modifierControl | platform::modifierShift, 1},
        {VK_TAB, 0, 1}, // a plain Tab is not the tab control's
    };
    for (const Step& step : steps) {
        key(step.key, step.modifiers);
        EXPECT_EQ(selection(), step.selection) << "after key " << step.key;
    }
    // Five of the eight steps move the selection. The arrows at either end and the plain Tab send
    // neither notification.
    EXPECT_EQ(parent.count(code(TCN_SELCHANGE)), 5);
    EXPECT_EQ(parent.count(code(TCN_SELCHANGING)), 5);
    EXPECT_EQ(parent.last<NMTCKEYDOWN>(code(TCN_KEYDOWN)).wVKey, VK_TAB);
}

TEST_F(TabControlTest, BottomTabsRunAlongTheBottomEdgeAndTopTabsAlongTheTop)
{
    create(viewerStyle);
    add(u"x");
    RECT bottom = itemRect(0);
    // Two pixels stay free below the tab: in a client 300 high its rectangle ends at 298.
    EXPECT_EQ(bottom.bottom, client().bottom - 2);
    EXPECT_GT(bottom.top, client().bottom - 40);
    // create() overwrites `tabs`, so the first control is destroyed while its handle is still
    // known. Its rectangle stays in `bottom` for the comparison.
    DestroyWindow(tabs);

    create(WS_CHILD | WS_VISIBLE);
    add(u"x");
    RECT top = itemRect(0);
    EXPECT_EQ(top.top, 2);
    EXPECT_EQ(top.bottom - top.top, bottom.bottom - bottom.top);
    EXPECT_EQ(top.left, bottom.left);
}

TEST_F(TabControlTest, SelectedBottomTabIsWhiteAndJoinedToTheBody)
{
    create();
    add(u"orders");
    add(u"customers");
    SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
    RECT unselected = itemRect(0);
    RECT selected = itemRect(1);
    const int bodyEdge = selected.top - 1; // the body's bottom border row
    const COLORREF white = GetSysColor(COLOR_WINDOW);

    // The border is interrupted over the selected tab, which makes it look like one piece with the
    // body; over the other tab the line goes on.
    EXPECT_EQ(pixel(POINT{(selected.left + selected.right) / 2, bodyEdge}), white);
    EXPECT_EQ(pixel(POINT{(unselected.left + unselected.right) / 2, bodyEdge}), borderColour);
    // Sampled near the lower left corner, where the tab's fill is expected rather than its label.
    EXPECT_EQ(pixel(POINT{selected.left + 3, selected.bottom - 4}), white);
    EXPECT_EQ(pixel(POINT{unselected.left + 3, unselected.bottom - 4}), RGB(240, 240, 240));
    // The selected tab reaches down past the others, which stop short of the edge.
    EXPECT_EQ(pixel(POINT{selected.left + 3, client().bottom - 2}), white);
    // Row bottom - 2 is the first one below both item rectangles, whose bottom is exclusive. The
    // selected tab is therefore painted beyond its own rectangle.
    EXPECT_EQ(pixel(POINT{unselected.left + 3, client().bottom - 2}), GetSysColor(COLOR_BTNFACE));
}

struct AdjustCase {
    // Also used as the suffix of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    DWORD style;
};

class TabControlAdjustRect : public TabControlTest, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(TabControlAdjustRect, DisplayAreaClearsTheTabsAndConvertsBack)
{
    create(WS_CHILD | WS_VISIBLE | GetParam().style);
    add(u"orders");
    // As large as the control but placed elsewhere, so the margins must be applied to the
    // rectangle passed in and not to the control's own position.
    const RECT window{10, 20, 410, 320};
    RECT display = window;
    // FALSE turns a window rectangle into the display area inside it; TRUE below goes the other
    // way.
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_GT(display.left, window.left);
    EXPECT_LT(display.right, window.right);
    RECT tab = itemRect(0);
    const int tabHeight = tab.bottom - tab.top;
    if (GetParam().style & TCS_BOTTOM) {
        EXPECT_GT(display.top, window.top);
        // The tab's height and the two free pixels beside it must both lie outside the display
        // area, on the side where the tabs stand.
        EXPECT_LE(display.bottom, window.bottom - tabHeight - 2);
    } else {
        EXPECT_GE(display.top, window.top + tabHeight + 2);
        EXPECT_LT(display.bottom, window.bottom);
    }
    RECT back = display;
    SendMessageW(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
    // Exact equality holds only if both directions use the same margins on all four sides.
    EXPECT_TRUE(EqualRect(&back, &window));
}

INSTANTIATE_TEST_SUITE_P(Placements, TabControlAdjustRect,
                         ::testing::Values(AdjustCase{"top", 0}, AdjustCase{"bottom", TCS_BOTTOM}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabControlTest, HitTestNamesTheTabUnderThePoint)
{
    create();
    add(u"orders");
    add(u"customers");
    UINT flags = 0;
    EXPECT_EQ(hitTest(centre(1), &flags), 1);
    EXPECT_EQ(flags, TCHT_ONITEMLABEL);
    // Five pixels right of the last tab but at its height: inside the strip, on no tab.
    EXPECT_EQ(hitTest(POINT{itemRect(1).right + 5, centre(1).y}, &flags), -1);
    EXPECT_EQ(flags, TCHT_NOWHERE);
    EXPECT_EQ(hitTest(POINT{50, 50}, &flags), -1); // the body
}

TEST_F(TabControlTest, FiftyTabsGetScrollArrowsThatKeepEveryTabReachable)
{
    create();
    // The two digits are built by hand, giving table00 to table49; 37 becomes '3' and '7'.
    for (int i = 0; i < 50; ++i)
        add(u"table" + std::u16string(1, static_cast<char16_t>(u'0' + i / 10)) +
            std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    const RECT area = client();
    const RECT strip = itemRect(0);
    // Each arrow is 17 pixels wide. In a client 400 wide the left one covers 366 to 383 and the
    // right one 383 to 400, so the points clicked below, 375 and 392, lie well inside.
    const RECT leftArrowArea{area.right - 34, strip.top, area.right - 17, strip.bottom};
    const RECT rightArrowArea{area.right - 17, strip.top, area.right, strip.bottom};
    const POINT leftArrow{area.right - 25, centre(0).y};
    const POINT rightArrow{area.right - 8, centre(0).y};
    // The precondition for arrows: the tabs do not fit.
    EXPECT_GT(itemRect(49).right, area.right);
    // The arrows cover the end of the strip: no tab is hit there. At the start only
    // the right one can scroll.
    EXPECT_EQ(hitTest(rightArrow), -1);
    EXPECT_EQ(hitTest(leftArrow), -1);
    EXPECT_GT(glyphPixels(rightArrowArea), 0);
    // No pixel in the text colour means that the arrow is disabled, since nothing is left of tab
    // 0.
    EXPECT_EQ(glyphPixels(leftArrowArea), 0);

    const LONG firstLeft = itemRect(0).left;
    click(rightArrow);
    EXPECT_LT(itemRect(0).left, firstLeft);
    // One click scrolls by exactly one tab, so tab 1 takes the place tab 0 had.
    EXPECT_EQ(itemRect(1).left, firstLeft);
    EXPECT_EQ(hitTest(centre(1)), 1);
    EXPECT_EQ(selection(), 0); // scrolling does not select
    EXPECT_GT(glyphPixels(leftArrowArea), 0);
    click(leftArrow);
    EXPECT_EQ(itemRect(0).left, firstLeft);

    // Selecting the last tab scrolls it into view, clear of the arrows.
    SendMessageW(tabs, TCM_SETCURSEL, 49, 0);
    RECT last = itemRect(49);
    // The arrows take 34 pixels, so in a 400 pixel client the tab must end at 366 or before.
    EXPECT_LE(last.right, area.right - 34);
    EXPECT_GT(last.left, 0);
    EXPECT_EQ(hitTest(centre(49)), 49);
    // The click goes to the scrolled position, so input has to use the same offset as drawing.
    click(centre(48));
    EXPECT_EQ(selection(), 48);

    // The right arrow stops once the last tab is wholly shown.
    for (int i = 0; i < 60; ++i)
        click(rightArrow);
    // Sixty clicks are more than there are tabs, so the surplus ones must have no effect.
    EXPECT_LE(itemRect(49).right, area.right - 34);
    EXPECT_EQ(glyphPixels(rightArrowArea), 0);
    EXPECT_GT(glyphPixels(leftArrowArea), 0);
}

TEST_F(TabControlTest, FewTabsHaveNoArrows)
{
    create();
    add(u"orders");
    const RECT area = client();
    // The spot where the right arrow stands when the tabs overflow.
    const POINT end{area.right - 8, centre(0).y};
    EXPECT_EQ(hitTest(end), -1);
    EXPECT_EQ(pixel(end), GetSysColor(COLOR_BTNFACE));
}

} // namespace
