// Region arithmetic on disjoint rectangles. Subtraction splits a rectangle into at
// most four pieces (above, below, left, right of the cut), which keeps them disjoint.
#include "gdi/region.h"

#include <algorithm>
#include <cassert>

namespace platform::gdi {

namespace {

// Appends the parts of `rect` outside `cut` to `out`.
void appendDifference(const RECT& rect, const RECT& cut, std::vector<RECT>& out)
{
    // Every later comparison uses the overlap, not the raw cut, so a cut reaching past the
    // rectangle cannot produce pieces outside it.
    RECT common = intersection(rect, cut);
    if (isEmptyRect(common)) {
        out.push_back(rect);
        return;
    }
    // The pieces above and below take the full width, those at the sides only the overlap's rows,
    // so no corner is counted twice. Cutting {3,4,6,7} from {0,0,10,10} leaves areas 40, 30, 9 and
    // 12, which is 100 - 9.
    if (rect.top < common.top)
        out.push_back(RECT{rect.left, rect.top, rect.right, common.top});
    if (common.bottom < rect.bottom)
        out.push_back(RECT{rect.left, common.bottom, rect.right, rect.bottom});
    if (rect.left < common.left)
        out.push_back(RECT{rect.left, common.top, common.left, common.bottom});
    if (common.right < rect.right)
        out.push_back(RECT{common.right, common.top, rect.right, common.bottom});
}

// A plain sum is correct only because the rectangles are disjoint.
long long area(const std::vector<RECT>& rects)
{
    long long total = 0;
    for (const RECT& rect : rects)
        total += static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
    return total;
}

} // namespace

RECT Region::bounds() const
{
    if (rects.empty())
        return RECT{0, 0, 0, 0};
    // Starting from a real rectangle matters: starting from zeros would pull the origin into the
    // bounds.
    RECT result = rects.front();
    for (const RECT& rect : rects) {
        result.left = std::min(result.left, rect.left);
        result.top = std::min(result.top, rect.top);
        result.right = std::max(result.right, rect.right);
        result.bottom = std::max(result.bottom, rect.bottom);
    }
    return result;
}

bool Region::contains(int x, int y) const
{
    // Right and bottom edges are exclusive: {0,0,10,10} contains (9,9) but not (10,10).
    for (const RECT& rect : rects)
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
            return true;
    return false;
}

bool Region::overlaps(const RECT& rect) const
{
    for (const RECT& own : rects)
        if (!isEmptyRect(intersection(own, rect)))
            return true;
    return false;
}

void Region::intersect(const RECT& rect)
{
    std::vector<RECT> result;
    for (const RECT& own : rects) {
        RECT common = intersection(own, rect);
        if (!isEmptyRect(common))
            result.push_back(common);
    }
    rects.swap(result);
    assert(wellFormed());
}

void Region::intersect(const Region& other)
{
    std::vector<RECT> result;
    // Pieces from different pairs cannot overlap, because the sources within each region do not.
    for (const RECT& own : rects)
        for (const RECT& theirs : other.rects) {
            RECT common = intersection(own, theirs);
            if (!isEmptyRect(common))
                result.push_back(common);
        }
    rects.swap(result);
    assert(wellFormed());
}

void Region::subtract(const RECT& rect)
{
    if (isEmptyRect(rect))
        return;
    std::vector<RECT> result;
    for (const RECT& own : rects)
        appendDifference(own, rect, result);
    rects.swap(result);
    assert(wellFormed());
}

void Region::subtract(const Region& other)
{
    for (const RECT& rect : other.rects)
        subtract(rect);
}

void Region::unite(const RECT& rect)
{
    if (isEmptyRect(rect))
        return;
    // Only the part not yet covered is appended. Adding {5,0,15,10} to {0,0,10,10} appends
    // {10,0,15,10}. Neighbours are not merged, so that union counts as COMPLEXREGION although it
    // is one solid rectangle.
    Region added(rect);
    for (const RECT& own : rects)
        added.subtract(own);
    rects.insert(rects.end(), added.rects.begin(), added.rects.end());
    assert(wellFormed());
}

void Region::unite(const Region& other)
{
    for (const RECT& rect : other.rects)
        unite(rect);
}

// Offsets saturate at the range of int, which keeps the rectangles apart but may squeeze
// one to nothing at the edge: those are dropped.
void Region::offset(int dx, int dy)
{
    for (RECT& rect : rects)
        rect = offsetRect(rect, dx, dy);
    // A rectangle starting 5 short of INT_MAX and moved right by 10 ends with both edges at
    // INT_MAX; left in place, it would break the non-empty rule.
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const RECT& rect) { return isEmptyRect(rect); }),
                rects.end());
    assert(wellFormed());
}

bool Region::wellFormed() const
{
    // The pairwise check is quadratic: it runs on regions small enough to afford it.
    constexpr std::size_t pairwiseLimit = 64;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (isEmptyRect(rects[i]))
            return false;
        // Above the limit only emptiness is checked, so overlaps in larger regions go unnoticed
        // here.
        if (rects.size() <= pairwiseLimit)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (!isEmptyRect(intersection(rects[i], rects[j])))
                    return false;
    }
    return true;
}

bool Region::sameArea(const Region& other) const
{
    // The overlap lies inside both regions, so it can match both areas only if they cover the same
    // points. Two 100-unit squares sharing 50 fail; a square and its two halves pass; two empty
    // regions are equal.
    Region common = *this;
    common.intersect(other);
    long long shared = area(common.rects);
    return shared == area(rects) && shared == area(other.rects);
}

} // namespace platform::gdi
