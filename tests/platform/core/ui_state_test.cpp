// Keyboard cues: the UI state of each window (WM_QUERYUISTATE) agrees with
// SPI_GETKEYBOARDCUES, WM_CHANGEUISTATE climbs to the top-level window and
// WM_UPDATEUISTATE changes the whole tree, and the keyboard (Alt, F10) shows the cues.
#include "core_support.h"

namespace coretest {
namespace {

// Both cues hidden at once. A state of 0 is the opposite end, with focus marks and access key
// underlines all showing.
constexpr LRESULT hidden = UISF_HIDEFOCUS | UISF_HIDEACCEL;

class UiState : public CoreTest {
protected:
    // The focus goes to the innermost window, so a key press starts there and its request has two
    // levels to climb. The messages of creation and focusing are run and cleared, so a test's
    // trace starts empty.
    UiState()
    {
        top = createTop(u"top", RECT{100, 100, 500, 400});
        panel = createChild(top, u"panel", 1, RECT{10, 10, 210, 210});
        button = createChild(panel, u"button", 2, RECT{10, 10, 60, 30});
        SetFocus(button);
        host.runUntilIdle();
        recorder.clear();
    }
    // Outermost window first: top, panel, button. The expected lists in the tests follow this
    // order.
    std::vector<LRESULT> states() const
    {
        return {SendMessageW(top, WM_QUERYUISTATE, 0, 0), SendMessageW(panel, WM_QUERYUISTATE, 0, 0),
                SendMessageW(button, WM_QUERYUISTATE, 0, 0)};
    }
    HWND top = nullptr;
    HWND panel = nullptr;
    HWND button = nullptr;
};

// Used to fail: WM_QUERYUISTATE answered 0 (everything shown) while SPI_GETKEYBOARDCUES
// said cues are hidden until the keyboard is used.
TEST_F(UiState, NewWindowsHideCuesAsTheKeyboardCuesSettingSays)
{
    BOOL cues = TRUE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0));
    // Derived from the setting and not fixed, so the test checks that the two agree whichever
    // value the setting has.
    const LRESULT expected = cues ? 0 : hidden;
    EXPECT_EQ(states(), (std::vector<LRESULT>{expected, expected, expected}));
}

struct KeyCase {
    const char* name;
    UINT key;
};

class UiStateKeys : public UiState, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(UiStateKeys, PressingTheKeyShowsTheCuesOfTheWholeTree)
{
    host.pressKey(GetParam().key);
    host.runUntilIdle();
    EXPECT_EQ(states(), (std::vector<LRESULT>{0, 0, 0}));
    // The request climbs from the focused button to the top, then the update comes down the same
    // path. The order shows that the state is changed from the root and not by each window on its
    // own.
    EXPECT_EQ(recorder.trace({WM_CHANGEUISTATE, WM_UPDATEUISTATE}),
              (std::vector<std::string>{"button:WM_CHANGEUISTATE", "panel:WM_CHANGEUISTATE", "top:WM_CHANGEUISTATE",
                                        "top:WM_UPDATEUISTATE", "panel:WM_UPDATEUISTATE",
                                        "button:WM_UPDATEUISTATE"}));
    // The state is already 0, so a second press has no flag left to clear and no update may go
    // out.
    recorder.clear();
    host.pressKey(GetParam().key);
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("top", WM_UPDATEUISTATE), 0) << "nothing changes, nothing is sent";
}

INSTANTIATE_TEST_SUITE_P(Cases, UiStateKeys, ::testing::Values(KeyCase{"Alt", VK_MENU}, KeyCase{"F10", VK_F10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiState, ChangeFromAChildReachesTheTreeAndInitializeFollowsTheLastInput)
{
    // Sent to the innermost window, yet all three change. Clearing UISF_HIDEFOCUS from the two
    // hidden flags leaves UISF_HIDEACCEL.
    SendMessageW(button, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    EXPECT_EQ(states(), (std::vector<LRESULT>{UISF_HIDEACCEL, UISF_HIDEACCEL, UISF_HIDEACCEL}));

    host.pressKey('K');
    host.runUntilIdle();
    // UIS_INITIALIZE lets the last input device decide between setting and clearing.
    // UISF_HIDEACCEL is the one flag still set, so clearing it brings the state to 0.
    SendMessageW(panel, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEACCEL), 0);
    EXPECT_EQ(states(), (std::vector<LRESULT>{0, 0, 0})) << "after keyboard input the cues show";

    host.click(panel, POINT{100, 100});
    host.runUntilIdle();
    SendMessageW(panel, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
    EXPECT_EQ(states(), (std::vector<LRESULT>{hidden, hidden, hidden})) << "after the mouse they hide";

    recorder.clear();
    // 7 is none of the UIS_ actions, and 0x80 is none of the UISF_ flags although its action is
    // valid. Both must be dropped before an update is sent down the tree.
    SendMessageW(button, WM_CHANGEUISTATE, MAKEWPARAM(7, UISF_HIDEFOCUS), 0);
    SendMessageW(button, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, 0x80), 0);
    EXPECT_EQ(recorder.count("top", WM_UPDATEUISTATE), 0) << "unknown actions and flags change nothing";

    // A window made later under the tree takes its parent's state.
    HWND late = createChild(panel, u"late", 3, RECT{70, 10, 120, 30});
    EXPECT_EQ(SendMessageW(late, WM_QUERYUISTATE, 0, 0), hidden);
}

} // namespace
} // namespace coretest
