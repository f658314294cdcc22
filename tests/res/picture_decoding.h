// Test-side decoding of the program's pictures: .bmp files, DIB resource data and
// .ico files, into palette indices and colours, for format checks and the contact
// sheet. Decodes only the uncompressed 1-, 4- and 8-bit forms the pictures use.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pictureTest {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct DecodedImage {
    int width = 0;
    int height = 0;          // of the picture (an icon's DIB holds twice this)
    int bitsPerPixel = 0;
    std::uint32_t coloursUsed = 0; // biClrUsed as stored
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> indices; // top row first
    std::vector<bool> transparent;     // icons: the AND mask; empty otherwise

    std::uint8_t index(int x, int y) const { return indices[static_cast<std::size_t>(y * width + x)]; }
    Rgb colour(int x, int y) const { return palette[index(x, y)]; }
    bool isTransparent(int x, int y) const
    {
        return !transparent.empty() && transparent[static_cast<std::size_t>(y * width + x)];
    }
};

// A DIB as bitmap resources hold it: BITMAPINFOHEADER, palette, bottom-up rows.
// With `icon`, the header's height is doubled and the AND mask follows the colours.
std::optional<DecodedImage> decodeDib(const std::uint8_t* bytes, std::size_t size, bool icon = false);
// A .bmp file: the 14-byte file header, then the DIB.
std::optional<DecodedImage> decodeBmpFile(const std::vector<std::uint8_t>& file);

struct IconDirectoryEntry {
    int width, height, colourCount, planes, bitCount;
    std::uint32_t size, offset;
};
struct DecodedIcon {
    std::vector<IconDirectoryEntry> entries;
    std::vector<DecodedImage> images;
};
std::optional<DecodedIcon> decodeIcoFile(const std::vector<std::uint8_t>& file);

} // namespace pictureTest
