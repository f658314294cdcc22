// A region as a set of disjoint rectangles, the clip and region arithmetic of GDI.
// Invariant: the rectangles are non-empty and never overlap, so areas add up and a
// point lies in at most one of them.
#pragma once

#include "base/saturating.h"
#include "win_types.h"

#include <vector>

namespace platform::gdi {

inline bool isEmptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

inline RECT intersection(const RECT& a, const RECT& b)
{
    RECT result{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (isEmptyRect(result))
        return RECT{0, 0, 0, 0};
    return result;
}

// Offsets saturate at the range of int: a rectangle from outside may reach INT_MAX.
inline RECT offsetRect(RECT rect, LONG dx, LONG dy)
{
    return RECT{saturatedSum(rect.left, dx), saturatedSum(rect.top, dy), saturatedSum(rect.right, dx),
                saturatedSum(rect.bottom, dy)};
}

inline RECT normalizedRect(int left, int top, int right, int bottom)
{
    return RECT{left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
                top < bottom ? bottom : top};
}

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect)
    {
        if (!isEmptyRect(rect))
            rects.push_back(rect);
    }

    const std::vector<RECT>& rectangles() const { return rects; }
    bool empty() const { return rects.empty(); }
    RECT bounds() const;
    bool contains(int x, int y) const;
    bool overlaps(const RECT& rect) const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const { return rects.empty() ? 1 : (rects.size() == 1 ? 2 : 3); }

    void intersect(const RECT& rect);
    void intersect(const Region& other);
    void subtract(const RECT& rect);
    void subtract(const Region& other);
    void unite(const RECT& rect);
    void unite(const Region& other);
    void offset(int dx, int dy);
    // Same set of points, whatever the split into rectangles.
    bool sameArea(const Region& other) const;

private:
    bool wellFormed() const; // the invariant above, asserted after every change
    std::vector<RECT> rects;
};

} // namespace platform::gdi
