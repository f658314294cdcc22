// The program's pictures as files: the committed .bmp/.ico/.png files are exactly what
// the picture tool draws, they have the sizes, depths, palettes and grounds the
// program's image lists rely on, and a contact sheet of them (4x, with the masks
// applied as the image lists apply them) is written for review.
#include "picture_art.h"
#include "picture_decoding.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using pictureTest::DecodedIcon;
using pictureTest::DecodedImage;
using pictureTest::Rgb;

const Rgb black{0, 0, 0};
const Rgb lightGrey{192, 192, 192};
const Rgb white{255, 255, 255};

// The order counts as much as the colours: the tests compare this table entry by entry with the
// start of a file's palette, so light grey has to be entry 7 and white entry 15.
const Rgb standardPalette[16] = {
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// A file that cannot be opened gives an empty vector and no error. The decoders refuse empty data,
// and the comparison with the tool's bytes fails on it, so a missing file still shows up as a
// failure.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path resourceFolder() { return std::filesystem::path(QUORBELIX_SOURCE_DIR) / "res"; }

// The ASSERT macros return without a value and so cannot be used in a function that returns an
// image. The failure is recorded with ADD_FAILURE and an image of width 0 is returned; callers
// that read pixels by fixed positions assert the size first.
DecodedImage loadBitmap(const char* name)
{
    std::optional<DecodedImage> image = pictureTest::decodeBmpFile(readFile(resourceFolder() / "bitmaps" / name));
    if (!image) {
        ADD_FAILURE() << name << " does not decode as an uncompressed bitmap";
        return {};
    }
    return *image;
}

DecodedIcon loadIcon()
{
    std::optional<DecodedIcon> icon = pictureTest::decodeIcoFile(readFile(resourceFolder() / "icons" / "quorbelix.ico"));
    if (!icon) {
        ADD_FAILURE() << "quorbelix.ico does not decode";
        return {};
    }
    return *icon;
}

// Pixels of image `image` (of `imageWidth` columns) that differ from `ground`.
int pictureCount(const DecodedImage& strip, int image, int imageWidth, Rgb ground)
{
    // The strip holds its images side by side, so image 2 of a strip with 16-pixel images covers
    // columns 32 to 47. Nothing here checks the strip's width, so the caller must have done so.
    int count = 0;
    for (int y = 0; y < strip.height; ++y)
        for (int x = image * imageWidth; x < (image + 1) * imageWidth; ++x)
            count += strip.colour(x, y) == ground ? 0 : 1;
    return count;
}

TEST(ProgramPictures, CommittedFilesAreExactlyWhatTheToolDraws)
{
    // The comparison is byte for byte, headers included, so a file that shows the same picture but
    // is stored differently fails too. After a change to the drawing code the files have to be
    // written again by the tool.
    for (const pictures::PictureFile& file : pictures::allPictureFiles())
        EXPECT_TRUE(readFile(resourceFolder() / file.path) == file.bytes)
            << "res/" << file.path << " differs from the tool's drawing: run tools/draw_pictures";
}

// What one strip has to look like. The length of `blank` also sets how many images are examined,
// so it has to equal width / imageWidth: 128 / 16 = 8 for the toolbar, 24 / 8 = 3 for the sort
// marks.
struct BitmapFormat {
    const char* file;
    int width, height, bitsPerPixel, paletteSize;
    int imageWidth;
    Rgb ground;
    std::vector<bool> blank; // per image
};

TEST(ProgramPictures, BitmapsHaveTheirSizeDepthPaletteAndGround)
{
    const BitmapFormat formats[] = {
        {"toolbar.bmp", 128, 15, 4, 16, 16, lightGrey, {false, false, false, false, false, false, false, false}},
        {"tree.bmp", 48, 16, 8, 256, 16, white, {false, false, true}},
        {"sort_marks.bmp", 24, 9, 4, 16, 8, white, {false, false, true}},
    };
    for (const BitmapFormat& format : formats) {
        SCOPED_TRACE(format.file);
        DecodedImage bitmap = loadBitmap(format.file);
        // These stop the test where the checks below would read outside the image: a bitmap that
        // failed to load has width 0 and no pixels, and the palette comparison needs at least
        // sixteen entries.
        ASSERT_EQ(bitmap.width, format.width);
        ASSERT_EQ(bitmap.height, format.height);
        EXPECT_EQ(bitmap.bitsPerPixel, format.bitsPerPixel);
        ASSERT_EQ(bitmap.palette.size(), static_cast<std::size_t>(format.paletteSize));
        // The 256-entry palette starts with the standard sixteen, so both depths
        // name the art's colours alike.
        EXPECT_TRUE(std::equal(std::begin(standardPalette), std::end(standardPalette), bitmap.palette.begin()));
        for (std::size_t image = 0; image < format.blank.size(); ++image) {
            SCOPED_TRACE(image);
            // The ground shows at the image's corner, and a picture stands on it.
            EXPECT_EQ(bitmap.colour(static_cast<int>(image) * format.imageWidth, 0), format.ground);
            int drawn = pictureCount(bitmap, static_cast<int>(image), format.imageWidth, format.ground);
            if (format.blank[image]) {
                EXPECT_EQ(drawn, 0);
            } else {
                // A drawn image needs at least two rows' worth of pixels off the ground: 32 for a
                // 16-pixel image, 16 for a sort mark. A stray dot is therefore not taken for a
                // picture.
                EXPECT_GE(drawn, format.imageWidth * 2);
            }
        }
    }
}

TEST(ProgramPictures, SortMarksAreOutlinedBlackOnTheLeftAndLightGreyOnTheRight)
{
    DecodedImage marks = loadBitmap("sort_marks.bmp");
    ASSERT_EQ(marks.width, 24);
    ASSERT_EQ(marks.height, 9);
    // Both edge rows are plain ground, across the blank third image as well. Row 8 has to be,
    // because an image list with eight-row images leaves it out.
    for (int x = 0; x < marks.width; ++x) {
        EXPECT_EQ(marks.colour(x, 0), white) << "top row, x " << x;
        EXPECT_EQ(marks.colour(x, 8), white) << "bottom row, x " << x;
    }
    // Starting values that let the first row of either mark pass: a span is at most 7, so 100 is
    // above them all for the narrowing mark, and 0 is below them all for the widening one.
    int previousSpan[2] = {100, 0};
    for (int image = 0; image < 2; ++image) {
        for (int y = 1; y < 8; ++y) {
            SCOPED_TRACE(testing::Message() << "image " << image << " row " << y);
            // First and last drawn column of this row, in strip coordinates; -1 means that nothing
            // was found. Pixels between the two are not examined, so this finds the outline and
            // not the filling.
            int first = -1, last = -1;
            for (int x = image * 8; x < image * 8 + 8; ++x)
                if (marks.colour(x, y) != white) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            ASSERT_GE(first, 0) << "every row of a mark is drawn";
            EXPECT_EQ(marks.colour(first, y), black);
            // A row one pixel wide, as at a mark's tip, has the same pixel as left and right edge.
            // It was required to be black just above, so it cannot also be asked to be light grey.
            if (last != first) {
                EXPECT_EQ(marks.colour(last, y), lightGrey);
            }
            // The span is the distance between the edges, one less than the pixel count: a row
            // drawn from x 8 to x 15 has span 7. Equal spans in neighbouring rows are allowed.
            int span = last - first;
            if (image == 0) { // pointing down: narrowing
                EXPECT_LE(span, previousSpan[0]);
            } else { // pointing up: widening
                EXPECT_GE(span, previousSpan[1]);
            }
            previousSpan[image] = span;
        }
    }
    for (int x = 9; x < 16; ++x) // the upward mark's base, right of its black corner
        EXPECT_EQ(marks.colour(x, 7), lightGrey) << "base, x " << x;
}

TEST(ProgramPictures, IconHoldsA32And16PixelSixteenColourImageWithMasks)
{
    DecodedIcon icon = loadIcon();
    // The loops below index both lists up to 1. The decoder fills entries and images in step, so
    // checking one of them is enough; a failed load returns an empty icon and stops here.
    ASSERT_EQ(icon.entries.size(), 2u);
    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        const pictureTest::IconDirectoryEntry& entry = icon.entries[static_cast<std::size_t>(i)];
        const DecodedImage& image = icon.images[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.width, sizes[i]);
        EXPECT_EQ(entry.height, sizes[i]);
        EXPECT_EQ(entry.colourCount, 16);
        EXPECT_EQ(entry.planes, 1);
        EXPECT_EQ(entry.bitCount, 4);
        ASSERT_EQ(image.width, sizes[i]);
        ASSERT_EQ(image.height, sizes[i]);
        EXPECT_EQ(image.bitsPerPixel, 4);
        EXPECT_TRUE(std::equal(std::begin(standardPalette), std::end(standardPalette), image.palette.begin()));
        // Red ground, black cubes, grey tops, yellow letters; the corners see through.
        int red = 0, cube = 0, top = 0, letter = 0, clear = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // A masked pixel still has a colour in the data, but it is not seen. It counts
                // only as clear, so the colour stored under the mask cannot help any of the other
                // counts.
                if (image.isTransparent(x, y)) {
                    ++clear;
                    continue;
                }
                Rgb c = image.colour(x, y);
                red += c == Rgb{255, 0, 0};
                cube += c == black;
                top += c == lightGrey;
                letter += c == Rgb{255, 255, 0};
            }
        // The counts are bounds and not exact figures, so small changes to the drawing pass. For
        // the 32-pixel image they ask for 1 to 63 clear pixels, over 32 red, over 64 black, and
        // over 16 each of light grey and yellow.
        EXPECT_TRUE(image.isTransparent(0, 0));
        EXPECT_GT(clear, 0);
        EXPECT_LT(clear, sizes[i] * 2);
        EXPECT_GT(red, sizes[i]);
        EXPECT_GT(cube, sizes[i] * 2);
        EXPECT_GT(top, sizes[i] / 2);
        EXPECT_GT(letter, sizes[i] / 2);
    }
}

// The desktop's icon theme gets the icon at the sizes menus, panels and launchers ask
// for, 48 (the theme's required fallback) among them; each size is one of the icon's
// images enlarged by a whole factor, pixel for pixel, with its mask as alpha.
TEST(ProgramPictures, DesktopIconsAreTheIconImagesEnlargedByAWholeFactor)
{
    DecodedIcon icon = loadIcon();
    ASSERT_EQ(icon.images.size(), 2u);
    const int sizes[] = {16, 32, 48, 64, 128, 256};
    for (int size : sizes) {
        SCOPED_TRACE(size);
        // The largest of the icon's images whose size divides this one.
        const DecodedImage& source = size % icon.images[0].width == 0 ? icon.images[0] : icon.images[1];
        ASSERT_EQ(size % source.width, 0);
        int factor = size / source.width;
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path path = resourceFolder() / "icons" / "hicolor" / name / "apps" / "quorbelix.png";
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << path << " does not decode as a PNG";
        EXPECT_EQ(cairo_image_surface_get_width(png), size);
        EXPECT_EQ(cairo_image_surface_get_height(png), size);
        int mismatches = 0;
        // The size is tested again because the EXPECTs above do not stop the test, and the loop
        // would read past the data of a smaller picture.
        if (cairo_image_surface_get_width(png) == size && cairo_image_surface_get_height(png) == size) {
            const unsigned char* data = cairo_image_surface_get_data(png);
            int stride = cairo_image_surface_get_stride(png);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    std::uint32_t actual;
                    std::memcpy(&actual, data + y * stride + x * 4, sizeof actual);
                    // Whole-number division maps a block of pixels to one source pixel: at factor
                    // 3, x 0 to 2 read column 0 and x 3 to 5 read column 1.
                    int sx = x / factor, sy = y / factor;
                    Rgb c = source.colour(sx, sy);
                    // Cairo holds pixels as native 32-bit words with alpha on top and colours
                    // multiplied by it. A fully transparent pixel is therefore 0 whatever its
                    // colour, and an opaque one keeps its colour unchanged.
                    std::uint32_t expected = source.isTransparent(sx, sy)
                                                 ? 0u
                                                 : 0xFF000000u | (c.red << 16) | (c.green << 8) | c.blue;
                    // The count goes up at each mismatch, but only the first three are printed, so
                    // a wholly wrong picture does not flood the log.
                    if (actual != expected && ++mismatches <= 3)
                        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << actual << ", expected "
                                      << expected;
                }
        }
        EXPECT_EQ(mismatches, 0);
        cairo_surface_destroy(png);
    }
}

TEST(ProgramPictures, EveryDesktopIconFileIsOneTheToolDraws)
{
    std::vector<std::string> drawn, committed;
    for (const pictures::PictureFile& file : pictures::allPictureFiles())
        if (file.path.starts_with("icons/hicolor/"))
            drawn.push_back(file.path);
    std::filesystem::path theme = resourceFolder() / "icons" / "hicolor";
    // Paths are made relative to res with forward slashes, the form the tool's list uses. Both
    // lists are then sorted, since a directory is walked in no fixed order and the vectors are
    // compared position by position.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(theme))
        if (entry.is_regular_file())
            committed.push_back(entry.path().lexically_relative(resourceFolder()).generic_string());
    std::sort(drawn.begin(), drawn.end());
    std::sort(committed.begin(), committed.end());
    EXPECT_EQ(committed, drawn) << "res/icons/hicolor holds a file the tool does not draw, or lacks one";
}

// ---- the contact sheet ----

class Sheet {
public:
    // The sheet starts out as opaque pale grey, which stays visible in the gaps between the
    // pictures.
    Sheet(int width, int height) : width(width), height(height), pixels(static_cast<std::size_t>(width * height), 0xFFF0F0F0) {}

    void put(int x, int y, Rgb c)
    {
        // Pixels outside the sheet are dropped, so a picture placed over the edge is cut off and
        // does not write outside the vector.
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<std::size_t>(y * width + x)] = 0xFF000000u | (c.red << 16) | (c.green << 8) | c.blue;
    }
    // Draws part of an image scaled; masked pixels show a checkerboard of `scale`
    // squares so that what is transparent can be told from what is drawn.
    void draw(const DecodedImage& image, int left, int top, int scale, int rows, const Rgb* maskColour)
    {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < image.width; ++x) {
                // A pixel is clear if the icon's own mask says so or if it has the colour an image
                // list would mask. Null means no colour is masked, which shows a bitmap on its
                // ground.
                bool clear = image.isTransparent(x, y) || (maskColour != nullptr && image.colour(x, y) == *maskColour);
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        int px = left + x * scale + dx, py = top + y * scale + dy;
                        // The squares are counted in sheet pixels from the sheet's corner, so the
                        // pattern runs on unbroken from one image pixel to the next.
                        Rgb checker = ((px / 4 + py / 4) % 2 == 0) ? Rgb{255, 255, 255} : Rgb{204, 204, 204};
                        put(px, py, clear ? checker : image.colour(x, y));
                    }
            }
    }
    bool writePng(const std::filesystem::path& path)
    {
        // The surface works directly on the vector's memory, with rows of width * 4 bytes and no
        // padding. It is destroyed before returning, while the vector still exists.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
        cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        return status == CAIRO_STATUS_SUCCESS;
    }

private:
    int width, height;
    std::vector<std::uint32_t> pixels;
};

TEST(ProgramPictures, ContactSheetShowsEveryImageEnlargedFourTimes)
{
    DecodedImage toolbar = loadBitmap("toolbar.bmp");
    DecodedImage tree = loadBitmap("tree.bmp");
    DecodedImage marks = loadBitmap("sort_marks.bmp");
    DecodedIcon icon = loadIcon();
    ASSERT_EQ(icon.images.size(), 2u);

    // Each row: at 4x on its ground, at 4x as its image list masks it, and at 1x.
    const int scale = 4, gap = 12;
    // The toolbar sets the width: two copies of 512, three gaps and one copy of 128 make 1188. The
    // height is 60 + 72 * 4 = 348; the sort marks are given nine rows and use eight.
    Sheet sheet(2 * 128 * scale + 3 * gap + 128, 5 * gap + (15 + 16 + 9 + 32) * scale);
    int top = gap;
    // Draws one strip three times and moves `top` down for the next. The toolbar starts at y 12
    // and takes 60 rows and a gap, so the tree starts at 84.
    auto row = [&](const DecodedImage& image, int rows, const Rgb* maskColour) {
        sheet.draw(image, gap, top, scale, rows, nullptr);
        sheet.draw(image, 2 * gap + image.width * scale, top, scale, rows, maskColour);
        sheet.draw(image, 3 * gap + 2 * image.width * scale, top, 1, rows, maskColour);
        top += rows * scale + gap;
    };
    row(toolbar, 15, &lightGrey);
    row(tree, 16, &white);
    row(marks, 8, &white); // the image list takes only the top eight rows
    // The icon's images carry their own masks, so no mask colour is passed. They stand left to
    // right at x 12, 152, 228 and 272: both at 4x, then both at 1x.
    sheet.draw(icon.images[0], gap, top, scale, 32, nullptr);
    sheet.draw(icon.images[1], 2 * gap + 32 * scale, top, scale, 16, nullptr);
    sheet.draw(icon.images[0], 3 * gap + 48 * scale, top, 1, 32, nullptr);
    sheet.draw(icon.images[1], 4 * gap + 48 * scale + 32, top, 1, 16, nullptr);

    const char* output = std::getenv("QUORBELIX_TEST_OUTPUT");
    // Without the variable the sheet goes to the folder the test is run from.
    std::filesystem::path folder = output != nullptr ? output : ".";
    std::filesystem::create_directories(folder);
    std::filesystem::path path = folder / "resources_contact_sheet.png";
    ASSERT_TRUE(sheet.writePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::printf("contact sheet: %s\n", path.c_str());
}

} // namespace
