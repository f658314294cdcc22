// The toolbar through its messages and injected input on the headless host: the layout of
// toolbar resource 128 with the images of bitmap 128, button states, a click's WM_COMMAND,
// hot tracking, drop-down buttons, texts beside images, custom draw, and the greyed
// pixels of a disabled button.
#include "bars_fixture.h"

#include <algorithm>
#include <set>

namespace {

using namespace bars;

// Checks a toolbar by sending it messages or injecting input, running the host until idle, and
// reading answers, the parent's records or pixels. SetUp gives each test the same resource toolbar
// in `bar`, so the tests share its command ids, indices and positions: ten items, of which 3 and 7
// are separators. Tests that need notification details call recordSize before causing them, and
// some answer through answerNotify to steer the toolbar. The later destroy tests reuse the fixture
// with a table of actions, each ending with the bar destroyed from inside one of its own
// notifications.
constexpr COLORREF face = RGB(240, 240, 240);
constexpr COLORREF hotBorder = RGB(204, 232, 255);
// The same value as the hot border, so a test tells the two apart by place: the border is read in
// a button's outermost column, the fill one pixel further in.
constexpr COLORREF pressedFill = RGB(204, 232, 255);

class ToolbarTest : public BarsTest {
public:
    HWND bar = nullptr;

    void SetUp() override
    {
        bar = createResourceToolbar(parent.window());
        // A fatal failure in SetUp keeps the test body from running with a null bar.
        ASSERT_NE(bar, nullptr);
        // The first paint is over before a test installs its answers, so they see only what the
        // test causes.
        host.runUntilIdle();
    }

    // The toolbar's client pixel at an image pixel of button `index` (images stand centred).
    POINT imagePixel(int index, int x, int y)
    {
        RECT rect = itemRect(bar, index);
        // Images are 16 by 15. In a button of 24 by 22 the margins are 4 and 3 (7 / 2 rounded
        // down), so image pixel (2, 1) of button 0 is client pixel (6, 4).
        return POINT{rect.left + (rect.right - rect.left - 16) / 2 + x, rect.top + (rect.bottom - rect.top - 15) / 2 + y};
    }
};

TEST_F(ToolbarTest, ResourceLayoutGivesEightButtonsAndTwoSeparatorsInOneRow)
{
    ASSERT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 10);
    const std::vector<WORD> items = resourceToolbarItems();
    // Fatal, because the loop below indexes this list up to 9.
    ASSERT_EQ(items.size(), 10u);
    struct Expected {
        LONG left, right;
    };
    // Buttons are 24 wide and separators 8, and each item starts where the one before ends.
    const Expected expected[] = {{0, 24},    {24, 48},   {48, 72},   {72, 80},   {80, 104},
                                 {104, 128}, {128, 152}, {152, 160}, {160, 184}, {184, 208}};
    // Counts buttons only. Separators use no image, so item 4 has image 3.
    int image = 0;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        RECT rect = itemRect(bar, i);
        EXPECT_EQ(rect.left, expected[i].left);
        EXPECT_EQ(rect.right, expected[i].right);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.bottom, 22);
        TBBUTTON button{};
        ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ(button.idCommand, items[static_cast<std::size_t>(i)]);
        // A command of 0 in the resource stands for a separator.
        if (items[static_cast<std::size_t>(i)] == 0) {
            EXPECT_EQ(button.fsStyle, BTNS_SEP);
        } else {
            EXPECT_EQ(button.iBitmap, image++);
            EXPECT_EQ(button.fsState, TBSTATE_ENABLED);
            // The reverse lookup is checked for buttons only, since separators share the command
            // 0.
            EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, button.idCommand, 0), i);
        }
    }
    // The width is in the low word and the height in the high word.
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONSIZE, 0, 0), MAKELONG(24, 22));
    SIZE size{};
    ASSERT_TRUE(SendMessageW(bar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size)));
    // Eight buttons of 24 and two separators of 8 make 208.
    EXPECT_EQ(size.cx, 208);
    EXPECT_EQ(size.cy, 22);
    RECT open{};
    // This message takes a command id, unlike TB_GETITEMRECT, which takes an index.
    ASSERT_TRUE(SendMessageW(bar, TB_GETRECT, 57601, reinterpret_cast<LPARAM>(&open)));
    EXPECT_EQ(open.left, 24);
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 12345, 0), -1);
}

TEST_F(ToolbarTest, HitTestNamesButtonsAndMarksSeparatorsAndEmptySpaceNegative)
{
    struct Case {
        POINT point;
        LRESULT expected;
    };
    // A miss is coded as -index - 1, so that it cannot be confused with button 0: the separator at
    // 3 gives -4, and the space after all ten items gives -11. The last two points are edge cases,
    // the bottom row of a button 22 high and the very first pixel.
    const Case cases[] = {{{30, 10}, 1}, {{75, 10}, -4}, {{300, 10}, -11}, {{190, 21}, 9}, {{0, 0}, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.point.x);
        EXPECT_EQ(SendMessageW(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&test.point)), test.expected);
    }
}

TEST_F(ToolbarTest, StateMessagesSetAndReportEachBit)
{
    struct Case {
        UINT set;
        UINT ask;
        BYTE bit;
    };
    // Each row pairs a message that sets a bit with the one that asks for it and the bit expected
    // in TB_GETSTATE.
    const Case cases[] = {{TB_CHECKBUTTON, TB_ISBUTTONCHECKED, TBSTATE_CHECKED},
                          {TB_PRESSBUTTON, TB_ISBUTTONPRESSED, TBSTATE_PRESSED},
                          {TB_INDETERMINATE, TB_ISBUTTONINDETERMINATE, TBSTATE_INDETERMINATE},
                          {TB_HIDEBUTTON, TB_ISBUTTONHIDDEN, TBSTATE_HIDDEN}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.bit);
        EXPECT_FALSE(SendMessageW(bar, test.ask, 57634, 0));
        EXPECT_TRUE(SendMessageW(bar, test.set, 57634, TRUE));
        EXPECT_TRUE(SendMessageW(bar, test.ask, 57634, 0));
        // Compared as a whole, so the message must change its own bit and leave the enabled one
        // alone.
        EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 57634, 0), TBSTATE_ENABLED | test.bit);
        EXPECT_TRUE(SendMessageW(bar, test.set, 57634, FALSE));
        // Each case ends as it began, which lets the next one start from a button that is merely
        // enabled.
        EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 57634, 0), TBSTATE_ENABLED);
    }
    // Kept out of the table because this bit starts out set, so the table's first question would
    // fail.
    EXPECT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 57634, FALSE));
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONENABLED, 57634, 0));
    EXPECT_FALSE(SendMessageW(bar, TB_ENABLEBUTTON, 4242, TRUE)); // no such command
    EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 4242, 0), -1);
    // TB_SETSTATE replaces the whole state, so the enabled bit, cleared a few lines above, has to
    // be given again.
    EXPECT_TRUE(SendMessageW(bar, TB_SETSTATE, 57634, TBSTATE_ENABLED | TBSTATE_CHECKED));
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 57634, 0));
}

TEST_F(ToolbarTest, HidingAButtonClosesTheGapAndShowingItOpensItAgain)
{
    SendMessageW(bar, TB_HIDEBUTTON, 57603, TRUE); // Save, index 2
    RECT hidden{};
    // A hidden button keeps its index but has no rectangle.
    EXPECT_FALSE(SendMessageW(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&hidden)));
    // The separator moves left by the 24 pixels of the hidden button, from 72 to 48, and is still
    // item 3.
    EXPECT_EQ(itemRect(bar, 3).left, 48);
    SendMessageW(bar, TB_HIDEBUTTON, 57603, FALSE);
    EXPECT_EQ(itemRect(bar, 3).left, 72);
}

TEST_F(ToolbarTest, ClickOnAButtonSendsItsCommandToTheParent)
{
    host.click(bar, centreOf(itemRect(bar, 1)));
    host.runUntilIdle();
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0].id, 57601);
    EXPECT_EQ(parent.commands[0].code, 0); // BN_CLICKED
    EXPECT_EQ(parent.commands[0].control, bar);
    // The press ends with the release, before the test looks.
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONPRESSED, 57601, 0));
}

TEST_F(ToolbarTest, PressOnOneButtonAndReleaseElsewhereSendsNothing)
{
    // The release lands on another button, and neither of the two may send its command.
    host.drag(bar, centreOf(itemRect(bar, 0)), centreOf(itemRect(bar, 2)));
    host.runUntilIdle();
    EXPECT_TRUE(parent.commands.empty());
    // Neither a disabled button nor a separator clicks.
    SendMessageW(bar, TB_ENABLEBUTTON, 57600, FALSE);
    host.click(bar, centreOf(itemRect(bar, 0)));
    host.click(bar, centreOf(itemRect(bar, 3)));
    host.runUntilIdle();
    EXPECT_TRUE(parent.commands.empty());
}

TEST_F(ToolbarTest, WhilePressedTheButtonLooksPressedAndLetsGoWhenThePointerLeaves)
{
    const RECT open = itemRect(bar, 1);
    // pressButton takes screen coordinates, hence the conversion. The button stays down until
    // releaseButton below.
    host.pressButton(host.toScreen(bar, centreOf(open)));
    host.runUntilIdle();
    // One pixel in from the corner lies inside the border and outside the image, which starts at
    // (4, 3), so it shows the fill.
    EXPECT_EQ(host.pixel(bar, POINT{open.left + 1, open.top + 1}), pressedFill);
    // x = 300 is past the last button, which ends at 208. The mouse button is still held here.
    host.moveMouse(bar, POINT{300, 10});
    host.runUntilIdle();
    EXPECT_EQ(host.pixel(bar, POINT{open.left + 1, open.top + 1}), face);
    host.releaseButton(host.toScreen(bar, POINT{300, 10}));
    host.runUntilIdle();
    EXPECT_TRUE(parent.commands.empty());
}

TEST_F(ToolbarTest, CheckButtonsToggleAndACheckGroupKeepsOne)
{
    TBBUTTON group[3]{};
    for (int i = 0; i < 3; ++i) {
        group[i].iBitmap = i;
        group[i].idCommand = 700 + i;
        group[i].fsState = TBSTATE_ENABLED;
        // Neighbouring buttons with this style form one group, in which checking one clears the
        // others.
        group[i].fsStyle = BTNS_CHECKGROUP;
        // No text. Zero would be a valid index into the string pool.
        group[i].iString = -1;
    }
    TBBUTTON check{};
    check.iBitmap = 3;
    check.idCommand = 710;
    check.fsState = TBSTATE_ENABLED;
    check.fsStyle = BTNS_CHECK;
    check.iString = -1;
    SendMessageW(bar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(group));
    SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&check));
    auto clickCommand = [&](int command) {
        RECT rect{};
        // The rectangle is looked up for each click, so the test does not depend on where the
        // added buttons stand after the first ten.
        SendMessageW(bar, TB_GETRECT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&rect));
        host.click(bar, centreOf(rect));
        host.runUntilIdle();
    };
    clickCommand(701);
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 701, 0));
    clickCommand(702);
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONCHECKED, 701, 0));
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 702, 0));
    // A second click on the checked member of a group must not leave the group empty.
    clickCommand(702);
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 702, 0));
    clickCommand(710);
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 710, 0));
    // Outside a group the second click does clear the check.
    clickCommand(710);
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONCHECKED, 710, 0));
    // Each of the five clicks sends its command, including the one that changed no state.
    EXPECT_EQ(parent.commands.size(), 5u);
}

TEST_F(ToolbarTest, HoverMakesTheButtonHotAndTellsTheParent)
{
    // Must come before the move: the size is applied when a notification is recorded, and with the
    // default size idNew and dwFlags would read as 0.
    parent.recordSize(static_cast<int>(TBN_HOTITEMCHANGE), sizeof(NMTBHOTITEM));
    const RECT save = itemRect(bar, 2);
    host.moveMouse(bar, centreOf(save));
    host.runUntilIdle();
    EXPECT_EQ(SendMessageW(bar, TB_GETHOTITEM, 0, 0), 2);
    auto change = parent.last<NMTBHOTITEM>(static_cast<int>(TBN_HOTITEMCHANGE));
    // The notification names the button by command, while TB_GETHOTITEM above answers with its
    // index.
    EXPECT_EQ(change.idNew, 57603);
    EXPECT_TRUE(change.dwFlags & HICF_MOUSE);
    // Set because no button was hot before.
    EXPECT_TRUE(change.dwFlags & HICF_ENTERING);
    // The button's leftmost column belongs to its border.
    EXPECT_EQ(host.pixel(bar, POINT{save.left, save.top + 5}), hotBorder);
    // A separator is never hot; leaving the buttons ends the hot item.
    host.moveMouse(bar, centreOf(itemRect(bar, 3)));
    host.runUntilIdle();
    EXPECT_EQ(SendMessageW(bar, TB_GETHOTITEM, 0, 0), -1);
    change = parent.last<NMTBHOTITEM>(static_cast<int>(TBN_HOTITEMCHANGE));
    // The pointer went to no other button, so the change only ends the old hot item.
    EXPECT_TRUE(change.dwFlags & HICF_LEAVING);
    // The border must be painted away too, not just the state reset.
    EXPECT_EQ(host.pixel(bar, POINT{save.left, save.top + 5}), face);
}

TEST_F(ToolbarTest, ParentRefusingTheHotItemChangeKeepsTheOldOne)
{
    // Sent before the refusing answer is installed, so this change goes through.
    SendMessageW(bar, TB_SETHOTITEM, 4, 0);
    EXPECT_EQ(SendMessageW(bar, TB_GETHOTITEM, 0, 0), 4);
    parent.answerNotify = [](NMHDR& header) -> LRESULT { return header.code == TBN_HOTITEMCHANGE ? 1 : 0; };
    // The result is the previous hot item, so 4 would come back from an accepted change as well.
    // Only the query after it proves the refusal.
    EXPECT_EQ(SendMessageW(bar, TB_SETHOTITEM, 5, 0), 4);
    EXPECT_EQ(SendMessageW(bar, TB_GETHOTITEM, 0, 0), 4);
}

TEST_F(ToolbarTest, DisabledButtonShowsItsImageGreyedThroughItsMask)
{
    // Enabled: the New page is black-edged and white; its ground is transparent.
    EXPECT_EQ(host.pixel(bar, imagePixel(0, 2, 1)), RGB(0, 0, 0));
    EXPECT_EQ(host.pixel(bar, imagePixel(0, 3, 2)), RGB(255, 255, 255));
    // Pixel (0, 0) of the image is masked out and shows the toolbar's face.
    EXPECT_EQ(host.pixel(bar, imagePixel(0, 0, 0)), face);
    SendMessageW(bar, TB_ENABLEBUTTON, 57600, FALSE);
    host.runUntilIdle();
    // Black turns into a middle grey and white into a light one, so the drawing stays readable
    // while its colours go.
    EXPECT_EQ(host.pixel(bar, imagePixel(0, 2, 1)), RGB(128, 128, 128));
    EXPECT_EQ(host.pixel(bar, imagePixel(0, 3, 2)), RGB(228, 228, 228));
    EXPECT_EQ(host.pixel(bar, imagePixel(0, 0, 0)), face); // the ground stays transparent
    // Every pixel of the disabled button is a grey; the enabled Open beside it keeps its yellow.
    for (COLORREF colour : pixels(bar, itemRect(bar, 0))) {
        // Equal red, green and blue make a grey; the face around the image passes too.
        EXPECT_EQ(GetRValue(colour), GetGValue(colour));
        EXPECT_EQ(GetGValue(colour), GetBValue(colour));
    }
    const std::vector<COLORREF> open = pixels(bar, itemRect(bar, 1));
    // Yellow has unequal components, so finding it shows that greying is done for each button and
    // not for the whole bar.
    EXPECT_NE(std::find(open.begin(), open.end(), RGB(255, 255, 0)), open.end());
}

TEST_F(ToolbarTest, ListStyleButtonsShowTextsWithoutImagesAsTheCommandBarDoes)
{
    HWND commands = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, commandBarStyle, 0, 0, 0, 0, parent.window(),
                                    nullptr, nullptr, nullptr);
    ASSERT_NE(commands, nullptr);
    const WCHAR* texts[] = {u"&File", u"&Edit", u"&View", u"&Help"};
    std::vector<TBBUTTON> buttons(4);
    for (int i = 0; i < 4; ++i) {
        buttons[static_cast<std::size_t>(i)].iBitmap = I_IMAGENONE;
        buttons[static_cast<std::size_t>(i)].idCommand = 100 + i;
        buttons[static_cast<std::size_t>(i)].fsState = TBSTATE_ENABLED;
        buttons[static_cast<std::size_t>(i)].fsStyle = BTNS_BUTTON | BTNS_DROPDOWN | BTNS_AUTOSIZE;
        // Here iString holds a pointer to the text instead of an index into the string pool.
        buttons[static_cast<std::size_t>(i)].iString = reinterpret_cast<INT_PTR>(texts[i]);
    }
    SendMessageW(commands, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(commands, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons.data()));
    RECT file = itemRect(commands, 0);
    RECT help = itemRect(commands, 3);
    EXPECT_EQ(file.left, 0);
    EXPECT_EQ(file.bottom - file.top, 22);
    // The width follows from the text and font, so only a range is checked.
    EXPECT_GT(file.right - file.left, 20);
    EXPECT_LT(file.right - file.left, 50);
    EXPECT_GT(help.left, file.right);
    WCHAR text[16] = {};
    // The length counts the ampersand but not the terminator: "&View" gives 5.
    EXPECT_EQ(SendMessageW(commands, TB_GETBUTTONTEXTW, 102, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_EQ(std::u16string(text), u"&View");
    UINT command = 0;
    // The letter after the ampersand is matched without regard to case, so 'v' finds "&View" and
    // its command 102. No text marks a 'q'.
    EXPECT_TRUE(SendMessageW(commands, TB_MAPACCELERATORW, u'v', reinterpret_cast<LPARAM>(&command)));
    EXPECT_EQ(command, 102u);
    EXPECT_FALSE(SendMessageW(commands, TB_MAPACCELERATORW, u'q', reinterpret_cast<LPARAM>(&command)));
    // Some pixel of the File button is text-coloured, and none is outside the buttons.
    const std::vector<COLORREF> drawn = pixels(commands, file);
    // A red value under 100 is far from the face's 240. A limit instead of one exact colour also
    // accepts softened glyph edges.
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](COLORREF c) { return GetRValue(c) < 100; }));
}

TEST_F(ToolbarTest, StringPoolTextsStandBelowTheImagesAndWidenEveryButton)
{
    // A pool of two strings, then one from the string table (128, "quorbelix").
    EXPECT_EQ(SendMessageW(bar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(u"New\0Open\0")), 0);
    // The result is the index of the first string added. The pool above filled 0 and 1, so this
    // one becomes 2.
    EXPECT_EQ(SendMessageW(bar, TB_ADDSTRINGW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)), 128), 2);
    EXPECT_EQ(SendMessageW(bar, TB_ADDSTRINGW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)), 4321), -1);
    WCHAR text[16] = {};
    // The low word is the buffer size and the high word the string's index. The result is the
    // length without the terminator.
    EXPECT_EQ(SendMessageW(bar, TB_GETSTRINGW, MAKEWPARAM(16, 2), reinterpret_cast<LPARAM>(text)), 9);
    EXPECT_EQ(std::u16string(text), u"quorbelix");
    // Index 3 is one past the end of the pool.
    EXPECT_EQ(SendMessageW(bar, TB_GETSTRINGW, MAKEWPARAM(16, 3), reinterpret_cast<LPARAM>(text)), -1);
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT;
    info.pszText = const_cast<LPWSTR>(u"Open");
    SendMessageW(bar, TB_SETBUTTONINFOW, 57601, reinterpret_cast<LPARAM>(&info));
    // Not TBSTYLE_LIST: the text goes below the image, every button as tall as image and text.
    const RECT open = itemRect(bar, 1);
    // 22 for the image part and 15 for one line of text.
    EXPECT_EQ(open.bottom - open.top, 22 + 15);
    // Button 0 was given no text and grows all the same, because all buttons in the row share one
    // size.
    EXPECT_EQ(itemRect(bar, 0).bottom - itemRect(bar, 0).top, 22 + 15);
    EXPECT_EQ(itemRect(bar, 0).right - itemRect(bar, 0).left, open.right - open.left); // one width for all
    // Only the rows under the first 22, so a dark pixel found here comes from the text and not
    // from the image.
    const std::vector<COLORREF> below = pixels(bar, RECT{open.left, open.top + 22, open.right, open.bottom});
    EXPECT_TRUE(std::any_of(below.begin(), below.end(), [](COLORREF c) { return GetRValue(c) < 100; }));
}

TEST_F(ToolbarTest, AnImageListOfTheCallersAndItsDisabledListAreDrawnFrom)
{
    // A strip of 32 by 16 holds two images of 16 by 16, enough for buttons 0 and 1. The values are
    // alpha, red, green, blue, so this is opaque red.
    std::vector<DWORD> red(32 * 16, 0xFFFF0000);
    std::vector<DWORD> green(32 * 16, 0xFF00FF00);
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    HIMAGELIST disabled = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    HBITMAP redStrip = CreateBitmap(32, 16, 1, 32, red.data());
    HBITMAP greenStrip = CreateBitmap(32, 16, 1, 32, green.data());
    ImageList_Add(images, redStrip, nullptr);
    ImageList_Add(disabled, greenStrip, nullptr);
    SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    SendMessageW(bar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0)), images);
    // Open now has to be drawn from the second list, while New beside it stays with the first.
    SendMessageW(bar, TB_ENABLEBUTTON, 57601, FALSE);
    host.runUntilIdle();
    const POINT newCentre = centreOf(itemRect(bar, 0));
    const POINT openCentre = centreOf(itemRect(bar, 1));
    EXPECT_EQ(host.pixel(bar, newCentre), RGB(255, 0, 0));
    EXPECT_EQ(host.pixel(bar, openCentre), RGB(0, 255, 0));
    // The toolbar goes first, so that no window still refers to the lists when they are destroyed.
    DestroyWindow(bar);
    ImageList_Destroy(images);
    ImageList_Destroy(disabled);
    DeleteObject(redStrip);
    DeleteObject(greenStrip);
}

TEST_F(ToolbarTest, DropDownButtonSendsTbnDropDownOnThePressAndNoCommand)
{
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    // Only the style is written; image, text and command of the button stay as they were.
    info.dwMask = TBIF_STYLE;
    info.fsStyle = BTNS_DROPDOWN;
    ASSERT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, 57607, reinterpret_cast<LPARAM>(&info)));
    parent.recordSize(static_cast<int>(TBN_DROPDOWN), sizeof(NMTOOLBARW));
    bool pressedDuring = false;
    // The notification is sent while the mouse button is down, so the pressed state can be
    // observed only from inside this answer.
    parent.answerNotify = [&](NMHDR& header) -> LRESULT {
        if (header.code == TBN_DROPDOWN)
            pressedDuring = SendMessageW(bar, TB_ISBUTTONPRESSED, 57607, 0) != 0;
        return TBDDRET_DEFAULT;
    };
    host.click(bar, centreOf(itemRect(bar, 8)));
    host.runUntilIdle();
    ASSERT_EQ(parent.count(static_cast<int>(TBN_DROPDOWN)), 1);
    auto drop = parent.last<NMTOOLBARW>(static_cast<int>(TBN_DROPDOWN));
    EXPECT_EQ(drop.iItem, 57607);
    // Item 8 starts at 160, the right edge of the second separator.
    EXPECT_EQ(drop.rcButton.left, 160);
    EXPECT_TRUE(pressedDuring);
    // The pressed look ends once the parent has handled the drop-down, and the release sends no
    // command.
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONPRESSED, 57607, 0));
    EXPECT_TRUE(parent.commands.empty());
}

TEST_F(ToolbarTest, ButtonInfoReadsAndWritesByCommandOrByIndex)
{
    WCHAR text[8] = {};
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT;
    info.pszText = const_cast<LPWSTR>(u"Openness");
    ASSERT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, 57601, reinterpret_cast<LPARAM>(&info)));
    // Cleared so that what is read back cannot be left over from the write.
    info = TBBUTTONINFOW{};
    info.cbSize = sizeof(info);
    // With TBIF_BYINDEX the 1 passed below is an index; without it, it would be looked up as a
    // command id.
    info.dwMask = TBIF_TEXT | TBIF_COMMAND | TBIF_IMAGE | TBIF_BYINDEX | TBIF_SIZE;
    info.pszText = text;
    info.cchText = 5;
    // Success returns the button's index, so failure has to be -1 and not 0.
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 1, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.idCommand, 57601);
    EXPECT_EQ(info.iImage, 1);
    EXPECT_EQ(std::u16string(text), u"Open"); // cut to cchText - 1 and terminated
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 99, reinterpret_cast<LPARAM>(&info)), -1);
}

TEST_F(ToolbarTest, InsertAndDeleteMoveTheButtonsAfter)
{
    TBBUTTON button{};
    button.iBitmap = 7;
    button.idCommand = 900;
    button.fsState = TBSTATE_ENABLED;
    button.iString = -1;
    ASSERT_TRUE(SendMessageW(bar, TB_INSERTBUTTONW, 1, reinterpret_cast<LPARAM>(&button)));
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 900, 0), 1);
    // The new button takes 24 to 48 and pushes Open, now item 2, to 48.
    EXPECT_EQ(itemRect(bar, 2).left, 48);
    ASSERT_TRUE(SendMessageW(bar, TB_DELETEBUTTON, 0, 0));
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 900, 0), 0);
    // Ten items plus one inserted and one deleted.
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 10);
    // With ten items the last valid index is 9.
    EXPECT_FALSE(SendMessageW(bar, TB_DELETEBUTTON, 10, 0));
    // A null button is refused and not read.
    EXPECT_FALSE(SendMessageW(bar, TB_INSERTBUTTONW, 0, 0));
}

// Regression: a TB_BUTTONSTRUCTSIZE smaller than TBBUTTON made the toolbar walk the array
// with that step, so elements overlapped and an iString was read half from the next one.
TEST_F(ToolbarTest, AStructSizeOfAnotherLayoutDoesNotChangeHowArraysAreRead)
{
    // Smaller than the real structure, so a walk using this step would reach the second element
    // too early.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, 20, 0);
    TBBUTTON buttons[2]{};
    const WCHAR* texts[] = {u"first", u"second"};
    for (int i = 0; i < 2; ++i) {
        buttons[i].iBitmap = i;
        buttons[i].idCommand = 800 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].iString = reinterpret_cast<INT_PTR>(texts[i]);
    }
    ASSERT_TRUE(SendMessageW(bar, TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons)));
    WCHAR text[16] = {};
    // The ten resource items come first, so the two new ones get 10 and 11. The second is the one
    // to check, since the first is read correctly whatever the step.
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 801, 0), 11);
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONTEXTW, 801, reinterpret_cast<LPARAM>(text)), 6);
    EXPECT_EQ(std::u16string(text), u"second");
}

TEST_F(ToolbarTest, AddBitmapFromTheSystemModuleAddsNothing)
{
    TBADDBITMAP system{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    // Failure is -1 because 0 is a valid image index.
    EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 15, reinterpret_cast<LPARAM>(&system)), -1);
    TBADDBITMAP missing{GetModuleHandleW(nullptr), 4321};
    EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&missing)), -1);
    TBADDBITMAP again{GetModuleHandleW(nullptr), mainFrame};
    // The result is the index of the first new image: the original eight take 0 to 7, so the
    // second copy starts at 8 and the list holds 16.
    EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 8, reinterpret_cast<LPARAM>(&again)), 8);
    EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0))), 16);
}

TEST_F(ToolbarTest, CustomDrawAsksBeforeThePaintAndForEachButtonWhenAskedTo)
{
    std::vector<DWORD> stages;
    std::vector<DWORD_PTR> items;
    parent.answerNotify = [&](NMHDR& header) -> LRESULT {
        // Other notifications get the neutral answer, and the cast below is valid only for this
        // code.
        if (header.code != NM_CUSTOMDRAW)
            return 0;
        auto& draw = reinterpret_cast<NMTBCUSTOMDRAW&>(header);
        stages.push_back(draw.nmcd.dwDrawStage);
        // This answer asks for a notification per button; with 0 here the item stages would not be
        // sent.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            items.push_back(draw.nmcd.dwItemSpec);
            // Save alone is skipped, so its empty place can be compared with the drawn rest.
            return draw.nmcd.dwItemSpec == 57603 ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
        }
        return 0;
    };
    // SetUp has already painted the bar, so a new paint has to be asked for.
    InvalidateRect(bar, nullptr, TRUE);
    host.runUntilIdle();
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), CDDS_PREPAINT);
    const std::vector<DWORD_PTR> expected{57600, 57601, 57603, 57635, 57634, 57637, 57607, 57664};
    // Comparing the whole list checks the order and also that each button is announced once.
    EXPECT_EQ(items, expected); // separators are not items
    // Skipped: the Save image is not drawn.
    const std::vector<COLORREF> save = pixels(bar, itemRect(bar, 2));
    // A skipped button leaves nothing but the face, not even a border.
    EXPECT_TRUE(std::all_of(save.begin(), save.end(), [](COLORREF c) { return c == face; }));
}

// The parent destroys the toolbar inside each notification it sends; nothing may touch
// the toolbar's state afterwards (the sanitizer build proves it).
struct DestroyCase {
    const char* name;
    UINT code; // WM_NOTIFY code, or 0 for the click's WM_COMMAND
    // A plain function pointer: the lambdas in the table capture nothing and get the fixture and
    // the bar as arguments.
    void (*provoke)(ToolbarTest&, HWND bar);
};

class ToolbarDestroyTest : public ToolbarTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(ToolbarDestroyTest, ParentMayDestroyTheToolbarInsideTheNotification)
{
    const DestroyCase& test = GetParam();
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_STYLE;
    info.fsStyle = BTNS_DROPDOWN;
    // Makes button 57607 a drop-down for the DropDown case. The other cases that use the pointer
    // aim at button 1.
    SendMessageW(bar, TB_SETBUTTONINFOW, 57607, reinterpret_cast<LPARAM>(&info));
    // Parks the pointer away from the buttons before the answers are installed, so that only the
    // provoking action can make a button hot.
    host.moveMouse(POINT{500, 300});
    host.runUntilIdle();
    // Fetched now, because the bar cannot be asked once it is gone.
    HWND tooltip = reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0));
    int seen = 0;
    parent.answerNotify = [&](NMHDR& header) -> LRESULT {
        // The IsWindow check limits this to one destruction even if the code arrives again, which
        // is why `seen` must end at 1.
        if (header.code == test.code && IsWindow(bar)) {
            ++seen;
            DestroyWindow(bar);
        }
        // Also returned after the bar was destroyed in this very call. It asks for further item
        // and post-paint notifications, so the toolbar must notice its own end instead of going
        // on.
        if (header.code == NM_CUSTOMDRAW)
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        // A tooltip with no text does not appear, so the show and pop cases depend on this. sizeof
        // includes the terminator.
        if (header.code == TTN_GETDISPINFOW)
            std::memcpy(reinterpret_cast<NMTTDISPINFOW&>(header).szText, u"Open", sizeof(u"Open"));
        return 0;
    };
    parent.answerMessage = [&](UINT message, WPARAM, LPARAM, LRESULT& result) {
        // Code 0 selects the case in which the click's command is the trigger.
        if (message == WM_COMMAND && test.code == 0 && IsWindow(bar)) {
            ++seen;
            DestroyWindow(bar);
        }
        result = 0;
        // False leaves the message to the parent's usual handling, so commands and notifications
        // are still recorded.
        return false;
    };
    test.provoke(*this, bar);
    host.runUntilIdle();
    // Gives a timer that outlived the toolbar the chance to fire; it would then reach destroyed
    // state.
    host.advanceClock(1000);
    host.runUntilIdle();
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(IsWindow(bar));
    // The tooltip belongs to the toolbar and has to go with it.
    EXPECT_FALSE(IsWindow(tooltip));
}

// Rests the pointer on button 1 and moves the host's clock on by 600, enough for the tooltip to
// come up without real waiting. The tooltip cases in the table share it.
void hover(ToolbarTest& test, HWND bar)
{
    RECT rect = itemRect(bar, 1);
    test.host.moveMouse(bar, centreOf(rect));
    test.host.runUntilIdle();
    test.host.advanceClock(600);
    test.host.runUntilIdle();
}

// The points are fixed client positions: (30, 10) is in button 1, which spans 24 to 48, and (170,
// 10) in item 8, which spans 160 to 184.
const DestroyCase destroyCases[] = {
    {"HotItemChange", TBN_HOTITEMCHANGE, [](ToolbarTest& t, HWND bar) { t.host.moveMouse(bar, POINT{30, 10}); }},
    {"CustomDraw", NM_CUSTOMDRAW, [](ToolbarTest&, HWND bar) { InvalidateRect(bar, nullptr, TRUE); }},
    {"DropDown", TBN_DROPDOWN, [](ToolbarTest& t, HWND bar) { t.host.click(bar, POINT{170, 10}); }},
    {"Click", 0, [](ToolbarTest& t, HWND bar) { t.host.click(bar, POINT{30, 10}); }},
    {"TooltipText", TTN_GETDISPINFOW, hover},
    {"TooltipShow", TTN_SHOW, hover},
    {"TooltipPop",
     TTN_POP,
     [](ToolbarTest& t, HWND bar) {
         // The tooltip must be showing before the click can take it down.
         hover(t, bar);
         t.host.click(bar, POINT{30, 10});
     }},
};

// The names from the table replace the running numbers, so a failing test says which notification
// it was.
INSTANTIATE_TEST_SUITE_P(EachNotification, ToolbarDestroyTest, ::testing::ValuesIn(destroyCases),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

TEST_F(ToolbarTest, ParentMayDestroyTheToolbarWhenItsTooltipIsAnnounced)
{
    int seen = 0;
    HWND made = nullptr;
    parent.answerNotify = [&](NMHDR& header) -> LRESULT {
        if (header.code == NM_TOOLTIPSCREATED) {
            ++seen;
            // Destroys the sender named in the header, since `made` is still null: the
            // notification arrives while the toolbar is being created, before the helper has
            // returned.
            DestroyWindow(header.hwndFrom);
        }
        return 0;
    };
    made = createResourceToolbar(parent.window());
    EXPECT_EQ(seen, 1);
    // A window destroyed during its creation yields no handle. The bar from SetUp is a different
    // window and stays.
    EXPECT_EQ(made, nullptr);
}

} // namespace
