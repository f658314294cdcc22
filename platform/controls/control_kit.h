// The kit a control is written with: solid fills, RAII savers of DC state and of the
// selected font, the one paint-or-print path, font metrics, saturating coordinate
// arithmetic, and class registration.
// What must hold: every helper leaves the DC as it found it apart from the pixels it
// drew; a class is registered once, with the shared state procedure's extra bytes;
// sums of sizes that messages set (up to INT_MAX) never overflow.
//
// Usage, in a control file:
//   LRESULT onPaint(Bar& bar, HDC given)          // WM_PAINT: given null; WM_PRINTCLIENT: wParam
//   {
//       return paintOrPrint(bar.window, given, [&](HDC dc, const RECT& area) { paint(bar, dc, area); });
//   }
//   void paint(Bar& bar, HDC dc, const RECT& area)
//   {
//       DcState saved(dc, controlFont(bar.font)); // SaveDC + font; RestoreDC when it goes
//       fillSolid(dc, area, GetSysColor(COLOR_BTNFACE));
//   }
//   void registerBarClass()
//   {
//       registerControlClass({BARCLASSNAMEW, barProcedure, CS_DBLCLKS | CS_HREDRAW, COLOR_BTNFACE});
//   }
// and one row for the class in controlClasses (control_registration.h).
#pragma once

#include "controls/control_state.h"
#include "windows.h"
#include "windowsx.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace platform::controls {

// --- geometry -----------------------------------------------------------------------------------

// `value` held to the range of int.
constexpr int saturated(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }
// a + b and a - b, held to the range of int instead of overflowing.
constexpr int saturatedSum(int a, int b) { return saturated(static_cast<std::int64_t>(a) + b); }
constexpr int saturatedDifference(int a, int b) { return saturated(static_cast<std::int64_t>(a) - b); }
// A coordinate handed to GDI: held to half of int's range, far outside any window,
// so that GDI's own offsets and sizes added to it cannot overflow either.
constexpr int saturatedCoordinate(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN / 2, INT_MAX / 2));
}

// The point a mouse message carries in its lParam (signed client coordinates).
inline POINT pointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// --- painting -----------------------------------------------------------------------------------

// Fills `rect` with one colour through the DC brush: no brush is made; an empty
// rectangle paints nothing.
void fillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A one-pixel frame just inside `rect`, as FrameRect draws it.
void frameSolid(HDC dc, const RECT& rect, COLORREF colour);

// The font a control draws with: its own, or DEFAULT_GUI_FONT while it has none.
HFONT controlFont(HFONT font);

// SaveDC now, RestoreDC when it goes; with a font, that font is selected meanwhile.
// Everything a control sets on a DC it was handed (colours, modes, clip, font) goes back.
class DcState {
public:
    explicit DcState(HDC dc, HFONT font = nullptr);
    ~DcState();
    DcState(const DcState&) = delete;
    DcState& operator=(const DcState&) = delete;

private:
    HDC dc;
    int saved;
};

// Selects a font while it lives and puts the previous one back: cheaper than DcState
// when the font is all that changes (measuring, one bold label).
class FontSelection {
public:
    FontSelection(HDC dc, HFONT font) : dc(dc), previous(SelectObject(dc, font)) {}
    ~FontSelection() { SelectObject(dc, previous); }
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;

private:
    HDC dc;
    HGDIOBJ previous;
};

// A DC of the window with `font` (null: DEFAULT_GUI_FONT) selected, for measuring text;
// released when it goes.
class MeasuringDC {
public:
    MeasuringDC(HWND window, HFONT font);
    ~MeasuringDC();
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC dc() const { return handle; }
    // The width of `length` units of `text`; 0 for none.
    int textWidth(const WCHAR* text, int length) const;

private:
    HWND window;
    HDC handle;
    HGDIOBJ previous;
};

// The metrics of `font` (null: DEFAULT_GUI_FONT) as the window's DC measures them.
TEXTMETRICW fontMetrics(HWND window, HFONT font);

// The LVHT_/HHT_/TVHT_ bits of a hit test for a point outside the client area, 0 inside.
struct OutsideBits {
    UINT above;
    UINT below;
    UINT toLeft;
    UINT toRight;
};
UINT outsideBits(const RECT& client, POINT point, const OutsideBits& bits);

// WM_PAINT and WM_PRINTCLIENT in one: with `given` null, BeginPaint, paint(dc, the
// update rectangle), EndPaint; otherwise paint(given, the client rectangle) on the DC
// the sender handed over. `paint` may see the window destroyed under it by a
// notification; EndPaint then fails quietly on the dead handle. Returns 0.
template <class Paint>
LRESULT paintOrPrint(HWND window, HDC given, Paint&& paint)
{
    if (given != nullptr) {
        RECT client{};
        GetClientRect(window, &client);
        std::forward<Paint>(paint)(given, client);
        return 0;
    }
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    if (dc != nullptr)
        std::forward<Paint>(paint)(dc, ps.rcPaint);
    EndPaint(window, &ps);
    return 0;
}

// --- bars in their parent -------------------------------------------------------------------------

// The edge a bar (status bar, toolbar, rebar) takes when its styles name none.
enum class BarEdge { top, bottom };

// Fits a bar of `height` to its parent as its CCS_* styles say: across the parent's client
// width at the top (CCS_TOP) or the bottom (CCS_BOTTOM), `usualEdge` when neither is set;
// CCS_NOMOVEY keeps its top; CCS_NOPARENTALIGN keeps its place and width; CCS_NORESIZE
// and a bar without a parent stay as they are. `fitting` is set while the bar moves, so
// the WM_SIZE that causes can tell it is not asked from outside.
void fitBarToParent(HWND bar, int height, BarEdge usualEdge, bool& fitting);

// --- registration -------------------------------------------------------------------------------

// What differs between control classes; the rest is the same for all (CS_GLOBALCLASS,
// the shared state's extra bytes, no class extra bytes).
struct ControlClassInfo {
    LPCWSTR name;
    WNDPROC procedure;
    UINT style = CS_DBLCLKS;
    int backgroundColour = -1;      // COLOR_* index of the class brush; -1 for none
    LPCWSTR cursor = IDC_ARROW;
    int extraBytes = controlStateBytes; // the shared state's holder
};

// Registers the class unless one of that name exists already; true when it exists
// afterwards.
bool registerControlClass(const ControlClassInfo& info);

} // namespace platform::controls
