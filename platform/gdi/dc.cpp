// Device contexts: window DCs on backing images (surface_dc.h), memory DCs on
// bitmaps, SaveDC/RestoreDC, attributes, origins and clipping, and the plumbing that
// turns a DC into a clipped cairo context or a walk over target pixels.
// What must hold: every drawing stays inside the base clip the core gave the DC and
// the DC's own clip; the DC's cairo context always draws on its current target.
#include "gdi/gdi_internal.h"

#include "base/handle_table.h"
#include "base/display.h"
#include "gdi/backing_image.h"

#include <climits>

namespace platform::gdi {

namespace {

// The static is built on first use. The table maps handles to DCs but freeDC does the deleting, so
// a DC has to leave the table there before its memory goes.
HandleTable<DeviceContext>& dcTable()
{
    static HandleTable<DeviceContext> table(HandleKind::deviceContext);
    return table;
}

// A clip region standing for "no clip of its own".
constexpr LONG farAway = 1 << 28;
// Wide enough to act as unlimited, yet far enough inside a 32-bit LONG that moderate offsets
// cannot overflow it. The extent never reaches the pixels, because effectiveClip intersects it
// with the base clip.
const RECT everything{-farAway, -farAway, farAway, farAway};

// Registers a DC that is only half set up: the stock objects are stored without a reference being
// counted. The caller fills in the target or bitmap, then calls holdState so that the releaseState
// in freeDC balances, and then retarget to get a cairo context.
DeviceContext* newDC()
{
    auto* dc = new DeviceContext;
    dc->handle = reinterpret_cast<HDC>(dcTable().add(dc));
    dc->state.pen = stockObject(BLACK_PEN);
    dc->state.brush = stockObject(WHITE_BRUSH);
    dc->state.font = stockObject(SYSTEM_FONT);
    return dc;
}

// Drops the references of the current state and of each saved one, since SaveDC took a separate
// set for every level. The handle leaves the table before the delete, so findDC cannot return a
// dangling pointer.
void freeDC(DeviceContext* dc)
{
    releaseState(dc->state);
    for (const DcState& state : dc->saved)
        releaseState(state);
    if (dc->cairo != nullptr)
        cairo_destroy(dc->cairo);
    dcTable().remove(dc->handle);
    delete dc;
}

// The whole translation from DC logical to target logical coordinates. With origin.x 100, viewport
// 10 and window 3, logical x 5 lands on target x 5 + 107 = 112.
POINT logicalOffset(const DeviceContext& dc)
{
    return POINT{dc.origin.x + dc.state.viewportOrigin.x - dc.state.windowOrigin.x,
                 dc.origin.y + dc.state.viewportOrigin.y - dc.state.windowOrigin.y};
}

} // namespace

// The gate for the HDC functions below: null, an unknown handle and a call off the UI thread all
// come back as null, which each caller turns into its own failure value.
DeviceContext* findDC(HDC handle)
{
    if (handle == nullptr || !onUiThread())
        return nullptr;
    return dcTable().find(handle);
}

// Must follow any change of the selected bitmap or target. A memory DC takes its surface, scale,
// row order and base clip from the bitmap; a window DC keeps what createSurfaceDC put there.
void retarget(DeviceContext& dc)
{
    if (dc.memory) {
        BitmapData& bitmap = *dc.state.bitmap->bitmap;
        dc.target = bitmap.surface;
        dc.scale = bitmap.scale;
        dc.flipped = bitmap.bottomUp;
        dc.monochrome = bitmap.monochrome;
        dc.baseClip = Region(RECT{0, 0, bitmap.width, bitmap.height});
    }
    if (dc.cairo != nullptr)
        cairo_destroy(dc.cairo);
    // A cairo context is bound to one surface for life, so a new target needs a new context. The
    // new one has no save level yet, hence the cleared flag; leaving it set would make beginCairo
    // restore a level that does not exist.
    dc.cairo = cairo_create(dc.target);
    dc.cairoClipSaved = false;
    invalidateCairoClip(dc);
}

// The DC's own clip can only narrow the base clip. Both are in target logical coordinates, so no
// origin is applied here.
Region effectiveClip(const DeviceContext& dc)
{
    Region clip = dc.baseClip;
    if (dc.state.clip)
        clip.intersect(*dc.state.clip);
    return clip;
}

POINT toTarget(const DeviceContext& dc, int x, int y)
{
    POINT offset = logicalOffset(dc);
    return POINT{x + offset.x, y + offset.y};
}

RECT toTarget(const DeviceContext& dc, const RECT& rect)
{
    POINT offset = logicalOffset(dc);
    return offsetRect(rect, offset.x, offset.y);
}

// For a bottom-up bitmap y is mirrored: device y = height - scale * y. With a height of 100 and
// scale 1, target rows 0 to 10 become device rows 90 to 100, the end of memory where the top of
// the picture lies. The height is already in device pixels.
cairo_matrix_t targetToDevice(const DeviceContext& dc)
{
    cairo_matrix_t matrix;
    if (dc.flipped)
        cairo_matrix_init(&matrix, dc.scale, 0, 0, -dc.scale, 0, cairo_image_surface_get_height(dc.target));
    else
        cairo_matrix_init(&matrix, dc.scale, 0, 0, dc.scale, 0, 0);
    return matrix;
}

// Only sets a mark; the rebuild waits for the next beginCairo, so a run of clip and origin changes
// costs a single rebuild.
void invalidateCairoClip(DeviceContext& dc) { dc.cairoClip = DeviceContext::CairoClip::stale; }

// Call this before each drawing and stop when it returns false. On success the caller may change
// matrix, clip or operator freely, because the next call restores the kept state.
bool beginCairo(DeviceContext& dc)
{
    cairo_t* cairo = dc.cairo;
    if (cairo == nullptr)
        return false;
    using CairoClip = DeviceContext::CairoClip;
    if (dc.cairoClip == CairoClip::stale) {
        // The old level has to be popped before a new one is pushed, or the save stack would grow
        // by one with each clip change.
        if (dc.cairoClipSaved) {
            cairo_restore(cairo);
            dc.cairoClipSaved = false;
        }
        Region clip = effectiveClip(dc);
        // Remembering the empty result lets later draws return at once until something marks the
        // clip stale again. No save level exists in this state.
        if (clip.empty()) {
            dc.cairoClip = CairoClip::empty;
            return false;
        }
        // The path is not part of what cairo saves and restores, so one left by an earlier caller
        // would otherwise be added to the clip. The clip is reset too, as cairo_clip can only
        // shrink the current one.
        cairo_new_path(cairo);
        cairo_reset_clip(cairo);
        cairo_matrix_t matrix = targetToDevice(dc);
        cairo_set_matrix(cairo, &matrix);
        for (const RECT& rect : clip.rectangles())
            cairo_rectangle(cairo, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        cairo_clip(cairo);
        // The order matters: the clip rectangles are in target coordinates and are laid down
        // first, then the translation lets callers draw in DC logical ones. Moving an origin makes
        // this matrix out of date, which is why moveOrigin marks the clip stale.
        POINT offset = logicalOffset(dc);
        cairo_translate(cairo, offset.x, offset.y);
        cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
        cairo_save(cairo);
        dc.cairoClipSaved = true;
        dc.cairoClip = CairoClip::applied;
    } else if (dc.cairoClip == CairoClip::empty) {
        return false;
    } else {
        // Drops whatever the previous caller added (its own clips, matrix, operator).
        cairo_restore(cairo);
        // Restoring consumed the level, so it is pushed again at once for the next call to return
        // to.
        cairo_save(cairo);
    }
    cairo_new_path(cairo);
    return true;
}

std::optional<Paint> resolveBrush(const DeviceContext& dc, HBRUSH brush)
{
    // Small values are system colour indexes plus one rather than handles: 6 means index 5. They
    // have to be sorted out before findObject, which expects a real handle.
    auto value = reinterpret_cast<ULONG_PTR>(brush);
    if (value >= 1 && value <= 31) {
        bool known = false;
        COLORREF colour = systemColour(static_cast<int>(value) - 1, known);
        if (!known)
            return std::nullopt;
        return Paint{true, colour};
    }
    GdiObject* object = findObject(brush, ObjectKind::brush);
    if (object == nullptr)
        return std::nullopt;
    // The stock DC brush is recognised by identity and takes its colour from this DC's state, so
    // the one shared object can draw differently in each DC. A hollow brush is a valid result with
    // visible false, unlike nullopt, which means no such brush.
    if (object == stockObject(DC_BRUSH))
        return Paint{true, dc.state.dcBrushColour};
    if (object->brush.lbStyle == BS_NULL)
        return Paint{false, 0};
    return Paint{true, object->brush.lbColor};
}

// Width is raised to at least 1, so a pen of width 0 still draws a one-unit line. Both out
// parameters are filled even for PS_NULL, where the returned paint is invisible.
Paint currentPen(const DeviceContext& dc, int& width, int& style)
{
    const GdiObject* pen = dc.state.pen;
    style = static_cast<int>(pen->pen.lopnStyle & PS_STYLE_MASK);
    width = pen->pen.lopnWidth.x < 1 ? 1 : pen->pen.lopnWidth.x;
    COLORREF colour = pen == stockObject(DC_PEN) ? dc.state.dcPenColour : pen->pen.lopnColor;
    return Paint{style != PS_NULL, colour};
}

// Colour targets only lose the top byte. On a monochrome target the weights add up to 1000 and 128
// is the threshold: pure green gives 587 * 255 / 1000 = 149 and turns white, pure red gives 76 and
// turns black.
COLORREF drawColour(const DeviceContext& dc, COLORREF colour)
{
    if (!dc.monochrome)
        return colour & 0xFFFFFF;
    int intensity = (GetRValue(colour) * 299 + GetGValue(colour) * 587 + GetBValue(colour) * 114) / 1000;
    return intensity >= 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

void setSourceColour(cairo_t* cairo, COLORREF colour)
{
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

// A COLORREF has red in its low byte and the pixel word has blue there, so the channels swap ends:
// RGB(255, 0, 0), which is 0x0000FF, becomes 0xFFFF0000.
std::uint32_t toPixel(COLORREF colour)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// Partly transparent pixels hold premultiplied channels, which are divided back out: red 64 at
// alpha 128 gives 64 * 255 / 128 = 127. Alpha 0 is left out to avoid dividing by zero, and alpha
// 255 needs no change.
COLORREF fromPixel(std::uint32_t pixel)
{
    unsigned alpha = pixel >> 24;
    unsigned red = (pixel >> 16) & 0xFF;
    unsigned green = (pixel >> 8) & 0xFF;
    unsigned blue = pixel & 0xFF;
    if (alpha != 0 && alpha != 0xFF) {
        red = red * 255 / alpha;
        green = green * 255 / alpha;
        blue = blue * 255 / alpha;
    }
    return RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
}

// Each set bit of the index adds one combination of inputs, with pattern worth 4, source 2 and
// destination 1. Index 0xCC has bits 2, 3, 6 and 7 set, exactly those where source is 1, so the
// result is the source. All 32 bits are worked on together and the top byte is then forced opaque.
std::uint32_t applyRop3(std::uint32_t index, std::uint32_t pattern, std::uint32_t source, std::uint32_t destination)
{
    std::uint32_t result = 0;
    for (unsigned bit = 0; bit < 8; ++bit)
        if ((index >> bit) & 1)
            result |= ((bit & 4) ? pattern : ~pattern) & ((bit & 2) ? source : ~source) &
                      ((bit & 1) ? destination : ~destination);
    return 0xFF000000u | (result & 0xFFFFFF);
}

// For R2_XORPEN, 7, the table is 6: bit 1 adds ~pen & destination and bit 2 adds pen &
// ~destination, together an exclusive or.
std::uint32_t applyRop2(int rop2, std::uint32_t pen, std::uint32_t destination)
{
    // R2_* codes are 1 + a 4-bit truth table over (pen, destination).
    std::uint32_t table = static_cast<std::uint32_t>(rop2 - 1) & 0xF;
    std::uint32_t result = 0;
    for (unsigned bit = 0; bit < 4; ++bit)
        if ((table >> bit) & 1)
            result |= ((bit & 2) ? pen : ~pen) & ((bit & 1) ? destination : ~destination);
    return 0xFF000000u | (result & 0xFFFFFF);
}

// Rectangles are in target logical coordinates, not the DC's. R2_COPYPEN goes through cairo; the
// other modes need the old pixel value, so they read and write the pixels directly.
void fillTargetRects(DeviceContext& dc, const std::vector<RECT>& rects, COLORREF colour, int rop2)
{
    if (rects.empty())
        return;
    colour = drawColour(dc, colour);
    if (rop2 == R2_COPYPEN) {
        if (!beginCairo(dc))
            return;
        cairo_t* cairo = dc.cairo;
        // beginCairo leaves the matrix set for DC logical coordinates; it is replaced here so that
        // the origins are not added a second time. The next beginCairo puts it back.
        cairo_matrix_t matrix = targetToDevice(dc);
        cairo_set_matrix(cairo, &matrix);
        for (const RECT& rect : rects)
            cairo_rectangle(cairo, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        setSourceColour(cairo, colour);
        cairo_fill(cairo);
        return;
    }
    if (rop2 == R2_NOP)
        return;
    std::uint32_t pen = toPixel(colour);
    for (const RECT& rect : rects)
        forEachTargetPixel(dc, rect, [&](std::uint32_t& pixel) { pixel = applyRop2(rop2, pen, pixel); });
}

// The DC borrows the backing image, and its cairo context keeps a reference to the surface. The
// clip rectangles are united into the base clip, so an empty list gives a valid DC that draws
// nothing.
HDC createSurfaceDC(BackingImage* backing, int scale, POINT origin, const std::vector<RECT>& clip, HWND window,
                    const WindowDcRecord& record)
{
    if (backing == nullptr || scale < 1 || !onUiThread())
        return nullptr;
    DeviceContext* dc = newDC();
    dc->window = window;
    dc->record = record;
    dc->target = cairoSurfaceOf(backing);
    dc->scale = scale;
    dc->origin = origin;
    for (const RECT& rect : clip)
        dc->baseClip.unite(rect);
    holdState(*dc, dc->state);
    retarget(*dc);
    return dc->handle;
}

// Refuses memory DCs, just as DeleteDC refuses window DCs, so each kind can be freed only through
// its own function.
bool destroySurfaceDC(HDC handle)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || dc->memory)
        return false;
    freeDC(dc);
    return true;
}

bool windowDcRecordOf(HDC handle, WindowDcRecord& record)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || dc->memory)
        return false;
    record = dc->record;
    return true;
}

void destroySurfaceDCs(const std::function<bool(HWND window, const WindowDcRecord& record)>& ends)
{
    // The matches are gathered first because freeDC removes entries from the table, which must not
    // happen while forEach is walking it.
    std::vector<DeviceContext*> ending;
    dcTable().forEach([&](DeviceContext* dc) {
        if (!dc->memory && ends(dc->window, dc->record))
            ending.push_back(dc);
    });
    for (DeviceContext* dc : ending)
        freeDC(dc);
}

BackingImage* createBackingImage(int width, int height, int scale)
{
    // Dividing INT_MAX by the scale tests for overflow without causing it: at scale 2, a width
    // above 1073741823 is refused. A zero size is allowed. Null means refused arguments; if cairo
    // itself fails it returns an error surface, not null.
    if (width < 0 || height < 0 || scale < 1 || width > INT_MAX / scale || height > INT_MAX / scale)
        return nullptr;
    return backingImageOf(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale));
}

void destroyBackingImage(BackingImage* backing)
{
    if (backing != nullptr)
        cairo_surface_destroy(cairoSurfaceOf(backing));
}

void flushBackingImage(BackingImage* backing)
{
    if (backing != nullptr)
        cairo_surface_flush(cairoSurfaceOf(backing));
}

} // namespace platform::gdi

using namespace platform::gdi;

// The given DC is only checked for validity; nothing is copied from it. The new DC starts on the
// stock monochrome bitmap, so it draws in black and white until another bitmap is selected.
HDC WINAPI CreateCompatibleDC(HDC compatible)
{
    if (!onUiThread())
        return nullptr;
    if (compatible != nullptr && findDC(compatible) == nullptr)
        return nullptr;
    DeviceContext* dc = newDC();
    dc->memory = true;
    dc->state.bitmap = stockMonochromeBitmap();
    holdState(*dc, dc->state);
    retarget(*dc);
    return dc->handle;
}

BOOL WINAPI DeleteDC(HDC handle)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || !dc->memory)
        return FALSE;
    freeDC(dc);
    return TRUE;
}

// The copied state needs its own references, since current and saved states are released
// separately. The returned depth is the level that RestoreDC accepts.
int WINAPI SaveDC(HDC handle)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return 0;
    dc->saved.push_back(dc->state);
    holdState(*dc, dc->state);
    invalidateCairoClip(*dc);
    return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC handle, int savedDC)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Negative values count back from the newest save: at depth 3, -1 gives level 3 and -3 gives
    // level 1. Zero, and anything beyond either end, fails before the state is touched.
    int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    if (level < 1 || level > depth)
        return FALSE;
    GdiObject* previousBitmap = dc->state.bitmap;
    // Levels above the wanted one are discarded with their references. Restoring level 2 of 3
    // drops the third, takes the second and leaves a depth of 1.
    while (static_cast<int>(dc->saved.size()) > level) {
        releaseState(dc->saved.back());
        dc->saved.pop_back();
    }
    // The saved copy still holds its own references here, so objects common to both states survive
    // this release. Those references then pass to the current state with the assignment, and no
    // holdState is needed.
    releaseState(dc->state);
    dc->state = dc->saved.back();
    dc->saved.pop_back();
    invalidateCairoClip(*dc);
    // The cairo context and target fields follow the bitmap, so they are rebuilt only if it
    // changed; the old pointer is compared, never followed.
    if (dc->state.bitmap != previousBitmap)
        retarget(*dc);
    return TRUE;
}

HWND WINAPI WindowFromDC(HDC handle)
{
    DeviceContext* dc = findDC(handle);
    return dc != nullptr ? dc->window : nullptr;
}

int WINAPI GetDeviceCaps(HDC handle, int index)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return 0;
    // Sizes are those of the screen for memory DCs as well, and the 96 dpi answer does not depend
    // on the DC's scale.
    RECT screen = platform::screenRect();
    switch (index) {
    case HORZRES:
        return screen.right - screen.left;
    case VERTRES:
        return screen.bottom - screen.top;
    case BITSPIXEL:
        return dc->monochrome ? 1 : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

// --- attributes ----------------------------------------------------------------------

#define QB_DC_ATTRIBUTE(Type, setter, getter, field, failure)   \
    Type WINAPI setter(HDC handle, Type value)                  \
    {                                                           \
        DeviceContext* dc = findDC(handle);                     \
        if (dc == nullptr)                                      \
            return failure;                                     \
        Type previous = dc->state.field;                        \
        dc->state.field = value;                                \
        return previous;                                        \
    }                                                           \
    Type WINAPI getter(HDC handle)                              \
    {                                                           \
        DeviceContext* dc = findDC(handle);                     \
        return dc == nullptr ? failure : dc->state.field;       \
    }

// Values are stored unchecked, and no clip is marked stale because none of these fields feeds the
// cairo clip or matrix. Text alignment fails with GDI_ERROR since 0 is a real setting, TA_LEFT |
// TA_TOP.
QB_DC_ATTRIBUTE(COLORREF, SetTextColor, GetTextColor, textColour, CLR_INVALID)
QB_DC_ATTRIBUTE(COLORREF, SetBkColor, GetBkColor, backgroundColour, CLR_INVALID)
QB_DC_ATTRIBUTE(COLORREF, SetDCBrushColor, GetDCBrushColor, dcBrushColour, CLR_INVALID)
QB_DC_ATTRIBUTE(COLORREF, SetDCPenColor, GetDCPenColor, dcPenColour, CLR_INVALID)
QB_DC_ATTRIBUTE(UINT, SetTextAlign, GetTextAlign, textAlign, static_cast<UINT>(GDI_ERROR))
QB_DC_ATTRIBUTE(int, SetStretchBltMode, GetStretchBltMode, stretchMode, 0)
#undef QB_DC_ATTRIBUTE

int WINAPI SetBkMode(HDC handle, int mode)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    int previous = dc->state.backgroundMode;
    dc->state.backgroundMode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC handle)
{
    DeviceContext* dc = findDC(handle);
    return dc == nullptr ? 0 : dc->state.backgroundMode;
}

int WINAPI SetROP2(HDC handle, int mode)
{
    // The range check keeps rop2 - 1 within the 16 truth tables that applyRop2 can read.
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    int previous = dc->state.rop2;
    dc->state.rop2 = mode;
    return previous;
}

int WINAPI GetROP2(HDC handle)
{
    DeviceContext* dc = findDC(handle);
    return dc == nullptr ? 0 : dc->state.rop2;
}

int WINAPI SetPolyFillMode(HDC handle, int mode)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || (mode != ALTERNATE && mode != WINDING))
        return 0;
    int previous = dc->state.polyFillMode;
    dc->state.polyFillMode = mode;
    return previous;
}

BOOL WINAPI SetBrushOrgEx(HDC handle, int x, int y, LPPOINT previous)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return FALSE;
    if (previous != nullptr)
        *previous = dc->state.brushOrigin;
    dc->state.brushOrigin = POINT{x, y};
    return TRUE;
}

// MM_TEXT is the one mode accepted, so success can return it as the previous mode without storing
// anything.
int WINAPI SetMapMode(HDC handle, int mode)
{
    DeviceContext* dc = findDC(handle);
    return dc == nullptr || mode != MM_TEXT ? 0 : MM_TEXT;
}

int WINAPI GetMapMode(HDC handle) { return findDC(handle) == nullptr ? 0 : MM_TEXT; }

namespace {

// The old origin is written out before the update, and for a relative move the offsets are added
// to it: (10, 5) moved by (3, -5) becomes (13, 0).
BOOL moveOrigin(HDC handle, bool viewport, bool relative, int x, int y, LPPOINT previous)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return FALSE;
    POINT& origin = viewport ? dc->state.viewportOrigin : dc->state.windowOrigin;
    if (previous != nullptr)
        *previous = origin;
    origin = relative ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
    invalidateCairoClip(*dc);
    return TRUE;
}

BOOL readOrigin(HDC handle, bool viewport, LPPOINT origin)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || origin == nullptr)
        return FALSE;
    *origin = viewport ? dc->state.viewportOrigin : dc->state.windowOrigin;
    return TRUE;
}

// MM_TEXT maps by the two origins alone: device = logical - window + viewport.
BOOL mapPoints(HDC handle, LPPOINT points, int count, bool toDevice)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || (points == nullptr && count > 0))
        return FALSE;
    // The DC's own place in its target, dc.origin, is left out, unlike in toTarget: device points
    // are counted from the DC's corner. With viewport 10 and window 3, logical 5 maps to 12 and
    // back to 5.
    int sign = toDevice ? 1 : -1;
    int dx = sign * (dc->state.viewportOrigin.x - dc->state.windowOrigin.x);
    int dy = sign * (dc->state.viewportOrigin.y - dc->state.windowOrigin.y);
    for (int i = 0; i < count; ++i)
        points[i] = POINT{points[i].x + dx, points[i].y + dy};
    return TRUE;
}

} // namespace

BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) { return moveOrigin(dc, true, false, x, y, previous); }
BOOL WINAPI OffsetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) { return moveOrigin(dc, true, true, x, y, previous); }
BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) { return moveOrigin(dc, false, false, x, y, previous); }
BOOL WINAPI OffsetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) { return moveOrigin(dc, false, true, x, y, previous); }
BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT origin) { return readOrigin(dc, true, origin); }
BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT origin) { return readOrigin(dc, false, origin); }
BOOL WINAPI LPtoDP(HDC dc, LPPOINT points, int count) { return mapPoints(dc, points, count, true); }
BOOL WINAPI DPtoLP(HDC dc, LPPOINT points, int count) { return mapPoints(dc, points, count, false); }


BOOL WINAPI MoveToEx(HDC handle, int x, int y, LPPOINT previous)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return FALSE;
    if (previous != nullptr)
        *previous = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC handle, LPPOINT position)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || position == nullptr)
        return FALSE;
    *position = dc->state.position;
    return TRUE;
}

// --- clipping -----------------------------------------------------------------------

namespace {

int clipComplexity(const DeviceContext& dc) { return effectiveClip(dc).complexity(); }

// Gives callers a clip they can edit, starting from the unlimited one if the DC has none. It marks
// the cairo clip stale beforehand, which holds because the callers change the region before
// anything draws.
Region& ownClip(DeviceContext& dc)
{
    invalidateCairoClip(dc);
    if (!dc.state.clip)
        dc.state.clip = Region(everything);
    return *dc.state.clip;
}

} // namespace

int WINAPI IntersectClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return ERROR;
    // The rectangle is converted with the origins of this moment and stored in target coordinates,
    // so moving an origin later does not move the clip.
    ownClip(*dc).intersect(toTarget(*dc, normalizedRect(left, top, right, bottom)));
    return clipComplexity(*dc);
}

int WINAPI ExcludeClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return ERROR;
    ownClip(*dc).subtract(toTarget(*dc, normalizedRect(left, top, right, bottom)));
    return clipComplexity(*dc);
}

int WINAPI ExtSelectClipRgn(HDC handle, HRGN regionHandle, int mode)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return ERROR;
    // A null region is meaningful only with RGN_COPY, where it removes the DC's own clip and
    // leaves just the base clip.
    if (regionHandle == nullptr) {
        if (mode != RGN_COPY)
            return ERROR;
        dc->state.clip.reset();
        invalidateCairoClip(*dc);
        return clipComplexity(*dc);
    }
    GdiObject* region = findObject(regionHandle, ObjectKind::region);
    if (region == nullptr)
        return ERROR;
    // Works on a copy, so the caller's region object stays as it was. Regions are in device
    // coordinates, so only dc.origin is added and the viewport and window origins are ignored.
    Region selected = region->region;
    selected.offset(dc->origin.x, dc->origin.y);
    switch (mode) {
    case RGN_COPY:
        dc->state.clip = selected;
        invalidateCairoClip(*dc);
        break;
    case RGN_AND:
        ownClip(*dc).intersect(selected);
        break;
    case RGN_OR:
        // On a DC with no clip of its own this starts from the unlimited region and so changes
        // nothing visible; the base clip still applies.
        ownClip(*dc).unite(selected);
        break;
    case RGN_DIFF:
        ownClip(*dc).subtract(selected);
        break;
    default:
        return ERROR;
    }
    return clipComplexity(*dc);
}

int WINAPI SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int WINAPI GetClipBox(HDC handle, LPRECT rect)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || rect == nullptr)
        return ERROR;
    Region clip = effectiveClip(*dc);
    if (clip.empty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // Mapping logical (0, 0) yields the full offset, and subtracting it brings the bounds back to
    // DC logical coordinates: with an offset of 107, a target left edge of 112 is reported as 5.
    POINT offset = toTarget(*dc, 0, 0);
    *rect = offsetRect(clip.bounds(), -offset.x, -offset.y);
    return clip.complexity();
}

BOOL WINAPI PtVisible(HDC handle, int x, int y)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr)
        return FALSE;
    POINT point = toTarget(*dc, x, y);
    return effectiveClip(*dc).contains(point.x, point.y) ? TRUE : FALSE;
}

BOOL WINAPI RectVisible(HDC handle, const RECT* rect)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    // Tests against the clip region itself, not its bounding box, so a rectangle lying wholly in a
    // hole of the clip counts as not visible.
    return effectiveClip(*dc).overlaps(toTarget(*dc, *rect)) ? TRUE : FALSE;
}
