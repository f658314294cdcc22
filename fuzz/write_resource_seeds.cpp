// Writes the resource fuzzer's seed inputs from the program's own resources: one file
// per resource kind in the folder named, each a list of records as resource_fuzz.cpp
// reads them (type index as a word, id - 1, length as a word, the bytes). Run by hand
// when the program's resources change: fuzz_write_resource_seeds fuzz/corpus/resources
#include "res/program_resources.h"
#include "res/resource_ids.h"

#include "windows.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The order of recordTypes in resource_fuzz.cpp.
enum TypeIndex : unsigned { bitmap, icon, iconGroup, menu, accelerator, string, dialog };

struct Seed {
    std::vector<unsigned char> bytes;

    bool add(TypeIndex index, WORD slot, LPCWSTR type, WORD id)
    {
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
        if (!found)
            return false;
        const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
        const DWORD size = SizeofResource(nullptr, found);
        bytes.push_back(static_cast<unsigned char>(index));
        bytes.push_back(0);
        bytes.push_back(static_cast<unsigned char>(slot - 1));
        bytes.push_back(static_cast<unsigned char>(size));
        bytes.push_back(static_cast<unsigned char>(size >> 8));
        bytes.insert(bytes.end(), data, data + size);
        return true;
    }
    void write(const std::string& path) const
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    registerProgramResources(GetModuleHandleW(nullptr));
    using namespace resourceIds;
    Seed bitmaps;
    bitmaps.add(bitmap, 1, RT_BITMAP, mainFrame);
    bitmaps.add(bitmap, 2, RT_BITMAP, treeBitmap);
    bitmaps.add(bitmap, 3, RT_BITMAP, sortMarkBitmap);
    bitmaps.write(folder + "/program-bitmaps");
    Seed icons;
    icons.add(icon, largeIcon, RT_ICON, largeIcon);
    icons.add(icon, smallIcon, RT_ICON, smallIcon);
    icons.add(iconGroup, 3, RT_GROUP_ICON, mainFrame);
    icons.write(folder + "/program-icon");
    Seed menus;
    menus.add(menu, 1, RT_MENU, mainFrame);
    menus.add(accelerator, 1, RT_ACCELERATOR, mainFrame);
    menus.write(folder + "/program-menu-and-accelerators");
    Seed texts;
    WORD slot = 1;
    for (WORD block = 1; block < 4096 && slot <= 8; ++block)
        if (texts.add(string, slot, RT_STRING, block))
            ++slot;
    texts.write(folder + "/program-strings");
    Seed dialogs;
    dialogs.add(dialog, 1, RT_DIALOG, aboutDialog);
    dialogs.write(folder + "/program-about-dialog");
    return 0;
}
