// The vertical splitter; see splitter_window.h.
#include "toolkit/splitter_window.h"

#include "toolkit/reflection.h"

#include <cassert>

namespace {

constexpr int fractionScale = 10000;

int barWidth() { return GetSystemMetrics(SM_CXSIZEFRAME); }

int defaultMinimum() { return 2 * GetSystemMetrics(SM_CXEDGE); }

POINT pointOf(LPARAM lParam)
{
    // The casts to short keep the sign: during a captured drag the cursor can be left of the
    // window, and 0xFFFB must read as -5 and not 65531.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

WindowClass& SplitterWindow::windowClass()
{
    static WindowClass splitterClass = [] {
        WindowClass description;
        description.name = TEXT("WTL_SplitterWindow");
        description.style = CS_DBLCLKS;
        description.cursor = IDC_ARROW;
        description.background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        return description;
    }();
    return splitterClass;
}

int SplitterWindow::width() const
{
    RECT client{};
    GetClientRect(window, &client);
    return client.right - client.left;
}

int SplitterWindow::clamp(int position) const
{
    // The limit is for the bar's left edge, so the bar's own width counts too. With a width of
    // 800, a bar of 4 and a minimum of 4, positions run from 4 to 792.
    int highest = width() - barWidth() - minimumPaneWidth;
    if (position < minimumPaneWidth)
        return minimumPaneWidth;
    if (position > highest)
        return highest;
    return position;
}

void SplitterWindow::setPanes(HWND left, HWND right, bool update)
{
    panes[0] = left;
    panes[1] = right;
    if (update)
        updateLayout();
}

void SplitterWindow::setPosition(int position, bool update)
{
    int total = width();
    if (position == middle)
        position = (total - barWidth()) / 2;
    barPosition = clamp(position);
    assert(total < 2 * minimumPaneWidth + barWidth() ||
           (barPosition >= minimumPaneWidth && barPosition + barWidth() + minimumPaneWidth <= total));
    fraction = total > 0 ? MulDiv(barPosition, fractionScale, total) : 0;
    if (update)
        updateLayout();
}

void SplitterWindow::setActivePane(int pane)
{
    // This also refuses noPane, so a chosen pane can be replaced here but not cleared.
    if (pane != 0 && pane != 1)
        return;
    active = pane;
    if (panes[pane] != nullptr)
        SetFocus(panes[pane]);
}

RECT SplitterWindow::barRect() const
{
    RECT client{};
    GetClientRect(window, &client);
    return RECT{barPosition, 0, barPosition + barWidth(), client.bottom};
}

void SplitterWindow::updateLayout()
{
    // Panes may be set before the splitter's window exists. They are kept and placed by a later
    // layout.
    if (window == nullptr)
        return;
    RECT client{};
    GetClientRect(window, &client);
    RECT bar = barRect();
    // With the bar from 398 to 402 in a width of 800, the left pane spans 0 to 398 and the right
    // one 402 to 800.
    const RECT places[2] = {{0, 0, bar.left, client.bottom}, {bar.right, 0, client.right, client.bottom}};
    for (int pane = 0; pane < 2; ++pane) {
        if (panes[pane] == nullptr)
            continue;
        const RECT& place = places[pane];
        SetWindowPos(panes[pane], nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The bar is drawn by this window and not by a pane, so its new place must be repainted.
    InvalidateRect(window, &bar, TRUE);
}

bool SplitterWindow::overBar(POINT client) const
{
    RECT bar = barRect();
    return PtInRect(&bar, client) != FALSE;
}

int SplitterWindow::paneAt(POINT client) const
{
    if (overBar(client))
        return noPane;
    return client.x < barPosition ? 0 : 1;
}

void SplitterWindow::onPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT bar = barRect();
    FillRect(dc, &bar, GetSysColorBrush(COLOR_3DFACE));
    // With no pane to cover the window, and background erasing suppressed, the rest must be filled
    // here.
    if (panes[0] == nullptr && panes[1] == nullptr)
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_3DFACE));
    EndPaint(window, &paint);
}

bool SplitterWindow::onSetCursor(WPARAM wParam, LPARAM lParam)
{
    // Over a pane wParam names the pane's window, which then picks its own cursor.
    if (reinterpret_cast<HWND>(wParam) != window || LOWORD(lParam) != HTCLIENT)
        return false;
    // WM_SETCURSOR carries no coordinates, so the position is asked for and converted.
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    if (!overBar(cursor) && !dragging)
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
    return true;
}

void SplitterWindow::onButtonDown(POINT client)
{
    if (!overBar(client))
        return;
    dragging = true;
    // Remembers where in the bar it was gripped, so that it does not jump. Gripping at 400 with
    // the bar at 398 stores 2, and moving to 450 puts the bar at 448.
    dragOffset = client.x - barPosition;
    // Capture keeps the moves and the button release coming here while the cursor is over a pane
    // or outside the window.
    SetCapture(window);
}

void SplitterWindow::onMouseMove(POINT client)
{
    if (!dragging)
        return;
    // Clamped before the comparison, so moving on beyond a limit causes no further layouts.
    int wanted = clamp(client.x - dragOffset);
    if (wanted != barPosition)
        setPosition(wanted);
}

void SplitterWindow::endDrag()
{
    if (!dragging)
        return;
    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
    dragging = false;
    if (GetCapture() == window)
        ReleaseCapture();
}

LRESULT SplitterWindow::onMouseActivate(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer = defaultWindowProcedure(message, wParam, lParam);
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    int pane = paneAt(cursor);
    // Only records the clicked pane, without moving the focus. WM_SETFOCUS later uses this record,
    // and a click on the bar keeps the previous pane.
    if (pane != noPane && panes[pane] != nullptr)
        active = pane;
    return answer;
}

bool SplitterWindow::processWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId)
{
    if (mapId != 0)
        return false;
    // Comes before the switch so that the panes' notifications reach the parent under their
    // original numbers, with the parent's answer returned.
    if (isReflectable(message)) {
        result = SendMessageW(GetParent(window), message, wParam, lParam);
        return true;
    }
    switch (message) {
    case WM_CREATE:
    case WM_SETTINGCHANGE:
        // Runs at creation, before the first WM_SIZE clamps against it. A minimum set by the owner
        // has to be set again after WM_SETTINGCHANGE.
        minimumPaneWidth = defaultMinimum();
        return false;
    case WM_SIZE:
        // A minimised window has no useful width. The fraction is only read here, so rounding does
        // not build up over resizes: 4975 at a width of 1200 puts the bar at 597.
        if (wParam != SIZE_MINIMIZED) {
            barPosition = clamp(MulDiv(fraction, width(), fractionScale));
            updateLayout();
        }
        return false;
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT:
        onPaint();
        result = 0;
        return true;
    case WM_SETCURSOR:
        result = TRUE;
        return onSetCursor(wParam, lParam);
    case WM_LBUTTONDOWN:
        onButtonDown(pointOf(lParam));
        result = 0;
        return true;
    case WM_MOUSEMOVE:
        onMouseMove(pointOf(lParam));
        result = 0;
        return true;
    case WM_LBUTTONUP:
        endDrag();
        result = 0;
        return true;
    case WM_CAPTURECHANGED:
        // The capture is already gone here, so only the flag is cleared and nothing is released.
        dragging = false;
        result = 0;
        return true;
    case WM_LBUTTONDBLCLK:
        // The double-click message replaces the second button-down, so no new drag starts while
        // the bar is being centred.
        if (overBar(pointOf(lParam)))
            setPosition(middle);
        result = 0;
        return true;
    case WM_MOUSEACTIVATE:
        result = onMouseActivate(message, wParam, lParam);
        return true;
    case WM_SETFOCUS:
        // noPane is -1, so it must be ruled out before it is used as an index.
        if (active != noPane && panes[active] != nullptr)
            SetFocus(panes[active]);
        result = 0;
        return true;
    default:
        return false;
    }
}
