// The rectangle helpers of user32. A rectangle is empty when right <= left or bottom <= top.
#include "base/saturating.h"
#include "win_user.h"

using platform::saturatedDifference;
using platform::saturatedSum;

#include <algorithm>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (rect == nullptr)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT destination, const RECT* source)
{
    if (destination == nullptr || source == nullptr)
        return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect)
{
    // Null counts as empty, and so does zero width: {5, 0, 5, 10} is empty.
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    if (a == nullptr || b == nullptr)
        return FALSE;
    // Compares edges, not emptiness, so two empty rectangles at different coordinates are unequal.
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    // Left and top belong to the rectangle, right and bottom do not: {0, 0, 10, 10} holds (9, 9)
    // but not (10, 10).
    return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    rect->left = saturatedSum(rect->left, dx);
    rect->right = saturatedSum(rect->right, dx);
    rect->top = saturatedSum(rect->top, dy);
    rect->bottom = saturatedSum(rect->bottom, dy);
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (rect == nullptr)
        return FALSE;
    // Negative amounts shrink, and crossed edges are left as they are: {0, 0, 10, 10} with dx -6
    // gets left 6 and right 4, which IsRectEmpty reports as empty.
    rect->left = saturatedDifference(rect->left, dx);
    rect->right = saturatedSum(rect->right, dx);
    rect->top = saturatedDifference(rect->top, dy);
    rect->bottom = saturatedSum(rect->bottom, dy);
    return TRUE;
}

BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b)
{
    if (destination == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    // Built in a local before the destination is written, so the destination may be one of the
    // sources. Rectangles that only touch give left == right, hence no intersection.
    RECT result{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&result)) {
        *destination = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *destination = result;
    return TRUE;
}

BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b)
{
    if (destination == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    if (IsRectEmpty(a) && IsRectEmpty(b)) {
        *destination = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // An empty source is left out so its coordinates cannot stretch the union: {0, 0, 0, 0} with
    // {5, 5, 9, 9} gives {5, 5, 9, 9}, not {0, 0, 9, 9}.
    if (IsRectEmpty(a)) {
        *destination = *b;
        return TRUE;
    }
    if (IsRectEmpty(b)) {
        *destination = *a;
        return TRUE;
    }
    *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                        std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT destination, const RECT* a, const RECT* b)
{
    if (destination == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    // Starts from all of a, which stays the answer when nothing overlaps or the cut would not
    // leave a single rectangle, such as a bite out of one corner.
    RECT result = *a;
    RECT overlap;
    if (IntersectRect(&overlap, a, b)) {
        // Only a cut that leaves a rectangle changes the result, as Win32 does.
        bool fullWidth = overlap.left <= a->left && overlap.right >= a->right;
        bool fullHeight = overlap.top <= a->top && overlap.bottom >= a->bottom;
        if (fullWidth && fullHeight) {
            *destination = RECT{0, 0, 0, 0};
            return FALSE;
        }
        // Taking {0, 0, 10, 4} from {0, 0, 10, 10} moves top to 4. A band from 4 to 6 touches
        // neither edge, so both tests fail and a stays whole.
        if (fullWidth) {
            if (overlap.top <= a->top)
                result.top = overlap.bottom;
            else if (overlap.bottom >= a->bottom)
                result.bottom = overlap.top;
        } else if (fullHeight) {
            if (overlap.left <= a->left)
                result.left = overlap.right;
            else if (overlap.right >= a->right)
                result.right = overlap.left;
        }
    }
    *destination = result;
    // An empty a ends here with FALSE too, but the destination then holds a's own coordinates, not
    // zeros.
    return IsRectEmpty(&result) ? FALSE : TRUE;
}
