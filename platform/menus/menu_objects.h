// Menu objects behind HMENU values, for the menu functions and for the parts of the
// platform that draw and track menus (the popup menu window, the command bar).
// What must hold: an item's submenu is a handle, looked up on every use, so a menu
// destroyed elsewhere is simply not found; a menu never owns a submenu twice.
#pragma once

#include "win_menus.h"

#include <string>
#include <vector>

namespace platform {

struct MenuItem {
    UINT type = MFT_STRING; // MFT_* bits
    UINT state = 0;         // MFS_* bits
    UINT id = 0;
    HMENU submenu = nullptr;
    std::u16string text;
    HBITMAP typeBitmap = nullptr; // the picture of an MFT_BITMAP item
    HBITMAP itemBitmap = nullptr; // hbmpItem, shown beside the text
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
    ULONG_PTR data = 0;
};

struct Menu {
    bool popup = false; // from CreatePopupMenu, or a popup of a loaded template
    std::vector<MenuItem> items;
};

// The menu of a live handle, or null.
Menu* findMenu(HMENU menu);

// Builds a menu from a plain MENU template of `size` bytes; null when the bytes are
// not a complete plain template. Never reads past `size`.
HMENU loadMenuTemplate(const BYTE* bytes, std::size_t size);

} // namespace platform
