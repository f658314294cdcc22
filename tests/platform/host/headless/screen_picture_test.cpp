// The headless host's picture of the screen: top-level windows composed in z-order, a
// popup over the window it stands on, the desktop where no window is, a hidden window
// left out.
#include "host/headless/headless_host.h"
#include "windows.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// Registers a class whose background brush is the given system colour and shows one window of it.
// The default procedure erases with that brush, so the window becomes a plain coloured area
// without a paint handler. Each caller passes its own class name, because a name registered twice
// would keep the first brush.
HWND makeWindow(const WCHAR* className, int colour, DWORD style, RECT rect)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = plainProcedure;
    windowClass.hbrBackground = GetSysColorBrush(colour);
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, className, u"", style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(window, SW_SHOWNA);
    return window;
}

// The stride is in bytes and may exceed four times the width, so rows are stepped by it. The mask
// drops the top byte, which holds alpha or nothing depending on the PNG's format.
std::uint32_t pixelOf(cairo_surface_t* picture, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
}

// A COLORREF keeps red in its low byte, cairo in the third: RGB(1, 2, 3) is 0x030201 and becomes
// 0x010203.
std::uint32_t rgbOf(COLORREF colour)
{
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

TEST(HeadlessScreenPicture, ComposesTopLevelWindowsInZOrder)
{
    platform::headless::HeadlessHost host;
    HWND frame = makeWindow(u"ScreenPictureFrame", COLOR_WINDOW, WS_POPUP, RECT{10, 10, 210, 110});
    HWND popup = makeWindow(u"ScreenPicturePopup", COLOR_HIGHLIGHT, WS_POPUP, RECT{60, 60, 100, 80});
    HWND hidden = makeWindow(u"ScreenPictureHidden", COLOR_BTNTEXT, WS_POPUP, RECT{150, 20, 190, 40});
    // makeWindow has already shown this window, so hiding it also tests that a window once visible
    // leaves the picture.
    ShowWindow(hidden, SW_HIDE);
    // The two NOMOVE and NOSIZE flags make the zero position and size ignored; only the z-order
    // changes.
    SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Lets the windows paint before their picture is taken.
    host.runUntilIdle();
    const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
    std::filesystem::path path = std::filesystem::path(folder != nullptr ? folder : ".") / "headless_screen.png";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(host.saveScreenPng(RECT{0, 0, 300, 200}, path.string()));
    // An empty rectangle is refused, and the file written just before must survive, since it is
    // read below.
    EXPECT_FALSE(host.saveScreenPng(RECT{0, 0, 0, 0}, path.string()));

    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture), 300);
    // The picture starts at screen point (0, 0), so screen and picture coordinates agree. (70, 70)
    // lies in both frame and popup, (160, 30) in both frame and hidden window, and (5, 5) and
    // (250, 150) in none of them.
    EXPECT_EQ(pixelOf(picture, 20, 20), rgbOf(GetSysColor(COLOR_WINDOW)));    // the frame
    EXPECT_EQ(pixelOf(picture, 70, 70), rgbOf(GetSysColor(COLOR_HIGHLIGHT))); // the popup over it
    EXPECT_EQ(pixelOf(picture, 160, 30), rgbOf(GetSysColor(COLOR_WINDOW)));   // not the hidden one
    EXPECT_EQ(pixelOf(picture, 250, 150), pixelOf(picture, 5, 5));           // the desktop
    EXPECT_NE(pixelOf(picture, 250, 150), rgbOf(GetSysColor(COLOR_WINDOW)));
    cairo_surface_destroy(picture);
    DestroyWindow(frame);
}

} // namespace
