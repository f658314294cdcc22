// Pixels of an open popup menu, checked inside the rectangles GetMenuItemRect gives:
// check and radio marks in the gutter, a grayed item's grey text, an item image, the
// shortcut column after \t, the highlight, and owner-drawn items measured and drawn by
// their owner. A failing test leaves the popup's picture in the test output folder.
#include "popup_menu_fixture.h"

#include <cstdlib>
#include <filesystem>

using namespace menutest;
using platform::headless::HeadlessHost;

namespace {

// Measured by the weakest channel: white is 0, black 255, and pure red also 255. Strong colours
// thus count as ink, while pale greys stay low.
int darkness(COLORREF colour) { return 255 - std::min({GetRValue(colour), GetGValue(colour), GetBValue(colour)}); }

class MenuPaintTest : public PopupMenuTest {
protected:
    // Runs `look` with the popup open (its window and the item rectangles in its client
    // coordinates at hand), then closes the menu.
    void withPopupOpen(const std::function<void(HWND popup)>& look, const std::string& picture)
    {
        // The step runs inside the track call below, so the captured references are still alive.
        // The picture is saved after the checks and before Escape, while the popup still has its
        // content.
        step([&, picture](HeadlessHost& h) {
            std::vector<HWND> popups = popupWindows();
            ASSERT_FALSE(popups.empty());
            look(popups.front());
            // True for a failure anywhere earlier in the test, not only for one in look.
            if (testing::Test::HasFailure()) {
                const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
                h.savePng(popups.front(), std::string(folder != nullptr ? folder : ".") + "/" + picture + ".png");
            }
            h.pressKey(VK_ESCAPE);
        });
        track(TPM_RETURNCMD);
    }

    // GetMenuItemRect gives screen coordinates, while pixels are read relative to the popup.
    // Subtracting the window's origin converts one to the other. Valid only while the popup is
    // open.
    RECT clientRectOf(HWND popup, UINT position)
    {
        RECT item{0, 0, 0, 0};
        RECT window{0, 0, 0, 0};
        EXPECT_TRUE(GetMenuItemRect(nullptr, menu, position, &item));
        GetWindowRect(popup, &window);
        OffsetRect(&item, -window.left, -window.top);
        return item;
    }

    // How many pixels of `rect` are at least this dark.
    int darkPixels(HWND popup, const RECT& rect, int atLeast)
    {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (darkness(host.pixel(popup, POINT{x, y})) >= atLeast)
                    ++count;
        return count;
    }

    // The gutter takes the first 28 columns of a row; the label starts after it.
    static RECT gutterOf(const RECT& item) { return RECT{item.left, item.top, item.left + 28, item.bottom}; }
    static RECT textPartOf(const RECT& item) { return RECT{item.left + 28, item.top, item.right, item.bottom}; }

    // The first and last inked columns of the right-hand part of a row (after a gap of
    // blank columns, so the label is left out).
    std::pair<int, int> shortcutInk(HWND popup, const RECT& item)
    {
        // The scan runs from right to left. The first inked column becomes the right end, and each
        // later one moves the left end. More than 12 blank columns in a row end the scan, so gaps
        // between the shortcut's letters are bridged but the label isn't reached. Both ends stay
        // -1 if the row has no ink.
        int right = -1;
        int left = -1;
        int blank = 0;
        for (int x = item.right - 1; x > item.left + 28; --x) {
            // A strip one pixel wide and as high as the row; one dark pixel makes the column
            // inked.
            bool inked = darkPixels(popup, RECT{x, item.top, x + 1, item.bottom}, 120) > 0;
            if (inked) {
                if (right < 0)
                    right = x;
                left = x;
                blank = 0;
            } else if (right >= 0 && ++blank > 12) {
                break;
            }
        }
        return {left, right};
    }
};

TEST_F(MenuPaintTest, ACheckedItemShowsACheckMarkInTheGutter)
{
    CheckMenuItem(menu, idNew, MF_CHECKED);
    withPopupOpen([&](HWND popup) {
        EXPECT_GT(darkPixels(popup, gutterOf(clientRectOf(popup, 0)), 200), 8);
        // The unchecked neighbour is held to a far lower threshold, so even a faint mark there
        // fails.
        EXPECT_EQ(darkPixels(popup, gutterOf(clientRectOf(popup, 1)), 60), 0);
    }, "menu_check_mark");
}

TEST_F(MenuPaintTest, ARadioCheckedItemShowsADot)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    // The mask names both type and state, because the dot needs both: the radio type picks the
    // shape and the checked state makes it appear.
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    info.fType = MFT_RADIOCHECK;
    info.fState = MFS_CHECKED;
    SetMenuItemInfoW(menu, idOpen, FALSE, &info);
    withPopupOpen([&](HWND popup) {
        RECT item = clientRectOf(popup, 1);
        // Column 14 is the middle of the 28-column gutter. The pixel 6 columns to its right must
        // be nearly blank, which tells a small dot from a filled gutter.
        POINT centre{item.left + 14, (item.top + item.bottom) / 2};
        EXPECT_GT(darkness(host.pixel(popup, centre)), 200);
        EXPECT_LT(darkness(host.pixel(popup, POINT{centre.x + 6, centre.y})), 40);
    }, "menu_radio_mark");
}

TEST_F(MenuPaintTest, AGrayedItemIsDrawnInGreyText)
{
    withPopupOpen([&](HWND popup) {
        // The two limits enclose the grey: some pixels reach a darkness of 80 and none reaches
        // 160, while the enabled row has pixels of 200 or more.
        RECT grayed = textPartOf(clientRectOf(popup, 6));
        RECT enabled = textPartOf(clientRectOf(popup, 5));
        EXPECT_GT(darkPixels(popup, grayed, 80), 10);    // the text is there
        EXPECT_EQ(darkPixels(popup, grayed, 160), 0);    // but never darker than grey
        EXPECT_GT(darkPixels(popup, enabled, 200), 10);  // where an enabled item is black
    }, "menu_grayed_item");
}

TEST_F(MenuPaintTest, AnItemImageIsDrawnInTheGutter)
{
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP image = CreateBitmap(16, 15, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(screen, image);
    RECT all{0, 0, 16, 15};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(screen, &all, red);
    // A bitmap can be selected into only one device context at a time, so it is released here
    // before the menu draws it.
    SelectObject(screen, previous);
    DeleteObject(red);
    DeleteDC(screen);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    info.hbmpItem = image;
    SetMenuItemInfoW(menu, idNew, FALSE, &info);
    withPopupOpen([&](HWND popup) {
        RECT item = clientRectOf(popup, 0);
        const int centreY = (item.top + item.bottom) / 2;
        // An image 16 wide, centred in 28 columns, starts at column 6; 15 rows centred on centreY
        // start 7 above it. The second check therefore reads the image's top left pixel.
        EXPECT_EQ(host.pixel(popup, POINT{item.left + 14, centreY}), RGB(255, 0, 0));
        EXPECT_EQ(host.pixel(popup, POINT{item.left + 6, centreY - 7}), RGB(255, 0, 0));
        EXPECT_NE(host.pixel(popup, POINT{item.left + 14, item.top}), RGB(255, 0, 0)); // 15 high, centred
        EXPECT_GT(darkPixels(popup, textPartOf(item), 200), 10); // the label still shows
    }, "menu_item_image");
    // The menu item refers to the bitmap, so it is deleted only after the popup has closed.
    DeleteObject(image);
}

TEST_F(MenuPaintTest, AnItemImageWithAlphaLetsTheGroundAndTheHighlightThrough)
{
    // A 16x15 DIB section: the left half opaque red, the right half transparent.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    // A negative height makes the rows run from top to bottom, so row 0 in memory is the top row.
    info.bmiHeader.biHeight = -15;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(image, nullptr);
    auto* pixels = static_cast<DWORD*>(bits);
    // The top byte is alpha: 0xFFFF0000 is opaque red, and the zero pixels are fully transparent.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = x < 8 ? 0xFFFF0000u : 0x00000000u;
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = image;
    SetMenuItemInfoW(menu, idNew, FALSE, &item);
    SetMenuItemInfoW(menu, idOpen, FALSE, &item);
    key(VK_DOWN); // New highlighted, Open not
    withPopupOpen([&](HWND popup) {
        RECT hot = clientRectOf(popup, 0);
        RECT cold = clientRectOf(popup, 1);
        const int hotY = (hot.top + hot.bottom) / 2;
        const int coldY = (cold.top + cold.bottom) / 2;
        // The image starts at column 6, so column 9 lies in its red half and column 19 in its
        // transparent half. The latter must show the highlight in the first row and the plain menu
        // colour in the second.
        EXPECT_EQ(host.pixel(popup, POINT{hot.left + 9, hotY}), RGB(255, 0, 0));
        EXPECT_EQ(host.pixel(popup, POINT{hot.left + 19, hotY}), RGB(145, 201, 247));
        EXPECT_EQ(host.pixel(popup, POINT{cold.left + 9, coldY}), RGB(255, 0, 0));
        EXPECT_EQ(host.pixel(popup, POINT{cold.left + 19, coldY}), GetSysColor(COLOR_MENU));
    }, "menu_item_image_alpha");
    DeleteObject(image);
}

TEST_F(MenuPaintTest, ShortcutsAfterTheTabShareOneRightAlignedColumn)
{
    // The new rows stand at positions 7 and 8. Their labels differ in length but their shortcuts
    // are the same, so the ink must cover the same columns in both.
    AppendMenuW(menu, MF_STRING, 41, u"A\tCtrl+X");
    AppendMenuW(menu, MF_STRING, 42, u"A much longer label\tCtrl+X");
    withPopupOpen([&](HWND popup) {
        std::pair<int, int> shortRow = shortcutInk(popup, clientRectOf(popup, 7));
        std::pair<int, int> longRow = shortcutInk(popup, clientRectOf(popup, 8));
        // Guards the comparison below: two rows without ink would both give -1 and compare equal.
        ASSERT_GT(shortRow.first, 0);
        EXPECT_EQ(shortRow, longRow);
        // and the column is right of the longest label
        RECT longItem = clientRectOf(popup, 8);
        int labelInk = 0;
        // Adds 1 for each inked column, not for each pixel. Stopping 12 columns before the
        // shortcut keeps its own ink out of the count.
        for (int x = longItem.left + 28; x < longRow.first - 12; ++x)
            labelInk += darkPixels(popup, RECT{x, longItem.top, x + 1, longItem.bottom}, 120) > 0;
        EXPECT_GT(labelInk, 60);
    }, "menu_shortcut_column");
}

TEST_F(MenuPaintTest, TheHighlightedItemIsFilledAndASubmenuItemShowsAnArrow)
{
    key(VK_DOWN);
    withPopupOpen([&](HWND popup) {
        RECT hot = clientRectOf(popup, 0);
        // The corner pixel holds neither text nor image, so it shows the row's ground.
        EXPECT_EQ(host.pixel(popup, POINT{hot.left + 1, hot.top + 1}), RGB(145, 201, 247));
        RECT cold = clientRectOf(popup, 1);
        EXPECT_EQ(host.pixel(popup, POINT{cold.left + 1, cold.top + 1}), GetSysColor(COLOR_MENU));
        RECT submenuItem = clientRectOf(popup, 3);
        RECT arrow{submenuItem.right - 20, submenuItem.top, submenuItem.right, submenuItem.bottom};
        EXPECT_GT(darkPixels(popup, arrow, 200), 8);
        // An ordinary row has nothing in the 20 columns where the submenu row has its arrow.
        EXPECT_EQ(darkPixels(popup, RECT{cold.right - 20, cold.top, cold.right, cold.bottom}, 200), 0);
    }, "menu_highlight");
}

TEST_F(MenuPaintTest, MnemonicsAreUnderlinedOnceTheKeyboardIsUsed)
{
    // An owner whose keyboard cues are hidden (opened by the mouse): no underline until
    // a key is pressed in the menu.
    answer = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_QUERYUISTATE)
            return UISF_HIDEACCEL | UISF_HIDEFOCUS;
        return std::nullopt;
    };
    int hidden = 0;
    int shown = 0;
    // This step and the one queued by withPopupOpen run in the same tracking call: the first
    // counts before a key is used, the second after the Left key has turned the cues on.
    step([&](HeadlessHost& h) {
        HWND popup = popupWindows().front();
        hidden = darkPixels(popup, textPartOf(clientRectOf(popup, 5)), 200);
        h.pressKey(VK_LEFT); // does nothing at the first level but show the cues
    });
    withPopupOpen([&](HWND popup) {
        shown = darkPixels(popup, textPartOf(clientRectOf(popup, 5)), 200);
    }, "menu_mnemonic_underline");
    EXPECT_GT(hidden, 10);
    EXPECT_GE(shown, hidden + 4); // the underline under the x of Exit
}

TEST_F(MenuPaintTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner)
{
    // For an owner-drawn item the text argument is a value for the owner. The 7 must come back as
    // itemData in both messages.
    AppendMenuW(menu, MF_OWNERDRAW, 50, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(7)));
    DRAWITEMSTRUCT drawn{};
    answer = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (measure->CtlType == ODT_MENU && measure->itemData == 7) {
                measure->itemWidth = 300;
                measure->itemHeight = 30;
            }
            return TRUE;
        }
        if (message == WM_DRAWITEM) {
            // Copied because the structure is only valid during the message. The plain values are
            // checked after the menu has closed; the device context is used only here.
            drawn = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
            FillRect(drawn.hDC, &drawn.rcItem, green);
            DeleteObject(green);
            return TRUE;
        }
        return std::nullopt;
    };
    withPopupOpen([&](HWND popup) {
        RECT item = clientRectOf(popup, 7);
        EXPECT_EQ(item.bottom - item.top, 30);
        // At least 300, because the menu may add space of its own to the width the owner asked
        // for.
        EXPECT_GE(item.right - item.left, 300);
        EXPECT_EQ(host.pixel(popup, POINT{(item.left + item.right) / 2, item.top + 15}), RGB(0, 160, 0));
    }, "menu_owner_drawn");
    EXPECT_EQ(drawn.CtlType, ODT_MENU);
    EXPECT_EQ(drawn.itemID, 50u);
    EXPECT_EQ(drawn.itemData, 7u);
    // For menus this field holds the menu handle, not a window.
    EXPECT_EQ(drawn.hwndItem, reinterpret_cast<HWND>(menu));
}

TEST_F(MenuPaintTest, HugeOwnerDrawnMeasurementsAreClamped)
{
    AppendMenuW(menu, MF_OWNERDRAW, 50, nullptr);
    answer = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_MEASUREITEM)
            return std::nullopt;
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // As a signed int this would be -1, and adding anything to the height below would
        // overflow. The menu has to limit both before it computes the popup's size.
        measure->itemWidth = 0xFFFFFFFFu;
        measure->itemHeight = 0x7FFFFFFFu;
        return TRUE;
    };
    withPopupOpen([&](HWND popup) {
        RECT window;
        GetWindowRect(popup, &window);
        // The whole window is measured, so the limit covers the other rows and the border along
        // with the huge item.
        EXPECT_LE(window.right - window.left, 4096 + 256);
        EXPECT_LE(window.bottom - window.top, 4096 + 256);
    }, "menu_huge_owner_drawn");
}

} // namespace
