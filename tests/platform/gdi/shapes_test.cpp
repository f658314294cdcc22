// Pixel-exact shapes, fills, clipping, DC state and blits, checked pixel by pixel
// inside computed rectangles.
#include "canvas.h"

#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <utility>

using quorbelix::test::Canvas;

namespace {

// Draws through GDI calls onto small canvases and compares the result with pixels worked out by
// hand. Tests that share one shape of check run over tables of cases; the others build their own
// canvas, select pens, brushes, bitmaps or clips into its DC, draw, and read back by position or
// by count. Counting the painted pixels of the whole canvas next to checking a rectangle proves
// that nothing was drawn outside it. Selected objects must be replaced, or their memory DC
// deleted, before they can be deleted, which fixes the order of the cleanup lines.
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF green = RGB(0, 255, 0);

// Collects positions in a set, so a test can compare a whole drawing with a list of expected
// pixels whatever the order they were drawn in.
std::set<std::pair<int, int>> pixelsOf(const Canvas& canvas, COLORREF colour)
{
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.at(x, y) == colour)
                found.insert({x, y});
    return found;
}

struct FillCase {
    const char* name;
    int scale;
    RECT rect;
};

// Without this gtest would describe a failing case by its raw bytes.
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class FillRectTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillRectTest, FillsExactlyTheRectangleOnEveryScale)
{
    const FillCase& c = GetParam();
    Canvas canvas(20, 16, c.scale);
    canvas.fill(white);
    HBRUSH brush = CreateSolidBrush(red);
    ASSERT_TRUE(FillRect(canvas.dc, &c.rect, brush));
    DeleteObject(brush);
    // The part of the rectangle that lies on the 20x16 canvas. The case {-4, -4, 4, 30} becomes
    // {0, 0, 4, 16}, an area of 64.
    RECT clipped{std::max<LONG>(c.rect.left, 0), std::max<LONG>(c.rect.top, 0), std::min<LONG>(c.rect.right, 20),
                 std::min<LONG>(c.rect.bottom, 16)};
    int area = (clipped.right - clipped.left) * (clipped.bottom - clipped.top);
    EXPECT_TRUE(canvas.allDevicePixels(clipped, red));
    // The check above proves the inside is filled; an equal count proves the outside is untouched.
    // Counts are in logical pixels, so the area needs no scale factor.
    EXPECT_EQ(canvas.count(RECT{0, 0, 20, 16}, [](COLORREF colour) { return colour == red; }), area);
}

// The last argument turns the case name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rectangles, FillRectTest,
                         ::testing::Values(FillCase{"inside", 1, {3, 2, 9, 7}}, FillCase{"onePixel", 1, {5, 5, 6, 6}},
                                           FillCase{"scaled", 2, {3, 2, 9, 7}}, FillCase{"overhanging", 1, {-4, -4, 4, 30}},
                                           FillCase{"overhangingScaled", 2, {15, 10, 40, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Brushes, SystemColourIndexesStockAndDcBrushesFill)
{
    Canvas canvas(4, 4);
    RECT all{0, 0, 4, 4};
    // FillRect takes a system colour index plus one in place of a brush handle; the one keeps
    // index 0 apart from a null handle.
    FillRect(canvas.dc, &all, reinterpret_cast<HBRUSH>(static_cast<LONG_PTR>(COLOR_HIGHLIGHT + 1)));
    EXPECT_EQ(canvas.at(1, 1), GetSysColor(COLOR_HIGHLIGHT));
    FillRect(canvas.dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(canvas.at(1, 1), RGB(240, 240, 240));
    SetDCBrushColor(canvas.dc, blue);
    // The stock DC brush has no colour of its own and paints with the one set on the DC just
    // before.
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    EXPECT_EQ(canvas.at(1, 1), blue);
    EXPECT_FALSE(FillRect(canvas.dc, &all, reinterpret_cast<HBRUSH>(static_cast<LONG_PTR>(25 + 1))))
        << "index 25 names no system colour";
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_WINDOW))) << "system brushes ignore deletion";
    // Asks again after the deletion above to show that the shared brush is still a live object.
    EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_WINDOW)), OBJ_BRUSH);
}

// The lit pixels include the start and leave out the end, so a line from a point to itself lights
// none.
struct LineCase {
    const char* name;
    POINT from;
    POINT to;
    std::set<std::pair<int, int>> lit;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, LightsOnePixelPerStepAndNeverTheEndPoint)
{
    const LineCase& c = GetParam();
    Canvas canvas(12, 12);
    canvas.fill(white);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
    ASSERT_TRUE(LineTo(canvas.dc, c.to.x, c.to.y));
    // The end point is not painted, but the current position still moves onto it, so a following
    // LineTo would start there.
    POINT position{};
    GetCurrentPositionEx(canvas.dc, &position);
    EXPECT_EQ(position.x, c.to.x);
    EXPECT_EQ(position.y, c.to.y);
    EXPECT_EQ(pixelsOf(canvas, red), c.lit);
    // The pen has to leave the DC first, since deleting a selected object is refused.
    SelectObject(canvas.dc, old);
    EXPECT_TRUE(DeleteObject(pen));
}

// The shallow line climbs 2 over 6 steps, so y is x / 3 rounded to the nearest row: 0.33 gives 0
// at x = 1, 0.67 gives 1 at x = 2 and 1.67 gives 2 at x = 5. The leftwards and upwards cases show
// that the dropped pixel is the end of the travel, not the right or lower one.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    ::testing::Values(LineCase{"rightwards", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
                      LineCase{"leftwards", {6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
                      LineCase{"downwards", {3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
                      LineCase{"upwards", {3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
                      LineCase{"diagonal", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
                      LineCase{"shallow", {0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
                      LineCase{"empty", {4, 4}, {4, 4}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lines, DottedPenFillsGapsWithBackgroundOnlyWhenOpaque)
{
    Canvas canvas(20, 4);
    canvas.fill(white);
    HPEN pen = CreatePen(PS_DOT, 1, red);
    SelectObject(canvas.dc, pen);
    SetBkColor(canvas.dc, blue);
    SetBkMode(canvas.dc, TRANSPARENT);
    MoveToEx(canvas.dc, 0, 1, nullptr);
    LineTo(canvas.dc, 12, 1);
    // Half of the 12 pixels are dots and half are gaps; in transparent mode the gaps keep the
    // white ground although a blue background colour is set.
    EXPECT_EQ(canvas.count(RECT{0, 1, 12, 2}, [](COLORREF c) { return c == red; }), 6);
    EXPECT_EQ(canvas.count(RECT{0, 1, 12, 2}, [](COLORREF c) { return c == white; }), 6);
    SetBkMode(canvas.dc, OPAQUE);
    // The second line goes on a fresh row, so blue there can only come from this draw.
    MoveToEx(canvas.dc, 0, 2, nullptr);
    LineTo(canvas.dc, 12, 2);
    EXPECT_EQ(canvas.count(RECT{0, 2, 12, 3}, [](COLORREF c) { return c == blue; }), 6);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Shapes, RectangleFramesWithThePenAndFillsWithTheBrush)
{
    Canvas canvas(12, 12);
    canvas.fill(white);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    HBRUSH brush = CreateSolidBrush(blue);
    SelectObject(canvas.dc, pen);
    SelectObject(canvas.dc, brush);
    // The right and bottom edges are exclusive: columns 2 to 7 and rows 2 to 6, a block of 6 by 5
    // whose outer ring is the pen's.
    Rectangle(canvas.dc, 2, 2, 8, 7);
    EXPECT_TRUE(canvas.allDevicePixels(RECT{2, 2, 8, 3}, red));
    EXPECT_TRUE(canvas.allDevicePixels(RECT{2, 6, 8, 7}, red));
    EXPECT_TRUE(canvas.allDevicePixels(RECT{2, 2, 3, 7}, red));
    EXPECT_TRUE(canvas.allDevicePixels(RECT{7, 2, 8, 7}, red));
    EXPECT_TRUE(canvas.allDevicePixels(RECT{3, 3, 7, 6}, blue));
    EXPECT_EQ(canvas.count(RECT{0, 0, 12, 12}, [](COLORREF c) { return c != white; }), 6 * 5);

    // Without a pen the filled area loses its right column and bottom row.
    canvas.fill(white);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Rectangle(canvas.dc, 2, 2, 8, 7);
    EXPECT_TRUE(canvas.allDevicePixels(RECT{2, 2, 7, 6}, blue));
    // One column and one row fewer than with the pen: 5 by 4 instead of 6 by 5.
    EXPECT_EQ(canvas.count(RECT{0, 0, 12, 12}, [](COLORREF c) { return c != white; }), 5 * 4);

    EXPECT_FALSE(DeleteObject(brush)) << "a selected brush cannot be deleted";
    // Putting stock objects in their place releases the brush and the pen, and the same deletion
    // that failed above now succeeds.
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(Shapes, PolygonAndEllipseStayInsideTheirBounds)
{
    Canvas canvas(20, 20);
    canvas.fill(white);
    HBRUSH brush = CreateSolidBrush(blue);
    SelectObject(canvas.dc, brush);
    // With no pen the ink comes from the brush alone, so the bounds below measure the filled area.
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    POINT triangle[3] = {{2, 2}, {10, 2}, {6, 6}};
    Polygon(canvas.dc, triangle, 3);
    // The bounds allow one pixel beyond the largest vertex coordinates, so the test does not
    // depend on how the fill treats edge pixels.
    RECT box = canvas.ink(white);
    EXPECT_GE(box.left, 2);
    EXPECT_LE(box.right, 11);
    EXPECT_GE(box.top, 2);
    EXPECT_LE(box.bottom, 7);
    EXPECT_EQ(canvas.at(6, 3), blue);
    canvas.fill(white);
    Ellipse(canvas.dc, 4, 4, 16, 12);
    box = canvas.ink(white);
    EXPECT_GE(box.left, 4);
    EXPECT_LE(box.right, 16);
    EXPECT_EQ(canvas.at(10, 8), blue);
    EXPECT_EQ(canvas.at(4, 4), white) << "the corner lies outside the ellipse";
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(Shapes, DrawEdgeSunkenUsesTheThreeDimensionalColours)
{
    Canvas canvas(10, 10);
    canvas.fill(red);
    RECT rect{0, 0, 10, 10};
    // BF_ADJUST shrinks the caller's rectangle by the two rings of the edge, from {0, 0, 10, 10}
    // to {2, 2, 8, 8}; BF_MIDDLE fills what is left.
    DrawEdge(canvas.dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE);
    EXPECT_EQ(rect, (RECT{2, 2, 8, 8}));
    // The outer ring is shadow on the top and left and highlight on the bottom and right.
    EXPECT_EQ(canvas.at(4, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(canvas.at(0, 4), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(canvas.at(4, 9), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(canvas.at(9, 4), GetSysColor(COLOR_3DHIGHLIGHT));
    // The second ring, one pixel in, has its own pair of colours: dark shadow above, light below.
    EXPECT_EQ(canvas.at(4, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.at(4, 8), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.at(5, 5), GetSysColor(COLOR_3DFACE));
}

TEST(Shapes, FocusRectangleDrawnTwiceLeavesNoTrace)
{
    Canvas canvas(10, 8);
    canvas.fill(white);
    RECT rect{1, 1, 9, 7};
    DrawFocusRect(canvas.dc, &rect);
    // On a white ground an inverted pixel is black, so counting black counts the dots.
    int inverted = canvas.count(RECT{0, 0, 10, 8}, [](COLORREF c) { return c == RGB(0, 0, 0); });
    EXPECT_GT(inverted, 8);
    // The outline of an 8x6 rectangle has 2 * 8 + 2 * 6 - 4 = 24 pixels.
    EXPECT_LT(inverted, 24) << "a dotted frame inverts about every other pixel of the 24 on the outline";
    EXPECT_EQ(canvas.at(4, 4), white);
    // Inverting the same pixels again restores them, which only works if both calls choose the
    // same dots.
    DrawFocusRect(canvas.dc, &rect);
    EXPECT_TRUE(canvas.allDevicePixels(RECT{0, 0, 10, 8}, white));
}

TEST(Shapes, FocusRectangleDotsKeepTheirPhaseWhereTheClipCutsTheOutline)
{
    Canvas canvas(12, 10, 2, POINT{1, 1});
    canvas.fill(white);
    // The clip is given in the DC's coordinates, so with the origin at (1, 1) it starts at canvas
    // column 2 and hides the outline's left column.
    IntersectClipRect(canvas.dc, 1, 0, 20, 20); // cuts the outline one pixel in, at an odd offset
    RECT rect{0, 0, 9, 7}; // target logical {1, 1, 10, 8}
    DrawFocusRect(canvas.dc, &rect);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            bool outline = x >= 1 && x < 10 && y >= 1 && y < 8 && (x == 1 || x == 9 || y == 1 || y == 7);
            // The dots are counted from the rectangle's corner (1, 1), not from where the clip
            // begins. Canvas (3, 1) is two steps along and lit; (2, 1), the first visible pixel,
            // is one step along and stays white.
            bool lit = outline && x >= 2 && ((x - 1) + (y - 1)) % 2 == 0;
            // Looks at one logical pixel at a time but at its four device pixels, so a dot
            // covering only part of a pixel fails.
            EXPECT_TRUE(canvas.allDevicePixels(RECT{x, y, x + 1, y + 1}, lit ? RGB(0, 0, 0) : white))
                << "at " << x << ", " << y;
        }
    DrawFocusRect(canvas.dc, &rect);
    EXPECT_TRUE(canvas.allDevicePixels(RECT{0, 0, 12, 10}, white));
}

TEST(Pixels, SetPixelAndGetPixelRespectOriginAndClip)
{
    Canvas canvas(10, 10, 2, POINT{3, 2}, {RECT{3, 2, 8, 7}});
    canvas.fill(white);
    // The origin (3, 2) moves the DC's (1, 1) to canvas (4, 3), inside the clip.
    EXPECT_EQ(SetPixel(canvas.dc, 1, 1, red), red);
    EXPECT_EQ(canvas.at(4, 3), red);
    EXPECT_TRUE(canvas.allDevicePixels(RECT{4, 3, 5, 4}, red)) << "both device pixels of each direction";
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), red);
    // Lands on canvas (9, 3), past the clip's right edge at 8, so the call fails and the pixel
    // checked below stays white.
    EXPECT_EQ(SetPixel(canvas.dc, 6, 1, red), CLR_INVALID) << "outside the clip";
    // Reading is limited as well: (-1, 0) is canvas (2, 2), left of the clip.
    EXPECT_EQ(GetPixel(canvas.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(canvas.at(9, 3), white);
}

TEST(Clipping, OwnClipIntersectsTheBaseClipAndSaveDcRestoresIt)
{
    Canvas canvas(20, 20, 1, POINT{2, 2}, {RECT{2, 2, 18, 18}});
    canvas.fill(white);
    HBRUSH brush = CreateSolidBrush(red);
    RECT everything{-50, -50, 50, 50};
    // The state saved here holds no clip of the test's own and the default text colour; both are
    // changed before the restore.
    int saved = SaveDC(canvas.dc);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(IntersectClipRect(canvas.dc, 0, 0, 10, 10), SIMPLEREGION);
    // Cutting a hole out of one rectangle leaves an area that takes several, hence the change from
    // simple to complex.
    EXPECT_EQ(ExcludeClipRect(canvas.dc, 2, 2, 4, 4), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
    // The box comes back in the DC's coordinates and ignores the hole; on the canvas it is {2, 2,
    // 12, 12}.
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    SetTextColor(canvas.dc, blue);
    FillRect(canvas.dc, &everything, brush);
    EXPECT_TRUE(canvas.allDevicePixels(RECT{2, 2, 12, 4}, red));
    EXPECT_TRUE(canvas.allDevicePixels(RECT{4, 4, 6, 6}, white)) << "the excluded square";
    // The clip is 10 by 10 with a 2x2 hole, so 96 pixels of the much larger fill arrive.
    EXPECT_EQ(canvas.count(RECT{0, 0, 20, 20}, [](COLORREF c) { return c == red; }), 100 - 4);
    // A level of -1 means the most recent save. Restoring uses it up, so the same call fails the
    // second time.
    EXPECT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(0, 0, 0));
    EXPECT_FALSE(RestoreDC(canvas.dc, -1)) << "nothing left to restore";
    FillRect(canvas.dc, &everything, brush);
    EXPECT_EQ(canvas.count(RECT{0, 0, 20, 20}, [](COLORREF c) { return c == red; }), 16 * 16)
        << "back to the base clip, never beyond it";
    DeleteObject(brush);
}

TEST(Clipping, ClipAndOriginChangesBetweenDrawsReachTheNextDraw)
{
    Canvas canvas(12, 12);
    canvas.fill(white);
    HBRUSH redBrush = CreateSolidBrush(red);
    HBRUSH greenBrush = CreateSolidBrush(green);
    RECT all{0, 0, 12, 12};
    // Counts afresh at each call, so the checks below see the canvas after the latest fill.
    auto reds = [&] { return canvas.count(all, [](COLORREF c) { return c == red; }); };
    IntersectClipRect(canvas.dc, 0, 0, 4, 4);
    FillRect(canvas.dc, &all, redBrush);
    EXPECT_EQ(reds(), 16);
    // Takes the upper half out of the 4x4 clip. The green fill then covers 4 by 2 of the 16 red
    // pixels and leaves 8.
    ExcludeClipRect(canvas.dc, 0, 0, 4, 2);
    FillRect(canvas.dc, &all, greenBrush);
    EXPECT_EQ(reds(), 8) << "the narrower clip limits the next fill";
    // A null region removes the test's own clip, so the next fill reaches the full 12 by 12 = 144
    // pixels.
    SelectClipRgn(canvas.dc, nullptr);
    FillRect(canvas.dc, &all, redBrush);
    EXPECT_EQ(reds(), 144) << "a dropped clip no longer limits";
    // An empty clip differs from having none: nothing is drawn until it is removed.
    IntersectClipRect(canvas.dc, 0, 0, 0, 0);
    FillRect(canvas.dc, &all, greenBrush);
    EXPECT_EQ(reds(), 144);
    SelectClipRgn(canvas.dc, nullptr);
    FillRect(canvas.dc, &all, greenBrush);
    EXPECT_EQ(reds(), 0) << "an emptied clip selected away draws again";
    RECT cell{0, 0, 2, 2};
    FillRect(canvas.dc, &cell, redBrush);
    SetViewportOrgEx(canvas.dc, 6, 6, nullptr);
    FillRect(canvas.dc, &cell, redBrush);
    EXPECT_TRUE(canvas.allDevicePixels(RECT{6, 6, 8, 8}, red)) << "the moved origin places the next fill";
    // Four pixels from the cell at the old origin and four from the same cell at (6, 6).
    EXPECT_EQ(reds(), 8);
    SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
    RECT textBox{0, 4, 2, 6};
    // Drawing text limits itself to its box for a while. The fill after it lies outside that box,
    // so it would vanish if the limit stayed.
    DrawTextW(canvas.dc, u"W", -1, &textBox, DT_SINGLELINE);
    RECT beyond{8, 0, 12, 4};
    FillRect(canvas.dc, &beyond, redBrush);
    // The 8 red pixels from before plus the 4 by 4 block; the text box touches neither.
    EXPECT_EQ(reds(), 24) << "the text's own clip ends with the text";
    DeleteObject(redBrush);
    DeleteObject(greenBrush);
}

TEST(Clipping, ViewportOriginMovesDrawingButNotTheClip)
{
    Canvas canvas(12, 12);
    canvas.fill(white);
    // Set while the origin is still (0, 0), so the clip ends at canvas column 6.
    IntersectClipRect(canvas.dc, 0, 0, 6, 12);
    SetViewportOrgEx(canvas.dc, 4, 1, nullptr);
    RECT rect{0, 0, 4, 2};
    FillRect(canvas.dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The moved origin places the rectangle at {4, 1, 8, 3}, and the clip cuts it at column 6.
    EXPECT_TRUE(canvas.allDevicePixels(RECT{4, 1, 6, 3}, RGB(0, 0, 0)));
    EXPECT_EQ(canvas.at(6, 1), white) << "the clip stayed where it was set";
    POINT point{0, 0};
    LPtoDP(canvas.dc, &point, 1);
    EXPECT_EQ(point.x, 4);
    EXPECT_EQ(point.y, 1);
}

TEST(Clipping, RegionsCombineAndSelectAsClips)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    // The destination must already be a region; its old contents are replaced, so one handle
    // serves the three operations below.
    EXPECT_EQ(CombineRgn(result, a, b, RGN_AND), SIMPLEREGION);
    RECT box{};
    GetRgnBox(result, &box);
    EXPECT_EQ(box, (RECT{5, 5, 10, 10}));
    EXPECT_EQ(CombineRgn(result, a, b, RGN_XOR), COMPLEXREGION);
    // Exclusive or drops the shared square {5, 5, 10, 10}, which holds (7, 7), and keeps (12, 12),
    // found only in the second region.
    EXPECT_FALSE(PtInRegion(result, 7, 7));
    EXPECT_TRUE(PtInRegion(result, 12, 12));
    EXPECT_EQ(CombineRgn(result, a, a, RGN_DIFF), NULLREGION);

    Canvas canvas(16, 16);
    canvas.fill(white);
    SelectClipRgn(canvas.dc, b);
    RECT all{0, 0, 16, 16};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.ink(white), (RECT{5, 5, 15, 15}));
    for (HRGN region : {a, b, result})
        EXPECT_TRUE(DeleteObject(region));
    EXPECT_EQ(CombineRgn(result, a, b, RGN_OR), ERROR) << "deleted regions";
}

TEST(Blits, MemoryBitmapCopiesAndStretchesOntoTheWindow)
{
    // The canvas has two device pixels per logical one, while the bitmap is addressed as 4x4; the
    // copies below must come out in logical sizes.
    Canvas canvas(20, 20, 2);
    canvas.fill(white);
    HDC memory = CreateCompatibleDC(canvas.dc);
    HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc, 4, 4);
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_NE(old, nullptr) << "a memory DC starts with its 1x1 stock bitmap";
    RECT all{0, 0, 4, 4};
    RECT corner{0, 0, 2, 2};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH brush = CreateSolidBrush(red);
    FillRect(memory, &corner, brush);
    DeleteObject(brush);
    ASSERT_TRUE(BitBlt(canvas.dc, 10, 10, 4, 4, memory, 0, 0, SRCCOPY));
    // The bitmap's red 2x2 corner lands at its own size.
    EXPECT_TRUE(canvas.allDevicePixels(RECT{10, 10, 12, 12}, red));
    EXPECT_TRUE(canvas.allDevicePixels(RECT{12, 10, 14, 14}, white));
    ASSERT_TRUE(StretchBlt(canvas.dc, 0, 0, 8, 8, memory, 0, 0, 4, 4, SRCCOPY));
    // Stretching 4 to 8 doubles the corner to 4x4. The edge must stay sharp, because one blended
    // device pixel would fail the check.
    EXPECT_TRUE(canvas.allDevicePixels(RECT{0, 0, 4, 4}, red));
    EXPECT_TRUE(canvas.allDevicePixels(RECT{4, 0, 8, 8}, white));
    EXPECT_FALSE(DeleteObject(bitmap)) << "selected into a DC";
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr) << "a bitmap lives in one DC at a time";
    // Putting the first bitmap back frees the test's own, which may then be deleted.
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(Blits, RasterOperationsCombineSourcePatternAndDestination)
{
    Canvas canvas(8, 2);
    canvas.fill(RGB(0x0F, 0xF0, 0x33));
    HDC memory = CreateCompatibleDC(canvas.dc);
    HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc, 8, 2);
    // CreateCompatibleBitmap of a fresh memory DC would be monochrome; the window DC's is colour.
    SelectObject(memory, bitmap);
    HBRUSH source = CreateSolidBrush(RGB(0xFF, 0x00, 0x55));
    RECT all{0, 0, 8, 2};
    FillRect(memory, &all, source);
    DeleteObject(source);
    // Each of the four operations gets its own two columns, so all start from the same ground
    // colour.
    BitBlt(canvas.dc, 0, 0, 2, 2, memory, 0, 0, SRCAND);
    BitBlt(canvas.dc, 2, 0, 2, 2, memory, 0, 0, SRCINVERT);
    PatBlt(canvas.dc, 4, 0, 2, 2, DSTINVERT);
    HBRUSH pattern = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    SelectObject(canvas.dc, pattern);
    // A white pattern has all bits set, so this exclusive or gives the same result as inverting
    // the destination.
    PatBlt(canvas.dc, 6, 0, 2, 2, PATINVERT);
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pattern);
    // Channel by channel: 0F and FF give 0F, F0 and 00 give 00, 33 and 55 give 11.
    EXPECT_EQ(canvas.at(0, 0), RGB(0x0F, 0x00, 0x11));
    // Exclusive or of the same pairs: 0F with FF is F0, F0 with 00 is F0, 33 with 55 is 66.
    EXPECT_EQ(canvas.at(2, 1), RGB(0xF0, 0xF0, 0x66));
    EXPECT_EQ(canvas.at(4, 0), RGB(0xF0, 0x0F, 0xCC));
    EXPECT_EQ(canvas.at(7, 1), RGB(0xF0, 0x0F, 0xCC));
    // The bitmap is still selected here, so its DC goes first; a selected bitmap cannot be
    // deleted.
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST(Blits, ColourToMonochromeAndBackMakeMasks)
{
    Canvas canvas(6, 2);
    canvas.fill(white);
    HDC colourDC = CreateCompatibleDC(canvas.dc);
    HBITMAP colour = CreateCompatibleBitmap(canvas.dc, 6, 2);
    SelectObject(colourDC, colour);
    RECT left{0, 0, 3, 2};
    RECT right{3, 0, 6, 2};
    HBRUSH greenBrush = CreateSolidBrush(green);
    FillRect(colourDC, &left, greenBrush);
    FillRect(colourDC, &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DeleteObject(greenBrush);

    HDC maskDC = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(6, 2, 1, 1, nullptr);
    SelectObject(maskDC, mask);
    // Going to monochrome, the source DC's background colour decides, so it is set on the colour
    // DC and not on the mask's.
    SetBkColor(colourDC, green); // the background colour becomes white in the mask
    BitBlt(maskDC, 0, 0, 6, 2, colourDC, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(maskDC, 1, 1), white);
    EXPECT_EQ(GetPixel(maskDC, 4, 1), RGB(0, 0, 0));

    // Going back, the destination DC's colours are used instead. The mask stores only black and
    // white, so the original green does not return.
    SetTextColor(canvas.dc, red);
    SetBkColor(canvas.dc, blue);
    BitBlt(canvas.dc, 0, 0, 6, 2, maskDC, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.at(1, 0), blue) << "white takes the background colour";
    EXPECT_EQ(canvas.at(4, 0), red) << "black takes the text colour";
    BITMAP info{};
    ASSERT_EQ(GetObjectW(mask, sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteDC(maskDC);
    DeleteDC(colourDC);
    DeleteObject(mask);
    DeleteObject(colour);
}

TEST(Bitmaps, DibSectionBitsAreItsPixelsBottomUpOrTopDown)
{
    for (LONG height : {3L, -3L}) {
        SCOPED_TRACE(height);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 2;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr);
        ASSERT_NE(bits, nullptr);
        auto* pixels = static_cast<std::uint32_t*>(bits);
        for (int i = 0; i < 6; ++i)
            pixels[i] = 0x00FFFFFF;
        pixels[0] = 0x00FF0000; // the first row in memory, left pixel: red
        // With height 3 the rows are stored from the bottom, so the first one in memory is row 2
        // on screen; with -3 it is row 0.
        int firstRowOnScreen = height > 0 ? 2 : 0;
        Canvas canvas(2, 3);
        HDC memory = CreateCompatibleDC(canvas.dc);
        SelectObject(memory, section);
        BitBlt(canvas.dc, 0, 0, 2, 3, memory, 0, 0, SRCCOPY);
        EXPECT_EQ(canvas.at(0, firstRowOnScreen), red);
        EXPECT_EQ(canvas.count(RECT{0, 0, 2, 3}, [](COLORREF c) { return c == red; }), 1);
        SetPixel(memory, 1, 0, blue); // the top row on screen
        std::size_t topRowInMemory = height > 0 ? 2 : 0;
        // Checks the other direction: drawing shows up in the section's memory. Pixel (1, 0) is
        // element 2 * 2 + 1 = 5 when bottom-up and 1 when top-down. The top byte is masked off
        // because only the colour matters here.
        EXPECT_EQ(pixels[topRowInMemory * 2 + 1] & 0xFFFFFF, 0x0000FFu);
        DIBSECTION description{};
        EXPECT_EQ(GetObjectW(section, sizeof(description), &description), static_cast<int>(sizeof(DIBSECTION)));
        EXPECT_EQ(description.dsBm.bmBits, bits);
        EXPECT_EQ(description.dsBmih.biHeight, height);
        DeleteDC(memory);
        DeleteObject(section);
    }
}

TEST(Bitmaps, GetDibitsAndStretchDibitsRoundTripRowsInBothOrders)
{
    Canvas canvas(4, 3);
    canvas.fill(white);
    SetPixel(canvas.dc, 0, 0, red);  // top left
    SetPixel(canvas.dc, 3, 2, blue); // bottom right
    HDC memory = CreateCompatibleDC(canvas.dc);
    HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc, 4, 3);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, 4, 3, canvas.dc, 0, 0, SRCCOPY);
    // The bitmap is taken out of the memory DC before GetDIBits reads it.
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer the call only fills in the header, which the next call then uses as its
    // requested format.
    ASSERT_EQ(GetDIBits(canvas.dc, bitmap, 0, 3, nullptr, &info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(info.bmiHeader.biWidth, 4);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    std::uint32_t rows[12] = {};
    ASSERT_EQ(GetDIBits(canvas.dc, bitmap, 0, 3, rows, &info, DIB_RGB_COLORS), 3);
    // Four pixels a row: element 8 starts the third stored row, and element 3 ends the first one,
    // which is the bottom of the picture.
    EXPECT_EQ(rows[8], 0xFF0000u) << "bottom-up: the top row comes last";
    EXPECT_EQ(rows[3], 0x0000FFu);
    // Turning the height negative asks for the same rows in the opposite order; the header stays
    // that way for the StretchDIBits call below.
    info.bmiHeader.biHeight = -3;
    ASSERT_EQ(GetDIBits(canvas.dc, bitmap, 0, 3, rows, &info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(rows[0], 0xFF0000u) << "top-down: the top row comes first";
    EXPECT_EQ(rows[11], 0x0000FFu);

    Canvas copy(8, 6);
    copy.fill(RGB(0, 255, 0));
    // Doubles the 4x3 picture to 8x6. The return value counts source rows, so it is 3 and not 6.
    ASSERT_EQ(StretchDIBits(copy.dc, 0, 0, 8, 6, 0, 0, 4, 3, rows, &info, DIB_RGB_COLORS, SRCCOPY), 3);
    EXPECT_TRUE(copy.allDevicePixels(RECT{0, 0, 2, 2}, red));
    EXPECT_TRUE(copy.allDevicePixels(RECT{6, 4, 8, 6}, blue));
    // The red and blue corners are 2x2 blocks, 8 pixels together; the other 40 must be white, so
    // no green ground is left.
    EXPECT_EQ(copy.count(RECT{0, 0, 8, 6}, [](COLORREF c) { return c == white; }), 48 - 8);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

// Used to fail: a caller's BI_BITFIELDS header of 41 to 51 bytes made the parser read
// the colour masks past the bytes the header claims (a heap over-read the sanitizer
// build reports). The masks follow a 40-byte header and lie inside a larger one.
TEST(Bitmaps, StretchDibitsRefusesABitfieldsHeaderEndingInsideItsMasks)
{
    const std::uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
    const std::uint32_t pixel = 0x00336699;
    // Both outer sizes are valid and the two between them are not: 40 has its masks after the
    // header, 52 has room for them inside.
    for (std::size_t headerSize : {std::size_t{40}, std::size_t{44}, std::size_t{51}, std::size_t{52}}) {
        SCOPED_TRACE(headerSize);
        bool damaged = headerSize > 40 && headerSize < 52;
        // Exactly the bytes the header and its masks claim, on the heap.
        std::size_t claimed = headerSize == 40 ? 52 : headerSize;
        // The buffer has no spare bytes, so reading past the claimed size leaves the allocation,
        // where a sanitizer can notice it.
        auto bytes = std::make_unique<BYTE[]>(claimed);
        BITMAPINFOHEADER header{};
        header.biSize = static_cast<DWORD>(headerSize);
        header.biWidth = 1;
        header.biHeight = 1;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_BITFIELDS;
        std::memcpy(bytes.get(), &header, sizeof(header));
        // Copies as much of the masks as the claimed size holds: 12 bytes for 40 and 52, 4 bytes
        // for 44 and 11 for 51.
        std::memcpy(bytes.get() + sizeof(header), masks, claimed - sizeof(header));
        Canvas canvas(2, 2);
        canvas.fill(white);
        int copied = StretchDIBits(canvas.dc, 0, 0, 1, 1, 0, 0, 1, 1, &pixel, reinterpret_cast<BITMAPINFO*>(bytes.get()),
                                   DIB_RGB_COLORS, SRCCOPY);
        // A refused header must also draw nothing, so the canvas is checked as well as the
        // returned row count.
        EXPECT_EQ(copied, damaged ? 0 : 1);
        EXPECT_EQ(canvas.at(0, 0), damaged ? white : RGB(0x33, 0x66, 0x99));
    }
}

TEST(Handles, StaleAndForgedHandlesFailEverywhere)
{
    HBRUSH brush = CreateSolidBrush(red);
    ASSERT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectW(brush, sizeof(LOGBRUSH), nullptr), 0);
    EXPECT_EQ(GetObjectType(brush), 0u);
    HBRUSH reused = CreateSolidBrush(blue);
    // The stale handle must differ from the new one, or the calls below would reach the blue
    // brush.
    EXPECT_NE(reused, brush) << "a freed slot gets a new generation";
    Canvas canvas(4, 4);
    RECT all{0, 0, 4, 4};
    EXPECT_FALSE(FillRect(canvas.dc, &all, brush));
    EXPECT_EQ(SelectObject(canvas.dc, brush), nullptr);
    // A made-up number is refused in the same way as a handle that was once valid.
    EXPECT_EQ(SelectObject(canvas.dc, reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(0x12345678))), nullptr);
    DeleteObject(reused);

    HDC memory = CreateCompatibleDC(nullptr);
    // The two kinds of DC are closed by different calls and each refuses the other's; the canvas
    // closes its own in its destructor.
    EXPECT_FALSE(platform::gdi::destroySurfaceDC(memory)) << "not a window DC";
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
    EXPECT_EQ(SetTextColor(memory, red), CLR_INVALID);
    EXPECT_FALSE(LineTo(memory, 1, 1));
    EXPECT_FALSE(DeleteDC(canvas.dc)) << "window DCs are released, not deleted";
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(brush))) << "a brush is not a DC";
}

TEST(Handles, CallsFromAnotherThreadFail)
{
    HBRUSH brush = CreateSolidBrush(red);
    // Both results start with values the checks would reject, so the thread must really overwrite
    // them.
    HBRUSH fromThread = brush;
    BOOL deleted = TRUE;
    std::thread other([&] {
        deleted = DeleteObject(brush);
        fromThread = CreateSolidBrush(blue);
    });
    // Waits before reading, since the thread writes to these locals.
    other.join();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(fromThread, nullptr);
    // The thread that created the brush can still delete it, so the refused call left it intact.
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(SystemValues, MetricsAndWorkAreaOfTheDefaultDesktop)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    // An unknown metric gives 0 instead of an error.
    EXPECT_EQ(GetSystemMetrics(-5), 0);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, (RECT{0, 0, 1280, 984}));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), RGB(240, 240, 240));
    // Index 25 names no system colour, so there is no brush for it, matching the refused fill in
    // the brush test.
    EXPECT_EQ(GetSysColorBrush(25), nullptr);
    EXPECT_FALSE(SystemParametersInfoW(0x1234, 0, &work, 0));
}

} // namespace
