// Menu 128's File popup as the user sees it: opened with TrackPopupMenuEx on the
// headless host, with the toolbar's images beside the items whose commands are
// buttons of toolbar 128 (as the command bar gives them), and saved as
// menu_128_file_popup.png in the test output folder. Checks the popup's rows: ten
// items, two of them separators, each image where its command is.
#include "host/headless/headless_host.h"
#include "res/program_resources.h"
#include "res/resource_ids.h"

#include <commctrl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::headless::HeadlessHost;

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// One opaque 16x15 picture per toolbar image, on the menu's ground where the mask is.
std::vector<HBITMAP> toolbarImages(HINSTANCE module, int count)
{
    HBITMAP strip = LoadBitmapW(module, MAKEINTRESOURCEW(resourceIds::mainFrame));
    HIMAGELIST list = ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, count, 0);
    ImageList_AddMasked(list, strip, RGB(192, 192, 192));
    std::vector<HBITMAP> images;
    HDC dc = CreateCompatibleDC(nullptr);
    for (int i = 0; i < count; ++i) {
        HBITMAP image = CreateBitmap(16, 15, 1, 32, nullptr);
        HGDIOBJ previous = SelectObject(dc, image);
        RECT all{0, 0, 16, 15};
        FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
        ImageList_Draw(list, i, dc, 0, 0, ILD_TRANSPARENT);
        SelectObject(dc, previous);
        images.push_back(image);
    }
    DeleteDC(dc);
    ImageList_Destroy(list);
    DeleteObject(strip);
    return images;
}

TEST(Menu128, TheFilePopupShowsItsItemsWithTheToolbarImages)
{
    HeadlessHost host;
    HINSTANCE module = GetModuleHandleW(nullptr);
    registerProgramResources(module);
    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof(frameClass);
    frameClass.lpfnWndProc = frameProcedure;
    frameClass.lpszClassName = u"QbMenu128Frame";
    RegisterClassExW(&frameClass);
    HWND frame = CreateWindowExW(0, u"QbMenu128Frame", u"quorbelix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                                 400, nullptr, nullptr, module, nullptr);
    HMENU bar = LoadMenuW(module, MAKEINTRESOURCEW(resourceIds::mainFrame));
    ASSERT_NE(bar, nullptr);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 10);

    // Toolbar 128's buttons in image order: New, Open, Save, Cut, Copy, Paste, Print, About.
    const UINT buttons[] = {57600, 57601, 57603, 57635, 57634, 57637, 57607, 57664};
    std::vector<HBITMAP> images = toolbarImages(module, 8);
    for (std::size_t i = 0; i < images.size(); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_BITMAP;
        info.hbmpItem = images[i];
        SetMenuItemInfoW(bar, buttons[i], FALSE, &info); // found in whichever popup holds it
    }

    int rowsWithImage = 0;
    int separators = 0;
    host.addStep([&](HeadlessHost& h) {
        HWND popup = GetTopWindow(nullptr);
        RECT window;
        GetWindowRect(popup, &window);
        for (UINT position = 0; position < 10; ++position) {
            RECT item;
            ASSERT_TRUE(GetMenuItemRect(nullptr, file, position, &item));
            if (item.bottom - item.top < 10) {
                ++separators;
                continue;
            }
            // The gutter holds something other than the ground only where an image is.
            POINT probe{item.left - window.left + 14, (item.top + item.bottom) / 2 - window.top};
            bool pictured = false;
            for (int dx = -7; dx <= 7 && !pictured; ++dx)
                pictured = h.pixel(popup, POINT{probe.x + dx, probe.y}) != GetSysColor(COLOR_MENU);
            rowsWithImage += pictured ? 1 : 0;
        }
        const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
        EXPECT_TRUE(h.savePng(popup, std::string(folder != nullptr ? folder : ".") + "/menu_128_file_popup.png"));
        h.pressKey(VK_ESCAPE);
    });
    TrackPopupMenuEx(file, TPM_RETURNCMD, 110, 130, frame, nullptr);
    EXPECT_EQ(separators, 2);
    EXPECT_EQ(rowsWithImage, 4); // New, Open, Save, Print
    DestroyMenu(bar);
    for (HBITMAP image : images)
        DeleteObject(image);
}

} // namespace
