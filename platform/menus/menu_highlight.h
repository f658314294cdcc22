// Which item of a menu the menu being tracked highlights, for readers outside the menu
// loop (assistive technology): the loop keeps it per open level, not in the item.
#pragma once

#include "win_types.h"

namespace platform::menus {

// The position of the highlighted item of `menu` while an open popup shows it; -1 otherwise.
int highlightedPosition(HMENU menu);

} // namespace platform::menus
