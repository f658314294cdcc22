// How the core obtains device contexts for windows: a DC that draws onto part of a
// top-level window's backing image. The core decides origin and clip (client or
// whole window, update region, clipped children and siblings); GDI only draws.
#pragma once

#include "win_types.h"

#include <cairo.h>
#include <vector>

namespace platform::gdi {

// A DC on `backing`, a cairo image surface of a top-level window whose logical
// pixels are `scale` device pixels. Logical (0, 0) of the DC is `origin` in the
// backing image's logical coordinates; drawing is limited to the union of `clip`
// (backing logical coordinates; empty clips everything). `window` is what
// WindowFromDC answers. The DC starts with the stock objects selected, the
// system font, black text, white background, opaque mode.
HDC createSurfaceDC(cairo_surface_t* backing, int scale, POINT origin, const std::vector<RECT>& clip, HWND window);

// Ends a DC made by createSurfaceDC; false for a handle that is not one.
bool destroySurfaceDC(HDC dc);

// A backing image for a top-level window of the given logical size: a cleared
// ARGB32 image surface of width*scale by height*scale device pixels.
cairo_surface_t* createBackingImage(int width, int height, int scale);

} // namespace platform::gdi
