// Writes the program's pictures (.bmp, .ico and the icon's .png sizes) into the resource folder.
// Usage: draw_pictures [resource folder]; without an argument it writes into the
// source tree's res/, which is where the committed pictures live.
#include "picture_art.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    std::filesystem::path folder = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(QUORBELIX_RES_DIR);
    for (const pictures::PictureFile& file : pictures::allPictureFiles()) {
        std::filesystem::path path = folder / file.path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "draw_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", path.c_str(), file.bytes.size());
    }
    return 0;
}
