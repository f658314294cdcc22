// Keyboard navigation inside a dialog: the tab order and its wrap, groups and the
// arrows, the default frame that follows the focus among push buttons, Enter on the
// focused button, mnemonics, and controls that ask for keys through WM_GETDLGCODE.
#include "dialog_test_support.h"

#include "resource_script_ui.h"

#include <algorithm>

namespace dialogtest {
namespace {

// Exercises keyboard handling in a modal dialog built from an in-memory template. A test first
// queues steps on the headless host, then calls run, which blocks in the dialog's loop while those
// steps press keys and record focus, button styles or clicks. The fixture's handler stores the
// dialog's handle when WM_INITDIALOG arrives, so anything that looks up a control has to happen
// inside a step. Each test also queues a step that closes the dialog, because run returns only
// after that. The recorded lists are compared afterwards.
constexpr int applyId = 201;
constexpr int closeId = 202;
constexpr int nameLabelId = 203;
constexpr int checkAId = 204;
constexpr int checkBId = 205;
constexpr int checkCId = 206;
constexpr int disabledId = 207;
constexpr int greedyId = 208;

// Answers WM_GETDLGCODE with what the test sets, and records the keys it gets.
LRESULT greedyCode = 0;
// At file scope because a window procedure has no fixture to reach; the fixture's constructor
// empties it for each test.
std::vector<WPARAM> greedyKeys;

// Gives the same dialog code whatever key is being asked about, so a test decides up front which
// keys the dialog leaves to this control. A key the dialog keeps for itself never shows up here as
// WM_KEYDOWN.
LRESULT CALLBACK greedyProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE: return greedyCode;
    case WM_KEYDOWN: greedyKeys.push_back(wParam); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

using platform::DialogControlScript;
// Leaves out WS_TABSTOP and WS_GROUP, so each template entry states its own place in the tab order
// and groups.
constexpr DWORD child = WS_CHILD | WS_VISIBLE;

class Navigation : public DialogTest {
protected:
    Navigation()
    {
        // A fixture is constructed for each test, but a window class belongs to the process, so it
        // is registered only the first time.
        static bool registered = false;
        if (!registered) {
            registered = true;
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = greedyProcedure;
            windowClass.lpszClassName = u"QbGreedy";
            RegisterClassExW(&windowClass);
        }
        greedyCode = 0;
        greedyKeys.clear();
        // WM_INITDIALOG is noted and then left unanswered, which dialogProcedure turns into FALSE.
        onDialog = [this](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG)
                box = dialog;
            // BN_CLICKED is zero, so the WM_COMMAND that Escape produces, with IDCANCEL and a zero
            // high word, matches too although the template has no Cancel button. Only that id ends
            // the dialog; pressing OK is merely recorded, which lets a test send more keys after
            // Enter.
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
                pressed.push_back(LOWORD(wParam));
                if (LOWORD(wParam) == IDCANCEL)
                    EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return std::nullopt;
        };
    }

    // OK (default), Apply, a label "&Name", three check boxes in a group, a disabled
    // button, Close, and a control that asks for keys.
    INT_PTR run(HWND owner)
    {
        // WS_GROUP opens a group that runs up to the next entry carrying it, so A, B and C form
        // one group and Off and Close another. B and C have no WS_TABSTOP: Tab passes them and the
        // arrows reach them. The last entry has class atom 0 and gives its class by name.
        static const DialogControlScript controls[] = {
            {platform::dialogButtonAtom, IDOK, 5, 5, 40, 14, child | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, u"OK"},
            {platform::dialogButtonAtom, applyId, 50, 5, 40, 14, child | WS_TABSTOP, u"&Apply"},
            {platform::dialogStaticAtom, nameLabelId, 5, 25, 40, 10, child | WS_GROUP, u"&Name"},
            {platform::dialogButtonAtom, checkAId, 50, 25, 40, 10, child | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX,
             u"A"},
            {platform::dialogButtonAtom, checkBId, 50, 37, 40, 10, child | BS_AUTOCHECKBOX, u"B"},
            {platform::dialogButtonAtom, checkCId, 50, 49, 40, 10, child | BS_AUTOCHECKBOX, u"&C"},
            {platform::dialogButtonAtom, disabledId, 5, 65, 40, 14, child | WS_TABSTOP | WS_GROUP | WS_DISABLED,
             u"Off"},
            {platform::dialogButtonAtom, closeId, 50, 65, 40, 14, child | WS_TABSTOP, u"Close"},
            {0, greedyId, 5, 85, 40, 14, child | WS_TABSTOP | WS_GROUP, u"", 0, u"QbGreedy"},
        };
        // The template bytes stay in this local until the modal call below returns.
        std::vector<BYTE> bytes = platform::compileDialogTemplate(platform::DialogScript{
            DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 120, 110, u"Keys", 8, u"MS Sans Serif",
            controls});
        return DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                       dialogProcedure, 0);
    }

    // Meaningful only inside a step, while the dialog is up and holds the focus.
    int focusedId() const { return GetDlgCtrlID(GetFocus()); }
    // Each key in a step of its own, so the dialog's loop handles it; `after` runs once
    // the key is handled.
    void pressInTurn(std::initializer_list<std::pair<UINT, unsigned>> keys, std::function<void()> after)
    {
        // Queues two steps per key, so eight keys make sixteen steps and eight calls of `after`.
        // The pair is captured by value because the initializer list is gone when the steps run;
        // what `after` captures by reference must live until run returns.
        for (const auto& press : keys) {
            step([this, press] { host.pressKey(press.first, press.second); });
            step(after);
        }
    }
    // The mask drops the window style bits and leaves the button kind, such as BS_DEFPUSHBUTTON.
    DWORD typeOf(int id) const { return GetWindowLongW(GetDlgItem(box, id), GWL_STYLE) & BS_TYPEMASK; }

    HWND box = nullptr;
    // Control ids in the order their clicks arrived, including the IDCANCEL that Escape adds at
    // the end.
    std::vector<int> pressed;
};

TEST_F(Navigation, TabWalksTheTabStopsInTemplateOrderSkippingDisabledOnesAndWraps)
{
    HWND owner = createOwner();
    std::vector<int> seen;
    // Records the starting focus before any key, so eight keys give nine entries.
    step([&] { seen.push_back(focusedId()); });
    constexpr unsigned shift = platform::modifierShift;
    pressInTurn({{VK_TAB, 0}, {VK_TAB, 0}, {VK_TAB, 0}, {VK_TAB, 0}, {VK_TAB, 0}, {VK_TAB, shift}, {VK_TAB, shift},
                 {VK_TAB, shift}},
                [&] { seen.push_back(focusedId()); });
    step([&] { host.pressKey(VK_ESCAPE); });
    EXPECT_EQ(run(owner), IDCANCEL);
    // The fourth entry is Close because Off is disabled, and the fifth Tab wraps from the last
    // control to OK. The first Shift+Tab then wraps back the other way.
    EXPECT_EQ(seen, (std::vector<int>{IDOK, applyId, checkAId, closeId, greedyId, IDOK, greedyId, closeId, checkAId}));
}

TEST_F(Navigation, ArrowsMoveInsideAGroupAndWrapThere)
{
    HWND owner = createOwner();
    std::vector<int> seen;
    // A nonzero lParam makes wParam the handle of the control to focus. Starting on A puts the
    // arrows inside the check box group.
    step([&] { SendMessageW(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(box, checkAId)), TRUE); });
    pressInTurn({{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_UP, 0}, {VK_LEFT, 0}, {VK_RIGHT, 0}},
                [&] { seen.push_back(focusedId()); });
    step([&] { host.pressKey(VK_ESCAPE); });
    EXPECT_EQ(run(owner), IDCANCEL);
    // From A, Down gives B, C and then A again by wrapping. Up wraps back to C, Left steps to B
    // and Right returns to C.
    EXPECT_EQ(seen, (std::vector<int>{checkBId, checkCId, checkAId, checkCId, checkBId, checkCId}));
}

TEST_F(Navigation, TheDefaultFrameFollowsTheFocusAmongPushButtonsAndComesBack)
{
    HWND owner = createOwner();
    std::vector<std::pair<DWORD, DWORD>> frames; // OK's type, Apply's type after each key
    step([&] { frames.emplace_back(typeOf(IDOK), typeOf(applyId)); });
    // To Apply, Enter presses it; to a check box, Enter presses OK, the default.
    pressInTurn({{VK_TAB, 0}, {VK_RETURN, 0}, {VK_TAB, 0}, {VK_RETURN, 0}},
                [&] { frames.emplace_back(typeOf(IDOK), typeOf(applyId)); });
    step([&] { host.pressKey(VK_ESCAPE); });
    EXPECT_EQ(run(owner), IDCANCEL);
    const std::pair<DWORD, DWORD> onOk{BS_DEFPUSHBUTTON, BS_PUSHBUTTON};
    const std::pair<DWORD, DWORD> onApply{BS_PUSHBUTTON, BS_DEFPUSHBUTTON};
    // Tab to Apply moves the frame there, and Enter leaves it. Tab to check box A, which is no
    // push button, hands the frame back to OK, where the last Enter keeps it.
    EXPECT_EQ(frames, (std::vector<std::pair<DWORD, DWORD>>{onOk, onApply, onApply, onOk, onOk}));
    EXPECT_EQ(pressed, (std::vector<int>{applyId, IDOK, IDCANCEL}));
}

TEST_F(Navigation, MnemonicsPressButtonsAndALabelsMnemonicFocusesWhatFollowsIt)
{
    HWND owner = createOwner();
    std::vector<int> seen;
    // Alt+A: the Apply button; Alt+N: the label, so the check box after it; a plain C
    // where the focus takes no characters: check box C.
    pressInTurn({{'A', platform::modifierAlt}, {'N', platform::modifierAlt}, {'C', 0}},
                [&] { seen.push_back(focusedId()); });
    step([&] {
        // C started unchecked, so one automatic toggle by the mnemonic leaves it checked.
        EXPECT_EQ(SendMessageW(GetDlgItem(box, checkCId), BM_GETCHECK, 0, 0), BST_CHECKED);
        host.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(run(owner), IDCANCEL);
    // Alt+A presses Apply without taking the focus from OK, hence IDOK first.
    EXPECT_EQ(seen, (std::vector<int>{IDOK, checkAId, checkCId}));
    // Alt+N adds no entry, since a label's mnemonic only moves the focus.
    EXPECT_EQ(pressed, (std::vector<int>{applyId, checkCId, IDCANCEL}));
}

// One case: the dialog code the control answers, the key pressed on it, and whether that key
// should reach it. The name becomes part of the test's name, so it must be unique and
// alphanumeric.
struct Wanting {
    const char* name;
    LRESULT code;
    UINT key;
    bool controlGetsIt;
};

class NavigationWants : public Navigation, public ::testing::WithParamInterface<Wanting> {};

TEST_P(NavigationWants, AControlThatAsksForAKeyGetsIt)
{
    const Wanting& c = GetParam();
    // Set after the fixture's constructor has zeroed it and before the dialog exists.
    greedyCode = c.code;
    HWND owner = createOwner();
    int focusAfter = 0;
    step([&] {
        SendMessageW(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(box, greedyId)), TRUE);
        host.pressKey(c.key);
    });
    step([&] {
        focusAfter = focusedId();
        // Ends the dialog directly because a control that wants all keys would swallow Escape.
        EndDialog(box, IDCANCEL);
    });
    run(owner);
    const bool got = std::find(greedyKeys.begin(), greedyKeys.end(), c.key) != greedyKeys.end();
    EXPECT_EQ(got, c.controlGetsIt);
    // When the dialog keeps the key the focus may rightly move, as Tab does, so it is checked only
    // for keys the control received.
    if (c.controlGetsIt) {
        EXPECT_EQ(focusAfter, greedyId);
    }
}

// The refused cases answer with a flag for other keys: wanting arrows does not claim Tab, and
// DLGC_WANTCHARS does not claim Enter.
INSTANTIATE_TEST_SUITE_P(Codes, NavigationWants,
                         ::testing::Values(Wanting{"TabWanted", DLGC_WANTTAB, VK_TAB, true},
                                           Wanting{"TabNotWanted", DLGC_WANTARROWS, VK_TAB, false},
                                           Wanting{"ArrowsWanted", DLGC_WANTARROWS, VK_DOWN, true},
                                           Wanting{"ArrowsNotWanted", DLGC_WANTTAB, VK_DOWN, false},
                                           Wanting{"EnterWithAllKeys", DLGC_WANTALLKEYS, VK_RETURN, true},
                                           Wanting{"EscapeWithAllKeys", DLGC_WANTALLKEYS, VK_ESCAPE, true},
                                           Wanting{"EnterNotWanted", DLGC_WANTCHARS, VK_RETURN, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigation, TheNextItemCallsAnswerForAnyStartingPoint)
{
    HWND owner = createOwner();
    step([&] {
        // With no starting control, the search forward yields the first tab stop and the search
        // backward the last.
        EXPECT_EQ(GetNextDlgTabItem(box, nullptr, FALSE), GetDlgItem(box, IDOK));
        EXPECT_EQ(GetNextDlgTabItem(box, nullptr, TRUE), GetDlgItem(box, greedyId));
        EXPECT_EQ(GetNextDlgTabItem(box, GetDlgItem(box, applyId), FALSE), GetDlgItem(box, checkAId));
        // C is the last of its group and A the first, so these two calls wrap in opposite
        // directions.
        EXPECT_EQ(GetNextDlgGroupItem(box, GetDlgItem(box, checkCId), FALSE), GetDlgItem(box, checkAId));
        EXPECT_EQ(GetNextDlgGroupItem(box, GetDlgItem(box, checkAId), TRUE), GetDlgItem(box, checkCId));
        // A group of one enabled control answers that control.
        EXPECT_EQ(GetNextDlgGroupItem(box, GetDlgItem(box, closeId), FALSE), GetDlgItem(box, closeId));
        EXPECT_EQ(GetNextDlgTabItem(nullptr, nullptr, FALSE), nullptr);
        EndDialog(box, IDCANCEL);
    });
    run(owner);
}

} // namespace
} // namespace dialogtest
