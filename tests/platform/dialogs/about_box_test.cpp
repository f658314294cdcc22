// The About box built from dialog 100 of the program's resources, run by
// DialogBoxParamW with a procedure that does what the About box does: centre on the
// owner at WM_INITDIALOG and answer TRUE; end with IDOK or IDCANCEL.
#include "dialog_test_support.h"

#include "core/host.h"
#include "dialogs/dialogs_internal.h"
#include "res/resource_ids.h"

#include <cstdlib>

namespace dialogtest {
namespace {

// A test queues its steps first and then calls run, which does not return until the box has ended,
// so the steps are where the open box can be looked at. The last step has to bring about an IDOK
// or IDCANCEL command, since that is what the procedure answers with EndDialog.
class AboutBox : public DialogTest {
protected:
    AboutBox()
    {
        onDialog = [this](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG) {
                // The handle is kept here because DialogBoxParamW gives back only the result,
                // never the window. Steps read this member when they run, by which time
                // WM_INITDIALOG has filled it.
                box = dialog;
                platform::dialogs::centreWindow(dialog, GetParent(dialog));
                return TRUE;
            }
            // The low word is the command's id, whether a button, Enter or Esc sent it. The high
            // word, a notification code, plays no part.
            if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
                // EndDialog only marks the box as finished; it is destroyed after the procedure
                // has returned. The id passed here becomes the result of run.
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return std::nullopt;
        };
    }

    INT_PTR run(HWND owner)
    {
        return DialogBoxParamW(programModule(), MAKEINTRESOURCEW(resourceIds::aboutDialog), owner, dialogProcedure, 0);
    }

    // Finds a control by its place among the box's children, so that one without an id of its own
    // can be reached. Index 0 is the first child, index 2 is two GW_HWNDNEXT moves further, and an
    // index past the last child gives nullptr.
    HWND control(int index)
    {
        HWND child = GetWindow(box, GW_CHILD);
        for (int i = 0; i < index && child != nullptr; ++i)
            child = GetWindow(child, GW_HWNDNEXT);
        return child;
    }

    // Keeps its value after the window is destroyed, which lets a test ask IsWindow about it once
    // run has returned.
    HWND box = nullptr;
};

TEST_F(AboutBox, LaysOutItsControlsInDialogUnitsOfItsEightPointFont)
{
    HWND owner = createOwner();
    step([&] {
        keepPictureOnFailure(box, "about_box_layout");
        // The box's client size in dialog units. MapDialogRect turns them into pixels in place: a
        // horizontal unit is a quarter of the font's average character width, a vertical one an
        // eighth of its height.
        RECT size{0, 0, 187, 102};
        ASSERT_TRUE(MapDialogRect(box, &size));
        RECT client{};
        GetClientRect(box, &client);
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);
        // OK, the text and the group box, in template order, at their units' pixels.
        const RECT units[] = {{130, 81, 180, 95}, {25, 14, 103, 89}, {7, 7, 122, 95}};
        // The loop index is also the index for control, so the rows must stay in the order of the
        // children. The first row, for example, is a button 50 units wide and 14 high.
        for (int i = 0; i < 3; ++i) {
            RECT expected = units[i];
            MapDialogRect(box, &expected);
            RECT actual = clientRectInParent(control(i));
            EXPECT_EQ(actual.left, expected.left) << i;
            EXPECT_EQ(actual.top, expected.top) << i;
            EXPECT_EQ(actual.right, expected.right) << i;
            EXPECT_EQ(actual.bottom, expected.bottom) << i;
        }
        // The template's 8 point "MS Sans Serif" is the system sans at 8 points (11 pixels).
        auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW logFont{};
        ASSERT_NE(GetObjectW(font, sizeof(logFont), &logFont), 0);
        // A negative height asks for the height of the characters without the internal leading. 8
        // points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
        EXPECT_EQ(logFont.lfHeight, -11);
        EXPECT_EQ(std::u16string(logFont.lfFaceName), u"MS Sans Serif");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(SendMessageW(control(i), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font)) << i;
        // Its units are those of that font, not the system font's.
        RECT probe{0, 0, 4, 8};
        // 4 by 8 units is exactly one base unit each way, so the mapped bottom is the height of
        // the dialog's font, comparable with the high word of GetDialogBaseUnits.
        MapDialogRect(box, &probe);
        LONG systemUnits = GetDialogBaseUnits();
        EXPECT_NE(probe.bottom, HIWORD(systemUnits));
        EXPECT_EQ(textOf(box), u"About Quorbelix");
        EXPECT_EQ(textOf(control(0)), u"OK");
        host.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(run(owner), IDCANCEL);
}

TEST_F(AboutBox, ShowsItselfWithTheFocusOnOkTheDefaultButton)
{
    HWND owner = createOwner();
    step([&] {
        keepPictureOnFailure(box, "about_box_focus");
        EXPECT_TRUE(IsWindowVisible(box));
        EXPECT_EQ(GetActiveWindow(), box);
        // Answering TRUE to WM_INITDIALOG lets the dialog manager set the focus itself, to the
        // first control that is a tab stop.
        EXPECT_EQ(GetFocus(), GetDlgItem(box, IDOK));
        EXPECT_EQ(SendMessageW(box, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
        // The kind of a button is a number in the low bits of its style, not a flag, so the mask
        // has to come before the comparison.
        EXPECT_EQ(GetWindowLongW(GetDlgItem(box, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        host.pressKey(VK_RETURN);
    });
    EXPECT_EQ(run(owner), IDOK);
    EXPECT_FALSE(IsWindow(box));
}

// One way to close the box and the result it must give. The host and the box are arguments of act
// because the rows are built before any fixture exists to capture.
struct Closing {
    const char* name;
    std::function<void(platform::headless::HeadlessHost&, HWND box)> act;
    INT_PTR result;
};

class AboutBoxCloses : public AboutBox, public ::testing::WithParamInterface<Closing> {};

TEST_P(AboutBoxCloses, WithTheIdOfWhatClosedIt)
{
    HWND owner = createOwner();
    step([&] { GetParam().act(host, box); });
    EXPECT_EQ(run(owner), GetParam().result);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Activation can go back to the owner only if it is enabled again by the time the box goes
    // away.
    EXPECT_EQ(GetActiveWindow(), owner);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AboutBoxCloses,
    ::testing::Values(
        Closing{"Enter", [](auto& host, HWND) { host.pressKey(VK_RETURN); }, IDOK},
        Closing{"Esc", [](auto& host, HWND) { host.pressKey(VK_ESCAPE); }, IDCANCEL},
        Closing{"Space", [](auto& host, HWND) { host.pressKey(VK_SPACE); }, IDOK},
        Closing{"OkClicked",
                [](auto& host, HWND box) {
                    HWND ok = GetDlgItem(box, IDOK);
                    RECT rect{};
                    // Client coordinates start at 0, so half of right and bottom is the middle of
                    // the button.
                    GetClientRect(ok, &rect);
                    host.click(ok, POINT{rect.right / 2, rect.bottom / 2});
                },
                IDOK},
        Closing{"CloseBox", [](auto&, HWND box) { platform::HostEvents::closeRequested(box); }, IDCANCEL},
        Closing{"AltF4", [](auto& host, HWND) { host.pressKey(VK_F4, platform::modifierAlt); }, IDCANCEL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutBox, DisablesItsOwnerWhileItRunsAndGivesActivationBack)
{
    HWND owner = createOwner();
    HWND ownerChild = createChildOf(owner, u"Button", u"child", WS_TABSTOP, RECT{10, 10, 90, 40}, 7);
    SetFocus(ownerChild);
    // Starts as true so that the check after run also fails if the step never ran.
    bool ownerEnabledInside = true;
    step([&] {
        ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
        // A click on the disabled owner does nothing: the box stays, active.
        host.click(owner, POINT{300, 300});
    });
    step([&] {
        EXPECT_EQ(GetActiveWindow(), box) << "owner " << owner << " child " << ownerChild << " focus " << GetFocus();
        host.pressKey(VK_RETURN);
    });
    // The child is passed as the owner, yet the checks are on its top-level window: that is the
    // one the dialog manager disables and enables again.
    EXPECT_EQ(run(ownerChild), IDOK);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr); // the box is gone
}

TEST_F(AboutBox, LeavesAnOwnerThatWasDisabledDisabled)
{
    HWND owner = createOwner();
    // The dialog manager may enable the owner afterwards only if it was the one that disabled it.
    EnableWindow(owner, FALSE);
    step([&] { host.pressKey(VK_ESCAPE); });
    EXPECT_EQ(run(owner), IDCANCEL);
    EXPECT_FALSE(IsWindowEnabled(owner));
}

struct Centring {
    const char* name;
    RECT owner;
    bool ownerVisible;
};

class AboutBoxCentres : public AboutBox, public ::testing::WithParamInterface<Centring> {};

// The expected place, worked out from the rules of centring: on the owner's window
// rectangle (the work area when the owner is hidden), truncating, then moved inside
// the work area.
TEST_P(AboutBoxCentres, OnItsOwnerInsideTheWorkArea)
{
    const Centring& centring = GetParam();
    HWND owner = createOwner(centring.owner);
    if (!centring.ownerVisible)
        ShowWindow(owner, SW_HIDE);
    step([&] {
        RECT box_ = windowRect(box);
        const LONG width = box_.right - box_.left;
        const LONG height = box_.bottom - box_.top;
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        RECT centre = centring.ownerVisible ? windowRect(owner) : work;
        // The middle and the half width are truncated separately. For an owner from 100 to 700 the
        // middle is 400, and a box 281 wide would start at 400 - 140 = 260.
        LONG left = (centre.left + centre.right) / 2 - width / 2;
        LONG top = (centre.top + centre.bottom) / 2 - height / 2;
        // At most one edge is corrected, by as much as the box sticks out. With a work area ending
        // at 1024, a box 280 wide placed at 1260 would move to 744.
        left = left < work.left ? work.left : (left + width > work.right ? work.right - width : left);
        top = top < work.top ? work.top : (top + height > work.bottom ? work.bottom - height : top);
        EXPECT_EQ(box_.left, left);
        EXPECT_EQ(box_.top, top);
        EXPECT_GE(box_.left, work.left);
        EXPECT_LE(box_.bottom, work.bottom);
        host.pressKey(VK_RETURN);
    });
    EXPECT_EQ(run(owner), IDOK);
}

// The second owner has its middle at (-200, 1000) and the third at (1400, -100), which makes the
// unclamped left edge negative in one and the unclamped top negative in the other. The rectangle
// of the hidden owner must not count at all.
INSTANTIATE_TEST_SUITE_P(Places, AboutBoxCentres,
                         ::testing::Values(Centring{"OnTheOwner", RECT{100, 100, 700, 500}, true},
                                           Centring{"OwnerOffTheLeftAndBottom", RECT{-500, 800, 100, 1200}, true},
                                           Centring{"OwnerOffTheRightAndTop", RECT{1100, -300, 1700, 100}, true},
                                           Centring{"HiddenOwnerGivesTheWorkArea", RECT{0, 0, 300, 200}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutBox, PaintsTheDefaultFrameTheTextAndTheGroupLine)
{
    HWND owner = createOwner();
    step([&] {
        std::string folder = std::getenv("QUORBELIX_TEST_OUTPUT") != nullptr ? std::getenv("QUORBELIX_TEST_OUTPUT") : ".";
        host.savePng(box, folder + "/about_box.png");
        keepPictureOnFailure(box, "about_box_paint");
        HWND ok = GetDlgItem(box, IDOK);
        RECT okRect = clientRectInParent(ok);
        // Half way down, the leftmost column of the button is its frame; two pixels in from the
        // corner is already its face.
        EXPECT_EQ(host.pixel(box, POINT{okRect.left, (okRect.top + okRect.bottom) / 2}), RGB(0, 120, 215));
        EXPECT_EQ(host.pixel(box, POINT{okRect.left + 2, okRect.top + 2}), RGB(225, 225, 225));
        // The group box's line runs along its left edge; the dialog ground around it.
        RECT group = clientRectInParent(control(2));
        EXPECT_EQ(host.pixel(box, POINT{group.left, (group.top + group.bottom) / 2}), RGB(220, 220, 220));
        EXPECT_EQ(host.pixel(box, POINT{group.left - 2, (group.top + group.bottom) / 2}), GetSysColor(COLOR_3DFACE));
        // Dark text pixels inside the static's first line.
        RECT text = clientRectInParent(control(1));
        // Counting pixels below a threshold, instead of comparing single ones, keeps the check
        // independent of the exact shape and smoothing of the letters.
        int dark = 0;
        for (LONG x = text.left; x < text.right; ++x)
            for (LONG y = text.top; y < text.top + 12; ++y)
                if (GetRValue(host.pixel(box, POINT{x, y})) < 100)
                    ++dark;
        EXPECT_GT(dark, 20);
        host.pressKey(VK_RETURN);
    });
    EXPECT_EQ(run(owner), IDOK);
}


TEST_F(AboutBox, ShowsItsFocusCuesWhenOpenedFromTheKeyboardAndHidesThemAfterTheMouse)
{
    HWND owner = createOwner();
    // Neither -1 can be a real answer, so a step that did not run shows up in the ASSERT_NE
    // checks.
    LRESULT afterKey = -1;
    LRESULT afterClick = -1;
    // The box is opened from inside the owner's input message, so that the key or the click is the
    // latest input when the dialog manager decides about the cues.
    onOwner = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && wParam == 'A') {
            // The step is queued before run, because run blocks until that step has closed the
            // box.
            step([&] {
                afterKey = SendMessageW(GetDlgItem(box, IDOK), WM_QUERYUISTATE, 0, 0);
                host.pressKey(VK_ESCAPE);
            });
            run(owner);
            return 0;
        }
        if (message == WM_LBUTTONDOWN) {
            step([&] {
                afterClick = SendMessageW(GetDlgItem(box, IDOK), WM_QUERYUISTATE, 0, 0);
                host.pressKey(VK_ESCAPE);
            });
            run(owner);
            return 0;
        }
        return std::nullopt;
    };
    SetFocus(owner);
    host.pressKey('A');
    // Delivers the key to the owner, and with it the whole life of the first box, before the click
    // is made.
    host.runUntilIdle();
    host.click(owner, POINT{50, 50});
    host.runUntilIdle();
    ASSERT_NE(afterKey, -1);
    ASSERT_NE(afterClick, -1);
    // The flag means hidden: clear after the key, set after the click.
    EXPECT_EQ(afterKey & UISF_HIDEFOCUS, 0);
    EXPECT_NE(afterClick & UISF_HIDEFOCUS, 0);
}

} // namespace
} // namespace dialogtest
