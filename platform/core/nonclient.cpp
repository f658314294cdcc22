// The non-client area the core draws itself: borders (WS_BORDER, WS_EX_STATICEDGE,
// WS_EX_CLIENTEDGE) and the standard scroll bars of WS_VSCROLL/WS_HSCROLL windows —
// their geometry, hit-testing, drawing, the Set/GetScrollInfo family and the
// tracking DefWindowProcW does on a click (arrows and page areas repeating on a
// timer, the thumb dragged with SB_THUMBTRACK, SB_THUMBPOSITION and SB_ENDSCROLL).
//
// Call flow:
//   WM_NCLBUTTONDOWN (HTVSCROLL) -> onNonClientButtonDown -> SB_LINE*/SB_PAGE* + timer, capture
//     -> trackScrollBar: runModalLoop (MSGF_SCROLLBAR) until the release or the capture goes
//        WM_MOUSEMOVE, WM_LBUTTONUP -> onTrackingMouse -> SB_THUMBTRACK | SB_THUMBPOSITION, SB_ENDSCROLL
//        WM_SYSTIMER (scrollRepeatTimerId) -> onTrackingTimer -> the same code again
// Invariant: a scroll bar's position always lies in [min, max - max(page - 1, 0)].
#include "base/saturating.h"
#include "core/core_internal.h"
#include "core/modal_loop.h"

#include "win_gdi.h"
#include "win_system.h"

#include <algorithm>
#include <cassert>

namespace platform::core {

namespace {

// Windows 10 scroll bar colours.
constexpr COLORREF trackColour = RGB(240, 240, 240);
constexpr COLORREF thumbColour = RGB(205, 205, 205);
constexpr COLORREF thumbPressedColour = RGB(96, 96, 96);
constexpr COLORREF arrowColour = RGB(96, 96, 96);
constexpr COLORREF arrowDisabledColour = RGB(191, 191, 191);
constexpr COLORREF arrowPressedBackground = RGB(96, 96, 96);

// The first tick waits longer than the rest, so a short click scrolls a single step;
// onTrackingTimer then sets the same timer again with the shorter interval for the repeats.
constexpr UINT firstRepeatDelay = 400;
constexpr UINT repeatInterval = 50;
// One id serves whichever window is tracked, because onNonClientButtonDown refuses to start while
// another bar is tracked. previewTracking recognises the WM_SYSTIMER by this id together with the
// window handle.
constexpr UINT_PTR scrollRepeatTimerId = 0xFFFA;

// Listed in the order the parts lie along a bar, from its top or left end; partNone stands for a
// point outside the bar, or for the track of a bar that shows no thumb.
enum ScrollPart { partNone, partLineUp, partPageUp, partThumb, partPageDown, partLineDown };

ScrollBar& barOf(Window* window, int bar) { return bar == SB_VERT ? window->vertical : window->horizontal; }

// Positions and ranges are figured in 64 bits: a bar's range may be INT_MIN..INT_MAX.
int firstReachable(const ScrollBar& sb) { return sb.minimum; }
// The position at which the last page just fits: with a range of 0..99 and a page of 10 it is 99 -
// 9 = 90, and with page 0 or 1 it is the maximum itself. It never falls below the minimum, which
// the std::clamp calls in this file depend on, since clamp needs its lower bound not to exceed its
// upper one.
int lastReachable(const ScrollBar& sb)
{
    long long last = static_cast<long long>(sb.maximum) - std::max<long long>(static_cast<long long>(sb.page) - 1, 0);
    return static_cast<int>(std::max<long long>(last, sb.minimum));
}
// The number of steps the thumb can travel, 90 in the 0..99 example with page 10. It is 0 when
// everything fits on one page, so callers test it before dividing by it.
long long reachableRange(const ScrollBar& sb) { return static_cast<long long>(lastReachable(sb)) - firstReachable(sb); }

// True when there is something to scroll to. For 0..99 the span is 100: a page of 99 still leaves
// one step, a page of 100 leaves none. Page 0 means that no page size was given, and then any
// range with more than one value scrolls.
bool canScroll(const ScrollBar& sb)
{
    long long span = static_cast<long long>(sb.maximum) - sb.minimum + 1;
    if (sb.maximum <= sb.minimum)
        return false;
    return sb.page == 0 || span > static_cast<long long>(sb.page);
}

// The bar's rectangle in window coordinates.
RECT barRect(const Window* window, int bar)
{
    // clientRect is relative to the window's own top left corner, not to the parent.
    // calculateClient has taken the bar's thickness off the client area, so the bar lies directly
    // against its right or bottom edge, inside any border.
    const RECT& client = window->clientRect;
    if (bar == SB_VERT)
        return RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
    return RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

struct BarGeometry {
    int start = 0;  // along the bar, window coordinates
    int length = 0;
    int arrow = 0;  // length of each arrow button
    int thumbStart = 0;
    int thumbLength = 0;
    bool thumbShown = false;
};

// A bar counts as disabled when both arrows are switched off or when there is nothing to scroll.
// Either case hides the thumb in geometryOf and makes onNonClientButtonDown ignore clicks; one
// disabled arrow alone does neither.
bool barEnabled(const ScrollBar& sb) { return (sb.disabledArrows & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH && canScroll(sb); }

// Lays out arrows, track and thumb for a given position, which the caller passes in because a
// dragged thumb stands somewhere other than the stored position. Example: length 200, arrows 17,
// range 0..99, page 25. The track is 166, the thumb 166 * 25 / 100 = 41, and at the last position,
// 75, the offset is 125, so the thumb ends at 17 + 125 + 41 = 183, exactly where the far arrow
// begins.
BarGeometry geometryOf(const Window* window, int bar, int position)
{
    const ScrollBar& sb = bar == SB_VERT ? window->vertical : window->horizontal;
    RECT rect = barRect(window, bar);
    BarGeometry g;
    g.start = bar == SB_VERT ? rect.top : rect.left;
    g.length = bar == SB_VERT ? rect.bottom - rect.top : rect.right - rect.left;
    int arrow = bar == SB_VERT ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    // On a very short bar the arrows share the length between them: at length 20 an arrow of 17
    // shrinks to 10, the track becomes 0 and the function returns without a thumb.
    g.arrow = std::min(arrow, g.length / 2);
    int track = g.length - 2 * g.arrow;
    if (!barEnabled(sb) || track <= 0)
        return g;
    // Keeps the thumb large enough to grab when the page is tiny compared with the range; the
    // proportional length would otherwise shrink to zero pixels.
    int minimumThumb = std::max(GetSystemMetrics(bar == SB_VERT ? SM_CYVTHUMB : SM_CXHTHUMB) / 2, 6);
    long long span = static_cast<long long>(sb.maximum) - sb.minimum + 1;
    int thumb = sb.page == 0 ? GetSystemMetrics(bar == SB_VERT ? SM_CYVTHUMB : SM_CXHTHUMB)
                             : static_cast<int>(static_cast<long long>(track) * sb.page / span);
    thumb = std::max(thumb, minimumThumb);
    // A track shorter than the smallest thumb shows none. partAt then reports partNone between the
    // arrows, while the arrows go on working.
    if (thumb > track)
        return g;
    const long long range = reachableRange(sb);
    const long long along = static_cast<long long>(std::clamp(position, sb.minimum, lastReachable(sb))) - sb.minimum;
    // The thumb moves over the track minus its own length, not over the whole track, so that the
    // last reachable position puts its far end against the arrow. The product is taken in 64 bits
    // because a range may be close to 2^32.
    int offset = range > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * along / range) : 0;
    g.thumbStart = g.start + g.arrow + offset;
    g.thumbLength = thumb;
    g.thumbShown = true;
    return g;
}

// While the thumb is dragged it is drawn and hit-tested at trackPosition, so it follows the
// pointer even if the program never calls SetScrollPos in answer to SB_THUMBTRACK. In all other
// cases the stored position counts.
int displayedPosition(const Window* window, int bar)
{
    const State& windowing = state();
    const ScrollBar& sb = bar == SB_VERT ? window->vertical : window->horizontal;
    if (windowing.scrollTracking.window == window->handle && windowing.scrollTracking.bar == bar &&
        windowing.scrollTracking.part == partThumb)
        return sb.trackPosition;
    return sb.position;
}

// Walks from the ends inwards with half-open limits, so each pixel belongs to exactly one part.
// The arrows are tested before thumbShown because they exist even without a thumb. Whether an
// arrow is disabled is not considered here; onNonClientButtonDown decides that.
int partAt(const Window* window, int bar, POINT inWindow)
{
    RECT rect = barRect(window, bar);
    if (!containsPoint(rect, inWindow))
        return partNone;
    BarGeometry g = geometryOf(window, bar, displayedPosition(window, bar));
    int along = bar == SB_VERT ? inWindow.y : inWindow.x;
    if (along < g.start + g.arrow)
        return partLineUp;
    if (along >= g.start + g.length - g.arrow)
        return partLineDown;
    if (!g.thumbShown)
        return partNone;
    if (along < g.thumbStart)
        return partPageUp;
    if (along >= g.thumbStart + g.thumbLength)
        return partPageDown;
    return partThumb;
}

// The vertical codes serve horizontal bars too, since SB_LINELEFT, SB_PAGELEFT and their
// counterparts have the same values. The callers pass arrow and page parts; the thumb has its own
// codes, sent directly by onTrackingMouse.
WORD codeOfPart(int part)
{
    switch (part) {
    case partLineUp: return SB_LINEUP;
    case partLineDown: return SB_LINEDOWN;
    case partPageUp: return SB_PAGEUP;
    case partPageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

// The message has room for just 16 bits of the position: 70000 arrives as 70000 - 65536 = 4464. A
// program with a larger range gets the full value from GetScrollInfo with SIF_TRACKPOS during a
// drag. The call runs the window procedure, which may destroy the window, so callers look it up
// again before they touch it.
void sendScroll(HWND window, int bar, WORD code, int position)
{
    sendMessage(window, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(code, static_cast<WORD>(static_cast<SHORT>(position))), 0);
}

void fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A small filled triangle pointing along the bar, centred in `box`.
void drawArrow(HDC dc, const RECT& box, int bar, bool towardsStart, COLORREF colour)
{
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    POINT points[3];
    if (bar == SB_VERT) {
        // The tip lies 2 pixels ahead of the centre and the base 2 behind it, 4 to each side: with
        // the centre at y = 50, an up arrow has its tip at 48 and its base at 52.
        int tip = towardsStart ? cy - 2 : cy + 2;
        int base = towardsStart ? cy + 2 : cy - 2;
        points[0] = POINT{cx, tip};
        points[1] = POINT{cx - 4, base};
        points[2] = POINT{cx + 4, base};
    } else {
        int tip = towardsStart ? cx - 2 : cx + 2;
        int base = towardsStart ? cx + 2 : cx - 2;
        points[0] = POINT{tip, cy};
        points[1] = POINT{base, cy - 4};
        points[2] = POINT{base, cy + 4};
    }
    HBRUSH brush = CreateSolidBrush(colour);
    // Polygon outlines the shape with the current pen, so a pen of the same colour keeps the DC's
    // previous one from showing as an edge.
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, points, 3);
    // The old objects go back first, because a brush or pen must not be deleted while it is still
    // selected into a DC.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// Paints from back to front: the track over the whole bar, pressed arrow backgrounds, the arrows,
// then the thumb. The pressed look comes from the shared scrollTracking state, so whoever changes
// that state calls redrawScrollBar afterwards to make it visible.
void drawScrollBar(HDC dc, Window* window, int bar)
{
    const State& windowing = state();
    const ScrollBar& sb = barOf(window, bar);
    RECT rect = barRect(window, bar);
    if (emptyRect(rect))
        return;
    fill(dc, rect, trackColour);
    BarGeometry g = geometryOf(window, bar, displayedPosition(window, bar));
    bool enabled = barEnabled(sb);
    bool tracking = windowing.scrollTracking.window == window->handle && windowing.scrollTracking.bar == bar;
    // Turns a stretch along the bar into a rectangle across its full thickness, which lets the
    // code below serve both directions.
    auto along = [&](int from, int to) {
        return bar == SB_VERT ? RECT{rect.left, from, rect.right, to} : RECT{from, rect.top, to, rect.bottom};
    };
    RECT first = along(g.start, g.start + g.arrow);
    RECT last = along(g.start + g.length - g.arrow, g.start + g.length);
    bool firstDisabled = !enabled || (sb.disabledArrows & ESB_DISABLE_LTUP);
    bool lastDisabled = !enabled || (sb.disabledArrows & ESB_DISABLE_RTDN);
    // An arrow looks pressed while the pointer is over it; pressedInside turns false when the
    // pointer slides off with the button still down, and the arrow is then drawn as released.
    bool firstPressed = tracking && windowing.scrollTracking.part == partLineUp && windowing.scrollTracking.pressedInside;
    bool lastPressed = tracking && windowing.scrollTracking.part == partLineDown && windowing.scrollTracking.pressedInside;
    if (firstPressed)
        fill(dc, first, arrowPressedBackground);
    if (lastPressed)
        fill(dc, last, arrowPressedBackground);
    drawArrow(dc, first, bar, true,
              firstPressed ? RGB(255, 255, 255) : (firstDisabled ? arrowDisabledColour : arrowColour));
    drawArrow(dc, last, bar, false,
              lastPressed ? RGB(255, 255, 255) : (lastDisabled ? arrowDisabledColour : arrowColour));
    if (g.thumbShown) {
        RECT thumb = along(g.thumbStart, g.thumbStart + g.thumbLength);
        // Narrows the thumb by one pixel on both long sides, so a line of the track stays visible
        // beside it. Hit-testing still uses the full thickness.
        if (bar == SB_VERT)
            InflateRect(&thumb, -1, 0);
        else
            InflateRect(&thumb, 0, -1);
        bool pressed = tracking && windowing.scrollTracking.part == partThumb;
        fill(dc, thumb, pressed ? thumbPressedColour : thumbColour);
    }
}

// Checks the invariant for the assert in clampPosition. Builds with NDEBUG drop that assert and
// leave the function without a caller, hence the attribute.
[[maybe_unused]] bool positionReachable(const ScrollBar& sb)
{
    return sb.minimum <= sb.maximum && sb.position >= firstReachable(sb) && sb.position <= lastReachable(sb);
}

// To be called after each change of range, page or position, with minimum <= maximum already
// established. Shrinking the range can pull the position along: position 90 becomes 40 when the
// bar changes to 0..49 with page 10.
void clampPosition(ScrollBar& sb)
{
    sb.position = std::clamp(sb.position, firstReachable(sb), lastReachable(sb));
    assert(positionReachable(sb));
}

// Ends tracking in the shared state, stops the repeat timer and redraws the bar. It sends no
// scroll message and leaves the capture alone; its callers do that. Without a tracked window it
// has no effect beyond resetting the state.
void stopTracking()
{
    State& windowing = state();
    HWND window = windowing.scrollTracking.window;
    int bar = windowing.scrollTracking.bar;
    // Cleared before the redraw, since drawScrollBar reads this state and would otherwise paint
    // the part as still pressed. Window and bar are copied out first because this line erases
    // them.
    windowing.scrollTracking = ScrollTracking{};
    if (window != nullptr) {
        killTimerInternal(window, scrollRepeatTimerId, true);
        if (Window* w = lookupWindow(window))
            redrawScrollBar(w, bar);
    }
}

// Handles the moves and the release of the captured mouse. The point is in screen coordinates and
// may lie far outside the window, so a drag clamps it to the track instead of testing whether it
// hits the bar.
void onTrackingMouse(UINT message, POINT screen)
{
    State& windowing = state();
    ScrollTracking& tracking = windowing.scrollTracking;
    Window* window = lookupWindow(tracking.window);
    if (window == nullptr) {
        // The window went away during tracking: only the state is reset, as there is nothing left
        // to redraw or to notify.
        windowing.scrollTracking = ScrollTracking{};
        return;
    }
    HWND handle = window->handle;
    int bar = tracking.bar;
    POINT origin = windowOriginOnScreen(window);
    POINT inWindow{screen.x - origin.x, screen.y - origin.y};
    if (message == WM_MOUSEMOVE) {
        if (tracking.part == partThumb) {
            ScrollBar& sb = barOf(window, bar);
            // Only lengths and the track's start are wanted here, and these do not depend on the
            // position, so the minimum serves as well as any other.
            BarGeometry g = geometryOf(window, bar, sb.minimum);
            int track = g.length - 2 * g.arrow - g.thumbLength;
            // Where the thumb's leading edge should be, counted from the start of the track.
            // Taking off thumbOffset keeps the grabbed spot of the thumb under the pointer, so the
            // thumb does not jump when the drag begins.
            int along = (bar == SB_VERT ? inWindow.y : inWindow.x) - tracking.thumbOffset - (g.start + g.arrow);
            const long long range = reachableRange(sb);
            int position = sb.minimum;
            if (track > 0 && range > 0) {
                along = std::clamp(along, 0, track);
                // The inverse of the offset formula in geometryOf, with half the divisor added to
                // round to the nearest position. With 125 free pixels and a range of 75, pixel 51
                // gives (51 * 75 + 62) / 125 = 31, where cutting off would give 30.
                position = static_cast<int>(sb.minimum + (static_cast<long long>(along) * range + track / 2) / track);
            }
            position = std::clamp(position, firstReachable(sb), lastReachable(sb));
            // On a long track several pixels map to one position; the program hears only about
            // real changes. trackPosition is stored before the message goes out, so a handler that
            // asks GetScrollInfo for SIF_TRACKPOS gets the new value.
            if (position != sb.trackPosition) {
                sb.trackPosition = position;
                redrawScrollBar(window, bar);
                sendScroll(handle, bar, SB_THUMBTRACK, position);
            }
        } else {
            // Arrows and page areas act like buttons: sliding off releases the look and pauses the
            // repeat, coming back resumes both. The bar is redrawn only when this state flips, not
            // on each move.
            bool inside = partAt(window, bar, inWindow) == tracking.part;
            if (inside != tracking.pressedInside) {
                tracking.pressedInside = inside;
                redrawScrollBar(window, bar);
            }
        }
        return;
    }
    if (message == WM_LBUTTONUP) {
        // The part is copied before stopTracking resets it, and the final position is read while
        // the window is known to exist.
        int part = tracking.part;
        int position = barOf(window, bar).trackPosition;
        stopTracking();
        // By now the tracking state is empty, so code that runs because the capture ends no longer
        // finds a scroll in progress.
        if (GetCapture() == handle)
            ReleaseCapture();
        // A drag ends with SB_THUMBPOSITION and then SB_ENDSCROLL, an arrow or page click with
        // SB_ENDSCROLL alone. The window is looked up before each one because the capture change
        // or the first message may have destroyed it.
        if (part == partThumb && lookupWindow(handle) != nullptr)
            sendScroll(handle, bar, SB_THUMBPOSITION, position);
        if (lookupWindow(handle) != nullptr)
            sendScroll(handle, bar, SB_ENDSCROLL, 0);
    }
}

void onTrackingTimer(HWND handle)
{
    State& windowing = state();
    ScrollTracking& tracking = windowing.scrollTracking;
    // A tick left over from tracking that has already ended or moved to another window: the timer
    // is removed and nothing is scrolled.
    if (tracking.window != handle) {
        killTimerInternal(handle, scrollRepeatTimerId, true);
        return;
    }
    Window* window = lookupWindow(handle);
    if (window == nullptr)
        return;
    // Replaces the long first delay with the short interval. This happens before the checks below,
    // so the timer keeps running while the pointer is off the part and scrolling resumes when it
    // returns.
    setTimerInternal(handle, scrollRepeatTimerId, repeatInterval, nullptr, true);
    if (!tracking.pressedInside || tracking.part == partThumb)
        return;
    // A page part stops repeating once the thumb has reached the pointer.
    POINT origin = windowOriginOnScreen(window);
    POINT inWindow{windowing.cursorPosition.x - origin.x, windowing.cursorPosition.y - origin.y};
    // Each page step moves the thumb towards the pointer. Once it lies under the pointer, partAt
    // answers partThumb instead of the page part, and no further step is sent.
    if (partAt(window, tracking.bar, inWindow) != tracking.part)
        return;
    sendScroll(handle, tracking.bar, codeOfPart(tracking.part), 0);
}

// What the tracking loop takes for itself: the repeat timer and the mouse, which has
// been captured to the tracked window (other buttons and moves are eaten; the wheel and
// the keyboard are dispatched as usual).
bool previewTracking(HWND handle, const MSG& message)
{
    if (message.message == WM_SYSTIMER && message.hwnd == handle && message.wParam == scrollRepeatTimerId) {
        onTrackingTimer(handle);
        return true;
    }
    // The position is taken from pt, which is in screen coordinates as onTrackingMouse expects;
    // the coordinates in lParam would be relative to the client area.
    if (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP) {
        onTrackingMouse(message.message, message.pt);
        return true;
    }
    // These two ranges swallow the remaining button and non-client mouse messages, so that a
    // second button pressed during a drag does not reach the program. Returning true makes
    // runModalLoop skip the dispatch.
    const bool clientButton = message.message >= WM_LBUTTONDOWN && message.message <= WM_MBUTTONDBLCLK;
    const bool nonClientMouse = message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCMBUTTONDBLCLK;
    return clientButton || nonClientMouse;
}

// The modal loop of a click on a scroll bar: until the button is released, the capture
// is taken away (WM_CANCELMODE, another SetCapture), the window dies or WM_QUIT comes.
void trackScrollBar(HWND handle)
{
    // Both callbacks capture the handle, not the Window pointer, and look everything up anew,
    // because messages dispatched inside the loop can destroy the window.
    ModalLoop loop;
    loop.filterCode = MSGF_SCROLLBAR;
    // Asked before each wait, so if the first scroll message already destroyed the window or ended
    // the tracking, the loop finishes without waiting for input. After a normal release,
    // onTrackingMouse has cleared the state and the first condition ends the loop.
    loop.done = [handle] {
        return state().scrollTracking.window != handle || lookupWindow(handle) == nullptr || GetCapture() != handle;
    };
    loop.preview = [handle](MSG& message) { return previewTracking(handle, message); };
    runModalLoop(loop);
    // Still set when the loop ended through a lost capture or WM_QUIT. The timer and the pressed
    // look are then cleaned up here, without SB_THUMBPOSITION or SB_ENDSCROLL, which are sent on
    // WM_LBUTTONUP.
    if (state().scrollTracking.window == handle)
        stopTracking();
    if (GetCapture() == handle)
        ReleaseCapture();
}

} // namespace

// The total thickness of the edges on one side; the styles add up, so WS_BORDER with
// WS_EX_CLIENTEDGE gives SM_CXBORDER + SM_CXEDGE. calculateClient insets by this amount and
// paintNonClient draws the same edges one by one, so a change in one must be made in the other.
int edgeWidth(const Window* window)
{
    int edge = 0;
    // WS_CAPTION consists of WS_BORDER and WS_DLGFRAME together; the comparison holds only for a
    // window with the plain border and without the dialog frame bit.
    if ((window->style & WS_CAPTION) == WS_BORDER)
        edge += GetSystemMetrics(SM_CXBORDER);
    if (window->exStyle & WS_EX_CLIENTEDGE)
        edge += GetSystemMetrics(SM_CXEDGE);
    if (window->exStyle & WS_EX_STATICEDGE)
        edge += GetSystemMetrics(SM_CXBORDER);
    return edge;
}

bool hasBorder(const Window* window) { return edgeWidth(window) > 0; }

bool scrollBarVisible(const Window* window, int bar)
{
    return (window->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

// Saturating: WM_NCCALCSIZE may come with any rectangle (a program sends it, or a window
// rectangle at the range's edge).
RECT calculateClient(const Window* window, const RECT& windowRectInParent)
{
    RECT client = windowRectInParent;
    const int edge = edgeWidth(window);
    InflateRect(&client, -edge, -edge);
    // The bars come off after the edges, which places them inside the border. The parts must come
    // off in this order for barRect to find each bar directly beside the client area.
    if (window->style & WS_VSCROLL)
        client.right = saturatedDifference(client.right, GetSystemMetrics(SM_CXVSCROLL));
    if (window->style & WS_HSCROLL)
        client.bottom = saturatedDifference(client.bottom, GetSystemMetrics(SM_CYHSCROLL));
    // Borders wider than the window leave an empty client at the window's far edge.
    client.left = std::min(client.left, windowRectInParent.right);
    client.top = std::min(client.top, windowRectInParent.bottom);
    // A window narrower than its bar gets an empty client, not an inverted one: 10 pixels wide
    // with a 17 pixel bar, the right edge would be at -7 and is raised to the left edge, 0.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    assert(emptyRect(windowRectInParent) ||
           (client.left >= windowRectInParent.left && client.top >= windowRectInParent.top &&
            client.right <= windowRectInParent.right && client.bottom <= windowRectInParent.bottom));
    return client;
}

// Tests from the inside out: client area, scroll bars, the corner between them, and what remains
// is border. clientRect and barRect are relative to the window, so the screen point is converted
// first.
LRESULT nonClientHitTest(Window* window, POINT screen)
{
    POINT origin = windowOriginOnScreen(window);
    POINT inWindow{screen.x - origin.x, screen.y - origin.y};
    RECT whole{0, 0, window->windowRect.right - window->windowRect.left,
               window->windowRect.bottom - window->windowRect.top};
    if (!containsPoint(whole, inWindow))
        return HTNOWHERE;
    if (containsPoint(window->clientRect, inWindow))
        return HTCLIENT;
    if (scrollBarVisible(window, SB_VERT) && containsPoint(barRect(window, SB_VERT), inWindow))
        return HTVSCROLL;
    if (scrollBarVisible(window, SB_HORZ) && containsPoint(barRect(window, SB_HORZ), inWindow))
        return HTHSCROLL;
    // The square where two bars meet belongs to neither. It has to be tested before the border, or
    // a bordered window would report HTBORDER there.
    if (scrollBarVisible(window, SB_VERT) && scrollBarVisible(window, SB_HORZ)) {
        RECT box{window->clientRect.right, window->clientRect.bottom,
                 window->clientRect.right + GetSystemMetrics(SM_CXVSCROLL),
                 window->clientRect.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        if (containsPoint(box, inWindow))
            return HTNOWHERE;
    }
    if (hasBorder(window))
        return HTBORDER;
    return HTNOWHERE;
}

void paintNonClient(Window* window)
{
    // The client area fills the whole window, so there is neither edge nor bar to draw and no DC
    // is needed.
    if (window->clientRect.left == 0 && window->clientRect.top == 0 &&
        window->clientRect.right == window->windowRect.right - window->windowRect.left &&
        window->clientRect.bottom == window->windowRect.bottom - window->windowRect.top)
        return;
    HDC dc = GetWindowDC(window->handle);
    if (dc == nullptr)
        return;
    RECT rect{0, 0, window->windowRect.right - window->windowRect.left,
              window->windowRect.bottom - window->windowRect.top};
    // The edges are drawn from the outside in, each one shrinking rect for the next, in the same
    // combination that edgeWidth adds up.
    if ((window->style & WS_CAPTION) == WS_BORDER) {
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &rect, frame);
        DeleteObject(frame);
        InflateRect(&rect, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    }
    if (window->exStyle & WS_EX_STATICEDGE) {
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&rect, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    }
    if (window->exStyle & WS_EX_CLIENTEDGE) {
        DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT);
        InflateRect(&rect, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    }
    if (scrollBarVisible(window, SB_VERT))
        drawScrollBar(dc, window, SB_VERT);
    if (scrollBarVisible(window, SB_HORZ))
        drawScrollBar(dc, window, SB_HORZ);
    // The corner lies outside both bar rectangles, so neither drawScrollBar call fills it.
    if (scrollBarVisible(window, SB_VERT) && scrollBarVisible(window, SB_HORZ)) {
        RECT box{window->clientRect.right, window->clientRect.bottom,
                 window->clientRect.right + GetSystemMetrics(SM_CXVSCROLL),
                 window->clientRect.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        fill(dc, box, GetSysColor(COLOR_BTNFACE));
    }
    ReleaseDC(window->handle, dc);
}

// Draws at once, without going through the paint list or WM_NCPAINT, so a dragged thumb follows
// the pointer without delay. Releasing the DC marks its area for presenting. For a hidden bar or
// window nothing happens.
void redrawScrollBar(Window* window, int bar)
{
    if (!scrollBarVisible(window, bar) || !isVisibleChain(window))
        return;
    HDC dc = GetWindowDC(window->handle);
    if (dc == nullptr)
        return;
    drawScrollBar(dc, window, bar);
    ReleaseDC(window->handle, dc);
}

// Returns only when the whole click is over, since it runs the modal loop itself. The window
// pointer may be dead by then, so after the first call that can run program code only the handle
// is used, or the pointer is looked up again.
LRESULT onNonClientButtonDown(Window* window, WPARAM hit, POINT screen)
{
    State& windowing = state();
    int bar = hit == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ;
    ScrollBar& sb = barOf(window, bar);
    // Only one bar can be tracked at a time, as there is a single tracking state; a click that
    // arrives while another is in progress is dropped.
    if (!barEnabled(sb) || windowing.scrollTracking.window != nullptr)
        return 0;
    POINT origin = windowOriginOnScreen(window);
    POINT inWindow{screen.x - origin.x, screen.y - origin.y};
    int part = partAt(window, bar, inWindow);
    if (part == partNone)
        return 0;
    if ((part == partLineUp && (sb.disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == partLineDown && (sb.disabledArrows & ESB_DISABLE_RTDN)))
        return 0;
    HWND handle = window->handle;
    ScrollTracking tracking;
    tracking.window = handle;
    tracking.bar = bar;
    tracking.part = part;
    tracking.pressedInside = true;
    if (part == partThumb) {
        BarGeometry g = geometryOf(window, bar, sb.position);
        // The distance from the thumb's start to the pointer: grabbed at 55 with the thumb
        // starting at 40, it is 15, so a pointer at 75 later puts the thumb at 60.
        tracking.thumbOffset = (bar == SB_VERT ? inWindow.y : inWindow.x) - g.thumbStart;
        tracking.dragStartPosition = sb.position;
        // Starting from the current position means that a press without movement sends no
        // SB_THUMBTRACK, and that the release reports the unchanged position.
        sb.trackPosition = sb.position;
    }
    // The capture is taken before the tracking state is stored, so anything that reacts to the
    // capture change by cancelling tracking does not wipe out the new state. The window is looked
    // up again afterwards because such a reaction may destroy it.
    SetCapture(handle);
    windowing.scrollTracking = tracking;
    if ((window = lookupWindow(handle)) == nullptr)
        return 0;
    redrawScrollBar(window, bar);
    if (part != partThumb) {
        // The first step is sent at once; the timer is set only afterwards, and only if the
        // program's handler neither destroyed the window nor ended the tracking.
        sendScroll(handle, bar, codeOfPart(part), 0);
        if (lookupWindow(handle) != nullptr && windowing.scrollTracking.window == handle) {
            windowing.scrollTracking.repeating = true;
            setTimerInternal(handle, scrollRepeatTimerId, firstRepeatDelay, nullptr, true);
        }
    }
    trackScrollBar(handle);
    return 0;
}

// Only clears the state; the running trackScrollBar notices this through its done callback and
// ends its loop. A window that is not being tracked is left alone, so the call may be made for any
// window.
void cancelScrollTracking(HWND window)
{
    State& windowing = state();
    if (windowing.scrollTracking.window == window)
        windowing.scrollTracking = ScrollTracking{};
}

} // namespace platform::core

using namespace platform;
using namespace platform::core;

namespace {

// Accepts a single standard bar and sets the last error otherwise. SB_BOTH is refused here, so
// ShowScrollBar and EnableScrollBar, which allow it, make their own check.
bool standardBar(int bar)
{
    if (bar == SB_HORZ || bar == SB_VERT)
        return true;
    SetLastError(bar == SB_CTL ? ERROR_NO_SCROLLBARS : ERROR_INVALID_PARAMETER);
    return false;
}

// Shows or hides a standard bar; the frame is recalculated when the style changes.
void setBarShown(Window* window, int bar, bool shown)
{
    DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    DWORD style = shown ? (window->style | bit) : (window->style & ~bit);
    if (style == window->style)
        return;
    // The style has to be stored first, because calculateClient reads it to decide how much room
    // the bars take. Recalculating may run program code, so the caller looks the window up again.
    window->style = style;
    recalculateFrame(window);
}

} // namespace

// Applies range, page and position in that order, because each is limited by the ones before it,
// then shows or hides the bar. Returns the position after clamping, which may differ from the one
// requested.
int SetScrollInfo(HWND handle, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!onUiThread())
        return 0;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr || !standardBar(bar))
        return 0;
    // The size without the last int is accepted as well: that is the structure without nTrackPos,
    // a field that is not read here.
    if (info == nullptr || (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != sizeof(SCROLLINFO) - sizeof(int)) ||
        (info->fMask & ~(SIF_ALL | SIF_DISABLENOSCROLL))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ScrollBar& sb = barOf(window, bar);
    if (info->fMask & SIF_RANGE) {
        sb.minimum = info->nMin;
        // A reversed range collapses to its minimum: 10..5 is stored as 10..10. This keeps minimum
        // <= maximum, on which the clamping relies.
        sb.maximum = info->nMax < info->nMin ? info->nMin : info->nMax;
    }
    if (info->fMask & SIF_PAGE) {
        long long span = static_cast<long long>(sb.maximum) - sb.minimum + 1;
        sb.page = static_cast<UINT>(std::min<long long>(info->nPage, span));
    } else if (info->fMask & SIF_RANGE) {
        long long span = static_cast<long long>(sb.maximum) - sb.minimum + 1;
        sb.page = static_cast<UINT>(std::min<long long>(sb.page, span));
    }
    if (info->fMask & SIF_POS)
        sb.position = info->nPos;
    clampPosition(sb);
    int position = sb.position;
    // A call that only sets the position leaves the bar's visibility as it is. When range or page
    // are given, a bar with nothing to scroll is hidden unless SIF_DISABLENOSCROLL asks to keep
    // it.
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        if (canScroll(sb)) {
            setBarShown(window, bar, true);
        } else if (info->fMask & SIF_DISABLENOSCROLL) {
            setBarShown(window, bar, true);
        } else {
            setBarShown(window, bar, false);
        }
        // Showing or hiding the bar may have run program code that destroyed the window; the
        // result was copied beforehand, so it can still be returned.
        if ((window = lookupWindow(handle)) == nullptr)
            return position;
    }
    if (redraw)
        redrawScrollBar(window, bar);
    return position;
}

// Fills in only the fields named in fMask and leaves the others as the caller had them.
BOOL GetScrollInfo(HWND handle, int bar, LPSCROLLINFO info)
{
    if (!onUiThread())
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr || !standardBar(bar))
        return FALSE;
    if (info == nullptr || (info->fMask & ~(SIF_ALL | SIF_DISABLENOSCROLL))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ScrollBar& sb = barOf(window, bar);
    if (info->fMask & SIF_RANGE) {
        info->nMin = sb.minimum;
        info->nMax = sb.maximum;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = sb.page;
    if (info->fMask & SIF_POS)
        info->nPos = sb.position;
    if (info->fMask & SIF_TRACKPOS) {
        const State& windowing = state();
        bool dragging = windowing.scrollTracking.window == handle && windowing.scrollTracking.bar == bar;
        info->nTrackPos = dragging ? sb.trackPosition : sb.position;
    }
    return TRUE;
}

// Returns the position before the change, not the new one. A result of 0 can be either a former
// position or a failure. Unlike SetScrollInfo it never shows or hides the bar.
int SetScrollPos(HWND handle, int bar, int position, BOOL redraw)
{
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr || !standardBar(bar))
        return 0;
    ScrollBar& sb = barOf(window, bar);
    int previous = sb.position;
    sb.position = position;
    clampPosition(sb);
    if (redraw)
        redrawScrollBar(window, bar);
    return previous;
}

// Gives the stored position even during a drag, where the thumb on screen follows trackPosition.
int GetScrollPos(HWND handle, int bar)
{
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr || !standardBar(bar))
        return 0;
    return barOf(window, bar).position;
}

BOOL SetScrollRange(HWND handle, int bar, int minimum, int maximum, BOOL redraw)
{
    // The distance must fit in an int: 0..2147483647 passes, while -2147483648..0 is one too wide
    // and is refused. SetScrollInfo has no such limit.
    if (static_cast<long long>(maximum) - minimum > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_SCROLLBAR_RANGE);
        return FALSE;
    }
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    // Checked here as well because SetScrollInfo answers with a position, and its 0 on failure
    // could not be told from a valid one.
    if (!onUiThread() || findWindow(handle) == nullptr || !standardBar(bar))
        return FALSE;
    SetScrollInfo(handle, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND handle, int bar, LPINT minimum, LPINT maximum)
{
    if (!onUiThread() || minimum == nullptr || maximum == nullptr)
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr || !standardBar(bar))
        return FALSE;
    const ScrollBar& sb = barOf(window, bar);
    *minimum = sb.minimum;
    *maximum = sb.maximum;
    return TRUE;
}

// Changes only the style bits; range, page and position stay as they are. With SB_BOTH both bits
// change together, so the frame is recalculated once.
BOOL ShowScrollBar(HWND handle, int bar, BOOL show)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
        SetLastError(bar == SB_CTL ? ERROR_NO_SCROLLBARS : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD bits = bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
    DWORD style = show ? (window->style | bits) : (window->style & ~bits);
    if (style != window->style) {
        window->style = style;
        recalculateFrame(window);
    }
    return TRUE;
}

// Returns TRUE only if some bar really changed, so a repeated call with the same arrows gives
// FALSE without an error. Disabling both arrows also takes away the thumb, through barEnabled.
BOOL EnableScrollBar(HWND handle, UINT bar, UINT arrows)
{
    if (!onUiThread())
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
        SetLastError(bar == SB_CTL ? ERROR_NO_SCROLLBARS : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool changed = false;
    for (int each : {SB_HORZ, SB_VERT}) {
        if (bar != SB_BOTH && static_cast<int>(bar) != each)
            continue;
        ScrollBar& sb = barOf(window, each);
        // Compared after masking, so that other bits in the argument are neither stored nor taken
        // for a change.
        if (sb.disabledArrows != (arrows & ESB_DISABLE_BOTH)) {
            sb.disabledArrows = arrows & ESB_DISABLE_BOTH;
            changed = true;
            redrawScrollBar(window, each);
        }
    }
    return changed ? TRUE : FALSE;
}
