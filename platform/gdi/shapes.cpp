// Shapes and fills: lines as pixel spans (a 1-pixel line lights exactly one pixel
// per step and never its end point), rectangles, polygons, ellipses, user32's
// FillRect/FrameRect/DrawEdge/DrawFocusRect, PatBlt, pixels and the HRGN calls.
// What must hold: no anti-aliasing anywhere here, so every edge lands on whole pixels.
#include "gdi/gdi_internal.h"
#include "win_system.h"

#include <cmath>
#include <cstdlib>

namespace platform::gdi {

namespace {

// The on/off run lengths of the cosmetic pen styles.
std::vector<int> dashPattern(int style)
{
    // Runs alternate on and off, starting with on. Each listed pattern has an even number of runs,
    // so the parity of a run's index still tells dash from gap after the pattern wraps. Other
    // styles give an empty vector, which lineSpans takes as solid.
    switch (style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// The pixels of a line from (x0, y0) towards (x1, y1), the end point excluded, as
// 1-pixel rectangles in DC logical coordinates; `on` says which belong to dashes.
void lineSpans(int x0, int y0, int x1, int y1, int style, std::vector<RECT>& on, std::vector<RECT>& off)
{
    std::vector<int> pattern = dashPattern(style);
    int dx = std::abs(x1 - x0);
    int dy = std::abs(y1 - y0);
    int stepX = x0 < x1 ? 1 : -1;
    int stepY = y0 < y1 ? 1 : -1;
    // A solid horizontal or vertical line becomes a single rectangle instead of one per pixel.
    // Dashed ones go through the loop below, which has to count pixels.
    if (pattern.empty() && (dx == 0 || dy == 0)) {
        if (dx == 0 && dy == 0)
            return;
        // Drawn backwards, the rectangle starts one past the excluded end and takes in the start:
        // from x 5 to x 2 it spans 3 to 6, so pixels 3, 4 and 5 are lit and 2 is not.
        if (dy == 0)
            on.push_back(stepX > 0 ? RECT{x0, y0, x1, y0 + 1} : RECT{x1 + 1, y0, x0 + 1, y0 + 1});
        else
            on.push_back(stepY > 0 ? RECT{x0, y0, x0 + 1, y1} : RECT{x0, y1 + 1, x0 + 1, y0 + 1});
        return;
    }
    std::size_t run = 0;
    int left = pattern.empty() ? 0 : pattern[0];
    int steps = dx > dy ? dx : dy;
    // Bresenham's error term for all directions at once. From (0, 0) to (3, 1) it starts at 1 and
    // the loop emits (0, 0), (1, 0) and (2, 1), stopping before (3, 1).
    int error = (dx > dy ? dx : -dy) / 2;
    int x = x0;
    int y = y0;
    for (int i = 0; i < steps; ++i) {
        bool dash = pattern.empty() || run % 2 == 0;
        (dash ? on : off).push_back(RECT{x, y, x + 1, y + 1});
        // The pattern advances by pixels stepped along the longer axis, not by true length, and it
        // starts afresh on every call, so each segment of a polyline begins with a dash.
        if (!pattern.empty() && --left == 0) {
            run = (run + 1) % pattern.size();
            left = pattern[run];
        }
        // Both tests must read the error as it was before this step. The first one changes
        // `error`, and testing the changed value in the second would put y on the wrong row.
        // Despite its name, the copy is not doubled.
        int doubled = error;
        if (doubled > -dx) {
            error -= dy;
            x += stepX;
        }
        if (doubled < dy) {
            error += dx;
            y += stepY;
        }
    }
}

void toTargetRects(const DeviceContext& dc, std::vector<RECT>& rects)
{
    for (RECT& rect : rects)
        rect = toTarget(dc, rect);
}

// Draws one pen segment with the DC's pen, background and raster mode.
void drawSegment(DeviceContext& dc, POINT from, POINT to)
{
    int width = 1;
    int style = PS_SOLID;
    Paint pen = currentPen(dc, width, style);
    if (!pen.visible)
        return;
    // Wide pens are stroked by cairo, always solid whatever the style. The round caps also cover
    // the end point, which the one-pixel path leaves out.
    if (width > 1) {
        if (!beginCairo(dc))
            return;
        cairo_t* cairo = dc.cairo;
        cairo_set_line_width(cairo, width);
        cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
        // Integer coordinates name a pixel's corner in cairo, so the half moves the stroke onto
        // the pixel's centre.
        cairo_move_to(cairo, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cairo, to.x + 0.5, to.y + 0.5);
        setSourceColour(cairo, drawColour(dc, pen.colour));
        cairo_stroke(cairo);
        return;
    }
    std::vector<RECT> on;
    std::vector<RECT> off;
    lineSpans(from.x, from.y, to.x, to.y, style == PS_INSIDEFRAME ? PS_SOLID : style, on, off);
    toTargetRects(dc, on);
    toTargetRects(dc, off);
    fillTargetRects(dc, on, pen.colour, dc.state.rop2);
    // `off` holds the gaps of a dashed pen and is empty for a solid one. In any background mode
    // but OPAQUE, what lies under the gaps is left as it was.
    if (dc.state.backgroundMode == OPAQUE)
        fillTargetRects(dc, off, dc.state.backgroundColour, dc.state.rop2);
}

// Takes DC logical coordinates and converts them itself, so callers must not pass a rectangle
// already run through toTarget. The default mode overwrites; callers that honour the DC's raster
// mode pass dc.state.rop2.
void fillLogicalRect(DeviceContext& dc, const RECT& rect, COLORREF colour, int rop2 = R2_COPYPEN)
{
    if (isEmptyRect(rect))
        return;
    fillTargetRects(dc, {toTarget(dc, rect)}, colour, rop2);
}

std::optional<Paint> selectedBrush(const DeviceContext& dc)
{
    // Reads the selected brush without a null check, so a DC must have a brush selected at all
    // times. Callers still test the result, since it can be empty or invisible.
    return resolveBrush(dc, static_cast<HBRUSH>(dc.state.brush->handle));
}

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

BOOL WINAPI LineTo(HDC handle, int x, int y)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return FALSE;
    drawSegment(*dc, dc->state.position, POINT{x, y});
    // The position moves even when the pen is invisible and nothing was drawn, so the next LineTo
    // starts from here either way.
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI Polyline(HDC handle, const POINT* points, int count)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || points == nullptr || count < 2)
        return FALSE;
    // Each segment leaves out its end point and the next one starts there, so with a one-pixel pen
    // a joint is painted once. Painting it twice would undo it under an inverting raster mode. The
    // DC's current position is neither read nor changed.
    for (int i = 1; i < count; ++i)
        drawSegment(*dc, points[i - 1], points[i]);
    return TRUE;
}

BOOL WINAPI PolylineTo(HDC handle, const POINT* points, DWORD count)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || points == nullptr)
        return FALSE;
    // The position is updated after each point because it is the start of the next segment. A
    // count of zero succeeds and leaves it alone.
    for (DWORD i = 0; i < count; ++i) {
        drawSegment(*dc, dc->state.position, points[i]);
        dc->state.position = points[i];
    }
    return TRUE;
}

BOOL WINAPI Polygon(HDC handle, const POINT* points, int count)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || points == nullptr || count < 2)
        return FALSE;
    std::optional<Paint> brush = selectedBrush(*dc);
    // The interior needs at least three points. When it can't be filled, the outline below is
    // still drawn, and it comes second so that it lies over the fill's edge.
    if (brush && brush->visible && count >= 3 && beginCairo(*dc)) {
        cairo_t* cairo = dc->cairo;
        cairo_set_fill_rule(cairo, dc->state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_move_to(cairo, points[0].x + 0.5, points[0].y + 0.5);
        for (int i = 1; i < count; ++i)
            cairo_line_to(cairo, points[i].x + 0.5, points[i].y + 0.5);
        cairo_close_path(cairo);
        setSourceColour(cairo, drawColour(*dc, brush->colour));
        cairo_fill(cairo);
    }
    // The modulo closes the figure: with 3 points the segments are 0-1, 1-2 and 2-0. As each
    // segment lights its own start, the closing one supplies the last vertex, which Polyline would
    // leave dark.
    for (int i = 0; i < count; ++i)
        drawSegment(*dc, points[i], points[(i + 1) % count]);
    return TRUE;
}

BOOL WINAPI Rectangle(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return FALSE;
    RECT rect = normalizedRect(left, top, right, bottom);
    int width = 1;
    int style = PS_SOLID;
    Paint pen = currentPen(*dc, width, style);
    std::optional<Paint> brush = selectedBrush(*dc);
    if (!pen.visible) {
        // Without a pen the filled area loses its right column and bottom row.
        if (brush && brush->visible)
            fillLogicalRect(*dc, RECT{rect.left, rect.top, rect.right - 1, rect.bottom - 1}, brush->colour,
                            dc->state.rop2);
        return TRUE;
    }
    // The fill stops where the frame starts, so no pixel gets both brush and pen. Under a
    // combining raster mode, an overlap would mix the two colours.
    int thickness = width;
    if (brush && brush->visible)
        fillLogicalRect(*dc, RECT{rect.left + thickness, rect.top + thickness, rect.right - thickness, rect.bottom - thickness},
                        brush->colour, dc->state.rop2);
    if (style == PS_SOLID || style == PS_INSIDEFRAME || width > 1) {
        // Here the strips from opposite sides would meet or overlap, so the pen covers the whole
        // rectangle. A 2 by 2 rectangle with a one-pixel pen is all frame, while a 3 by 3 one
        // keeps a single interior pixel.
        if (rect.right - rect.left <= 2 * thickness || rect.bottom - rect.top <= 2 * thickness) {
            fillLogicalRect(*dc, rect, pen.colour, dc->state.rop2);
            return TRUE;
        }
        // The side strips leave the corners to the top and bottom strips, so no pixel is painted
        // twice. For (0, 0, 10, 8) and thickness 1, the strips hold 10 + 10 + 6 + 6 = 32 pixels,
        // exactly the outline.
        std::vector<RECT> frame{
            RECT{rect.left, rect.top, rect.right, rect.top + thickness},
            RECT{rect.left, rect.bottom - thickness, rect.right, rect.bottom},
            RECT{rect.left, rect.top + thickness, rect.left + thickness, rect.bottom - thickness},
            RECT{rect.right - thickness, rect.top + thickness, rect.right, rect.bottom - thickness},
        };
        toTargetRects(*dc, frame);
        fillTargetRects(*dc, frame, pen.colour, dc->state.rop2);
        return TRUE;
    }
    // Only one-pixel dashed pens get here. Right and bottom are exclusive, so the corners sit one
    // pixel inside them. Going round in order, each side lights its first corner and leaves its
    // last to the next side.
    POINT corners[4] = {{rect.left, rect.top}, {rect.right - 1, rect.top}, {rect.right - 1, rect.bottom - 1},
                        {rect.left, rect.bottom - 1}};
    for (int i = 0; i < 4; ++i)
        drawSegment(*dc, corners[i], corners[(i + 1) % 4]);
    return TRUE;
}

BOOL WINAPI Ellipse(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return FALSE;
    RECT rect = normalizedRect(left, top, right, bottom);
    if (isEmptyRect(rect) || !beginCairo(*dc))
        return TRUE;
    int width = 1;
    int style = PS_SOLID;
    Paint pen = currentPen(*dc, width, style);
    std::optional<Paint> brush = selectedBrush(*dc);
    cairo_t* cairo = dc->cairo;
    // The stroke straddles the path, so the path moves in by half the pen width to keep the outer
    // edge on the rectangle. For a width of 10 and a pen of 1, the radius is 4.5 and the stroke
    // reaches 5.
    double inset = pen.visible ? width / 2.0 : 0.0;
    double centreX = (rect.left + rect.right) / 2.0;
    double centreY = (rect.top + rect.bottom) / 2.0;
    double radiusX = (rect.right - rect.left) / 2.0 - inset;
    double radiusY = (rect.bottom - rect.top) / 2.0 - inset;
    // Nothing is drawn when the pen uses up the whole radius. The test must come before
    // cairo_scale, because a zero scale puts the cairo context into an error state that stops all
    // later drawing on it.
    if (radiusX <= 0 || radiusY <= 0)
        return TRUE;
    // The scale turns a unit circle into the ellipse. It is undone before stroking, or the pen
    // would be stretched with it; cairo keeps the path across the restore.
    cairo_save(cairo);
    cairo_translate(cairo, centreX, centreY);
    cairo_scale(cairo, radiusX, radiusY);
    cairo_arc(cairo, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cairo);
    if (brush && brush->visible) {
        setSourceColour(cairo, drawColour(*dc, brush->colour));
        cairo_fill_preserve(cairo);
    }
    if (pen.visible) {
        cairo_set_line_width(cairo, width);
        setSourceColour(cairo, drawColour(*dc, pen.colour));
        cairo_stroke(cairo);
    }
    // cairo_fill_preserve leaves the path in place for the stroke. Without a pen nothing consumes
    // it, and it would join the next shape drawn on this context.
    cairo_new_path(cairo);
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC handle, int x, int y, COLORREF colour)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return CLR_INVALID;
    POINT point = toTarget(*dc, x, y);
    // A clipped point reports CLR_INVALID, which SetPixelV turns into FALSE.
    if (!effectiveClip(*dc).contains(point.x, point.y))
        return CLR_INVALID;
    COLORREF drawn = drawColour(*dc, colour);
    std::uint32_t pixel = toPixel(drawn);
    forEachTargetPixel(*dc, RECT{point.x, point.y, point.x + 1, point.y + 1}, [&](std::uint32_t& value) { value = pixel; });
    return drawn;
}

BOOL WINAPI SetPixelV(HDC dc, int x, int y, COLORREF colour) { return SetPixel(dc, x, y, colour) != CLR_INVALID; }

COLORREF WINAPI GetPixel(HDC handle, int x, int y)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return CLR_INVALID;
    POINT point = toTarget(*dc, x, y);
    if (!effectiveClip(*dc).contains(point.x, point.y))
        return CLR_INVALID;
    // Stays CLR_INVALID if no pixel is visited. One logical pixel may cover several image pixels,
    // and the first one visited gives the answer.
    COLORREF result = CLR_INVALID;
    bool seen = false;
    forEachTargetPixel(*dc, RECT{point.x, point.y, point.x + 1, point.y + 1}, [&](std::uint32_t& value) {
        if (!seen)
            result = fromPixel(value);
        seen = true;
    });
    return result;
}

int WINAPI FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    std::optional<Paint> brush = resolveBrush(*dc, brushHandle);
    // An unresolvable brush is a failure, whereas an invisible one succeeds without painting.
    // FrameRect and FillRgn draw the same distinction.
    if (!brush)
        return FALSE;
    if (brush->visible)
        fillLogicalRect(*dc, *rect, brush->colour);
    return TRUE;
}

int WINAPI FrameRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    std::optional<Paint> brush = resolveBrush(*dc, brushHandle);
    if (!brush)
        return FALSE;
    const RECT& r = *rect;
    if (!brush->visible || isEmptyRect(r))
        return TRUE;
    // The frame is one pixel wide whatever pen is selected. On a rectangle one pixel wide or high,
    // opposite strips coincide, which does no harm because R2_COPYPEN just writes the same colour
    // again.
    std::vector<RECT> frame{RECT{r.left, r.top, r.right, r.top + 1}, RECT{r.left, r.bottom - 1, r.right, r.bottom},
                            RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1},
                            RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}};
    toTargetRects(*dc, frame);
    fillTargetRects(*dc, frame, brush->colour, R2_COPYPEN);
    return TRUE;
}

BOOL WINAPI InvertRect(HDC handle, const RECT* rect)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    // Flips the colour bits and forces alpha to opaque: 0xFF112233 becomes 0xFFEEDDCC, and a
    // second call brings it back.
    forEachTargetPixel(*dc, toTarget(*dc, *rect), [](std::uint32_t& pixel) { pixel = 0xFF000000u | (~pixel & 0xFFFFFF); });
    return TRUE;
}

namespace {

// Inverts the outline pixels of `outline` (target logical) whose offset from its
// top-left corner has an even sum, inside the DC's clip; walks the image rows
// directly because a per-pixel clip lookup costs far more than the inversion.
void invertDottedOutline(DeviceContext& dc, const RECT& outline)
{
    if (dc.target == nullptr)
        return;
    const RECT& r = outline;
    // The spans must not share a pixel, since inverting it twice would leave it unchanged. Hence
    // the bottom row is added only if it differs from the top, the sides skip both rows, and the
    // right column is added only if it differs from the left.
    std::vector<RECT> spans{RECT{r.left, r.top, r.right, r.top + 1}};
    if (r.bottom - 1 > r.top)
        spans.push_back(RECT{r.left, r.bottom - 1, r.right, r.bottom});
    if (r.bottom - r.top > 2) {
        spans.push_back(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1});
        if (r.right - 1 > r.left)
            spans.push_back(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1});
    }
    Region clip = effectiveClip(dc);
    if (clip.empty())
        return;
    // Cairo must finish its pending drawing before the pixels are touched directly, and must be
    // told afterwards through cairo_surface_mark_dirty, or it may work from stale contents.
    cairo_surface_flush(dc.target);
    unsigned char* data = cairo_image_surface_get_data(dc.target);
    int stride = cairo_image_surface_get_stride(dc.target);
    int width = cairo_image_surface_get_width(dc.target);
    int height = cairo_image_surface_get_height(dc.target);
    int scale = dc.scale;
    for (const RECT& span : spans) {
        // This relies on the clip's rectangles not overlapping: a pixel found in two of them would
        // be inverted twice and so not at all.
        for (const RECT& allowed : clip.rectangles()) {
            RECT part = intersection(span, allowed);
            if (isEmptyRect(part))
                continue;
            // Parity is counted from the outline's corner, not the clipped part's, so partial
            // repaints keep the same dots. With the corner at (10, 20) and a part starting at x
            // 11, row 20 starts at 12 and row 21 at 11.
            for (LONG y = part.top; y < part.bottom; ++y) {
                // The first lit pixel of this row: the outline's parity, counted from its corner.
                LONG first = part.left + ((part.left - r.left + y - r.top) & 1);
                // Logical row y covers device rows y * scale up to (y + 1) * scale, cut to the
                // image: at scale 2, row 3 is device rows 6 and 7. Columns are treated alike
                // below.
                int top = std::max(0, static_cast<int>(y) * scale);
                int bottom = std::min(height, static_cast<int>(y + 1) * scale);
                for (int deviceY = top; deviceY < bottom; ++deviceY) {
                    // A flipped image stores its bottom row first: with a height of 100, device
                    // row 6 is at memory row 93.
                    int row = dc.flipped ? height - 1 - deviceY : deviceY;
                    auto* pixels = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
                    for (LONG x = first; x < part.right; x += 2) {
                        int left = std::max(0, static_cast<int>(x) * scale);
                        int right = std::min(width, static_cast<int>(x + 1) * scale);
                        for (int deviceX = left; deviceX < right; ++deviceX)
                            pixels[deviceX] = 0xFF000000u | (~pixels[deviceX] & 0xFFFFFF);
                    }
                }
            }
        }
    }
    cairo_surface_mark_dirty(dc.target);
}

} // namespace

BOOL WINAPI DrawFocusRect(HDC handle, const RECT* rect)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    if (isEmptyRect(*rect))
        return TRUE;
    // Every other pixel of the outline is inverted, so drawing it twice removes it.
    invertDottedOutline(*dc, toTarget(*dc, *rect));
    return TRUE;
}

namespace {

// The two colours of one edge line: top-left and bottom-right.
struct EdgeColours {
    // Both are COLOR_ indices, not colour values; drawEdgeRing looks them up through systemColour.
    int topLeft;
    int bottomRight;
};

EdgeColours outerColours(UINT edge, UINT flags)
{
    // The order of the tests sets the precedence: mono beats flat, and flat beats the raised or
    // sunken look. If both outer bits are set, raised wins.
    if (flags & BF_MONO)
        return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    if (flags & BF_FLAT)
        return {COLOR_3DSHADOW, COLOR_3DSHADOW};
    if (edge & BDR_RAISEDOUTER)
        return {(flags & BF_SOFT) ? COLOR_3DHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return {COLOR_3DSHADOW, COLOR_3DHIGHLIGHT};
}

EdgeColours innerColours(UINT edge, UINT flags)
{
    if (flags & BF_MONO)
        return {COLOR_WINDOW, COLOR_WINDOW};
    if (flags & BF_FLAT)
        return {COLOR_3DFACE, COLOR_3DFACE};
    // BF_SOFT swaps the two light shades between the rings: the inner one takes COLOR_3DLIGHT here
    // while outerColours takes COLOR_3DHIGHLIGHT. Sunken edges ignore the flag.
    if (edge & BDR_RAISEDINNER)
        return {(flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_3DHIGHLIGHT, COLOR_3DSHADOW};
    return {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// One ring of an edge, inside `rect`, which shrinks by the sides drawn.
void drawEdgeRing(DeviceContext& dc, RECT& rect, EdgeColours colours, UINT flags)
{
    bool known = false;
    COLORREF topLeft = systemColour(colours.topLeft, known);
    COLORREF bottomRight = systemColour(colours.bottomRight, known);
    if (flags & BF_BOTTOM)
        fillLogicalRect(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    if (flags & BF_RIGHT)
        fillLogicalRect(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    // Top and left stop short of a drawn right or bottom side, so the top-right and bottom-left
    // corners keep the bottom-right colour. On (0, 0, 10, 10) with all sides, the top runs from 0
    // to 9.
    if (flags & BF_TOP)
        fillLogicalRect(dc, RECT{rect.left, rect.top, rect.right - ((flags & BF_RIGHT) ? 1 : 0), rect.top + 1}, topLeft);
    if (flags & BF_LEFT)
        fillLogicalRect(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - ((flags & BF_BOTTOM) ? 1 : 0)}, topLeft);
    // Shrinking waits until all four fills are done, as they measure from the same rectangle. A
    // side that was not drawn does not move, so the next ring and the middle reach right up to it.
    if (flags & BF_LEFT)
        ++rect.left;
    if (flags & BF_TOP)
        ++rect.top;
    if (flags & BF_RIGHT)
        --rect.right;
    if (flags & BF_BOTTOM)
        --rect.bottom;
}

} // namespace

BOOL WINAPI DrawEdge(HDC handle, LPRECT rectPointer, UINT edge, UINT flags)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || rectPointer == nullptr)
        return FALSE;
    // The rings shrink this copy, and the caller's rectangle changes only with BF_ADJUST. Two full
    // rings turn (0, 0, 20, 20) into (2, 2, 18, 18), which is also the area BF_MIDDLE fills.
    RECT rect = *rectPointer;
    if (edge & BDR_OUTER)
        drawEdgeRing(*dc, rect, outerColours(edge, flags), flags);
    if (edge & BDR_INNER)
        drawEdgeRing(*dc, rect, innerColours(edge, flags), flags);
    if (flags & BF_MIDDLE) {
        bool known = false;
        fillLogicalRect(*dc, rect, systemColour((flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_3DFACE, known));
    }
    if (flags & BF_ADJUST)
        *rectPointer = rect;
    return TRUE;
}

BOOL WINAPI PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return FALSE;
    RECT rect = normalizedRect(x, y, x + width, y + height);
    std::optional<Paint> brush = selectedBrush(*dc);
    COLORREF pattern = brush && brush->visible ? drawColour(*dc, brush->colour) : 0;
    switch (rop) {
    case PATCOPY:
        if (brush && brush->visible)
            fillLogicalRect(*dc, rect, pattern);
        return TRUE;
    case BLACKNESS:
        fillLogicalRect(*dc, rect, RGB(0, 0, 0));
        return TRUE;
    case WHITENESS:
        fillLogicalRect(*dc, rect, RGB(255, 255, 255));
        return TRUE;
    default:
        break;
    }
    // Bits 16 to 23 of a raster operation code are its truth table over pattern, source and
    // destination: PATINVERT, 0x005A0049, gives 0x5A, pattern xor destination. PatBlt has no
    // source, so zero is passed for it.
    std::uint32_t index = (rop >> 16) & 0xFF;
    std::uint32_t patternPixel = toPixel(pattern);
    forEachTargetPixel(*dc, toTarget(*dc, rect),
                       [&](std::uint32_t& pixel) { pixel = applyRop3(index, patternPixel, 0, pixel); });
    return TRUE;
}

// --- regions -----------------------------------------------------------------------

namespace {

Region* findRegion(HRGN handle)
{
    // The pointer goes into the GdiObject, which keeps ownership, so it must not be used once that
    // object is gone.
    GdiObject* object = findObject(handle, ObjectKind::region);
    return object != nullptr ? &object->region : nullptr;
}

} // namespace

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom)
{
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::region;
    object->region = Region(normalizedRect(left, top, right, bottom));
    return static_cast<HRGN>(addObject(std::move(object)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect)
{
    if (rect == nullptr)
        return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL WINAPI SetRectRgn(HRGN handle, int left, int top, int right, int bottom)
{
    Region* region = findRegion(handle);
    if (region == nullptr)
        return FALSE;
    *region = Region(normalizedRect(left, top, right, bottom));
    return TRUE;
}

int WINAPI CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    Region* target = findRegion(destination);
    Region* first = findRegion(source1);
    // RGN_COPY never looks up source2, so callers may pass null there; reusing `first` lets the
    // shared null check below pass.
    Region* second = mode == RGN_COPY ? first : findRegion(source2);
    if (target == nullptr || first == nullptr || second == nullptr)
        return ERROR;
    // Work happens on a copy because the destination may be one of the sources, and so that an
    // unknown mode returns ERROR with the destination untouched.
    Region result = *first;
    switch (mode) {
    case RGN_COPY:
        break;
    case RGN_AND:
        result.intersect(*second);
        break;
    case RGN_OR:
        result.unite(*second);
        break;
    case RGN_DIFF:
        result.subtract(*second);
        break;
    case RGN_XOR: {
        // Builds (first - second) joined with (second - first). For spans 0 to 10 and 5 to 15,
        // that leaves 0 to 5 and 10 to 15.
        Region back = *second;
        back.subtract(*first);
        result.subtract(*second);
        result.unite(back);
        break;
    }
    default:
        return ERROR;
    }
    *target = result;
    return target->complexity();
}

int WINAPI OffsetRgn(HRGN handle, int dx, int dy)
{
    Region* region = findRegion(handle);
    if (region == nullptr)
        return ERROR;
    region->offset(dx, dy);
    return region->complexity();
}

int WINAPI GetRgnBox(HRGN handle, LPRECT rect)
{
    Region* region = findRegion(handle);
    if (region == nullptr || rect == nullptr)
        return ERROR;
    *rect = region->bounds();
    return region->complexity();
}

BOOL WINAPI PtInRegion(HRGN handle, int x, int y)
{
    Region* region = findRegion(handle);
    return region != nullptr && region->contains(x, y) ? TRUE : FALSE;
}

BOOL WINAPI RectInRegion(HRGN handle, const RECT* rect)
{
    Region* region = findRegion(handle);
    return region != nullptr && rect != nullptr && region->overlaps(*rect) ? TRUE : FALSE;
}

BOOL WINAPI EqualRgn(HRGN first, HRGN second)
{
    Region* a = findRegion(first);
    Region* b = findRegion(second);
    // ERROR is 0, so a caller testing for truth sees a bad handle as not equal.
    if (a == nullptr || b == nullptr)
        return ERROR;
    return a->sameArea(*b) ? TRUE : FALSE;
}

BOOL WINAPI FillRgn(HDC handle, HRGN regionHandle, HBRUSH brushHandle)
{
    DeviceContext* dc = findDC(handle);
    Region* region = findRegion(regionHandle);
    if (dc == nullptr || region == nullptr)
        return FALSE;
    std::optional<Paint> brush = resolveBrush(*dc, brushHandle);
    if (!brush)
        return FALSE;
    // The region is read in the DC's logical coordinates, and each of its rectangles is converted
    // and filled separately, overwriting whatever the DC's raster mode.
    if (brush->visible)
        for (const RECT& rect : region->rectangles())
            fillLogicalRect(*dc, rect, brush->colour);
    return TRUE;
}
