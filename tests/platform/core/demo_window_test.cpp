// A small program built only on the platform layer: a top-level window with a
// text label, a picture drawn through a masked image list, and a scrolling list
// (WS_VSCROLL, client edge) that scrolls by its arrows and the wheel, selects rows
// with the mouse and the keyboard. Driven by injected input; its PNG is checked at
// a few computed places.
#include "core_support.h"

#include <cairo.h>

#include "commctrl.h"
#include "windowsx.h"

#include <cstdlib>
#include <filesystem>

namespace coretest {
namespace {

// Builds a small application from four window classes, feeds it input through the headless host
// and checks both its state and its pixels. The window procedures and the test share the global
// demo, which holds the top row, the selected row and the images. Input reaches listProcedure,
// which updates demo and invalidates the list; the next paint then draws from demo alone. SetUp
// therefore resets demo and makes the images before it creates a window. The test ends by closing
// the frame, which also ends its message loop.
constexpr int rowHeight = 20;
// The row text has room for two digits, so rows 0 to 99 are the most it can show.
constexpr int rowCount = 100;
// The PNG check repeats this colour as 0x0078D7, with red in the high byte, so the two must change
// together.
constexpr COLORREF selectedColour = RGB(0, 120, 215);
// makeImages writes the same colour as 0x00DC1E1E: 220, 30 and 30 in hexadecimal.
constexpr COLORREF pictureColour = RGB(220, 30, 30);

struct DemoState {
    int firstRow = 0;
    // -1 means no row is selected. The first Down key then moves to row 0.
    int selected = -1;
    HIMAGELIST images = nullptr;
} demo;

// Counts whole rows only: a client height of 200 gives 10, and so would 210.
int visibleRows(HWND list)
{
    RECT client;
    GetClientRect(list, &client);
    return client.bottom / rowHeight;
}

void scrollTo(HWND list, int row)
{
    // The highest row that may stand at the top. With 10 rows visible it is 90, so that rows 90 to
    // 99 fill the window.
    int last = rowCount - visibleRows(list);
    row = row < 0 ? 0 : (row > last ? last : row);
    // Scrolling against either end changes nothing, so the repaint is skipped.
    if (row == demo.firstRow)
        return;
    demo.firstRow = row;
    // Setting the position does not send WM_VSCROLL, so this does not come back into scrollTo.
    SetScrollPos(list, SB_VERT, row, TRUE);
    InvalidateRect(list, nullptr, TRUE);
}

LRESULT CALLBACK listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The range is inclusive, hence rowCount - 1. The page is still 0 here and is filled in by
        // WM_SIZE.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, rowCount - 1, 0, 0, 0};
        SetScrollInfo(list, SB_VERT, &info, TRUE);
        return 0;
    }
    case WM_SIZE: {
        // Only SIF_PAGE is set, so the zeros given for range and position are ignored. A height of
        // 200 makes a page of 10, and the bar's highest position becomes 99 - 10 + 1 = 90, the
        // same limit that scrollTo uses.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, static_cast<UINT>(HIWORD(lParam) / rowHeight), 0, 0};
        SetScrollInfo(list, SB_VERT, &info, TRUE);
        return 0;
    }
    case WM_VSCROLL:
        switch (LOWORD(wParam)) {
        case SB_LINEDOWN: scrollTo(list, demo.firstRow + 1); break;
        case SB_LINEUP: scrollTo(list, demo.firstRow - 1); break;
        case SB_PAGEDOWN: scrollTo(list, demo.firstRow + visibleRows(list)); break;
        case SB_PAGEUP: scrollTo(list, demo.firstRow - visibleRows(list)); break;
        // The thumb position arrives in 16 bits, which is ample for 100 rows.
        case SB_THUMBTRACK: scrollTo(list, static_cast<SHORT>(HIWORD(wParam))); break;
        default: break;
        }
        return 0;
    case WM_MOUSEWHEEL:
        // Turning the wheel towards the user gives a negative delta: -120 makes -360 / 120 = -3,
        // so the list moves down three rows. Multiplying first lets a delta of 40 still count as
        // one row; smaller ones round to none.
        scrollTo(list, demo.firstRow - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return 0;
    case WM_LBUTTONDOWN:
        // Wheel and key messages go to the focus window, so without this the list would not get
        // them after a click.
        SetFocus(list);
        // With row 3 at the top, a click at y 45 gives 3 + 45 / 20 = 5.
        demo.selected = demo.firstRow + GET_Y_LPARAM(lParam) / rowHeight;
        // No erase is needed, because painting fills the rows across the full width and down to
        // the bottom edge.
        InvalidateRect(list, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DOWN && demo.selected + 1 < rowCount) {
            ++demo.selected;
            // Scrolls just far enough to make the selected row the last whole one. With row 6 at
            // the top and 10 visible, selecting row 16 moves the top to 7.
            if (demo.selected >= demo.firstRow + visibleRows(list))
                scrollTo(list, demo.selected - visibleRows(list) + 1);
            InvalidateRect(list, nullptr, FALSE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also validates the window. Without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(list, &paint);
        RECT client;
        GetClientRect(list, &client);
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        // Continues while a row's top edge is inside the window, so a row cut off at the bottom is
        // drawn too, although visibleRows does not count it.
        for (int i = 0; i * rowHeight < client.bottom; ++i) {
            int row = demo.firstRow + i;
            RECT line{0, i * rowHeight, client.right, (i + 1) * rowHeight};
            bool selected = row == demo.selected;
            // Each row creates its own brush and deletes it after the fill, so repeated painting
            // does not pile up GDI objects.
            HBRUSH brush = CreateSolidBrush(selected ? selectedColour : (row % 2 ? RGB(245, 245, 245) : RGB(255, 255, 255)));
            FillRect(dc, &line, brush);
            DeleteObject(brush);
            SetTextColor(dc, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
            // Builds the two digits separately: row 7 reads "Row 07" and row 42 reads "Row 42".
            std::u16string text = u"Row " + std::u16string(1, static_cast<char16_t>(u'0' + row / 10)) +
                                  std::u16string(1, static_cast<char16_t>(u'0' + row % 10));
            RECT textRect = line;
            textRect.left += 4;
            DrawTextW(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        }
        // The device context gets its own font back before EndPaint releases it.
        SelectObject(dc, oldFont);
        EndPaint(list, &paint);
        return 0;
    }
    default: return DefWindowProcW(list, message, wParam, lParam);
    }
}

LRESULT CALLBACK labelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(label, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(label, &paint);
    RECT client;
    GetClientRect(label, &client);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    char16_t text[64];
    // Takes at most 63 characters and the terminator; a longer title is cut.
    GetWindowTextW(label, text, 64);
    DrawTextW(dc, text, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SelectObject(dc, oldFont);
    EndPaint(label, &paint);
    return 0;
}

LRESULT CALLBACK pictureProcedure(HWND picture, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(picture, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(picture, &paint);
    // Offset by 4, the 16-pixel image sits in the middle of the 24-pixel window. Its red square,
    // pixels 4 to 11, lands on 8 to 15, so the test finds red at 12, 12 and the background at 5,
    // 5.
    ImageList_Draw(demo.images, 0, dc, 4, 4, ILD_TRANSPARENT);
    EndPaint(picture, &paint);
    return 0;
}

LRESULT CALLBACK frameProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        // The 1 becomes the wParam of WM_QUIT, which the test reads after its loop.
        PostQuitMessage(1);
        return 0;
    }
    return DefWindowProcW(frame, message, wParam, lParam);
}

// A 16x16 picture: a red square on a magenta ground that the mask removes.
HIMAGELIST makeImages()
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    // A negative height stores the top row first, so y counts downwards in the loop below.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The bitmap owns this memory, so the pixels must be written before DeleteObject.
    auto pixels = static_cast<std::uint32_t*>(bits);
    // At 32 bits a row needs no padding, which makes y * 16 + x the right index. The values have
    // red in the high byte, unlike COLORREF.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = (x >= 4 && x < 12 && y >= 4 && y < 12) ? 0x00DC1E1E : 0x00FF00FF;
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    // Pixels of exactly this magenta become transparent. The list keeps its own copy of the image,
    // so the bitmap can be deleted afterwards.
    ImageList_AddMasked(list, bitmap, RGB(255, 0, 255));
    DeleteObject(bitmap);
    return list;
}

void registerDemoClasses()
{
    struct {
        const char16_t* name;
        WNDPROC procedure;
        // A system colour index plus one, the form in which a window class accepts a colour in
        // place of a brush handle.
        int brush;
    } classes[] = {{u"DemoFrame", frameProcedure, COLOR_BTNFACE + 1},
                   {u"DemoList", listProcedure, COLOR_WINDOW + 1},
                   {u"DemoLabel", labelProcedure, COLOR_BTNFACE + 1},
                   {u"DemoPicture", pictureProcedure, COLOR_BTNFACE + 1}};
    for (const auto& c : classes) {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        info.lpfnWndProc = c.procedure;
        info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(c.brush));
        info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        info.lpszClassName = c.name;
        WNDCLASSEXW existing{};
        // The classes can still be there from an earlier run in the same process, and a duplicate
        // registration would fail.
        if (!GetClassInfoExW(GetModuleHandleW(nullptr), c.name, &existing))
            RegisterClassExW(&info);
    }
}

class DemoWindow : public CoreTest {
protected:
    void SetUp() override
    {
        demo = DemoState{};
        demo.images = makeImages();
        registerDemoClasses();
        // Created hidden and shown once the children exist, so that the first paint covers the
        // complete window.
        frame = CreateWindowExW(0, u"DemoFrame", u"Demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 100, 100, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
        DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        label = CreateWindowExW(0, u"DemoLabel", u"Hello, tables", child, 10, 10, 200, 24, frame, nullptr, nullptr,
                                nullptr);
        picture = CreateWindowExW(0, u"DemoPicture", u"", child, 220, 10, 24, 24, frame, nullptr, nullptr, nullptr);
        // The size is chosen for a client area of 200 by 200, after two pixels of edge on each
        // side and a 17-pixel scroll bar: exactly ten rows.
        list = CreateWindowExW(WS_EX_CLIENTEDGE, u"DemoList", u"", child | WS_VSCROLL, 10, 44, 221, 204, frame,
                               nullptr, nullptr, nullptr);
        ShowWindow(frame, SW_SHOW);
    }
    void TearDown() override
    {
        keepPictureOnFailure(frame, "demo-window");
        // The test closes the frame itself when it runs to its end; after an early failure the
        // frame is still open. The images go last because pictureProcedure draws from them.
        if (IsWindow(frame))
            DestroyWindow(frame);
        ImageList_Destroy(demo.images);
    }
    // Dark pixels of a rectangle of a window's client area: text leaves some.
    int darkPixels(HWND window, RECT area)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                COLORREF c = host.pixel(window, POINT{x, y});
                // All three channels must be low, so black text counts but the blue selection and
                // the red square do not.
                if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100)
                    ++count;
            }
        return count;
    }

    HWND frame = nullptr;
    HWND label = nullptr;
    HWND picture = nullptr;
    HWND list = nullptr;
};

TEST_F(DemoWindow, PaintsTextPictureAndRowsAndScrollsSelectsByInput)
{
    host.runUntilIdle();
    RECT listClient;
    GetClientRect(list, &listClient);
    ASSERT_EQ(listClient.right, 221 - 4 - 17);
    ASSERT_EQ(listClient.bottom, 200);

    EXPECT_GT(darkPixels(label, RECT{0, 0, 100, 24}), 20) << "the label's text";
    EXPECT_EQ(host.pixel(picture, POINT{12, 12}), pictureColour) << "the picture";
    EXPECT_EQ(host.pixel(picture, POINT{5, 5}), GetSysColor(COLOR_BTNFACE)) << "its masked ground";
    EXPECT_GT(darkPixels(list, RECT{0, 0, 60, rowHeight}), 10) << "the first row's text";
    EXPECT_EQ(host.pixel(list, POINT{150, rowHeight + 5}), RGB(245, 245, 245)) << "odd rows tinted";

    // Three clicks on the down arrow, one wheel notch (three rows), then pick a row.
    POINT downArrow{listClient.right + 8, listClient.bottom - 8};
    // The arrow's point lies 8 pixels right of the client area, inside the scroll bar. Each click
    // moves the list by one row.
    for (int i = 0; i < 3; ++i) {
        host.click(list, downArrow);
        host.advanceClock(600); // apart: no double clicks, no repeats
        host.runUntilIdle();
    }
    EXPECT_EQ(demo.firstRow, 3);
    host.wheel(list, POINT{50, 50}, -WHEEL_DELTA);
    host.runUntilIdle();
    EXPECT_EQ(demo.firstRow, 3) << "the wheel goes to the focus window, which is the frame";
    // y is 45, the third visible row, so row 3 + 2 = 5 is selected. The click also moves the focus
    // to the list, and the next wheel notch therefore scrolls it from 3 to 6.
    host.click(list, POINT{50, 2 * rowHeight + 5});
    host.runUntilIdle();
    EXPECT_EQ(demo.selected, 5);
    host.wheel(list, POINT{50, 50}, -WHEEL_DELTA);
    host.runUntilIdle();
    EXPECT_EQ(demo.firstRow, 6);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 6);
    // Ten steps lead from row 5 to row 15. Rows 6 to 15 are in view, so the list does not have to
    // scroll.
    for (int i = 0; i < 10; ++i)
        host.pressKey(VK_DOWN);
    host.runUntilIdle();
    EXPECT_EQ(demo.selected, 15);
    EXPECT_EQ(demo.firstRow, 6) << "row 15 is the last visible one";

    int selectedLine = demo.selected - demo.firstRow;
    EXPECT_EQ(host.pixel(list, POINT{150, selectedLine * rowHeight + 10}), selectedColour);
    EXPECT_NE(host.pixel(list, POINT{150, (selectedLine - 1) * rowHeight + 10}), selectedColour);

    const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
    std::filesystem::path directory = folder != nullptr ? folder : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(directory);
    std::filesystem::path png = directory / "demo-window.png";
    ASSERT_TRUE(host.savePng(frame, png.string()));
    cairo_surface_t* read = cairo_image_surface_create_from_png(png.string().c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    POINT inFrame{0, selectedLine * rowHeight + 10};
    MapWindowPoints(list, frame, &inFrame, 1);
    RECT frameRect;
    GetWindowRect(frame, &frameRect);
    POINT frameClient{0, 0};
    ClientToScreen(frame, &frameClient);
    int x = inFrame.x + 150 + (frameClient.x - frameRect.left);
    int y = inFrame.y + (frameClient.y - frameRect.top);
    const unsigned char* data = cairo_image_surface_get_data(read);
    // The stride is in bytes and may exceed the width times 4, so rows are stepped with it. The
    // mask in the check below drops the top byte, which is not colour.
    std::uint32_t pixel = *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(read) + x * 4);
    EXPECT_EQ(pixel & 0xFFFFFF, 0x0078D7u) << "the PNG shows the selected row";
    // Released only after the pixel has been read, since data points into the surface.
    cairo_surface_destroy(read);

    // Closing ends the program's loop with the frame's exit code.
    PostMessageW(frame, WM_CLOSE, 0, 0);
    MSG message;
    // WM_CLOSE makes DefWindowProcW destroy the frame, whose WM_DESTROY posts the quit message.
    // GetMessageW then returns 0 and the loop ends with the exit code in message.wParam.
    while (GetMessageW(&message, nullptr, 0, 0))
        DispatchMessageW(&message);
    EXPECT_EQ(message.wParam, 1u);
    // Child windows are destroyed together with their parent.
    EXPECT_FALSE(IsWindow(list));
}

} // namespace
} // namespace coretest
