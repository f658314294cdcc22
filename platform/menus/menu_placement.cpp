// Placement of popup menu levels on the work area (see menu_placement.h).
// What must hold: arithmetic is done in 64 bits, since anchors and excluded rectangles
// are caller values that may be anywhere up to INT_MAX.
#include "menus/menu_placement.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace platform::menus {

namespace {

using Coordinate = std::int64_t;

// Keeps [start, start + length) on [low, high) when it fits; else starts at low.
Coordinate clampSpan(Coordinate start, Coordinate length, Coordinate low, Coordinate high)
{
    if (start + length > high)
        start = high - length;
    return std::max(start, low);
}

bool overlaps(Coordinate start, Coordinate length, Coordinate low, Coordinate high)
{
    return start < high && start + length > low;
}


// One axis: the aligned start, flipped across the anchor when it would leave the area.
Coordinate placeAxis(Coordinate anchor, Coordinate length, int alignment, Coordinate low, Coordinate high)
{
    // alignment: 0 start at the anchor, 1 centred on it, 2 end at it.
    Coordinate start = alignment == 0 ? anchor : alignment == 1 ? anchor - length / 2 : anchor - length;
    if (alignment == 0 && start + length > high && anchor - length >= low)
        start = anchor - length;
    else if (alignment == 2 && start < low && anchor + length <= high)
        start = anchor;
    return clampSpan(start, length, low, high);
}

// Moves a span off [excludeLow, excludeHigh): after it when that fits, else before it.
Coordinate avoid(Coordinate start, Coordinate length, Coordinate excludeLow, Coordinate excludeHigh, Coordinate low,
                 Coordinate high)
{
    if (!overlaps(start, length, excludeLow, excludeHigh))
        return start;
    if (excludeHigh + length <= high)
        return excludeHigh;
    if (excludeLow - length >= low)
        return excludeLow - length;
    return start;
}

int horizontalAlignment(UINT flags)
{
    if (flags & TPM_RIGHTALIGN)
        return 2;
    return (flags & TPM_CENTERALIGN) ? 1 : 0;
}

int verticalAlignment(UINT flags)
{
    if (flags & TPM_BOTTOMALIGN)
        return 2;
    return (flags & TPM_VCENTERALIGN) ? 1 : 0;
}

LONG toLong(Coordinate value)
{
    return static_cast<LONG>(std::clamp<Coordinate>(value, INT32_MIN, INT32_MAX));
}

} // namespace

POINT placeTopLevel(POINT anchor, SIZE size, UINT flags, const RECT* exclude, const RECT& work)
{
    Coordinate x = placeAxis(anchor.x, size.cx, horizontalAlignment(flags), work.left, work.right);
    Coordinate y = placeAxis(anchor.y, size.cy, verticalAlignment(flags), work.top, work.bottom);
    if (exclude != nullptr && overlaps(x, size.cx, exclude->left, exclude->right) &&
        overlaps(y, size.cy, exclude->top, exclude->bottom)) {
        if (flags & TPM_VERTICAL)
            y = avoid(y, size.cy, exclude->top, exclude->bottom, work.top, work.bottom);
        else
            x = avoid(x, size.cx, exclude->left, exclude->right, work.left, work.right);
    }
    assert(size.cx > work.right - work.left || (x >= work.left && x + size.cx <= work.right));
    assert(size.cy > work.bottom - work.top || (y >= work.top && y + size.cy <= work.bottom));
    return POINT{toLong(x), toLong(y)};
}

POINT placeSubmenu(const RECT& item, const RECT& parent, SIZE size, const RECT& work)
{
    // A submenu overlaps its parent's frame a little, and lines its first item up
    // with the opening item.
    constexpr Coordinate overlap = 3;
    Coordinate x = Coordinate{parent.right} - overlap;
    if (x + size.cx > work.right && Coordinate{parent.left} + overlap - size.cx >= work.left)
        x = Coordinate{parent.left} + overlap - size.cx;
    x = clampSpan(x, size.cx, work.left, work.right);
    Coordinate y = Coordinate{item.top} - 3;
    if (y + size.cy > work.bottom && Coordinate{item.bottom} + 3 - size.cy >= work.top)
        y = Coordinate{item.bottom} + 3 - size.cy;
    y = clampSpan(y, size.cy, work.top, work.bottom);
    return POINT{toLong(x), toLong(y)};
}

} // namespace platform::menus
