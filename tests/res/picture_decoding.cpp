// Decoding of .bmp, DIB and .ico bytes for the picture tests; every read is checked
// against the data's size, so a damaged file fails the decode instead of the test
// program.
#include "picture_decoding.h"

namespace pictureTest {
namespace {

// A view of bytes it does not own. u16 and u32 read the low byte first and check nothing
// themselves, so a caller proves the range with has() beforehand.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    // Comparing count with what is left, instead of adding it to offset, keeps a huge count from
    // wrapping round: with size 100, offset 90 and count 20, the test is 20 <= 10 and fails.
    bool has(std::size_t offset, std::size_t count) const { return offset <= size && count <= size - offset; }
    std::uint32_t u16(std::size_t offset) const { return data[offset] | (data[offset + 1] << 8); }
    std::uint32_t u32(std::size_t offset) const { return u16(offset) | (u16(offset + 2) << 16); }
};

} // namespace

std::optional<DecodedImage> decodeDib(const std::uint8_t* bytes, std::size_t size, bool icon)
{
    Bytes in{bytes, size};
    if (!in.has(0, 40) || in.u32(0) != 40 || in.u32(16) != 0 /* BI_RGB */)
        return std::nullopt;
    DecodedImage image;
    image.width = static_cast<int>(in.u32(4));
    int storedHeight = static_cast<int>(in.u32(8));
    // An icon's stored height counts colour rows and mask rows together, so 64 means a 32-row
    // picture. A negative height, the mark of top-down rows, cannot become positive here and is
    // refused below.
    image.height = icon ? storedHeight / 2 : storedHeight;
    image.bitsPerPixel = static_cast<int>(in.u16(14));
    image.coloursUsed = in.u32(32);
    if (image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096)
        return std::nullopt;
    if (image.bitsPerPixel != 1 && image.bitsPerPixel != 4 && image.bitsPerPixel != 8)
        return std::nullopt;
    // A stored count of 0 stands for the full palette of the depth: 2, 16 or 256 entries.
    std::size_t paletteSize = image.coloursUsed != 0 ? image.coloursUsed : (1u << image.bitsPerPixel);
    if (paletteSize > 256 || !in.has(40, paletteSize * 4))
        return std::nullopt;
    for (std::size_t i = 0; i < paletteSize; ++i) {
        std::size_t at = 40 + 4 * i;
        // Palette entries are stored as blue, green, red and an unused byte.
        image.palette.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});
    }
    // Rows are padded to whole 32-bit units: 24 pixels at 4 bits are 96 bits, so 3 units or 12
    // bytes.
    std::size_t stride = ((static_cast<std::size_t>(image.width) * image.bitsPerPixel + 31) / 32) * 4;
    std::size_t pixels = 40 + paletteSize * 4;
    if (!in.has(pixels, stride * image.height))
        return std::nullopt;
    image.indices.resize(static_cast<std::size_t>(image.width * image.height));
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = bytes + pixels + stride * static_cast<std::size_t>(image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits, pixel 5 is the low half of
            // byte 2; at 1 bit, pixel 10 is bit 5 of byte 1.
            std::uint8_t index;
            if (image.bitsPerPixel == 8)
                index = row[x];
            else if (image.bitsPerPixel == 4)
                index = static_cast<std::uint8_t>(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
            else
                index = static_cast<std::uint8_t>((row[x / 8] >> (7 - x % 8)) & 1);
            // A palette may be shorter than the depth allows. Refusing the index here lets
            // DecodedImage::colour look it up unchecked.
            if (index >= image.palette.size())
                return std::nullopt;
            image.indices[static_cast<std::size_t>(y * image.width + x)] = index;
        }
    }
    if (icon) {
        // The mask has one bit per pixel whatever the colour depth, with the same padding: 16
        // pixels take 4 bytes.
        std::size_t maskStride = ((static_cast<std::size_t>(image.width) + 31) / 32) * 4;
        std::size_t mask = pixels + stride * image.height;
        if (!in.has(mask, maskStride * image.height))
            return std::nullopt;
        image.transparent.resize(image.indices.size());
        for (int y = 0; y < image.height; ++y) {
            const std::uint8_t* row = bytes + mask + maskStride * static_cast<std::size_t>(image.height - 1 - y);
            for (int x = 0; x < image.width; ++x)
                image.transparent[static_cast<std::size_t>(y * image.width + x)] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return image;
}

std::optional<DecodedImage> decodeBmpFile(const std::vector<std::uint8_t>& file)
{
    Bytes in{file.data(), file.size()};
    if (!in.has(0, 14) || file[0] != 'B' || file[1] != 'M' || in.u32(2) != file.size())
        return std::nullopt;
    std::optional<DecodedImage> image = decodeDib(file.data() + 14, file.size() - 14);
    // The pixels must follow the palette directly: with 16 colours they start at 14 + 40 + 64 =
    // 118.
    if (image && in.u32(10) != 14 + 40 + 4 * image->palette.size())
        return std::nullopt;
    return image;
}

std::optional<DecodedIcon> decodeIcoFile(const std::vector<std::uint8_t>& file)
{
    Bytes in{file.data(), file.size()};
    if (!in.has(0, 6) || in.u16(0) != 0 || in.u16(2) != 1)
        return std::nullopt;
    DecodedIcon icon;
    std::size_t count = in.u16(4);
    if (!in.has(6, 16 * count))
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 6 + 16 * i;
        // A width or height byte of 0 means 256, which a byte cannot hold.
        IconDirectoryEntry entry{file[at] == 0 ? 256 : file[at], file[at + 1] == 0 ? 256 : file[at + 1], file[at + 2],
                                 static_cast<int>(in.u16(at + 4)), static_cast<int>(in.u16(at + 6)),
                                 in.u32(at + 8), in.u32(at + 12)};
        if (!in.has(entry.offset, entry.size))
            return std::nullopt;
        std::optional<DecodedImage> image = decodeDib(file.data() + entry.offset, entry.size, true);
        if (!image)
            return std::nullopt;
        // Entry and image are added together, so one index serves both lists; a single bad image
        // fails the whole icon.
        icon.entries.push_back(entry);
        icon.images.push_back(std::move(*image));
    }
    return icon;
}

} // namespace pictureTest
