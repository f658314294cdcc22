// Icons, cursors and bitmaps from resources: HICON objects, the standard icons and
// cursors, icon-group image selection, icon image decoding (DIB with AND mask, or
// PNG), LoadImageW/LoadIconW/LoadCursorW/LoadBitmapW and DrawIconEx.
// What must hold: resource bytes are read with every offset checked; a shared icon
// (LoadIconW, LR_SHARED, standard ones) is one handle per picture and never freed.
//
// Call flow: LoadImageW(IMAGE_ICON) -> loadGroupIcon -> chooseGroupEntry -> decodeIconImage
// -> scaleTo -> createIcon; LoadImageW(IMAGE_BITMAP) -> parseDib -> mapColours -> renderDib.
#include "gdi/icons.h"

#include "gdi/gdi_internal.h"

#include "base/handle_table.h"
#include "resources/module.h"
#include "win_resources.h"
#include "win_system.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace platform::gdi {

namespace {

// One picture behind an HICON or HCURSOR; both kinds use this struct and the same handle table.
// The destructor releases the surface, so deleting an Icon is enough to free its pixels.
struct Icon {
    HICON handle = nullptr;
    cairo_surface_t* surface = nullptr; // owned, premultiplied ARGB32
    // Decides which system metrics DrawIconEx takes for a default size, and whether
    // standardCursorId will answer for this handle.
    bool cursor = false;
    // Set by keepShared. DestroyIcon leaves such an icon alone, because the owners list there will
    // delete it.
    bool shared = false;
    // Stays 0 for icons that come from resources or createIcon; standardCursorId treats 0 as "not
    // a standard one".
    WORD standardId = 0; // IDC_* / IDI_* number of a standard one
    ~Icon()
    {
        if (surface != nullptr)
            cairo_surface_destroy(surface);
    }
};

// A function-local static, so the table is built on first use and does not depend on the order in
// which globals are initialised.
HandleTable<Icon>& iconTable()
{
    static HandleTable<Icon> table(HandleKind::icon);
    return table;
}

// Off the UI thread the answer is null even for a live handle, so callers treat a wrong thread
// just like a stale handle.
Icon* findIcon(HICON handle)
{
    if (handle == nullptr || !onUiThread())
        return nullptr;
    return iconTable().find(handle);
}

// Takes over the surface: from here on the Icon's destructor releases it. There is no thread check
// here because the ways in, LoadImageW and createIcon, have already made it.
Icon* newIcon(cairo_surface_t* surface, bool cursor)
{
    auto* icon = new Icon;
    icon->surface = surface;
    icon->cursor = cursor;
    icon->handle = reinterpret_cast<HICON>(iconTable().add(icon));
    return icon;
}

// Shared icons live for the process, owned here so that they are freed at exit.
void keepShared(Icon* icon)
{
    // Holds the owning pointers. An icon placed here must not be deleted elsewhere, or it would be
    // freed a second time at exit; the shared flag is what keeps DestroyIcon away from it.
    static std::vector<std::unique_ptr<Icon>> owners;
    icon->shared = true;
    owners.emplace_back(icon);
}

// (module, id, width, height, cursor) -> the shared icon's handle.
std::map<std::tuple<HINSTANCE, WORD, int, int, bool>, HICON>& sharedIcons()
{
    // The size is part of the key, so one resource asked for at 16x16 and at 32x32 gives two icons
    // with separate handles. The cursor flag is needed because icon and cursor numbers overlap:
    // 32512 is valid as both.
    static std::map<std::tuple<HINSTANCE, WORD, int, int, bool>, HICON> icons;
    return icons;
}

// Little-endian read that works at any alignment. The top byte is widened to DWORD before the
// shift, since shifting a value of 0x80 or more by 24 would not fit a signed int. The caller must
// have checked that four bytes are there.
DWORD readDword(const BYTE* bytes) { return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24); }
WORD readWord(const BYTE* bytes) { return static_cast<WORD>(bytes[0] | (bytes[1] << 8)); }

// --- standard icons and cursors ----------------------------------------------------------

bool isStandardCursor(WORD id)
{
    // The numbers have gaps: 32647, for example, lies between two of the ranges and is refused.
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32646) || (id >= 32648 && id <= 32651);
}

// Overlaps the cursor range at 32512 to 32516, so a number alone does not tell an icon from a
// cursor; the type passed to LoadImageW does.
bool isStandardIcon(WORD id) { return id >= 32512 && id <= 32518; }

void circle(cairo_t* cairo, double size, COLORREF colour)
{
    // The radius stops 1/32 of the size short of the edge so that the antialiased rim is not cut
    // off: at size 32 it is 16 - 1 = 15.
    cairo_arc(cairo, size / 2, size / 2, size / 2 - size / 32, 0, 2 * M_PI);
    setSourceColour(cairo, colour);
    cairo_fill(cairo);
}

// Simple flat pictures of the standard icons; the sizes scale with `size`.
cairo_surface_t* drawStandardIcon(WORD id, int size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cairo = cairo_create(surface);
    double unit = size / 32.0;
    switch (id) {
    case 32513: // IDI_ERROR: a red disc with a white cross
        circle(cairo, size, RGB(232, 17, 35));
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_set_line_width(cairo, 3 * unit);
        cairo_move_to(cairo, 10 * unit, 10 * unit);
        cairo_line_to(cairo, 22 * unit, 22 * unit);
        cairo_move_to(cairo, 22 * unit, 10 * unit);
        cairo_line_to(cairo, 10 * unit, 22 * unit);
        cairo_stroke(cairo);
        break;
    case 32515: // IDI_WARNING: a yellow triangle with a black bar and dot
        cairo_move_to(cairo, 16 * unit, 2 * unit);
        cairo_line_to(cairo, 31 * unit, 29 * unit);
        cairo_line_to(cairo, 1 * unit, 29 * unit);
        cairo_close_path(cairo);
        cairo_set_source_rgb(cairo, 1, 185 / 255.0, 0);
        cairo_fill(cairo);
        cairo_set_source_rgb(cairo, 0, 0, 0);
        cairo_rectangle(cairo, 14.5 * unit, 10 * unit, 3 * unit, 11 * unit);
        cairo_rectangle(cairo, 14.5 * unit, 23 * unit, 3 * unit, 3 * unit);
        cairo_fill(cairo);
        break;
    case 32514: // IDI_QUESTION: a blue disc with a white hook and dot
        circle(cairo, size, RGB(0, 120, 215));
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_set_line_width(cairo, 3 * unit);
        // Cairo's angles grow clockwise on screen, so the arc starts at the left, runs over the
        // top and ends at the lower right. The line that follows joins that end to the stem's foot
        // at (16, 19), all in one stroke.
        cairo_arc(cairo, 16 * unit, 12 * unit, 5 * unit, M_PI, 2.3 * M_PI);
        cairo_line_to(cairo, 16 * unit, 19 * unit);
        cairo_stroke(cairo);
        cairo_rectangle(cairo, 14.5 * unit, 22 * unit, 3 * unit, 3 * unit);
        cairo_fill(cairo);
        break;
    case 32516: // IDI_INFORMATION: a blue disc with a white i
        circle(cairo, size, RGB(0, 120, 215));
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_rectangle(cairo, 14.5 * unit, 7 * unit, 3 * unit, 3 * unit);
        cairo_rectangle(cairo, 14.5 * unit, 12 * unit, 3 * unit, 13 * unit);
        cairo_fill(cairo);
        break;
    case 32518: // IDI_SHIELD: a blue and yellow shield
        cairo_move_to(cairo, 16 * unit, 2 * unit);
        cairo_line_to(cairo, 28 * unit, 6 * unit);
        cairo_curve_to(cairo, 28 * unit, 18 * unit, 24 * unit, 26 * unit, 16 * unit, 30 * unit);
        cairo_curve_to(cairo, 8 * unit, 26 * unit, 4 * unit, 18 * unit, 4 * unit, 6 * unit);
        cairo_close_path(cairo);
        cairo_set_source_rgb(cairo, 0, 0.47, 0.84);
        // The fill must preserve the path because the clip below uses the same outline. A plain
        // fill would clear it, the clip would be empty and the yellow quarters would not appear.
        cairo_fill_preserve(cairo);
        cairo_clip(cairo);
        cairo_set_source_rgb(cairo, 1, 0.73, 0);
        // The upper right and lower left quarters are painted as plain rectangles; the clip trims
        // them to the shield's curve.
        cairo_rectangle(cairo, 16 * unit, 2 * unit, 16 * unit, 14 * unit);
        cairo_rectangle(cairo, 0, 16 * unit, 16 * unit, 16 * unit);
        cairo_fill(cairo);
        break;
    default: // IDI_APPLICATION, IDI_WINLOGO: a window with a blue title bar
        // Painted from back to front: a grey block, a white one inset by one unit so that the grey
        // remains as a border, then the title bar over the white.
        cairo_rectangle(cairo, 2 * unit, 4 * unit, 28 * unit, 24 * unit);
        cairo_set_source_rgb(cairo, 0.4, 0.4, 0.4);
        cairo_fill(cairo);
        cairo_rectangle(cairo, 3 * unit, 5 * unit, 26 * unit, 22 * unit);
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_fill(cairo);
        cairo_rectangle(cairo, 3 * unit, 5 * unit, 26 * unit, 5 * unit);
        cairo_set_source_rgb(cairo, 0, 0.47, 0.84);
        cairo_fill(cairo);
        break;
    }
    cairo_destroy(cairo);
    return surface;
}

// Creates a standard picture on the first request and hands out the same handle afterwards for the
// same id, size and kind.
HICON sharedStandard(WORD id, int width, int height, bool cursor)
{
    // The null module marks a built-in picture and keeps it apart from entries that loadGroupIcon
    // stores under a real module.
    auto key = std::make_tuple(HINSTANCE{nullptr}, id, width, height, cursor);
    auto found = sharedIcons().find(key);
    if (found != sharedIcons().end())
        return found->second;
    // A cursor's picture is the host's own; its object only names the cursor.
    cairo_surface_t* surface = cursor ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)
                                      : drawStandardIcon(id, width);
    // For a cursor the surface is still blank here, as cairo clears new image surfaces to
    // transparent. A valid surface is needed all the same, because DrawIconEx asks it for its
    // size.
    Icon* icon = newIcon(surface, cursor);
    keepShared(icon);
    // This number is what standardCursorId later turns back into an IDC_* value.
    icon->standardId = id;
    sharedIcons()[key] = icon->handle;
    return icon->handle;
}

// --- icon groups ------------------------------------------------------------------------

struct GroupEntry {
    // Width and height run from 1 to 256, as readGroup has already turned the stored 0 into 256.
    int width;
    int height;
    // Used purely to break ties between images of equal size.
    int bitCount;
    // Resource id of the image itself, which loadGroupIcon looks up in a second step.
    WORD id;
};

// Returns an empty list for data that is too short, has the wrong header or promises more entries
// than it holds; loadGroupIcon takes an empty list as failure.
std::vector<GroupEntry> readGroup(const ResourceEntry& group)
{
    std::vector<GroupEntry> entries;
    // The size is tested before the words are read, so the order of these conditions matters. The
    // second word must be 1, the type for icons; a cursor group carries 2 there and is refused.
    if (group.data == nullptr || group.size < 6 || readWord(group.data) != 0 || readWord(group.data + 2) != 1)
        return entries;
    std::size_t count = readWord(group.data + 4);
    // The header takes 6 bytes and an entry 14, so three images need 6 + 42 = 48 bytes. The count
    // is a 16-bit value, which keeps the sum far from overflowing.
    if (6 + count * 14 > group.size)
        return entries;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* entry = group.data + 6 + i * 14;
        // The size fields are single bytes and cannot hold 256, so the format writes 0 for it.
        entries.push_back(GroupEntry{entry[0] == 0 ? 256 : entry[0], entry[1] == 0 ? 256 : entry[1], readWord(entry + 6),
                                     readWord(entry + 12)});
    }
    return entries;
}

// The exact size with the most colours; else the nearest larger size (drawn
// smaller); else the largest smaller one (drawn larger).
const GroupEntry* chooseGroupEntry(const std::vector<GroupEntry>& entries, int width, int height)
{
    // Points into the caller's vector, so the result is good while that vector lives and is
    // unchanged. It stays null when the vector is empty.
    const GroupEntry* best = nullptr;
    // Says whether a candidate should replace the best so far. For 24x24 out of 16, 32 and 48, 32
    // replaces 16 because it covers the request, and 48 then loses to 32 on area. For 64x64 none
    // covers it and the largest, 48, wins.
    auto better = [&](const GroupEntry& candidate) {
        if (best == nullptr)
            return true;
        bool candidateExact = candidate.width == width && candidate.height == height;
        bool bestExact = best->width == width && best->height == height;
        if (candidateExact != bestExact)
            return candidateExact;
        if (candidateExact)
            return candidate.bitCount > best->bitCount;
        // "Larger" means that both sides cover the request; an image that is wide enough but too
        // low counts as smaller.
        bool candidateLarger = candidate.width >= width && candidate.height >= height;
        bool bestLarger = best->width >= width && best->height >= height;
        if (candidateLarger != bestLarger)
            return candidateLarger;
        int candidateArea = candidate.width * candidate.height;
        int bestArea = best->width * best->height;
        // Both images are on the same side of the request here, so testing the candidate alone
        // tells which way to compare.
        if (candidateArea != bestArea)
            return candidateLarger ? candidateArea < bestArea : candidateArea > bestArea;
        // The comparison is strict, so on a complete tie the entry that comes first in the group
        // stays.
        return candidate.bitCount > best->bitCount;
    };
    for (const GroupEntry& entry : entries)
        if (better(entry))
            best = &entry;
    return best;
}

// Cairo's read callback. The closure is a pair of read position and bytes left, which moves
// forward with each successful read, and a request beyond the end is an error instead of a partial
// read.
cairo_status_t readPngBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* cursor = static_cast<std::pair<const BYTE*, std::size_t>*>(closure);
    if (length > cursor->second)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cursor->first, length);
    cursor->first += length;
    cursor->second -= length;
    return CAIRO_STATUS_SUCCESS;
}

// An RT_ICON image: a DIB of twice its height (colour rows, then a 1-bit AND mask),
// or a PNG file. The result is premultiplied ARGB32.
cairo_surface_t* decodeIconImage(const BYTE* data, std::size_t size)
{
    static const BYTE pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The length test comes first so that the comparison cannot run past a short resource.
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0) {
        std::pair<const BYTE*, std::size_t> cursor{data, size};
        cairo_surface_t* png = cairo_image_surface_create_from_png_stream(readPngBytes, &cursor);
        // On failure cairo returns a surface in an error state, not null, so the status has to be
        // asked and the surface still has to be destroyed.
        if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(png);
            return nullptr;
        }
        return png;
    }
    // 40 bytes is the size of a BITMAPINFOHEADER; with that many present, the height field at
    // offset 8 can be read.
    if (size < 40)
        return nullptr;
    // Parse the colour part with the header's height halved.
    std::vector<BYTE> header(data, data + size);
    // A 32x32 icon stores 64 here, 32 colour rows plus 32 mask rows. Zero, negative and odd values
    // cannot be split that way and are refused.
    auto doubled = static_cast<LONG>(readDword(data + 8));
    if (doubled <= 0 || doubled % 2 != 0)
        return nullptr;
    LONG height = doubled / 2;
    // The halved height is written into a copy because the resource bytes are const. With it,
    // parseDib sees an ordinary bitmap of just the colour rows.
    std::memcpy(header.data() + 8, &height, 4);
    std::optional<DibView> dib = parseDib(header.data(), header.size(), nullptr, 0);
    if (!dib)
        return nullptr;
    std::size_t colourBytes = dib->stride * static_cast<std::size_t>(dib->height);
    // The view's pointer leads into the copy, so its offset is carried over to the original data.
    const BYTE* colourRows = data + (dib->bits - header.data());
    const BYTE* maskRows = colourRows + colourBytes;
    // Mask rows hold one bit per pixel, padded to 4 bytes: a width of 32 gives 4 bytes and a width
    // of 48 gives 8.
    std::size_t maskStride = ((static_cast<std::size_t>(dib->width) + 31) / 32) * 4;
    // When the mask is cut short or absent it is not read at all, and the image is opaque unless
    // it has its own alpha.
    bool haveMask = static_cast<std::size_t>(maskRows - data) + maskStride * dib->height <= size;
    bool alpha = false;
    // A 32-bit image may leave its fourth bytes all zero, which taken as alpha would make it
    // invisible. One non-zero byte is enough to use the alpha and ignore the mask; otherwise the
    // mask decides.
    if (dib->bitCount == 32)
        for (std::size_t i = 3; i < colourBytes && !alpha; i += 4)
            alpha = colourRows[i] != 0;
    cairo_surface_t* colours = renderDib(*dib);
    if (colours == nullptr)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dib->width, dib->height);
    const unsigned char* in = cairo_image_surface_get_data(colours);
    unsigned char* out = cairo_image_surface_get_data(surface);
    int inStride = cairo_image_surface_get_stride(colours);
    int outStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < dib->height; ++y) {
        // The rendered colours are read from the top while alpha and mask come from the raw rows,
        // so the index is turned round: in a 32-row icon, output row 0 takes raw row 31.
        int sourceRow = dib->height - 1 - y; // icon rows are bottom-up
        for (int x = 0; x < dib->width; ++x) {
            // Supplies the colour channels alone; the alpha is worked out separately below.
            std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(in + static_cast<std::ptrdiff_t>(y) * inStride)[x];
            std::uint32_t a = 0xFF;
            if (alpha)
                a = colourRows[dib->stride * sourceRow + x * 4 + 3];
            else if (haveMask && ((maskRows[maskStride * sourceRow + x / 8] >> (7 - x % 8)) & 1))
                a = 0;
            // Cairo's ARGB32 expects channels already multiplied by alpha. A red of 200 at alpha
            // 128 becomes 200 * 128 / 255 = 100.
            std::uint32_t red = ((pixel >> 16) & 0xFF) * a / 255;
            std::uint32_t green = ((pixel >> 8) & 0xFF) * a / 255;
            std::uint32_t blue = (pixel & 0xFF) * a / 255;
            reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * outStride)[x] =
                (a << 24) | (red << 16) | (green << 8) | blue;
        }
    }
    cairo_surface_destroy(colours);
    // Needed after writing pixels directly, so that cairo does not go on using anything it has
    // cached for this surface.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Takes over the surface it is given: it returns that one when the size already fits, or destroys
// it and returns a scaled one. The caller must go on with the result alone.
cairo_surface_t* scaleTo(cairo_surface_t* surface, int width, int height)
{
    int own = cairo_image_surface_get_width(surface);
    int ownHeight = cairo_image_surface_get_height(surface);
    if (own == width && ownHeight == height)
        return surface;
    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(scaled);
    // The two axes scale separately, so a request with other proportions stretches the picture.
    // From 48 to 32 the factor is 2/3.
    cairo_scale(cairo, static_cast<double>(width) / own, static_cast<double>(height) / ownHeight);
    cairo_set_source_surface(cairo, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return scaled;
}

HICON loadGroupIcon(HINSTANCE instance, WORD id, int width, int height, UINT flags)
{
    const ResourceEntry* group = findResource(instance, 14, id);
    if (group == nullptr)
        return nullptr;
    std::vector<GroupEntry> entries = readGroup(*group);
    if (entries.empty())
        return nullptr;
    // With LR_DEFAULTSIZE a zero means the system icon size, otherwise the size of the group's
    // first entry. This has to be settled before the key is built, so that a zero and the same
    // size given outright find the same shared icon.
    if (width == 0)
        width = (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : entries.front().width;
    if (height == 0)
        height = (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : entries.front().height;
    // A null instance and the program's own module are brought to one key, so both ways of asking
    // share one handle.
    HINSTANCE module = instance != nullptr ? instance : programModule();
    auto key = std::make_tuple(module, id, width, height, false);
    if (flags & LR_SHARED) {
        auto found = sharedIcons().find(key);
        if (found != sharedIcons().end() && findIcon(found->second) != nullptr)
            return found->second;
    }
    const GroupEntry* chosen = chooseGroupEntry(entries, width, height);
    const ResourceEntry* image = chosen != nullptr ? findResource(instance, 3, chosen->id) : nullptr;
    if (image == nullptr || image->data == nullptr)
        return nullptr;
    cairo_surface_t* surface = decodeIconImage(image->data, image->size);
    if (surface == nullptr)
        return nullptr;
    // decodeIconImage returns the image at its own size, which may differ from the entry's;
    // scaleTo brings it to the size under which it is cached.
    Icon* icon = newIcon(scaleTo(surface, width, height), false);
    // Without LR_SHARED the icon is not recorded and belongs to the caller, who frees it with
    // DestroyIcon.
    if (flags & LR_SHARED) {
        keepShared(icon);
        sharedIcons()[key] = icon->handle;
    }
    return icon->handle;
}

// --- bitmaps ------------------------------------------------------------------------

void mapColours(std::vector<COLORREF>& palette, UINT flags, const DibView& dib)
{
    // Changes the palette, not the pixels, so all pixels that use the entry change together.
    if (flags & LR_LOADTRANSPARENT) {
        // The colour of the first pixel (bottom-left of a bottom-up DIB's data) becomes the window colour.
        unsigned first = 0;
        // The first pixel sits in the high bits of the first byte: at 4 bits 0x3F gives index 3,
        // at 1 bit 0x80 gives index 1.
        if (dib.bitCount == 8)
            first = dib.bits[0];
        else if (dib.bitCount == 4)
            first = dib.bits[0] >> 4;
        else if (dib.bitCount == 1)
            first = dib.bits[0] >> 7;
        // A palette may have fewer colours than the bit count allows, so the index is checked
        // before use.
        if (first < palette.size())
            palette[first] = GetSysColor(COLOR_WINDOW);
    }
    // Three exact greys follow the system's 3D colours; a near match such as 191 is left as it is.
    if (flags & LR_LOADMAP3DCOLORS)
        for (COLORREF& colour : palette) {
            if (colour == RGB(128, 128, 128))
                colour = GetSysColor(COLOR_3DSHADOW);
            else if (colour == RGB(192, 192, 192))
                colour = GetSysColor(COLOR_3DFACE);
            else if (colour == RGB(223, 223, 223))
                colour = GetSysColor(COLOR_3DLIGHT);
        }
}

HBITMAP loadBitmap(HINSTANCE instance, WORD id, UINT flags)
{
    const ResourceEntry* entry = findResource(instance, 2, id);
    if (entry == nullptr || entry->data == nullptr)
        return nullptr;
    std::optional<DibView> dib = parseDib(entry->data, entry->size, nullptr, 0);
    if (!dib)
        return nullptr;
    // Must come before renderDib, which turns palette indexes into final colours. Bitmaps above 8
    // bits hold their colours directly and are not mapped.
    if (dib->bitCount <= 8)
        mapColours(dib->palette, flags, *dib);
    cairo_surface_t* surface = renderDib(*dib);
    if (surface == nullptr)
        return nullptr;
    HBITMAP bitmap = addBitmap(surface);
    // The mark matters to image lists: hasAlpha looks for an alpha channel just in bitmaps that
    // carry it.
    if ((flags & LR_CREATEDIBSECTION) && bitmap != nullptr)
        findObject(bitmap, ObjectKind::bitmap)->bitmap->dibSection = true;
    return bitmap;
}

} // namespace

LPCWSTR standardCursorId(HCURSOR cursor)
{
    Icon* icon = findIcon(cursor);
    if (icon == nullptr || !icon->cursor || icon->standardId == 0)
        return nullptr;
    return MAKEINTRESOURCEW(icon->standardId);
}

// The surface is lent, not handed over; the caller must not destroy it.
cairo_surface_t* iconSurface(HICON handle)
{
    Icon* icon = findIcon(handle);
    return icon != nullptr ? icon->surface : nullptr;
}

// On success the icon owns the surface. When null is returned the surface has not been taken and
// remains the caller's to release.
HICON createIcon(cairo_surface_t* argbSurface, bool cursor)
{
    if (argbSurface == nullptr || !onUiThread())
        return nullptr;
    return newIcon(argbSurface, cursor)->handle;
}

} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

// Loads by numeric id and not from files. The thread check at the top covers all the helpers it
// calls.
HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags)
{
    WORD id = 0;
    if (!onUiThread() || (flags & LR_LOADFROMFILE) || !resourceId(name, id) || width < 0 || height < 0)
        return nullptr;
    switch (type) {
    case IMAGE_BITMAP:
        return loadBitmap(instance, id, flags);
    case IMAGE_ICON:
        // An icon group with the same number in the program's own resources takes precedence over
        // the built-in picture.
        if (instance == nullptr && isStandardIcon(id) && findResource(nullptr, 14, id) == nullptr) {
            int size = width != 0 ? width : GetSystemMetrics(SM_CXICON);
            return sharedStandard(id, size, height != 0 ? height : size, false);
        }
        return loadGroupIcon(instance, id, width, height, flags);
    case IMAGE_CURSOR:
        // The requested size is not used for cursors; they take the system cursor size, so
        // repeated loads meet in one shared entry.
        if (instance == nullptr && isStandardCursor(id))
            return sharedStandard(id, GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR), true);
        return nullptr;
    default:
        return nullptr;
    }
}

HBITMAP WINAPI LoadBitmapW(HINSTANCE instance, LPCWSTR name)
{
    return static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

// Asks for a shared icon, so repeated calls return the same handle and callers need not destroy
// it.
HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    return static_cast<HCURSOR>(LoadImageW(instance, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

BOOL WINAPI DestroyIcon(HICON handle)
{
    Icon* icon = findIcon(handle);
    if (icon == nullptr)
        return FALSE;
    // Reports success without freeing, so a caller may destroy whatever it loaded without knowing
    // whether it was shared.
    if (icon->shared)
        return TRUE;
    // The handle leaves the table first, so it cannot lead to a deleted icon.
    iconTable().remove(handle);
    delete icon;
    return TRUE;
}

BOOL WINAPI DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

BOOL WINAPI DrawIconEx(HDC dcHandle, int x, int y, HICON handle, int width, int height, UINT, HBRUSH flickerFreeBrush,
                       UINT flags)
{
    DeviceContext* dc = findDC(dcHandle);
    Icon* icon = findIcon(handle);
    if (dc == nullptr || icon == nullptr)
        return FALSE;
    int ownWidth = cairo_image_surface_get_width(icon->surface);
    int ownHeight = cairo_image_surface_get_height(icon->surface);
    // Zero means the system size with DI_DEFAULTSIZE, otherwise the picture's own size; icons and
    // cursors have separate metrics.
    if (width == 0)
        width = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->cursor ? SM_CXCURSOR : SM_CXICON) : ownWidth;
    if (height == 0)
        height = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->cursor ? SM_CYCURSOR : SM_CYICON) : ownHeight;
    // The brush fills the target rectangle first, and the icon is then composited over it.
    if (flickerFreeBrush != nullptr) {
        RECT rect{x, y, x + width, y + height};
        FillRect(dcHandle, &rect, flickerFreeBrush);
    }
    if (!beginCairo(*dc))
        return TRUE;
    cairo_t* cairo = dc->cairo;
    // The clip confines the cairo_paint calls below, which would otherwise cover the whole drawing
    // surface.
    cairo_rectangle(cairo, x, y, width, height);
    cairo_clip(cairo);
    // DI_NORMAL is the mask and image bits together, so this is true when the mask bit stands
    // alone.
    if ((flags & DI_NORMAL) == DI_MASK) {
        // The mask alone: black where the picture is, white elsewhere.
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_paint(cairo);
        // Black remains the current source for cairo_mask_surface below, which lays it on wherever
        // the icon has alpha.
        cairo_set_source_rgb(cairo, 0, 0, 0);
    }
    // Moving before scaling keeps x and y in the DC's units; the other way round the position
    // would be scaled too.
    cairo_translate(cairo, x, y);
    cairo_scale(cairo, static_cast<double>(width) / ownWidth, static_cast<double>(height) / ownHeight);
    if ((flags & DI_NORMAL) == DI_MASK) {
        cairo_mask_surface(cairo, icon->surface, 0, 0);
        return TRUE;
    }
    // With the image bit alone the icon is not see-through: its transparent parts come out black.
    if ((flags & DI_NORMAL) == DI_IMAGE) {
        cairo_set_source_rgb(cairo, 0, 0, 0);
        cairo_paint(cairo);
    }
    cairo_set_source_surface(cairo, icon->surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
    cairo_paint(cairo);
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
