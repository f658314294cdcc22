// BitBlt and StretchBlt: a copy through cairo for SRCCOPY between colour surfaces,
// and a pixel walk for every other raster operation and for monochrome conversion
// (colour to monochrome: the source background colour becomes white, all else
// black; monochrome to colour: black takes the text colour, white the background).
#include "gdi/gdi_internal.h"

#include <cmath>

namespace platform::gdi {

// Copies rectangles of pixels between device contexts, with scaling, raster operations and
// monochrome conversion. StretchBlt first decides whether the operation reads a source at all and
// sends it to PatBlt if not. Otherwise sourceOf captures the source's surface and settings, and
// blit picks a cairo copy or a pixel walk. Both routes use the same mapping from destination
// logical coordinates to source device pixels.
SourceMapping mapping(const BlitSource& source, int x, int y, int w, int h, int sx, int sy, int sw, int sh)
{
    // Width and height must not be zero; blit returns early for that case. Opposite signs give a
    // negative factor, which mirrors the image.
    double kx = static_cast<double>(sw) / w;
    double ky = static_cast<double>(sh) / h;
    // source logical = sx + (u - x) * kx; source device = scale * (logical + offset)
    SourceMapping map;
    map.scaleX = source.scale * kx;
    map.scaleY = source.scale * ky;
    // With x = 10, w = 20, sx = 5, sw = 40, scale 1 and no offset, the factor is 2 and this offset
    // is 5 - 20 = -15. Then u = 10 maps to 5 and u = 30 to 45.
    map.offsetX = source.scale * (sx - x * kx + source.offset.x);
    map.offsetY = source.scale * (sy - y * ky + source.offset.y);
    // Rows of a flipped surface count from the bottom, so each coordinate v becomes height - v. In
    // 100 rows, 0.5 becomes 99.5, which is row 99.
    if (source.flipped) {
        double height = cairo_image_surface_get_height(source.surface);
        map.scaleY = -map.scaleY;
        map.offsetY = height - map.offsetY;
    }
    return map;
}

namespace {

void copyWithCairo(DeviceContext& dc, int x, int y, int w, int h, const BlitSource& source, const SourceMapping& map)
{
    if (!beginCairo(dc))
        return;
    cairo_t* cairo = dc.cairo;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source.surface);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, map.scaleX, 0, 0, map.scaleY, map.offsetX, map.offsetY);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // Samples that fall just outside the source repeat its edge pixel instead of turning
    // transparent.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cairo, pattern);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    // Negative extents are put in order for the rectangle, while the matrix keeps the mirroring.
    RECT rect = normalizedRect(x, y, x + w, y + h);
    cairo_rectangle(cairo, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cairo);
    // The context took its own reference when the source was set, so only this one is dropped.
    cairo_pattern_destroy(pattern);
}

} // namespace

void blit(DeviceContext& dc, int x, int y, int w, int h, const BlitSource& source, int sx, int sy, int sw, int sh,
          DWORD rop)
{
    if (w == 0 || h == 0 || sw == 0 || sh == 0 || source.surface == nullptr)
        return;
    SourceMapping map = mapping(source, x, y, w, h, sx, sy, sw, sh);
    bool conversion = source.monochrome != dc.monochrome;
    // The cairo route needs a plain copy, equal colour kinds and two distinct surfaces; anything
    // else is walked pixel by pixel.
    if (rop == SRCCOPY && !conversion && source.surface != dc.target) {
        copyWithCairo(dc, x, y, w, h, source, map);
        return;
    }
    // A source that is also the target is read from a snapshot.
    cairo_surface_t* pixels = source.surface;
    // Walking in place would read pixels already overwritten: a shift to the right by one would
    // smear the first column across the row.
    if (source.surface == dc.target) {
        cairo_surface_flush(dc.target);
        pixels = cairo_image_surface_create(cairo_image_surface_get_format(dc.target), cairo_image_surface_get_width(dc.target),
                                            cairo_image_surface_get_height(dc.target));
        cairo_t* copy = cairo_create(pixels);
        cairo_set_source_surface(copy, dc.target, 0, 0);
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_paint(copy);
        cairo_destroy(copy);
    }
    cairo_surface_flush(pixels);
    const unsigned char* data = cairo_image_surface_get_data(pixels);
    int stride = cairo_image_surface_get_stride(pixels);
    int sourceWidth = cairo_image_surface_get_width(pixels);
    int sourceHeight = cairo_image_surface_get_height(pixels);
    // The operation's truth table is in bits 16 to 23; SRCCOPY, 0x00CC0020, gives 0xCC.
    std::uint32_t index = (rop >> 16) & 0xFF;
    std::optional<Paint> brush = resolveBrush(dc, static_cast<HBRUSH>(dc.state.brush->handle));
    std::uint32_t pattern = toPixel(brush && brush->visible ? drawColour(dc, brush->colour) : 0);
    std::uint32_t white = 0xFFFFFFFFu;
    std::uint32_t black = 0xFF000000u;
    // The top byte is masked off here and in the comparison, so only the colour decides the match.
    std::uint32_t sourceBackground = toPixel(source.backgroundColour) & 0xFFFFFF;
    std::uint32_t textPixel = toPixel(dc.state.textColour);
    std::uint32_t backgroundPixel = toPixel(dc.state.backgroundColour);
    POINT offset = toTarget(dc, 0, 0);
    double deviceScale = dc.scale;
    RECT logical = toTarget(dc, normalizedRect(x, y, x + w, y + h));
    forEachTargetPixelAt(dc, logical, [&](std::uint32_t& pixel, int deviceX, int deviceY) {
        // Samples at the pixel's centre: device column 7 at scale 2 with offset 1 gives 7.5 / 2 -
        // 1 = 2.75.
        double u = (deviceX + 0.5) / deviceScale - offset.x;
        double v = (deviceY + 0.5) / deviceScale - offset.y;
        // A cast alone would round -0.5 to 0 and pull in column 0; floor gives -1, which the next
        // test rejects.
        int px = static_cast<int>(std::floor(map.scaleX * u + map.offsetX));
        int py = static_cast<int>(std::floor(map.scaleY * v + map.offsetY));
        // Destination pixels with no source pixel behind them keep their value.
        if (px < 0 || py < 0 || px >= sourceWidth || py >= sourceHeight)
            return;
        std::uint32_t sourcePixel = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride)[px];
        if (conversion) {
            if (dc.monochrome)
                sourcePixel = (sourcePixel & 0xFFFFFF) == sourceBackground ? white : black;
            else
                sourcePixel = (sourcePixel & 0xFFFFFF) == 0xFFFFFF ? backgroundPixel : textPixel;
        }
        pixel = applyRop3(index, pattern, sourcePixel, pixel);
    });
    // Only the snapshot made above is released; the source's own surface belongs to its owner.
    if (pixels != source.surface)
        cairo_surface_destroy(pixels);
}

} // namespace platform::gdi

using namespace platform::gdi;

namespace {

bool usesSource(DWORD rop)
{
    std::uint32_t index = (rop >> 16) & 0xFF;
    // The result depends on S when flipping S changes some output bit.
    return ((index >> 2) & 0x33) != (index & 0x33);
}

} // namespace

BlitSource platform::gdi::sourceOf(const DeviceContext& source)
{
    BlitSource result;
    result.surface = source.target;
    result.scale = source.scale;
    result.flipped = source.flipped;
    result.monochrome = source.monochrome;
    result.offset = toTarget(source, 0, 0);
    result.backgroundColour = source.state.backgroundColour;
    return result;
}

BOOL WINAPI StretchBlt(HDC destination, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, DWORD rop)
{
    DeviceContext* dc = findDC(destination);
    if (dc == nullptr)
        return FALSE;
    // Tested before the source handle is looked up, so pattern-only operations work with a null
    // source.
    if (!usesSource(rop))
        return PatBlt(destination, x, y, width, height, rop);
    DeviceContext* source = findDC(sourceHandle);
    if (source == nullptr)
        return FALSE;
    blit(*dc, x, y, width, height, sourceOf(*source), sourceX, sourceY, sourceWidth, sourceHeight, rop);
    return TRUE;
}

BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    // Equal extents on both sides make the mapping factor 1, so no scaling takes place.
    return StretchBlt(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL WINAPI GdiFlush() { return TRUE; }
