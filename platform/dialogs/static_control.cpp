// The Static class of user32: text (SS_LEFT, SS_CENTER, SS_RIGHT word-wrapped over as
// many lines as it needs; SS_LEFTNOWORDWRAP, SS_SIMPLE; SS_NOPREFIX, SS_CENTERIMAGE,
// SS_ENDELLIPSIS), icons (SS_ICON with STM_SETICON/STM_GETICON, STM_SETIMAGE/STM_GETIMAGE
// for IMAGE_ICON), and the rectangle and frame kinds. The parent's WM_CTLCOLORSTATIC
// answer paints the ground. A static is transparent to the mouse unless SS_NOTIFY, which
// makes it tell its parent STN_CLICKED, STN_DBLCLK, STN_ENABLE and STN_DISABLE.
// What must hold: a notification is the last thing its handler does (the parent may
// destroy the static inside it); the icon is the caller's and is never destroyed here.
#include "dialogs/dialogs_internal.h"

#include "controls/control_kit.h"
#include "controls/notify.h"

#include <algorithm>

namespace platform::dialogs {

namespace {

// Draws a child window whose look is chosen by its style bits and answers the messages sent to it.
// Messages enter through staticProcedure, which passes them with the window's state to dispatch.
// The state keeps only borrowed handles and a flag, while text, style and enabled state are read
// from the window when needed. Painting asks the parent for a brush and then branches to icon,
// text or shape. That request and the notifications run the parent's code, so paint and invalidate
// test the destroyed flag before they go on.
struct StaticControl {
    HWND window = nullptr;
    bool destroyed = false;
    HFONT font = nullptr; // not owned
    HICON icon = nullptr; // not owned
};

DWORD styleOf(const StaticControl& control) { return static_cast<DWORD>(GetWindowLongW(control.window, GWL_STYLE)); }
DWORD kindOf(const StaticControl& control) { return styleOf(control) & SS_TYPEMASK; }

void invalidate(const StaticControl& control)
{
    // Some callers arrive here after calls that can run other handlers, so the window may already
    // be gone and its handle unusable.
    if (!control.destroyed)
        InvalidateRect(control.window, nullptr, TRUE);
}

// The kind gives the base DrawTextW flags and the later tests adjust them, so those tests must
// stay after the switch.
UINT textFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigned rather than added: this kind loses DT_EXPANDTABS as well as wrapping, and its text
    // may run past the client rectangle.
    case SS_SIMPLE: format = DT_SINGLELINE | DT_NOCLIP; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // DrawTextW centres vertically only in single-line mode, so word breaking has to be taken out
    // again.
    if (style & SS_CENTERIMAGE)
        format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_VCENTER | DT_SINGLELINE;
    // The ellipsis styles share a two-bit field and SS_WORDELLIPSIS has both bits set, so it
    // serves as the mask. With 0x4000 the test holds; with 0xC000 or 0x8000 it fails, though a
    // plain bit test would accept 0xC000.
    if ((style & SS_WORDELLIPSIS) == SS_ENDELLIPSIS)
        format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_END_ELLIPSIS | DT_SINGLELINE;
    return format;
}

void paintText(const StaticControl& control, HDC dc, RECT client)
{
    int length = GetWindowTextLengthW(control.window);
    // One unit more than the text, because GetWindowTextW also writes a terminator.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    // The count actually copied replaces the first one, so DrawTextW never reads beyond what was
    // fetched.
    length = std::max(GetWindowTextW(control.window, text.data(), length + 1), 0);
    // This runs after the parent has answered WM_CTLCOLORSTATIC, so grey replaces any text colour
    // the parent chose for a disabled control.
    if (!IsWindowEnabled(control.window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    UINT format = textFormat(styleOf(control));
    // DT_HIDEPREFIX still consumes the ampersand and drops just the underline, unlike DT_NOPREFIX,
    // which shows the ampersand as text.
    if (SendMessageW(control.window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL)
        format |= DT_HIDEPREFIX;
    DrawTextW(dc, text.c_str(), length, &client, format);
}

void paintShape(DWORD kind, HDC dc, RECT client)
{
    switch (kind) {
    case SS_BLACKRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_3DSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(COLOR_3DHILIGHT)); break;
    case SS_BLACKFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_3DSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_3DHILIGHT)); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); break;
    // Kinds without a drawing of their own show only the ground that paint has already filled.
    default: break;
    }
}

bool drawsText(DWORD kind)
{
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP;
}

void paint(StaticControl& control, HDC dc)
{
    controls::DcState saved(dc,
                            control.font != nullptr ? control.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    RECT client{};
    GetClientRect(control.window, &client);
    HWND parent = GetParent(control.window);
    // Sent before anything is drawn, because the parent may set colours on this same device
    // context while it picks the brush. Without a parent, DefWindowProcW supplies the default
    // answer.
    auto brush = reinterpret_cast<HBRUSH>(
        parent != nullptr ? SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(control.window))
                          : DefWindowProcW(control.window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(control.window)));
    // The parent's handler may have destroyed the window, after which its style and text can no
    // longer be read.
    if (control.destroyed)
        return;
    const DWORD kind = kindOf(control);
    // The three solid rectangles cover the whole client area themselves. Frames and etched lines
    // leave most of it open and need the ground, with the face colour standing in for a null
    // brush.
    if (kind != SS_BLACKRECT && kind != SS_GRAYRECT && kind != SS_WHITERECT)
        FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE));
    if (kind == SS_ICON) {
        if (control.icon != nullptr)
            DrawIconEx(dc, 0, 0, control.icon, 0, 0, 0, nullptr, DI_NORMAL);
    } else if (drawsText(kind)) {
        paintText(control, dc, client);
    } else {
        paintShape(kind, dc, client);
    }
}

// Stores the handle before resizing, so a repaint caused by the resize already finds the new icon.
// The previous handle goes back to the caller, who still owns it.
HICON setIcon(StaticControl& control, HICON icon)
{
    HICON previous = control.icon;
    control.icon = icon;
    // Clearing the icon with null keeps the current size.
    if (kindOf(control) == SS_ICON && icon != nullptr)
        SetWindowPos(control.window, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    invalidate(control);
    return previous;
}

void notify(StaticControl& control, WORD code)
{
    if (styleOf(control) & SS_NOTIFY)
        controls::commandParent(control.window, code);
}

LRESULT onCreate(StaticControl& control, const CREATESTRUCTW* create)
{
    // An icon static names its icon resource in its text.
    if (kindOf(control) == SS_ICON && create != nullptr && create->lpszName != nullptr &&
        !IS_INTRESOURCE(create->lpszName) && create->lpszName[0] != 0)
        setIcon(control, LoadIconW(create->hInstance, create->lpszName));
    return 0;
}

LRESULT dispatch(StaticControl& control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return onCreate(control, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return controls::paintOrPrint(control.window, message == WM_PAINT ? nullptr : reinterpret_cast<HDC>(wParam),
                                      [&](HDC dc, const RECT&) { paint(control, dc); });
    // Claims the erase as done, since paint covers the ground itself; erasing here as well would
    // cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST:
        // HTTRANSPARENT passes the mouse on to the window underneath, so the button messages below
        // arrive only with SS_NOTIFY set.
        if (!(styleOf(control) & SS_NOTIFY))
            return HTTRANSPARENT;
        return DefWindowProcW(control.window, message, wParam, lParam);
    case WM_LBUTTONDOWN: notify(control, STN_CLICKED); return 0;
    case WM_LBUTTONDBLCLK: notify(control, STN_DBLCLK); return 0;
    case WM_ENABLE:
        // Invalidation comes first because the notification may end with the window destroyed.
        invalidate(control);
        notify(control, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETFONT:
        control.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            invalidate(control);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(control.font);
    case STM_SETICON: return reinterpret_cast<LRESULT>(setIcon(control, reinterpret_cast<HICON>(wParam)));
    case STM_GETICON: return reinterpret_cast<LRESULT>(control.icon);
    case STM_SETIMAGE:
        // STM_SETIMAGE carries the image type in wParam and the handle in lParam, whereas
        // STM_SETICON has its handle in wParam.
        if (wParam != IMAGE_ICON)
            return 0;
        return reinterpret_cast<LRESULT>(setIcon(control, reinterpret_cast<HICON>(lParam)));
    case STM_GETIMAGE: return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(control.icon) : 0;
    case WM_SETTEXT:
    case WM_UPDATEUISTATE: {
        // The default procedure must store the new text or state first, so that the repaint
        // requested afterwards shows it.
        LRESULT result = DefWindowProcW(control.window, message, wParam, lParam);
        invalidate(control);
        return result;
    }
    default: return DefWindowProcW(control.window, message, wParam, lParam);
    }
}

LRESULT CALLBACK staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return controls::stateProcedure<StaticControl>(window, message, wParam, lParam, dispatch);
}

} // namespace

void registerStaticClass()
{
    // WM_LBUTTONDBLCLK is sent only to classes with CS_DBLCLKS. The redraw flags repaint
    // everything on a resize, which centred and wrapped text need because it moves.
    controls::registerControlClass({u"Static", staticProcedure, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW});
}

} // namespace platform::dialogs
