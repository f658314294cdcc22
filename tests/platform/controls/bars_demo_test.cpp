// The bars together as the viewer's frame holds them, in one headless window: a rebar with
// a command-bar-like band of text buttons on the first row and the resource toolbar on the
// second, the classes registered by InitCommonControlsEx. The pointer rests on the Open
// button until its tooltip shows, and the window with the tooltip over it is written to
// the test output folder as bars_demo.png; a click then reaches the parent.
#include "bars_fixture.h"

namespace {

using namespace bars;

// Builds a rebar with two toolbar bands in a headless window and drives it with a simulated mouse
// and clock. The toolbars are created first, since each band is sized from the buttons its toolbar
// already has. Messages then run until idle after each step, so layout, hover and clicks have
// taken effect before they are checked. The parent window supplies the tooltip's text on request
// and records the commands it receives.
HWND createTextBar(HWND parent)
{
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, commandBarStyle, 0, 0, 0, 0, parent, nullptr, nullptr,
                               nullptr);
    const WCHAR* texts[] = {u"&File", u"&Edit", u"&View", u"&Help"};
    for (int i = 0; i < 4; ++i) {
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = 100 + i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_DROPDOWN;
        // The field carries a string pointer here, not an index into the toolbar's string list.
        button.iString = reinterpret_cast<INT_PTR>(texts[i]);
        SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    // The first value is the mask and the second the new bits, so only DT_HIDEPREFIX changes: the
    // ampersands are not drawn and no letter is underlined.
    SendMessageW(bar, TB_SETDRAWTEXTFLAGS, DT_HIDEPREFIX, DT_HIDEPREFIX);
    return bar;
}

void addBand(HWND rebar, HWND child, UINT style)
{
    const int count = static_cast<int>(SendMessageW(child, TB_BUTTONCOUNT, 0, 0));
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_IDEALSIZE;
    band.fStyle = style;
    band.hwndChild = child;
    // The band may shrink until only the first button shows, while its wanted width reaches the
    // right edge of the last one.
    band.cxMinChild = static_cast<UINT>(itemRect(child, 0).right);
    band.cyMinChild = HIWORD(SendMessageW(child, TB_GETBUTTONSIZE, 0, 0));
    band.cx = static_cast<UINT>(itemRect(child, count - 1).right);
    band.cxIdeal = band.cx;
    // The number of bands already present is added, so the first band gets 60160 and the second
    // 60161.
    band.wID = 60160 + static_cast<UINT>(SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
    // Index -1 appends the band after the existing ones.
    SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
}

TEST(CommonControlsRegistration, InitCommonControlsExRegistersTheBarClasses)
{
    platform::headless::HeadlessHost host;
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    for (const WCHAR* name : {TOOLBARCLASSNAMEW, TOOLTIPS_CLASSW, REBARCLASSNAMEW, STATUSCLASSNAMEW}) {
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        // The message narrows just the first five characters of the class name, enough to tell
        // which class is missing.
        EXPECT_TRUE(GetClassInfoExW(nullptr, name, &info)) << std::string(name, name + 5);
    }
    // The size field does not match the structure, so the call must refuse it even though the
    // classes asked for are valid.
    INITCOMMONCONTROLSEX wrong{4, ICC_BAR_CLASSES};
    EXPECT_FALSE(InitCommonControlsEx(&wrong));
}

TEST(BarsDemo, RebarWithTextAndToolbarBandsShowsTheOpenTooltip)
{
    // The host is declared before the frame, so it is destroyed after it and still exists while
    // the windows go.
    platform::headless::HeadlessHost host;
    registerProgramResources(GetModuleHandleW(nullptr));
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    TestParent frame(600, 400);
    SetWindowPos(frame.window(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    frame.answerNotify = [](NMHDR& header) -> LRESULT {
        if (header.code == TTN_GETDISPINFOW) {
            // As the frame answers: the short name after the prompt's line feed.
            auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
            const WCHAR* prompt = nullptr;
            // With a buffer length of 0, LoadStringW stores a pointer to the resource text itself.
            // That text need not end in a zero, so the returned length sets its end.
            int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(header.idFrom),
                                     reinterpret_cast<LPWSTR>(&prompt), 0);
            std::u16string text = length > 0 ? std::u16string(prompt, static_cast<std::size_t>(length)) : u"";
            std::size_t feed = text.find(u'\n');
            // A string like "prompt\nOpen" gives "Open", and one without a line feed gives an
            // empty tip. The cut at 79 leaves room for the terminator in the 80 units of szText.
            text = feed == std::u16string::npos ? u"" : text.substr(feed + 1, 79);
            std::memcpy(info.szText, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
            // Asks the tooltip to keep this text, so it does not request it again; the count of
            // exactly one request below relies on that.
            info.uFlags |= TTF_DI_SETITEM;
        }
        return 0;
    };
    HWND commands = createTextBar(frame.window());
    HWND tools = createResourceToolbar(frame.window());
    HWND rebar = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, viewerRebarStyle, 0, 0, 0, 0, frame.window(),
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(59392)), nullptr, nullptr);
    addBand(rebar, commands, RBBS_CHILDEDGE);
    // RBBS_BREAK starts a new row, which puts the tools below the text buttons.
    addBand(rebar, tools, RBBS_BREAK | RBBS_CHILDEDGE);
    host.runUntilIdle();

    host.moveMouse(tools, centreOf(itemRect(tools, 1)));
    host.runUntilIdle();
    // The tip appears only after a delay, so the clock is moved on by hand and the timer then
    // handled, without really waiting.
    host.advanceClock(500);
    host.runUntilIdle();
    HWND tooltip = reinterpret_cast<HWND>(SendMessageW(tools, TB_GETTOOLTIPS, 0, 0));
    ASSERT_TRUE(IsWindowVisible(tooltip));
    EXPECT_EQ(frame.count(static_cast<int>(TTN_GETDISPINFOW)), 1);
    WCHAR shown[16] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The tooltip finds a tool by its window together with its id, here the command id of the Open
    // button.
    tool.hwnd = tools;
    tool.uId = 57601;
    tool.lpszText = shown;
    SendMessageW(tooltip, TTM_GETTEXTW, 16, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::u16string(shown), u"Open");
    // The tip's text is drawn: some dark pixels inside it.
    RECT tipRect{};
    GetWindowRect(tooltip, &tipRect);
    int dark = 0;
    // The rectangle is in screen coordinates but pixels are read relative to the window, so only
    // its width and height are used.
    for (LONG y = 0; y < tipRect.bottom - tipRect.top; ++y)
        for (LONG x = 0; x < tipRect.right - tipRect.left; ++x)
            dark += GetRValue(host.pixel(tooltip, POINT{x, y})) < 128 ? 1 : 0;
    EXPECT_GT(dark, 10);
    RECT frameRect{};
    GetWindowRect(frame.window(), &frameRect);
    EXPECT_TRUE(host.saveScreenPng(frameRect, outputPath("bars_demo.png")));

    host.click(tools, centreOf(itemRect(tools, 1)));
    host.runUntilIdle();
    // Stops the test here if no command arrived, since the next line indexes the list.
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0].id, 57601);
    EXPECT_FALSE(IsWindowVisible(tooltip));
}

} // namespace
