// AlphaBlend: a 32-bit DIB section's premultiplied alpha over the destination, the
// constant alpha, bottom-up sources, the destination rectangle as the limit, and the
// arguments it refuses.
#include "canvas.h"

#include <cstdint>

using quorbelix::test::Canvas;

namespace {

// A 32-bit DIB section of premultiplied 0xAARRGGBB pixels, top row first unless bottom-up.
struct AlphaBitmap {
    AlphaBitmap(int width, int height, std::uint32_t ground, bool bottomUp = false) : width(width), height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = bottomUp ? height : -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<std::uint32_t*>(bits);
        for (int i = 0; i < width * height; ++i)
            pixels[i] = ground;
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, handle);
    }
    ~AlphaBitmap()
    {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(handle);
    }
    // Row `y` as the picture shows it (0 at the top), whatever the row order in memory.
    void setRow(int y, std::uint32_t value, bool bottomUp = false)
    {
        int row = bottomUp ? height - 1 - y : y;
        for (int x = 0; x < width; ++x)
            pixels[row * width + x] = value;
    }

    int width;
    int height;
    HBITMAP handle = nullptr;
    std::uint32_t* pixels = nullptr;
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};

constexpr BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

TEST(AlphaBlend, TransparentPixelsLeaveTheGroundAndOpaqueOnesCoverIt)
{
    Canvas canvas(20, 10);
    canvas.fill(RGB(0, 0, 255));
    AlphaBitmap image(10, 4, 0x00000000);  // fully transparent
    image.setRow(1, 0xFFFF0000);            // opaque red
    image.setRow(2, 0x80800000);            // half red, premultiplied
    ASSERT_TRUE(AlphaBlend(canvas.dc, 5, 3, 10, 4, image.dc, 0, 0, 10, 4, perPixel));
    EXPECT_EQ(canvas.at(7, 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.at(7, 4), RGB(255, 0, 0));
    COLORREF half = canvas.at(7, 5);
    EXPECT_NEAR(GetRValue(half), 128, 1);
    EXPECT_NEAR(GetBValue(half), 127, 1);
    EXPECT_EQ(canvas.at(4, 4), RGB(0, 0, 255)); // outside the destination rectangle
    EXPECT_EQ(canvas.at(15, 4), RGB(0, 0, 255));
}

TEST(AlphaBlend, ConstantAlphaAloneIgnoresThePixelsAlpha)
{
    Canvas canvas(10, 10);
    canvas.fill(RGB(0, 0, 0));
    AlphaBitmap image(4, 4, 0x00FFFFFF); // white with a zero top byte
    ASSERT_TRUE(AlphaBlend(canvas.dc, 0, 0, 4, 4, image.dc, 0, 0, 4, 4, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0}));
    EXPECT_NEAR(GetRValue(canvas.at(1, 1)), 128, 1);
    EXPECT_EQ(canvas.at(5, 5), RGB(0, 0, 0));
}

TEST(AlphaBlend, ABottomUpSourceIsDrawnUpright)
{
    Canvas canvas(10, 10);
    canvas.fill(RGB(255, 255, 255));
    AlphaBitmap image(4, 4, 0x00000000, true);
    image.setRow(0, 0xFF00FF00, true); // the top row of the picture
    ASSERT_TRUE(AlphaBlend(canvas.dc, 0, 0, 4, 4, image.dc, 0, 0, 4, 4, perPixel));
    EXPECT_EQ(canvas.at(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.at(1, 3), RGB(255, 255, 255));
}

TEST(AlphaBlend, RefusesWhatItCannotDo)
{
    Canvas canvas(10, 10);
    AlphaBitmap image(4, 4, 0xFF000000);
    EXPECT_FALSE(AlphaBlend(canvas.dc, 0, 0, -4, 4, image.dc, 0, 0, 4, 4, perPixel));
    EXPECT_FALSE(AlphaBlend(canvas.dc, 0, 0, 4, 4, image.dc, 0, 0, 0, 4, perPixel));
    EXPECT_FALSE(AlphaBlend(canvas.dc, 0, 0, 4, 4, image.dc, 0, 0, 4, 4, BLENDFUNCTION{1, 0, 255, AC_SRC_ALPHA}));
    EXPECT_FALSE(AlphaBlend(canvas.dc, 0, 0, 4, 4, reinterpret_cast<HDC>(0x1234), 0, 0, 4, 4, perPixel));
    EXPECT_FALSE(AlphaBlend(nullptr, 0, 0, 4, 4, image.dc, 0, 0, 4, 4, perPixel));
}

} // namespace
