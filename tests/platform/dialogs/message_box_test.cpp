// MessageBoxW on the headless host: the button pressed as its result for each
// button set, Enter, Esc and the close box, the default button, the size that
// follows the text within the work area, centring on the owner's top-level window,
// the owner disabled while it runs, the caption and the icon.
#include "dialog_test_support.h"

#include "core/host.h"

#include <algorithm>

namespace dialogtest {
namespace {

// Checks MessageBoxW, which returns only once its box has ended, by queuing steps that run while
// the call is in progress. A test queues its steps first and then makes the call; each step finds
// the open box with findBox, examines it and presses something that ends it. What a step reads
// goes into locals captured by reference, because the box no longer exists once the call returns.
// The parameterised tests follow the same path with a table of button sets, actions and expected
// results.
class MessageBoxTest : public DialogTest {
protected:
    // The message box: the one top-level window other than the owner.
    HWND findBox(HWND owner) const
    {
        // Takes the first visible top-level window in z-order that is not the owner, so a test
        // with another visible top-level window could get that one instead. The owner passed here
        // is simply the window to skip; it need not own the box.
        for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT))
            if (top != owner && IsWindowVisible(top))
                return top;
        return nullptr;
    }
    std::vector<std::u16string> buttonTexts(HWND box) const
    {
        std::vector<std::u16string> texts;
        // Children are read in z-order, which is also the tab order, so the result shows the order
        // of the buttons. The text and icon children are left out by their class, and ampersands
        // stay in the texts.
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            // GetClassNameW cuts a longer name to fit 16 units, and a cut name still cannot equal
            // "Button".
            WCHAR name[16]{};
            GetClassNameW(child, name, 16);
            if (std::u16string(name) == u"Button")
                texts.push_back(textOf(child));
        }
        return texts;
    }
    // Runs a whole box and returns where it stood. The rectangle has to be taken inside the step,
    // before Enter presses the default button and ends the box.
    RECT boxRect(HWND owner, LPCWSTR text, UINT type = MB_OK)
    {
        RECT rect{};
        step([&] {
            rect = windowRect(findBox(owner));
            host.pressKey(VK_RETURN);
        });
        MessageBoxW(owner, text, u"Size", type);
        return rect;
    }
};

// One row of the table: the MessageBoxW type, what is done to the open box, and the value the call
// must return.
struct Answer {
    const char* name;
    UINT type;
    std::function<void(platform::headless::HeadlessHost&, HWND box)> act;
    // A button id, or -2 when the action must leave the box open; no button has a negative id, so
    // the two cannot be confused.
    int result;
};

class MessageBoxAnswers : public MessageBoxTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(MessageBoxAnswers, WithTheIdOfTheButtonPressed)
{
    const Answer& c = GetParam();
    HWND owner = createOwner();
    // Queued ahead of the closing step below, so the row's action gets the first chance to end the
    // box.
    step([&] { c.act(host, findBox(owner)); });
    // Whatever did not end the box: a step that ends it, counted as -2.
    int result = 0;
    host.addStep([&](platform::headless::HeadlessHost&) {
        // When the action has already ended the box there is nothing left to find and this step
        // does nothing. With MB_YESNO and Esc the box is still there, so it is ended here and the
        // call returns -2.
        HWND box = findBox(owner);
        if (box != nullptr)
            EndDialog(box, -2);
    });
    result = MessageBoxW(owner, u"Question?", u"Title", c.type);
    EXPECT_EQ(result, c.result);
    // Holds however the box ended, by a button or by EndDialog: the owner is enabled and active
    // again when the call returns.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

void press(platform::headless::HeadlessHost& host, UINT key, unsigned modifiers = 0) { host.pressKey(key, modifiers); }

// Esc and the close box need a Cancel to answer with, or a lone OK, so MB_YESNO ignores both and
// its rows expect -2. The default button counts from the first: MB_OKCANCEL with MB_DEFBUTTON2
// makes Enter answer IDCANCEL, while MB_DEFBUTTON4 on two buttons falls back to the first, IDYES.
INSTANTIATE_TEST_SUITE_P(
    Types, MessageBoxAnswers,
    ::testing::Values(
        Answer{"OkEnter", MB_OK, [](auto& h, HWND) { press(h, VK_RETURN); }, IDOK},
        Answer{"OkEscape", MB_OK, [](auto& h, HWND) { press(h, VK_ESCAPE); }, IDOK},
        Answer{"OkCloseBox", MB_OK, [](auto&, HWND box) { platform::HostEvents::closeRequested(box); }, IDOK},
        Answer{"OkCancelEnter", MB_OKCANCEL, [](auto& h, HWND) { press(h, VK_RETURN); }, IDOK},
        Answer{"OkCancelEscape", MB_OKCANCEL, [](auto& h, HWND) { press(h, VK_ESCAPE); }, IDCANCEL},
        Answer{"OkCancelDefaultTwo", MB_OKCANCEL | MB_DEFBUTTON2, [](auto& h, HWND) { press(h, VK_RETURN); },
               IDCANCEL},
        Answer{"YesNoEnter", MB_YESNO, [](auto& h, HWND) { press(h, VK_RETURN); }, IDYES},
        Answer{"YesNoEscapeDoesNothing", MB_YESNO, [](auto& h, HWND) { press(h, VK_ESCAPE); }, -2},
        Answer{"YesNoCloseBoxDoesNothing", MB_YESNO,
               [](auto&, HWND box) { platform::HostEvents::closeRequested(box); }, -2},
        Answer{"YesNoMnemonic", MB_YESNO, [](auto& h, HWND) { press(h, 'N', platform::modifierAlt); }, IDNO},
        Answer{"YesNoCancelEscape", MB_YESNOCANCEL, [](auto& h, HWND) { press(h, VK_ESCAPE); }, IDCANCEL},
        Answer{"YesNoCancelDefaultThree", MB_YESNOCANCEL | MB_DEFBUTTON3, [](auto& h, HWND) { press(h, VK_RETURN); },
               IDCANCEL},
        Answer{"RetryCancelEnter", MB_RETRYCANCEL, [](auto& h, HWND) { press(h, VK_RETURN); }, IDRETRY},
        Answer{"AbortRetryIgnoreDefaultThree", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
               [](auto& h, HWND) { press(h, VK_RETURN); }, IDIGNORE},
        Answer{"DefaultBeyondTheButtonsIsTheFirst", MB_YESNO | MB_DEFBUTTON4,
               [](auto& h, HWND) { press(h, VK_RETURN); }, IDYES},
        Answer{"CancelTryContinueTab", MB_CANCELTRYCONTINUE,
               [](auto& h, HWND) {
                   // Focus starts on Cancel, the first button; Tab moves it to the second, Try
                   // Again, and Space presses whichever button has the focus.
                   press(h, VK_TAB);
                   press(h, VK_SPACE);
               },
               IDTRYAGAIN},
        Answer{"ClickOnNo", MB_YESNO,
               [](auto& h, HWND box) {
                   // Found by its id, so the row does not depend on where the layout places the
                   // button.
                   HWND no = GetDlgItem(box, IDNO);
                   h.click(no, POINT{10, 10});
               },
               IDNO}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, ShowsItsButtonsInOrderWithTheFocusOnTheDefault)
{
    HWND owner = createOwner();
    step([&] {
        HWND box = findBox(owner);
        keepPictureOnFailure(box, "message_box_buttons");
        EXPECT_EQ(buttonTexts(box), (std::vector<std::u16string>{u"&Yes", u"&No", u"Cancel"}));
        EXPECT_EQ(GetFocus(), GetDlgItem(box, IDNO));
        // DM_GETDEFID answers with the id in the low word and DC_HASDEFID in the high word, so
        // both halves are compared at once.
        EXPECT_EQ(SendMessageW(box, DM_GETDEFID, 0, 0), MAKELRESULT(IDNO, DC_HASDEFID));
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(host.record(box)->title, u"Save?");
        // Esc gives IDCANCEL although No is the default, so the result below cannot come from the
        // default button.
        host.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(MessageBoxW(owner, u"Keep it?", u"Save?", MB_YESNOCANCEL | MB_DEFBUTTON2), IDCANCEL);
}

TEST_F(MessageBoxTest, TheFramesFailedOpenBoxIsAnErrorBoxWithOneOk)
{
    HWND owner = createOwner();
    // The call is made with this child as its owner argument, so the box has to find the top-level
    // window itself.
    HWND tree = createChildOf(owner, u"Static", u"", SS_NOTIFY, RECT{0, 0, 200, 300}, 9);
    step([&] {
        HWND box = findBox(owner);
        keepPictureOnFailure(box, "message_box_error");
        std::string folder = std::getenv("QUORBELIX_TEST_OUTPUT") != nullptr ? std::getenv("QUORBELIX_TEST_OUTPUT") : ".";
        host.savePng(box, folder + "/message_box_error.png");
        EXPECT_EQ(host.record(box)->title, u"Error");
        EXPECT_EQ(buttonTexts(box), std::vector<std::u16string>{u"OK"});
        // The icon is a child of the box with id 20 and answers the static icon messages.
        HWND icon = GetDlgItem(box, 20);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(SendMessageW(icon, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(LoadIconW(nullptr, IDI_ERROR)));
        // The limits accept any clearly red pixel, so a small change of shade does not fail the
        // test.
        COLORREF middle = host.pixel(icon, POINT{16, 8});
        EXPECT_GT(GetRValue(middle), 150);
        EXPECT_LT(GetGValue(middle), 100);
        // The owner is the tree's top-level window, disabled while the box runs.
        EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
        EXPECT_FALSE(IsWindowEnabled(owner));
        host.pressKey(VK_RETURN);
    });
    // MB_ICONERROR carries no button bits, which leaves the button set at MB_OK.
    EXPECT_EQ(MessageBoxW(tree, u"Could not open db", u"Error", MB_ICONERROR), IDOK);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, ANullCaptionIsError)
{
    HWND owner = createOwner();
    step([&] {
        EXPECT_EQ(host.record(findBox(owner))->title, u"Error");
        host.pressKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxW(owner, u"text", nullptr, MB_OK), IDOK);
}

TEST_F(MessageBoxTest, GrowsWithItsTextWrapsLongTextAndStaysInTheWorkArea)
{
    HWND owner = createOwner();
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT small = boxRect(owner, u"Short");
    RECT wide = boxRect(owner, u"A rather longer line of text that needs more room than the short one");
    RECT withIcon = boxRect(owner, u"Short", MB_ICONINFORMATION);
    std::u16string paragraph;
    // Sixty times 16 units make 960 units without a line break, so only wrapping can keep the box
    // narrow.
    for (int i = 0; i < 60; ++i)
        paragraph += u"words that wrap ";
    RECT wrapped = boxRect(owner, paragraph.c_str());
    std::u16string lines;
    // Two hundred forced lines ask for more height than the work area has.
    for (int i = 0; i < 200; ++i)
        lines += u"line\n";
    RECT tall = boxRect(owner, lines.c_str());

    EXPECT_GT(wide.right - wide.left, small.right - small.left);
    EXPECT_EQ(wide.bottom - wide.top, small.bottom - small.top);
    EXPECT_GT(withIcon.right - withIcon.left, small.right - small.left);
    EXPECT_GT(withIcon.bottom - withIcon.top, small.bottom - small.top); // the icon is taller than a line
    // Text may widen the box to at most five eighths of the work area: 640 pixels if that were
    // 1024 wide.
    EXPECT_LE(wrapped.right - wrapped.left, (work.right - work.left) * 5 / 8);
    EXPECT_GT(wrapped.bottom - wrapped.top, small.bottom - small.top + 30);
    for (const RECT& rect : {small, wide, withIcon, wrapped, tall}) {
        EXPECT_GE(rect.left, work.left);
        EXPECT_GE(rect.top, work.top);
        EXPECT_LE(rect.right, work.right);
        EXPECT_LE(rect.bottom, work.bottom);
    }
    // The overlong box takes exactly the height of the work area, which is stricter than the
    // bounds checked above.
    EXPECT_EQ(tall.bottom - tall.top, work.bottom - work.top);
}

TEST_F(MessageBoxTest, CentresOnTheOwnersTopLevelWindowOrOnTheWorkArea)
{
    HWND owner = createOwner(RECT{100, 200, 500, 500});
    // Lies well away from the owner's middle, so a box centred on the child would miss the point
    // expected below.
    HWND child = createChildOf(owner, u"Static", u"", 0, RECT{300, 200, 390, 290}, 3);
    RECT onOwner{};
    RECT alone{};
    step([&] {
        onOwner = windowRect(findBox(owner));
        host.pressKey(VK_RETURN);
    });
    MessageBoxW(child, u"Centred", u"c", MB_OK);
    step([&] {
        // This box has no owner, but the owner window is still visible and findBox must skip it.
        alone = windowRect(findBox(owner));
        host.pressKey(VK_RETURN);
    });
    MessageBoxW(nullptr, u"Centred", u"c", MB_OK);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The owner spans 100 to 500 across and 200 to 500 down, so its middle is 300, 350. The
    // tolerance of 1 elsewhere allows for halving odd sizes.
    EXPECT_EQ((onOwner.left + onOwner.right) / 2, 300);
    EXPECT_NEAR((onOwner.top + onOwner.bottom) / 2, 350, 1);
    EXPECT_NEAR((alone.left + alone.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((alone.top + alone.bottom) / 2, (work.top + work.bottom) / 2, 1);
}

TEST_F(MessageBoxTest, AnUnknownButtonSetOrADeadOwnerFailsWithZero)
{
    HWND owner = createOwner();
    // The button sets run from 0, MB_OK, to 6, MB_CANCELTRYCONTINUE, so 7 is the first unknown
    // one. No step is queued in this test, because neither call may open a box.
    EXPECT_EQ(MessageBoxW(owner, u"x", u"y", 7), 0);
    HWND gone = createOwner();
    DestroyWindow(gone);
    EXPECT_EQ(MessageBoxW(gone, u"x", u"y", MB_OK), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, ABoxInsideADialogDisablesTheDialogAndGivesItBackActivation)
{
    HWND owner = createOwner();
    HWND dialog = nullptr;
    int inner = 0;
    // Sees the dialog's messages first: nullopt lets a message take its usual course, and a value
    // answers it.
    onDialog = [&](HWND box, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG)
            dialog = box;
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            // Runs a second modal loop inside the dialog's own WM_COMMAND. Activation is checked
            // before EndDialog, while the dialog still exists to hold it.
            inner = MessageBoxW(box, u"Sure?", u"Inner", MB_YESNO);
            EXPECT_EQ(GetActiveWindow(), box);
            EndDialog(box, IDOK);
            return TRUE;
        }
        return std::nullopt;
    };
    step([&] { host.pressKey(VK_RETURN); }); // the dialog's OK opens the box
    // Runs inside the inner box's loop, when both the dialog and the dialog's owner must be
    // disabled. Alt+Y then presses "&Yes", and control returns to the WM_COMMAND handler above.
    step([&] {
        EXPECT_FALSE(IsWindowEnabled(dialog));
        EXPECT_FALSE(IsWindowEnabled(owner));
        host.pressKey('Y', platform::modifierAlt);
    });
    EXPECT_EQ(DialogBoxParamW(programModule(), MAKEINTRESOURCEW(100), owner, dialogProcedure, 0), IDOK);
    EXPECT_EQ(inner, IDYES);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

} // namespace
} // namespace dialogtest
