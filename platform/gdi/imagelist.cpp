// Image lists: each image a premultiplied ARGB32 surface of the list's size, made
// from a bitmap's top rows; a masked pixel has alpha 0, so drawing composites it away.
// What must hold: only lists made with ILC_MASK have transparent pixels (32-bit
// alpha in an ILC_COLOR32 list counts as a mask); every image has the list's size.
#include "gdi/gdi_internal.h"
#include "gdi/icons.h"

#include "commctrl_imagelist.h"
#include "base/handle_table.h"
#include "win_system.h"

namespace platform::gdi {

namespace {

// The list owns its surfaces, and the destructor releases those still in it. Code that takes an
// image out of the vector must destroy the surface itself.
struct ImageList {
    HIMAGELIST handle = nullptr;
    int width = 0;
    int height = 0;
    // ILC_* flags as given at creation. ILC_MASK and the colour depth decide how pixels are stored
    // and later drawn.
    UINT flags = 0;
    // Used when drawing with CLR_DEFAULT; CLR_NONE leaves the destination showing through.
    COLORREF background = CLR_NONE;
    std::vector<cairo_surface_t*> images; // owned
    ~ImageList()
    {
        for (cairo_surface_t* image : images)
            cairo_surface_destroy(image);
    }
};

HandleTable<ImageList>& listTable()
{
    static HandleTable<ImageList> table(HandleKind::imageList);
    return table;
}

// Gives null for a stale handle and also for a call off the UI thread, which the exported
// functions below report as an ordinary failure.
ImageList* findList(HIMAGELIST handle)
{
    if (handle == nullptr || !onUiThread())
        return nullptr;
    return listTable().find(handle);
}

// Reads logical pixel (x, y) of a bitmap as 0xAARRGGBB (alpha as stored).
class BitmapReader {
public:
    // Keeps a reference to the bitmap and a raw pointer to its pixels, so the bitmap must outlive
    // the reader. The flush comes first so that finished drawing has reached memory before it is
    // read.
    explicit BitmapReader(const BitmapData& bitmap) : bitmap(bitmap)
    {
        cairo_surface_flush(bitmap.surface);
        data = cairo_image_surface_get_data(bitmap.surface);
        stride = cairo_image_surface_get_stride(bitmap.surface);
        deviceHeight = cairo_image_surface_get_height(bitmap.surface);
    }
    std::uint32_t at(int x, int y) const
    {
        // Logical pixels may cover several device pixels, and one of them stands for the block. At
        // scale 2 logical row 3 is device row 6; in a bottom-up surface 20 rows high that becomes
        // 20 - 1 - 6 = 13. Nothing is checked here, so callers must stay within the bitmap.
        int row = y * bitmap.scale;
        if (bitmap.bottomUp)
            row = deviceHeight - 1 - row;
        return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride)[x * bitmap.scale];
    }

private:
    const BitmapData& bitmap;
    const unsigned char* data;
    int stride;
    int deviceHeight;
};

// A 32-bit DIB section carries alpha when any pixel's high byte is set.
bool hasAlpha(const BitmapData& bitmap, const BitmapReader& reader)
{
    // Other bitmaps may have a set high byte without meaning alpha by it, so they are not
    // searched.
    if (!bitmap.dibSection)
        return false;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (reader.at(x, y) >> 24)
                return true;
    return false;
}

// Adds the images of `image`; isMasked(x, y, pixel) says which pixels are transparent.
template <class IsMasked>
int addImages(ImageList& list, const BitmapData& image, IsMasked isMasked)
{
    // The bitmap is a strip of images side by side. A width of 70 with 16-pixel images gives 4,
    // and the last 6 columns are ignored; a strip narrower than one image fails with -1.
    int count = image.width / list.width;
    if (count <= 0)
        return -1;
    BitmapReader reader(image);
    bool masked = (list.flags & ILC_MASK) != 0;
    // The 0xFE drops the ILC_MASK bit, so a 32-bit list qualifies with or without a mask.
    bool alpha = (list.flags & 0xFE) == ILC_COLOR32 && hasAlpha(image, reader);
    // The index of the first new image is the return value; the others follow it in order.
    int first = static_cast<int>(list.images.size());
    for (int index = 0; index < count; ++index) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, list.width, list.height);
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < list.height; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < list.width; ++x) {
                // A bitmap lower than the list's images has no pixels for these rows. They become
                // transparent where the list allows it and opaque black otherwise.
                if (y >= image.height) {
                    out[x] = masked || alpha ? 0 : 0xFF000000u;
                    continue;
                }
                // isMasked gets the position within the whole strip, since a mask bitmap is laid
                // out like the colour bitmap.
                int sourceX = index * list.width + x;
                std::uint32_t pixel = reader.at(sourceX, y);
                // Real alpha takes precedence, and the mask is not consulted for such a bitmap.
                if (alpha) {
                    std::uint32_t a = pixel >> 24;
                    // A premultiplied channel cannot exceed its alpha, or compositing would give
                    // wrong colours. With alpha 0x80 a red of 0xFF is cut to 0x80.
                    auto clamp = [a](std::uint32_t channel) { return channel > a ? a : channel; };
                    out[x] = (a << 24) | (clamp((pixel >> 16) & 0xFF) << 16) | (clamp((pixel >> 8) & 0xFF) << 8) |
                             clamp(pixel & 0xFF);
                } else if (masked && isMasked(sourceX, y, pixel & 0xFFFFFF)) {
                    // Zero clears the colour as well as the alpha, as the premultiplied format
                    // requires.
                    out[x] = 0;
                } else {
                    // The stored high byte is replaced, because without alpha in use it may hold
                    // anything.
                    out[x] = 0xFF000000u | (pixel & 0xFFFFFF);
                }
            }
        }
        cairo_surface_mark_dirty(surface);
        list.images.push_back(surface);
    }
    return first;
}

cairo_surface_t* blankImage(const ImageList& list)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, list.width, list.height);
    // Cairo clears a new surface to transparent, which is right for a masked list; a list without
    // a mask has to be painted opaque.
    if (!(list.flags & ILC_MASK)) {
        cairo_t* cairo = cairo_create(surface);
        cairo_set_source_rgb(cairo, 0, 0, 0);
        cairo_paint(cairo);
        cairo_destroy(cairo);
    }
    return surface;
}

// The image as its mask: black where the picture is, white where it is transparent.
cairo_surface_t* maskImage(cairo_surface_t* image)
{
    // The result is a new surface that the caller destroys. There are no grey steps: a pixel with
    // alpha 1 counts as picture just like one with 255.
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(image);
    const unsigned char* in = cairo_image_surface_get_data(image);
    unsigned char* out = cairo_image_surface_get_data(mask);
    int inStride = cairo_image_surface_get_stride(image);
    int outStride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(in + static_cast<std::ptrdiff_t>(y) * inStride)[x];
            reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * outStride)[x] =
                (pixel >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
        }
    cairo_surface_mark_dirty(mask);
    return mask;
}

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

// The last two parameters are not used, as the vector grows when images are added. The limits on
// size bound the memory for one image and ensure that addImages does not divide by zero.
HIMAGELIST WINAPI ImageList_Create(int width, int height, UINT flags, int, int)
{
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || !onUiThread())
        return nullptr;
    auto* list = new ImageList;
    list->width = width;
    list->height = height;
    list->flags = flags;
    list->handle = reinterpret_cast<HIMAGELIST>(listTable().add(list));
    return list->handle;
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST handle)
{
    ImageList* list = findList(handle);
    if (list == nullptr)
        return FALSE;
    // Taken out of the table before the delete, so that the handle stops working first.
    listTable().remove(handle);
    delete list;
    return TRUE;
}

int WINAPI ImageList_Add(HIMAGELIST handle, HBITMAP imageHandle, HBITMAP maskHandle)
{
    ImageList* list = findList(handle);
    GdiObject* image = findObject(imageHandle, ObjectKind::bitmap);
    if (list == nullptr || image == nullptr)
        return -1;
    // A mask handle that is given but not valid makes the call fail, instead of quietly adding
    // opaque images.
    GdiObject* mask = nullptr;
    if (maskHandle != nullptr) {
        mask = findObject(maskHandle, ObjectKind::bitmap);
        if (mask == nullptr)
            return -1;
    }
    // No pixel is masked here, but a 32-bit bitmap can still bring its own alpha through
    // addImages.
    if (mask == nullptr)
        return addImages(*list, *image->bitmap, [](int, int, std::uint32_t) { return false; });
    BitmapReader maskReader(*mask->bitmap);
    const BitmapData& maskBitmap = *mask->bitmap;
    return addImages(*list, *image->bitmap, [&](int x, int y, std::uint32_t) {
        // White in the mask means transparent. The bounds are tested before the read, so where the
        // mask is smaller than the image the remaining pixels stay opaque.
        return x < maskBitmap.width && y < maskBitmap.height && (maskReader.at(x, y) & 0xFFFFFF) == 0xFFFFFF;
    });
}

int WINAPI ImageList_AddMasked(HIMAGELIST handle, HBITMAP imageHandle, COLORREF maskColour)
{
    ImageList* list = findList(handle);
    GdiObject* image = findObject(imageHandle, ObjectKind::bitmap);
    if (list == nullptr || image == nullptr)
        return -1;
    // A COLORREF has red in its lowest byte while a surface pixel has blue there, so the colour is
    // converted before it is compared. The match is exact: a pixel one step off stays visible.
    std::uint32_t maskPixel = toPixel(maskColour) & 0xFFFFFF;
    return addImages(*list, *image->bitmap, [maskPixel](int, int, std::uint32_t pixel) { return pixel == maskPixel; });
}

// Draws the icon into a surface of its own, so the icon may be destroyed afterwards. An index of
// -1 appends; any other must name an existing image.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon)
{
    ImageList* list = findList(handle);
    cairo_surface_t* picture = iconSurface(icon);
    if (list == nullptr || picture == nullptr || index < -1 || index >= static_cast<int>(list->images.size()))
        return -1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, list->width, list->height);
    cairo_t* cairo = cairo_create(surface);
    // A list without a mask gets a black ground first, so transparent parts of the icon end up
    // opaque black.
    if (!(list->flags & ILC_MASK)) {
        cairo_set_source_rgb(cairo, 0, 0, 0);
        cairo_paint(cairo);
    }
    // Stretches the icon to the list's size, whatever its own: a 32x32 icon in a 16x16 list is
    // drawn at a factor of 0.5.
    cairo_scale(cairo, static_cast<double>(list->width) / cairo_image_surface_get_width(picture),
                static_cast<double>(list->height) / cairo_image_surface_get_height(picture));
    cairo_set_source_surface(cairo, picture, 0, 0);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    if (index == -1) {
        list->images.push_back(surface);
        return static_cast<int>(list->images.size()) - 1;
    }
    // The old surface is released before its slot is overwritten, as no other pointer to it is
    // kept here.
    cairo_surface_destroy(list->images[index]);
    list->images[index] = surface;
    return index;
}

BOOL WINAPI ImageList_Remove(HIMAGELIST handle, int index)
{
    ImageList* list = findList(handle);
    if (list == nullptr || index < -1 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    // -1 empties the list but keeps its size, flags and background.
    if (index == -1) {
        for (cairo_surface_t* image : list->images)
            cairo_surface_destroy(image);
        list->images.clear();
        return TRUE;
    }
    cairo_surface_destroy(list->images[index]);
    // Later images move down by one, so indexes a caller holds beyond this one have to be
    // adjusted.
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

BOOL WINAPI ImageList_DrawEx(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, int width, int height,
                             COLORREF background, COLORREF foreground, UINT style)
{
    ImageList* list = findList(handle);
    DeviceContext* dc = findDC(dcHandle);
    if (list == nullptr || dc == nullptr || index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    // Width and height crop and do not scale. In a list of 32-pixel images, 20 draws the left 20
    // columns, while 0 or 40 draws all 32.
    int w = width > 0 && width < list->width ? width : list->width;
    int h = height > 0 && height < list->height ? height : list->height;
    if (!beginCairo(*dc))
        return TRUE;
    cairo_t* cairo = dc->cairo;
    cairo_surface_t* image = list->images[index];
    cairo_rectangle(cairo, x, y, w, h);
    cairo_clip(cairo);
    // Resolved before the background is tested below, since the list's own colour may itself be
    // CLR_NONE.
    if (background == CLR_DEFAULT)
        background = list->background;
    // Places the surface's corner at (x, y); the clip set above does the cropping.
    auto paintSurface = [&](cairo_surface_t* surface) {
        cairo_set_source_surface(cairo, surface, x, y);
        cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
        cairo_paint(cairo);
    };
    // Draws the mask alone and returns, so background and blend styles have no effect with it.
    if (style & ILD_MASK) {
        cairo_surface_t* mask = maskImage(image);
        paintSurface(mask);
        cairo_surface_destroy(mask);
        return TRUE;
    }
    // Images of lists without a mask are opaque, but for the alpha of 32-bit ones.
    bool transparent = (list->flags & (ILC_MASK | ILC_COLOR32)) && !(style & ILD_IMAGE);
    // Black goes under the picture when transparency is not wanted, so ILD_IMAGE shows masked
    // pixels as black.
    if (!transparent) {
        cairo_set_source_rgb(cairo, 0, 0, 0);
        cairo_paint(cairo);
    } else if (!(style & ILD_TRANSPARENT) && background != CLR_NONE) {
        // Reached when transparency is possible but ILD_TRANSPARENT was not asked for: the colour
        // fills the rectangle and shows through the image's transparent pixels.
        setSourceColour(cairo, background);
        cairo_paint(cairo);
    }
    paintSurface(image);
    if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        // Without a given colour the selection colour is used, which gives the usual look of a
        // selected item.
        COLORREF tint = foreground == CLR_DEFAULT || foreground == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : foreground;
        cairo_set_source_rgba(cairo, GetRValue(tint) / 255.0, GetGValue(tint) / 255.0, GetBValue(tint) / 255.0,
                              (style & ILD_BLEND50) ? 0.5 : 0.25);
        // The image's own alpha serves as the mask, so the tint covers the picture and leaves the
        // transparent pixels untouched.
        cairo_mask_surface(cairo, image, x, y);
    }
    return TRUE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    // Zero width and height stand for the full image, and both CLR_DEFAULT values are resolved in
    // ImageList_DrawEx.
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height)
{
    ImageList* list = findList(handle);
    if (list == nullptr || width == nullptr || height == nullptr)
        return FALSE;
    *width = list->width;
    *height = list->height;
    return TRUE;
}

BOOL WINAPI ImageList_SetIconSize(HIMAGELIST handle, int width, int height)
{
    ImageList* list = findList(handle);
    if (list == nullptr || width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return FALSE;
    // The stored images have the old size and would break the rule that all match the list, so
    // they go before the new size is set. This happens even when the size does not change, and
    // callers must add their images again.
    ImageList_Remove(handle, -1);
    list->width = width;
    list->height = height;
    return TRUE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST handle)
{
    ImageList* list = findList(handle);
    // A stale handle gives 0, the same as an empty list.
    return list != nullptr ? static_cast<int>(list->images.size()) : 0;
}

BOOL WINAPI ImageList_SetImageCount(HIMAGELIST handle, UINT count)
{
    ImageList* list = findList(handle);
    if (list == nullptr || count > 65536)
        return FALSE;
    // Shrinking drops images from the end, and growing fills up with blank ones; the indexes of
    // those that stay do not change.
    while (list->images.size() > count) {
        cairo_surface_destroy(list->images.back());
        list->images.pop_back();
    }
    while (list->images.size() < count)
        list->images.push_back(blankImage(*list));
    return TRUE;
}

BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info)
{
    ImageList* list = findList(handle);
    if (list == nullptr || info == nullptr || index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    *info = IMAGEINFO{};
    // The rectangle is the image's place in an imagined strip: with 16-pixel images, index 2 runs
    // from 32 to 48. The other fields stay zero, as no such strip bitmap exists.
    info->rcImage = RECT{index * list->width, 0, (index + 1) * list->width, list->height};
    return TRUE;
}

// CLR_NONE comes back both for a stale handle and when no colour was set before. Images already
// stored are unaffected, as the colour is applied while drawing.
COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour)
{
    ImageList* list = findList(handle);
    if (list == nullptr)
        return CLR_NONE;
    COLORREF previous = list->background;
    list->background = colour;
    return previous;
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST handle)
{
    ImageList* list = findList(handle);
    return list != nullptr ? list->background : CLR_NONE;
}

HICON WINAPI ImageList_GetIcon(HIMAGELIST handle, int index, UINT)
{
    ImageList* list = findList(handle);
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->images.size()))
        return nullptr;
    // The icon gets a copy of its own, so it stays valid after the image is replaced or the list
    // destroyed.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, list->width, list->height);
    cairo_t* cairo = cairo_create(copy);
    cairo_set_source_surface(cairo, list->images[index], 0, 0);
    // SOURCE copies the pixels with their alpha as they are, without blending them onto the new
    // surface.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    // The new icon owns the copy and is not shared, so the caller has to free it with DestroyIcon.
    return createIcon(copy, false);
}
