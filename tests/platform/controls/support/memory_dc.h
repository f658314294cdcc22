// A memory DC on a 32-bit image of its own, for tests that hand a control a DC
// (WM_PRINTCLIENT) or draw with the kit, and then read the pixels back.
#pragma once

#include "windows.h"

#include <utility>

class MemoryDC {
public:
    MemoryDC(int width, int height) : dc(CreateCompatibleDC(nullptr)), width(width), height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        previous = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryDC()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    // How many pixels of `colour` lie inside and outside `rect`.
    std::pair<int, int> countInsideOutside(const RECT& rect, COLORREF colour) const
    {
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                POINT point{x, y};
                if (GetPixel(dc, x, y) == colour)
                    ++(PtInRect(&rect, point) ? inside : outside);
            }
        return {inside, outside};
    }

    HDC dc;

private:
    int width;
    int height;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};
