// A test canvas: a backing image with a window-style DC over it, pixel reads in
// logical coordinates, and the image written as a PNG when a test fails (into
// QUORBELIX_TEST_OUTPUT, named after the test).
#pragma once

#include "gdi/backing_image.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace quorbelix::test {

// Gives a GDI test a place to draw and a way to read the result back. The constructor makes a
// backing image, takes its cairo surface and opens a DC on the image; a test draws through the DC,
// and the readers look straight into the surface's memory. Readers take logical pixels of the
// image, while the DC adds its own origin, so with origin (3, 2) a pixel drawn at (1, 1) is read
// at (4, 3). The destructor saves a picture after a failure, then closes the DC before the image.
class Canvas {
public:
    // Without a clip argument the base clip is one rectangle over the whole image, in logical
    // pixels whatever the scale.
    Canvas(int width, int height, int scale = 1, POINT origin = {0, 0}) : width(width), height(height), scale(scale)
    {
        image = platform::gdi::createBackingImage(width, height, scale);
        surface = platform::gdi::cairoSurfaceOf(image);
        dc = platform::gdi::createSurfaceDC(image, scale, origin, {RECT{0, 0, width, height}}, nullptr);
    }
    Canvas(int width, int height, int scale, POINT origin, const std::vector<RECT>& clip)
        : width(width), height(height), scale(scale)
    {
        image = platform::gdi::createBackingImage(width, height, scale);
        surface = platform::gdi::cairoSurfaceOf(image);
        dc = platform::gdi::createSurfaceDC(image, scale, origin, clip, nullptr);
    }
    ~Canvas()
    {
        // A failed ASSERT returns from the test body, but this destructor still runs. Saving comes
        // first because it reads the surface of the image destroyed below.
        if (::testing::Test::HasFailure())
            saveFailure();
        platform::gdi::destroySurfaceDC(dc);
        platform::gdi::destroyBackingImage(image);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void fill(COLORREF colour)
    {
        // Paints through a cairo context of its own, so the DC's origin and clip do not limit the
        // ground colour.
        cairo_t* cairo = cairo_create(surface);
        cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
        cairo_paint(cairo);
        cairo_destroy(cairo);
    }

    // The colour of backing-image logical pixel (x, y): its top-left device pixel.
    COLORREF at(int x, int y) const
    {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels. At
        // scale 2, at(4, 3) reads column 8 of device row 6. The caller keeps x and y inside the
        // image.
        std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(data + (y * scale) * stride)[x * scale];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    // Every device pixel of logical rectangle `rect` has `colour`.
    bool allDevicePixels(const RECT& rect, COLORREF colour) const
    {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        // Scaling both edges covers the partial pixels that at() skips; an empty rectangle passes
        // without a comparison.
        for (int y = rect.top * scale; y < rect.bottom * scale; ++y)
            for (int x = rect.left * scale; x < rect.right * scale; ++x) {
                std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                if (RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) != colour)
                    return false;
            }
        return true;
    }

    // Samples one device pixel per logical pixel, so the result does not grow with the scale.
    int count(const RECT& rect, const std::function<bool(COLORREF)>& matches) const
    {
        int found = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (matches(at(x, y)))
                    ++found;
        return found;
    }

    // The bounding box of pixels that are not `ground`; empty when there are none.
    RECT ink(COLORREF ground) const
    {
        // Starts inside out, so the first pixel found sets all four edges.
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) != ground) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        // Right edges are exclusive, so a pixel found in column 0 already gives 1, and 0 can only
        // mean that nothing was found.
        if (box.right == 0)
            return RECT{0, 0, 0, 0};
        return box;
    }

    void saveFailure() const
    {
        const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        if (folder == nullptr || info == nullptr)
            return;
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterized tests have slashes in their names, which would otherwise be taken for
        // folders.
        for (char& c : name)
            if (c == '/')
                c = '_';
        std::filesystem::create_directories(folder);
        std::string path = std::string(folder) + "/" + name + ".png";
        cairo_surface_write_to_png(surface, path.c_str());
        std::fprintf(stderr, "canvas written to %s\n", path.c_str());
    }

    int width;
    int height;
    int scale;
    platform::BackingImage* image = nullptr;
    cairo_surface_t* surface = nullptr; // the image's pixels
    HDC dc = nullptr;
};

} // namespace quorbelix::test

// EXPECT_EQ on two RECTs needs this operator, and gtest finds it through the argument's own
// namespace, so it stands outside quorbelix::test.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const RECT& rect, std::ostream* out)
{
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}
