// How the core obtains device contexts for windows: a DC that draws onto part of a
// top-level window's backing image. The core decides origin and clip (client or
// whole window, update region, clipped children and siblings); GDI only draws.
// What must hold: above gdi a backing image is opaque (no cairo outside gdi and the
// hosts); gdi/backing_image.h shows gdi and the hosts what it is.
#pragma once

#include "win_types.h"

#include <functional>
#include <vector>

namespace platform {

// A top-level window's picture, made and freed by gdi.
struct BackingImage;

} // namespace platform

namespace platform::gdi {

// What the core keeps with each window DC, held in the DC itself so that a DC is
// recorded once: the top-level window whose image it draws on (null for the scratch
// image of a window that cannot be drawn) and the part of that image it may touch.
struct WindowDcRecord {
    HWND top = nullptr;
    RECT bounds{0, 0, 0, 0};
};

// A DC on `backing`, a backing image whose logical pixels are `scale` device
// pixels. Logical (0, 0) of the DC is `origin` in the backing image's logical
// coordinates; drawing is limited to the union of `clip` (backing logical
// coordinates; empty clips everything). `window` is what WindowFromDC answers. The DC
// starts with the stock objects selected, the system font, black text, white
// background, opaque mode.
HDC createSurfaceDC(BackingImage* backing, int scale, POINT origin, const std::vector<RECT>& clip, HWND window,
                    const WindowDcRecord& record = {});

// Ends a DC made by createSurfaceDC; false for a handle that is not one.
bool destroySurfaceDC(HDC dc);

// The record of a DC made by createSurfaceDC; false for any other handle.
bool windowDcRecordOf(HDC dc, WindowDcRecord& record);

// Ends every DC made by createSurfaceDC for which `ends(window, record)` is true.
void destroySurfaceDCs(const std::function<bool(HWND window, const WindowDcRecord& record)>& ends);

// A backing image for a top-level window of the given logical size: cleared,
// width*scale by height*scale device pixels; null for a negative size or scale < 1.
BackingImage* createBackingImage(int width, int height, int scale);

// Frees a backing image (null does nothing). A host holding it keeps its own reference.
void destroyBackingImage(BackingImage* backing);

// Finishes pending drawing, so that a host reading the pixels sees all of it.
void flushBackingImage(BackingImage* backing);

} // namespace platform::gdi
