// MessageBoxW: a modal dialog of its own making, sized to its text within the work
// area: the icon (IDI_*) and the word-wrapped text on the window colour, the buttons
// right-aligned on a strip of the face colour below. Centred on the owner's top-level
// window (on the work area without one), the owner disabled while it runs.
// What must hold: the result is the id of the button pressed; Esc and the close box
// answer IDCANCEL when there is a Cancel button, IDOK when OK is the only button, and
// nothing otherwise.
// Call flow: MessageBoxW -> layoutMessageBox -> DialogBoxIndirectParamW(empty template)
//   -> WM_INITDIALOG: createContents, size, centre -> runModalDialog -> WM_COMMAND -> EndDialog.
#include "dialogs/dialogs_internal.h"

#include "core/modal_loop.h"

#include <algorithm>
#include <vector>

namespace platform::dialogs {

namespace {

// These sizes are client pixels used as they stand; they are not dialog units, so the font's base
// units never scale them.
constexpr int margin = 24;        // around the icon and text
constexpr int iconTextGap = 12;
constexpr int buttonWidth = 88;
constexpr int buttonHeight = 26;
constexpr int buttonGap = 10;
constexpr int stripPadding = 12;  // around the buttons on the strip
constexpr int minimumTextWidth = 120;
constexpr int textId = 0xFFFF;
constexpr int iconId = 20;

struct ButtonSpec {
    int id;
    const WCHAR* text;
};

// Lives on the stack of MessageBoxW, and the dialog keeps only its address in DWLP_USER, so it
// must stay in place until the modal loop has ended and the dialog is destroyed.
struct MessageBoxLayout {
    std::u16string text;
    std::vector<ButtonSpec> buttons;
    // An index into `buttons`, not a button id. onInitDialog uses it unchecked, so it must stay
    // below buttons.size().
    std::size_t defaultButton = 0;
    HICON icon = nullptr;
    HFONT font = nullptr;
    HWND owner = nullptr;
    SIZE client{};
    RECT iconRect{};
    RECT textRect{};
    int stripTop = 0;
};

// The order is both the left-to-right order on the strip and the numbering that MB_DEFBUTTON1 to
// MB_DEFBUTTON3 select from. An unknown type gives an empty list, which MessageBoxW refuses before
// any layout is done.
std::vector<ButtonSpec> buttonsFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
    case MB_CANCELTRYCONTINUE:
        return {{IDCANCEL, u"Cancel"}, {IDTRYAGAIN, u"&Try Again"}, {IDCONTINUE, u"&Continue"}};
    case MB_OK: return {{IDOK, u"OK"}};
    default: return {};
    }
}

LPCWSTR iconFor(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// The caller owns the font and must delete it. Null is a valid result: measuring then uses the
// stock GUI font and the controls are sent no WM_SETFONT.
HFONT messageFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return nullptr;
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// The text's size, wrapped at `maximumWidth`.
SIZE measureText(HFONT font, const std::u16string& text, int maximumWidth)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT rect{0, 0, maximumWidth, 0};
    // DT_CALCRECT only measures, and it can widen the rectangle for a single word longer than the
    // line, hence the clamp on the returned width. DT_NOPREFIX matches the SS_NOPREFIX of the text
    // control, so an ampersand is measured as it is shown.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return SIZE{std::min<LONG>(rect.right - rect.left, maximumWidth), rect.bottom - rect.top};
}

// Needs text, buttons, icon and font already set; fills in client, stripTop and the two
// rectangles, which createContents and onPaint then use unchanged.
void layoutMessageBox(MessageBoxLayout& layout)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int iconSize = layout.icon != nullptr ? GetSystemMetrics(SM_CXICON) : 0;
    const int iconSpace = layout.icon != nullptr ? iconSize + iconTextGap : 0;
    // One gap fewer than there are buttons: three give 3 * 98 - 10 = 284.
    const int buttonsWidth = static_cast<int>(layout.buttons.size()) * (buttonWidth + buttonGap) - buttonGap;
    const int stripHeight = buttonHeight + 2 * stripPadding;
    // Text wraps so that the box takes about five eighths of the work area. At a width of 1920
    // with a 32-pixel icon that is 1200 - 48 - 44 = 1108.
    const int widest = std::max<int>(minimumTextWidth, (work.right - work.left) * 5 / 8 - 2 * margin - iconSpace);
    SIZE text = measureText(layout.font, layout.text, widest);
    const int contentWidth = 2 * margin + iconSpace + std::max<int>(text.cx, 0);
    // The buttons can decide the width: two need 186 + 24 = 210, which wins over a 60-pixel text
    // without an icon (48 + 60 = 108).
    const int width = std::min<int>(std::max(contentWidth, buttonsWidth + 2 * stripPadding), work.right - work.left);
    const int contentHeight = std::max<int>(text.cy, iconSize);
    const int height = std::min<int>(2 * margin + contentHeight + stripHeight, work.bottom - work.top);
    layout.client = SIZE{width, height};
    layout.stripTop = height - stripHeight;
    layout.iconRect = RECT{margin, margin, margin + iconSize, margin + iconSize};
    // A text shorter than the icon sits on the icon's middle.
    const int textTop = margin + (text.cy < iconSize ? (iconSize - text.cy) / 2 : 0);
    // The bottom stops at the strip, so when the height was cut to the work area a long text is
    // clipped instead of running under the buttons.
    layout.textRect = RECT{margin + iconSpace, textTop, width - margin, std::min<int>(textTop + text.cy, layout.stripTop)};
}

HWND createChild(HWND dialog, LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, int id, HFONT font)
{
    HWND child = CreateWindowExW(WS_EX_NOPARENTNOTIFY, className, text, WS_CHILD | WS_VISIBLE | style, rect.left,
                                 rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    // The control uses the font without owning it, so the font has to outlive the control.
    if (child != nullptr && font != nullptr)
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void createContents(HWND dialog, const MessageBoxLayout& layout)
{
    if (layout.icon != nullptr)
        if (HWND icon = createChild(dialog, u"Static", u"", SS_ICON, layout.iconRect, iconId, nullptr))
            SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(layout.icon), 0);
    createChild(dialog, u"Static", layout.text.c_str(), SS_LEFT | SS_NOPREFIX, layout.textRect, textId,
                layout.font);
    // Places the first button so that the last one ends stripPadding from the right edge. With a
    // client width of 400 and three buttons the lefts are 104, 202 and 300, and the last ends at
    // 388.
    int left = layout.client.cx - stripPadding - (static_cast<int>(layout.buttons.size()) * (buttonWidth + buttonGap) -
                                                  buttonGap);
    const int top = layout.stripTop + stripPadding;
    // Creating a child sends messages that may destroy the dialog, so it is looked up again before
    // each button.
    for (std::size_t i = 0; i < layout.buttons.size() && IsWindow(dialog); ++i) {
        const bool isDefault = i == layout.defaultButton;
        // Only the first button starts a group, which makes the whole row one group for the arrow
        // keys, while Tab can stop at each.
        DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        createChild(dialog, u"Button", layout.buttons[i].text, style,
                    RECT{left, top, left + buttonWidth, top + buttonHeight}, layout.buttons[i].id, layout.font);
        left += buttonWidth + buttonGap;
    }
}

bool hasButton(const MessageBoxLayout& layout, int id)
{
    return std::any_of(layout.buttons.begin(), layout.buttons.end(),
                       [id](const ButtonSpec& button) { return button.id == id; });
}

INT_PTR onInitDialog(HWND dialog, MessageBoxLayout& layout)
{
    // Stored before any child exists, because messages sent while the children are created already
    // need the layout.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&layout));
    createContents(dialog, layout);
    if (!IsWindow(dialog))
        return FALSE;
    const int defaultId = layout.buttons[layout.defaultButton].id;
    SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
    SetWindowPos(dialog, nullptr, 0, 0, layout.client.cx, layout.client.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Comes after the resize, since centring depends on the final size.
    centreWindow(dialog, layout.owner);
    // runModalDialog reads savedFocus once it has shown the window, so the focus is only recorded
    // here.
    if (auto data = dialogDataOf(dialog))
        data->savedFocus = GetDlgItem(dialog, defaultId);
    return FALSE; // the focus goes to the default button when the box shows
}

INT_PTR onCommand(HWND dialog, const MessageBoxLayout& layout, int id)
{
    if (hasButton(layout, id)) {
        EndDialog(dialog, id);
    } else if (id == IDCANCEL && layout.buttons.size() == 1 && layout.buttons[0].id == IDOK) {
        EndDialog(dialog, IDOK);
    }
    // An id that matches nothing also counts as handled, so Esc in a Yes/No box leaves it open.
    return TRUE;
}

INT_PTR onPaint(HWND dialog, const MessageBoxLayout& layout)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(dialog, &paint);
    if (dc != nullptr) {
        // Only the strip is filled here; the area above it gets its colour from the brush returned
        // for WM_CTLCOLORDLG.
        RECT strip{0, layout.stripTop, layout.client.cx, layout.client.cy};
        FillRect(dc, &strip, GetSysColorBrush(COLOR_3DFACE));
    }
    EndPaint(dialog, &paint);
    return TRUE;
}

INT_PTR CALLBACK messageBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInitDialog(dialog, *reinterpret_cast<MessageBoxLayout*>(lParam));
    auto* layout = reinterpret_cast<MessageBoxLayout*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no layout and are left to default handling.
    if (layout == nullptr)
        return FALSE;
    switch (message) {
    case WM_COMMAND: return onCommand(dialog, *layout, LOWORD(wParam));
    case WM_PAINT: return onPaint(dialog, *layout);
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        // The text background must match the returned brush, or the text would stand on blocks of
        // another colour. The brush belongs to the system and is not deleted.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    default: return FALSE;
    }
}

// Holds no controls and no size, so one compiled copy serves every box and onInitDialog adds what
// differs. Without WS_VISIBLE the box stays hidden until it is filled and centred.
const std::vector<BYTE>& messageBoxTemplate()
{
    static const std::vector<BYTE> bytes = compileDialogTemplate(
        DialogScript{DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, 0, u"", 0, nullptr, {}});
    return bytes;
}

} // namespace

} // namespace platform::dialogs

using namespace platform;
using namespace platform::dialogs;

// Returns 0 when the owner is not a window, the type is unknown or the dialog cannot be created.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    if (owner != nullptr && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    MessageBoxLayout layout;
    layout.buttons = buttonsFor(type);
    if (layout.buttons.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    registerDialogClasses();
    layout.text = text != nullptr ? text : u"";
    // The mask leaves the button number in bits 8 and up: MB_DEFBUTTON2 gives 1. MB_DEFBUTTON3
    // with only two buttons gives 2, which is out of range and falls back to the first.
    std::size_t defaultButton = (type & MB_DEFMASK) >> 8;
    layout.defaultButton = defaultButton < layout.buttons.size() ? defaultButton : 0;
    if (LPCWSTR icon = iconFor(type))
        layout.icon = LoadIconW(nullptr, icon);
    layout.font = messageFont();
    layout.owner = dialogOwnerOf(owner);
    layoutMessageBox(layout);

    int result = 0;
    HWND dialog = createDialogFromTemplate(nullptr, messageBoxTemplate().data(), messageBoxTemplate().size(),
                                           layout.owner, messageBoxProcedure, reinterpret_cast<LPARAM>(&layout), true);
    if (dialog != nullptr) {
        SetWindowTextW(dialog, caption != nullptr ? caption : u"Error");
        result = static_cast<int>(runModalDialog(dialog, layout.owner, MSGF_MESSAGEBOX));
    }
    // Deleted only now, when runModalDialog has destroyed the controls that used it; this also
    // covers a dialog that was never created.
    if (layout.font != nullptr)
        DeleteObject(layout.font);
    return result;
}
