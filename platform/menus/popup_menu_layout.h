// The geometry of one popup menu level: each item's rectangle, the label and shortcut
// columns (the text after \t is right-aligned in a column of its own), the window size,
// and hit-testing. Sizes come from the menu font of SPI_GETNONCLIENTMETRICS.
// What must hold: every rectangle lies inside the popup's client area; an owner-drawn
// item's measured size is clamped, so no answer (up to INT_MAX) overflows a sum.
#pragma once

#include "windows.h"

#include <string>
#include <vector>

namespace platform::menus {

// The fixed parts of the flat look, in pixels at 96 DPI.
struct MenuLook {
    static constexpr int frame = 3;            // border (1) and padding (2) around the items
    static constexpr int gutterWidth = 28;     // check mark or item image column
    static constexpr int labelGap = 4;         // gutter to label
    static constexpr int shortcutGap = 28;     // label to shortcut column
    static constexpr int arrowWidth = 20;      // submenu arrow column at the right
    static constexpr int separatorHeight = 7;
    static constexpr int itemPadding = 3;      // a text item's height over the menu bar height
    static constexpr int ownerDrawLimit = 4096; // largest measured width or height taken
};

// The menu fonts, made from the menu font of SPI_GETNONCLIENTMETRICS for each menu
// tracked and deleted when it ends.
struct MenuFonts {
    HFONT normal = nullptr;
    HFONT bold = nullptr; // the default item
    int lineHeight = 15;
    int itemHeight = 22; // a text item: iMenuHeight of the metrics plus padding, at least the line plus padding
};
MenuFonts createMenuFonts();
void deleteMenuFonts(MenuFonts& fonts);

// An item's text split at its first tab: the label (with & mnemonics) and the shortcut.
struct ItemText {
    std::u16string label;
    std::u16string shortcut;
};
ItemText splitItemText(const std::u16string& text);

// The mnemonic of a label: the character after a single &, lower-cased; 0 for none.
char16_t mnemonicOf(const std::u16string& label);

struct ItemBox {
    RECT rect{0, 0, 0, 0}; // client coordinates
    bool separator = false;
};

struct PopupLayout {
    SIZE size{0, 0};            // the whole window
    std::vector<ItemBox> items; // one per item
    int labelLeft = 0;       // x of the label column
    int shortcutRight = 0;   // the right edge the shortcut texts are aligned to
};

// Lays out `menu` as it is now; owner-drawn items are measured with WM_MEASUREITEM sent
// to `owner` (which may be destroyed meanwhile: the caller checks). Returns an empty
// layout when the menu is gone.
PopupLayout layoutPopup(HMENU menu, HWND owner, const MenuFonts& fonts);

// The item under `client`, or -1 (outside every item, or on a separator).
int itemAtPoint(const PopupLayout& layout, POINT client);

} // namespace platform::menus
