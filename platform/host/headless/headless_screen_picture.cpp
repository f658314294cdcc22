// The headless host's picture of the virtual screen: top-level windows composed in their
// z-order, as a display would show them. What must hold: at scale 1 each pixel equals
// the topmost visible window's backing pixel there (the ground elsewhere).
#include "gdi/backing_image.h"
#include "host/headless/headless_host.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace platform::headless {

bool HeadlessHost::saveScreenPng(const RECT& area, const std::string& path) const
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return false;
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(screen);
    cairo_set_source_rgb(cr, 0.2, 0.3, 0.4); // the desktop
    cairo_paint(cr);
    std::vector<HWND> tops;
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT))
        tops.push_back(top);
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        cairo_surface_t* backing = gdi::cairoSurfaceOf(backingImageOf(*it));
        RECT rect{};
        if (backing == nullptr || !IsWindowVisible(*it) || !GetWindowRect(*it, &rect))
            continue;
        const int scale = cairo_image_surface_get_width(backing) / std::max<LONG>(1, rect.right - rect.left);
        cairo_save(cr);
        cairo_translate(cr, rect.left - area.left, rect.top - area.top);
        if (scale > 1)
            cairo_scale(cr, 1.0 / scale, 1.0 / scale);
        cairo_set_source_surface(cr, backing, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(screen, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(screen);
    return written;
}

} // namespace platform::headless
