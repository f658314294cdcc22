// Placement of popup menu levels on the work area: alignment, flipping at the edges,
// the excluded rectangle, submenus beside their item, and far-off anchors.
#include "menus/menu_placement.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using platform::menus::placeSubmenu;
using platform::menus::placeTopLevel;

// RECT edges are exclusive on the right and bottom, so a 200 by 300 menu fits with its top left
// corner at most at (1280 - 200, 984 - 300) = (1080, 684).
constexpr RECT work{0, 0, 1280, 984};
constexpr SIZE size{200, 300};

// When hasExclude is false, the test passes a null pointer and exclude goes unused, so those rows
// leave it as {}. The name becomes part of the generated test name, so it must be unique and made
// of letters and digits.
struct PlacementCase {
    const char* name;
    POINT anchor;
    UINT flags;
    bool hasExclude;
    RECT exclude;
    POINT expected;
};

class TopLevelPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(TopLevelPlacement, LandsWhereExpected)
{
    const PlacementCase& which = GetParam();
    POINT at = placeTopLevel(which.anchor, size, which.flags, which.hasExclude ? &which.exclude : nullptr, work);
    EXPECT_EQ(at.x, which.expected.x);
    EXPECT_EQ(at.y, which.expected.y);
}

// A menu that would cross an edge turns over its anchor: 1200 + 200 passes 1280, so x becomes 1200
// - 200 = 1000. With an excluded rectangle it turns over that instead: 960 + 300 passes 984, so
// the bottom goes to the rectangle's top, 940 - 300 = 640. The INT_MAX and INT_MIN rows would
// overflow if size were added to or taken from the anchor in plain int arithmetic.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopLevelPlacement,
    testing::Values(
        PlacementCase{"AtThePoint", {100, 100}, 0, false, {}, {100, 100}},
        PlacementCase{"FlipsLeftAtTheRightEdge", {1200, 100}, 0, false, {}, {1000, 100}},
        PlacementCase{"FlipsUpAtTheBottom", {100, 900}, 0, false, {}, {100, 600}},
        PlacementCase{"RightAligned", {500, 100}, TPM_RIGHTALIGN, false, {}, {300, 100}},
        PlacementCase{"RightAlignedFlipsAtTheLeftEdge", {50, 100}, TPM_RIGHTALIGN, false, {}, {50, 100}},
        PlacementCase{"Centred", {500, 500}, TPM_CENTERALIGN | TPM_VCENTERALIGN, false, {}, {400, 350}},
        PlacementCase{"BottomAligned", {100, 500}, TPM_BOTTOMALIGN, false, {}, {100, 200}},
        PlacementCase{"BelowAButtonVertically", {100, 100}, TPM_VERTICAL, true, {90, 80, 160, 100}, {100, 100}},
        PlacementCase{"AboveAButtonAtTheBottom", {100, 960}, TPM_VERTICAL, true, {90, 940, 160, 960}, {100, 640}},
        PlacementCase{"BesideTheExcludedRectangle", {100, 100}, TPM_HORIZONTAL, true, {90, 90, 160, 400}, {160, 100}},
        PlacementCase{"LeftOfTheExcludedRectangle", {1200, 100}, TPM_HORIZONTAL, true, {1100, 90, 1280, 400}, {900, 100}},
        PlacementCase{"FarOffAnchorsStayOnTheWorkArea", {INT_MAX, INT_MAX}, 0, false, {}, {1080, 684}},
        PlacementCase{"FarOffNegativeAnchors", {INT_MIN, INT_MIN}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, false, {}, {0, 0}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(SubmenuPlacement, OpensBesideTheItemAndOnTheLeftWhenTheRightHasNoRoom)
{
    const RECT parent{100, 100, 300, 400};
    const RECT item{103, 150, 297, 172};
    POINT right = placeSubmenu(item, parent, size, work);
    // The submenu starts at the item's right edge, and its top is 3 above the item's top (150 -
    // 3), the same 3 that separates the parent's left edge from the item.
    EXPECT_EQ(right.x, 297);
    EXPECT_EQ(right.y, 147);
    const RECT nearEdge{1000, 100, 1200, 400};
    const RECT edgeItem{1003, 150, 1197, 172};
    POINT left = placeSubmenu(edgeItem, nearEdge, size, work);
    // 1197 + 200 passes the right edge at 1280, so the submenu ends at the item's left edge
    // instead, at x = 803.
    EXPECT_EQ(left.x, 1003 - size.cx);
    const RECT low{100, 800, 300, 980};
    const RECT lowItem{103, 950, 297, 972};
    POINT up = placeSubmenu(lowItem, low, size, work);
    // Opening downwards from 947 would reach 1247, below 984, so the submenu's bottom is set 3
    // below the item's bottom (972 + 3) and it grows upwards.
    EXPECT_EQ(up.y + size.cy, 975);
}

} // namespace
