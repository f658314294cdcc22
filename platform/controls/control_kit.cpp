// The control authors' kit: fills, DC state, font metrics and class registration
// shared by every control, so that none repeats them.
#include "controls/control_kit.h"
#include "core/system_classes.h"

#include "commctrl_base.h"

namespace platform::controls {

// Holds the drawing, measuring, placement and class registration helpers that controls build on.
// Code that borrows a device context puts it back as it was: the fills restore the brush colour,
// and DcState and MeasuringDC undo their changes in their destructors. Measuring goes through
// controlFont, so a control without a font of its own is measured with the default GUI font.
void fillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    COLORREF previous = SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, previous);
}

void frameSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    COLORREF previous = SetDCBrushColor(dc, colour);
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, previous);
}

HFONT controlFont(HFONT font) { return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

DcState::DcState(HDC dc, HFONT font) : dc(dc), saved(SaveDC(dc))
{
    // The earlier font need not be remembered, since SaveDC has already recorded it and RestoreDC
    // brings it back.
    if (font != nullptr)
        SelectObject(dc, font);
}

DcState::~DcState() { RestoreDC(dc, saved); }

MeasuringDC::MeasuringDC(HWND window, HFONT font)
    : window(window), handle(GetDC(window)), previous(SelectObject(handle, controlFont(font)))
{
}

MeasuringDC::~MeasuringDC()
{
    // The font must be swapped out before the release, while the handle is still ours to use.
    SelectObject(handle, previous);
    ReleaseDC(window, handle);
}

int MeasuringDC::textWidth(const WCHAR* text, int length) const
{
    // A length of -1 is not taken as "up to the terminator"; it measures as 0.
    if (text == nullptr || length <= 0)
        return 0;
    SIZE extent{};
    GetTextExtentPoint32W(handle, text, length, &extent);
    return extent.cx;
}

TEXTMETRICW fontMetrics(HWND window, HFONT font)
{
    TEXTMETRICW metrics{};
    MeasuringDC measuring(window, font);
    GetTextMetricsW(measuring.dc(), &metrics);
    return metrics;
}

// Right and bottom edges are exclusive: with a client 100 wide, x = 99 is inside and x = 100 sets
// toRight. A point off a corner sets two bits, one inside sets none.
UINT outsideBits(const RECT& client, POINT point, const OutsideBits& bits)
{
    UINT flags = 0;
    if (point.y < client.top)
        flags |= bits.above;
    if (point.y >= client.bottom)
        flags |= bits.below;
    if (point.x < client.left)
        flags |= bits.toLeft;
    if (point.x >= client.right)
        flags |= bits.toRight;
    return flags;
}

void fitBarToParent(HWND bar, int height, BarEdge usualEdge, bool& fitting)
{
    const auto style = static_cast<DWORD>(GetWindowLongW(bar, GWL_STYLE));
    HWND parent = GetParent(bar);
    // SetWindowPos sends its size messages before it returns, so a bar that refits itself on them
    // would re-enter here; `fitting` ends that recursion.
    if (parent == nullptr || (style & CCS_NORESIZE) || fitting)
        return;
    RECT parentClient{};
    GetClientRect(parent, &parentClient);
    RECT current{};
    GetWindowRect(bar, &current);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&current), 2);
    // CCS_BOTTOM is the bits of CCS_TOP and CCS_NOMOVEY together, so it doubles as the mask, and
    // the result must be compared whole.
    const DWORD edge = style & CCS_BOTTOM;
    const bool bottom = edge == CCS_BOTTOM || (edge == 0 && usualEdge == BarEdge::bottom);
    int x = 0;
    // In a parent client 400 by 300, a bottom bar of height 20 lands at y = 280, 400 wide.
    int y = bottom ? saturatedDifference(parentClient.bottom, height) : 0;
    int width = parentClient.right;
    if (style & CCS_NOPARENTALIGN) {
        x = current.left;
        y = current.top;
        width = current.right - current.left;
    } else if (edge == CCS_NOMOVEY) {
        y = current.top;
    }
    if (x == current.left && y == current.top && width == current.right - current.left &&
        height == current.bottom - current.top)
        return;
    fitting = true;
    SetWindowPos(bar, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    fitting = false;
}

bool registerControlClass(const ControlClassInfo& info)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // An existing class counts as success and is left untouched, so registering twice is harmless.
    if (GetClassInfoExW(nullptr, info.name, &existing))
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = info.style | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = info.procedure;
    windowClass.cbWndExtra = info.extraBytes;
    windowClass.hCursor = info.cursor != nullptr ? LoadCursorW(nullptr, info.cursor) : nullptr;
    // Colour index 0 is valid, so the brush field holds index + 1 to tell it from "no brush"; a
    // negative index leaves the field null.
    if (info.backgroundColour >= 0)
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(info.backgroundColour + 1));
    windowClass.lpszClassName = info.name;
    return registerSystemClass(windowClass) != 0;
}

} // namespace platform::controls
