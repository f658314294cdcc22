// Icons and cursors as the core and hosts see them: the standard cursor an HCURSOR
// stands for (hosts show their own picture of it) and the pixels of an icon.
#pragma once

#include "win_types.h"

#include <cairo.h>

namespace platform::gdi {

// The IDC_* value of a standard cursor; null for any other or a stale handle.
LPCWSTR standardCursorId(HCURSOR cursor);

// An icon's picture: a premultiplied ARGB32 surface owned by the icon, valid while
// the icon lives; null for a stale handle.
cairo_surface_t* iconSurface(HICON icon);

// A new icon owning `argbSurface` (premultiplied ARGB32).
HICON createIcon(cairo_surface_t* argbSurface, bool cursor);

} // namespace platform::gdi
