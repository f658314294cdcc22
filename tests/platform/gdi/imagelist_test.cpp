// Image lists: masks from a colour or a mask bitmap, drawing with and without the
// transparent ground, the top rows of a taller bitmap, alpha images, stale handles.
#include "canvas.h"

#include "commctrl.h"

using quorbelix::test::Canvas;

namespace {

// Checks image lists by adding small hand-made bitmaps to them, drawing images onto a coloured
// canvas and reading the pixels back. TestBitmap supplies the source pixels through direct memory
// access, and the SortMarks fixture pairs one such strip with a fresh masked list for the tests
// that share it. The fixture's list starts empty, so a test adds the strip before it draws. A red
// ground usually shows through where an image is transparent, which makes counting the pixels that
// are not red a test for stray drawing.
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF grey = RGB(192, 192, 192);

// A 32-bit DIB section whose pixels the test sets directly (0xAARRGGBB, top row first).
class TestBitmap {
public:
    TestBitmap(int width, int height, std::uint32_t ground) : width(width)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first in memory, which set() relies on when it
        // computes y * width + x.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<std::uint32_t*>(bits);
        for (int i = 0; i < width * height; ++i)
            pixels[i] = ground;
    }
    // The pixel memory belongs to the DIB section and goes with the handle, so nothing else is
    // freed.
    ~TestBitmap() { DeleteObject(handle); }
    void set(int x, int y, std::uint32_t value) { pixels[y * width + x] = value; }
    void fillRect(int left, int top, int right, int bottom, std::uint32_t value)
    {
        // Right and bottom are exclusive, as in a RECT: (1, 1, 4, 4) sets nine pixels.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                set(x, y, value);
    }

    HBITMAP handle = nullptr;

private:
    int width;
    std::uint32_t* pixels = nullptr;
};

// The sort marks' layout: three 8x9 images on white; the ninth row is not used.
class SortMarks : public ::testing::Test {
protected:
    SortMarks() : bitmap(24, 9, 0x00FFFFFF)
    {
        bitmap.fillRect(1, 1, 4, 4, 0x00000000);  // image 0: a black square
        bitmap.fillRect(9, 2, 15, 3, 0x00C0C0C0); // image 1: a grey bar
        bitmap.fillRect(0, 8, 24, 9, 0x00000000); // the unused ninth row
        // The images are 8 high while the strip is 9, so the ninth row has to be dropped when the
        // strip is added.
        list = ImageList_Create(8, 8, ILC_MASK, 3, 0);
    }
    ~SortMarks() override { ImageList_Destroy(list); }

    TestBitmap bitmap;
    HIMAGELIST list = nullptr;
};

TEST_F(SortMarks, AddMaskedMakesTheMaskColourTransparentAndKeepsThePictures)
{
    // The result is the index of the first image added; a strip 24 wide gives 24 / 8 = 3 images.
    ASSERT_EQ(ImageList_AddMasked(list, bitmap.handle, white), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &width, &height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 8);

    Canvas canvas(40, 20);
    canvas.fill(red);
    // No background colour has been set on the list, so both styles must give the same picture.
    for (UINT style : {ILD_NORMAL, ILD_TRANSPARENT}) {
        SCOPED_TRACE(style);
        canvas.fill(red);
        ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc, 4, 6, style));
        ASSERT_TRUE(ImageList_Draw(list, 1, canvas.dc, 20, 6, style));
        // The square's corner (1, 1) lands at (4 + 1, 6 + 1) = (5, 7).
        EXPECT_TRUE(canvas.allDevicePixels(RECT{5, 7, 8, 10}, black)) << "the picture of image 0";
        // The bar starts at column 9 of the strip, which is column 1 of image 1, so it lands at 20
        // + 1 = 21 and row 6 + 2 = 8.
        EXPECT_TRUE(canvas.allDevicePixels(RECT{21, 8, 27, 9}, grey)) << "the picture of image 1";
        // Nine pixels for the 3x3 square and six for the 6x1 bar.
        EXPECT_EQ(canvas.count(RECT{0, 0, 40, 20}, [](COLORREF c) { return c != red; }), 9 + 6)
            << "the white ground and the ninth row leave the red ground alone";
    }
}

TEST_F(SortMarks, BackgroundColourFillsTheMaskUnlessDrawnTransparent)
{
    ImageList_AddMasked(list, bitmap.handle, white);
    // The call returns the previous colour, and a new list has none.
    EXPECT_EQ(ImageList_SetBkColor(list, RGB(0, 0, 255)), CLR_NONE);
    Canvas canvas(20, 10);
    canvas.fill(red);
    // Image 2 is white in its eight used rows, so it is masked out entirely: a normal draw shows
    // only the background colour, a transparent one leaves the canvas as it was.
    ImageList_Draw(list, 2, canvas.dc, 0, 0, ILD_NORMAL);
    EXPECT_TRUE(canvas.allDevicePixels(RECT{0, 0, 8, 8}, RGB(0, 0, 255)));
    ImageList_Draw(list, 2, canvas.dc, 10, 0, ILD_TRANSPARENT);
    EXPECT_TRUE(canvas.allDevicePixels(RECT{10, 0, 18, 8}, red));
    // ILD_MASK draws the mask itself instead of the picture. Canvas (12, 2) is image pixel (2, 2),
    // inside the square; (10, 0) is the image's white corner.
    ImageList_Draw(list, 0, canvas.dc, 10, 0, ILD_MASK);
    EXPECT_EQ(canvas.at(12, 2), black) << "the mask is black under the picture";
    EXPECT_EQ(canvas.at(10, 0), white) << "and white where the image is transparent";
}

TEST_F(SortMarks, AddWithAMaskBitmapUsesItsWhitePixels)
{
    HBITMAP mask = CreateBitmap(24, 9, 1, 1, nullptr); // all black: everything visible
    HDC maskDC = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(maskDC, mask);
    // Only this 2x2 corner becomes transparent. It lies over white pixels and over the square's
    // pixel (1, 1), so position in the mask decides, not the picture's colour.
    RECT corner{0, 0, 2, 2};
    FillRect(maskDC, &corner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(maskDC, old);
    DeleteDC(maskDC);
    ASSERT_EQ(ImageList_Add(list, bitmap.handle, mask), 0);
    // The drawing below still expects the mask to work after this deletion, so the list must not
    // depend on the caller's bitmap.
    DeleteObject(mask);
    Canvas canvas(8, 8);
    canvas.fill(red);
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.at(0, 0), red) << "white in the mask: transparent";
    EXPECT_EQ(canvas.at(2, 0), white) << "black in the mask: the image's own white";
    EXPECT_EQ(canvas.at(2, 2), black);
}

TEST(ImageLists, ListsWithoutMaskDrawOpaque)
{
    TestBitmap bitmap(16, 16, 0x00FFFFFF);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    // The list was created without ILC_MASK, so the mask colour has no effect and the white image
    // stays opaque even under ILD_TRANSPARENT.
    ASSERT_EQ(ImageList_AddMasked(list, bitmap.handle, white), 0);
    Canvas canvas(16, 16);
    canvas.fill(red);
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_TRUE(canvas.allDevicePixels(RECT{0, 0, 16, 16}, white));
    ImageList_Destroy(list);
}

TEST(ImageLists, AlphaOfThirtyTwoBitImagesMasksThem)
{
    TestBitmap bitmap(4, 4, 0x00000000);   // alpha 0 everywhere but one pixel
    bitmap.set(1, 1, 0xFF00FF00);           // opaque green
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32, 1, 1);
    ImageList_Add(list, bitmap.handle, nullptr);
    Canvas canvas(4, 4);
    canvas.fill(red);
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.at(1, 1), RGB(0, 255, 0));
    // One of the sixteen pixels is opaque; the other fifteen have alpha 0 and keep the ground.
    EXPECT_EQ(canvas.count(RECT{0, 0, 4, 4}, [](COLORREF c) { return c == red; }), 15);
    ImageList_Destroy(list);
}

TEST(ImageLists, DrawingClipsToTheDcAndScales)
{
    TestBitmap bitmap(4, 4, 0x00000000);
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 1, 0);
    // No pixel of the black bitmap matches the white mask colour, so the whole image is visible.
    ImageList_AddMasked(list, bitmap.handle, white);
    Canvas canvas(10, 10, 2, POINT{0, 0}, {RECT{0, 0, 5, 10}});
    canvas.fill(white);
    ImageList_Draw(list, 0, canvas.dc, 3, 3, ILD_NORMAL);
    // The image covers columns 3 to 6 and the clip ends before column 5, so the left half is drawn
    // and the right half is not. At scale 2 both checks read four device pixels per logical one.
    EXPECT_TRUE(canvas.allDevicePixels(RECT{3, 3, 5, 7}, black));
    EXPECT_TRUE(canvas.allDevicePixels(RECT{5, 3, 7, 7}, white)) << "outside the DC's clip";
    ImageList_Destroy(list);
}

TEST(ImageLists, StaleListsAndBadIndexesFail)
{
    TestBitmap bitmap(16, 8, 0x00FFFFFF);
    HIMAGELIST list = ImageList_Create(8, 8, ILC_MASK, 2, 0);
    EXPECT_EQ(ImageList_AddMasked(list, bitmap.handle, white), 0);
    // Each call adds 16 / 8 = 2 images, so the second batch starts at index 2 and the valid
    // indexes end at 3.
    EXPECT_EQ(ImageList_AddMasked(list, bitmap.handle, white), 2) << "lists grow past their initial size";
    Canvas canvas(8, 8);
    EXPECT_FALSE(ImageList_Draw(list, 4, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(list, -1, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(ImageList_Add(list, reinterpret_cast<HBITMAP>(list), nullptr), -1) << "not a bitmap";
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    ASSERT_TRUE(ImageList_Destroy(list));
    // From here on the handle is stale, and the calls must report failure in their own way: FALSE,
    // a count of 0 or an index of -1.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    int width = 0;
    int height = 0;
    EXPECT_FALSE(ImageList_GetIconSize(list, &width, &height));
    EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(ImageList_AddMasked(list, bitmap.handle, white), -1);
    EXPECT_EQ(ImageList_Create(0, 8, ILC_MASK, 1, 0), nullptr);
}

} // namespace
