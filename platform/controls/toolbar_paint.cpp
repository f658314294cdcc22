// The toolbar's flat light look: the face colour behind everything; a hot button in a
// light blue with a border, a pressed or checked one a step darker; a separator as one
// vertical line; a disabled or indeterminate button's image greyed from the image and its
// mask; texts beside or below the image. NM_CUSTOMDRAW (NMTBCUSTOMDRAW) is sent before the
// paint and, when asked, around each button.
// What must hold: the parent may destroy the toolbar inside any custom-draw stage; after
// each one the paint stops if it did.
#include "controls/toolbar.h"

#include "controls/control_kit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::controls::toolbar {

namespace {

// The colours go up in steps: pressedFill equals hotBorder, so a button that goes from hot to down
// takes the old border colour as its ground and gets a darker border around it.
constexpr COLORREF hotFill = RGB(229, 243, 255);
constexpr COLORREF hotBorder = RGB(204, 232, 255);
constexpr COLORREF pressedFill = RGB(204, 232, 255);
constexpr COLORREF pressedBorder = RGB(153, 209, 255);
constexpr COLORREF checkedHotBorder = RGB(102, 167, 232);
constexpr COLORREF separatorColour = RGB(189, 189, 189);

// Turns the toolbar's own state into the CDIS_ bits that both the parent's custom draw and the
// drawing functions here read. The index must be within bar.buttons.
UINT itemState(const Toolbar& bar, int index)
{
    const Button& button = bar.buttons[static_cast<std::size_t>(index)];
    UINT state = 0;
    if (index == bar.hot)
        state |= CDIS_HOT;
    // A button looks pressed either because its state says so or because the mouse holds it. In
    // the second case the look goes as soon as pressedInside is false, although bar.pressed still
    // names the button.
    if ((button.state & TBSTATE_PRESSED) || (index == bar.pressed && bar.pressedInside))
        state |= CDIS_SELECTED;
    if (button.state & TBSTATE_CHECKED)
        state |= CDIS_CHECKED;
    // TBSTATE_ENABLED works the other way round from the other bits: its absence is what sets
    // CDIS_DISABLED.
    if (!(button.state & TBSTATE_ENABLED))
        state |= CDIS_DISABLED;
    if (button.state & TBSTATE_INDETERMINATE)
        state |= CDIS_INDETERMINATE;
    if (button.state & TBSTATE_MARKED)
        state |= CDIS_MARKED;
    return state;
}

// The colour a greyed image pixel takes: light, and darker where the image is dark.
COLORREF greyed(DWORD pixel)
{
    // A 32-bit DIB pixel has red in bits 16 to 23 and blue in the lowest byte, the reverse of a
    // COLORREF, so GetRValue and its like would swap the two.
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    const int blue = static_cast<int>(pixel & 0xFF);
    const int luminance = (red * 30 + green * 59 + blue * 11) / 100;
    // The weights above add up to 100, so luminance stays within 0 to 255 and the result within
    // 128 to 228. Black gives 128, white gives 228, and a middle grey of 128 gives 128 + 50 = 178.
    const BYTE value = static_cast<BYTE>(128 + luminance * 100 / 255);
    return RGB(value, value, value);
}

// One 32-bit image of the list drawn over a ground of `ground`; the pixels, top row first.
std::vector<DWORD> renderOver(HIMAGELIST list, int index, int width, int height, COLORREF ground)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so the first row in memory is the top row. With
    // a positive height the copied picture would stand on its head.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    std::vector<DWORD> pixels;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    if (bitmap != nullptr && memory != nullptr && bits != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        fillSolid(memory, RECT{0, 0, width, height}, ground);
        ImageList_Draw(list, index, memory, 0, 0, ILD_TRANSPARENT);
        // GDI may still hold the drawing calls in its batch. They must be carried out before the
        // bits are read directly, or the copy could miss the image.
        GdiFlush();
        const auto* data = static_cast<const DWORD*>(bits);
        // Rows of 32-bit pixels need no padding to a DWORD boundary, so the whole picture is one
        // run of width * height values. If the bitmap or the DC could not be made, the vector
        // stays empty and the caller takes that as failure.
        pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // The bitmap has to leave the DC before both are deleted, because GDI does not delete a
        // bitmap that is still selected.
        SelectObject(memory, previous);
    }
    if (memory != nullptr)
        DeleteDC(memory);
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    return pixels;
}

// The image greyed: a pixel is part of the picture where drawing it over black and over
// white gives the same colour, so the mask decides and the picture's own colours do not.
void drawGreyedImage(HDC dc, HIMAGELIST list, int index, int x, int y)
{
    int width = 0;
    int height = 0;
    if (!ImageList_GetIconSize(list, &width, &height) || width <= 0 || height <= 0)
        return;
    std::vector<DWORD> overBlack = renderOver(list, index, width, height, RGB(0, 0, 0));
    std::vector<DWORD> overWhite = renderOver(list, index, width, height, RGB(255, 255, 255));
    // A failed rendering leaves the button without its image; the frame and the text are drawn all
    // the same.
    if (overBlack.empty() || overBlack.size() != overWhite.size())
        return;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(column);
            // The top byte is masked off because it is no part of the colour. A transparent pixel
            // comes out as 000000 and FFFFFF, differs and is skipped; an opaque 336699 is the same
            // in both and is drawn grey. A half-transparent pixel differs too and is left out.
            if ((overBlack[at] & 0xFFFFFF) == (overWhite[at] & 0xFFFFFF))
                SetPixelV(dc, x + column, y + row, greyed(overBlack[at]));
        }
}

// Draws nothing for a button at rest or a disabled one. Pressed and checked share the fill and
// take precedence over hot.
void drawFrame(HDC dc, const RECT& rect, UINT state)
{
    const bool down = (state & (CDIS_SELECTED | CDIS_CHECKED)) != 0;
    if (!down && !(state & CDIS_HOT))
        return;
    if (state & CDIS_DISABLED)
        return;
    COLORREF border = down ? pressedBorder : hotBorder;
    // A checked button under the pointer would otherwise look just like one that is not; the
    // stronger border shows that it is hot. While it is being pressed it keeps the pressed border.
    if ((state & CDIS_CHECKED) && (state & CDIS_HOT) && !(state & CDIS_SELECTED))
        border = checkedHotBorder;
    fillSolid(dc, rect, down ? pressedFill : hotFill);
    frameSolid(dc, rect, border);
}

void drawSeparator(HDC dc, const RECT& rect)
{
    // The line is one pixel wide in the middle of the separator and stops two pixels short of both
    // ends. For a separator from 100 to 108 it covers x = 104.
    const LONG x = rect.left + (rect.right - rect.left) / 2;
    fillSolid(dc, RECT{x, rect.top + 2, x + 1, rect.bottom - 2}, separatorColour);
}

void drawDropArrow(HDC dc, const RECT& area, COLORREF colour)
{
    const LONG centreX = area.left + (area.right - area.left) / 2;
    const LONG top = area.top + (area.bottom - area.top) / 2 - 1;
    // The three rows get narrower by one pixel on both sides, 5, 3 and 1 pixels wide, which makes
    // a triangle pointing down around centreX.
    for (LONG row = 0; row < 3; ++row)
        fillSolid(dc, RECT{centreX - 2 + row, top + row, centreX + 3 - row, top + row + 1}, colour);
}

// The button without its arrow part.
RECT contentRect(const Toolbar& bar, const Button& button)
{
    RECT content = button.rect;
    if (hasSeparateArrow(bar, button))
        content.right = dropArrowRect(bar, button).left;
    return content;
}

// Draws the image, then the text, then the arrow, over the frame that paintButton has already
// drawn. Of `custom` it reads clrText alone, the text colour as the parent left it.
void drawContent(const Toolbar& bar, HDC dc, const Button& button, UINT state, const NMTBCUSTOMDRAW& custom)
{
    const RECT content = contentRect(bar, button);
    HIMAGELIST list = imageListOf(bar);
    const bool listStyle = (styleOf(bar) & TBSTYLE_LIST) != 0;
    const std::u16string* text = textOf(bar, button);
    const bool hasText = text != nullptr && !text->empty();
    // Negative image indexes such as I_IMAGENONE mean that there is no image to draw; the text
    // then starts at the content's edge.
    const bool image = list != nullptr && button.image >= 0 && bar.bitmapSize.cx > 0;
    const bool greyedLook = (state & (CDIS_DISABLED | CDIS_INDETERMINATE)) != 0;

    // Without a text the image is centred both ways: a 16 by 15 image in a 24 by 22 button stands
    // 4 from the left and 3 from the top. A text takes over one direction: in list style the image
    // goes to the left, otherwise to the top, at half the padding.
    int imageX = content.left + (content.right - content.left - bar.bitmapSize.cx) / 2;
    int imageY = content.top + (content.bottom - content.top - bar.bitmapSize.cy) / 2;
    if (hasText && listStyle)
        imageX = content.left + bar.padding.cx / 2;
    else if (hasText)
        imageY = content.top + bar.padding.cy / 2;
    if (image) {
        // The order matters. The disabled image list serves disabled buttons alone; an
        // indeterminate button is greyed from the normal image even where that list exists, and a
        // greyed button never takes its hot image.
        if (greyedLook && bar.disabledImages != nullptr && (state & CDIS_DISABLED))
            ImageList_Draw(bar.disabledImages, button.image, dc, imageX, imageY, ILD_TRANSPARENT);
        else if (greyedLook)
            drawGreyedImage(dc, list, button.image, imageX, imageY);
        else if ((state & CDIS_HOT) && bar.hotImages != nullptr)
            ImageList_Draw(bar.hotImages, button.image, dc, imageX, imageY, ILD_TRANSPARENT);
        else
            ImageList_Draw(list, button.image, dc, imageX, imageY, ILD_TRANSPARENT);
    }
    if (hasText) {
        RECT textRect = content;
        UINT format = DT_SINGLELINE | DT_END_ELLIPSIS;
        if (listStyle) {
            // These distances follow toolbar_layout.cpp: 4 is its textGap and 6 is half its
            // textPadding. If they change on one side only, texts are cut off or sit off centre.
            textRect.left = image ? imageX + bar.bitmapSize.cx + 4 : content.left + 6;
            format |= DT_LEFT | DT_VCENTER;
        } else {
            textRect.top = image ? imageY + bar.bitmapSize.cy : content.top;
            format |= DT_CENTER | DT_TOP;
        }
        if (button.style & BTNS_NOPREFIX)
            format |= DT_NOPREFIX;
        // Inside drawTextMask the owner's flags replace the ones chosen above; outside it they
        // have no effect. With DT_CENTER and DT_RIGHT in the mask and DT_RIGHT in the flags, a
        // centred text becomes right-aligned.
        format = (format & ~bar.drawTextMask) | (bar.drawTextFlags & bar.drawTextMask);
        SetTextColor(dc, (state & CDIS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : custom.clrText);
        DrawTextW(dc, text->c_str(), static_cast<int>(text->size()), &textRect, format);
    }
    if (hasSeparateArrow(bar, button))
        drawDropArrow(dc, dropArrowRect(bar, button),
                      (state & CDIS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT));
}

// Fills the structure with the colours the parent may read or change. Since paintButton builds a
// new one per button, a colour changed for one button does not carry over to the next.
NMTBCUSTOMDRAW customDrawFor(HDC dc, DWORD stage, const RECT& rect)
{
    NMTBCUSTOMDRAW custom{};
    custom.nmcd.dwDrawStage = stage;
    custom.nmcd.hdc = dc;
    custom.nmcd.rc = rect;
    custom.clrText = GetSysColor(COLOR_BTNTEXT);
    custom.clrTextHighlight = GetSysColor(COLOR_HIGHLIGHTTEXT);
    custom.clrBtnFace = GetSysColor(COLOR_BTNFACE);
    custom.clrBtnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    custom.clrHighlightHotTrack = hotFill;
    custom.nStringBkMode = TRANSPARENT;
    custom.nHLStringBkMode = TRANSPARENT;
    return custom;
}

// Paints one button; false when the toolbar was destroyed meanwhile.
bool paintButton(Toolbar& bar, HDC dc, int index, bool askEach)
{
    // A copy, not a reference: the notification below may make the parent insert or delete
    // buttons, which could move or free the vector's elements.
    const Button button = bar.buttons[static_cast<std::size_t>(index)];
    if (isSeparator(button)) {
        drawSeparator(dc, button.rect);
        return true;
    }
    UINT state = itemState(bar, index);
    NMTBCUSTOMDRAW custom = customDrawFor(dc, CDDS_ITEMPREPAINT, button.rect);
    custom.nmcd.dwItemSpec = static_cast<DWORD_PTR>(button.command);
    custom.nmcd.uItemState = state;
    custom.nmcd.lItemlParam = static_cast<LPARAM>(button.data);
    LRESULT answer = CDRF_DODEFAULT;
    if (askEach) {
        answer = notify(bar, custom.nmcd.hdr, NM_CUSTOMDRAW);
        if (bar.destroyed)
            return false;
    }
    // The parent has drawn the button itself, so the frame, the content and the post-paint
    // notification are all left out.
    if (answer & CDRF_SKIPDEFAULT)
        return true;
    // drawFrame draws border and ground together, so either of the two flags suppresses both.
    if (!(answer & TBCDRF_NOEDGES) && !(answer & TBCDRF_NOBACKGROUND))
        drawFrame(dc, button.rect, state);
    drawContent(bar, dc, button, state, custom);
    if (askEach && (answer & CDRF_NOTIFYPOSTPAINT)) {
        custom.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        notify(bar, custom.nmcd.hdr, NM_CUSTOMDRAW);
        if (bar.destroyed)
            return false;
    }
    return true;
}

} // namespace

// Fills the ground, asks the parent, then draws the buttons that touch `area`. Any return after a
// notification because of bar.destroyed must come before further use of the toolbar.
void paint(Toolbar& bar, HDC dc, const RECT& area)
{
    RECT client{};
    GetClientRect(bar.window, &client);
    DcState saved(dc, controlFont(bar.font));
    // The ground is laid before CDDS_PREPAINT is sent, so whatever the parent draws in its answer
    // stays visible under the buttons.
    fillSolid(dc, area, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);

    NMTBCUSTOMDRAW custom = customDrawFor(dc, CDDS_PREPAINT, client);
    LRESULT answer = notify(bar, custom.nmcd.hdr, NM_CUSTOMDRAW);
    if (bar.destroyed)
        return;
    if (!(answer & CDRF_SKIPDEFAULT)) {
        const bool askEach = (answer & CDRF_NOTIFYITEMDRAW) != 0;
        // The loop goes by index and reads the size again on each round, because a parent may
        // change the button list while it handles an item notification; iterators would not
        // survive that.
        for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
            if (i >= bar.buttons.size() || !isVisible(bar.buttons[i]))
                continue;
            RECT overlap{};
            // Buttons outside the area to be painted are neither drawn nor announced to the
            // parent.
            if (!IntersectRect(&overlap, &bar.buttons[i].rect, &area))
                continue;
            if (!paintButton(bar, dc, static_cast<int>(i), askEach))
                return;
        }
    }
    // This stage is sent whenever the parent asked for it, even if it also skipped the default
    // drawing.
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        custom.nmcd.dwDrawStage = CDDS_POSTPAINT;
        notify(bar, custom.nmcd.hdr, NM_CUSTOMDRAW);
        if (bar.destroyed)
            return;
    }
}

} // namespace platform::controls::toolbar
