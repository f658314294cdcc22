// The Button class of user32: push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON), group
// boxes (BS_GROUPBOX) and check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX), in the flat light
// look. Serves BM_CLICK, BM_SETSTYLE, BM_GETSTATE/BM_SETSTATE, BM_GETCHECK/BM_SETCHECK,
// WM_SETFONT/WM_GETFONT, WM_GETDLGCODE; tells its parent BN_CLICKED (a click released
// over it, Space released, BM_CLICK) and with BS_NOTIFY BN_SETFOCUS/BN_KILLFOCUS.
// What must hold: BN_CLICKED is the last thing a handler does, so a parent may destroy
// the button inside it; a press ends (capture released, pushed look gone) whenever the
// focus, the capture or the enabled state goes.
// Call flow: WM_LBUTTONDOWN -> SetFocus, SetCapture, pushed -> WM_LBUTTONUP -> click
//   -> BN_CLICKED; WM_PAINT -> paintPushButton | paintGroupBox | paintCheckBox.
#include "dialogs/dialogs_internal.h"

#include "controls/control_kit.h"
#include "controls/notify.h"
#include "windowsx.h"

#include <algorithm>

namespace platform::dialogs {

namespace {

// The state of one button, handed to `dispatch` by controls::stateProcedure with each message. The
// style, the text and the enabled state are not copied here; they are asked of the window when
// needed.
struct Button {
    HWND window = nullptr;
    // Handlers test this after calls that can run other code, such as SetFocus or a message to the
    // parent, before they touch the window again.
    bool destroyed = false;
    HFONT font = nullptr;      // not owned
    bool pushed = false;       // the pressed look (BST_PUSHED)
    // Also tells a first loss of focus from a repeated one, see onFocus.
    bool focused = false;
    bool hot = false;          // the pointer is over it
    bool mouseHeld = false;    // a left press began on it and holds the capture
    // Kept apart from mouseHeld because a Space press takes no capture. The release of Space
    // counts only when this is set.
    bool spaceHeld = false;
    LRESULT check = BST_UNCHECKED;
};

// Colours of the flat light look.
constexpr COLORREF faceColour = RGB(225, 225, 225);
constexpr COLORREF borderColour = RGB(173, 173, 173);
// Serves for the pointer being over a button or check box as well as for the default push button.
constexpr COLORREF defaultBorderColour = RGB(0, 120, 215);
constexpr COLORREF hotFaceColour = RGB(229, 241, 251);
constexpr COLORREF pushedFaceColour = RGB(204, 228, 247);
constexpr COLORREF pushedBorderColour = RGB(0, 84, 153);
constexpr COLORREF disabledFaceColour = RGB(204, 204, 204);
constexpr COLORREF disabledBorderColour = RGB(191, 191, 191);
constexpr COLORREF disabledTextColour = RGB(131, 131, 131);
constexpr COLORREF groupLineColour = RGB(220, 220, 220);
constexpr COLORREF checkBorderColour = RGB(51, 51, 51);
// The strokes of the tick in paintCheckBox are fixed offsets inside a box of this size, so the two
// have to change together.
constexpr int checkBoxSize = 13;
constexpr int checkTextGap = 4;
constexpr int groupTextInset = 8;

DWORD styleOf(const Button& button) { return static_cast<DWORD>(GetWindowLongW(button.window, GWL_STYLE)); }
// The type is a number in the low bits, not a set of flags: BS_AUTOCHECKBOX is 3, which holds the
// bits of both BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2). Types are therefore compared whole.
// Reading the style afresh lets BM_SETSTYLE take effect at once.
DWORD typeOf(const Button& button) { return styleOf(button) & BS_TYPEMASK; }
bool isGroupBox(const Button& button) { return typeOf(button) == BS_GROUPBOX; }
bool isCheckBox(const Button& button)
{
    DWORD type = typeOf(button);
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

void invalidate(const Button& button)
{
    if (!button.destroyed)
        InvalidateRect(button.window, nullptr, TRUE);
}

void setPushed(Button& button, bool pushed)
{
    // Mouse moves call this again and again during a press; repainting only on a change avoids
    // needless drawing.
    if (button.pushed == pushed)
        return;
    button.pushed = pushed;
    invalidate(button);
}

// Ends a mouse or Space press without clicking.
void endPress(Button& button)
{
    button.spaceHeld = false;
    if (button.mouseHeld) {
        // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED back to this
        // button, and the handler would otherwise treat it as a second end of the press.
        button.mouseHeld = false;
        // The capture may have passed to another window already, and that one must keep it.
        if (GetCapture() == button.window)
            ReleaseCapture();
    }
    setPushed(button, false);
}

// The click: an auto check box turns over, then the parent hears BN_CLICKED. Nothing
// may follow the notification, which can destroy the button.
void click(Button& button)
{
    // A BS_CHECKBOX does not turn itself over: its parent hears BN_CLICKED and sets the mark with
    // BM_SETCHECK. The state changes before the notification, so a parent that asks inside it gets
    // the new value.
    if (typeOf(button) == BS_AUTOCHECKBOX) {
        button.check = button.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        invalidate(button);
    }
    controls::commandParent(button.window, BN_CLICKED);
}

std::u16string textOf(const Button& button)
{
    int length = GetWindowTextLengthW(button.window);
    // One unit more than the length leaves room for the terminating zero, which the resize then
    // drops. For "OK" the buffer holds 3 units and the result 2.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    length = GetWindowTextW(button.window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

LRESULT keyboardCues(const Button& button) { return SendMessageW(button.window, WM_QUERYUISTATE, 0, 0); }

// DT_HIDEPREFIX still removes the ampersand from the label but leaves out the underline, so the
// text keeps its width when the cues appear.
UINT prefixFlags(const Button& button) { return (keyboardCues(button) & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0; }

// The rectangle is taken by value because DrawFocusRect wants a pointer to one that can be
// changed. It draws by inverting, so a second call on the same spot would wipe the first.
void drawFocus(const Button& button, HDC dc, RECT rect)
{
    if (button.focused && !(keyboardCues(button) & UISF_HIDEFOCUS))
        DrawFocusRect(dc, &rect);
}

using controls::fillSolid;
using controls::frameSolid;

void paintPushButton(const Button& button, HDC dc, const RECT& client)
{
    const bool enabled = IsWindowEnabled(button.window) != FALSE;
    const bool isDefault = typeOf(button) == BS_DEFPUSHBUTTON;
    COLORREF face = faceColour;
    COLORREF border = borderColour;
    // The order sets which look wins: disabled over pushed, pushed over hot, hot over default. A
    // default button under the pointer therefore takes the hot face, with the same border colour
    // as before.
    if (!enabled) {
        face = disabledFaceColour;
        border = disabledBorderColour;
    } else if (button.pushed) {
        face = pushedFaceColour;
        border = pushedBorderColour;
    } else if (button.hot) {
        face = hotFaceColour;
        border = defaultBorderColour;
    } else if (isDefault) {
        border = defaultBorderColour;
    }
    fillSolid(dc, client, face);
    frameSolid(dc, client, border);
    // A second frame just inside the first makes the default border two pixels thick. Disabled and
    // pushed buttons keep the thin one.
    if (isDefault && enabled && !button.pushed) {
        RECT inner = client;
        InflateRect(&inner, -1, -1);
        frameSolid(dc, inner, border);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? GetSysColor(COLOR_BTNTEXT) : disabledTextColour);
    RECT text = client;
    std::u16string label = textOf(button);
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | prefixFlags(button));
    RECT focus = client;
    // Three pixels in clears the two-pixel default border. In a client area of 80 by 24 the focus
    // rectangle runs from (3, 3) to (77, 21).
    InflateRect(&focus, -3, -3);
    drawFocus(button, dc, focus);
}

void paintGroupBox(const Button& button, HDC dc, const RECT& client, HBRUSH brush)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT line = client;
    // Lowers the top line to the middle of the label's height. With a text height of 16 the line
    // lies at 8 while the label takes rows 0 to 16.
    line.top += metrics.tmHeight / 2;
    frameSolid(dc, line, groupLineColour);
    std::u16string label = textOf(button);
    // Without a label the top line stays whole, so no gap is cleared.
    if (label.empty())
        return;
    RECT text{client.left + groupTextInset, client.top, client.right - groupTextInset, client.top + metrics.tmHeight};
    UINT format = DT_LEFT | DT_SINGLELINE | prefixFlags(button);
    RECT measured = text;
    // DT_CALCRECT draws nothing and only fits `measured` to the text. The gap in the line has to
    // be cleared before the label is drawn over it.
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &measured, format | DT_CALCRECT);
    // The gap reaches two pixels past the text on both sides but not beyond the label's area. In a
    // client area 200 wide the label may use 8 to 192; a text 40 wide clears 6 to 50.
    measured.right = std::min(measured.right + 2, text.right);
    measured.left -= 2;
    measured.bottom = text.bottom;
    FillRect(dc, &measured, brush);
    SetBkMode(dc, TRANSPARENT);
    // When enabled, the text colour already in the DC stands, so one set by the parent while
    // answering WM_CTLCOLORSTATIC is respected.
    if (!IsWindowEnabled(button.window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text, format);
}

void paintCheckBox(const Button& button, HDC dc, const RECT& client)
{
    const bool enabled = IsWindowEnabled(button.window) != FALSE;
    // Centres the box in the height: in a client area 23 high it starts at 5 and ends at 18.
    int top = client.top + (client.bottom - client.top - checkBoxSize) / 2;
    RECT box{client.left, top, client.left + checkBoxSize, top + checkBoxSize};
    fillSolid(dc, box, button.pushed ? pushedFaceColour : GetSysColor(COLOR_WINDOW));
    frameSolid(dc, box, enabled ? (button.hot ? defaultBorderColour : checkBorderColour) : disabledBorderColour);
    if (button.check != BST_UNCHECKED) {
        // A tick of two strokes, three pixels thick.
        HPEN pen = CreatePen(PS_SOLID, 1, enabled ? GetSysColor(COLOR_BTNTEXT) : disabledTextColour);
        HGDIOBJ previous = SelectObject(dc, pen);
        // The same tick is drawn three times, each one pixel lower, which gives the thickness with
        // a one-pixel pen.
        for (int thickness = 0; thickness < 3; ++thickness) {
            MoveToEx(dc, box.left + 3, box.top + 5 + thickness, nullptr);
            LineTo(dc, box.left + 5, box.top + 7 + thickness);
            LineTo(dc, box.left + 10, box.top + 2 + thickness);
        }
        // The old pen goes back first, because a pen must not be deleted while it is selected into
        // a DC.
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
    std::u16string label = textOf(button);
    RECT text{box.right + checkTextGap, client.top, client.right, client.bottom};
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | prefixFlags(button);
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text, format);
    // The focus rectangle surrounds the label, not the box, so an empty label gets none.
    if (!label.empty()) {
        RECT measured = text;
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &measured, format | DT_CALCRECT);
        int height = measured.bottom - measured.top;
        // Repeats the vertical centring of DT_VCENTER and adds one pixel all round. With a text 16
        // high in a client area of 24, the top is 3 and the bottom, filled in below, is 21.
        RECT focus{measured.left - 1, client.top + (client.bottom - client.top - height) / 2 - 1,
                   std::min(measured.right + 1, client.right), 0};
        focus.bottom = focus.top + height + 2;
        drawFocus(button, dc, focus);
    }
}

void paint(Button& button, HDC dc)
{
    // Without WM_SETFONT the stock system font is used, which nobody has to delete.
    controls::DcState saved(dc, button.font != nullptr ? button.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    RECT client{};
    GetClientRect(button.window, &client);
    HWND parent = GetParent(button.window);
    // Group boxes and check boxes ask for the colours of static text, so they blend into the
    // parent's background; push buttons ask as buttons.
    const UINT colourMessage = (isGroupBox(button) || isCheckBox(button)) ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN;
    // The parent may answer with its own brush and may set colours in the DC, so it is asked
    // before the drawing starts. Without a parent the default procedure answers.
    auto brush = reinterpret_cast<HBRUSH>(
        parent != nullptr ? SendMessageW(parent, colourMessage, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(button.window))
                          : DefWindowProcW(button.window, colourMessage, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(button.window)));
    // The parent's handler runs arbitrary code and can destroy the button in the middle of its
    // painting.
    if (button.destroyed)
        return;
    // A group box paints its frame and label only: the controls inside it show through.
    if (!isGroupBox(button))
        FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE));
    if (isGroupBox(button))
        paintGroupBox(button, dc, client, brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE));
    else if (isCheckBox(button))
        paintCheckBox(button, dc, client);
    else
        paintPushButton(button, dc, client);
}

bool pointInside(const Button& button, LPARAM lParam)
{
    RECT client{};
    GetClientRect(button.window, &client);
    // These macros keep the sign. During a capture the pointer can be left of or above the button,
    // and -3 read as an unsigned word would become 65533. PtInRect leaves out the right and bottom
    // edges, so x = 80 is outside a width of 80.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point) != FALSE;
}

LRESULT onMouse(Button& button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second press of a quick pair arrives under this message.
    // Treating it as an ordinary press keeps fast clicking from losing every other click.
    case WM_LBUTTONDBLCLK:
        if (isGroupBox(button))
            return 0;
        if (GetFocus() != button.window) {
            SetFocus(button.window);
            // Moving the focus notifies this window, the one that loses it and their parents; one
            // of them may destroy the button.
            if (button.destroyed)
                return 0;
        }
        // The capture brings the release here even when the pointer has left the button, so the
        // press cannot be left hanging.
        SetCapture(button.window);
        button.mouseHeld = true;
        setPushed(button, true);
        return 0;
    case WM_MOUSEMOVE:
        if (button.mouseHeld) {
            // Dragging off the button lifts it and dragging back presses it again; the capture is
            // kept meanwhile.
            setPushed(button, pointInside(button, lParam));
        } else if (!button.hot && !isGroupBox(button)) {
            button.hot = true;
            // WM_MOUSELEAVE comes only once per request. The request is made when `hot` turns on
            // and again only after a leave has turned it off.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, button.window, 0};
            TrackMouseEvent(&track);
            invalidate(button);
        }
        return 0;
    case WM_MOUSELEAVE:
        button.hot = false;
        invalidate(button);
        return 0;
    case WM_LBUTTONUP: {
        if (!button.mouseHeld)
            return 0;
        // Worked out before endPress, which clears `pushed`. A release away from the button ends
        // the press without a click.
        const bool clicked = button.pushed && pointInside(button, lParam);
        endPress(button);
        if (clicked && !button.destroyed)
            click(button);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // lParam names the window that gets the capture. The button taking it itself is no loss;
        // otherwise the press ends here without a release, since the capture is already gone.
        if (button.mouseHeld && reinterpret_cast<HWND>(lParam) != button.window) {
            button.mouseHeld = false;
            setPushed(button, false);
        }
        return 0;
    default: return DefWindowProcW(button.window, message, wParam, lParam);
    }
}

LRESULT onKey(Button& button, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wParam != VK_SPACE || isGroupBox(button))
        return DefWindowProcW(button.window, message, wParam, lParam);
    if (message == WM_KEYDOWN) {
        // Space is ignored during a mouse press, so the two cannot each give a click. Repeated
        // key-downs from a held key change nothing after the first.
        if (!button.mouseHeld) {
            button.spaceHeld = true;
            setPushed(button, true);
        }
        return 0;
    }
    // Space may have gone down while another window had the focus, or the press may have been
    // ended since; such a release is no click.
    if (!button.spaceHeld)
        return 0;
    // Saved first because endPress clears it. The press is ended before the click, since the
    // button may not exist afterwards.
    const bool clicked = button.pushed;
    endPress(button);
    if (clicked)
        click(button);
    return 0;
}

void notifyFocus(Button& button, WORD code)
{
    if (styleOf(button) & BS_NOTIFY)
        controls::commandParent(button.window, code);
}

LRESULT onFocus(Button& button, UINT message, WPARAM wParam)
{
    HWND parent = GetParent(button.window);
    if (message == WM_SETFOCUS) {
        button.focused = true;
        invalidate(button);
        // The button with the focus is passed on before BN_SETFOCUS goes out, and `destroyed` is
        // checked in between.
        if (parent != nullptr)
            updateDefaultFrame(parent, button.window);
        if (!button.destroyed)
            notifyFocus(button, BN_SETFOCUS);
        return 0;
    }
    if (!button.focused)
        return 0; // a second loss, sent while the window is destroyed inside the first
    // Cleared before the calls below, so that a nested WM_KILLFOCUS returns at the test above.
    button.focused = false;
    endPress(button);
    HWND next = reinterpret_cast<HWND>(wParam);
    // The window that gets the focus is named only if it lies in the same parent; focus that
    // leaves the parent is passed on as null.
    if (parent != nullptr && !button.destroyed)
        updateDefaultFrame(parent, (next != nullptr && IsChild(parent, next)) ? next : nullptr);
    if (!button.destroyed)
        notifyFocus(button, BN_KILLFOCUS);
    return 0;
}

// Tells the dialog code what kind of control this is, based on the style at that moment, so a
// button made default by BM_SETSTYLE answers differently from then on.
LRESULT dialogCode(const Button& button)
{
    switch (typeOf(button)) {
    case BS_GROUPBOX: return DLGC_STATIC;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return DLGC_BUTTON;
    default: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    }
}

LRESULT onButtonMessage(Button& button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_CLICK: {
        if (isGroupBox(button) || !IsWindowEnabled(button.window))
            return 0;
        RECT client{};
        GetClientRect(button.window, &client);
        LPARAM centre = MAKELPARAM(static_cast<WORD>(client.right / 2), static_cast<WORD>(client.bottom / 2));
        // Goes through the same path as a real mouse press, so focus, capture and the pushed look
        // behave alike. The centre lies inside the button, so the release counts as a click: for
        // 80 by 24 it is (40, 12).
        SendMessageW(button.window, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        // The press moves the focus, and that can end with the button destroyed.
        if (!button.destroyed)
            SendMessageW(button.window, WM_LBUTTONUP, 0, centre);
        return 0;
    }
    case BM_SETSTYLE: {
        DWORD style = styleOf(button);
        // The upper half holds the WS_ styles and must survive; only the lower half, with the BS_
        // styles, is replaced. Style 0x50010001 with wParam 0 becomes 0x50010000, a default button
        // turned plain.
        DWORD updated = (style & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFFu);
        if (updated != style) {
            SetWindowLongW(button.window, GWL_STYLE, static_cast<LONG>(updated));
            if (lParam)
                invalidate(button);
        }
        return 0;
    }
    case BM_GETSTATE:
        // The check value and the flags use separate bits, so they can be joined: checked (1) with
        // the focus (8) gives 9.
        return button.check | (button.pushed ? BST_PUSHED : 0) | (button.focused ? BST_FOCUS : 0) |
               (button.hot ? BST_HOT : 0);
    // Changes the look only. No press begins, so a later release of the mouse or of Space gives no
    // click from this.
    case BM_SETSTATE: setPushed(button, wParam != 0); return 0;
    case BM_GETCHECK: return isCheckBox(button) ? button.check : BST_UNCHECKED;
    case BM_SETCHECK:
        // Only the BST_CHECKED bit counts, so a wParam of 2 clears the mark. The parent is not
        // notified, so it may send this from inside its BN_CLICKED handler without starting a
        // loop.
        if (isCheckBox(button) && button.check != static_cast<LRESULT>(wParam & BST_CHECKED)) {
            button.check = static_cast<LRESULT>(wParam & BST_CHECKED);
            invalidate(button);
        }
        return 0;
    default: return 0;
    }
}

LRESULT dispatch(Button& button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // WM_PRINTCLIENT brings the DC to draw into in wParam; for WM_PAINT null is passed
        // instead.
        return controls::paintOrPrint(button.window, message == WM_PAINT ? nullptr : reinterpret_cast<HDC>(wParam),
                                      [&](HDC dc, const RECT&) { paint(button, dc); });
    // Claims the background as erased, because `paint` fills it itself; erasing here as well would
    // make the button flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_CAPTURECHANGED: return onMouse(button, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP: return onKey(button, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return onFocus(button, message, wParam);
    case WM_ENABLE:
        // A disabled button gets no more mouse input, so a press under way would never see its
        // release.
        if (!wParam)
            endPress(button);
        invalidate(button);
        return 0;
    case WM_GETDLGCODE: return dialogCode(button);
    case WM_NCHITTEST:
        if (isGroupBox(button))
            return HTTRANSPARENT;
        return DefWindowProcW(button.window, message, wParam, lParam);
    case WM_SETFONT:
        button.font = reinterpret_cast<HFONT>(wParam);
        // The sender says in the low word whether to repaint, so a dialog can set fonts before it
        // is shown without extra drawing.
        if (LOWORD(lParam))
            invalidate(button);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(button.font);
    case WM_SETTEXT:
    case WM_UPDATEUISTATE: {
        // The default procedure stores the new text or cue state first; the repaint then picks it
        // up, as both are read again while drawing.
        LRESULT result = DefWindowProcW(button.window, message, wParam, lParam);
        invalidate(button);
        return result;
    }
    case BM_CLICK:
    case BM_SETSTYLE:
    case BM_GETSTATE:
    case BM_SETSTATE:
    case BM_GETCHECK:
    case BM_SETCHECK: return onButtonMessage(button, message, wParam, lParam);
    default: return DefWindowProcW(button.window, message, wParam, lParam);
    }
}

LRESULT CALLBACK buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return controls::stateProcedure<Button>(window, message, wParam, lParam, dispatch);
}

} // namespace

void registerButtonClass()
{
    // CS_DBLCLKS is what brings the double-click message that onMouse treats as a press. The
    // redraw styles repaint the whole button on a change of size, which the centred label and the
    // frame along the edge need.
    controls::registerControlClass({u"Button", buttonProcedure, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW});
}

} // namespace platform::dialogs
