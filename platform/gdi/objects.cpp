// GDI objects: the handle table, stock objects, pens and brushes, selection into DCs,
// deletion and GetObjectW. Objects are freed only when no DC state holds them.
#include "gdi/gdi_internal.h"

#include "base/handle_table.h"

#include <array>
#include <cstring>

namespace platform::gdi {

namespace {

// Keeps the program's GDI objects behind one handle table and counts how many DC state slots point
// at each. The table stores raw pointers: stock objects belong to a static set built on first use,
// while the rest pass to the table in addObject and are freed in DeleteObject. Lookups and adds
// build the stock set first and work only on the UI thread; elsewhere they yield null, which
// callers treat like a bad handle. Selection swaps a slot in the DC state and moves the reference
// counts with it, and those counts decide whether deletion may go ahead.
HandleTable<GdiObject>& objectTable()
{
    static HandleTable<GdiObject> table(HandleKind::gdiObject);
    return table;
}

// Negative widths become 0, and the colour keeps its low 24 bits, so 0x02FF8040 is stored as
// 0xFF8040. The object has no handle until it is added to the table.
std::unique_ptr<GdiObject> makePen(UINT style, int width, COLORREF colour)
{
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::pen;
    object->pen = LOGPEN{style, POINT{width < 0 ? 0 : width, 0}, colour & 0xFFFFFF};
    return object;
}

std::unique_ptr<GdiObject> makeBrush(UINT style, COLORREF colour)
{
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::brush;
    object->brush = LOGBRUSH{style, colour & 0xFFFFFF, 0};
    return object;
}

// The zeroed structure supplies the terminator: at most LF_FACESIZE - 1 characters of the face
// name are copied, so the last element stays 0. A negative height asks for character height rather
// than cell height.
LOGFONTW stockLogFont(const char16_t* face, LONG height, BYTE pitchAndFamily)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = pitchAndFamily;
    for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i)
        font.lfFaceName[i] = face[i];
    return font;
}

// Owns its objects through unique_ptr while the table only refers to them, which is why
// DeleteObject must leave anything marked stock alone. Slots that are not assigned, such as
// DEFAULT_PALETTE, stay null.
struct StockObjects {
    std::array<std::unique_ptr<GdiObject>, 20> objects;
    std::array<std::unique_ptr<GdiObject>, 31> colourBrushes;
    std::unique_ptr<GdiObject> monochromeBitmap;

    StockObjects()
    {
        objects[WHITE_BRUSH] = makeBrush(BS_SOLID, RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = makeBrush(BS_SOLID, RGB(192, 192, 192));
        objects[GRAY_BRUSH] = makeBrush(BS_SOLID, RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = makeBrush(BS_SOLID, RGB(64, 64, 64));
        objects[BLACK_BRUSH] = makeBrush(BS_SOLID, RGB(0, 0, 0));
        objects[NULL_BRUSH] = makeBrush(BS_NULL, 0);
        objects[WHITE_PEN] = makePen(PS_SOLID, 0, RGB(255, 255, 255));
        objects[BLACK_PEN] = makePen(PS_SOLID, 0, RGB(0, 0, 0));
        objects[NULL_PEN] = makePen(PS_NULL, 0, 0);
        objects[DC_BRUSH] = makeBrush(BS_SOLID, RGB(255, 255, 255));
        objects[DC_PEN] = makePen(PS_SOLID, 0, 0);
        // The user-interface fonts are all the one sans face at 12 pixels (9 points).
        objects[OEM_FIXED_FONT] = makeFontObject(stockLogFont(u"Terminal", -12, FIXED_PITCH | FF_MODERN));
        objects[ANSI_FIXED_FONT] = makeFontObject(stockLogFont(u"Courier", -12, FIXED_PITCH | FF_MODERN));
        objects[ANSI_VAR_FONT] = makeFontObject(stockLogFont(u"MS Sans Serif", -12, VARIABLE_PITCH | FF_SWISS));
        objects[SYSTEM_FONT] = makeFontObject(stockLogFont(u"System", -12, VARIABLE_PITCH | FF_SWISS));
        objects[DEVICE_DEFAULT_FONT] = makeFontObject(stockLogFont(u"System", -12, VARIABLE_PITCH | FF_SWISS));
        objects[SYSTEM_FIXED_FONT] = makeFontObject(stockLogFont(u"Fixedsys", -12, FIXED_PITCH | FF_MODERN));
        objects[DEFAULT_GUI_FONT] = makeFontObject(stockLogFont(u"MS Shell Dlg", -12, VARIABLE_PITCH | FF_SWISS));
        for (auto& object : objects)
            if (object) {
                object->stock = true;
                // Goes to the table directly because addObject calls stock(), and entering that
                // again while its static is still being constructed is undefined behaviour. The
                // same holds for any helper called from this constructor.
                object->handle = reinterpret_cast<HGDIOBJ>(objectTable().add(object.get()));
            }
        for (int index = 0; index < static_cast<int>(colourBrushes.size()); ++index) {
            bool known = false;
            COLORREF colour = systemColour(index, known);
            // An index without a known system colour leaves its slot null, so systemColourBrush
            // returns null for it.
            if (!known)
                continue;
            colourBrushes[index] = makeBrush(BS_SOLID, colour);
            colourBrushes[index]->stock = true;
            colourBrushes[index]->handle = reinterpret_cast<HGDIOBJ>(objectTable().add(colourBrushes[index].get()));
        }
        monochromeBitmap = makeBitmapObject(1, 1, 1, true);
        // Being stock also exempts this bitmap from the one-DC rule: addReference records no
        // holder for it, and several memory DCs may have it selected at once.
        monochromeBitmap->stock = true;
        monochromeBitmap->handle = reinterpret_cast<HGDIOBJ>(objectTable().add(monochromeBitmap.get()));
    }
};

StockObjects& stock()
{
    // The constructor calls objectTable(), so the table is finished first and, statics being
    // destroyed in reverse order, outlives the stock objects.
    static StockObjects objects;
    return objects;
}

void addReference(GdiObject* object, DeviceContext& dc)
{
    if (object == nullptr)
        return;
    ++object->references;
    // The holder ties an ordinary bitmap to one DC, and selectInto refuses it to others. Several
    // states of that same DC may still hold it, each adding one to the count.
    if (object->kind == ObjectKind::bitmap && !object->stock)
        object->bitmap->holder = &dc;
}

void dropReference(GdiObject* object)
{
    if (object == nullptr)
        return;
    --object->references;
    // The holder goes only with the last reference. A bitmap held by two states of one DC drops
    // from 2 to 1 here and stays bound to that DC.
    if (object->kind == ObjectKind::bitmap && object->references == 0)
        object->bitmap->holder = nullptr;
}

} // namespace

GdiObject* findObject(HGDIOBJ handle)
{
    if (handle == nullptr || !onUiThread())
        return nullptr;
    stock();
    return objectTable().find(handle);
}

GdiObject* findObject(HGDIOBJ handle, ObjectKind kind)
{
    GdiObject* object = findObject(handle);
    return object != nullptr && object->kind == kind ? object : nullptr;
}

// Takes ownership. Off the UI thread the object is destroyed on return; otherwise it lives until
// DeleteObject frees it.
HGDIOBJ addObject(std::unique_ptr<GdiObject> object)
{
    if (!onUiThread())
        return nullptr;
    stock();
    GdiObject* raw = object.release();
    raw->handle = reinterpret_cast<HGDIOBJ>(objectTable().add(raw));
    return raw->handle;
}

// Null means either an index out of range or a slot that was never filled.
GdiObject* stockObject(int index)
{
    if (index < 0 || index >= static_cast<int>(stock().objects.size()))
        return nullptr;
    return stock().objects[index].get();
}

GdiObject* systemColourBrush(int index)
{
    if (index < 0 || index >= static_cast<int>(stock().colourBrushes.size()))
        return nullptr;
    return stock().colourBrushes[index].get();
}

GdiObject* stockMonochromeBitmap() { return stock().monochromeBitmap.get(); }

// Takes one reference per filled slot. Each call needs a matching releaseState with the same
// pointers, or DeleteObject will keep refusing those objects.
void holdState(DeviceContext& dc, const DcState& state)
{
    addReference(state.pen, dc);
    addReference(state.brush, dc);
    addReference(state.font, dc);
    addReference(state.bitmap, dc);
}

void releaseState(const DcState& state)
{
    dropReference(state.pen);
    dropReference(state.brush);
    dropReference(state.font);
    dropReference(state.bitmap);
}

// Selects into the current state; the DC's target follows a bitmap.
HGDIOBJ selectInto(DeviceContext& dc, GdiObject& object)
{
    GdiObject** slot = nullptr;
    switch (object.kind) {
    case ObjectKind::pen:
        slot = &dc.state.pen;
        break;
    case ObjectKind::brush:
        slot = &dc.state.brush;
        break;
    case ObjectKind::font:
        slot = &dc.state.font;
        break;
    case ObjectKind::bitmap:
        if (!dc.memory)
            return nullptr;
        // Reselecting a bitmap into the DC that already holds it is allowed; only a different
        // holder blocks it.
        if (!object.stock && object.bitmap->holder != nullptr && object.bitmap->holder != &dc)
            return nullptr;
        slot = &dc.state.bitmap;
        break;
    case ObjectKind::region:
        return nullptr;
    }
    GdiObject* previous = *slot;
    // The new reference is taken before the old one is dropped. Selecting the current object again
    // moves its count from 1 to 2 and back to 1, so it never touches zero and a bitmap keeps its
    // holder.
    addReference(&object, dc);
    *slot = &object;
    dropReference(previous);
    // Must follow the slot assignment, since retarget receives only the DC and the new bitmap has
    // to be in its state by then.
    if (object.kind == ObjectKind::bitmap)
        retarget(dc);
    return previous != nullptr ? previous->handle : nullptr;
}

} // namespace platform::gdi

using namespace platform::gdi;

int WINAPI SelectClipRgn(HDC dc, HRGN region);

HGDIOBJ WINAPI GetStockObject(int index)
{
    // The thread check sits here because stockObject has none of its own.
    if (!onUiThread())
        return nullptr;
    GdiObject* object = stockObject(index);
    return object != nullptr ? object->handle : nullptr;
}

HPEN WINAPI CreatePen(int style, int width, COLORREF colour)
{
    // Only the style bits under the mask are tested, so PS_USERSTYLE (7) is refused for exceeding
    // PS_INSIDEFRAME (6). The stored pen keeps the unmasked value.
    int kind = style & PS_STYLE_MASK;
    if (kind > PS_INSIDEFRAME)
        return nullptr;
    return static_cast<HPEN>(addObject(makePen(static_cast<UINT>(style), width, colour)));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* pen)
{
    if (pen == nullptr)
        return nullptr;
    // Only the x member of the width counts; y is ignored and reads back as 0.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) { return static_cast<HBRUSH>(addObject(makeBrush(BS_SOLID, colour))); }

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush)
{
    // Hatched and pattern brushes are refused. For the two accepted styles lbHatch is not carried
    // over, as makeBrush stores 0.
    if (brush == nullptr || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL))
        return nullptr;
    return static_cast<HBRUSH>(addObject(makeBrush(brush->lbStyle, brush->lbColor)));
}

HGDIOBJ WINAPI SelectObject(HDC dcHandle, HGDIOBJ handle)
{
    DeviceContext* dc = findDC(dcHandle);
    GdiObject* object = findObject(handle);
    if (dc == nullptr || object == nullptr)
        return nullptr;
    // A region becomes the clip instead of filling a slot, so the result is SelectClipRgn's
    // integer code cast to a handle. Callers must not use it as an object.
    if (object->kind == ObjectKind::region)
        return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(SelectClipRgn(dcHandle, static_cast<HRGN>(handle))));
    return selectInto(*dc, *object);
}

BOOL WINAPI DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = findObject(handle);
    if (object == nullptr)
        return FALSE;
    // Deleting a stock object reports success but does nothing, so its handle stays valid.
    if (object->stock)
        return TRUE;
    // While any DC state holds the object the call fails and changes nothing; the caller can retry
    // once it has been deselected.
    if (object->references > 0)
        return FALSE;
    // The entry goes before the memory, so the table never maps a handle to a freed object.
    objectTable().remove(handle);
    delete object;
    return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ handle)
{
    // DCs are looked up separately from the object table, so they are tried first.
    if (DeviceContext* dc = findDC(static_cast<HDC>(handle)))
        return dc->memory ? OBJ_MEMDC : OBJ_DC;
    GdiObject* object = findObject(handle);
    if (object == nullptr)
        return 0;
    switch (object->kind) {
    case ObjectKind::pen:
        return OBJ_PEN;
    case ObjectKind::brush:
        return OBJ_BRUSH;
    case ObjectKind::font:
        return OBJ_FONT;
    case ObjectKind::bitmap:
        return OBJ_BITMAP;
    case ObjectKind::region:
        return OBJ_REGION;
    }
    return 0;
}

HGDIOBJ WINAPI GetCurrentObject(HDC dcHandle, UINT type)
{
    DeviceContext* dc = findDC(dcHandle);
    if (dc == nullptr)
        return nullptr;
    GdiObject* object = nullptr;
    switch (type) {
    case OBJ_PEN:
        object = dc->state.pen;
        break;
    case OBJ_BRUSH:
        object = dc->state.brush;
        break;
    case OBJ_FONT:
        object = dc->state.font;
        break;
    case OBJ_BITMAP:
        object = dc->state.bitmap;
        break;
    default:
        break;
    }
    return object != nullptr ? object->handle : nullptr;
}

namespace {

// A null buffer asks for the needed size. Otherwise the copy is cut to the caller's size: 8 bytes
// requested of a 16-byte LOGPEN copies and returns 8.
int copyOut(const void* value, int fullSize, int size, LPVOID buffer)
{
    if (buffer == nullptr)
        return fullSize;
    if (size <= 0)
        return 0;
    int copied = size < fullSize ? size : fullSize;
    std::memcpy(buffer, value, static_cast<std::size_t>(copied));
    return copied;
}

} // namespace

int WINAPI GetObjectW(HANDLE handle, int size, LPVOID buffer)
{
    GdiObject* object = findObject(handle);
    if (object == nullptr)
        return 0;
    switch (object->kind) {
    case ObjectKind::pen:
        return copyOut(&object->pen, sizeof(LOGPEN), size, buffer);
    case ObjectKind::brush:
        return copyOut(&object->brush, sizeof(LOGBRUSH), size, buffer);
    case ObjectKind::font:
        return copyOut(&object->font->logFont, sizeof(LOGFONTW), size, buffer);
    case ObjectKind::bitmap: {
        const BitmapData& bitmap = *object->bitmap;
        DIBSECTION section{};
        section.dsBm.bmType = 0;
        section.dsBm.bmWidth = bitmap.width;
        section.dsBm.bmHeight = bitmap.height;
        section.dsBm.bmPlanes = 1;
        section.dsBm.bmBitsPixel = bitmap.monochrome ? 1 : 32;
        // Monochrome rows are rounded up to whole 16-bit words: width 16 gives 2 bytes, width 17
        // gives 4. At 32 bits a width of 17 gives 68.
        section.dsBm.bmWidthBytes = bitmap.monochrome ? ((bitmap.width + 15) / 16) * 2 : bitmap.width * 4;
        // The size alone chooses the structure, even with a null buffer: anything smaller than
        // DIBSECTION gets the plain BITMAP below.
        if (bitmap.dibSection && size >= static_cast<int>(sizeof(DIBSECTION))) {
            section.dsBm.bmBits = cairo_image_surface_get_data(bitmap.surface);
            section.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            section.dsBmih.biWidth = bitmap.width;
            // The sign carries the row order: a 480-row bitmap reports 480 when bottom-up and -480
            // when top-down.
            section.dsBmih.biHeight = bitmap.bottomUp ? bitmap.height : -bitmap.height;
            section.dsBmih.biPlanes = 1;
            section.dsBmih.biBitCount = 32;
            section.dsBmih.biCompression = BI_RGB;
            section.dsBmih.biSizeImage = static_cast<DWORD>(bitmap.width * bitmap.height * 4);
            return copyOut(&section, sizeof(DIBSECTION), size, buffer);
        }
        // Only DIB sections expose their pixels, which still belong to the cairo surface; for
        // other bitmaps bmBits stays null.
        if (bitmap.dibSection)
            section.dsBm.bmBits = cairo_image_surface_get_data(bitmap.surface);
        return copyOut(&section.dsBm, sizeof(BITMAP), size, buffer);
    }
    case ObjectKind::region:
        return 0;
    }
    return 0;
}
