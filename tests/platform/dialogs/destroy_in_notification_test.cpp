// Button and Static through the shared destroy-inside-each-notification check: for
// every path a row drives, the parent destroys the control inside each send it makes.
// Plus what the shared check does not watch: the colour messages a paint sends.
#include "destroy_in_notification.h"

#include "dialogs/dialog_classes.h"
#include "win_dialogs.h"

namespace {

constexpr int controlId = 7;

ParentSend command(WORD code) { return ParentSend{WM_COMMAND, code, 0}; }

// Makes a visible child of 120 by 30. For a child window the menu argument of CreateWindowExW
// carries the control's id, hence the cast. The classes are registered on each call because any of
// the tests may be the first to run.
HWND make(TestParent& parent, LPCWSTR className, LPCWSTR text, DWORD style)
{
    platform::dialogs::registerDialogClasses();
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 30, parent.window(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), nullptr, nullptr);
}

// 60, 15 is the middle of the 120 by 30 control that make() creates.
void clickCentre(DestroyPath& path)
{
    path.host.click(path.control, POINT{60, 15});
    path.host.runUntilIdle();
}

// Each row has a name, a function that makes the control, one that drives it, and the sends the
// parent should see, in order. The list is built on the first call and kept, since a static inside
// a function does not depend on the order in which files are initialised.
const std::vector<DestroyCase>& dialogControlCases()
{
    static const std::vector<DestroyCase> cases = {
        {"button: click",
         [](TestParent& parent) { return make(parent, u"Button", u"Press", BS_PUSHBUTTON | BS_NOTIFY); },
         clickCentre, {command(BN_SETFOCUS), command(BN_CLICKED)}},
        {"button: space",
         [](TestParent& parent) {
             HWND button = make(parent, u"Button", u"Press", BS_PUSHBUTTON);
             // The focus is given while the control is made, so the driven path holds only the
             // key. Without BS_NOTIFY the button does not report the focus either, which leaves
             // BN_CLICKED as the single send.
             SetFocus(button);
             return button;
         },
         [](DestroyPath& path) {
             path.host.pressKey(VK_SPACE);
             path.host.runUntilIdle();
         },
         {command(BN_CLICKED)}},
        {"button: BM_CLICK", [](TestParent& parent) { return make(parent, u"Button", u"Press", BS_DEFPUSHBUTTON); },
         [](DestroyPath& path) { SendMessageW(path.control, BM_CLICK, 0, 0); }, {command(BN_CLICKED)}},
        {"button: focus leaves",
         [](TestParent& parent) {
             HWND button = make(parent, u"Button", u"Press", BS_PUSHBUTTON | BS_NOTIFY);
             // Done here and not in the path, so that the path contains only the loss of the
             // focus.
             SetFocus(button);
             return button;
         },
         [](DestroyPath& path) { SetFocus(path.parent.window()); }, {command(BN_KILLFOCUS)}},
        {"check box: click", [](TestParent& parent) { return make(parent, u"Button", u"Check", BS_AUTOCHECKBOX); },
         clickCentre, {command(BN_CLICKED)}},
        {"static: click and double click",
         [](TestParent& parent) { return make(parent, u"Static", u"Label", SS_LEFT | SS_NOTIFY); },
         [](DestroyPath& path) {
             // The first press sends STN_CLICKED and the second STN_DBLCLK, so one double click
             // covers both.
             path.host.doubleClick(path.control, POINT{10, 10});
             path.host.runUntilIdle();
         },
         {command(STN_CLICKED), command(STN_DBLCLK)}},
        {"static: enabled and disabled",
         [](TestParent& parent) { return make(parent, u"Static", u"Label", SS_LEFT | SS_NOTIFY); },
         [](DestroyPath& path) {
             EnableWindow(path.control, FALSE);
             // The parent may have destroyed the control at STN_DISABLE, and its handle is then no
             // longer valid. Disabling comes first because the control starts enabled, and
             // enabling it again would change nothing to report.
             if (IsWindow(path.control))
                 EnableWindow(path.control, TRUE);
         },
         {command(STN_DISABLE), command(STN_ENABLE)}},
    };
    return cases;
}

class DialogControlDestroyed : public ControlTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DialogControlDestroyed, TheParentMayDestroyTheControlInsideEachNotification)
{
    std::vector<ParentSend> sends = runDestroyInEveryNotification(host, GetParam());
    // A row whose action reaches no send would otherwise pass without having tested anything.
    EXPECT_FALSE(sends.empty()) << GetParam().name << ": the path sends nothing";
}

INSTANTIATE_TEST_SUITE_P(ButtonAndStatic, DialogControlDestroyed, ::testing::ValuesIn(dialogControlCases()),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) { return testNameOf(info.param.name); });

// A paint asks the parent for its colours; a parent that destroys the control there
// ends the paint without touching the control again.
struct ColourCase {
    const char* name;
    LPCWSTR className;
    DWORD style;
    UINT message;
};

class DialogControlDestroyedInItsColours : public ControlTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(DialogControlDestroyedInItsColours, EndsThePaint)
{
    TestParent parent;
    HWND control = make(parent, GetParam().className, u"Text", GetParam().style);
    int asked = 0;
    parent.answerMessage = [&](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        // False leaves the message to the parent's usual handling. The handle is compared so that
        // only this control's question is answered.
        if (message != GetParam().message || reinterpret_cast<HWND>(lParam) != control)
            return false;
        ++asked;
        DestroyWindow(control);
        // The paint still gets a usable brush although its control is gone. It belongs to the
        // system, so nobody has to delete it.
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
        return true;
    };
    // The first paint happens here, after answerMessage is in place; a paint before that would go
    // by without being counted.
    host.runUntilIdle();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(IsWindow(control));
    EXPECT_TRUE(IsWindow(parent.window()));
}

INSTANTIATE_TEST_SUITE_P(Paints, DialogControlDestroyedInItsColours,
                         ::testing::Values(ColourCase{"PushButton", u"Button", BS_PUSHBUTTON, WM_CTLCOLORBTN},
                                           ColourCase{"GroupBox", u"Button", BS_GROUPBOX, WM_CTLCOLORSTATIC},
                                           ColourCase{"CheckBox", u"Button", BS_CHECKBOX, WM_CTLCOLORSTATIC},
                                           ColourCase{"Static", u"Static", SS_LEFT, WM_CTLCOLORSTATIC}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
