// Popup menu geometry: items stacked from the top inside the frame, text items as tall
// as the menu font's line plus padding, separators thin, owner-drawn items as their
// owner measures them; the window as wide as the widest label plus the widest shortcut.
// What must hold: the layout is computed from copies of the items, since WM_MEASUREITEM
// may change or destroy the menu while it runs.
#include "menus/popup_menu_layout.h"

#include "menus/menu_objects.h"

#include <algorithm>
#include <cassert>
#include <cwctype>

namespace platform::menus {

namespace {

// The width of a label as drawn: & prefixes take no room.
int labelWidth(HDC dc, const std::u16string& text, bool noPrefix)
{
    // A missing shortcut arrives here as an empty string and must measure 0, since layoutPopup
    // reserves a shortcut column as soon as one width is above 0.
    if (text.empty())
        return 0;
    RECT rect{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only grows the rectangle. The width holds for the font
    // selected in `dc` at this moment, so the caller selects it first.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_SINGLELINE | DT_CALCRECT | (noPrefix ? DT_NOPREFIX : 0));
    return rect.right - rect.left;
}

struct Measured {
    int height = 0;
    int labelWidth = 0;    // for owner-drawn and bitmap items: the whole content width
    int shortcutWidth = 0;
    bool separator = false;
};

Measured measureOwnerDrawn(const MenuItem& item, HWND owner, int lineHeight)
{
    // The height starts as one text line and the width as 0; both stand if the owner is gone or
    // leaves the message unanswered.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.id, 0, static_cast<UINT>(lineHeight), item.data};
    if (IsWindow(owner))
        SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    Measured result;
    // The clamp works on the unsigned value before the cast: an answer of 0xFFFFFFFF becomes 4096,
    // not -1.
    result.height = static_cast<int>(std::min<UINT>(measure.itemHeight, MenuLook::ownerDrawLimit));
    result.labelWidth = static_cast<int>(std::min<UINT>(measure.itemWidth, MenuLook::ownerDrawLimit));
    return result;
}

Measured measureBitmapItem(const MenuItem& item, int textHeight)
{
    Measured result;
    BITMAP bitmap{};
    // GetObjectW returns the number of bytes it filled in, so any handle that is not a bitmap
    // fails the comparison and the item falls back to width 0 and the height of a text item.
    if (GetObjectW(item.typeBitmap, sizeof(bitmap), &bitmap) == sizeof(bitmap)) {
        result.labelWidth = std::min<int>(bitmap.bmWidth, MenuLook::ownerDrawLimit);
        result.height = std::min<int>(bitmap.bmHeight + 4, MenuLook::ownerDrawLimit);
    }
    result.height = std::max(result.height, textHeight);
    return result;
}

Measured measureItem(HDC dc, const MenuItem& item, HWND owner, const MenuFonts& fonts)
{
    const int textHeight = fonts.itemHeight;
    // The order of the tests decides for items with several type bits: a separator that is also
    // owner-drawn stays a thin line, and its owner is not asked.
    if (item.type & MFT_SEPARATOR) {
        Measured result;
        result.height = MenuLook::separatorHeight;
        result.separator = true;
        return result;
    }
    if (item.type & MFT_OWNERDRAW)
        return measureOwnerDrawn(item, owner, fonts.lineHeight);
    if (item.type & MFT_BITMAP)
        return measureBitmapItem(item, textHeight);
    ItemText text = splitItemText(item.text);
    // The default item is measured in bold because its label is wider that way. The font stays
    // selected on return; layoutPopup restores the original one after the last item.
    SelectObject(dc, (item.state & MFS_DEFAULT) ? fonts.bold : fonts.normal);
    Measured result;
    result.height = textHeight;
    result.labelWidth = labelWidth(dc, text.label, false);
    // A shortcut is measured with DT_NOPREFIX, so an & in it takes up room, unlike in the label.
    result.shortcutWidth = labelWidth(dc, text.shortcut, true);
    return result;
}

} // namespace

MenuFonts createMenuFonts()
{
    MenuFonts fonts;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // On failure the caller gets the struct's defaults: null fonts, a line of 15 and an item
    // height of 22.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return fonts;
    fonts.normal = CreateFontIndirectW(&metrics.lfMenuFont);
    LOGFONTW bold = metrics.lfMenuFont;
    bold.lfWeight = FW_BOLD;
    fonts.bold = CreateFontIndirectW(&bold);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, fonts.normal);
    TEXTMETRICW text{};
    if (GetTextMetricsW(dc, &text))
        fonts.lineHeight = text.tmHeight;
    // With a line of 15 and an iMenuHeight of 19 both sides give 22; a taller line of 20 wins with
    // 27. If GetTextMetricsW failed, the default line of 15 is used.
    fonts.itemHeight = std::max(fonts.lineHeight + 7, metrics.iMenuHeight + MenuLook::itemPadding);
    // The font must leave the DC before the DC goes, as GDI does not delete a font that is still
    // selected.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return fonts;
}


void deleteMenuFonts(MenuFonts& fonts)
{
    DeleteObject(fonts.normal);
    DeleteObject(fonts.bold);
    // Back to null handles and default sizes, so the caller's struct keeps no deleted font.
    fonts = MenuFonts{};
}

ItemText splitItemText(const std::u16string& text)
{
    // Only the first tab splits: "Copy\tCtrl+C" gives "Copy" and "Ctrl+C", and a later tab stays
    // in the shortcut.
    std::size_t tab = text.find(u'\t');
    if (tab == std::u16string::npos)
        return ItemText{text, {}};
    return ItemText{text.substr(0, tab), text.substr(tab + 1)};
}

char16_t mnemonicOf(const std::u16string& label)
{
    // Stopping one short of the end keeps label[i + 1] in range, so a trailing & counts for
    // nothing. In "R&&D &x" the pair is stepped over and the result is 'x'.
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != u'&')
            continue;
        if (label[i + 1] == u'&') {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        return static_cast<char16_t>(std::towlower(static_cast<wint_t>(label[i + 1])));
    }
    return 0;
}

PopupLayout layoutPopup(HMENU handle, HWND owner, const MenuFonts& fonts)
{
    PopupLayout layout;
    Menu* menu = findMenu(handle);
    if (menu == nullptr)
        return layout;
    // `menu` is not touched after this copy, because measuring an owner-drawn item can run code
    // that destroys it.
    const std::vector<MenuItem> items = menu->items;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previousFont = SelectObject(dc, fonts.normal);
    std::vector<Measured> measured;
    measured.reserve(items.size());
    int widestLabel = 0;
    int widestShortcut = 0;
    for (const MenuItem& item : items) {
        measured.push_back(measureItem(dc, item, owner, fonts));
        widestLabel = std::max(widestLabel, measured.back().labelWidth);
        widestShortcut = std::max(widestShortcut, measured.back().shortcutWidth);
    }
    SelectObject(dc, previousFont);
    DeleteDC(dc);

    const int frame = MenuLook::frame;
    layout.labelLeft = frame + MenuLook::gutterWidth + MenuLook::labelGap;
    // With a widest label of 60 and a widest shortcut of 40, labelLeft is 3 + 28 + 4 = 35,
    // contentRight 35 + 60 + 28 + 40 = 163, itemRight 183 and the window 186 wide. Without
    // shortcuts the gap goes too, and the window is 118 wide.
    int contentRight = layout.labelLeft + widestLabel;
    if (widestShortcut > 0)
        contentRight += MenuLook::shortcutGap + widestShortcut;
    layout.shortcutRight = contentRight;
    const int itemRight = contentRight + MenuLook::arrowWidth;
    int y = frame;
    // Boxes are placed in a second pass since their common width depends on every item. They touch
    // without gaps: heights 22, 7 and 22 give tops 3, 25 and 32 and a window height of 57. A box's
    // index is its item's position, which itemAtPoint relies on.
    for (const Measured& each : measured) {
        layout.items.push_back(ItemBox{RECT{frame, y, itemRight, y + each.height}, each.separator});
        y += each.height;
    }
    layout.size = SIZE{itemRight + frame, y + frame};
    for ([[maybe_unused]] const ItemBox& box : layout.items)
        assert(box.rect.left >= 0 && box.rect.top >= 0 && box.rect.right <= layout.size.cx &&
               box.rect.bottom <= layout.size.cy);
    return layout;
}

int itemAtPoint(const PopupLayout& layout, POINT client)
{
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        const ItemBox& box = layout.items[i];
        // PtInRect leaves out the right and bottom edges, so a point on the line shared by two
        // boxes belongs to the lower one.
        if (PtInRect(&box.rect, client))
            return box.separator ? -1 : static_cast<int>(i);
    }
    return -1;
}

} // namespace platform::menus
