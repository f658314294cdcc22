// AlphaBlend: a source surface drawn over the destination through cairo's OVER, at
// the constant alpha, and with AC_SRC_ALPHA through a view of the source's pixels
// that reads their top byte as premultiplied alpha (colour surfaces keep it unread).
// What must hold: the view shares the source's pixels and stride and lives only for
// the call; nothing is drawn outside the destination rectangle.
#include "gdi/gdi_internal.h"
#include "win_kernel.h"

using namespace platform::gdi;

namespace {

// The source as a pattern whose alpha is its pixels' top byte; null when the surface
// already carries alpha (the caller then uses it as it is).
cairo_surface_t* alphaView(cairo_surface_t* surface)
{
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24)
        return nullptr;
    cairo_surface_flush(surface);
    return cairo_image_surface_create_for_data(cairo_image_surface_get_data(surface), CAIRO_FORMAT_ARGB32,
                                               cairo_image_surface_get_width(surface),
                                               cairo_image_surface_get_height(surface),
                                               cairo_image_surface_get_stride(surface));
}

} // namespace

BOOL WINAPI AlphaBlend(HDC destination, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    DeviceContext* dc = findDC(destination);
    DeviceContext* source = findDC(sourceHandle);
    if (dc == nullptr || source == nullptr || blend.BlendOp != AC_SRC_OVER || width <= 0 || height <= 0 ||
        sourceWidth <= 0 || sourceHeight <= 0 || source->target == nullptr || source->monochrome) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!beginCairo(*dc))
        return TRUE;
    const BlitSource from = sourceOf(*source);
    cairo_surface_t* view = (blend.AlphaFormat & AC_SRC_ALPHA) ? alphaView(from.surface) : nullptr;
    const SourceMapping map = mapping(from, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(view != nullptr ? view : from.surface);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, map.scaleX, 0, 0, map.scaleY, map.offsetX, map.offsetY);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_t* cairo = dc->cairo;
    cairo_save(cairo);
    cairo_rectangle(cairo, x, y, width, height);
    cairo_clip(cairo);
    cairo_set_source(cairo, pattern);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cairo, blend.SourceConstantAlpha / 255.0);
    cairo_restore(cairo);
    cairo_pattern_destroy(pattern);
    if (view != nullptr)
        cairo_surface_destroy(view);
    return TRUE;
}
