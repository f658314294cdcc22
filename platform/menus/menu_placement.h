// Where a popup menu level goes on the screen: the first level at the point and
// alignment TrackPopupMenuEx was given, flipped to the other side of the point where
// it would leave the work area and moved off the excluded rectangle; a submenu beside
// the item that opened it, on the left when the right has no room.
// What must hold: the result lies on the work area whenever the popup fits on it.
#pragma once

#include "windows.h"

namespace platform::menus {

POINT placeTopLevel(POINT anchor, SIZE size, UINT flags, const RECT* exclude, const RECT& workArea);

// `item` is the opening item's rectangle and `parent` the parent popup's, on the screen.
POINT placeSubmenu(const RECT& item, const RECT& parent, SIZE size, const RECT& workArea);

} // namespace platform::menus
