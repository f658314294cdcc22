// The toolbar's geometry: one row of buttons from the indent on. Image buttons are the
// bitmap size plus the padding (24 by 22 for 16 by 15 images); separators are 8 pixels
// wide, or as wide as their iBitmap says. With TBSTYLE_LIST a text stands beside the
// image (or alone, for a button without an image); otherwise below it. Buttons without
// BTNS_AUTOSIZE share the widest width; every button has the row's height.
// What must hold: `layout` is the only writer of Button::rect and Toolbar::buttonSize.
#include "controls/toolbar.h"

#include "controls/control_kit.h"

#include <algorithm>

namespace platform::controls::toolbar {

namespace {

constexpr int separatorWidth = 8;
constexpr int textGap = 4;        // between an image and the text beside it
constexpr int textPadding = 12;   // left and right of a text, together
constexpr int dropArrowWidth = 14; // the arrow part of a BTNS_DROPDOWN button with TBSTYLE_EX_DRAWDDARROWS

int topOf(const Toolbar& bar) { return (styleOf(bar) & CCS_NODIVIDER) ? 0 : 2; }

bool hasImage(const Toolbar& bar, const Button& button)
{
    return imageListOf(bar) != nullptr && button.image != I_IMAGENONE && bar.bitmapSize.cx > 0 &&
           bar.bitmapSize.cy > 0;
}

int textWidth(const Toolbar& bar, const std::u16string& text)
{
    if (text.empty())
        return 0;
    MeasuringDC measuring(bar.window, bar.font);
    RECT bounds{0, 0, 0, 0};
    DrawTextW(measuring.dc(), text.c_str(), static_cast<int>(text.size()), &bounds, DT_CALCRECT | DT_SINGLELINE);
    return bounds.right - bounds.left;
}

// The width a button's content asks for.
int contentWidth(const Toolbar& bar, const Button& button)
{
    const std::u16string* text = textOf(bar, button);
    const int words = text != nullptr ? textWidth(bar, *text) : 0;
    const bool image = hasImage(bar, button);
    int width = 0;
    if (styleOf(bar) & TBSTYLE_LIST) {
        width = image ? bar.bitmapSize.cx + bar.padding.cx : 0;
        if (words > 0)
            width += (image ? textGap : 0) + words + (image ? bar.padding.cx / 2 : textPadding);
        if (!image && words == 0)
            width = bar.bitmapSize.cx + bar.padding.cx;
    } else {
        width = std::max<int>(bar.bitmapSize.cx + bar.padding.cx, words > 0 ? words + textPadding : 0);
    }
    if (hasSeparateArrow(bar, button))
        width += dropArrowWidth;
    return width;
}

int contentHeight(const Toolbar& bar, const std::vector<Button>& buttons)
{
    const bool list = (styleOf(bar) & TBSTYLE_LIST) != 0;
    bool anyText = false;
    for (const Button& button : buttons)
        if (const std::u16string* text = textOf(bar, button); text != nullptr && !text->empty())
            anyText = true;
    const int image = bar.bitmapSize.cy + bar.padding.cy;
    if (!anyText)
        return image;
    const int text = bar.textHeight + bar.padding.cy;
    return list ? std::max(image, text) : image + bar.textHeight;
}

} // namespace

bool isSeparator(const Button& button) { return (button.style & BTNS_SEP) != 0; }

bool isVisible(const Button& button) { return (button.state & TBSTATE_HIDDEN) == 0; }

bool hasSeparateArrow(const Toolbar& bar, const Button& button)
{
    return (button.style & BTNS_DROPDOWN) && (bar.extendedStyle & TBSTYLE_EX_DRAWDDARROWS) &&
           !(button.style & BTNS_WHOLEDROPDOWN);
}

RECT dropArrowRect(const Toolbar&, const Button& button)
{
    return RECT{button.rect.right - dropArrowWidth, button.rect.top, button.rect.right, button.rect.bottom};
}

void updateTextHeight(Toolbar& bar) { bar.textHeight = fontMetrics(bar.window, bar.font).tmHeight; }

void layout(Toolbar& bar)
{
    int uniformWidth = std::max<int>(bar.requestedButtonSize.cx, bar.bitmapSize.cx + bar.padding.cx);
    for (const Button& button : bar.buttons)
        if (!isSeparator(button) && !(button.style & BTNS_AUTOSIZE) && button.fixedWidth == 0)
            uniformWidth = std::max(uniformWidth, contentWidth(bar, button));
    const int height = std::max<int>(bar.requestedButtonSize.cy, contentHeight(bar, bar.buttons));
    bar.buttonSize = SIZE{uniformWidth, height};

    const int top = topOf(bar);
    int x = bar.indent;
    for (Button& button : bar.buttons) {
        if (!isVisible(button)) {
            button.rect = RECT{x, top, x, top};
            continue;
        }
        int width = uniformWidth;
        if (isSeparator(button))
            width = button.image > 0 ? button.image : separatorWidth;
        else if (button.fixedWidth > 0)
            width = button.fixedWidth;
        else if (button.style & BTNS_AUTOSIZE)
            width = contentWidth(bar, button);
        const int right = saturatedSum(x, width);
        button.rect = RECT{x, top, right, saturatedSum(top, height)};
        x = right;
    }
}

int rowHeight(const Toolbar& bar) { return bar.buttonSize.cy; }

int buttonAt(const Toolbar& bar, POINT client)
{
    for (std::size_t i = 0; i < bar.buttons.size(); ++i)
        if (isVisible(bar.buttons[i]) && PtInRect(&bar.buttons[i].rect, client))
            return static_cast<int>(i);
    return -1;
}

int hitTestResult(const Toolbar& bar, POINT client)
{
    int index = buttonAt(bar, client);
    if (index < 0)
        return -static_cast<int>(bar.buttons.size()) - 1;
    return isSeparator(bar.buttons[static_cast<std::size_t>(index)]) ? -index - 1 : index;
}

SIZE maximumSize(const Toolbar& bar)
{
    LONG right = bar.indent;
    for (const Button& button : bar.buttons)
        if (isVisible(button))
            right = std::max(right, button.rect.right);
    return SIZE{right, rowHeight(bar)};
}

// TB_AUTOSIZE and WM_SIZE: across the parent's top edge at the row's height (CCS_NOPARENTALIGN:
// where it is, at its own width; CCS_NORESIZE: not at all).
void fitToParent(Toolbar& bar)
{
    const int height = topOf(bar) + rowHeight(bar) + ((styleOf(bar) & CCS_NODIVIDER) ? 0 : 2);
    fitBarToParent(bar.window, height, BarEdge::top, bar.fitting);
}

} // namespace platform::controls::toolbar
