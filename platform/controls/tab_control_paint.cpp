// Painting of the tab control in the flat light look of the version 6 control on
// Windows 10: grey tabs with a light border, the pointer's tab in light blue, the
// selected tab white, larger by `stripEdge` and joined to the white body (at its
// bottom edge with TCS_BOTTOM), and the two scroll arrows when the tabs do not fit.
// What must hold: no tab is drawn over the arrows; the selected tab is drawn last.
#include "controls/tab_control.h"

#include "controls/control_kit.h"

#include <algorithm>

namespace platform::controls::tab {

namespace {

constexpr COLORREF borderColour = RGB(217, 217, 217);
constexpr COLORREF tabFace = RGB(240, 240, 240);
constexpr COLORREF hotFace = RGB(216, 234, 249);
constexpr COLORREF hotBorder = RGB(126, 180, 234);
constexpr COLORREF arrowFace = RGB(225, 225, 225);
constexpr COLORREF arrowBorder = RGB(173, 173, 173);
constexpr COLORREF disabledGlyph = RGB(191, 191, 191);

// The tab's frame without the side that faces the body.
void frameTab(HDC dc, const RECT& rect, COLORREF colour, bool bottom)
{
    fillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
    fillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
    if (bottom)
        fillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
    else
        fillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, colour);
}

void drawContent(const TabControl& control, HDC dc, const Tab& tab, RECT rect)
{
    int imageWidth = 0;
    int imageHeight = 0;
    if (control.images != nullptr && tab.image >= 0)
        ImageList_GetIconSize(control.images, &imageWidth, &imageHeight);
    SIZE text{};
    GetTextExtentPoint32W(dc, tab.text.data(), static_cast<int>(tab.text.size()), &text);
    const int gap = imageWidth > 0 && text.cx > 0 ? control.paddingX / 2 : 0;
    const int content = imageWidth + gap + text.cx;
    int x = rect.left + std::max(0, static_cast<int>(rect.right - rect.left) - content) / 2;
    if (imageWidth > 0) {
        ImageList_Draw(control.images, tab.image, dc, x, rect.top + (rect.bottom - rect.top - imageHeight) / 2,
                       ILD_TRANSPARENT);
        x += imageWidth + gap;
    }
    RECT textRect{x, rect.top, rect.right, rect.bottom};
    DrawTextW(dc, tab.text.data(), static_cast<int>(tab.text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS);
}

void drawTab(const TabControl& control, HDC dc, const Layout& layout, int index)
{
    const bool bottom = isBottom(control);
    const bool selected = index == control.selected;
    const bool hot = index == control.hot && !selected;
    RECT rect = selected ? selectedTabRect(control, layout, index) : tabRect(control, layout, index);
    RECT framed = rect;
    if (!selected && index > control.firstVisible)
        framed.left -= 1; // neighbours share one border line
    fillSolid(dc, framed, selected ? GetSysColor(COLOR_WINDOW) : hot ? hotFace : tabFace);
    frameTab(dc, framed, hot ? hotBorder : borderColour, bottom);

    RECT content = tabRect(control, layout, index);
    if (selected)
        OffsetRect(&content, 0, bottom ? 1 : -1);
    drawContent(control, dc, control.tabs[static_cast<std::size_t>(index)], content);
    if (selected && control.focused) {
        RECT focus = content;
        InflateRect(&focus, -3, -3);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        DrawFocusRect(dc, &focus);
    }
}

void drawArrow(HDC dc, const RECT& rect, bool pointsLeft, bool enabled, bool pressed)
{
    fillSolid(dc, rect, pressed && enabled ? RGB(204, 228, 247) : arrowFace);
    frameSolid(dc, rect, pressed && enabled ? RGB(0, 84, 153) : arrowBorder);
    const COLORREF glyph = enabled ? GetSysColor(COLOR_BTNTEXT) : disabledGlyph;
    const int centreX = (rect.left + rect.right) / 2;
    const int centreY = (rect.top + rect.bottom) / 2;
    for (int k = 0; k < 4; ++k) {
        int x = pointsLeft ? centreX - 2 + k : centreX + 1 - k;
        fillSolid(dc, RECT{x, centreY - k, x + 1, centreY + k + 1}, glyph);
    }
}

// The tabs shown, clipped before the arrows, the selected one last.
void drawStrip(const TabControl& control, HDC dc, const Layout& layout)
{
    DcState clip(dc);
    IntersectClipRect(dc, 0, 0, layout.stripRight, layout.client.bottom);
    const int count = static_cast<int>(control.tabs.size());
    for (int i = control.firstVisible; i < count; ++i) {
        if (tabRect(control, layout, i).left >= layout.stripRight)
            break;
        if (i != control.selected)
            drawTab(control, dc, layout, i);
    }
    if (control.selected >= control.firstVisible && control.selected < count &&
        tabRect(control, layout, control.selected).left < layout.stripRight)
        drawTab(control, dc, layout, control.selected);
}

} // namespace

void paint(TabControl& control, HDC dc, const RECT& area)
{
    (void)area; // BeginPaint clips to it; the strip is cheap to draw whole
    Layout layout = layoutOf(control);
    DcState saved(dc, controlFont(control.font));
    fillSolid(dc, layout.client, GetSysColor(COLOR_BTNFACE));
    fillSolid(dc, layout.body, GetSysColor(COLOR_WINDOW));
    frameSolid(dc, layout.body, borderColour);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    drawStrip(control, dc, layout);
    if (layout.arrows) {
        const bool canLeft = control.firstVisible > 0;
        const bool canRight = control.firstVisible < lastFirstVisible(control, layout);
        drawArrow(dc, layout.leftArrow, true, canLeft, control.pressedArrow == 0);
        drawArrow(dc, layout.rightArrow, false, canRight, control.pressedArrow == 1);
    }
}

} // namespace platform::controls::tab
