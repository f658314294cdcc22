// Registration of the platform's own window classes (the common controls, the dialog
// classes, the popup menu): the system's classes, which GetClassInfoExW finds with a
// null instance. A program's classes (RegisterClassExW) are found with their instance.
#pragma once

#include "win_user.h"

namespace platform {

// RegisterClassExW for a class the platform itself provides.
ATOM registerSystemClass(const WNDCLASSEXW& info);

} // namespace platform
