// The dialog manager: templates to dialogs, the dialog procedure's results, the
// order of creation, procedures that destroy their controls or the dialog while it
// is made, EndDialog, modeless dialogs, WM_QUIT, and accelerator keys inside a dialog.
#include "dialog_test_support.h"

#include "core/host.h"
#include "res/resource_ids.h"
#include "dialogs/dialogs_internal.h"
#include "resource_script_ui.h"

#include <algorithm>
#include <tuple>

namespace dialogtest {
namespace {

// Neither IDOK nor IDCANCEL, so a command from this button leaves the dialog open unless a test
// handles it itself.
constexpr int secondId = 102;
constexpr int editLikeId = 103;

// A control that records the keys it is given and asks the dialog for characters.
constexpr const char16_t* keyRecorderClass = u"QbKeyRecorder";
// Global because a window procedure has no way to the fixture; the fixture's constructor empties
// it so that no test sees another's keys.
std::vector<MSG> recordedKeys;

LRESULT CALLBACK keyRecorderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Keeps characters and arrow keys from being used by the dialog manager for mnemonics and for
    // moving the focus. Enter and Esc are not claimed, so they still act on the dialog while this
    // control has the focus.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
    case WM_CHAR: recordedKeys.push_back(MSG{window, message, wParam, lParam, 0, {}}); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

class DialogManager : public DialogTest {
protected:
    DialogManager()
    {
        // A window class lasts for the process while a fixture lasts for one test, and registering
        // the same name again would fail.
        static bool registered = false;
        if (!registered) {
            registered = true;
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = keyRecorderProcedure;
            windowClass.lpszClassName = keyRecorderClass;
            RegisterClassExW(&windowClass);
        }
        recordedKeys.clear();
    }

    // Two push buttons (OK and a second) and, when asked, a key-recording control first.
    std::vector<BYTE> twoButtons(DWORD style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
                                 bool recorder = false)
    {
        std::vector<platform::DialogControlScript> controls;
        // Placed first, the recorder is the first tab stop and so gets the focus when the dialog
        // opens. Its class is given by name, with 0 in place of the atom.
        if (recorder)
            controls.push_back({0, editLikeId, 10, 10, 100, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, u"", 0,
                                keyRecorderClass});
        controls.push_back({platform::dialogButtonAtom, IDOK, 10, 40, 50, 14,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, u"OK"});
        controls.push_back({platform::dialogButtonAtom, secondId, 70, 40, 50, 14,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP, u"Second"});
        controlScripts = controls;
        return platform::compileDialogTemplate(
            platform::DialogScript{style, 0, 10, 10, 140, 70, u"Two", 8, u"MS Sans Serif", controlScripts});
    }

    INT_PTR runIndirect(const std::vector<BYTE>& bytes, HWND owner, LPARAM parameter = 0)
    {
        // The template bytes must live until this call returns, which a temporary passed by the
        // caller does. The result is what EndDialog was given, or -1 when the dialog could not be
        // made; the parameter arrives as lParam of WM_INITDIALOG.
        return DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                       dialogProcedure, parameter);
    }

    // Ends on IDOK/IDCANCEL like an ordinary dialog; remembers the dialog.
    std::optional<INT_PTR> endOnCommands(HWND dialog, UINT message, WPARAM wParam)
    {
        // Goes on to the end and leaves the message unanswered. A test that answers WM_INITDIALOG
        // before calling this function has to set box itself.
        if (message == WM_INITDIALOG)
            box = dialog;
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return std::nullopt;
    }

    std::vector<platform::DialogControlScript> controlScripts;
    HWND box = nullptr;
};

TEST_F(DialogManager, TheProcedureAnswersThroughMsgResultExceptForTheMessagesThatAnswerDirectly)
{
    HWND owner = createOwner();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_USER + 5) {
            // The return value of a dialog procedure only says whether it handled the message. The
            // answer for the sender goes into DWLP_MSGRESULT, and must be written before TRUE is
            // returned.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 4242);
            return TRUE;
        }
        // One of the few messages whose answer is the return value itself, so the brush does not
        // pass through DWLP_MSGRESULT.
        if (message == WM_CTLCOLORDLG)
            return reinterpret_cast<INT_PTR>(brush);
        return endOnCommands(dialog, message, wParam);
    };
    step([&] {
        EXPECT_EQ(SendMessageW(box, WM_USER + 5, 0, 0), 4242);
        EXPECT_EQ(SendMessageW(box, WM_CTLCOLORDLG, 0, 0), reinterpret_cast<LRESULT>(brush));
        SetWindowLongPtrW(box, DWLP_USER, 77);
        EXPECT_EQ(GetWindowLongPtrW(box, DWLP_USER), 77);
        EXPECT_EQ(GetWindowLongPtrW(box, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&DialogTest::dialogProcedure));
        // The ground comes from the procedure's WM_CTLCOLORDLG brush.
        EXPECT_EQ(host.pixel(box, POINT{2, 2}), RGB(1, 2, 3));
        host.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(runIndirect(twoButtons(), owner), IDCANCEL);
    // The dialog paints its ground with this brush, so it is deleted only after the dialog has
    // ended.
    DeleteObject(brush);
}

TEST_F(DialogManager, ControlsGetTheFontBeforeWmInitDialogWhichGetsTheParameter)
{
    HWND owner = createOwner();
    LPARAM given = 0;
    bool fontsBeforeInit = false;
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            given = lParam;
            LRESULT font = SendMessageW(dialog, WM_GETFONT, 0, 0);
            // The controls must hold the very handle the dialog reports; a dialog without a font
            // fails at once through the check for 0.
            fontsBeforeInit = font != 0 && SendDlgItemMessageW(dialog, IDOK, WM_GETFONT, 0, 0) == font &&
                              SendDlgItemMessageW(dialog, secondId, WM_GETFONT, 0, 0) == font;
            EXPECT_EQ(reinterpret_cast<HWND>(wParam), GetDlgItem(dialog, IDOK)); // the first tab stop
            // The dialog is shown only after WM_INITDIALOG, so that the procedure can change it
            // unseen.
            EXPECT_FALSE(IsWindowVisible(dialog));
        }
        return endOnCommands(dialog, message, wParam);
    };
    step([&] { host.pressKey(VK_RETURN); });
    EXPECT_EQ(runIndirect(twoButtons(), owner, 1234), IDOK);
    EXPECT_EQ(given, 1234);
    EXPECT_TRUE(fontsBeforeInit);
    // Both searches find the first occurrence. If WM_SETFONT never came, setFont is the end of the
    // list, which is not less than init, and the comparison fails.
    auto setFont = std::find(dialogMessages.begin(), dialogMessages.end(), WM_SETFONT);
    auto init = std::find(dialogMessages.begin(), dialogMessages.end(), WM_INITDIALOG);
    EXPECT_LT(setFont, init);
}

TEST_F(DialogManager, InitDialogFalseKeepsTheFocusTheProcedureGave)
{
    HWND owner = createOwner();
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            box = dialog;
            // TRUE in lParam says that wParam is the handle of the control to focus, not a
            // direction to move in.
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, secondId)), TRUE);
            // FALSE tells the dialog manager to leave the focus alone; TRUE would have put it on
            // OK, the first tab stop.
            return FALSE;
        }
        return endOnCommands(dialog, message, wParam);
    };
    step([&] {
        EXPECT_EQ(GetFocus(), GetDlgItem(box, secondId));
        host.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(runIndirect(twoButtons(), owner), IDCANCEL);
}

TEST_F(DialogManager, AProcedureMayDestroyItsOwnControlsInWmInitDialog)
{
    HWND owner = createOwner();
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            box = dialog;
            // This is the control the dialog manager had picked for the focus before it sent the
            // message, so after the TRUE below it has to find another one.
            DestroyWindow(GetDlgItem(dialog, IDOK));
            return TRUE; // the focus goes to what is left
        }
        return endOnCommands(dialog, message, wParam);
    };
    step([&] {
        EXPECT_EQ(GetDlgItem(box, IDOK), nullptr);
        EXPECT_EQ(GetFocus(), GetDlgItem(box, secondId));
        host.pressKey(VK_RETURN); // the focused button, the default being gone
    });
    // The Enter of the step before sends the command of the second button, which endOnCommands
    // does not answer. The dialog is still open and needs this Esc to end.
    step([&] { host.pressKey(VK_ESCAPE); });
    EXPECT_EQ(runIndirect(twoButtons(), owner), IDCANCEL);
}

TEST_F(DialogManager, AProcedureThatDestroysTheDialogInWmInitDialogFailsTheCallAndFreesTheOwner)
{
    HWND owner = createOwner();
    onDialog = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG)
            DestroyWindow(dialog);
        return std::nullopt;
    };
    // No step is queued, since the loop must never start. A dialog lost while it is being made
    // gives -1, unlike one destroyed later by its own command, which gives 0.
    EXPECT_EQ(runIndirect(twoButtons(), owner), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(host.stepsLeft(), 0u);
}

TEST_F(DialogManager, EndDialogInWmInitDialogReturnsWithoutShowingTheDialog)
{
    HWND owner = createOwner();
    bool shown = false;
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            // The result must survive until the dialog call returns, although its loop has not
            // started at this point.
            EndDialog(dialog, 55);
            return TRUE;
        }
        // A nonzero wParam means that the window is being shown, zero that it is being hidden.
        if (message == WM_SHOWWINDOW && wParam)
            shown = true;
        return std::nullopt;
    };
    EXPECT_EQ(runIndirect(twoButtons(), owner), 55);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogManager, TheProcedureDestroyingTheDialogInItsCommandEndsTheLoop)
{
    HWND owner = createOwner();
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            // The dialog goes without an EndDialog, so no result was set and the call returns 0.
            // The loop has to notice that its window is gone, and the owner must still be enabled
            // and activated.
            DestroyWindow(dialog);
            return TRUE;
        }
        return std::nullopt;
    };
    step([&] { host.pressKey(VK_RETURN); });
    EXPECT_EQ(runIndirect(twoButtons(), owner), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogManager, TheCloseBoxAsksIdCancelWhichADisabledCancelButtonRefuses)
{
    HWND owner = createOwner();
    // The Cancel button exists but starts out disabled. That is the state that counts: a dialog
    // with no such button at all would still get IDCANCEL from its close box.
    std::vector<platform::DialogControlScript> controls{
        {platform::dialogButtonAtom, IDCANCEL, 10, 40, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED,
         u"Cancel"},
        {platform::dialogButtonAtom, IDOK, 70, 40, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, u"OK"}};
    std::vector<BYTE> bytes = platform::compileDialogTemplate(platform::DialogScript{
        WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 140, 70, u"Refuses", 0, nullptr, controls});
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) { return endOnCommands(dialog, message, wParam); };
    step([&] {
        // Both the close message and Esc are turned into IDCANCEL by the dialog manager, which
        // first looks whether a control with that id is disabled.
        SendMessageW(box, WM_CLOSE, 0, 0);
        host.pressKey(VK_ESCAPE);
    });
    step([&] {
        EXPECT_TRUE(IsWindowVisible(box)); // neither closed it
        // Enabling the button is the only change before the second WM_CLOSE, so the different
        // outcome can come from nothing else.
        EnableWindow(GetDlgItem(box, IDCANCEL), TRUE);
        SendMessageW(box, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(runIndirect(bytes, owner), IDCANCEL);
}

TEST_F(DialogManager, DmSetDefIdMovesTheDefaultButtonThatEnterPresses)
{
    HWND owner = createOwner();
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        // endOnCommands knows only IDOK and IDCANCEL, so the second button's command is ended
        // here, with its own id as the result.
        if (message == WM_COMMAND && LOWORD(wParam) == secondId) {
            EndDialog(dialog, secondId);
            return TRUE;
        }
        return endOnCommands(dialog, message, wParam);
    };
    // With the recorder in front, the focus is not on a push button. Enter on a focused button
    // would press that button, and the default id would not be put to the test.
    std::vector<BYTE> bytes = twoButtons(DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT, true);
    step([&] {
        EXPECT_EQ(GetFocus(), GetDlgItem(box, editLikeId));
        EXPECT_EQ(SendMessageW(box, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
        EXPECT_TRUE(SendMessageW(box, DM_SETDEFID, secondId, 0));
        EXPECT_EQ(SendMessageW(box, DM_GETDEFID, 0, 0), MAKELRESULT(secondId, DC_HASDEFID));
        // Changing the default id must also swap the two styles, as the style is what draws the
        // default frame.
        EXPECT_EQ(GetWindowLongW(GetDlgItem(box, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
        EXPECT_EQ(GetWindowLongW(GetDlgItem(box, secondId), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        host.pressKey(VK_RETURN);
    });
    EXPECT_EQ(runIndirect(bytes, owner), secondId);
}

TEST_F(DialogManager, AcceleratorKeysOfTheOuterLoopActNormallyInsideADialog)
{
    // The outer loop translates Ctrl+C into a command for the owner, as the program's
    // message filter does; inside the dialog the key reaches the focused control.
    HWND owner = createOwner();
    // The entry matches a virtual key with Ctrl held, so it is compared with WM_KEYDOWN messages
    // and not with characters.
    ACCEL copy{FVIRTKEY | FCONTROL, 'C', 57634};
    HACCEL table = CreateAcceleratorTableW(&copy, 1);
    std::vector<BYTE> bytes = twoButtons(DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT, true);
    INT_PTR result = 0;
    // The dialog is started from a message that the outer loop dispatches, so its own loop runs
    // nested inside that one, as it would when a program opens a dialog from a command.
    onOwner = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_APP) {
            result = runIndirect(bytes, owner);
            // Posted after the dialog has ended, so that it stops the outer loop and not the
            // dialog.
            PostQuitMessage(3);
            return 0;
        }
        return std::nullopt;
    };
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) { return endOnCommands(dialog, message, wParam); };
    step([&] { host.pressKey('C', platform::modifierControl); });
    step([&] { host.pressKey(VK_ESCAPE); });
    PostMessageW(owner, WM_APP, 0, 0);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0)) {
        // Only this loop knows the table. While the dialog is open its own loop fetches the
        // messages, so Ctrl+C never gets here and is not turned into a command.
        if (TranslateAcceleratorW(owner, table, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyAcceleratorTable(table);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(std::none_of(commands.begin(), commands.end(), [](const Command& c) { return c.id == 57634; }));
    // The missing command alone would not show where the key went; the recorder, which had the
    // focus, must have received it as a key press.
    EXPECT_TRUE(std::any_of(recordedKeys.begin(), recordedKeys.end(), [](const MSG& key) {
        return key.message == WM_KEYDOWN && key.wParam == static_cast<WPARAM>('C');
    }));
}

namespace filterhook {
// Global because a hook procedure is given no pointer of the caller's; the test clears it before
// installing the hook.
std::vector<int> codes;
LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam)
{
    codes.push_back(code);
    // Passes the call on, so that recording the code does not keep a message from the dialog.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace filterhook

TEST_F(DialogManager, ItsLoopRunsTheMessageFilterHooksWithMsgfDialogBox)
{
    HWND owner = createOwner();
    filterhook::codes.clear();
    // Bound to this thread only, which is why no module handle is needed for the procedure.
    HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, filterhook::hook, nullptr, GetCurrentThreadId());
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) { return endOnCommands(dialog, message, wParam); };
    step([&] { host.pressKey(VK_ESCAPE); });
    EXPECT_EQ(runIndirect(twoButtons(), owner), IDCANCEL);
    // Removed before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise leave the hook in place for later tests.
    UnhookWindowsHookEx(hook);
    // Needed because all_of is true for an empty list.
    ASSERT_FALSE(filterhook::codes.empty());
    EXPECT_TRUE(std::all_of(filterhook::codes.begin(), filterhook::codes.end(),
                            [](int code) { return code == MSGF_DIALOGBOX; }));
}

TEST_F(DialogManager, AQuitEndsTheDialogAndIsHandedToTheOuterLoop)
{
    HWND owner = createOwner();
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) { return endOnCommands(dialog, message, wParam); };
    // The quit arrives while the dialog's loop is the one fetching messages. That loop has to stop
    // without a result of its own, hence the 0 below.
    step([&] { PostQuitMessage(9); });
    EXPECT_EQ(runIndirect(twoButtons(), owner), 0);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG message{};
    // The loop took WM_QUIT out of the queue, so it must have posted it again, with the same exit
    // code, for the caller's loop to end too.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 9u);
}

TEST_F(DialogManager, AModelessDialogRunsOnTheCallersLoopThroughIsDialogMessage)
{
    HWND owner = createOwner();
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) { return endOnCommands(dialog, message, wParam); };
    // Returns as soon as the dialog is made, with no loop of its own and without disabling the
    // owner.
    HWND dialog = CreateDialogParamW(programModule(), MAKEINTRESOURCEW(resourceIds::aboutDialog), owner,
                                     dialogProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog)); // dialog 100 has no WS_VISIBLE
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
    ShowWindow(dialog, SW_SHOW);
    host.runUntilIdle();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    host.pressKey(VK_RETURN);
    MSG message{};
    // IsDialogMessageW has to see each message first: it turns Enter into IDOK, and what it has
    // handled must not be dispatched a second time. The loop stops when the queue is empty, as no
    // WM_QUIT is coming.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    EXPECT_FALSE(IsWindowVisible(dialog)); // EndDialog hides a modeless dialog
    // EndDialog leaves a modeless dialog's window in existence, so its creator has to destroy it.
    DestroyWindow(dialog);
}

struct BadTemplate {
    const char* name;
    std::vector<BYTE> bytes;
};

class DialogManagerRefuses : public DialogManager, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(DialogManagerRefuses, ATemplateItCannotReadWithMinusOne)
{
    HWND owner = createOwner();
    // No step is queued because no dialog ever opens. The owner must come out enabled even though
    // the call failed.
    EXPECT_EQ(runIndirect(GetParam().bytes, owner), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

std::vector<BYTE> cutShort()
{
    std::vector<platform::DialogControlScript> controls{
        {platform::dialogButtonAtom, IDOK, 10, 40, 50, 14, WS_CHILD | WS_VISIBLE, u"OK"}};
    std::vector<BYTE> bytes = platform::compileDialogTemplate(
        platform::DialogScript{WS_POPUP, 0, 0, 0, 100, 50, u"cut", 0, nullptr, controls});
    // Six bytes fewer puts the end inside the entry of the last control, while the header still
    // promises one whole control.
    bytes.resize(bytes.size() - 6);
    return bytes;
}

// The second row is well formed apart from its control, which names a class that nobody has
// registered, so it is refused because that control cannot be made.
INSTANTIATE_TEST_SUITE_P(
    Templates, DialogManagerRefuses,
    ::testing::Values(BadTemplate{"Extended", {1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      BadTemplate{"UnknownControlClass",
                                  platform::compileDialogTemplate(platform::DialogScript{
                                      WS_POPUP, 0, 0, 0, 100, 50, u"x", 0, nullptr,
                                      std::vector<platform::DialogControlScript>{
                                          {0, 5, 0, 0, 10, 10, WS_CHILD, u"", 0, u"NoSuchClass"}}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogManager, ATemplateCutShortIsRefusedFromTheResourcesWithoutReadingPastIt)
{
    HWND owner = createOwner();
    std::vector<BYTE> bytes = cutShort();
    // Called directly because this function takes the size of the template.
    // DialogBoxIndirectParamW takes only a pointer and has no way to know where the bytes end.
    HWND dialog = platform::dialogs::createDialogFromTemplate(nullptr, bytes.data(), bytes.size(), owner,
                                                              dialogProcedure, 0, false);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}


// Each way a dialog's procedure hears WM_COMMAND, with the procedure destroying the
// control that sent it, or the whole dialog, inside it.
struct CommandPath {
    const char* name;
    std::function<void(platform::headless::HeadlessHost&, HWND box)> act;
    int id; // the command's id
};

class DialogDestroyedInCommand : public DialogManager,
                                 public ::testing::WithParamInterface<std::tuple<CommandPath, bool>> {};

TEST_P(DialogDestroyedInCommand, SurvivesItsProcedureDestroyingTheSenderOrTheDialog)
{
    const CommandPath& path = std::get<0>(GetParam());
    const bool wholeDialog = std::get<1>(GetParam());
    HWND owner = createOwner();
    int seen = 0;
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG)
            box = dialog;
        // Acts on the first matching command only; seen then proves that the command came once,
        // and later ones go on to endOnCommands.
        if (message == WM_COMMAND && LOWORD(wParam) == path.id && seen == 0) {
            ++seen;
            // The sender's window is in lParam when the command comes from a control. When lParam
            // is 0 the control is looked up by the command's id, so the same button is destroyed
            // either way.
            if (wholeDialog)
                DestroyWindow(dialog);
            else if (lParam != 0)
                DestroyWindow(reinterpret_cast<HWND>(lParam));
            else
                DestroyWindow(GetDlgItem(dialog, path.id));
            return TRUE;
        }
        return endOnCommands(dialog, message, wParam);
    };
    std::vector<platform::DialogControlScript> controls{
        {platform::dialogButtonAtom, IDOK, 10, 40, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
         u"&OK"},
        {platform::dialogButtonAtom, IDCANCEL, 70, 40, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, u"Cancel"},
        {platform::dialogButtonAtom, secondId, 10, 60, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, u"&Second"}};
    std::vector<BYTE> bytes = platform::compileDialogTemplate(platform::DialogScript{
        DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 140, 80, u"Paths", 0, nullptr, controls});
    step([&] { path.act(host, box); });
    // If only the sender was destroyed the dialog is still open, and this step ends it with 77.
    // The IsWindow check covers the rows in which the whole dialog is already gone.
    step([&] {
        if (IsWindow(box))
            EndDialog(box, 77);
    });
    INT_PTR result = runIndirect(bytes, owner);
    EXPECT_EQ(seen, 1);
    // 0 is the result of a dialog destroyed without EndDialog, and 77 can come only from the
    // second step, so the value tells which of the two endings took place.
    EXPECT_EQ(result, wholeDialog ? 0 : 77);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

// Six paths, each with false for the sender and true for the dialog, make twelve tests.
INSTANTIATE_TEST_SUITE_P(
    Paths, DialogDestroyedInCommand,
    ::testing::Combine(
        ::testing::Values(
            CommandPath{"Enter", [](auto& host, HWND) { host.pressKey(VK_RETURN); }, IDOK},
            CommandPath{"Escape", [](auto& host, HWND) { host.pressKey(VK_ESCAPE); }, IDCANCEL},
            CommandPath{"CloseBox", [](auto&, HWND box) { platform::HostEvents::closeRequested(box); }, IDCANCEL},
            CommandPath{"Mnemonic", [](auto& host, HWND) { host.pressKey('S', platform::modifierAlt); }, secondId},
            CommandPath{"Click",
                        [](auto& host, HWND box) { host.click(GetDlgItem(box, secondId), POINT{10, 10}); }, secondId},
            CommandPath{"Space", [](auto& host, HWND) { host.pressKey(VK_SPACE); }, IDOK}),
        ::testing::Bool()),
    [](const auto& info) {
        // Joins the path and the variant so that each name is unique, for example EnterSender and
        // EnterDialog.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Dialog" : "Sender");
    });

TEST_F(DialogManager, ANotificationFromAControlReachesTheProcedureWhichMayDestroyTheControl)
{
    HWND owner = createOwner();
    int seen = 0;
    onDialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_NOTIFY) {
            ++seen;
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // The sender is destroyed while its own notification is still being handled. The
            // dialog must not need that window afterwards to deliver the answer.
            DestroyWindow(header->hwndFrom);
            // WM_NOTIFY answers through DWLP_MSGRESULT, so the 5 reaches the caller of
            // SendMessageW and the TRUE does not.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 5);
            return TRUE;
        }
        return endOnCommands(dialog, message, wParam);
    };
    LRESULT answer = 0;
    step([&] {
        HWND sender = GetDlgItem(box, secondId);
        NMHDR header{sender, static_cast<UINT_PTR>(secondId), 100};
        // SendMessageW returns only when the procedure has finished, so the header may live on the
        // stack of this step.
        answer = SendMessageW(box, WM_NOTIFY, secondId, reinterpret_cast<LPARAM>(&header));
        EXPECT_FALSE(IsWindow(sender));
        host.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(runIndirect(twoButtons(), owner), IDCANCEL);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(answer, 5);
}


TEST_F(DialogManager, TheDialogClassIsThereByNameForAnyoneToSuperclass)
{
    WNDCLASSEXW info{};
    // GetClassInfoExW expects the size of the structure to be filled in before the call.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetClassInfoExW(nullptr, WC_DIALOG, &info));
    // These extra bytes hold the DWLP_ values of each dialog, so a class built on this one has to
    // reserve at least as many.
    EXPECT_EQ(info.cbWndExtra, DLGWINDOWEXTRA);
    // A window of the class made directly is a dialog without a procedure: DefDlgProcW
    // answers for it.
    HWND plain = CreateWindowExW(0, WC_DIALOG, u"plain", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    // 0 means no default button: the high word lacks DC_HASDEFID.
    EXPECT_EQ(SendMessageW(plain, DM_GETDEFID, 0, 0), 0);
    EXPECT_EQ(GetNextDlgTabItem(plain, nullptr, FALSE), nullptr);
    SendMessageW(plain, WM_CLOSE, 0, 0); // IDCANCEL to a procedure that is not there
    // A dialog does not destroy itself on WM_CLOSE as DefWindowProcW would; it only asks its
    // procedure. With none to ask, the window stays and has to be destroyed by hand.
    EXPECT_TRUE(IsWindow(plain));
    DestroyWindow(plain);
}

} // namespace
} // namespace dialogtest
