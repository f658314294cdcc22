// PNG files of palette images, written without a compression library: one fixed-Huffman
// deflate block whose only back-references are runs, so the same pixels always give
// the same bytes on every machine (a library's compressor may change its output).
// What must hold: the file is a valid PNG (chunk CRCs, zlib header and Adler-32).
#pragma once

#include <cstdint>
#include <vector>

namespace pictures {

struct PaletteEntry {
    std::uint8_t red, green, blue, alpha;
};

// An 8-bit palette PNG of `width` by `height` pixels; `indices` holds one palette
// index per pixel, top row first. Aborts on indices that do not fit the image or palette.
std::vector<std::uint8_t> paletteImagePng(int width, int height, const std::vector<std::uint8_t>& indices,
                                          const std::vector<PaletteEntry>& palette);

} // namespace pictures
