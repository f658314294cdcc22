// Bitmaps and icons from resource bytes: 4- and 8-bit palette DIBs in both row
// orders, damaged files, icon-group size selection, masks, colour-mask headers read
// only as far as their bytes go, shared and standard icons and cursors.
#include "gdi/canvas.h"

#include "gdi/icons.h"
#include "resource_script.h"
#include "resources/module.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>

using quorbelix::test::Canvas;

namespace {

// The ground that icons are drawn on. No icon image in these tests uses this colour, so a green
// pixel means nothing was painted there.
constexpr COLORREF green = RGB(0, 255, 0);

// Tests pick entries by position: 7 light grey, 8 grey, 9 red, 12 blue, 15 white. Entry 10 equals
// the green ground, so an icon filled with it could not be told from an unpainted canvas.
const std::array<COLORREF, 16> standardPalette = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// Low byte first; bits above the sixteenth are dropped, so 0x0409 becomes 09 04.
void putWord(std::vector<BYTE>& out, unsigned value)
{
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

// Low word first. A negative height arrives here as its two's complement, so -9 is stored as F7 FF
// FF FF.
void putDword(std::vector<BYTE>& out, unsigned value)
{
    putWord(out, value & 0xFFFF);
    putWord(out, value >> 16);
}

// The header, colour table and rows of a palette DIB; rows of `indexes` top first.
std::vector<BYTE> paletteDib(int width, int height, int bitCount, const std::vector<COLORREF>& palette,
                             const std::vector<int>& indexes, bool bottomUp, int headerHeight = 0, unsigned used = 0)
{
    std::vector<BYTE> out;
    putDword(out, 40);
    putDword(out, static_cast<unsigned>(width));
    // The sign carries the row order: positive means bottom row first, negative top row first. An
    // icon image passes `headerHeight` instead, because its header counts the mask rows too; the
    // number of rows written below still follows `height`.
    putDword(out, static_cast<unsigned>(headerHeight != 0 ? headerHeight : (bottomUp ? height : -height)));
    putWord(out, 1);
    putWord(out, static_cast<unsigned>(bitCount));
    putDword(out, 0);
    putDword(out, 0);
    putDword(out, 0);
    putDword(out, 0);
    // This lands at byte 32, where bmpFile reads it back to find the end of the table. Zero means
    // the full table for the bit count.
    putDword(out, used);
    putDword(out, 0);
    for (COLORREF colour : palette) {
        // The file stores blue, green, red and a spare byte, while a COLORREF keeps red in its
        // lowest byte, so the channels are written one by one.
        out.push_back(GetBValue(colour));
        out.push_back(GetGValue(colour));
        out.push_back(GetRValue(colour));
        out.push_back(0);
    }
    // Rows are padded to whole groups of four bytes. Five pixels at 4 bits are 20 bits, and (20 +
    // 31) / 32 = 1 group, so 4 bytes; 48 pixels at 8 bits give 12 groups, 48 bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    for (int row = 0; row < height; ++row) {
        // `indexes` is top row first, so a bottom-up file starts with its last row: for height 3,
        // file row 0 takes y = 2.
        int y = bottomUp ? height - 1 - row : row;
        std::vector<BYTE> line(stride, 0);
        for (int x = 0; x < width; ++x) {
            int index = indexes[static_cast<std::size_t>(y * width + x)];
            // Any bit count other than 8 is packed as 4 bits: two pixels share a byte, the left
            // one in the high half, so indexes 3 and 8 make 0x38. Indexes must then stay below 16
            // or they spill into the neighbour.
            if (bitCount == 8)
                line[x] = static_cast<BYTE>(index);
            else
                line[x / 2] |= static_cast<BYTE>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// Puts a 14-byte file header before the DIB and, if asked, `gap` filler bytes between its colour
// table and its rows. The split point is worked out for a 40-byte header with no masks after it,
// as paletteDib writes.
std::vector<BYTE> bmpFile(const std::vector<BYTE>& dib, unsigned gap = 0)
{
    unsigned headerAndTable = 40;
    unsigned bitCount = dib[14] | (dib[15] << 8);
    unsigned used = dib[32] | (dib[33] << 8);
    if (bitCount <= 8)
        headerAndTable += 4 * (used != 0 ? used : (1u << bitCount));
    std::vector<BYTE> out{'B', 'M'};
    putDword(out, static_cast<unsigned>(14 + dib.size() + gap));
    putDword(out, 0);
    // The offset of the rows from the start of the file. For 4 bits, a full table and a gap of 10
    // it is 14 + 40 + 64 + 10 = 128; a reader that ignored it would take the 0xEE filler for
    // pixels.
    putDword(out, 14 + headerAndTable + gap);
    out.insert(out.end(), dib.begin(), dib.begin() + headerAndTable);
    out.insert(out.end(), gap, 0xEE);
    out.insert(out.end(), dib.begin() + headerAndTable, dib.end());
    return out;
}

// The colours of a bitmap's pixels, read through a memory DC.
std::vector<COLORREF> pixelsOf(HBITMAP bitmap, int width, int height)
{
    // The result is row by row from the top, the same order as the `indexes` given to paletteDib,
    // so the two can be compared directly.
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    std::vector<COLORREF> colours;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colours.push_back(GetPixel(memory, x, y));
    // The bitmap has to be out of the DC before the DC goes, or the caller could not delete the
    // bitmap cleanly afterwards.
    SelectObject(memory, old);
    DeleteDC(memory);
    return colours;
}

// `coloursUsed` of 0 means a full table for the bit count, and `gap` is the number of filler bytes
// before the rows. Each case needs its own id because what one test registers stays registered for
// the next.
struct BitmapCase {
    const char* name;
    WORD id;
    int bitCount;
    int width;
    int height;
    bool bottomUp;
    unsigned coloursUsed;
    unsigned gap;
};

// googletest finds this overload by argument lookup and prints the case's name on failure instead
// of its raw bytes.
void PrintTo(const BitmapCase& c, std::ostream* out) { *out << c.name; }

class PaletteBitmaps : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(PaletteBitmaps, LoadBitmapGivesEveryPixelItsPaletteColour)
{
    const BitmapCase& c = GetParam();
    std::vector<COLORREF> palette;
    std::size_t entries = c.coloursUsed != 0 ? c.coloursUsed : (1u << c.bitCount);
    // At 8 bits the entries are all different and their channels mostly are too, so a wrong index
    // or swapped channels shows up: entry 1 is (1, 254, 7).
    for (std::size_t i = 0; i < entries; ++i)
        palette.push_back(c.bitCount == 4 ? standardPalette[i] : RGB(i, 255 - i, (i * 7) & 0xFF));
    std::vector<int> indexes;
    // 5 shares no factor with 4, 16 or 256, so the sequence visits every entry before repeating,
    // given enough pixels. With 16 entries it runs 3, 8, 13, 2, and so on, which also makes a
    // flipped or shifted row visible.
    for (int i = 0; i < c.width * c.height; ++i)
        indexes.push_back(static_cast<int>((i * 5 + 3) % entries));
    // When the outer vector grows it moves the inner ones, which keep their heap buffers, so
    // pointers registered by earlier cases stay valid.
    static std::vector<std::vector<BYTE>> files; // resource bytes outlive the module
    files.push_back(bmpFile(paletteDib(c.width, c.height, c.bitCount, palette, indexes, c.bottomUp, 0, c.coloursUsed), c.gap));
    ASSERT_TRUE(platform::addBitmapFile(nullptr, c.id, 0, files.back().data(), files.back().size()));

    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(c.id));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    std::vector<COLORREF> expected;
    for (int index : indexes)
        expected.push_back(palette[static_cast<std::size_t>(index)]);
    EXPECT_EQ(pixelsOf(bitmap, c.width, c.height), expected);
    EXPECT_TRUE(DeleteObject(bitmap));
}

// Width 5 leaves half a byte and a padding byte unused in each row. The short palette has 4
// entries at 8 bits, so its rows start after 16 bytes of table and not after 1024.
INSTANTIATE_TEST_SUITE_P(Formats, PaletteBitmaps,
                         ::testing::Values(BitmapCase{"fourBitsOddWidth", 3001, 4, 5, 3, true, 0, 0},
                                           BitmapCase{"fourBitsTopDown", 3002, 4, 24, 9, false, 0, 0},
                                           BitmapCase{"eightBits", 3003, 8, 48, 16, true, 0, 0},
                                           BitmapCase{"eightBitsShortPalette", 3004, 8, 3, 2, false, 4, 0},
                                           BitmapCase{"gapBeforeRows", 3005, 4, 6, 2, true, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bitmaps, LoadImageMapsThreeDimensionalGreysAndMakesDibSections)
{
    std::vector<COLORREF> palette(standardPalette.begin(), standardPalette.end());
    std::vector<int> indexes{7, 8, 15, 0}; // light grey, grey, white, black
    static const std::vector<BYTE> file = bmpFile(paletteDib(4, 1, 4, palette, indexes, true));
    ASSERT_TRUE(platform::addBitmapFile(nullptr, 3010, 0, file.data(), file.size()));
    // LR_LOADMAP3DCOLORS replaces the two greys in the colour table with the system's face and
    // shadow colours, while white and black must come through unchanged. Width and height of 0 ask
    // for the bitmap's own size.
    auto mapped = static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(3010), IMAGE_BITMAP, 0, 0,
                                                  LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(pixelsOf(mapped, 4, 1), (std::vector<COLORREF>{GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_3DSHADOW),
                                                             RGB(255, 255, 255), RGB(0, 0, 0)}));
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION just for a DIB section; for an ordinary bitmap it would
    // return the size of a BITMAP, so the result proves the flag was honoured.
    EXPECT_EQ(GetObjectW(mapped, sizeof(section), &section), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(section.dsBm.bmWidth, 4);
    DeleteObject(mapped);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(3999)), nullptr);
    // With LR_LOADFROMFILE the name is meant as a file path, so the load fails although 3010 is a
    // registered resource.
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(3010), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

struct DamageCase {
    const char* name;
    WORD id;
    std::size_t offset; // where to damage; SIZE_MAX cuts the file short instead
    BYTE value;
    // A nonzero value cuts the file to this many bytes and leaves `offset` and `value` unused;
    // with 0 the byte at `offset` is overwritten instead.
    std::size_t keep;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedBitmaps : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBitmaps, AreRefusedWithoutReadingPastTheirBytes)
{
    const DamageCase& c = GetParam();
    std::vector<COLORREF> palette(standardPalette.begin(), standardPalette.end());
    // The undamaged file is 14 + 40 + 64 + 32 = 150 bytes, as each of its 8 rows takes 4 bytes.
    std::vector<BYTE> file = bmpFile(paletteDib(8, 8, 4, palette, std::vector<int>(64, 3), true));
    if (c.keep != 0)
        file.resize(c.keep);
    else
        file[c.offset] = c.value;
    // A heap copy of exactly the damaged size, so that a read past it is caught.
    static std::vector<std::unique_ptr<BYTE[]>> kept;
    kept.push_back(std::make_unique<BYTE[]>(file.size()));
    std::memcpy(kept.back().get(), file.data(), file.size());
    // The damage may be noticed when the file is added or when the bitmap is loaded; the test
    // accepts either, as long as no bitmap results.
    bool added = platform::addBitmapFile(nullptr, c.id, 0, kept.back().get(), file.size());
    HBITMAP bitmap = added ? LoadBitmapW(nullptr, MAKEINTRESOURCEW(c.id)) : nullptr;
    EXPECT_EQ(bitmap, nullptr);
}

// Offsets from 14 on fall in the DIB header. Writing 0x7F at 14 + 1 turns the header size 40 into
// 0x7F28 = 32552, far past the end, and `rowsCutShort` keeps 20 of the 32 row bytes.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedBitmaps,
                         ::testing::Values(DamageCase{"signature", 3020, 0, 'X', 0}, DamageCase{"rowsCutShort", 3021, 0, 0, 14 + 40 + 64 + 20},
                                           DamageCase{"tableCutShort", 3022, 0, 0, 14 + 40 + 10},
                                           DamageCase{"headerCutShort", 3023, 0, 0, 30},
                                           DamageCase{"headerSizeHuge", 3024, 14 + 1, 0x7F, 0},
                                           DamageCase{"sixteenBits", 3025, 14 + 14, 16, 0},
                                           DamageCase{"runLengthCoded", 3026, 14 + 16, 2, 0},
                                           DamageCase{"zeroWidth", 3027, 14 + 4, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- icons ------------------------------------------------------------------------------

// An .ico file of 4-bit images, each of one palette colour; `clearCorner` makes the
// top-left 4x4 pixels of an image transparent through its AND mask.
struct IconImage {
    int size;
    // An index into standardPalette, such as 9 for red or 12 for blue.
    int colourIndex;
    bool clearCorner;
};

// Builds each image body first, because the directory in front needs their sizes and offsets. A
// PNG goes last, in the one entry that has no IconImage to match.
std::vector<BYTE> icoFile(const std::vector<IconImage>& images, const std::vector<BYTE>* pngImage = nullptr)
{
    std::vector<std::vector<BYTE>> bodies;
    std::vector<COLORREF> palette(standardPalette.begin(), standardPalette.end());
    for (const IconImage& image : images) {
        std::vector<int> indexes(static_cast<std::size_t>(image.size * image.size), image.colourIndex);
        // The header states twice the height, 64 for a 32-pixel image, because it covers colour
        // rows and mask rows together. paletteDib writes just the colour rows; the loop below
        // appends the mask.
        std::vector<BYTE> body = paletteDib(image.size, image.size, 4, palette, indexes, true, image.size * 2);
        // The mask has one bit per pixel, padded to four bytes, so both 16 and 32 pixels take 4
        // bytes a row.
        std::size_t maskStride = ((static_cast<std::size_t>(image.size) + 31) / 32) * 4;
        for (int row = 0; row < image.size; ++row) {
            int y = image.size - 1 - row;
            std::vector<BYTE> line(maskStride, 0);
            // Mask rows are bottom-up like the colours, so the top four are the last written. 0xF0
            // sets the bits of the four leftmost pixels, and a set bit means transparent.
            if (image.clearCorner && y < 4)
                line[0] = 0xF0;
            body.insert(body.end(), line.begin(), line.end());
        }
        bodies.push_back(body);
    }
    if (pngImage != nullptr)
        bodies.push_back(*pngImage);
    std::vector<BYTE> out;
    putWord(out, 0);
    putWord(out, 1);
    putWord(out, static_cast<unsigned>(bodies.size()));
    // Image data starts after the 6-byte header and 16 bytes per entry. With images of 32 and 16
    // pixels the first body is at 38; it takes 40 + 64 + 512 + 128 = 744 bytes, so the second is
    // at 782.
    unsigned offset = static_cast<unsigned>(6 + 16 * bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The PNG entry is labelled 24 whatever its real size, so a PNG passed in should be 24
        // pixels square.
        int size = i < images.size() ? images[i].size : 24;
        out.push_back(static_cast<BYTE>(size));
        out.push_back(static_cast<BYTE>(size));
        out.push_back(i < images.size() ? 16 : 0);
        out.push_back(0);
        putWord(out, 1);
        putWord(out, i < images.size() ? 4 : 32);
        putDword(out, static_cast<unsigned>(bodies[i].size()));
        putDword(out, offset);
        offset += static_cast<unsigned>(bodies[i].size());
    }
    for (const std::vector<BYTE>& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Cairo hands the PNG over in pieces through a C callback. The lambda therefore captures nothing
// and reaches the vector through `closure`, appending each piece in turn.
std::vector<BYTE> bluePng(int size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 0, 0, 1);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    std::vector<BYTE> bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<BYTE>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

class IconGroup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // IconSizes inherits this setup, so it runs again for that suite and adding the same files
        // twice has to succeed. The static vectors keep the registered bytes in place between the
        // runs.
        static const std::vector<BYTE> file = icoFile({{32, 9, true}, {16, 12, false}}); // red 32, blue 16
        ASSERT_TRUE(platform::addIconFile(nullptr, 4001, 41, 0x0409, file.data(), file.size()));
        static const std::vector<BYTE> png = bluePng(24);
        static const std::vector<BYTE> withPng = icoFile({{16, 9, false}}, &png);
        ASSERT_TRUE(platform::addIconFile(nullptr, 4002, 51, 0x0409, withPng.data(), withPng.size()));
    }

    // Draws the icon at its own size on green; returns the canvas's centre colour
    // and checks the drawn size.
    static COLORREF drawnColour(HICON icon, int size)
    {
        Canvas canvas(64, 64);
        canvas.fill(green);
        // Zero width and height without DI_DEFAULTSIZE mean the icon's own size.
        EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
        // The last pixel inside must be painted and the first one beyond it, to the right and
        // below, must still be ground. This needs an icon that is opaque at those places and
        // smaller than the 64-pixel canvas.
        EXPECT_NE(canvas.at(size - 1, size - 1), green) << "drawn " << size << " pixels wide";
        EXPECT_EQ(canvas.at(size, size - 1), green);
        EXPECT_EQ(canvas.at(size - 1, size), green);
        return canvas.at(size / 2, size / 2);
    }
};

TEST_F(IconGroup, RegistersTheGroupAndOneIconPerImage)
{
    // Image ids count up from the 41 given at setup: 41 is the 32-pixel image, 42 the 16-pixel
    // one, and 43 must not exist.
    EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(4001), RT_GROUP_ICON), nullptr);
    EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(41), RT_ICON), nullptr);
    EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(42), RT_ICON), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(43), RT_ICON), nullptr);
    HRSRC group = FindResourceW(nullptr, MAKEINTRESOURCEW(4001), RT_GROUP_ICON);
    // An entry takes 14 bytes in the group resource against 16 in the file, because a 2-byte icon
    // id replaces the 4-byte offset. Two images make 34 bytes.
    EXPECT_EQ(SizeofResource(nullptr, group), 6u + 2 * 14u);
}

struct SizeCase {
    int size;
    COLORREF colour;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.size << " pixels"; }

// Takes the parameter interface alone, since TestWithParam would bring in a second Test base
// beside the one from IconGroup.
class IconSizes : public IconGroup, public ::testing::WithParamInterface<SizeCase> {};

// Exact sizes first, then the nearest larger image, then the largest smaller one.
TEST_P(IconSizes, ChoosesTheImageForTheSizeAskedFor)
{
    const SizeCase& c = GetParam();
    auto icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(4001), IMAGE_ICON, c.size, c.size, 0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(drawnColour(icon, c.size), c.colour);
    EXPECT_TRUE(DestroyIcon(icon));
}

// The group holds 16 pixels in blue and 32 in red. So 20 takes red scaled down, 8 takes blue
// scaled down, and 48, larger than both, takes red scaled up.
INSTANTIATE_TEST_SUITE_P(Sizes, IconSizes,
                         ::testing::Values(SizeCase{16, RGB(0, 0, 255)}, SizeCase{32, RGB(255, 0, 0)},
                                           SizeCase{20, RGB(255, 0, 0)}, SizeCase{8, RGB(0, 0, 255)},
                                           SizeCase{48, RGB(255, 0, 0)}));

TEST_F(IconGroup, MaskedPixelsShowTheGround)
{
    auto icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(4001), IMAGE_ICON, 32, 32, 0));
    Canvas canvas(40, 40);
    canvas.fill(green);
    DrawIconEx(canvas.dc, 4, 4, icon, 0, 0, 0, nullptr, DI_NORMAL);
    // The icon sits at (4, 4), so its cleared corner covers 4 to 8 on the canvas. The two red
    // rectangles below make up the rest of its 32 by 32 area.
    EXPECT_TRUE(canvas.allDevicePixels(RECT{4, 4, 8, 8}, green));
    EXPECT_TRUE(canvas.allDevicePixels(RECT{8, 4, 36, 36}, RGB(255, 0, 0)));
    EXPECT_TRUE(canvas.allDevicePixels(RECT{4, 8, 8, 36}, RGB(255, 0, 0)));
    DestroyIcon(icon);
}

TEST_F(IconGroup, PngImagesLoadToo)
{
    // The group also has a red 16-pixel image, so the blue result shows that the PNG was the one
    // decoded.
    auto icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(4002), IMAGE_ICON, 24, 24, 0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(drawnColour(icon, 24), RGB(0, 0, 255));
    DestroyIcon(icon);
}

TEST_F(IconGroup, SharedIconsAreOneHandleThatSurvivesDestroyIcon)
{
    HICON first = LoadIconW(nullptr, MAKEINTRESOURCEW(4001));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(4001)), first);
    // Destroying a shared icon reports success but leaves it usable, which the draw below
    // confirms.
    EXPECT_TRUE(DestroyIcon(first));
    EXPECT_EQ(drawnColour(first, 32), RGB(255, 0, 0)) << "LoadIconW gives the system size, 32";

    auto own = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(4001), IMAGE_ICON, 16, 16, 0));
    auto again = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(4001), IMAGE_ICON, 16, 16, 0));
    EXPECT_NE(own, again) << "unshared loads are new";
    DestroyIcon(again);
    ASSERT_TRUE(DestroyIcon(own));
    // No icon is loaded between the two calls, so the handle value cannot have been reused, and
    // the second destroy, the draw and the surface lookup must all fail.
    EXPECT_FALSE(DestroyIcon(own));
    Canvas canvas(4, 4);
    EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, own, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(platform::gdi::iconSurface(own), nullptr);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(4999)), nullptr);
}

TEST(IconFiles, DamagedDirectoriesAreRefused)
{
    static const std::vector<BYTE> good = icoFile({{16, 9, false}});
    struct Damage {
        std::size_t offset;
        BYTE value;
    };
    // The good file is 22 + 296 = 318 bytes. In turn the damage makes the type 2, claims 255
    // entries, which need 4086 bytes, raises the image size from 296 to 511, and moves its offset
    // from 22 to 0x70000016.
    for (Damage damage : {Damage{2, 2}, Damage{4, 0xFF}, Damage{6 + 8, 0xFF}, Damage{6 + 15, 0x70}}) {
        SCOPED_TRACE(damage.offset);
        std::vector<BYTE> file = good;
        file[damage.offset] = damage.value;
        EXPECT_FALSE(platform::addIconFile(nullptr, 4010, 60, 0, file.data(), file.size()));
    }
    // Checked after all the refusals: a file turned down must not leave its group behind.
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(4010), RT_GROUP_ICON), nullptr) << "nothing was added";
    // Five bytes are fewer than the 6-byte directory header, so even the entry count cannot be
    // read whole.
    EXPECT_FALSE(platform::addIconFile(nullptr, 4010, 60, 0, good.data(), 5));
}

TEST(IconFiles, DamagedImagesDoNotLoad)
{
    static const std::vector<BYTE> file = icoFile({{16, 9, false}});
    ASSERT_TRUE(platform::addIconFile(nullptr, 4020, 70, 0, file.data(), file.size()));
    // Eight bytes hold just the header size and the width. Registered under type 3 and id 70, they
    // stand in for the good image, so the test relies on the later registration being the one
    // found.
    static const BYTE truncated[] = {40, 0, 0, 0, 16, 0, 0, 0};
    platform::ResourceEntry broken{3, 70, 0, truncated, sizeof(truncated)};
    platform::addResources(nullptr, &broken, 1);
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(4020), IMAGE_ICON, 16, 16, 0), nullptr);
}

// --- colour masks (BI_BITFIELDS) ----------------------------------------------------------

// A 1-pixel-wide 32-bit BI_BITFIELDS DIB of `headerSize` bytes of header and `rows`
// rows of `pixel` (B, G, R, 0 bytes), nothing after them. The standard masks follow a
// 40-byte header and fill the start of a larger one. A header of 41 to 51 bytes is
// the damaged form: the masks run on past its end into the bytes of the rows, and for
// 41 to 47 past the end of the bytes themselves.
std::vector<BYTE> bitfieldsDib(std::size_t headerSize, int headerHeight, int rows, COLORREF pixel)
{
    std::vector<BYTE> out;
    putDword(out, static_cast<unsigned>(headerSize));
    putDword(out, 1);
    putDword(out, static_cast<unsigned>(headerHeight));
    putWord(out, 1);
    putWord(out, 32);
    putDword(out, BI_BITFIELDS);
    // Image size, two resolutions, colours used and colours important: with these the fields reach
    // 40 bytes, and the three masks after them end at 52.
    for (int field = 0; field < 5; ++field)
        putDword(out, 0);
    putDword(out, 0xFF0000);
    putDword(out, 0xFF00);
    putDword(out, 0xFF);
    std::size_t rowBytes = 4 * static_cast<std::size_t>(rows);
    // The resize cuts or pads what is already written. Size 41 with one row gives 45 bytes, which
    // end inside the masks; size 48 gives 52, exactly their end. `pixel` is not used for these
    // sizes.
    if (headerSize > 40 && headerSize < 52) {
        out.resize(headerSize + rowBytes, 0);
        return out;
    }
    // A 40-byte header stays at 52 bytes, so the rows follow the masks; a 124-byte one is filled
    // with zeros up to 124 first.
    out.resize(std::max<std::size_t>(out.size(), headerSize), 0);
    for (int row = 0; row < rows; ++row) {
        out.push_back(GetBValue(pixel));
        out.push_back(GetGValue(pixel));
        out.push_back(GetRValue(pixel));
        out.push_back(0);
    }
    return out;
}

// Resource bytes in a heap block of exactly their size, so that a read past them is
// caught by the sanitizer build; kept for the life of the module.
const BYTE* exactCopy(const std::vector<BYTE>& bytes)
{
    static std::vector<std::unique_ptr<BYTE[]>> kept;
    // Growing the vector moves the owning pointers and not the blocks, so addresses returned
    // earlier stay good.
    kept.push_back(std::make_unique<BYTE[]>(bytes.size()));
    std::memcpy(kept.back().get(), bytes.data(), bytes.size());
    return kept.back().get();
}

// Three different channel values, so masks applied in the wrong order give another colour.
constexpr COLORREF maskedPixel = RGB(0x33, 0x66, 0x99);

// The three loaders that parse DIB bytes: LoadBitmapW and LoadImageW(IMAGE_BITMAP) of
// a bitmap resource, and LoadImageW(IMAGE_ICON) of an icon whose image has the header.
enum class DibLoader { loadBitmapW, loadImageBitmap, iconImage };

// The names become part of googletest case names, which is why they hold letters alone.
std::string loaderName(DibLoader loader)
{
    switch (loader) {
    case DibLoader::loadBitmapW:
        return "LoadBitmapW";
    case DibLoader::loadImageBitmap:
        return "LoadImageBitmap";
    case DibLoader::iconImage:
        return "IconImage";
    }
    return "";
}

// Registers the DIB under `id` for `loader` and loads it: an HBITMAP or HICON, or null.
HANDLE loadBitfields(DibLoader loader, std::size_t headerSize, WORD id)
{
    if (loader == DibLoader::iconImage) {
        // Colour rows only: without an AND mask every pixel is opaque.
        static const std::vector<BYTE> group = icoFile({{16, 9, false}});
        // The group and its image take two neighbouring ids, so callers must leave `id` + 1 free;
        // both tests step their ids by 2 per header byte.
        WORD iconId = static_cast<WORD>(id + 1);
        EXPECT_TRUE(platform::addIconFile(nullptr, id, iconId, 0, group.data(), group.size()));
        // A height of 2 with one row written is the doubled icon height for a single pixel row.
        // This image then takes the place of the 16-pixel one that icoFile supplied to get a valid
        // group.
        const std::vector<BYTE> image = bitfieldsDib(headerSize, 2, 1, maskedPixel);
        platform::ResourceEntry entry{3 /* RT_ICON */, iconId, 0, exactCopy(image), static_cast<DWORD>(image.size())};
        platform::addResources(nullptr, &entry, 1);
        return LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, 1, 1, 0);
    }
    const std::vector<BYTE> bitmap = bitfieldsDib(headerSize, 1, 1, maskedPixel);
    platform::ResourceEntry entry{2 /* RT_BITMAP */, id, 0, exactCopy(bitmap), static_cast<DWORD>(bitmap.size())};
    platform::addResources(nullptr, &entry, 1);
    if (loader == DibLoader::loadBitmapW)
        return LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
    return LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0);
}

// The pixel a loaded bitmap or icon shows at its top-left corner.
COLORREF firstPixel(DibLoader loader, HANDLE loaded)
{
    if (loader != DibLoader::iconImage)
        return pixelsOf(static_cast<HBITMAP>(loaded), 1, 1).front();
    Canvas canvas(4, 4);
    canvas.fill(green);
    // The size is given as 1 by 1, so one canvas pixel is painted; had nothing been drawn there,
    // the result would be green.
    EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, static_cast<HICON>(loaded), 1, 1, 0, nullptr, DI_NORMAL));
    return canvas.at(0, 0);
}

void release(DibLoader loader, HANDLE loaded)
{
    if (loader == DibLoader::iconImage)
        DestroyIcon(static_cast<HICON>(loaded));
    else
        DeleteObject(static_cast<HGDIOBJ>(loaded));
}

using BitfieldsCase = std::tuple<DibLoader, std::size_t>;

std::string bitfieldsCaseName(const ::testing::TestParamInfo<BitfieldsCase>& info)
{
    return loaderName(std::get<0>(info.param)) + "Header" + std::to_string(std::get<1>(info.param));
}

// Used to fail: the parser read the three masks at bytes 40 to 52 whatever the header
// size, past the end of the bytes for headers of 41 to 47 (a heap over-read the
// sanitizer build reports) and into the rows for 48 to 51.
class BitfieldsHeaderEndingInsideItsMasks : public ::testing::TestWithParam<BitfieldsCase> {};

TEST_P(BitfieldsHeaderEndingInsideItsMasks, IsRefusedWithoutReadingPastItsBytes)
{
    auto [loader, headerSize] = GetParam();
    // Keeps ids apart by loader and header size: LoadBitmapW uses 5082 to 5102, LoadImageW for
    // bitmaps 5182 to 5202, and icons 5282 to 5303 with their image ids.
    WORD id = static_cast<WORD>(5000 + 100 * static_cast<int>(loader) + 2 * headerSize);
    EXPECT_EQ(loadBitfields(loader, headerSize, id), nullptr);
}

// Range leaves out its end, so the sizes are 41 to 51; three loaders make 33 cases.
INSTANTIATE_TEST_SUITE_P(HeaderSizes, BitfieldsHeaderEndingInsideItsMasks,
                         ::testing::Combine(::testing::Values(DibLoader::loadBitmapW, DibLoader::loadImageBitmap,
                                                              DibLoader::iconImage),
                                            ::testing::Range<std::size_t>(41, 52)),
                         bitfieldsCaseName);

class BitfieldsMasks : public ::testing::TestWithParam<BitfieldsCase> {};

TEST_P(BitfieldsMasks, AfterAFortyByteHeaderOrInsideALargerOneLoad)
{
    auto [loader, headerSize] = GetParam();
    // Header sizes up to 124 spread the ids over 168 values, hence the wider step of 300 per
    // loader. Starting from 5480, they stay clear of the refused cases above.
    WORD id = static_cast<WORD>(5400 + 300 * static_cast<int>(loader) + 2 * headerSize);
    HANDLE loaded = loadBitfields(loader, headerSize, id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(firstPixel(loader, loaded), maskedPixel);
    release(loader, loaded);
}

// 40 has the masks after the header, 52 ends exactly where they end, and the larger sizes have
// further bytes before the rows.
INSTANTIATE_TEST_SUITE_P(HeaderSizes, BitfieldsMasks,
                         ::testing::Combine(::testing::Values(DibLoader::loadBitmapW, DibLoader::loadImageBitmap,
                                                              DibLoader::iconImage),
                                            ::testing::Values<std::size_t>(40, 52, 56, 108, 124)),
                         bitfieldsCaseName);

TEST(StandardCursors, NameTheHostCursorAndAreShared)
{
    for (LPCWSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_SIZEWE, IDC_SIZENS, IDC_HAND}) {
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(id));
        HCURSOR cursor = LoadCursorW(nullptr, id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(platform::gdi::standardCursorId(cursor), id);
        EXPECT_EQ(LoadCursorW(nullptr, id), cursor);
        // A shared load through LoadImageW must find the same handle as LoadCursorW and not make a
        // second cursor.
        EXPECT_EQ(LoadImageW(nullptr, id, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE), cursor);
        EXPECT_TRUE(DestroyCursor(cursor));
        EXPECT_EQ(platform::gdi::standardCursorId(cursor), id) << "shared cursors stay";
    }
    EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), LoadCursorW(nullptr, IDC_HAND));
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    // A null module means the system's cursors; with a real module the id is looked up among that
    // module's own resources.
    EXPECT_EQ(LoadCursorW(platform::programModule(), IDC_ARROW), nullptr) << "the program has no cursor resources";
    EXPECT_EQ(platform::gdi::standardCursorId(LoadIconW(nullptr, IDI_APPLICATION)), nullptr) << "an icon names no cursor";
    EXPECT_EQ(platform::gdi::standardCursorId(nullptr), nullptr);
}

TEST(StandardIcons, AreDrawnAtTheSystemSize)
{
    HICON error = LoadIconW(nullptr, IDI_ERROR);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(LoadIconW(nullptr, IDI_ERROR), error);
    Canvas canvas(40, 40);
    canvas.fill(green);
    DrawIcon(canvas.dc, 0, 0, error);
    EXPECT_EQ(canvas.at(16, 3), RGB(232, 17, 35)) << "the red disc";
    EXPECT_EQ(canvas.at(0, 0), green) << "transparent outside it";
    // Column 35 lies beyond a 32-pixel icon but inside the 40-pixel canvas, so green here shows
    // that the icon was not drawn larger.
    EXPECT_EQ(canvas.at(35, 16), green);
}

} // namespace
