// What a backing image is, for gdi and the hosts (never for the layers between): a
// cairo image surface of premultiplied ARGB32 device pixels. A host that keeps one
// beyond a present takes a cairo reference of its own.
#pragma once

#include "gdi/surface_dc.h"

#include <cairo.h>

namespace platform::gdi {

inline cairo_surface_t* cairoSurfaceOf(BackingImage* backing) { return reinterpret_cast<cairo_surface_t*>(backing); }
inline BackingImage* backingImageOf(cairo_surface_t* surface) { return reinterpret_cast<BackingImage*>(surface); }

} // namespace platform::gdi
