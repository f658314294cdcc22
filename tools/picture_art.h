// The program's pictures as pixel art: the toolbar strip, the tree and sort-mark
// strips and the application icon, encoded as .bmp and .ico files, and the icon
// enlarged to the PNG sizes of the desktop's icon theme.
// What must hold: the same source always yields the same bytes, so the committed
// files in res/ can be checked against what this code writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

using Bytes = std::vector<std::uint8_t>;

struct PictureFile {
    std::string path; // relative to the resource folder, e.g. "bitmaps/toolbar.bmp"
    Bytes bytes;
};

// Every picture file of the program, in a fixed order.
std::vector<PictureFile> allPictureFiles();

} // namespace pictures
