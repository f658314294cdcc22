// PNG encoding of palette images (IHDR, PLTE, tRNS, one IDAT, IEND). The scan lines
// are filtered with "Up" where a row repeats the one above (as every row of an enlarged
// picture does) and with "None" elsewhere; the zlib stream is one fixed-Huffman block
// whose matches all have distance 1, which turns runs of one byte into a few bits.
#include "png_encoding.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace pictures {
namespace {

using Bytes = std::vector<std::uint8_t>;

void putBigEndian32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const Bytes& data)
{
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putChunk(Bytes& out, const char type[4], const Bytes& data)
{
    putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian32(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// Deflate's bit order: data fields from their lowest bit, Huffman codes from their highest.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out(out) {}
    void putField(std::uint32_t value, int length)
    {
        for (int i = 0; i < length; ++i)
            putBit((value >> i) & 1);
    }
    void putCode(std::uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            putBit((code >> i) & 1);
    }
    void flush()
    {
        if (used != 0)
            out.push_back(pending);
        pending = 0;
        used = 0;
    }

private:
    void putBit(std::uint32_t bit)
    {
        pending = static_cast<std::uint8_t>(pending | (bit << used));
        if (++used == 8)
            flush();
    }
    Bytes& out;
    std::uint8_t pending = 0;
    int used = 0;
};

// The fixed literal/length code of deflate.
void putSymbol(BitWriter& bits, unsigned symbol)
{
    if (symbol < 144)
        bits.putCode(0x30 + symbol, 8);
    else if (symbol < 256)
        bits.putCode(0x190 + (symbol - 144), 9);
    else if (symbol < 280)
        bits.putCode(symbol - 256, 7);
    else
        bits.putCode(0xC0 + (symbol - 280), 8);
}

constexpr int minimumMatch = 3, maximumMatch = 258;
constexpr std::array<unsigned, 29> lengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> lengthExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// A copy of the byte before, `length` times over.
void putRun(BitWriter& bits, unsigned length)
{
    std::size_t code = lengthBase.size() - 1;
    while (lengthBase[code] > length)
        --code;
    putSymbol(bits, 257 + static_cast<unsigned>(code));
    bits.putField(length - lengthBase[code], lengthExtraBits[code]);
    bits.putCode(0, 5); // distance code 0: distance 1
}

Bytes deflateRuns(const Bytes& data)
{
    Bytes out;
    BitWriter bits(out);
    bits.putField(1, 1); // the final block
    bits.putField(1, 2); // fixed Huffman codes
    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t run = 0;
        if (i > 0)
            while (i + run < data.size() && run < maximumMatch && data[i + run] == data[i - 1])
                ++run;
        if (run >= minimumMatch) {
            putRun(bits, static_cast<unsigned>(run));
            i += run;
        } else {
            putSymbol(bits, data[i]);
            ++i;
        }
    }
    putSymbol(bits, 256); // end of block
    bits.flush();
    return out;
}

Bytes zlibStream(const Bytes& data)
{
    Bytes out{0x78, 0x01}; // deflate, 32 KiB window, no dictionary; the pair is a multiple of 31
    Bytes compressed = deflateRuns(data);
    out.insert(out.end(), compressed.begin(), compressed.end());
    putBigEndian32(out, adler32(data));
    return out;
}

Bytes filteredScanLines(int width, int height, const Bytes& indices)
{
    constexpr std::uint8_t filterNone = 0, filterUp = 2;
    auto stride = static_cast<std::size_t>(width);
    Bytes lines;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint8_t* row = indices.data() + y * stride;
        bool repeats = y > 0 && std::equal(row, row + stride, row - stride);
        lines.push_back(repeats ? filterUp : filterNone);
        if (repeats)
            lines.insert(lines.end(), stride, 0);
        else
            lines.insert(lines.end(), row, row + stride);
    }
    return lines;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "png encoding: %s\n", what);
    std::abort();
}

} // namespace

Bytes paletteImagePng(int width, int height, const Bytes& indices, const std::vector<PaletteEntry>& palette)
{
    if (width <= 0 || height <= 0 || indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        fail("the pixels do not fill the image");
    if (palette.empty() || palette.size() > 256)
        fail("a palette holds 1 to 256 colours");
    for (std::uint8_t index : indices)
        if (index >= palette.size())
            fail("a pixel names a colour outside the palette");

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBigEndian32(header, static_cast<std::uint32_t>(width));
    putBigEndian32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 3, 0, 0, 0}); // 8 bits, palette, deflate, adaptive filters, no interlace
    putChunk(out, "IHDR", header);
    Bytes colours, alphas;
    for (const PaletteEntry& entry : palette) {
        colours.insert(colours.end(), {entry.red, entry.green, entry.blue});
        alphas.push_back(entry.alpha);
    }
    putChunk(out, "PLTE", colours);
    while (!alphas.empty() && alphas.back() == 0xFF) // entries past the list are opaque
        alphas.pop_back();
    if (!alphas.empty())
        putChunk(out, "tRNS", alphas);
    putChunk(out, "IDAT", zlibStream(filteredScanLines(width, height, indices)));
    putChunk(out, "IEND", {});
    return out;
}

} // namespace pictures
