// Icons for the window manager: DrawIconEx onto a black and onto a white DIB
// section, so the icon's transparency survives whatever alpha GDI keeps.
#include "host/gtk/window_icons.h"

#include "windows.h"

#include <algorithm>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <vector>

namespace platform::gtk {

namespace {

// Draws the icon over a background of one colour; false when nothing was drawn.
bool drawIcon(HICON icon, int size, DWORD background, std::vector<DWORD>& pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        return false;
    }
    auto* dib = static_cast<DWORD*>(bits);
    // The background has to be in place before the icon is drawn, because what shows through it is
    // what the two drawings are later compared by.
    std::fill(dib, dib + size * size, background);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    BOOL drawn = DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    // GDI may batch drawing, so it is flushed before the section's memory is read directly.
    GdiFlush();
    // Copied out now, because the memory belongs to the bitmap and goes with it.
    pixels.assign(dib, dib + size * size);
    // A bitmap cannot be deleted properly while it is still selected into a DC.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return drawn != FALSE;
}

} // namespace

void alphaFromTwoBackgrounds(const DWORD* overBlack, const DWORD* overWhite, int count, unsigned char* rgba)
{
    for (int i = 0; i < count; ++i) {
        int alpha = 255;
        int black[3], white[3];
        for (int channel = 0; channel < 3; ++channel) {
            int shift = 16 - 8 * channel; // red, green, blue
            black[channel] = static_cast<int>((overBlack[i] >> shift) & 0xFF);
            white[channel] = static_cast<int>((overWhite[i] >> shift) & 0xFF);
            // An opaque channel looks the same on both grounds, a clear one differs by 255. Black
            // 100 and white 155 give 255 - 55 = 200. The smallest result of the three channels
            // counts, and max() keeps a darker white drawing from raising alpha above 255.
            alpha = std::min(alpha, 255 - std::max(0, white[channel] - black[channel]));
        }
        // Over black a channel holds colour times alpha / 255, so this divides alpha out again,
        // rounding to nearest: (100 * 255 + 100) / 200 = 128. Alpha 0 would divide by zero and
        // becomes black; min() caps a channel brighter than alpha allows.
        for (int channel = 0; channel < 3; ++channel)
            rgba[4 * i + channel] =
                alpha == 0 ? 0 : static_cast<unsigned char>(std::min(255, (black[channel] * 255 + alpha / 2) / alpha));
        rgba[4 * i + 3] = static_cast<unsigned char>(alpha);
    }
}

GdkPixbuf* pixbufFromIcon(HICON icon, int size)
{
    if (icon == nullptr || size <= 0)
        return nullptr;
    std::vector<DWORD> overBlack, overWhite;
    if (!drawIcon(icon, size, 0x000000, overBlack) || !drawIcon(icon, size, 0xFFFFFF, overWhite))
        return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size, size);
    if (pixbuf == nullptr)
        return nullptr;
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
    // The drawings are packed at `size` pixels a row, but pixbuf rows may be padded, so the output
    // advances by the stride.
    for (int y = 0; y < size; ++y)
        alphaFromTwoBackgrounds(overBlack.data() + y * size, overWhite.data() + y * size, size, rows + y * stride);
    return pixbuf;
}

} // namespace platform::gtk
