// The region arithmetic of gdi: disjoint rectangles through union, subtraction,
// intersection and offsets, the last saturating at the range of int.
#include "gdi/region.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using platform::gdi::Region;

long long areaOf(const Region& region)
{
    long long total = 0;
    for (const RECT& rect : region.rectangles())
        total += static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
    return total;
}

TEST(Region, UnionAndSubtractionKeepTheRectanglesApart)
{
    Region region(RECT{0, 0, 10, 10});
    region.unite(RECT{5, 5, 15, 15});
    EXPECT_EQ(areaOf(region), 100 + 100 - 25) << "the overlap is counted once";
    region.subtract(RECT{2, 2, 8, 8});
    EXPECT_EQ(areaOf(region), 175 - 36);
    EXPECT_FALSE(region.contains(4, 4));
    EXPECT_TRUE(region.contains(12, 12));
    Region square(RECT{0, 0, 15, 15});
    square.subtract(RECT{2, 2, 8, 8});
    square.intersect(region);
    EXPECT_TRUE(square.sameArea(region));
}

// Used to fail under the sanitizer: an offset near INT_MAX overflowed; now it saturates and
// a rectangle squeezed to nothing at the edge leaves the region.
TEST(Region, OffsetsSaturateAndDropWhatTheySqueezeToNothing)
{
    Region region(RECT{0, 0, 10, 10});
    region.unite(RECT{20, 0, 30, 10});
    region.offset(INT_MAX - 15, 0);
    ASSERT_EQ(region.rectangles().size(), 1u) << "the far rectangle is squeezed to nothing";
    EXPECT_EQ(region.rectangles()[0].left, INT_MAX - 15);
    EXPECT_EQ(region.rectangles()[0].right, INT_MAX - 5);
    region.offset(INT_MAX, INT_MIN);
    EXPECT_TRUE(region.empty());
}

} // namespace
