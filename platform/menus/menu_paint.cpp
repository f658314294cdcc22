// Painting of one popup menu level in the flat light look: a light ground with a thin
// border; per item the highlight, a check or radio mark or the item's image in the
// gutter, the label (bold for the default item, grey when disabled, & mnemonics
// underlined only while keyboard cues are shown), the shortcut right-aligned in its
// column, a submenu arrow; separators as a thin line; owner-drawn items by WM_DRAWITEM.
// An item bitmap that is a 32-bit DIB section with alpha is blended over the ground.
// What must hold: the menu is found again for every item, since WM_DRAWITEM may change
// or destroy it, or destroy the owner (then owner-drawn items are left blank).
#include "menus/menu_tracker.h"

#include "menus/menu_objects.h"

namespace platform::menus {

namespace {

struct Palette {
    COLORREF ground = GetSysColor(COLOR_MENU);
    COLORREF border = GetSysColor(COLOR_BTNSHADOW);
    COLORREF text = GetSysColor(COLOR_MENUTEXT);
    COLORREF disabledText = GetSysColor(COLOR_GRAYTEXT);
    COLORREF hot = RGB(145, 201, 247);
    COLORREF hotDisabled = RGB(222, 222, 222);
    COLORREF separator = RGB(215, 215, 215);
    COLORREF checkedImageGround = RGB(204, 232, 255);
};

void fill(HDC dc, const RECT& rect, COLORREF colour)
{
    SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// A real bitmap handle, not one of the small HBMMENU_* values or HBMMENU_CALLBACK.
bool drawableBitmap(HBITMAP bitmap)
{
    auto value = reinterpret_cast<LONG_PTR>(bitmap);
    return value > 11 || value < -1;
}

// A 32-bit DIB section whose top bytes are not all zero carries premultiplied alpha
// (as Win32 treats such an item bitmap); one drawn by GDI alone is opaque.
bool carriesAlpha(const BITMAP& info)
{
    if (info.bmBits == nullptr || info.bmBitsPixel != 32 || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    const auto* pixels = static_cast<const DWORD*>(info.bmBits);
    const std::size_t count = static_cast<std::size_t>(info.bmWidth) * static_cast<std::size_t>(info.bmHeight);
    for (std::size_t i = 0; i < count; ++i)
        if (pixels[i] & 0xFF000000u)
            return true;
    return false;
}

void drawBitmap(HDC dc, HBITMAP bitmap, int centreX, int centreY, int left, int top, bool centred)
{
    BITMAP info{};
    if (!drawableBitmap(bitmap) || GetObjectW(bitmap, sizeof(info), &info) != sizeof(info))
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    int x = centred ? centreX - info.bmWidth / 2 : left;
    int y = centred ? centreY - info.bmHeight / 2 : top;
    if (carriesAlpha(info))
        AlphaBlend(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth, info.bmHeight,
                   BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    else
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

void drawCheckMark(HDC dc, int centreX, int centreY, COLORREF colour, bool radio)
{
    SetDCPenColor(dc, colour);
    SetDCBrushColor(dc, colour);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(DC_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(DC_BRUSH));
    if (radio) {
        Ellipse(dc, centreX - 3, centreY - 3, centreX + 3, centreY + 3);
    } else {
        for (int thickness = 0; thickness < 2; ++thickness) {
            POINT stroke[3] = {{centreX - 4, centreY - 1 + thickness},
                               {centreX - 1, centreY + 2 + thickness},
                               {centreX + 5, centreY - 4 + thickness}};
            Polyline(dc, stroke, 3);
        }
    }
    SelectObject(dc, brush);
    SelectObject(dc, pen);
}

void drawSubmenuArrow(HDC dc, const RECT& item, COLORREF colour)
{
    const int x = item.right - MenuLook::arrowWidth / 2 - 2;
    const int y = (item.top + item.bottom) / 2;
    POINT triangle[3] = {{x, y - 4}, {x + 4, y}, {x, y + 4}};
    SetDCPenColor(dc, colour);
    SetDCBrushColor(dc, colour);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(DC_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(DC_BRUSH));
    Polygon(dc, triangle, 3);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
}

UINT ownerDrawState(const MenuItem& item, bool hot, bool cues)
{
    UINT state = hot ? ODS_SELECTED : 0;
    if (item.state & MFS_GRAYED)
        state |= ODS_GRAYED | ODS_DISABLED;
    if (item.state & MFS_CHECKED)
        state |= ODS_CHECKED;
    if (item.state & MFS_DEFAULT)
        state |= ODS_DEFAULT;
    if (!cues)
        state |= ODS_NOACCEL;
    return state;
}

void drawOwnerDrawn(HDC dc, const MenuTracker& tracker, HMENU menu, const MenuItem& item, const RECT& rect, bool hot)
{
    if (!IsWindow(tracker.owner))
        return;
    DRAWITEMSTRUCT draw{ODT_MENU, 0, item.id, ODA_DRAWENTIRE, ownerDrawState(item, hot, tracker.showCues),
                        reinterpret_cast<HWND>(menu), dc, rect, item.data};
    int saved = SaveDC(dc);
    SendMessageW(tracker.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    RestoreDC(dc, saved);
}

void drawTextItem(HDC dc, const MenuTracker& tracker, const PopupLevel& level, const MenuItem& item, const RECT& rect,
                  const Palette& palette)
{
    const bool disabled = (item.state & MFS_GRAYED) != 0;
    const int centreY = (rect.top + rect.bottom) / 2;
    const int gutterCentre = rect.left + MenuLook::gutterWidth / 2;
    const COLORREF ink = disabled ? palette.disabledText : palette.text;
    const bool hasImage = drawableBitmap(item.itemBitmap);
    if (item.state & MFS_CHECKED) {
        if (hasImage) {
            RECT ground{gutterCentre - 11, rect.top + 1, gutterCentre + 11, rect.bottom - 1};
            fill(dc, ground, palette.checkedImageGround);
        } else {
            drawCheckMark(dc, gutterCentre, centreY, ink, (item.type & MFT_RADIOCHECK) != 0);
        }
    }
    if (hasImage)
        drawBitmap(dc, item.itemBitmap, gutterCentre, centreY, 0, 0, true);
    if (item.type & MFT_BITMAP) {
        drawBitmap(dc, item.typeBitmap, 0, 0, level.layout.labelLeft, rect.top + 2, false);
    } else {
        const MenuFonts& fonts = tracker.fonts;
        HGDIOBJ previousFont = SelectObject(dc, (item.state & MFS_DEFAULT) ? fonts.bold : fonts.normal);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        ItemText text = splitItemText(item.text);
        RECT labelRect{level.layout.labelLeft, rect.top, level.layout.shortcutRight, rect.bottom};
        DrawTextW(dc, text.label.c_str(), static_cast<int>(text.label.size()), &labelRect,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | (tracker.showCues ? 0 : DT_HIDEPREFIX));
        if (!text.shortcut.empty()) {
            RECT shortcutRect{level.layout.labelLeft, rect.top, level.layout.shortcutRight, rect.bottom};
            DrawTextW(dc, text.shortcut.c_str(), static_cast<int>(text.shortcut.size()), &shortcutRect,
                      DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        }
        SelectObject(dc, previousFont);
    }
    if (item.submenu != nullptr)
        drawSubmenuArrow(dc, rect, ink);
}

void paintItem(HDC dc, const MenuTracker& tracker, const PopupLevel& level, std::size_t index, const Palette& palette)
{
    Menu* menu = findMenu(level.menu);
    if (menu == nullptr || index >= menu->items.size() || index >= level.layout.items.size())
        return;
    const MenuItem item = menu->items[index];
    const RECT rect = level.layout.items[index].rect;
    const bool hot = level.hot == static_cast<int>(index);
    if (item.type & MFT_SEPARATOR) {
        const int y = (rect.top + rect.bottom) / 2;
        fill(dc, RECT{level.layout.labelLeft, y, rect.right, y + 1}, palette.separator);
        return;
    }
    if (hot)
        fill(dc, rect, (item.state & MFS_GRAYED) ? palette.hotDisabled : palette.hot);
    if (item.type & MFT_OWNERDRAW)
        drawOwnerDrawn(dc, tracker, level.menu, item, rect, hot);
    else
        drawTextItem(dc, tracker, level, item, rect, palette);
}

} // namespace

void paintPopup(HDC dc, const MenuTracker& tracker, const PopupLevel& level)
{
    const Palette palette;
    const RECT whole{0, 0, level.layout.size.cx, level.layout.size.cy};
    fill(dc, whole, palette.ground);
    SetDCBrushColor(dc, palette.border);
    FrameRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    for (std::size_t i = 0; i < level.layout.items.size(); ++i)
        paintItem(dc, tracker, level, i, palette);
}

void invalidateItem(const PopupLevel& level, int item)
{
    if (item < 0 || static_cast<std::size_t>(item) >= level.layout.items.size() || !IsWindow(level.window))
        return;
    InvalidateRect(level.window, &level.layout.items[static_cast<std::size_t>(item)].rect, FALSE);
}

} // namespace platform::menus
