// Painting: WM_PAINT synthesis from update regions, parents before children, the
// cost of invalidating one small child, erasing with the class brush, clipping by
// WS_CLIPCHILDREN, synchronous updates, and the backing image a PNG is made of.
#include "core_support.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>

namespace coretest {
namespace {

using Painting = CoreTest;

// Paints its whole client area in one colour (through BeginPaint) when asked.
Handler fillWith(COLORREF colour)
{
    // The colour is captured by value because the handler outlives this call. Messages other than
    // WM_PAINT return nullopt and keep their default handling.
    return [colour](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        // The dc is clipped to the update region, so filling the whole client area below changes
        // only the pixels that were invalid.
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    };
}

// Regression (found by fuzz_windows, as a list view paint that took seconds): a child
// a million pixels tall inside a 300-pixel window got the whole of its update region as
// rcPaint, and painted every row of it. rcPaint now bounds only what shows.
TEST_F(Painting, ChildFarTallerThanItsParentWasAskedToPaintItAll)
{
    HWND top = createTop(u"top", RECT{0, 0, 400, 300});
    // The child is 100 wide and 1 << 20, or 1048576, pixels tall. It starts 20 below the top of
    // its parent.
    HWND tall = createChild(top, u"tall", 1, RECT{10, 20, 110, 20 + (1 << 20)});
    std::optional<PAINTSTRUCT> seen;
    recorder.setHandler("tall", [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        // Copied while the paint is in progress, so that the values can be checked after the pump.
        seen = paint;
        EndPaint(window, &paint);
        return 0;
    });
    InvalidateRect(tall, nullptr, FALSE);
    host.runUntilIdle();
    ASSERT_TRUE(seen.has_value());
    RECT parent{};
    GetClientRect(top, &parent);
    EXPECT_EQ(seen->rcPaint.top, 0);
    EXPECT_EQ(seen->rcPaint.right, 100);
    // The child begins at y 20, so the visible part ends 20 short of the parent's client height. A
    // client 300 high would give 280.
    EXPECT_EQ(seen->rcPaint.bottom, parent.bottom - 20);
}

TEST_F(Painting, ShowingPaintsEveryWindowOnceParentsFirst)
{
    // The style has no WS_VISIBLE. The children are created visible, but they must not paint
    // before their top-level window is shown.
    HWND top = createTop(u"top", RECT{0, 0, 300, 200}, WS_OVERLAPPEDWINDOW);
    HWND child = createChild(top, u"child", 1, RECT{10, 10, 110, 110});
    createChild(child, u"grandchild", 2, RECT{5, 5, 25, 25});
    // Created without WS_VISIBLE, so showing the parent must not bring it into the trace.
    createChild(top, u"hidden", 3, RECT{150, 10, 200, 60}, WS_CHILD);
    recorder.clear();
    host.runUntilIdle();
    EXPECT_TRUE(recorder.trace({WM_PAINT}).empty()) << "nothing shown yet";
    ShowWindow(top, SW_SHOW);
    host.runUntilIdle();
    EXPECT_EQ(recorder.trace({WM_PAINT}),
              (std::vector<std::string>{"top:WM_PAINT", "child:WM_PAINT", "grandchild:WM_PAINT"}));
    recorder.clear();
    host.runUntilIdle();
    EXPECT_TRUE(recorder.trace({WM_PAINT}).empty()) << "validated by BeginPaint";
    EXPECT_GT(host.record(top)->presents, 0);
}

TEST_F(Painting, InvalidatingOneSmallChildRepaintsThatChildAlone)
{
    HWND top = createTop(u"top", RECT{0, 0, 1000, 700}, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN);
    std::vector<HWND> children;
    // Five columns and four rows, spaced 200 by 170 with each child 190 by 160. Child 7, for
    // example, is in column 2 of row 1 and covers 400, 170 to 590, 330.
    for (int i = 0; i < 20; ++i)
        children.push_back(createChild(top, u"child", i, RECT{(i % 5) * 200, (i / 5) * 170, (i % 5) * 200 + 190,
                                                               (i / 5) * 170 + 160}));
    // It lies on top of child 0, which covers 0, 0 to 190, 160. Repainting it must not draw that
    // sibling in either.
    createChild(top, u"small", 99, RECT{5, 5, 15, 15});
    host.runUntilIdle();
    recorder.setHandler("small", fillWith(RGB(255, 0, 0)));
    recorder.clear();
    int presentsBefore = host.record(top)->presents;
    InvalidateRect(GetDlgItem(top, 99), nullptr, TRUE);
    host.runUntilIdle();
    // WM_ERASEBKGND comes second because BeginPaint sends it while WM_PAINT is being handled.
    EXPECT_EQ(recorder.trace({WM_PAINT, WM_ERASEBKGND, WM_NCPAINT}),
              (std::vector<std::string>{"small:WM_PAINT", "small:WM_ERASEBKGND"}));
    EXPECT_EQ(host.record(top)->presents, presentsBefore + 1);
    // The rectangle is in the coordinates of the top-level window, so it runs from 5 to 15 and not
    // from 0 to 10.
    RECT presented = host.record(top)->lastPresented;
    EXPECT_EQ(presented.left, 5);
    EXPECT_EQ(presented.right, 15) << "only the small child's pixels are presented";
    EXPECT_EQ(host.pixel(GetDlgItem(top, 99), POINT{3, 3}), RGB(255, 0, 0));
}

TEST_F(Painting, UpdateRegionsUniteAndValidateSubtracts)
{
    HWND top = createTop(u"top", RECT{0, 0, 300, 200});
    host.runUntilIdle();
    RECT a{10, 10, 20, 20};
    RECT b{50, 40, 60, 70};
    InvalidateRect(top, &a, FALSE);
    InvalidateRect(top, &b, FALSE);
    RECT bounds;
    // The two areas do not touch, but the call reports their bounding box: 10, 10 to 60, 70.
    // Passing FALSE asks for no erase.
    EXPECT_TRUE(GetUpdateRect(top, &bounds, FALSE));
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 10);
    EXPECT_EQ(bounds.right, 60);
    EXPECT_EQ(bounds.bottom, 70);
    // Taking the first area out leaves only the second, so the left edge of the bounds moves from
    // 10 to 50.
    ValidateRect(top, &a);
    GetUpdateRect(top, &bounds, FALSE);
    EXPECT_EQ(bounds.left, 50);
    std::optional<PAINTSTRUCT> seen;
    recorder.setHandler("top", [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        seen = paint;
        EndPaint(window, &paint);
        return 0;
    });
    recorder.clear();
    host.runUntilIdle();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->rcPaint.left, 50);
    EXPECT_EQ(seen->rcPaint.bottom, 70);
    // Both invalidations passed FALSE for erase. Had either passed TRUE, WM_ERASEBKGND would have
    // been sent as well.
    EXPECT_FALSE(seen->fErase) << "no erase was asked for";
    EXPECT_EQ(recorder.count("top", WM_ERASEBKGND), 0);
    ValidateRect(top, nullptr);
    EXPECT_FALSE(GetUpdateRect(top, &bounds, FALSE));
}

TEST_F(Painting, EraseUsesTheClassBrushAndReportsWhenNobodyErased)
{
    HWND top = createTop(u"top", RECT{0, 0, 200, 100});
    host.runUntilIdle();
    EXPECT_EQ(host.pixel(top, POINT{50, 50}), GetSysColor(COLOR_WINDOW)) << "class brush COLOR_WINDOW + 1";
    std::optional<BOOL> fErase;
    recorder.setHandler("top", [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Returning 0 says the background was not erased. BeginPaint then leaves fErase set, which
        // tells the painter to do it.
        if (message == WM_ERASEBKGND)
            return 0; // declines
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        fErase = paint.fErase;
        EndPaint(window, &paint);
        return 0;
    });
    InvalidateRect(top, nullptr, TRUE);
    host.runUntilIdle();
    ASSERT_TRUE(fErase.has_value());
    EXPECT_TRUE(*fErase);
}

TEST_F(Painting, ClipChildrenKeepsTheParentOffItsChildren)
{
    struct Case {
        DWORD parentStyle;
        COLORREF expectedInChild;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, RGB(0, 0, 255)},
        // Without the style the parent paints first and the child over it afterwards.
        {WS_OVERLAPPEDWINDOW | WS_VISIBLE, RGB(0, 0, 255)},
    };
    // Both cases end with the same pixels and differ in how: with the style the child is left
    // alone, without it the child has to paint again over its parent.
    for (const Case& c : cases) {
        recorder.setHandler("parent", fillWith(RGB(0, 255, 0)));
        recorder.setHandler("child", fillWith(RGB(0, 0, 255)));
        HWND parent = createTop(u"parent", RECT{0, 0, 200, 200}, c.parentStyle);
        HWND child = createChild(parent, u"child", 1, RECT{50, 50, 100, 100});
        host.runUntilIdle();
        EXPECT_EQ(host.pixel(child, POINT{10, 10}), c.expectedInChild);
        EXPECT_EQ(host.pixel(parent, POINT{10, 10}), RGB(0, 255, 0));
        // Now repaint the parent alone: with WS_CLIPCHILDREN the child keeps its pixels.
        recorder.clear();
        InvalidateRect(parent, nullptr, FALSE);
        host.runUntilIdle();
        bool childRepainted = recorder.count("child", WM_PAINT) > 0;
        // Invalidating the parent reaches the child only when WS_CLIPCHILDREN is absent, since
        // only then does the parent's fill cover it.
        EXPECT_EQ(childRepainted, !(c.parentStyle & WS_CLIPCHILDREN));
        EXPECT_EQ(host.pixel(child, POINT{10, 10}), RGB(0, 0, 255));
        keepPictureOnFailure(parent, "clip-children");
        // The next case uses the same titles, and handlers and counts go by title, so this pair
        // must be gone first.
        DestroyWindow(parent);
    }
}

// Regression (a table page's column header went blank when the tab control around the
// page repainted): a parent without WS_CLIPCHILDREN paints over its grandchildren too, but
// invalidating it stopped at a child with WS_CLIPCHILDREN, so the grandchild under the
// parent's paint was never painted again.
TEST_F(Painting, GrandchildUnderAChildThatClipsItsChildrenWasLeftOverpainted)
{
    recorder.setHandler("parent", fillWith(RGB(0, 255, 0)));
    recorder.setHandler("child", fillWith(RGB(255, 0, 0)));
    recorder.setHandler("grandchild", fillWith(RGB(0, 0, 255)));
    HWND parent = createTop(u"parent", RECT{0, 0, 200, 200});
    HWND child = createChild(parent, u"child", 1, RECT{20, 20, 180, 180}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND grandchild = createChild(child, u"grandchild", 2, RECT{10, 10, 60, 60});
    host.runUntilIdle();
    ASSERT_EQ(host.pixel(grandchild, POINT{5, 5}), RGB(0, 0, 255));
    // In parent coordinates the grandchild starts at 20 + 10 = 30. The area from 25 to 60 covers
    // only its upper left part, including the pixel tested at 5, 5, which is 35, 35 in the parent.
    RECT overGrandchild{25, 25, 60, 60};
    // The null pass invalidates the whole parent, the second only the part over the grandchild.
    // The repaint has to go down through the child in both.
    for (const RECT* area : std::initializer_list<const RECT*>{nullptr, &overGrandchild}) {
        InvalidateRect(parent, area, TRUE);
        host.runUntilIdle();
        EXPECT_EQ(host.pixel(grandchild, POINT{5, 5}), RGB(0, 0, 255));
        EXPECT_EQ(host.pixel(child, POINT{100, 100}), RGB(255, 0, 0));
    }
    keepPictureOnFailure(parent, "grandchild-overpainted");
}

TEST_F(Painting, UpdateWindowPaintsNowAndRedrawWindowFlags)
{
    HWND top = createTop(u"top", RECT{0, 0, 200, 100});
    HWND child = createChild(top, u"child", 1, RECT{0, 0, 50, 50}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    host.runUntilIdle();
    recorder.clear();
    InvalidateRect(top, nullptr, TRUE);
    // No pump runs between the invalidation and the count, so the paint can only have come from
    // this call.
    UpdateWindow(top);
    EXPECT_EQ(recorder.count("top", WM_PAINT), 1) << "sent, not queued";
    recorder.clear();
    // RDW_UPDATENOW paints before the call returns. The frame and erase messages follow WM_PAINT
    // in the trace because they are sent while it is being handled.
    RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(recorder.trace({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}),
              (std::vector<std::string>{"child:WM_PAINT", "child:WM_NCPAINT", "child:WM_ERASEBKGND"}));
    recorder.clear();
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // RDW_NOCHILDREN limits the validation to top itself, so the child keeps the update region it
    // got from the line before and paints alone.
    RedrawWindow(top, nullptr, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
    host.runUntilIdle();
    EXPECT_EQ(recorder.trace({WM_PAINT}), (std::vector<std::string>{"child:WM_PAINT"}));
}

TEST_F(Painting, HiddenWindowsAreNotPainted)
{
    HWND top = createTop(u"top", RECT{0, 0, 200, 100});
    HWND child = createChild(top, u"child", 1, RECT{0, 0, 50, 50});
    host.runUntilIdle();
    ShowWindow(child, SW_HIDE);
    // Hiding the child uncovers part of the parent. That repaint is pumped here, before the
    // recorder is cleared, so it cannot count against the checks below.
    host.runUntilIdle();
    recorder.clear();
    InvalidateRect(child, nullptr, TRUE);
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("child", WM_PAINT), 0);
    EXPECT_EQ(recorder.count("top", WM_PAINT), 0);
    // The earlier invalidation had no effect while the child was hidden; showing it is what makes
    // the one paint.
    ShowWindow(child, SW_SHOW);
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("child", WM_PAINT), 1);
}

TEST_F(Painting, GetDcDrawsOntoTheBackingImageAndThePngHasIt)
{
    HWND top = createTop(u"top", RECT{0, 0, 120, 80});
    // The child is 40 by 40 outside, and the client edge takes 2 pixels on each side. Its client
    // area is 36 by 36, so 35 is the last pixel inside and 36 is on the edge.
    HWND child = createChild(top, u"child", 1, RECT{20, 20, 60, 60}, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE);
    host.runUntilIdle();
    HDC dc = GetDC(child);
    ASSERT_NE(dc, nullptr);
    // Larger than the client area on purpose, so that the clipping of the dc decides where the
    // fill ends.
    RECT area{0, 0, 100, 100};
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    EXPECT_EQ(ReleaseDC(child, dc), 1);
    EXPECT_EQ(ReleaseDC(child, dc), 0) << "released once";
    EXPECT_EQ(host.pixel(child, POINT{0, 0}), RGB(10, 20, 30));
    EXPECT_EQ(host.pixel(child, POINT{35, 35}), RGB(10, 20, 30));
    EXPECT_NE(host.pixel(child, POINT{36, 36}), RGB(10, 20, 30)) << "clipped to the client area";
    EXPECT_NE(host.pixel(top, POINT{10, 10}), RGB(10, 20, 30));

    std::filesystem::path path = std::filesystem::temp_directory_path() / "quorbelix-core-test.png";
    ASSERT_TRUE(host.savePng(top, path.string()));
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.string().c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 120);
    EXPECT_EQ(cairo_image_surface_get_height(read), 80);
    const unsigned char* data = cairo_image_surface_get_data(read);
    // Reads the pixel at 30, 30 of the top-level image, at 4 bytes a pixel and one stride a row.
    // The child's client area starts at 22, 22, so the point lies inside the fill.
    std::uint32_t pixel =
        *reinterpret_cast<const std::uint32_t*>(data + 30 * cairo_image_surface_get_stride(read) + 30 * 4);
    // The mask drops the top byte, which holds no colour. RGB(10, 20, 30) is 0A, 14, 1E in
    // hexadecimal, with red highest in cairo's pixel.
    EXPECT_EQ(pixel & 0xFFFFFF, 0x0A141Eu) << "the PNG holds the drawing";
    cairo_surface_destroy(read);
    std::filesystem::remove(path);
    EXPECT_FALSE(host.savePng(child, path.string())) << "only top-level windows have images";
}

TEST_F(Painting, MovingAChildRepaintsWhatItUncoveredAndItself)
{
    HWND top = createTop(u"top", RECT{0, 0, 300, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND mover = createChild(top, u"mover", 1, RECT{10, 10, 60, 60});
    HWND bystander = createChild(top, u"bystander", 2, RECT{200, 100, 250, 150});
    host.runUntilIdle();
    // Set after the first paint, so red can appear only through the repaint that the move causes.
    recorder.setHandler("mover", fillWith(RGB(200, 0, 0)));
    recorder.clear();
    // The child goes from x 10 to 60 over to x 100 to 150, so the old and new places do not
    // overlap. The bystander at 200, 100 touches neither.
    MoveWindow(mover, 100, 10, 50, 50, TRUE);
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("mover", WM_PAINT), 1);
    EXPECT_EQ(recorder.count("top", WM_PAINT), 1);
    EXPECT_EQ(recorder.count("bystander", WM_PAINT), 0);
    EXPECT_EQ(host.pixel(top, POINT{20, 20}), GetSysColor(COLOR_WINDOW)) << "old place erased";
    // Read through the parent's coordinates: 120, 20 lies inside the mover's new place, so the red
    // there is the child's.
    EXPECT_EQ(host.pixel(top, POINT{120, 20}), RGB(200, 0, 0));
    (void)bystander;
}

} // namespace
} // namespace coretest
