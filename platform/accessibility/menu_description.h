// Menu items as accessible nodes, shared by the menu bar (a toolbar that answers
// MN_GETHMENU, as the command bar does) and the popup menu windows (#32768).
// A path names an item from a menu: one byte per level, position + 1, first level lowest.
#pragma once

#include "accessibility/describer.h"

namespace platform::accessibility {

constexpr int menuPathLevels = 8;

// The menu that holds the item `path` names (from `root`), and the item's position there;
// null when the path leads nowhere.
HMENU menuHolding(HMENU root, std::uint64_t path, UINT& position);
int pathDepth(std::uint64_t path);
std::uint64_t childPath(std::uint64_t path, int position); // 0 when too deep or too far
std::uint64_t parentPath(std::uint64_t path);

// The item at `position` of `menu`: role, name, accelerator text, states; bounds when an
// open popup shows it.
bool describeMenuItem(HMENU menu, UINT position, Description& out);
int menuItemCount(HMENU menu);
// Clicks the item where an open popup shows it.
bool clickMenuItem(HWND window, HMENU menu, UINT position);

} // namespace platform::accessibility
