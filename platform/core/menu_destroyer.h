// What core needs of the menus layer above it, which core may not include: the call that
// destroys a menu, registered by that layer when it is linked, so that DestroyWindow
// destroys the window's menu as Win32 does (a menu detached with SetMenu(NULL) survives).
#pragma once

#include "win_types.h"

namespace platform {

using MenuDestroyer = BOOL (*)(HMENU menu);

// Registers the call; null removes it. Without one, a destroyed window's menu is left alone.
void setMenuDestroyer(MenuDestroyer destroyer);

} // namespace platform
