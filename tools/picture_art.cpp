// Pixel art of the program's pictures and their .bmp/.ico encoding.
// Images are drawn as rows of letters, one letter a palette colour; '.' is the
// picture's ground (light grey for the toolbar, white for the tree and sort marks)
// and, in the icon, a transparent pixel. Every row must be exactly as wide as its
// image: a wrong row aborts the tool rather than writing a skewed picture.
#include "picture_art.h"
#include "png_encoding.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace pictures {
namespace {

// Turns drawings into finished image files held in memory. imageFromRows maps letters to palette
// indices, strip joins the pictures of one bitmap, and bmpFile adds headers and palette through
// putDib. The icon is painted by iconImage instead; icoFile packs it with a 1-bit mask, while
// desktopIconImage enlarges it and iconPng turns the mask into a clear palette entry. What passes
// between the stages is an Image whose pixels are indices into standardColours, so that table, the
// letters and the fixed index constants must agree. allPictureFiles runs it all and pairs each
// path with its bytes.
struct Colour {
    std::uint8_t red, green, blue;
};

// The 16-colour standard palette in its usual order.
constexpr std::array<Colour, 16> standardColours{{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
    {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// These are positions in standardColours and, equally, of 's', 'w' and 'k' in colourLetters.
// Reordering the colours means changing these three and the bare indices 8, 9 and 11 in the icon
// code as well.
constexpr std::uint8_t lightGreyIndex = 7;
constexpr std::uint8_t whiteIndex = 15;
constexpr std::uint8_t blackIndex = 0;

// Letters of the art, one per standard colour (index = position).
constexpr char colourLetters[] = "krgonptsdRGYBMCw";

// Pixel (x, y) is entry y * width + x: in the 128-pixel-wide toolbar strip, (3, 2) is entry 259.
// An icon's mask has the same length and order as its pixels.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // palette indices, top row first
    std::vector<bool> transparent;    // icon mask; empty for bitmaps

    // Unlike set, this checks no range; callers keep x and y inside the image.
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // Points outside the image are dropped, so a shape may overhang an edge without wrapping into
    // the next row. The mask is left as it is, so painting over a transparent pixel does not make
    // it visible.
    void set(int x, int y, std::uint8_t index)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<std::size_t>(y * width + x)] = index;
    }
};

// Rows are counted from 0; strip and desktopIconImage pass a height or a size in that place
// instead. draw_pictures receives the whole list before it opens its first file, so a faulty
// drawing stops the tool with no picture written.
[[noreturn]] void fail(const char* what, int row)
{
    std::fprintf(stderr, "picture art: %s (row %d)\n", what, row);
    std::abort();
}

std::uint8_t colourOfLetter(char letter, std::uint8_t ground, int row)
{
    if (letter == '.')
        return ground;
    const char* found = std::strchr(colourLetters, letter);
    // strchr also finds the string's terminating zero, which would give index 16, one past the
    // last colour; hence the separate test.
    if (found == nullptr || letter == '\0')
        fail("unknown colour letter", row);
    return static_cast<std::uint8_t>(found - colourLetters);
}

// The height is simply the number of rows given, so a missing row goes unnoticed here and shows up
// in strip, when the heights differ. The mask stays empty, which rules the result out for the icon
// functions, as they index it for each pixel.
Image imageFromRows(int width, std::initializer_list<const char*> rows, std::uint8_t ground)
{
    Image image;
    image.width = width;
    image.height = static_cast<int>(rows.size());
    int row = 0;
    for (const char* text : rows) {
        // Checked before the letters are read by position: a shorter row would be read past its
        // end, a longer one silently cut off.
        if (static_cast<int>(std::strlen(text)) != width)
            fail("row width differs from the image width", row);
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(colourOfLetter(text[x], ground, row));
        ++row;
    }
    return image;
}

// Places images side by side into one strip.
Image strip(std::initializer_list<Image> images)
{
    Image result;
    // The first image sets the height the others must match, so the list must not be empty.
    result.height = images.begin()->height;
    for (const Image& image : images) {
        if (image.height != result.height)
            fail("strip images differ in height", image.height);
        result.width += image.width;
    }
    result.pixels.assign(static_cast<std::size_t>(result.width * result.height), 0);
    int left = 0;
    for (const Image& image : images) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                result.set(left + x, y, image.at(x, y));
        // left is the total width of the images already placed: the third toolbar picture starts
        // at column 32.
        left += image.width;
    }
    return result;
}

// ---- bitmap 128: eight 16x15 toolbar images on light grey -------------------

Image toolbarImages()
{
    const std::uint8_t g = lightGreyIndex;
    Image newPage = imageFromRows(16, {
        "................",
        "..kkkkkkkk......",
        "..kwwwwwwkk.....",
        "..kwwwwwwkwk....",
        "..kwwwwwwkwwk...",
        "..kwwwwwwkkkkk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kkkkkkkkkkkk..",
        "................",
    }, g);
    Image openFolder = imageFromRows(16, {
        "................",
        "..........kkk...",
        ".........k...k.k",
        "..............kk",
        ".kkk.........kkk",
        "kYYYkkkkkkk.....",
        "kYYYYYYYYYk.....",
        "kYYYYYYYYYk.....",
        "kYYYkkkkkkkkkkk.",
        "kYYkoooooooook..",
        "kYkoooooooook...",
        "kkoooooooook....",
        "kkkkkkkkkkk.....",
        "................",
        "................",
    }, g);
    Image diskette = imageFromRows(16, {
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kokkkkkkkkkkok.",
        ".kokwwwwwwwwkok.",
        ".kokkkkkkkkkkok.",
        ".kokwwwwwwwwkok.",
        ".kokkkkkkkkkkok.",
        ".kooooooooooook.",
        ".kooooooooooook.",
        ".kookkkkkkkkook.",
        ".kookwkkwwwkook.",
        ".kookwkkwwwkook.",
        ".kookwkkwwwkook.",
        ".kkkkkkkkkkkkkk.",
        "................",
    }, g);
    Image scissors = imageFromRows(16, {
        "................",
        "...kk......kk...",
        "....kk....kk....",
        "....kk....kk....",
        ".....kk..kk.....",
        ".....kk..kk.....",
        "......kkkk......",
        ".......kk.......",
        "......nkkn......",
        "...nnn....nnn...",
        "..n...n..n...n..",
        "..n...n..n...n..",
        "..n...n..n...n..",
        "...nnn....nnn...",
        "................",
    }, g);
    Image twoPages = imageFromRows(16, {
        "................",
        ".kkkkkkkk.......",
        ".kwwwwwwk.......",
        ".kwkkkkwk.......",
        ".kwwwwwwk.......",
        ".kwkkknnnnnnnnn.",
        ".kwwwwnwwwwwwwn.",
        ".kwkkknwnnnnnwn.",
        ".kwwwwnwwwwwwwn.",
        ".kkkkknwnnnnnwn.",
        "......nwwwwwwwn.",
        "......nwnnnnnwn.",
        "......nwwwwwwwn.",
        "......nnnnnnnnn.",
        "................",
    }, g);
    Image clipboard = imageFromRows(16, {
        "....kkkkkk......",
        ".kkkkwwwwkkkk...",
        ".kookkkkkkook...",
        ".koooooooooook..",
        ".koooooooooook..",
        ".kooooonnnnnnnn.",
        ".kooooonwwwwwwn.",
        ".kooooonwnnnnwn.",
        ".kooooonwwwwwwn.",
        ".kooooonwnnnnwn.",
        ".kooooonwwwwwwn.",
        ".kooooonwnnnwwn.",
        ".kkkkkknwwwwwwn.",
        ".......nnnnnnnn.",
        "................",
    }, g);
    Image printer = imageFromRows(16, {
        "................",
        "....kkkkkkk.....",
        "....kwwwwwk.....",
        "....kwkkkwk.....",
        "....kwwwwwk.....",
        "..kkkkkkkkkkk...",
        ".kwwwwwwwwwwwk..",
        ".kdddddddddddk..",
        ".kdddddddddGdk..",
        ".kdddddddddddk..",
        ".kkkkkkkkkkkkk..",
        "...kwwwwwwwk....",
        "...kwkkkkkwk....",
        "...kkkkkkkkk....",
        "................",
    }, g);
    Image questionMark = imageFromRows(16, {
        "................",
        ".....kkkkkk.....",
        "....kYYYYYYk....",
        "...kYYkkkkYYk...",
        "...kYYk..kYYk...",
        "....kk..kYYYk...",
        ".......kYYYk....",
        "......kYYYk.....",
        "......kYYk......",
        "......kYYk......",
        ".......kk.......",
        "......kkkk......",
        "......kYYk......",
        "......kYYk......",
        ".......kk.......",
    }, g);
    // A picture's place in this list fixes its column in the bitmap: printer is seventh and starts
    // at 6 * 16 = 96. Inserting one in the middle moves all that follow.
    return strip({newPage, openFolder, diskette, scissors, twoPages, clipboard, printer, questionMark});
}

// ---- bitmap 201: 16x16 tree images on white -------------------------------

Image treeImages()
{
    const std::uint8_t w = whiteIndex;
    Image face = imageFromRows(16, {
        ".....kkkkkk.....",
        "...kkYYYYYYkk...",
        "..kYYYYYYYYYYk..",
        ".kYYYYYYYYYYYYk.",
        ".kYYYkkYYkkYYYk.",
        "kYYYYkkYYkkYYYYk",
        "kYYYYkkYYkkYYYYk",
        "kYYYYYYYYYYYYYYk",
        "kYYYYYYYYYYYYYYk",
        "kYYkYYYYYYYYkYYk",
        "kYYYkYYYYYYkYYYk",
        ".kYYYkkkkkkYYYk.",
        ".kYYYYYYYYYYYYk.",
        "..kYYYYYYYYYYk..",
        "...kkYYYYYYkk...",
        ".....kkkkkk.....",
    }, w);
    Image tableGrid = imageFromRows(16, {
        "................",
        "................",
        ".kkkkkkkkkkkkkk.",
        ".knnnnnnnnnnnnk.",
        ".knnnnnnnnnnnnk.",
        ".knnnnnnnnnnnnk.",
        ".k....d...d...k.",
        ".k....d...d...k.",
        ".kddddddddddddk.",
        ".k....d...d...k.",
        ".k....d...d...k.",
        ".kddddddddddddk.",
        ".k....d...d...k.",
        ".k....d...d...k.",
        ".kkkkkkkkkkkkkk.",
        "................",
    }, w);
    Image blank = imageFromRows(16, {
        "................", "................", "................", "................",
        "................", "................", "................", "................",
        "................", "................", "................", "................",
        "................", "................", "................", "................",
    }, w);
    // The blank picture still takes a full cell, so the strip is 48 pixels wide with an empty
    // third cell. The sort marks do the same with 24 pixels.
    return strip({face, tableGrid, blank});
}

// ---- bitmap 202: 8x9 sort marks on white -----------------------------------
// Lit from the upper left: the left sides are black, the right sides (and the
// upward mark's base) light grey. Rows 0 and 8 stay white.

Image sortMarkImages()
{
    const std::uint8_t w = whiteIndex;
    Image down = imageFromRows(8, {
        "........",
        "kkkkkkks",
        "k.....s.",
        ".k...s..",
        ".k...s..",
        "..k.s...",
        "..k.s...",
        "...k....",
        "........",
    }, w);
    Image up = imageFromRows(8, {
        "........",
        "...k....",
        "..k.s...",
        "..k.s...",
        ".k...s..",
        ".k...s..",
        "k.....s.",
        "ksssssss",
        "........",
    }, w);
    Image blank = imageFromRows(8, {
        "........", "........", "........", "........", "........",
        "........", "........", "........", "........",
    }, w);
    return strip({down, up, blank});
}

// ---- icon 128: three lettered cubes on a red ground ------------------------

struct Glyph {
    // rows refers to an array it does not own, which lives as long as the named Glyph it
    // initialises; iconImage's locals outlast the drawCube calls. Each row needs at least width
    // letters, since drawGlyph does not check.
    int width;
    int height;
    std::initializer_list<const char*> rows; // 'Y' = letter pixel
};

void drawGlyph(Image& image, int left, int top, const Glyph& glyph)
{
    int y = 0;
    for (const char* row : glyph.rows) {
        // Only the 'Y' pixels are written, in colour 11 (yellow), so the cube's face stays visible
        // around the letter.
        for (int x = 0; x < glyph.width; ++x)
            if (row[x] == 'Y')
                image.set(left + x, top + y, 11);
        ++y;
    }
}

// A cube in oblique view: a square front face, a top face `depth` pixels deep
// leaning right, and a side face to the right. (left, top) is the top face's
// upper-left bounding corner.
void drawCube(Image& image, int left, int top, int size, int depth, const Glyph& letter)
{
    const std::uint8_t black = blackIndex, grey = 8, lightGrey = lightGreyIndex, white = whiteIndex;
    // The front face starts below the top face. For left 9, top 3, size 11 and depth 3 it fills
    // rows 6 to 16 and columns 9 to 19, and the whole cube spans size + depth = 14 pixels each
    // way: columns 9 to 22, rows 3 to 16.
    int frontTop = top + depth;
    // Each row further up moves one pixel right, which makes the slant: in that example rows 5, 4
    // and 3 cover columns 10-20, 11-21 and 12-22.
    for (int j = 1; j <= depth; ++j) { // top face, row frontTop - j
        for (int x = left + j; x < left + j + size; ++x)
            image.set(x, frontTop - j, lightGrey);
        image.set(left + j, frontTop - j, white);
        image.set(left + j + size - 1, frontTop - j, grey);
    }
    if (depth >= 2) // the top's front edge catches the light
        for (int x = left + 1; x < left + size; ++x)
            image.set(x, frontTop - 1, white);
    // Each column further right starts and ends one pixel higher: columns 20, 21 and 22 cover rows
    // 5-15, 4-14 and 3-13.
    for (int k = 1; k <= depth; ++k) // side face, column left + size - 1 + k
        for (int y = frontTop - k; y < frontTop - k + size; ++y)
            image.set(left + size - 1 + k, y, black);
    for (int y = frontTop; y < frontTop + size; ++y)
        for (int x = left; x < left + size; ++x)
            image.set(x, y, black);
    // Must follow the black fill, which would otherwise cover it. It takes the front's last
    // column, which is why the letter is centred in size - 1 columns.
    for (int y = frontTop; y < frontTop + size; ++y) // edge between front and side
        image.set(left + size - 1, y, grey);
    // Whole-number division puts an odd spare pixel below or to the right: a 6x8 letter on a front
    // of size 11 gets (10 - 6) / 2 = 2 columns at its left and (11 - 8) / 2 = 1 row above, leaving
    // 2 below.
    drawGlyph(image, left + (size - 1 - letter.width) / 2, frontTop + (size - letter.height) / 2, letter);
}

// The cubes sit at fixed coordinates for 16 or 32 pixels. A larger size would leave them at their
// small scale in the upper left, so bigger icons are made by enlarging the result.
Image iconImage(int size)
{
    Image image;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<std::size_t>(size * size), 9); // red ground
    image.transparent.assign(static_cast<std::size_t>(size * size), false);
    // Rounded corners: transparent, and black in the colour image as icons keep it.
    int radius = size >= 32 ? 3 : 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // dx and dy say how far the pixel reaches into a corner zone, and are 0 outside it.
            // With size 32 and radius 3, (2, 0) gives 1 + 9 = 10 > 9 and is cut off, while (1, 1)
            // gives 4 + 4 = 8 and stays; each corner loses five pixels.
            int dx = x < radius ? radius - x : (x >= size - radius ? x - (size - 1 - radius) : 0);
            int dy = y < radius ? radius - y : (y >= size - radius ? y - (size - 1 - radius) : 0);
            if (dx * dx + dy * dy > radius * radius) {
                image.transparent[static_cast<std::size_t>(y * size + x)] = true;
                // Classic icon drawing ANDs the screen with the mask and then XORs the colour in,
                // so anything but black here would tint the background.
                image.set(x, y, blackIndex);
            }
        }
    if (size >= 32) {
        Glyph a{6, 8, {"..YY..", ".YYYY.", "YY..YY", "YY..YY", "YYYYYY", "YY..YY", "YY..YY", "YY..YY"}};
        Glyph t{6, 8, {"YYYYYY", "YYYYYY", "..YY..", "..YY..", "..YY..", "..YY..", "..YY..", "..YY.."}};
        Glyph l{6, 8, {"YY....", "YY....", "YY....", "YY....", "YY....", "YY....", "YYYYYY", "YYYYYY"}};
        // The upper cube comes first because the lower two overlap its bottom row (row 16 here,
        // row 8 in the small icon) and must lie in front.
        drawCube(image, 9, 3, 11, 3, t);
        drawCube(image, 2, 16, 11, 3, a);
        drawCube(image, 16, 16, 11, 3, l);
    } else {
        Glyph a{3, 5, {".Y.", "Y.Y", "YYY", "Y.Y", "Y.Y"}};
        Glyph t{3, 5, {"YYY", ".Y.", ".Y.", ".Y.", ".Y."}};
        Glyph l{3, 5, {"Y..", "Y..", "Y..", "Y..", "YYY"}};
        drawCube(image, 4, 1, 6, 2, t);
        drawCube(image, 0, 8, 6, 2, a);
        drawCube(image, 8, 8, 6, 2, l);
    }
    return image;
}

// ---- the icon for desktops --------------------------------------------------
// Desktops (the hicolor icon theme) ask for an application icon at 16 and 32 pixels
// for menus and panels, 48 as the theme's required fallback, and 64 to 256 for
// launcher grids and software centres. Each size is the largest of the icon's two
// images that divides it, enlarged by that whole factor, so the pixel art keeps sharp
// square pixels: 16 and 32 as they are, 48 from the 16-pixel image (48 is no multiple
// of 32), and 64, 128, 256 from the 32-pixel one.

constexpr int desktopIconSizes[] = {16, 32, 48, 64, 128, 256};

// Needs a mask as long as the pixels, so it suits icons and not the bitmap strips.
Image enlarged(const Image& image, int factor)
{
    Image result;
    result.width = image.width * factor;
    result.height = image.height * factor;
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x) {
            // Whole-number division maps a block of factor by factor pixels to one source pixel:
            // at factor 3, columns 45 to 47 all read column 15.
            std::size_t from = static_cast<std::size_t>((y / factor) * image.width + x / factor);
            result.pixels.push_back(image.pixels[from]);
            result.transparent.push_back(image.transparent[from]);
        }
    return result;
}

Image desktopIconImage(int size)
{
    // 64 gives source 32 and factor 2; 48 leaves 16 when divided by 32, so it takes source 16 and
    // factor 3. A size such as 40 falls to 16 as well and is refused by the next test.
    int source = size % 32 == 0 ? 32 : 16;
    if (size % source != 0)
        fail("a desktop icon size is a multiple of 16", size);
    return enlarged(iconImage(source), size / source);
}

// An 8-bit palette PNG: the sixteen standard colours, then one clear entry for the
// pixels the icon's mask makes transparent.
Bytes iconPng(const Image& image)
{
    std::vector<PaletteEntry> palette;
    for (const Colour& colour : standardColours)
        palette.push_back({colour.red, colour.green, colour.blue, 0xFF});
    // The size before the clear entry is added is that entry's index, 16. No art pixel can have
    // it, as the colours end at 15.
    const auto clear = static_cast<std::uint8_t>(palette.size());
    palette.push_back({0, 0, 0, 0});
    // A copy, because the mask is written into the indices and the image itself is const.
    Bytes indices = image.pixels;
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (image.transparent[i])
            indices[i] = clear;
    return paletteImagePng(image.width, image.height, indices, palette);
}

// A scalable icon of the same pixels: each run of equal opaque pixels in a row is
// one rectangle on the unit grid, drawn with crisp edges, so a renderer at the
// image's own size gives back exactly its pixels and any larger size stays sharp.
Bytes iconSvg(const Image& image)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(image.width) +
                       "\" height=\"" + std::to_string(image.height) + "\" viewBox=\"0 0 " + std::to_string(image.width) +
                       " " + std::to_string(image.height) + "\" shape-rendering=\"crispEdges\">\n";
    char colour[8];
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width;) {
            std::size_t at = static_cast<std::size_t>(y * image.width + x);
            int run = 1;
            while (x + run < image.width && image.transparent[at + run] == image.transparent[at] &&
                   image.pixels[at + run] == image.pixels[at])
                ++run;
            if (!image.transparent[at]) {
                const Colour& c = standardColours[image.pixels[at]];
                std::snprintf(colour, sizeof colour, "#%02x%02x%02x", c.red, c.green, c.blue);
                text += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                        std::to_string(run) + "\" height=\"1\" fill=\"" + colour + "\"/>\n";
            }
            x += run;
        }
    text += "</svg>\n";
    return Bytes(text.begin(), text.end());
}

// ---- encoding ---------------------------------------------------------------

void put16(Bytes& out, unsigned value)
{
    // Low byte first, the order BMP and ICO files use: 0x1234 becomes 34 12. Bits above the
    // sixteenth are dropped.
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Gives exactly the 256 entries of an 8-bit bitmap: 16 + 6 * 6 * 6 + 24. The standard colours come
// first, so indices from the art mean the same here as in a 16-colour picture.
std::vector<Colour> palette256()
{
    std::vector<Colour> colours(standardColours.begin(), standardColours.end());
    const std::uint8_t steps[] = {0, 51, 102, 153, 204, 255};
    for (std::uint8_t red : steps)
        for (std::uint8_t green : steps)
            for (std::uint8_t blue : steps)
                colours.push_back({red, green, blue});
    for (int i = 0; i < 24; ++i) {
        // The greys run from 8 to 238 in steps of 10; black and white are already among the
        // entries above.
        auto level = static_cast<std::uint8_t>(8 + 10 * i);
        colours.push_back({level, level, level});
    }
    return colours;
}

// DIB rows are padded to a multiple of four bytes. The sort marks' 24 pixels at 4 bits need 96
// bits and give 12 bytes; a 16-pixel mask row needs only 2 bytes but takes 4.
int rowBytes(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

// BITMAPINFOHEADER, palette and bottom-up pixel rows.
void putDib(Bytes& out, const Image& image, int bitsPerPixel, const std::vector<Colour>& palette,
            int headerHeight, std::uint32_t imageSize)
{
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(image.width));
    // A positive height tells readers that the bottom row comes first, matching the loop below.
    // For icons it is twice image.height, so the loop must not use it.
    put32(out, static_cast<std::uint32_t>(headerHeight));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bitsPerPixel));
    put32(out, 0); // BI_RGB
    put32(out, imageSize);
    put32(out, 0);
    put32(out, 0);
    // The count of palette entries that follow; the pixel data is expected right after that many,
    // so it has to match the loop below.
    put32(out, static_cast<std::uint32_t>(palette.size()));
    put32(out, 0);
    for (const Colour& colour : palette) {
        // DIB palettes store blue first, and the fourth byte is reserved as 0.
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
    int stride = rowBytes(image.width, bitsPerPixel);
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(stride), 0);
        for (int x = 0; x < image.width; ++x) {
            // At 4 bits two pixels share a byte, the left one in the high half: indices 11 and 0
            // give 0xB0. An index above 15 would spill into its neighbour, so such an image needs
            // 8 bits.
            std::uint8_t index = image.at(x, y);
            if (bitsPerPixel == 8)
                row[static_cast<std::size_t>(x)] = index;
            else
                row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

Bytes bmpFile(const Image& image, int bitsPerPixel, const std::vector<Colour>& palette)
{
    auto pixelBytes = static_cast<std::uint32_t>(rowBytes(image.width, bitsPerPixel) * image.height);
    // Pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per colour:
    // 118 with 16 colours, 1078 with 256.
    auto offset = static_cast<std::uint32_t>(14 + 40 + 4 * palette.size());
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixelBytes);
    put16(out, 0);
    put16(out, 0);
    put32(out, offset);
    putDib(out, image, bitsPerPixel, palette, image.height, pixelBytes);
    return out;
}

// One icon image: DIB of double height (colour rows, then the 1-bit mask rows).
Bytes iconImageData(const Image& image)
{
    std::vector<Colour> palette(standardColours.begin(), standardColours.end());
    // For 32 pixels this is 16 * 32 = 512 bytes of colour and 4 * 32 = 128 of mask. With the
    // header and 64 bytes of palette the image takes 744 bytes; the 16-pixel one takes 296.
    auto colourBytes = static_cast<std::uint32_t>(rowBytes(image.width, 4) * image.height);
    int maskStride = rowBytes(image.width, 1);
    auto maskBytes = static_cast<std::uint32_t>(maskStride * image.height);
    Bytes out;
    // putDib writes only the colour rows, although the doubled height and the size announce the
    // mask too; the loop below has to supply it.
    putDib(out, image, 4, palette, image.height * 2, colourBytes + maskBytes);
    for (int y = image.height - 1; y >= 0; --y) {
        // The mask runs bottom-up like the colours, with the leftmost pixel in the highest bit: x
        // = 10 sets 0x20 in byte 1. A set bit means transparent.
        Bytes row(static_cast<std::size_t>(maskStride), 0);
        for (int x = 0; x < image.width; ++x)
            if (image.transparent[static_cast<std::size_t>(y * image.width + x)])
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes icoFile(std::initializer_list<Image> images)
{
    // Encoded before anything is written, because the directory comes first and needs each image's
    // length.
    std::vector<Bytes> datas;
    for (const Image& image : images)
        datas.push_back(iconImageData(image));
    Bytes out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, static_cast<unsigned>(datas.size()));
    // The first image follows the 6-byte header and one 16-byte entry per image. With two images
    // it starts at 38, and the second at 38 + 744 = 782.
    auto offset = static_cast<std::uint32_t>(6 + 16 * datas.size());
    std::size_t i = 0;
    for (const Image& image : images) {
        out.push_back(static_cast<std::uint8_t>(image.width));
        // The directory takes the visible height, not the doubled one in the DIB header. Width and
        // height have one byte each here.
        out.push_back(static_cast<std::uint8_t>(image.height));
        out.push_back(16); // colours
        out.push_back(0);
        put16(out, 1);     // planes
        put16(out, 4);     // bits per pixel
        put32(out, static_cast<std::uint32_t>(datas[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(datas[i].size());
        ++i;
    }
    // Must keep the order of the directory entries, whose offsets were added up in that order.
    for (const Bytes& data : datas)
        out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace

std::vector<PictureFile> allPictureFiles()
{
    std::vector<Colour> sixteen(standardColours.begin(), standardColours.end());
    std::vector<PictureFile> files{
        {"bitmaps/toolbar.bmp", bmpFile(toolbarImages(), 4, sixteen)},
        {"bitmaps/tree.bmp", bmpFile(treeImages(), 8, palette256())},
        {"bitmaps/sort_marks.bmp", bmpFile(sortMarkImages(), 4, sixteen)},
        {"icons/quorbelix.ico", icoFile({iconImage(32), iconImage(16)})},
    };
    for (int size : desktopIconSizes) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        files.push_back({"icons/hicolor/" + folder + "/apps/quorbelix.png", iconPng(desktopIconImage(size))});
    }
    files.push_back({"icons/hicolor/scalable/apps/quorbelix.svg", iconSvg(iconImage(32))});
    return files;
}

} // namespace pictures
