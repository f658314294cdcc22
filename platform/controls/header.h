// The header control's layout figures that its owner (the list view) needs to size
// columns to their headings. They must match what header.cpp draws.
#pragma once

namespace platform::controls {

// Space left of an item's text and right of its text (or of its image).
constexpr int headerTextMargin = 6;
// Gap between an item's text and the image drawn to its right.
constexpr int headerImageGap = 6;
// Height of a header over its font's line height.
constexpr int headerHeightPadding = 8;
// How far from a divider (each side) a press starts resizing the item to its left.
constexpr int headerDividerReach = 4;

} // namespace platform::controls
