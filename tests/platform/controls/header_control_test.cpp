// The header control on its own: items and their fields, text cut to the reader's
// buffer, rectangles, hit tests and layout, clicks, divider drags and double clicks,
// the image drawn right of the text, and the hot and pressed looks.
#include "list_view_fixture.h"

#include "controls/header.h"

namespace listviewtest {
namespace {

// Drives a real header window, child of a recording parent, with messages and simulated mouse
// input, and compares its answers, notifications and pixels with expected ones. SetUp creates a
// fresh header for each test and installs answerNotify, which turns what the parent is told into
// text lines in notes. note() and released() build expected lines in the same format, so a whole
// sequence compares as one vector. Tests let the host run until idle before they read notes,
// widths or pixels that follow from input.
class HeaderControl : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the host exists for the whole
    // life of the parent and its window.
    platform::headless::HeadlessHost host;
    TestParent parent{600, 200};
    HWND header = nullptr;

    void SetUp() override
    {
        platform::controls::registerHeaderClass();
        // HDS_BUTTONS makes the items clickable. The child id 3 comes back as idFrom in the click
        // test, and the width of 500 puts x 520 outside the control in the hit tests.
        header = CreateWindowExW(0, WC_HEADERW, nullptr, WS_CHILD | WS_VISIBLE | HDS_BUTTONS | HDS_HORZ, 0, 0, 500, 24,
                                 parent.window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(3)), nullptr, nullptr);
        ASSERT_NE(header, nullptr);
        SendMessageW(header, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        // The click test reads back a whole NMHEADERW through last<>, which is more than the NMHDR
        // that notifications begin with.
        parent.recordSize(static_cast<int>(HDN_ITEMCLICKW), sizeof(NMHEADERW));
        parent.answerNotify = [this](NMHDR& n) -> LRESULT {
            // Answered before the cast below, because reading NMHEADERW fields here would run past
            // the end of the structure that was sent.
            if (n.code == NM_RELEASEDCAPTURE) { // an NMHDR alone
                notes.push_back(released());
                return 0;
            }
            // The item a notification points at lives only while it is sent: keep its width.
            auto& note = reinterpret_cast<NMHEADERW&>(n);
            // The codes are unsigned values just below the wrap to zero, so the cast prints them
            // as small negative numbers; note() has to cast the same way for lines to match.
            std::string line = std::to_string(static_cast<int>(n.code)) + " " + std::to_string(note.iItem);
            // cxy counts only when the mask says it was filled in. Clicks and divider double
            // clicks are left without a width, so their expected lines need just the code and the
            // item.
            if (n.code != HDN_ITEMCLICKW && n.code != HDN_DIVIDERDBLCLICKW && note.pitem != nullptr &&
                (note.pitem->mask & HDI_WIDTH))
                line += " " + std::to_string(note.pitem->cxy);
            notes.push_back(line);
            // A nonzero answer to HDN_BEGINTRACKW refuses the drag; the other notifications get 0,
            // which lets the header go on.
            return n.code == HDN_BEGINTRACKW ? refuseTrack : 0;
        };
    }

    void TearDown() override
    {
        // Runs before the members are destroyed, so the parent window can still be pictured. The
        // file is named after the failed test, so failures do not overwrite one another.
        if (HasFailure())
            host.savePng(parent.window(), outputPath(std::string("HeaderControl.") +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                                     ".png"));
    }

    // Returns the index the header gave the item. The const_cast is needed because HDITEMW also
    // serves for reading, where pszText is an output buffer; an insertion just reads it.
    int insert(int position, const std::u16string& text, int width, int format = HDF_LEFT | HDF_STRING)
    {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.pszText = const_cast<WCHAR*>(text.c_str());
        item.cxy = width;
        item.fmt = format;
        return static_cast<int>(
            SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item)));
    }

    // The answer of the message is not checked and item starts zeroed, so a 0 may mean a failed
    // read as well as a width of zero.
    int width(int index)
    {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return item.cxy;
    }

    // A negative itemWidth leaves the width out, while 0 is a real width and is written. For
    // example, note(HDN_TRACKW, 0, 120) ends in " 0 120".
    std::string note(UINT code, int item, int itemWidth = -1)
    {
        std::string line = std::to_string(static_cast<int>(code)) + " " + std::to_string(item);
        return itemWidth >= 0 ? line + " " + std::to_string(itemWidth) : line;
    }

    // Just the code, since this notification carries no item.
    static std::string released() { return std::to_string(static_cast<int>(NM_RELEASEDCAPTURE)); }

    // In order of arrival; a test clears it between steps to compare the next step alone.
    std::vector<std::string> notes;
    LRESULT refuseTrack = 0;
};

TEST_F(HeaderControl, ItemsKeepTheirFieldsAndTextIsCutToTheReadersBuffer)
{
    // Longer than the 200-unit buffer below, so the cut seen there comes from the reader's limit.
    std::u16string longHeading(250, u'h');
    EXPECT_EQ(insert(0, u"second", 80), 0);
    // Inserting at 0 again pushes "second" to index 1, so index 0 is the long heading from here
    // on.
    EXPECT_EQ(insert(0, longHeading, 60, HDF_RIGHT | HDF_STRING), 0);
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);

    WCHAR text[200];
    // A known filler makes any write beyond the limit visible.
    std::fill(std::begin(text), std::end(text), u'x');
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
    item.pszText = text;
    // One less than the array holds, which keeps text[199] as a guard. The limit counts the
    // terminator, so 198 letters fit and text[198] becomes zero.
    item.cchTextMax = 199;
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(text), std::u16string(198, u'h'));
    EXPECT_EQ(text[199], u'x'); // nothing written past the limit
    EXPECT_EQ(item.cxy, 60);
    EXPECT_EQ(item.fmt, HDF_RIGHT | HDF_STRING);
    // insert() sets no HDI_IMAGE, so the item reports that it has no image.
    EXPECT_EQ(item.iImage, I_IMAGENONE);

    HDITEMW change{};
    // Only the image is named in the mask; the text and format left empty in this structure must
    // not overwrite the stored ones.
    change.mask = HDI_IMAGE;
    change.iImage = 1;
    ASSERT_TRUE(SendMessageW(header, HDM_SETITEMW, 1, reinterpret_cast<LPARAM>(&change)));
    HDITEMW read{};
    read.mask = HDI_IMAGE | HDI_TEXT | HDI_FORMAT;
    read.pszText = text;
    read.cchTextMax = 200;
    SendMessageW(header, HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.iImage, 1);
    EXPECT_EQ(toNarrow(text), "second"); // untouched by the image change
    EXPECT_EQ(read.fmt, HDF_LEFT | HDF_STRING);

    // "second" moves down to index 0, which leaves index 1 as the first one past the end.
    EXPECT_TRUE(SendMessageW(header, HDM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_FALSE(SendMessageW(header, HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&read)));
    EXPECT_FALSE(SendMessageW(header, HDM_DELETEITEM, 5, 0));
}

TEST_F(HeaderControl, LayoutTakesTheFontsLineAndPaddingFromTheTop)
{
    RECT area{0, 10, 300, 200};
    WINDOWPOS position{};
    HDLAYOUT layout{&area, &position};
    // HDM_LAYOUT computes a placement without moving the window: position receives the header's
    // place and area.top is moved down to what remains below it.
    ASSERT_TRUE(SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(position.cy, 15 + platform::controls::headerHeightPadding); // "Sans 9": a 15-pixel line
    EXPECT_EQ(position.y, 10);
    EXPECT_EQ(position.cx, 300);
    EXPECT_EQ(area.top, 10 + position.cy);

    // A hidden header takes no height, so the area must keep its top at 0.
    SetWindowLongW(header, GWL_STYLE, GetWindowLongW(header, GWL_STYLE) | static_cast<LONG>(HDS_HIDDEN));
    RECT hidden{0, 0, 300, 200};
    layout = HDLAYOUT{&hidden, &position};
    SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(position.cy, 0);
    EXPECT_EQ(hidden.top, 0);
}

// item is the expected return value of the hit test, with -1 for no item; every case uses y 10.
struct HitCase {
    const char* name;
    int x;
    int item;
    UINT flags;
};

TEST_F(HeaderControl, HitTestsTellItemsFromDividers)
{
    insert(0, u"a", 100);
    insert(1, u"b", 0); // narrowed to nothing: its divider still lets it grow again
    insert(2, u"c", 100);
    // The items span 0 to 100, 100 to 100 and 100 to 200. At 98 the dividers of a and b coincide
    // and the later, zero-wide b wins. x 2 has no divider to its left, and 203 still counts as c's
    // divider although it lies past c's edge.
    const HitCase cases[] = {
        {"inside a", 50, 0, HHT_ONHEADER},
        {"near a's left edge", 2, 0, HHT_ONHEADER},
        {"on the divider at 100", 98, 1, HHT_ONDIVIDER},
        {"inside c", 150, 2, HHT_ONHEADER},
        {"c's divider", 203, 2, HHT_ONDIVIDER},
        {"past the items", 300, -1, HHT_NOWHERE},
        {"right of the control", 520, -1, HHT_TORIGHT},
    };
    for (const HitCase& c : cases) {
        HDHITTESTINFO hit{};
        hit.pt = POINT{c.x, 10};
        EXPECT_EQ(SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item) << c.name;
        EXPECT_EQ(hit.flags, c.flags) << c.name;
    }
    RECT rect{};
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.right, 200);
}

TEST_F(HeaderControl, AClickOnAnItemNotifiesItButAPressThatLeavesDoesNot)
{
    insert(0, u"a", 100);
    insert(1, u"b", 100);
    host.click(header, POINT{150, 10});
    host.runUntilIdle();
    EXPECT_EQ(notes, (std::vector<std::string>{note(HDN_ITEMCLICKW, 1), released()}));
    ASSERT_EQ(parent.count(static_cast<int>(HDN_ITEMCLICKW)), 1);
    auto click = parent.last<NMHEADERW>(static_cast<int>(HDN_ITEMCLICKW));
    EXPECT_EQ(click.iItem, 1);
    EXPECT_EQ(click.iButton, 0);
    EXPECT_EQ(click.hdr.hwndFrom, header);
    EXPECT_EQ(click.hdr.idFrom, 3u);

    // Pressed on item 0 and released on item 1, so the count stays at the one click made above.
    host.drag(header, POINT{50, 10}, POINT{150, 10});
    host.runUntilIdle();
    EXPECT_EQ(parent.count(static_cast<int>(HDN_ITEMCLICKW)), 1);
}

TEST_F(HeaderControl, DraggingADividerTracksAndResizes)
{
    insert(0, u"a", 100);
    insert(1, u"b", 100);
    // The last argument splits the move in two, by way of x 120. Item 0 starts at x 0, so each
    // pointer position equals the width told for it.
    host.drag(header, POINT{100, 10}, POINT{140, 10}, platform::MouseButton::left, 2);
    host.runUntilIdle();
    EXPECT_EQ(width(0), 140);
    // Told from the start position, and ended by the release of the capture.
    const std::vector<std::string> expected{note(HDN_BEGINTRACKW, 0, 100), note(HDN_TRACKW, 0, 100),
                                            note(HDN_TRACKW, 0, 120),      note(HDN_TRACKW, 0, 140),
                                            note(HDN_ENDTRACKW, 0, 140),   note(HDN_ITEMCHANGINGW, 0, 140),
                                            note(HDN_ITEMCHANGEDW, 0, 140), released()};
    // The item changes once, after the end of tracking: without HDS_FULLDRAG the tracked widths
    // are only announced.
    EXPECT_EQ(notes, expected);

    // A parent that refuses the drag keeps the width.
    notes.clear();
    refuseTrack = TRUE;
    host.drag(header, POINT{140, 10}, POINT{60, 10});
    host.runUntilIdle();
    EXPECT_EQ(width(0), 140);
    // Neither tracking nor a released capture follows a refusal.
    EXPECT_EQ(notes, std::vector<std::string>{note(HDN_BEGINTRACKW, 0, 140)});

    // Widths never go below 0.
    refuseTrack = FALSE;
    host.advanceClock(1000); // not a double click with the press before
    // Moving the divider by -140 from a width of 140 gives 0, the lower limit.
    host.drag(header, POINT{140, 10}, POINT{0, 10});
    host.runUntilIdle();
    EXPECT_EQ(width(0), 0);

    notes.clear();
    host.advanceClock(1000);
    // Item 0 is now zero wide, so item 1 runs from 0 to 100 and this is its divider.
    host.doubleClick(header, POINT{100, 10});
    host.runUntilIdle();
    ASSERT_FALSE(notes.empty());
    // Just the last line is compared, since the presses that make up the double click may leave
    // lines of their own before it.
    EXPECT_EQ(notes.back(), note(HDN_DIVIDERDBLCLICKW, 1));
}

TEST_F(HeaderControl, WithFullDragTheWidthFollowsThePointer)
{
    SetWindowLongW(header, GWL_STYLE, GetWindowLongW(header, GWL_STYLE) | static_cast<LONG>(HDS_FULLDRAG));
    insert(0, u"a", 100);
    // Press and release are separate calls here so that the width can be read while the button is
    // still down.
    host.pressButton(host.toScreen(header, POINT{100, 10}));
    host.moveMouse(header, POINT{130, 10});
    host.runUntilIdle();
    EXPECT_EQ(width(0), 130);
    host.releaseButton(host.toScreen(header, POINT{130, 10}));
    host.runUntilIdle();
    EXPECT_EQ(width(0), 130);
}

// A red image lies right of the text, inside the item; changing the image redraws it.
TEST_F(HeaderControl, TheImageIsDrawnRightOfTheText)
{
    // Two 8 by 8 images, cut from one 16 by 8 strip: index 0 is red and index 1 blue.
    HIMAGELIST images = ImageList_Create(8, 8, ILC_COLOR32, 2, 0);
    std::vector<DWORD> pixels(16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[static_cast<size_t>(y * 16 + x)] = x < 8 ? 0xFFFF0000 : 0xFF0000FF; // red, then blue
    HBITMAP strip = CreateBitmap(16, 8, 1, 32, pixels.data());
    ASSERT_EQ(ImageList_Add(images, strip, nullptr), 0);
    // The image list keeps its own copy of the pixels, so the strip can go at once.
    DeleteObject(strip);
    SendMessageW(header, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    EXPECT_EQ(SendMessageW(header, HDM_GETIMAGELIST, HDSIL_NORMAL, 0), reinterpret_cast<LRESULT>(images));

    insert(0, u"Heading", 150);
    HDITEMW item{};
    item.mask = HDI_IMAGE;
    item.iImage = 0;
    SendMessageW(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    host.runUntilIdle();

    HDC dc = GetDC(header);
    // The text must be measured in the font SetUp gave the header; a fresh DC has another one
    // selected.
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE text{};
    GetTextExtentPoint32W(dc, u"Heading", 7, &text);
    SelectObject(dc, previous);
    ReleaseDC(header, dc);

    // Gives the first and last x of a colour along one pixel row at mid-height, or -1 for both
    // when it does not occur.
    auto span = [&](COLORREF colour) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < 200; ++x)
            if (host.pixel(header, POINT{x, 12}) == colour) {
                first = first < 0 ? x : first;
                last = x;
            }
        return std::pair{first, last};
    };
    auto [redFirst, redLast] = span(RGB(0xFF, 0, 0));
    int textRight = platform::controls::headerTextMargin + text.cx;
    EXPECT_EQ(redFirst, textRight + platform::controls::headerImageGap);
    // Eight pixels wide, counting both ends.
    EXPECT_EQ(redLast, redFirst + 7);
    EXPECT_LT(redLast, 150);

    item.iImage = 1;
    SendMessageW(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    host.runUntilIdle();
    EXPECT_EQ(span(RGB(0xFF, 0, 0)).first, -1);
    // Blue starts where red did, so the new image was drawn in the same place and the old one
    // erased.
    EXPECT_EQ(span(RGB(0, 0, 0xFF)).first, redFirst);
    // The header goes first, so it does not outlive the image list it refers to.
    DestroyWindow(header);
    ImageList_Destroy(images);
}

TEST_F(HeaderControl, HotAndPressedItemsAreTinted)
{
    insert(0, u"a", 100);
    insert(1, u"b", 100);
    host.runUntilIdle();
    POINT blank{90, 12}; // right part of item 0, clear of its text
    // Taken before the mouse enters, as the reference for the two tints.
    COLORREF plain = host.pixel(header, blank);
    host.moveMouse(header, POINT{50, 10});
    host.runUntilIdle();
    COLORREF hot = host.pixel(header, blank);
    host.pressButton(host.toScreen(header, POINT{50, 10}));
    host.runUntilIdle();
    COLORREF pressed = host.pixel(header, blank);
    host.releaseButton(host.toScreen(header, POINT{50, 10}));
    host.moveMouse(header, POINT{150, 10});
    host.runUntilIdle();
    EXPECT_EQ(plain, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_NE(hot, plain);
    EXPECT_NE(pressed, plain);
    EXPECT_NE(pressed, hot);
    EXPECT_EQ(host.pixel(header, blank), plain); // hot moved on to item 1
    // The same spot within item 1, 90 pixels from its left edge, so it should show the same hot
    // colour.
    EXPECT_EQ(host.pixel(header, POINT{190, 12}), hot);
}

} // namespace
} // namespace listviewtest
