// Bitmaps: compatible bitmaps, monochrome bitmaps, 32-bit DIB sections, DIB bytes
// (1, 4, 8, 24 and 32 bits per pixel, bottom-up or top-down) read with every field's
// bytes checked before it is read, GetDIBits, and the DIB blits StretchDIBits and SetDIBitsToDevice.
// What must hold: a DIB section's bits are its surface's pixels, so writes through
// the pointer and GDI drawing see each other (after GdiFlush, as on Win32).
#include "gdi/gdi_internal.h"

#include "resources/dib_header.h"

#include <cstdint>
#include <cstring>

namespace platform::gdi {

// Creates bitmaps backed by cairo image surfaces and converts between them and device-independent
// pixel rows. Incoming DIBs are first described by a DibView, which parseDib fills after checking
// the header, and renderDib then turns that view into a top-down surface. The surface either
// becomes a bitmap through addBitmap or serves as a temporary source for blit. DIB sections skip
// this conversion and expose the surface memory itself, with a flag for the row order that readers
// must honour. Sizes are logical, and the bitmap's scale gives the device pixels per unit.
BitmapData::~BitmapData()
{
    // The bitmap holds its own reference to the surface and gives it up here.
    if (surface != nullptr)
        cairo_surface_destroy(surface);
}

namespace {

// Bounds each side to 32768, which also keeps later row and offset arithmetic small.
constexpr int largestSide = 1 << 15;

// Little-endian, lowest byte first. The top byte is widened before the shift, since a value of
// 0x80 or more moved up by 24 bits would not fit a signed int.
DWORD readDword(const BYTE* bytes) { return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24); }

// DIB rows are padded to whole 32-bit words. A row of 5 pixels at 24 bits has 120 bits; 120 + 31 =
// 151, which divides by 32 to 4 words, so the stride is 16 bytes.
std::size_t dibStride(int width, int bitCount) { return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4; }

} // namespace

// Returns the object unregistered, so callers can still fill pixels or set flags before addObject
// gives it a handle.
std::unique_ptr<GdiObject> makeBitmapObject(int width, int height, int scale, bool monochrome)
{
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::bitmap;
    object->bitmap = std::make_unique<BitmapData>();
    BitmapData& bitmap = *object->bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.scale = scale;
    bitmap.monochrome = monochrome;
    // The surface is in device pixels while width and height stay logical: 100 by 50 at scale 2
    // gets a 200 by 100 surface. Monochrome bitmaps use the same 32-bit format and are told apart
    // by the flag.
    bitmap.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * scale, height * scale);
    if (monochrome) {
        // A new monochrome bitmap is black, like Win32's.
        cairo_t* cairo = cairo_create(bitmap.surface);
        cairo_set_source_rgb(cairo, 0, 0, 0);
        cairo_paint(cairo);
        cairo_destroy(cairo);
    }
    return object;
}

// Takes over the caller's reference to the surface; the caller must not destroy it afterwards.
HBITMAP addBitmap(cairo_surface_t* rgbSurface)
{
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::bitmap;
    object->bitmap = std::make_unique<BitmapData>();
    object->bitmap->surface = rgbSurface;
    object->bitmap->width = cairo_image_surface_get_width(rgbSurface);
    object->bitmap->height = cairo_image_surface_get_height(rgbSurface);
    HBITMAP handle = static_cast<HBITMAP>(addObject(std::move(object)));
    return handle;
}

// Checks a DIB and describes it without copying its pixels, so the memory behind the result must
// outlive the view. With null bits the rows are looked for in the header's own block, right after
// the colour table.
std::optional<DibView> parseDib(const BYTE* header, std::size_t headerSize, const BYTE* bits, std::size_t bitsSize)
{
    std::optional<DibHeader> fields = readDibHeader(header, header == nullptr ? 0 : headerSize);
    if (!fields)
        return std::nullopt;
    LONG width = fields->width;
    LONG height = fields->height;
    WORD bitCount = fields->bitCount;
    // A negative height marks a top-down DIB. Bounding it from below also makes the negation
    // further down free of overflow.
    if (width <= 0 || width > largestSide || height == 0 || height > largestSide || height < -largestSide)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    // Only the masks that match plain 32-bit BI_RGB are accepted, which lets renderDib ignore
    // masks altogether.
    if (fields->compression == BI_BITFIELDS) {
        const BYTE* masks = header + fields->masks;
        if (bitCount != 32 || readDword(masks) != 0xFF0000 || readDword(masks + 4) != 0xFF00 || readDword(masks + 8) != 0xFF)
            return std::nullopt;
    } else if (fields->compression != BI_RGB) {
        return std::nullopt;
    }
    DibView dib;
    dib.width = width;
    dib.height = height < 0 ? -height : height;
    dib.bottomUp = height > 0;
    dib.bitCount = bitCount;
    for (std::size_t i = 0; i < fields->tableEntries; ++i) {
        const BYTE* entry = header + fields->table + i * 4;
        // Colour table entries are stored blue, green, red, and RGB takes them in the opposite
        // order.
        dib.palette.push_back(RGB(entry[2], entry[1], entry[0]));
    }
    dib.stride = dibStride(dib.width, bitCount);
    std::size_t needed = dib.stride * static_cast<std::size_t>(dib.height);
    if (bits == nullptr) {
        bits = header + fields->rows;
        bitsSize = headerSize - fields->rows;
    }
    // Every row must fit in the given bytes, because renderDib reads them without further checks.
    if (needed > bitsSize)
        return std::nullopt;
    dib.bits = bits;
    return dib;
}

// Gives a new surface that the caller owns, or null if cairo cannot create one.
cairo_surface_t* renderDib(const DibView& dib)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, dib.width, dib.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // A pixel may name an entry beyond a short colour table; it becomes opaque black instead of
    // reading past the end.
    auto paletteColour = [&](unsigned index) -> std::uint32_t {
        return index < dib.palette.size() ? toPixel(dib.palette[index]) : 0xFF000000u;
    };
    for (int y = 0; y < dib.height; ++y) {
        // The surface runs top-down, so a bottom-up DIB is read from its last row: with 10 rows, y
        // = 0 takes stored row 9.
        const BYTE* row = dib.bits + dib.stride * static_cast<std::size_t>(dib.bottomUp ? dib.height - 1 - y : y);
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < dib.width; ++x) {
            switch (dib.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit. For x = 10 this reads byte 1 and shifts
                // by 5.
                out[x] = paletteColour((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                // Two pixels share a byte, with the even one in the high half.
                out[x] = paletteColour((x % 2 == 0) ? (row[x / 2] >> 4) : (row[x / 2] & 0x0F));
                break;
            case 8:
                out[x] = paletteColour(row[x]);
                break;
            case 24: {
                const BYTE* pixel = row + x * 3;
                out[x] = 0xFF000000u | (pixel[2] << 16) | (pixel[1] << 8) | pixel[0];
                break;
            }
            default: {
                // The fourth byte is not used as alpha; the top byte of the result is always set
                // to 0xFF.
                const BYTE* pixel = row + x * 4;
                out[x] = 0xFF000000u | (pixel[2] << 16) | (pixel[1] << 8) | pixel[0];
                break;
            }
            }
        }
    }
    // Cairo has to be told that the pixels were changed behind its back before it next uses the
    // surface.
    cairo_surface_mark_dirty(surface);
    return surface;
}

namespace {

// The size of header, masks and colour table a caller's BITMAPINFO claims (its first
// 40 bytes are there by its type); 0 for a malformed header.
std::size_t infoSize(const BITMAPINFO* info)
{
    std::optional<DibHeader> header = readDibHeader(reinterpret_cast<const BYTE*>(info), SIZE_MAX);
    return header ? header->rows : 0;
}

// A caller's pixel pointer comes without a length, so the size is worked out from the header. The
// caller must supply that many bytes.
std::optional<DibView> parseCallerDib(const BITMAPINFO* info, const void* bits)
{
    if (info == nullptr || bits == nullptr)
        return std::nullopt;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biWidth <= 0 || header.biHeight == 0)
        return std::nullopt;
    // Widened before negation, because the most negative 32-bit height has no positive counterpart
    // in 32 bits.
    std::size_t rows = static_cast<std::size_t>(header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight);
    std::size_t bitsSize = dibStride(header.biWidth, header.biBitCount) * rows;
    return parseDib(reinterpret_cast<const BYTE*>(info), infoSize(info), static_cast<const BYTE*>(bits), bitsSize);
}

BitmapData* findBitmap(HBITMAP handle)
{
    GdiObject* object = findObject(handle, ObjectKind::bitmap);
    return object != nullptr ? object->bitmap.get() : nullptr;
}

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

HBITMAP WINAPI CreateCompatibleBitmap(HDC handle, int width, int height)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || width < 0 || height < 0 || width > largestSide || height > largestSide)
        return nullptr;
    // An empty size yields the shared stock monochrome bitmap rather than a failure.
    if (width == 0 || height == 0)
        return static_cast<HBITMAP>(stockMonochromeBitmap()->handle);
    // Taking scale and depth from the device context gives the bitmap the same pixel density as
    // its target.
    return static_cast<HBITMAP>(addObject(makeBitmapObject(width, height, dc->scale, dc->monochrome)));
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || width > largestSide || height > largestSide || planes != 1)
        return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 32)
        return nullptr;
    auto object = makeBitmapObject(width, height, 1, bitsPerPixel == 1);
    if (bits != nullptr) {
        cairo_surface_t* surface = object->bitmap->surface;
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        const auto* source = static_cast<const BYTE*>(bits);
        // Device-dependent rows are padded to 16 bits.
        std::size_t rowBytes = bitsPerPixel == 1 ? ((width + 15) / 16) * 2 : static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            const BYTE* row = source + rowBytes * y;
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 1)
                    out[x] = ((row[x / 8] >> (7 - x % 8)) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
                else
                    out[x] = 0xFF000000u | (row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4];
            }
        }
        cairo_surface_mark_dirty(surface);
    }
    return static_cast<HBITMAP>(addObject(std::move(object)));
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset)
{
    // Cleared first, so every failure below leaves the caller with a null pointer.
    if (bits != nullptr)
        *bits = nullptr;
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr || offset != 0 || !onUiThread())
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount != 32 || (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS))
        return nullptr;
    if (header.biWidth <= 0 || header.biWidth > largestSide || header.biHeight == 0 || header.biHeight > largestSide ||
        header.biHeight < -largestSide)
        return nullptr;
    int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Scale 1 is essential: the surface rows are then width times 4 bytes, exactly the rows of a
    // 32-bit DIB.
    auto object = makeBitmapObject(header.biWidth, height, 1, false);
    object->bitmap->dibSection = true;
    // Pixels stay in the caller's row order and nothing is turned over in memory; GetDIBits uses
    // this flag to find the right row.
    object->bitmap->bottomUp = header.biHeight > 0;
    // The pointer belongs to the surface and is valid only while the bitmap exists.
    if (bits != nullptr)
        *bits = cairo_image_surface_get_data(object->bitmap->surface);
    return static_cast<HBITMAP>(addObject(std::move(object)));
}

HBITMAP WINAPI CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                              UINT usage)
{
    if (header == nullptr || usage != DIB_RGB_COLORS || !onUiThread())
        return nullptr;
    // Without CBM_INIT the bits and info are ignored, and the header alone sets the size.
    if (!(init & CBM_INIT)) {
        int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        if (header->biWidth <= 0 || height == 0 || header->biWidth > largestSide || height > largestSide)
            return nullptr;
        return static_cast<HBITMAP>(addObject(makeBitmapObject(header->biWidth, height, 1, false)));
    }
    std::optional<DibView> dib = parseCallerDib(info, bits);
    if (!dib)
        return nullptr;
    cairo_surface_t* surface = renderDib(*dib);
    return surface != nullptr ? addBitmap(surface) : nullptr;
}

int WINAPI GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    BitmapData* bitmap = findBitmap(handle);
    if (bitmap == nullptr || findDC(dc) == nullptr || info == nullptr || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    // A null buffer is a query: the header is filled in for a 32-bit bottom-up DIB and no pixels
    // are copied.
    if (bits == nullptr) {
        header.biWidth = bitmap->width;
        header.biHeight = bitmap->height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        header.biSizeImage = static_cast<DWORD>(bitmap->width * bitmap->height * 4);
        return bitmap->height;
    }
    if (header.biBitCount != 32 || header.biWidth != bitmap->width ||
        (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS))
        return 0;
    bool bottomUp = header.biHeight > 0;
    int rows = bitmap->height;
    if (start >= static_cast<UINT>(rows))
        return 0;
    // Start is known to be below the row count, so the subtraction cannot wrap. With 10 rows,
    // start 8 and 5 lines asked for, 2 are copied.
    UINT copied = std::min<UINT>(lines, static_cast<UINT>(rows) - start);
    cairo_surface_flush(bitmap->surface);
    const unsigned char* data = cairo_image_surface_get_data(bitmap->surface);
    int stride = cairo_image_surface_get_stride(bitmap->surface);
    int deviceHeight = cairo_image_surface_get_height(bitmap->surface);
    auto* out = static_cast<std::uint32_t*>(bits);
    for (UINT line = 0; line < copied; ++line) {
        int scan = static_cast<int>(start + line);               // scan lines count from the DIB's first row
        int logicalRow = bottomUp ? rows - 1 - scan : scan;      // row from the top
        // Takes the first device row of each logical row. In a bitmap of 10 rows at scale 2, a
        // bottom-up request for scan 0 gives logical row 9 and device row 18.
        int deviceRow = logicalRow * bitmap->scale;
        // Sections stored bottom-up need a second turn: of 10 device rows, row 9 from the top lies
        // at index 0.
        if (bitmap->bottomUp)
            deviceRow = deviceHeight - 1 - deviceRow;
        const auto* in = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(deviceRow) * stride);
        for (int x = 0; x < bitmap->width; ++x)
            out[line * bitmap->width + x] = in[x * bitmap->scale] & 0xFFFFFF;
    }
    return static_cast<int>(copied);
}

int WINAPI StretchDIBits(HDC handle, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                         int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* dc = findDC(handle);
    if (dc == nullptr || usage != DIB_RGB_COLORS)
        return 0;
    std::optional<DibView> dib = parseCallerDib(info, bits);
    if (!dib)
        return 0;
    cairo_surface_t* surface = renderDib(*dib);
    if (surface == nullptr)
        return 0;
    // Source coordinates of a bottom-up DIB count rows from its bottom.
    int top = dib->bottomUp ? dib->height - sourceY - sourceHeight : sourceY;
    BlitSource source;
    source.surface = surface;
    blit(*dc, x, y, width, height, source, sourceX, top, sourceWidth, sourceHeight, rop);
    cairo_surface_destroy(surface);
    // Reports the DIB's full height, not the number of rows drawn.
    return dib->height;
}

int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (info == nullptr)
        return 0;
    int rows = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    // Banded transfers are not supported: the call must hand over the whole DIB at once.
    if (startScan != 0 || lines < static_cast<UINT>(rows))
        return 0;
    int drawn = StretchDIBits(dc, x, y, static_cast<int>(width), static_cast<int>(height), sourceX, sourceY,
                              static_cast<int>(width), static_cast<int>(height), bits, info, usage, SRCCOPY);
    return drawn != 0 ? static_cast<int>(lines) : 0;
}

BOOL WINAPI GetBitmapDimensionEx(HBITMAP handle, LPSIZE size)
{
    if (findBitmap(handle) == nullptr || size == nullptr)
        return FALSE;
    *size = SIZE{0, 0};
    return TRUE;
}
