// msctls_statusbar32 and CreateStatusWindowW: a bar of text parts along the parent's
// bottom edge (top with CCS_TOP), or one simple part (SB_SIMPLE) that shows its own
// text while the parts keep theirs; with SBARS_SIZEGRIP a grip at the right end that
// sizes the top-level window. WM_SIZE, whatever it carries, fits the bar to the
// parent: full width, its own height, at the bottom (CCS_TOP: the top; CCS_NOMOVEY:
// where it is vertically; CCS_NOPARENTALIGN: where it is, at its own width; CCS_NORESIZE:
// not at all).
// Serves SB_SETPARTS/SB_GETPARTS, SB_SETTEXTW/SB_GETTEXTW/SB_GETTEXTLENGTHW (part 255 =
// the simple part; SBT_* types; tabs centre and right-align unless SBT_NOTABPARSING),
// SB_SIMPLE/SB_ISSIMPLE (SBN_SIMPLEMODECHANGE), SB_GETRECT, SB_GETBORDERS,
// SB_SETMINHEIGHT, SB_SETBKCOLOR, WM_SETTEXT/WM_GETTEXT (part 0), WM_SETFONT.
// What must hold: the parts and their edges have the same count, 1 to 256; the grip
// drag sizes the top-level window from where the drag began, never below its minimum.
// Call flow: statusBarProcedure -> dispatch -> on* handlers; WM_SIZE -> fitToParent;
// WM_PAINT -> paint -> partRect per part (the simple part alone in simple mode);
// WM_NCLBUTTONDOWN on the grip -> beginSizing -> WM_MOUSEMOVE -> continueSizing ->
// WM_LBUTTONUP -> endSizing.
#include "commctrl.h"

#include "controls/control_kit.h"
#include "controls/control_registration.h"
#include "controls/control_state.h"
#include "controls/notify.h"
#include "windowsx.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::controls::status {

namespace {

// SB_GETBORDERS reports horizontalBorder, verticalBorder and partGap in this order, and partRect
// lays the parts out with the same three, so a caller's arithmetic agrees with what is drawn.
constexpr int horizontalBorder = 0;
constexpr int verticalBorder = 2;
constexpr int partGap = 2;
constexpr int textInset = 4;
constexpr int maximumParts = 256;
constexpr COLORREF separatorColour = RGB(215, 215, 215);
constexpr COLORREF gripColour = RGB(160, 160, 160);

// A part holds either text or an owner-draw value: onSetText clears the one when it stores the
// other.
struct Part {
    std::u16string text;
    UINT type = 0;        // SBT_* bits
    LPARAM ownerData = 0; // the value of an SBT_OWNERDRAW part, which has no text
};

struct StatusBar {
    HWND window = nullptr;
    bool destroyed = false;
    // Runs parallel to parts: partRect indexes edges with a part's index, so the two must change
    // together, as in onSetParts.
    std::vector<int> edges{-1}; // right edges of the parts; -1 runs to the bar's right end
    std::vector<Part> parts{1};
    Part simplePart;
    bool simple = false;
    HFONT font = nullptr; // not owned
    int fontHeight = 0;
    int minimumHeight = 0;
    COLORREF background = CLR_DEFAULT;
    bool fitting = false;
    // The grip drag: the top-level window's size and the pointer where it began.
    bool sizing = false;
    // Meaningful only while sizing is true. dragStart is in screen coordinates, which stay valid
    // while the bar itself moves with the window's edge.
    HWND sizedWindow = nullptr;
    POINT dragStart{};
    SIZE startSize{};
};

DWORD styleOf(const StatusBar& bar) { return static_cast<DWORD>(GetWindowLongW(bar.window, GWL_STYLE)); }

RECT clientOf(const StatusBar& bar)
{
    RECT client{};
    GetClientRect(bar.window, &client);
    return client;
}

// Upper limit for SB_SETMINHEIGHT. The message carries an unsigned WPARAM, so a caller's -1
// arrives as a huge number and ends up as this height too.
constexpr int tallestBar = 0x7FFF;

int gripWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// Returns null when there is nothing to size: the bar is itself the root window, the top-level
// window is maximized, or it has no sizing frame.
HWND sizableTopLevel(const StatusBar& bar)
{
    HWND top = GetAncestor(bar.window, GA_ROOT);
    if (top == nullptr || top == bar.window || IsZoomed(top))
        return nullptr;
    return (GetWindowLongW(top, GWL_STYLE) & WS_THICKFRAME) ? top : nullptr;
}

// Decides whether the grip is drawn and can be hit. partRect reserves the grip's room by the style
// alone, so the parts keep their right limit when the window is maximized and the grip disappears.
bool showsGrip(const StatusBar& bar) { return (styleOf(bar) & SBARS_SIZEGRIP) && sizableTopLevel(bar) != nullptr; }

RECT gripRect(const StatusBar& bar)
{
    RECT client = clientOf(bar);
    return RECT{client.right - gripWidth(), client.top, client.right, client.bottom};
}

// SB_SETMINHEIGHT takes any int: the height saturates to a coordinate the core can place.
int barHeight(const StatusBar& bar)
{
    // The larger of the font's height plus 3 and the requested minimum, with a border above and
    // below. A 13-pixel font with no minimum gives 16 + 4 = 20; a minimum of 30 gives 34.
    return saturatedCoordinate(static_cast<std::int64_t>(std::max(bar.fontHeight + 3, bar.minimumHeight)) +
                               2 * verticalBorder);
}

// The index must be valid unless the bar is simple, where it is ignored. With a right limit of 300
// and edges 100, 200, -1 the parts span 0-100, 102-200 and 202-300.
RECT partRect(const StatusBar& bar, int index)
{
    RECT client = clientOf(bar);
    int right = client.right - ((styleOf(bar) & SBARS_SIZEGRIP) ? gripWidth() : 0);
    if (bar.simple)
        return RECT{0, verticalBorder, right, client.bottom};
    int left = horizontalBorder;
    // Each pass overwrites left, so only the edge just before the wanted part counts. Edges beyond
    // the right limit are cut back to it.
    for (int i = 0; i < index; ++i) {
        int edge = bar.edges[static_cast<std::size_t>(i)];
        left = (edge < 0 ? right : std::min(edge, right)) + partGap;
    }
    int edge = bar.edges[static_cast<std::size_t>(index)];
    int partRight = edge < 0 ? right : std::min(edge, right);
    // When the edge before this part already reaches the right limit, left would lie a gap beyond
    // partRight. The minimum turns that into an empty rectangle instead of an inverted one: with
    // edges 400, -1 and a limit of 300, part 1 becomes 300-300.
    return RECT{std::min(left, partRight), verticalBorder, partRight, client.bottom};
}

void invalidate(StatusBar& bar)
{
    if (!bar.destroyed)
        InvalidateRect(bar.window, nullptr, TRUE);
}

// barHeight reads this cached height, so it has to be refreshed whenever the font changes.
void updateFontHeight(StatusBar& bar) { bar.fontHeight = fontMetrics(bar.window, bar.font).tmHeight; }

void fitToParent(StatusBar& bar) { fitBarToParent(bar.window, barHeight(bar), BarEdge::bottom, bar.fitting); }

// --- text -------------------------------------------------------------------------

Part* partAt(StatusBar& bar, UINT index)
{
    // Tested before the parts, so 255 names the simple text whether or not simple mode is on.
    if (index == SB_SIMPLEID)
        return &bar.simplePart;
    // Null for an index past the last part, which callers must check. The pointer goes into the
    // vector, so it must not be kept across a change of the part count.
    return index < bar.parts.size() ? &bar.parts[index] : nullptr;
}

// Packs the length into the low word and the SBT_* bits into the high word: "Ready" with
// SBT_NOBORDERS (0x0100) gives 0x01000005. An owner-draw part answers with its stored value
// instead.
LRESULT textResult(const Part& part)
{
    if (part.type & SBT_OWNERDRAW)
        return part.ownerData;
    // Without the limit the cast to WORD would wrap, and a text of 65536 characters would report a
    // length of 0.
    std::size_t length = std::min<std::size_t>(part.text.size(), 0xFFFF);
    return MAKELRESULT(static_cast<WORD>(length), static_cast<WORD>(part.type));
}

LRESULT onSetText(StatusBar& bar, WPARAM wParam, LPARAM lParam)
{
    // The low byte of wParam is the part and the high byte its type, so 0x0102 means part 2 with
    // SBT_NOBORDERS.
    Part* part = partAt(bar, LOBYTE(wParam));
    if (part == nullptr)
        return FALSE;
    part->type = LOWORD(wParam) & 0xFF00;
    if (part->type & SBT_OWNERDRAW) {
        part->text.clear();
        part->ownerData = lParam;
    } else {
        auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // A null pointer is accepted and empties the part.
        part->text = text != nullptr ? std::u16string(text) : std::u16string();
        part->ownerData = 0;
    }
    invalidate(bar);
    return TRUE;
}

// Copies the whole text and its terminator: SB_GETTEXTW, as Win32's, takes no buffer
// size (SB_GETTEXTLENGTHW tells the caller how much room to give).
LRESULT onGetText(StatusBar& bar, WPARAM wParam, LPARAM lParam)
{
    Part* part = partAt(bar, LOBYTE(wParam));
    if (part == nullptr)
        return 0;
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    if (buffer != nullptr && !(part->type & SBT_OWNERDRAW)) {
        // The same limit as in textResult, so the length returned is the number of characters
        // copied. The caller's buffer needs room for one more, the terminator.
        std::size_t length = std::min<std::size_t>(part->text.size(), 0xFFFF);
        std::memcpy(buffer, part->text.data(), length * sizeof(WCHAR));
        buffer[length] = 0;
    }
    return textResult(*part);
}

LRESULT onSetParts(StatusBar& bar, int count, const int* edges)
{
    // Checked before anything is changed, so a refused call leaves the old parts in place.
    if (count < 1 || count > maximumParts || edges == nullptr)
        return FALSE;
    bar.edges.assign(edges, edges + count);
    // Parts that remain keep their text and type, those past the new count are dropped, and added
    // ones start empty.
    bar.parts.resize(static_cast<std::size_t>(count));
    invalidate(bar);
    return TRUE;
}

LRESULT onGetParts(const StatusBar& bar, int count, int* edges)
{
    // Copies no more than the caller has room for, yet the result is the full count, so a caller
    // can ask with a null array first and then allocate.
    if (edges != nullptr)
        for (int i = 0; i < std::min(count, static_cast<int>(bar.edges.size())); ++i)
            edges[i] = bar.edges[static_cast<std::size_t>(i)];
    return static_cast<LRESULT>(bar.edges.size());
}

// --- painting ---------------------------------------------------------------------

void drawPartText(HDC dc, const Part& part, const RECT& rect)
{
    // The inset applies on both sides, so a part 8 pixels wide or less has no room and draws
    // nothing.
    RECT inner{rect.left + textInset, rect.top, rect.right - textInset, rect.bottom};
    if (part.type & SBT_OWNERDRAW || inner.right <= inner.left)
        return;
    // Up to three tab-separated pieces: left, centred, right-aligned.
    std::u16string pieces[3];
    int piece = 0;
    // Only the first two tabs split the text; a later one stays in the right-aligned piece. "a",
    // tab, "b", tab, "c" gives a left, b centred and c right, while a text that starts with one
    // tab is simply centred.
    for (char16_t c : part.text) {
        if (c == u'\t' && !(part.type & SBT_NOTABPARSING) && piece < 2)
            ++piece;
        else
            pieces[piece].push_back(c);
    }
    const UINT alignments[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int i = 0; i < 3; ++i) {
        if (pieces[i].empty())
            continue;
        // Each piece gets the part's whole inner width, because the alignment flag and not a
        // division into columns puts it in place.
        RECT textRect = inner;
        DrawTextW(dc, pieces[i].data(), static_cast<int>(pieces[i].size()), &textRect,
                  alignments[i] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

void drawGrip(HDC dc, const StatusBar& bar)
{
    RECT client = clientOf(bar);
    // Six dots in a triangle against the bottom-right corner, each with a light
    // shadow below and to the right.
    for (int row = 0; row < 3; ++row) {
        // The rows hold 3, 2 and 1 dots from the bottom up, each row starting at the right. In a
        // client area of 300 by 20 the corner dot is at 295, 15 and its left neighbour at 291, 15.
        for (int column = 0; column < 3 - row; ++column) {
            int x = client.right - 5 - 4 * column;
            int y = client.bottom - 5 - 4 * row;
            // The highlight goes first, one pixel down and right, so that the dot painted over it
            // leaves only its lower and right edges showing.
            fillSolid(dc, RECT{x + 1, y + 1, x + 3, y + 3}, GetSysColor(COLOR_BTNHIGHLIGHT));
            fillSolid(dc, RECT{x, y, x + 2, y + 2}, gripColour);
        }
    }
}

void paint(StatusBar& bar, HDC dc)
{
    RECT client = clientOf(bar);
    DcState saved(dc, controlFont(bar.font));
    // Has to cover the whole client area, because WM_ERASEBKGND reports the background as done
    // without painting.
    fillSolid(dc, client, bar.background == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : bar.background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (bar.simple) {
        drawPartText(dc, bar.simplePart, partRect(bar, 0));
    } else {
        const int count = static_cast<int>(bar.parts.size());
        for (int i = 0; i < count; ++i) {
            RECT rect = partRect(bar, i);
            drawPartText(dc, bar.parts[static_cast<std::size_t>(i)], rect);
            // The line takes the first pixel of the gap after the part, since rect.right lies just
            // outside it. The last part gets none, and SBT_NOBORDERS drops it for its own part.
            if (i + 1 < count && !(bar.parts[static_cast<std::size_t>(i)].type & SBT_NOBORDERS))
                fillSolid(dc, RECT{rect.right, rect.top, rect.right + 1, rect.bottom - verticalBorder},
                          separatorColour);
        }
    }
    // Drawn last so that neither the background nor a part covers it.
    if (showsGrip(bar))
        drawGrip(dc, bar);
}

// --- the grip -----------------------------------------------------------------------

LRESULT onHitTest(StatusBar& bar, WPARAM wParam, LPARAM lParam)
{
    if (showsGrip(bar)) {
        // WM_NCHITTEST carries screen coordinates, while gripRect is in the bar's client
        // coordinates.
        POINT point = pointOf(lParam);
        ScreenToClient(bar.window, &point);
        RECT grip = gripRect(bar);
        // With this answer Windows shows the diagonal sizing cursor and reports a press here as
        // WM_NCLBUTTONDOWN with HTBOTTOMRIGHT, which dispatch passes to beginSizing.
        if (PtInRect(&grip, point))
            return HTBOTTOMRIGHT;
    }
    return DefWindowProcW(bar.window, WM_NCHITTEST, wParam, lParam);
}

void beginSizing(StatusBar& bar, POINT screen)
{
    // Asked again because the press message proves nothing about the window: it may have been
    // maximized or lost its frame since the hit test.
    HWND top = sizableTopLevel(bar);
    if (top == nullptr)
        return;
    RECT rect{};
    GetWindowRect(top, &rect);
    bar.sizing = true;
    bar.sizedWindow = top;
    bar.dragStart = screen;
    bar.startSize = SIZE{rect.right - rect.left, rect.bottom - rect.top};
    // The pointer soon leaves the small grip; capture keeps WM_MOUSEMOVE and the final
    // WM_LBUTTONUP coming to the bar.
    SetCapture(bar.window);
}

void continueSizing(StatusBar& bar, POINT client)
{
    if (!bar.sizing || !IsWindow(bar.sizedWindow))
        return;
    POINT screen = client;
    // The bar can move with the window's bottom edge during the drag, so client positions from two
    // moves cannot be compared; screen positions can.
    ClientToScreen(bar.window, &screen);
    MINMAXINFO limits{};
    // The system's limits serve as defaults, and the window may change them while it handles
    // WM_GETMINMAXINFO.
    limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    limits.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessageW(bar.sizedWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // The message above ran the window's own code, which may have destroyed the bar or ended the
    // drag.
    if (bar.destroyed || !bar.sizing)
        return;
    // Measured from the start of the drag, not from the last move, so clamping never adds up to an
    // offset. A window of 800 by 600 whose pointer has gone 50 right and 20 up becomes 850 by 580.
    int width = bar.startSize.cx + screen.x - bar.dragStart.x;
    int height = bar.startSize.cy + screen.y - bar.dragStart.y;
    width = std::max<int>(width, limits.ptMinTrackSize.x);
    height = std::max<int>(height, limits.ptMinTrackSize.y);
    // A maximum of zero or less counts as no limit.
    if (limits.ptMaxTrackSize.x > 0)
        width = std::min<int>(width, limits.ptMaxTrackSize.x);
    if (limits.ptMaxTrackSize.y > 0)
        height = std::min<int>(height, limits.ptMaxTrackSize.y);
    // SWP_NOMOVE keeps the top-left corner where it is, so only the right and bottom edges follow
    // the pointer.
    SetWindowPos(bar.sizedWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void endSizing(StatusBar& bar)
{
    if (!bar.sizing)
        return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED back
    // through dispatch, which should then find the drag already over.
    bar.sizing = false;
    bar.sizedWindow = nullptr;
    if (GetCapture() == bar.window)
        ReleaseCapture();
}

// --- messages -----------------------------------------------------------------------

LRESULT onCreate(StatusBar& bar, const CREATESTRUCTW* create)
{
    bar.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Must come before fitToParent, whose height is computed from the font height.
    updateFontHeight(bar);
    // A window name may be a resource ordinal instead of a string pointer; reading that as text
    // would access an invalid address.
    if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
        bar.parts[0].text = create->lpszName;
    fitToParent(bar);
    return 0;
}

LRESULT onPaintMessage(StatusBar& bar, HDC given)
{
    return paintOrPrint(bar.window, given, [&](HDC dc, const RECT&) { paint(bar, dc); });
}

LRESULT onGetTextLength(StatusBar& bar, WPARAM wParam)
{
    Part* part = partAt(bar, LOBYTE(wParam));
    return part != nullptr ? textResult(*part) : 0;
}

LRESULT onGetRect(StatusBar& bar, int index, RECT* rect)
{
    // In simple mode there is one rectangle, so any index from 0 up gets it, even one beyond the
    // last part.
    if (rect == nullptr || index < 0 || (!bar.simple && index >= static_cast<int>(bar.parts.size())))
        return FALSE;
    *rect = partRect(bar, bar.simple ? 0 : index);
    return TRUE;
}

LRESULT onGetBorders(int* borders)
{
    if (borders == nullptr)
        return FALSE;
    // Writes three ints, so the caller's array must have at least that many.
    borders[0] = horizontalBorder;
    borders[1] = verticalBorder;
    borders[2] = partGap;
    return TRUE;
}

LRESULT onSimple(StatusBar& bar, bool simple)
{
    // Setting the mode the bar already has neither repaints nor notifies.
    if (simple != bar.simple) {
        bar.simple = simple;
        invalidate(bar);
        NMHDR header{};
        // Sent after the mode is stored, so a parent that asks SB_ISSIMPLE from its handler gets
        // the new one. It also comes last, as that handler may destroy the bar.
        notifyParent(bar.window, header, static_cast<int>(SBN_SIMPLEMODECHANGE));
    }
    return 0;
}

LRESULT onSetBackground(StatusBar& bar, COLORREF colour)
{
    // CLR_DEFAULT, the initial value, can come back here; paint turns it into the system's button
    // face colour.
    COLORREF previous = bar.background;
    bar.background = colour;
    invalidate(bar);
    return static_cast<LRESULT>(previous);
}

// WM_GETTEXT: part 0's text.
LRESULT onGetWindowText(const StatusBar& bar, WPARAM units, LPWSTR buffer)
{
    // Zero units must be refused here, since units - 1 below would wrap to a huge count.
    if (buffer == nullptr || units == 0)
        return 0;
    const std::u16string& text = bar.parts[0].text;
    // units includes the terminator, so a buffer of 6 receives the first 5 characters of a longer
    // text.
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(units - 1));
    std::memcpy(buffer, text.data(), count * sizeof(WCHAR));
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT onSetFont(StatusBar& bar, HFONT font, bool redraw)
{
    bar.font = font;
    updateFontHeight(bar);
    if (redraw)
        invalidate(bar);
    return 0;
}

LRESULT dispatch(StatusBar& bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return onCreate(bar, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case SB_SETTEXTW:
        return onSetText(bar, wParam, lParam);
    case SB_GETTEXTW:
        return onGetText(bar, wParam, lParam);
    case SB_GETTEXTLENGTHW:
        return onGetTextLength(bar, wParam);
    case SB_SETPARTS:
        return onSetParts(bar, static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS:
        return onGetParts(bar, static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
    case SB_GETRECT:
        return onGetRect(bar, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case SB_GETBORDERS:
        return onGetBorders(reinterpret_cast<int*>(lParam));
    // Only stores the value; the window takes its new height at the next WM_SIZE.
    case SB_SETMINHEIGHT:
        // Kept to a height a window can have, so that the borders added to it cannot overflow.
        bar.minimumHeight = static_cast<int>(std::min<WPARAM>(wParam, tallestBar));
        return 0;
    case SB_SIMPLE:
        return onSimple(bar, wParam != 0);
    case SB_ISSIMPLE:
        return bar.simple ? TRUE : FALSE;
    case SB_SETBKCOLOR:
        return onSetBackground(bar, static_cast<COLORREF>(lParam));
    case SB_SETICON:
    case SB_GETICON:
    case SB_SETTIPTEXTW:
    case SB_GETTIPTEXTW:
        return 0;
    case WM_SETTEXT:
        // A wParam of 0 means part 0 with type 0, so WM_SETTEXT also removes any SBT_* bits the
        // part had.
        return onSetText(bar, 0, lParam);
    case WM_GETTEXT:
        return onGetWindowText(bar, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(bar.parts[0].text.size());
    case WM_SETFONT:
        return onSetFont(bar, reinterpret_cast<HFONT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(bar.font);
    // The size in the message is not read; the bar works out its own from the parent.
    case WM_SIZE:
        fitToParent(bar);
        invalidate(bar);
        return 0;
    case WM_PAINT:
        return onPaintMessage(bar, nullptr);
    case WM_PRINTCLIENT:
        return onPaintMessage(bar, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills every pixel
    case WM_NCHITTEST:
        return onHitTest(bar, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        // Presses with any other hit code go on to the default procedure.
        if (wParam == static_cast<WPARAM>(HTBOTTOMRIGHT)) {
            beginSizing(bar, pointOf(lParam));
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        if (bar.sizing) {
            continueSizing(bar, pointOf(lParam));
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (bar.sizing) {
            endSizing(bar);
            return 0;
        }
        break;
    // The capture has already gone to another window, so the drag is dropped without releasing it.
    case WM_CAPTURECHANGED:
        bar.sizing = false;
        break;
    default:
        break;
    }
    return DefWindowProcW(bar.window, message, wParam, lParam);
}

LRESULT CALLBACK statusBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return stateProcedure<StatusBar>(window, message, wParam, lParam, dispatch);
}

} // namespace

} // namespace platform::controls::status

namespace platform::controls {

void registerStatusBarClass()
{
    // The redraw styles repaint the whole bar on a change of size, which parts that run to the
    // right end need.
    registerControlClass(
        {STATUSCLASSNAMEW, status::statusBarProcedure, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE});
}

} // namespace platform::controls

// The size is given as zero because onCreate fits the bar to its parent. A child window takes its
// identifier in the menu argument, hence the cast of id.
HWND WINAPI CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id)
{
    platform::controls::registerStatusBarClass();
    return CreateWindowExW(0, STATUSCLASSNAMEW, text, static_cast<DWORD>(style) | WS_CHILD, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}
