// The control authors' kit: fills and frames land exactly on their rectangles and
// leave the DC's brush colour alone; DcState and FontSelection put back what they
// changed; paintOrPrint hands WM_PAINT the update area and WM_PRINTCLIENT the caller's
// DC; saturating sums hold to int's range; fitBarToParent places a bar as its CCS_*
// styles say; registerControlClass registers once.
#include "controls/control_kit.h"
#include "memory_dc.h"
#include "test_parent.h"

#include <climits>

namespace {

using namespace platform::controls;

// Checks the helpers that the controls are built on by their visible effects: pixels counted in a
// memory DC, objects selected in a DC, window rectangles and registered class data. Tests that
// draw or make windows start with their own headless host, declared first so that it outlives the
// DCs and parents declared after it. Window classes registered by a test are unregistered at its
// end, after their windows are destroyed. Painting inside a window procedure is observed through
// the shared paintRecord, which the test resets before it counts.
constexpr COLORREF red = RGB(200, 0, 0);

TEST(ControlKit, FillSolidFillsExactlyItsRectangleAndKeepsTheBrushColour)
{
    platform::headless::HeadlessHost host;
    MemoryDC memory(40, 30);
    SetDCBrushColor(memory.dc, RGB(1, 2, 3));
    fillSolid(memory.dc, RECT{5, 6, 15, 10}, red);
    // The rectangle is 10 wide and 4 high, so 40 pixels inside are red and none outside; right and
    // bottom are exclusive.
    EXPECT_EQ(memory.countInsideOutside(RECT{5, 6, 15, 10}, red), std::make_pair(40, 0));
    EXPECT_EQ(GetDCBrushColor(memory.dc), RGB(1, 2, 3));
    // Empty and inverted rectangles paint nothing.
    fillSolid(memory.dc, RECT{20, 20, 20, 25}, RGB(0, 200, 0));
    // Here right is 25 against left 30 and bottom 20 against top 25. A fill that swapped the edges
    // would paint 25 pixels.
    fillSolid(memory.dc, RECT{30, 25, 25, 20}, RGB(0, 200, 0));
    // With an empty rectangle nothing counts as inside, so the second number covers the whole
    // bitmap and would show a stray green pixel anywhere.
    EXPECT_EQ(memory.countInsideOutside(RECT{0, 0, 0, 0}, RGB(0, 200, 0)), std::make_pair(0, 0));
}

TEST(ControlKit, FrameSolidDrawsOnePixelJustInsideTheRectangle)
{
    platform::headless::HeadlessHost host;
    MemoryDC memory(40, 30);
    frameSolid(memory.dc, RECT{2, 3, 12, 8}, red);
    // A 10 by 5 outline: 2 * 10 + 2 * 3 pixels, none inside the inner 8 by 3.
    EXPECT_EQ(memory.countInsideOutside(RECT{2, 3, 12, 8}, red), std::make_pair(26, 0));
    // The outline occupies x 2 to 11 and y 3 to 7, so the area one pixel further in must hold no
    // red.
    EXPECT_EQ(memory.countInsideOutside(RECT{3, 4, 11, 7}, red).first, 0);
}

TEST(ControlKit, DcStateAndFontSelectionPutBackWhatTheyChanged)
{
    platform::headless::HeadlessHost host;
    MemoryDC memory(40, 30);
    HGDIOBJ before = GetCurrentObject(memory.dc, OBJ_FONT);
    LOGFONTW bold{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectW(&bold);
    SetTextColor(memory.dc, RGB(0, 0, 0));
    {
        // The inner block ends the life of DcState, whose destructor restores the DC; the checks
        // after the brace depend on that.
        DcState saved(memory.dc, font);
        EXPECT_EQ(GetCurrentObject(memory.dc, OBJ_FONT), font);
        SetTextColor(memory.dc, red);
        IntersectClipRect(memory.dc, 0, 0, 5, 5);
    }
    EXPECT_EQ(GetCurrentObject(memory.dc, OBJ_FONT), before);
    EXPECT_EQ(GetTextColor(memory.dc), RGB(0, 0, 0));
    fillSolid(memory.dc, RECT{10, 10, 20, 20}, red); // the clip went with the state
    // The filled square starts at (10, 10), wholly outside the 5 by 5 clip set above. All 100
    // pixels can only appear if that clip was undone.
    EXPECT_EQ(memory.countInsideOutside(RECT{10, 10, 20, 20}, red).first, 100);
    {
        FontSelection selection(memory.dc, font);
        EXPECT_EQ(GetCurrentObject(memory.dc, OBJ_FONT), font);
    }
    EXPECT_EQ(GetCurrentObject(memory.dc, OBJ_FONT), before);
    // The font is deleted only after both helpers have put the old font back, because a font must
    // not be deleted while it is selected into a DC.
    DeleteObject(font);
}

TEST(ControlKit, ControlFontAndMetricsFallBackToTheDefaultGuiFont)
{
    platform::headless::HeadlessHost host;
    EXPECT_EQ(controlFont(nullptr), GetStockObject(DEFAULT_GUI_FONT));
    // A stock object belongs to the system, so this font is not deleted.
    HFONT own = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(controlFont(own), own);
    TestParent parent;
    TEXTMETRICW metrics = fontMetrics(parent.window(), nullptr);
    EXPECT_EQ(metrics.tmHeight, 15); // Sans 9 at 96 DPI
}

// Operands with the expected a + b and a - b. A result beyond int is held at the nearer limit: 0 -
// INT_MIN would be INT_MAX + 1 and becomes INT_MAX, while INT_MAX + INT_MIN is -1 and stays exact.
struct SumCase {
    int a;
    int b;
    int sum;
    int difference;
};

TEST(ControlKit, SaturatingSumsHoldToTheRangeOfInt)
{
    const SumCase cases[] = {
        {1, 2, 3, -1},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
        {INT_MAX, INT_MAX, INT_MAX, 0},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
        {INT_MIN, INT_MIN, INT_MIN, 0},
        {INT_MAX, INT_MIN, -1, INT_MAX},
        {INT_MIN, INT_MAX, -1, INT_MIN},
        {0, INT_MIN, INT_MIN, INT_MAX},
    };
    for (const SumCase& c : cases) {
        EXPECT_EQ(saturatedSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(saturatedDifference(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

// A window whose procedure paints through paintOrPrint and keeps what it was given.
struct PaintRecord {
    HDC dc = nullptr;
    RECT area{};
    int calls = 0;
};
// Global because the window procedure is a plain callback without access to the test's locals.
PaintRecord paintRecord;

LRESULT CALLBACK paintingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_PRINTCLIENT carries the target DC in wParam. For WM_PAINT null is passed, which leaves
    // paintOrPrint to get the DC and the update area from the window.
    if (message == WM_PAINT || message == WM_PRINTCLIENT)
        return paintOrPrint(window, message == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wParam) : nullptr,
                            [](HDC dc, const RECT& area) {
                                paintRecord.dc = dc;
                                paintRecord.area = area;
                                ++paintRecord.calls;
                                fillSolid(dc, area, red);
                            });
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(ControlKit, PaintOrPrintGivesWmPaintTheUpdateAreaAndWmPrintClientTheCallersDc)
{
    platform::headless::HeadlessHost host;
    ASSERT_TRUE(registerControlClass({u"QuorbelixKitPainter", paintingProcedure}));
    TestParent parent;
    HWND window = CreateWindowExW(0, u"QuorbelixKitPainter", u"", WS_CHILD | WS_VISIBLE, 0, 0, 40, 30,
                                  parent.window(), nullptr, nullptr, nullptr);
    // Lets the new window's first paint happen before the record is reset, so the count of 1 below
    // belongs to the partial update alone.
    host.runUntilIdle();
    paintRecord = {};
    RECT part{4, 5, 10, 12};
    InvalidateRect(window, &part, FALSE);
    // UpdateWindow sends WM_PAINT at once, without waiting for the queue to run.
    UpdateWindow(window);
    EXPECT_EQ(paintRecord.calls, 1);
    EXPECT_TRUE(EqualRect(&paintRecord.area, &part));
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)); // EndPaint validated it

    MemoryDC memory(40, 30);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.dc), 0);
    // The record was not reset, so 2 means exactly one further call. Nothing was invalid this
    // time: the area is the whole 40 by 30 client.
    EXPECT_EQ(paintRecord.calls, 2);
    EXPECT_EQ(paintRecord.dc, memory.dc);
    RECT client{0, 0, 40, 30};
    EXPECT_TRUE(EqualRect(&paintRecord.area, &client));
    EXPECT_EQ(memory.countInsideOutside(client, red).first, 40 * 30);
    DestroyWindow(window);
    UnregisterClassW(u"QuorbelixKitPainter", nullptr);
}

TEST(ControlKit, FitBarToParentPlacesABarAsItsPlacementStylesSay)
{
    platform::headless::HeadlessHost host;
    TestParent parent(400, 300);
    RECT client{};
    GetClientRect(parent.window(), &client);
    // DefWindowProcW ignores the CCS_* bits, so only the direct calls to fitBarToParent below
    // place the bar.
    registerControlClass({u"QuorbelixKitBar", DefWindowProcW});
    struct Case {
        const char* name;
        DWORD style;
        BarEdge usual;
        RECT expected; // in the parent's client; the bar starts at (10, 50), 100 by 20
    };
    // The requested height is 30. CCS_NOMOVEY keeps the top at 50, giving 50 to 80 over the full
    // width; CCS_NOPARENTALIGN also keeps x from 10 to 110; CCS_NORESIZE keeps the height of 20
    // too, giving 50 to 70. CCS_TOP and CCS_BOTTOM win over the usual edge, which is why each is
    // paired with the opposite one.
    const Case cases[] = {
        {"usual top", 0, BarEdge::top, {0, 0, client.right, 30}},
        {"usual bottom", 0, BarEdge::bottom, {0, client.bottom - 30, client.right, client.bottom}},
        {"CCS_TOP", CCS_TOP, BarEdge::bottom, {0, 0, client.right, 30}},
        {"CCS_BOTTOM", CCS_BOTTOM, BarEdge::top, {0, client.bottom - 30, client.right, client.bottom}},
        {"CCS_NOMOVEY", CCS_NOMOVEY, BarEdge::top, {0, 50, client.right, 80}},
        {"CCS_NOPARENTALIGN", CCS_NOPARENTALIGN, BarEdge::top, {10, 50, 110, 80}},
        {"CCS_NORESIZE", CCS_NORESIZE, BarEdge::top, {10, 50, 110, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND bar = CreateWindowExW(0, u"QuorbelixKitBar", nullptr, WS_CHILD | WS_VISIBLE | c.style, 10, 50, 100, 20,
                                   parent.window(), nullptr, nullptr, nullptr);
        ASSERT_NE(bar, nullptr);
        bool fitting = false;
        fitBarToParent(bar, 30, c.usual, fitting);
        // The flag is passed by reference and must be false again on return, or later calls would
        // do nothing.
        EXPECT_FALSE(fitting);
        RECT rect{};
        GetWindowRect(bar, &rect);
        // GetWindowRect gives screen coordinates. A RECT is mapped as two points to reach the
        // parent's client, where the expected values are stated.
        MapWindowPoints(nullptr, parent.window(), reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
        // While fitting (the WM_SIZE of its own move) it does not move again.
        fitting = true;
        SetWindowPos(bar, nullptr, 5, 5, 10, 10, SWP_NOZORDER);
        fitBarToParent(bar, 30, c.usual, fitting);
        GetWindowRect(bar, &rect);
        EXPECT_EQ(rect.right - rect.left, 10);
        DestroyWindow(bar);
    }
    UnregisterClassW(u"QuorbelixKitBar", nullptr);
}

TEST(ControlKit, RegisterControlClassRegistersOnceWithTheStateHolderAndTheGivenBrush)
{
    platform::headless::HeadlessHost host;
    ASSERT_TRUE(registerControlClass({u"QuorbelixKitClass", paintingProcedure, CS_DBLCLKS, COLOR_BTNFACE}));
    // The second call names another procedure and still succeeds; the checks below find the
    // procedure, style and brush of the first.
    EXPECT_TRUE(registerControlClass({u"QuorbelixKitClass", DefWindowProcW}));
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetClassInfoExW(nullptr, u"QuorbelixKitClass", &info));
    EXPECT_EQ(info.lpfnWndProc, paintingProcedure);
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS | CS_GLOBALCLASS));
    EXPECT_EQ(info.cbWndExtra, controlStateBytes);
    // A class brush given as a system colour is stored as its index plus one, so that index 0 is
    // not taken for a null brush.
    EXPECT_EQ(info.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    EXPECT_NE(info.hCursor, nullptr);
    UnregisterClassW(u"QuorbelixKitClass", nullptr);
}

} // namespace
