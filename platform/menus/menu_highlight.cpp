// The tracked menu's highlighted items (menu_highlight.h).
#include "menus/menu_highlight.h"

#include "menus/menu_tracker.h"

namespace platform::menus {

int highlightedPosition(HMENU menu)
{
    const MenuTracker* tracker = menusState().tracker;
    if (tracker == nullptr || menu == nullptr)
        return -1;
    // The level's hot is the same zero-based index paintItem compares with, so it needs no
    // conversion; the first level showing the menu answers.
    for (const PopupLevel& level : tracker->levels)
        if (level.menu == menu)
            return level.hot;
    return -1;
}

} // namespace platform::menus
