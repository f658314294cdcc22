// The tooltip through its messages and the pointer on the headless host: a tool over an
// area of the parent (TTF_SUBCLASS, so the parent's own mouse messages reach it), the
// delays on the virtual clock, the text asked of the owner, a popup that never takes
// activation or the focus and stays on the work area, moving to another tool, and the
// parent destroying the tooltip inside each of its notifications.
#include "bars_fixture.h"

namespace {

using namespace bars;

constexpr UINT_PTR firstTool = 41;
constexpr UINT_PTR secondTool = 42;
// The areas share the rows 20 to 59 and leave a gap from x = 120 to 139, since a RECT's right and
// bottom edges lie outside it. The tests rely on this: (50, 40) is in the first tool, (150, 40) in
// the second, (130, 40) in neither.
constexpr RECT firstArea{20, 20, 120, 60};
constexpr RECT secondArea{140, 20, 240, 60};

// The tooltip is owned by the fixture's parent window and starts with two tools whose texts are
// asked of that parent. A test that puts its own handler in parent.answerNotify also stops the
// filling of asked.
class TooltipTest : public BarsTest {
public:
    HWND tip = nullptr;
    std::vector<UINT_PTR> asked; // the tool ids of TTN_GETDISPINFOW, in order

    void SetUp() override
    {
        // The parent has to be the active window: without TTS_ALWAYSTIP a tip is not shown for an
        // inactive owner, and the tests that wait for one would fail.
        SetActiveWindow(parent.window());
        tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, parent.window(), nullptr, nullptr,
                              nullptr);
        ASSERT_NE(tip, nullptr);
        addTool(firstTool, firstArea, LPSTR_TEXTCALLBACKW);
        addTool(secondTool, secondArea, LPSTR_TEXTCALLBACKW);
        // The answer is written into the notification's own szText buffer. Both texts have four
        // letters, so copying five units takes the terminating null along.
        parent.answerNotify = [this](NMHDR& header) -> LRESULT {
            if (header.code == TTN_GETDISPINFOW) {
                auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
                asked.push_back(header.idFrom);
                const char16_t* text = header.idFrom == firstTool ? u"Open" : u"Save";
                std::memcpy(info.szText, text, 5 * sizeof(WCHAR));
            }
            return 0;
        };
        // The pointer is parked away from the tools before a test starts, so the first pointAt is
        // a real entry into a tool and starts its delay afresh.
        host.moveMouse(POINT{590, 390});
        host.runUntilIdle();
    }

    // A failed ASSERT here returns from this helper only; the calling test runs on with the
    // failure recorded. TTF_SUBCLASS lets the tooltip watch the parent's mouse messages itself, so
    // no test has to relay them.
    void addTool(UINT_PTR id, const RECT& area, LPWSTR text, UINT flags = TTF_SUBCLASS)
    {
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = flags;
        tool.hwnd = parent.window();
        tool.uId = id;
        tool.rect = area;
        tool.lpszText = text;
        ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
    }

    // Takes client coordinates of the parent. The move is delivered before the function returns,
    // so a following wait() counts its milliseconds from the moment the tool saw the pointer.
    void pointAt(POINT client)
    {
        host.moveMouse(parent.window(), client);
        host.runUntilIdle();
    }

    // Advancing the clock comes first and running the messages second, so that a timer that has
    // just come due is handled before the caller looks at the tip.
    void wait(std::uint64_t milliseconds)
    {
        host.advanceClock(milliseconds);
        host.runUntilIdle();
    }

    bool showing() { return IsWindowVisible(tip) != FALSE; }

    RECT tipRect()
    {
        RECT rect{};
        GetWindowRect(tip, &rect);
        return rect;
    }
};

TEST_F(TooltipTest, TipShowsAfterTheInitialDelayWithTheOwnersText)
{
    // The two waits pin the default initial delay to exactly 500 ms: nothing at 499, the tip at
    // 500. The owner is not asked for the text any earlier than the tip needs it.
    pointAt(POINT{50, 40});
    wait(499);
    EXPECT_FALSE(showing());
    EXPECT_TRUE(asked.empty());
    wait(1);
    ASSERT_TRUE(showing());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], firstTool);
    const RecordedNotification request = parent.withCode(static_cast<int>(TTN_GETDISPINFOW)).front();
    EXPECT_EQ(request.from, tip);
    EXPECT_EQ(request.id, firstTool);
    EXPECT_EQ(parent.count(static_cast<int>(TTN_SHOW)), 1);
    // Beside the pointer: its top-left corner just below the hot spot.
    const POINT pointer = host.toScreen(parent.window(), POINT{50, 40});
    // The left edge is on the pointer's column and the top lies 1 to 31 pixels below it. The width
    // is only bounded from below because it follows the text, while the height is fixed at 21.
    const RECT rect = tipRect();
    EXPECT_EQ(rect.left, pointer.x);
    EXPECT_GT(rect.top, pointer.y);
    EXPECT_LT(rect.top, pointer.y + 32);
    EXPECT_GT(rect.right - rect.left, 20);
    EXPECT_EQ(rect.bottom - rect.top, 21);
    // Only cbSize is filled in, so the uId checked below can only have come from the control.
    TOOLINFOW current{};
    current.cbSize = sizeof(current);
    EXPECT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current)));
    EXPECT_EQ(current.uId, firstTool);
}

TEST_F(TooltipTest, TipNeverTakesActivationOrTheFocus)
{
    // The toolbar is merely a child window that can hold the focus, so that a tip taking the focus
    // would be noticed.
    HWND focus = createResourceToolbar(parent.window(), WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN);
    SetFocus(focus);
    host.runUntilIdle();
    // Activation is compared in two places, the window system's own active window and the one the
    // host was told to activate, because a popup could disturb either without the other.
    const HWND activeBefore = GetActiveWindow();
    const HWND hostActiveBefore = host.activatedWindow();
    pointAt(POINT{50, 40});
    wait(500);
    ASSERT_TRUE(showing());
    EXPECT_EQ(GetActiveWindow(), activeBefore);
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_EQ(host.activatedWindow(), hostActiveBefore);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    // A click where the tip stands goes through it to the window below.
    const RECT rect = tipRect();
    host.click(POINT{rect.left + 5, rect.top + 5});
    host.runUntilIdle();
    EXPECT_EQ(GetActiveWindow(), activeBefore);
    EXPECT_EQ(host.activatedWindow(), hostActiveBefore);
}

TEST_F(TooltipTest, TipStaysInFrontWhenItsFrameIsActivatedAgain)
{
    TestParent other(100, 100);
    SetWindowPos(other.window(), nullptr, 900, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The style is needed because the parent is inactive for a moment below, and a tip without it
    // depends on an active owner.
    SetWindowLongW(tip, GWL_STYLE, GetWindowLongW(tip, GWL_STYLE) | TTS_ALWAYSTIP);
    pointAt(POINT{50, 40});
    wait(500);
    ASSERT_TRUE(showing());
    EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Activating the parent again brings it to the front of the ordinary windows. The tip has to
    // stand above it still, which its topmost style provides.
    SetActiveWindow(other.window());
    SetActiveWindow(parent.window());
    host.runUntilIdle();
    EXPECT_EQ(GetTopWindow(nullptr), tip);
    const RECT rect = tipRect();
    EXPECT_EQ(WindowFromPoint(POINT{rect.left + 3, rect.top + 3}), parent.window()); // the tip lets the pointer through
}

TEST_F(TooltipTest, TipHidesAfterTheAutopopDelayAndStaysHiddenOnThatTool)
{
    pointAt(POINT{50, 40});
    wait(500);
    ASSERT_TRUE(showing());
    // The default autopop delay is 5000 ms, ten times the initial delay, checked as 4999 still
    // showing and one more millisecond hiding it.
    wait(4999);
    EXPECT_TRUE(showing());
    wait(1);
    EXPECT_FALSE(showing());
    EXPECT_EQ(parent.count(static_cast<int>(TTN_POP)), 1);
    // A move of two pixels stays inside the same tool. It must not start a new delay, although the
    // wait is twice the initial one.
    pointAt(POINT{52, 41});
    wait(1000);
    EXPECT_FALSE(showing());
}

TEST_F(TooltipTest, DelaysFollowTtmSetDelayTime)
{
    // One automatic value sets all three delays: 200 gives an initial delay of 200, an autopop of
    // ten times that, 2000, and a reshow of a fifth, 40.
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(200, 0));
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 200);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2000);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 40);
    // Setting a single delay leaves the others alone: the tip still appears at 200 ms, and goes
    // 300 ms after that.
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(300, 0));
    pointAt(POINT{50, 40});
    wait(199);
    EXPECT_FALSE(showing());
    wait(1);
    EXPECT_TRUE(showing());
    wait(300);
    EXPECT_FALSE(showing());
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(0xFFFF, 0xFFFF)); // -1: the defaults
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
}

TEST_F(TooltipTest, MovingToAnotherToolWhileOneShowsReshowsAtOnce)
{
    pointAt(POINT{50, 40});
    wait(500);
    ASSERT_TRUE(showing());
    // There is no wait() after this move: with a tip already showing, the next tool's tip must be
    // up as soon as the move is handled. The one TTN_POP counted below belongs to the first tool's
    // tip.
    pointAt(POINT{150, 40});
    EXPECT_TRUE(showing());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], secondTool);
    EXPECT_EQ(parent.count(static_cast<int>(TTN_POP)), 1);
    EXPECT_EQ(tipRect().left, host.toScreen(parent.window(), POINT{150, 40}).x);
    pointAt(POINT{130, 40}); // between the tools
    EXPECT_FALSE(showing());
}

TEST_F(TooltipTest, AButtonPressHidesTheTipUntilThePointerLeavesTheTool)
{
    pointAt(POINT{50, 40});
    wait(500);
    ASSERT_TRUE(showing());
    host.click(parent.window(), POINT{50, 40});
    host.runUntilIdle();
    EXPECT_FALSE(showing());
    // The pointer still rests on the tool, so twice the initial delay passes without a tip. Only
    // the trip to (300, 300) and back makes the tool ready again.
    wait(1000);
    EXPECT_FALSE(showing());
    pointAt(POINT{300, 300});
    pointAt(POINT{50, 40});
    wait(500);
    EXPECT_TRUE(showing());
}

TEST_F(TooltipTest, AnEmptyAnswerShowsNoTipAndKeptTextIsNotAskedAgain)
{
    int requests = 0;
    // This handler replaces the fixture's. For the first tool it leaves szText unwritten, which
    // counts as an empty answer: no tip and no TTN_SHOW.
    parent.answerNotify = [&](NMHDR& header) -> LRESULT {
        if (header.code == TTN_GETDISPINFOW) {
            ++requests;
            auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
            if (header.idFrom == secondTool) {
                std::memcpy(info.szText, u"Kept", 5 * sizeof(WCHAR));
                // TTF_DI_SETITEM tells the tooltip to store the answered text in the tool in place
                // of the callback, so later showings do not ask the owner.
                info.uFlags |= TTF_DI_SETITEM;
            }
        }
        return 0;
    };
    pointAt(POINT{50, 40});
    wait(500);
    EXPECT_FALSE(showing());
    EXPECT_EQ(parent.count(static_cast<int>(TTN_SHOW)), 0);
    pointAt(POINT{150, 40});
    wait(500);
    ASSERT_TRUE(showing());
    pointAt(POINT{300, 300});
    pointAt(POINT{150, 40});
    wait(500);
    EXPECT_TRUE(showing());
    EXPECT_EQ(requests, 2); // the first tool once, the second once: its text was kept
    WCHAR text[16] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = parent.window();
    tool.uId = secondTool;
    tool.lpszText = text;
    // The wParam is the buffer's size in characters and the result is the length without the
    // terminator, 4 for "Kept".
    EXPECT_EQ(SendMessageW(tip, TTM_GETTEXTW, 16, reinterpret_cast<LPARAM>(&tool)), 4);
    EXPECT_EQ(std::u16string(text), u"Kept");
}

TEST_F(TooltipTest, StoredAndResourceTextsNeedNoRequest)
{
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = parent.window();
    tool.uId = firstTool;
    // A tool is named by the pair of hwnd and uId alone, so the other fields can stay zero. The
    // fixture's callback tool has to go first to free the pair for the one added below.
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = parent.window();
    tool.uId = firstTool;
    tool.rect = firstArea;
    // With a resource id in lpszText, hinst says which module's string table holds the text.
    tool.hinst = GetModuleHandleW(nullptr);
    tool.lpszText = MAKEINTRESOURCEW(128); // the program's title string
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
    pointAt(POINT{50, 40});
    wait(500);
    EXPECT_TRUE(showing());
    EXPECT_TRUE(asked.empty());
    WCHAR text[32] = {};
    tool.lpszText = text;
    EXPECT_EQ(SendMessageW(tip, TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&tool)), 9);
    EXPECT_EQ(std::u16string(text), u"quorbelix");
}

TEST_F(TooltipTest, TipStaysOnTheWorkArea)
{
    // The parent moved so that the first tool sits at the work area's bottom-right corner.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The parent's corner is put 60 pixels left of and 45 above the work area's corner, so client
    // point (50, 40) is at most 10 pixels from the right edge and 5 from the bottom. A tip 21 high
    // and over 20 wide cannot fit below and to the right of it.
    SetWindowPos(parent.window(), nullptr, work.right - 60, work.bottom - 45, 600, 400, SWP_NOZORDER);
    host.runUntilIdle();
    pointAt(POINT{50, 40});
    wait(500);
    ASSERT_TRUE(showing());
    const RECT rect = tipRect();
    EXPECT_LE(rect.right, work.right);
    EXPECT_LE(rect.bottom, work.bottom);
    EXPECT_LT(rect.bottom, host.toScreen(parent.window(), POINT{50, 40}).y); // above the pointer
}

TEST_F(TooltipTest, InactiveOwnerShowsNoTipWithoutAlwaysTip)
{
    TestParent other(100, 100);
    SetWindowPos(other.window(), nullptr, 900, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetActiveWindow(other.window());
    host.runUntilIdle();
    pointAt(POINT{50, 40});
    wait(500);
    EXPECT_FALSE(showing());
    SetWindowLongW(tip, GWL_STYLE, GetWindowLongW(tip, GWL_STYLE) | TTS_ALWAYSTIP);
    // The new style does not bring up a tip for the pointer already resting there; the test leaves
    // the tool and enters it again to start a fresh delay.
    pointAt(POINT{300, 300});
    pointAt(POINT{50, 40});
    wait(500);
    EXPECT_TRUE(showing());
}

TEST_F(TooltipTest, NarrowToolsAskWithTtnGetDispInfoA)
{
    TOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = parent.window();
    tool.uId = 43;
    tool.rect = RECT{20, 100, 120, 140};
    // The narrow callback marker, added through the narrow message, decides the form of the
    // request: the parent gets TTN_GETDISPINFOA, and the count of TTN_GETDISPINFOW must stay 0.
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
    int narrow = 0;
    parent.answerNotify = [&](NMHDR& header) -> LRESULT {
        if (header.code == TTN_GETDISPINFOA) {
            ++narrow;
            auto& info = reinterpret_cast<NMTTDISPINFOA&>(header);
            LoadStringA(GetModuleHandleW(nullptr), 128, info.szText, 80);
        }
        return 0;
    };
    pointAt(POINT{50, 120});
    wait(500);
    EXPECT_EQ(narrow, 1);
    EXPECT_TRUE(showing());
    EXPECT_EQ(parent.count(static_cast<int>(TTN_GETDISPINFOW)), 0);
    // Kept as Latin-1 text: TTF_DI_SETITEM was not set, so the tool still asks; a stored
    // narrow text with a byte above 0x7F reads back as that one unit.
    tool.lpszText = const_cast<LPSTR>("Caf\xE9");
    // A new id makes this a second tool beside 43, in an area just below it.
    tool.uId = 44;
    tool.rect = RECT{20, 150, 120, 190};
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
    WCHAR text[8] = {};
    TOOLINFOW wide{};
    wide.cbSize = sizeof(wide);
    wide.hwnd = parent.window();
    wide.uId = 44;
    wide.lpszText = text;
    // The text is stored through the narrow message and read through the wide one: four bytes
    // become four units, with 0xE9 turning into U+00E9.
    EXPECT_EQ(SendMessageW(tip, TTM_GETTEXTW, 8, reinterpret_cast<LPARAM>(&wide)), 4);
    EXPECT_EQ(std::u16string(text), u"Caf\u00E9");
}

TEST_F(TooltipTest, AWindowToolShowsOverTheWholeWindow)
{
    HWND child = createResourceToolbar(parent.window(), WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN);
    SetWindowPos(child, nullptr, 300, 200, 120, 40, SWP_NOZORDER);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // With TTF_IDISHWND the uId is a window handle and the whole window is the tool, so no rect is
    // given.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent.window();
    tool.uId = reinterpret_cast<UINT_PTR>(child);
    tool.lpszText = const_cast<LPWSTR>(u"The whole window");
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
    // The point is in the child's own coordinates, near its far corner: (110, 35) of a 120 by 40
    // window, or (410, 235) in the parent.
    host.moveMouse(child, POINT{110, 35});
    host.runUntilIdle();
    wait(500);
    EXPECT_TRUE(showing());
    TOOLINFOW current{};
    current.cbSize = sizeof(current);
    ASSERT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current)));
    EXPECT_TRUE(current.uFlags & TTF_IDISHWND);
    EXPECT_EQ(current.uId, reinterpret_cast<UINT_PTR>(child));
    EXPECT_TRUE(asked.empty()); // a stored text
    pointAt(POINT{250, 150}); // off the window
    EXPECT_FALSE(showing());
}

TEST_F(TooltipTest, ToolInfoReadsBackAndDeletedToolsShowNothing)
{
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = parent.window();
    tool.uId = secondTool;
    ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    // Reading a tool back returns the callback marker itself and does not ask the owner for the
    // text.
    EXPECT_EQ(tool.lpszText, LPSTR_TEXTCALLBACKW);
    EXPECT_EQ(tool.rect.left, secondArea.left);
    tool.rect = RECT{300, 20, 400, 60};
    // Only the rectangle changes, from x 140..240 to 300..400. The hit test at (350, 30) therefore
    // succeeds only if the new area has replaced the old.
    SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    TTHITTESTINFOW test{};
    test.hwnd = parent.window();
    test.pt = POINT{350, 30};
    test.ti.cbSize = sizeof(TOOLINFOW);
    EXPECT_TRUE(SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&test)));
    EXPECT_EQ(test.ti.uId, secondTool);
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_FALSE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    pointAt(POINT{350, 30});
    wait(500);
    EXPECT_FALSE(showing());
    // Malformed requests are refused with FALSE: a null structure, and one whose cbSize of 8 is
    // too small for any TOOLINFOW.
    EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, 0));
    TOOLINFOW tooSmall{};
    tooSmall.cbSize = 8;
    EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tooSmall)));
}

// Regression (found by fuzzing): a tool added with hwnd null and uId 0 was counted and
// enumerated, but every message that names a tool took (null, 0) for "no tool" and never
// found it, so emptying the tooltip by "enumerate tool 0, delete it" looped for ever.
// (null, 0) names a tool like any other pair.
TEST_F(TooltipTest, ToolOfNullWindowAndIdZeroCouldNeverBeDeleted)
{
    WCHAR stored[] = u"Nowhere";
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.rect = RECT{0, 0, 10, 10};
    tool.lpszText = stored;
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));

    WCHAR text[80] = {};
    // Left zeroed on purpose: hwnd null and uId 0 are the name under which the tool was added.
    TOOLINFOW named{};
    named.cbSize = sizeof(named);
    named.lpszText = text;
    EXPECT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&named)));
    EXPECT_EQ(std::u16string(text), u"Nowhere");
    WCHAR updated[] = u"Updated";
    named.lpszText = updated;
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&named));
    named.lpszText = text;
    EXPECT_EQ(SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&named)), 7);
    EXPECT_EQ(std::u16string(text), u"Updated");
    named.rect = RECT{0, 0, 30, 30};
    SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&named));
    named.lpszText = text;
    ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&named)));
    EXPECT_EQ(named.rect.right, 30);

    // Emptied as a caller would: enumerate the first tool, delete it, until none is left.
    for (int guard = 0; guard < 10 && SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0) > 0; ++guard) {
        TOOLINFOW first{};
        first.cbSize = sizeof(first);
        // Index 0 is read each time because deleting the first tool moves the next one into its
        // place. Three tools are present, the fixture's two and this one, so three rounds suffice;
        // the guard of 10 ends the loop if a deletion fails.
        ASSERT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&first)));
        SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&first));
    }
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(TooltipTest, DestroyingTheTooltipGivesTheOwnerItsProcedureBack)
{
    // Taken while the tooltip is subclassing the parent through its TTF_SUBCLASS tools, so a
    // different value after DestroyWindow shows that the tooltip's procedure was removed.
    const LONG_PTR subclassed = GetWindowLongPtrW(parent.window(), GWLP_WNDPROC);
    DestroyWindow(tip);
    EXPECT_NE(GetWindowLongPtrW(parent.window(), GWLP_WNDPROC), subclassed);
    pointAt(POINT{50, 40}); // the parent's mouse messages still arrive without the tooltip
    wait(500);
}

struct TipDestroyCase {
    const char* name;
    UINT code;
};

// Takes the tools and helpers from TooltipTest and adds the notification code in which the tooltip
// is to be destroyed.
class TooltipDestroyTest : public TooltipTest, public ::testing::WithParamInterface<TipDestroyCase> {};

TEST_P(TooltipDestroyTest, ParentMayDestroyTheTooltipInsideTheNotification)
{
    const UINT code = GetParam().code;
    int seen = 0;
    // The fixture's handler is copied before the member is overwritten, and the lambda holds its
    // own copy, so it can still supply the texts.
    auto answer = parent.answerNotify;
    parent.answerNotify = [&, answer](NMHDR& header) -> LRESULT {
        // The fixture's answer is written first, while the tooltip that sent the notification
        // still exists. IsWindow then keeps the destruction to a single time.
        LRESULT result = answer(header);
        if (header.code == code && IsWindow(tip)) {
            ++seen;
            DestroyWindow(tip);
        }
        return result;
    };
    // One walk reaches all three codes: the first wait brings the text request and TTN_SHOW, the
    // move to the second tool pops the first tip, and 6000 ms outlasts the 5000 ms autopop delay.
    // Whatever follows the destruction runs without a tooltip.
    pointAt(POINT{50, 40});
    wait(500);
    pointAt(POINT{150, 40});
    wait(6000);
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(IsWindow(tip));
}

const TipDestroyCase tipDestroyCases[] = {
    {"GetDispInfo", TTN_GETDISPINFOW},
    {"Show", TTN_SHOW},
    {"Pop", TTN_POP},
};

// The case names become the ends of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EachNotification, TooltipDestroyTest, ::testing::ValuesIn(tipDestroyCases),
                         [](const ::testing::TestParamInfo<TipDestroyCase>& info) { return std::string(info.param.name); });

} // namespace
