// The frame-window base: layout with bars shown and hidden, and the frame duties
// (menu prompts, background, focus, quit on destroy), with the tests' own strings.
#include "toolkit/frame_window.h"

#include "toolkit_fixture.h"
#include "toolkit_resources.h"

#include "commctrl.h"

#include <cstring>
#include <string>

namespace {

constexpr UINT statusBarId = 59393;
// The same number as testIdleText, so the status bar loads the idle sentence that
// registerToolkitTestResources puts in the string table.
constexpr WORD idleText = 57345;

// Stands in for a real frame's message map: it passes the frame messages to FrameWindow's
// handlers. Apart from the background case, it answers false even after a handler has run, so the
// message still counts as not taken.
class TestFrame : public FrameWindow {
public:
    bool processWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override
    {
        switch (message) {
        case WM_SIZE:
            // A minimised window has an empty client area, so a layout then would shrink the
            // children to nothing.
            if (wParam != SIZE_MINIMIZED)
                updateLayout();
            return false;
        // The handler's own answer is passed on here: true with result 1 once the frame has a
        // client, false without one, which leaves the erasing to default processing.
        case WM_ERASEBKGND: return onEraseBackground(result);
        case WM_MENUSELECT: onMenuSelect(wParam, lParam); return false;
        case WM_SETFOCUS: onSetFocus(); return false;
        case WM_DESTROY: onDestroy(); return false;
        default: return false;
        }
    }
    WindowClass& windowClass() override
    {
        // Built once by the lambda and returned by reference, so the fixture's frame and the child
        // frame of the quit test share one class description.
        static WindowClass frameClass = [] {
            WindowClass description;
            // A class background may be a system colour index plus one, cast to a brush; the added
            // one keeps colour 0 apart from a null brush.
            description.background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
            description.defaultStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
            return description;
        }();
        return frameClass;
    }
};

class FrameWindowTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        // The menu, toolbar and strings must be in the module before a test asks the frame to load
        // them by id.
        registerToolkitTestResources(appModule.instance());
        ASSERT_NE(frame.create(nullptr, RECT{100, 100, 700, 500}), nullptr);
        ShowWindow(frame.window, SW_SHOW);
        // Handles what showing the window left pending, so a test starts from a settled frame.
        host->runUntilIdle();
    }

    // Reads one part of the status bar, or the simple-mode text when `part` is SB_SIMPLEID.
    // SB_GETTEXTW is given no buffer size, so the array must stay longer than the longest test
    // string; zeroing it makes an empty part read as an empty string.
    std::u16string statusText(UINT part)
    {
        WCHAR text[300] = {};
        SendMessageW(frame.statusBarWindow, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
        return text;
    }

    // Gives the client window's rectangle in the frame's client coordinates, so that its top can
    // be compared directly with a bar height. MapWindowPoints takes the rectangle as two points,
    // hence the count of 2.
    RECT clientPlace()
    {
        RECT rect{};
        GetWindowRect(frame.clientWindow, &rect);
        MapWindowPoints(nullptr, frame.window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // The host belongs to the base fixture, so it outlives these window objects: derived members
    // are destroyed first.
    TestFrame frame;
    ScriptedWindow client;
    ScriptedWindow topBar;
};

} // namespace

TEST_F(FrameWindowTest, TheClientFillsWhatTheVisibleBarsLeave)
{
    ASSERT_NE(client.create(frame.window), nullptr);
    ASSERT_NE(topBar.create(frame.window, RECT{0, 0, 600, 30}), nullptr);
    frame.clientWindow = client.window;
    ASSERT_NE(frame.createStatusBar(idleText, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, statusBarId), nullptr);
    // A plain window serves as the top bar, because the layout needs no more from it than its
    // height of 30 and whether it is visible.
    frame.rebarWindow = topBar.window;
    RECT area{};
    GetClientRect(frame.window, &area);
    RECT bar{};
    GetWindowRect(frame.statusBarWindow, &bar);
    // Measured, not assumed, because the bar chooses its own height. It must be above zero, or the
    // shown and hidden cases below would expect the same bottom edge.
    int statusHeight = bar.bottom - bar.top;
    ASSERT_GT(statusHeight, 0);

    frame.updateLayout();
    EXPECT_EQ(clientPlace().top, 30);
    EXPECT_EQ(clientPlace().bottom, area.bottom - statusHeight);
    EXPECT_EQ(clientPlace().right, area.right);

    // Hiding a child sends the frame no WM_SIZE, so each change of visibility is followed by an
    // explicit updateLayout.
    ShowWindow(frame.statusBarWindow, SW_HIDE);
    frame.updateLayout();
    EXPECT_EQ(clientPlace().bottom, area.bottom) << "a hidden status bar gives its height back";
    ShowWindow(topBar.window, SW_HIDE);
    frame.updateLayout();
    EXPECT_EQ(clientPlace().top, 0);
    ShowWindow(topBar.window, SW_SHOW);
    ShowWindow(frame.statusBarWindow, SW_SHOWNOACTIVATE);
    frame.updateLayout();
    EXPECT_EQ(clientPlace().top, 30);
    EXPECT_EQ(clientPlace().bottom, area.bottom - statusHeight);
}

TEST_F(FrameWindowTest, MissingPartsAreSkipped)
{
    // There is no bar and no client yet, so these three calls must return without using a missing
    // window.
    frame.updateLayout();
    frame.onMenuSelect(MAKEWPARAM(57601, 0), 0);
    frame.onSetFocus();
    LRESULT result = 0;
    EXPECT_FALSE(frame.onEraseBackground(result)) << "without a client the background is erased";
    ASSERT_NE(client.create(frame.window), nullptr);
    frame.clientWindow = client.window;
    // With a client set, the frame claims the erase and returns 1, which tells the system that the
    // background has been dealt with.
    EXPECT_TRUE(frame.onEraseBackground(result));
    EXPECT_EQ(result, 1);
    SetFocus(client.window);
    // This sends WM_SETFOCUS through the test's map, where onSetFocus moves the focus on before
    // GetFocus is read.
    SetFocus(frame.window);
    EXPECT_EQ(GetFocus(), client.window) << "the frame's focus goes on to its client";
}

TEST_F(FrameWindowTest, MenuSelectionShowsThePromptAndClosingBringsBackTheIdleText)
{
    ASSERT_NE(frame.createStatusBar(idleText, WS_CHILD | WS_VISIBLE, statusBarId), nullptr);
    std::u16string idle = statusText(0);
    EXPECT_EQ(idle, u"Open an sqlite3 file then choose a table in TreeView by double click");

    // The low word of wParam is the command id and the high word the flags. Move is looked up
    // through promptIdOf: 0xF010 becomes 0xEF01, which is 61185, the id of its sentence in the
    // test strings.
    struct Case {
        const char* name;
        WPARAM wParam;
        std::u16string prompt;
    } cases[] = {
        {"a command: its prompt, cut at the line feed", MAKEWPARAM(57601, MF_HILITE), u"Open an existing document"},
        {"a popup title: empty", MAKEWPARAM(0, MF_POPUP | MF_HILITE), u""},
        {"the system menu's Move", MAKEWPARAM(0xF010, MF_SYSMENU | MF_HILITE), u"Change the window position"},
        {"an id without a string: empty", MAKEWPARAM(41000, MF_HILITE), u""},
    };
    // Supplies a non-null handle, since a null menu together with flags 0xFFFF is the signal that
    // the menu has closed.
    HMENU someMenu = CreatePopupMenu();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SendMessageW(frame.window, WM_MENUSELECT, testCase.wParam, reinterpret_cast<LPARAM>(someMenu));
        // Prompts appear in simple mode, whose text is held apart from part 0. The idle text
        // therefore survives underneath and is back once simple mode ends.
        EXPECT_TRUE(SendMessageW(frame.statusBarWindow, SB_ISSIMPLE, 0, 0));
        EXPECT_EQ(statusText(SB_SIMPLEID), testCase.prompt);
    }
    SendMessageW(frame.window, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_FALSE(SendMessageW(frame.statusBarWindow, SB_ISSIMPLE, 0, 0));
    EXPECT_EQ(statusText(0), idle);
    DestroyMenu(someMenu);
}

TEST_F(FrameWindowTest, PromptIdsOfTheSpecialRanges)
{
    // System commands map in steps of 16: 0xF060 is 0x60 above 0xF000, and 0x60 / 16 = 6 gives
    // 0xEF06. 0xF1EF is the last to map this way and 0xF1F0 stays itself. 0xE110 and 0xE11F share
    // one prompt, while 0xE120 is past that range; 0xFF00 and 0xFFFF share another.
    struct Case {
        UINT command;
        UINT prompt;
    } cases[] = {{0xF000, 0xEF00}, {0xF010, 0xEF01}, {0xF060, 0xEF06}, {0xF1EF, 0xEF1E}, {0xF1F0, 0xF1F0},
                 {0xE110, 0xEFDA}, {0xE11F, 0xEFDA}, {0xE120, 0xE120}, {0xFF00, 0xEF1F}, {0xFFFF, 0xEF1F},
                 {57601, 57601}};
    for (const auto& testCase : cases)
        EXPECT_EQ(FrameWindow::promptIdOf(testCase.command), testCase.prompt) << std::hex << testCase.command;
}

TEST_F(FrameWindowTest, DestroyingATopLevelFramePostsQuitOneAndAChildFrameDoesNot)
{
    TestFrame childFrame;
    ASSERT_NE(childFrame.create(frame.window, RECT{0, 0, 10, 10}, nullptr, WS_CHILD | WS_VISIBLE), nullptr);
    // The child goes first, while its parent still exists and no quit message is queued, so a quit
    // found by the next check could come from the child alone.
    DestroyWindow(childFrame.window);
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    DestroyWindow(frame.window);
    // PM_REMOVE takes the message off the queue as well as reading it; its wParam is the exit code
    // given when the quit was posted.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 1u);
}

namespace {

class FramePartsTest : public FrameWindowTest {
protected:
    void SetUp() override
    {
        FrameWindowTest::SetUp();
        // Registers the toolbar and rebar window classes; creating either control fails without
        // them.
        INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES | ICC_COOL_CLASSES};
        InitCommonControlsEx(&init);
    }
};

constexpr DWORD toolbarStyle = 0x5600094C;
constexpr DWORD rebarStyle = 0x56002640;

} // namespace

TEST_F(FramePartsTest, TheToolbarResourceGivesAButtonPerIdAndASeparatorPerZero)
{
    HWND toolbar = frame.createToolBarFromResource(128, false, toolbarStyle, 59392);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(GetDlgCtrlID(toolbar), 59392);
    // Must follow toolbarCommands in toolkit_resources.cpp entry by entry, with 0 for a separator.
    const int expected[] = {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664};
    ASSERT_EQ(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0), 10);
    int image = 0;
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE(index);
        TBBUTTON button{};
        SendMessageW(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
        if (expected[index] == 0) {
            EXPECT_NE(button.fsStyle & BTNS_SEP, 0);
            continue;
        }
        EXPECT_EQ(button.idCommand, expected[index]);
        // Images are counted over buttons alone. The separator at index 3 uses none, so the button
        // at index 4 has image 3 and the last, at index 9, has image 7.
        EXPECT_EQ(button.iBitmap, image++);
        EXPECT_NE(button.fsState & TBSTATE_ENABLED, 0);
    }
    EXPECT_EQ(frame.createToolBarFromResource(4321, false, toolbarStyle, 1), nullptr) << "no such resource";
}

TEST_F(FramePartsTest, BandsTakeTheNextIdAndTheirChildsButtonSizes)
{
    HWND first = frame.createToolBarFromResource(128, false, toolbarStyle, 59392);
    HWND second = frame.createToolBarFromResource(128, false, toolbarStyle, 59394);
    ASSERT_NE(frame.createRebar(rebarStyle, 59392), nullptr);
    ASSERT_TRUE(frame.addRebarBand(first, nullptr, false));
    // The last argument asks for a new row, checked below as RBBS_BREAK. Band ids count up from
    // 60160, so this second band is 60161.
    ASSERT_TRUE(frame.addRebarBand(second, nullptr, true));
    EXPECT_EQ(SendMessageW(frame.rebarWindow, RB_GETBANDCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(frame.rebarWindow, RB_IDTOINDEX, 60160, 0), 0);
    EXPECT_EQ(SendMessageW(frame.rebarWindow, RB_IDTOINDEX, 60161, 0), 1);
    REBARBANDINFOW band{};
    band.cbSize = sizeof band;
    // RB_GETBANDINFOW fills in the fields named by this mask, so a new check below needs its flag
    // here too.
    band.fMask = RBBIM_STYLE | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE | RBBIM_CHILD;
    SendMessageW(frame.rebarWindow, RB_GETBANDINFOW, 1, reinterpret_cast<LPARAM>(&band));
    RECT firstButton{};
    RECT lastButton{};
    SendMessageW(second, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&firstButton));
    // Item 9 is the last of the ten toolbar entries. Its right edge is the width that shows the
    // whole toolbar, the band's ideal size, while the first button alone sets the minimum.
    SendMessageW(second, TB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&lastButton));
    EXPECT_EQ(band.hwndChild, second);
    EXPECT_NE(band.fStyle & RBBS_BREAK, 0u);
    EXPECT_NE(band.fStyle & RBBS_CHILDEDGE, 0u);
    EXPECT_EQ(band.cxMinChild, static_cast<UINT>(firstButton.right));
    EXPECT_EQ(band.cyMinChild, static_cast<UINT>(firstButton.bottom - firstButton.top));
    EXPECT_EQ(band.cxIdeal, static_cast<UINT>(lastButton.right));
    EXPECT_EQ(GetParent(second), frame.rebarWindow) << "the rebar adopts its bands' children";
}

TEST_F(FramePartsTest, TooltipsShowTheShortNameAfterTheLineFeed)
{
    // `kept` follows whether a string was found, not whether the tip has text: 61185 has a string
    // without a line feed, so its tip is empty yet kept, while 41000 has no string at all. With
    // TTF_IDISHWND the id is a window handle and must not be looked up as a command.
    struct Case {
        const char* name;
        UINT_PTR tool;
        UINT flags;
        std::u16string text;
        bool kept;
    } cases[] = {
        {"a toolbar command", 57601, 0, u"Open", true},
        {"a command without a string", 41000, 0, u"", false},
        {"tool id 0", 0, 0, u"", false},
        {"a tool named by its window", 57601, TTF_IDISHWND, u"", false},
        {"a string without a line feed", 61185, 0, u"", true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        NMTTDISPINFOW wide{};
        wide.hdr.code = TTN_GETDISPINFOW;
        wide.hdr.idFrom = testCase.tool;
        wide.uFlags = testCase.flags;
        // Filled beforehand, so an empty result shows that the handler cleared the text and did
        // not merely leave it alone.
        wide.szText[0] = u'x';
        frame.onToolTipText(&wide.hdr);
        EXPECT_EQ(std::u16string(wide.szText), testCase.text);
        EXPECT_EQ((wide.uFlags & TTF_DI_SETITEM) != 0, testCase.kept);

        // The handler receives just the header and must tell from its code which structure
        // surrounds it. The narrow text is widened byte by byte, which holds for the ASCII strings
        // used here.
        NMTTDISPINFOA narrow{};
        narrow.hdr.code = TTN_GETDISPINFOA;
        narrow.hdr.idFrom = testCase.tool;
        narrow.uFlags = testCase.flags;
        frame.onToolTipText(&narrow.hdr);
        EXPECT_EQ(std::u16string(narrow.szText, narrow.szText + std::strlen(narrow.szText)), testCase.text);
    }
}
