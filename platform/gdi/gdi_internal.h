// The GDI layer's own state: objects behind HGDIOBJ handles, device contexts behind
// HDCs, and the helpers every drawing file shares (lookups, colours, raster access).
// What must hold: an object is freed only when no DC state (current or saved)
// refers to it, so a handle lookup never yields freed memory; a bitmap is held by at
// most one DC at a time.
#pragma once

#include "base/ui_thread.h"
#include "gdi/region.h"
#include "gdi/surface_dc.h"
#include "win_gdi.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gdi {

struct DeviceContext;

enum class ObjectKind { pen, brush, font, bitmap, region };

// Measured once per font: pango's hinted metrics in whole pixels.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int emPixels = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int ellipsisWidth = 0; // of "..."
};

struct FontData {
    LOGFONTW logFont{};
    PangoFontDescription* description = nullptr; // owned
    std::optional<FontMetrics> metrics;         // filled on first use
    ~FontData();
};

// Pixels of a bitmap: an RGB24 cairo surface (the high byte of a 32-bit DIB is
// ignored, as GDI ignores it). A monochrome bitmap holds only black and white.
struct BitmapData {
    cairo_surface_t* surface = nullptr; // owned
    int width = 0;                      // logical pixels
    int height = 0;
    int scale = 1; // device pixels per logical pixel
    bool monochrome = false;
    bool dibSection = false;
    bool bottomUp = false;          // a DIB section whose first row in memory is the bottom one
    DeviceContext* holder = nullptr; // the DC that has it selected, if any
    ~BitmapData();
};

struct GdiObject {
    ObjectKind kind;
    HGDIOBJ handle = nullptr;
    bool stock = false;
    int references = 0; // DC states (current and saved) that hold it
    LOGPEN pen{};
    LOGBRUSH brush{};
    std::unique_ptr<FontData> font;
    std::unique_ptr<BitmapData> bitmap;
    Region region;
};

// Which brush colour a DC draws with: solid colour, or nothing (hollow).
struct Paint {
    bool visible = false;
    COLORREF colour = 0;
};

// The part of a DC that SaveDC keeps.
struct DcState {
    GdiObject* pen = nullptr;
    GdiObject* brush = nullptr;
    GdiObject* font = nullptr;
    GdiObject* bitmap = nullptr; // memory DCs only
    COLORREF textColour = 0x000000;
    COLORREF backgroundColour = 0xFFFFFF;
    COLORREF dcBrushColour = 0xFFFFFF;
    COLORREF dcPenColour = 0x000000;
    int backgroundMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    POINT position{0, 0};
    POINT viewportOrigin{0, 0};
    POINT windowOrigin{0, 0};
    POINT brushOrigin{0, 0};
    std::optional<Region> clip; // the DC's own clip, target logical coordinates
};

struct DeviceContext {
    HDC handle = nullptr;
    bool memory = false;
    HWND window = nullptr;
    WindowDcRecord record; // window DCs only (createSurfaceDC)
    cairo_surface_t* target = nullptr; // the backing image or the selected bitmap's surface
    cairo_t* cairo = nullptr;          // owned, made for `target`
    int scale = 1;
    bool flipped = false; // target rows run bottom-up (a bottom-up DIB section)
    bool monochrome = false;
    POINT origin{0, 0}; // DC device (0, 0) in target logical coordinates
    Region baseClip;    // where this DC may draw at all, target logical coordinates
    DcState state;
    std::vector<DcState> saved;
    // Building the cairo clip from the region costs more than most single draws, so
    // beginCairo builds it once, keeps it under one cairo_save level and restores to
    // it; anything that changes the clip, the origins or the target must mark it stale.
    enum class CairoClip { stale, applied, empty } cairoClip = CairoClip::stale;
    bool cairoClipSaved = false; // the clean state sits under one cairo_save level
};

// --- lookups (fail with null for a stale, forged or wrong-kind handle, or off the UI thread)
using platform::onUiThread;
GdiObject* findObject(HGDIOBJ handle);
GdiObject* findObject(HGDIOBJ handle, ObjectKind kind);
DeviceContext* findDC(HDC handle);
HGDIOBJ addObject(std::unique_ptr<GdiObject> object);
GdiObject* stockObject(int index);
GdiObject* systemColourBrush(int index);
GdiObject* stockMonochromeBitmap();
// DC states hold references; selectInto swaps one object of the current state.
void holdState(DeviceContext& dc, const DcState& state);
void releaseState(const DcState& state);
HGDIOBJ selectInto(DeviceContext& dc, GdiObject& object);

// --- DC plumbing
void retarget(DeviceContext& dc); // after the target surface changed
void invalidateCairoClip(DeviceContext& dc);
Region effectiveClip(const DeviceContext& dc);
POINT toTarget(const DeviceContext& dc, int x, int y); // DC logical -> target logical
RECT toTarget(const DeviceContext& dc, const RECT& rect);
cairo_matrix_t targetToDevice(const DeviceContext& dc);
// Resets dc.cairo's path, applies the clip and sets the DC logical -> device matrix.
// False when nothing can be drawn (empty clip).
bool beginCairo(DeviceContext& dc);
// A brush as the DC uses it: DC_BRUSH, system colour indexes + 1, hollow brushes.
std::optional<Paint> resolveBrush(const DeviceContext& dc, HBRUSH brush);
Paint currentPen(const DeviceContext& dc, int& width, int& style);
// The colour a DC really draws for `colour` (black or white on a monochrome target).
COLORREF drawColour(const DeviceContext& dc, COLORREF colour);
void setSourceColour(cairo_t* cairo, COLORREF colour);

// --- raster access: the target's pixels as 0x00RRGGBB words (alpha kept opaque)
std::uint32_t toPixel(COLORREF colour);
COLORREF fromPixel(std::uint32_t pixel);
// Calls visit(pixelRef) for every device pixel of `rect` (target logical) inside
// the DC's clip.
template <class Visit>
void forEachTargetPixel(DeviceContext& dc, const RECT& rect, Visit visit);
template <class Visit>
void forEachTargetPixelAt(DeviceContext& dc, const RECT& rect, Visit visit);
void fillTargetRects(DeviceContext& dc, const std::vector<RECT>& rects, COLORREF colour, int rop2);
std::uint32_t applyRop3(std::uint32_t rop3Index, std::uint32_t pattern, std::uint32_t source, std::uint32_t destination);
std::uint32_t applyRop2(int rop2, std::uint32_t pen, std::uint32_t destination);

// --- fonts and text (text.cpp)
PangoContext* pinnedContext();
const FontMetrics& fontMetrics(FontData& font);
std::unique_ptr<GdiObject> makeFontObject(const LOGFONTW& logFont);
FontData& currentFont(const DeviceContext& dc);

// --- bitmaps (bitmaps.cpp)
std::unique_ptr<GdiObject> makeBitmapObject(int width, int height, int scale, bool monochrome);
HBITMAP addBitmap(cairo_surface_t* rgbSurface); // takes the surface; a 1x device-dependent bitmap

// A DIB read from bytes, every offset checked: header fields, colour table, rows.
struct DibView {
    int width = 0;
    int height = 0; // rows, always positive
    bool bottomUp = true;
    int bitCount = 0;
    std::vector<COLORREF> palette; // <= 8 bits per pixel
    const BYTE* bits = nullptr;
    std::size_t stride = 0;
};
// `header` holds the header and colour table (headerSize bytes); `bits` the rows
// (bitsSize bytes), or null when the rows follow the colour table inside `header`.
std::optional<DibView> parseDib(const BYTE* header, std::size_t headerSize, const BYTE* bits, std::size_t bitsSize);
// An RGB24 surface of the DIB's pixels, top row first.
cairo_surface_t* renderDib(const DibView& dib);
// Where a source's pixels come from when blitting.
struct BlitSource {
    cairo_surface_t* surface = nullptr;
    int scale = 1;
    bool flipped = false;
    bool monochrome = false;
    POINT offset{0, 0}; // source DC logical -> source target logical
    COLORREF backgroundColour = 0xFFFFFF;
};
// A source DC as blit reads it.
BlitSource sourceOf(const DeviceContext& source);
// Maps destination DC logical coordinates to source device pixels: the matrix of a
// cairo pattern on the source surface for destination rectangle (x, y, w, h) showing
// source logical rectangle (sx, sy, sw, sh).
struct SourceMapping {
    double scaleX;
    double scaleY;
    double offsetX;
    double offsetY;
};
SourceMapping mapping(const BlitSource& source, int x, int y, int w, int h, int sx, int sy, int sw, int sh);
// Copies source logical rectangle (sx, sy, sw, sh) onto destination logical
// rectangle (x, y, w, h) with a ternary raster operation; negative sizes mirror.
void blit(DeviceContext& destination, int x, int y, int w, int h, const BlitSource& source, int sx, int sy, int sw,
          int sh, DWORD rop);

// --- system colours (system.cpp)
COLORREF systemColour(int index, bool& known);

// visit(pixel, x, y): x and y are device pixels counted from the target's top-left
// as the DC sees it (before any bottom-up flip).
template <class Visit>
void forEachTargetPixelAt(DeviceContext& dc, const RECT& rect, Visit visit)
{
    if (dc.target == nullptr)
        return;
    Region region = effectiveClip(dc);
    region.intersect(rect);
    if (region.empty())
        return;
    cairo_surface_flush(dc.target);
    unsigned char* data = cairo_image_surface_get_data(dc.target);
    int stride = cairo_image_surface_get_stride(dc.target);
    int width = cairo_image_surface_get_width(dc.target);
    int height = cairo_image_surface_get_height(dc.target);
    for (const RECT& logical : region.rectangles()) {
        int left = std::max(0, static_cast<int>(logical.left) * dc.scale);
        int right = std::min(width, static_cast<int>(logical.right) * dc.scale);
        int top = std::max(0, static_cast<int>(logical.top) * dc.scale);
        int bottom = std::min(height, static_cast<int>(logical.bottom) * dc.scale);
        for (int y = top; y < bottom; ++y) {
            int row = dc.flipped ? height - 1 - y : y;
            auto* pixels = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
            for (int x = left; x < right; ++x)
                visit(pixels[x], x, y);
        }
    }
    cairo_surface_mark_dirty(dc.target);
}

template <class Visit>
void forEachTargetPixel(DeviceContext& dc, const RECT& rect, Visit visit)
{
    forEachTargetPixelAt(dc, rect, [&](std::uint32_t& pixel, int, int) { visit(pixel); });
}

} // namespace platform::gdi
