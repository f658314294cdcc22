// Dialogs from templates: the font and its dialog units, the dialog window, its
// controls in template order (the tab order), WM_INITDIALOG and the first focus;
// CreateDialogParamW and CreateDialogIndirectParamW.
// What must hold: the dialog procedure and any control may destroy the dialog during
// creation; every step after a send finds the dialog again by handle, and creation then
// answers null.
// Call flow: createDialogFromTemplate -> readDialogTemplate -> chooseFont -> CreateWindowExW
//   (DefDlgProcW takes the pending procedure at WM_NCCREATE) -> WM_SETFONT -> createControls
//   -> keyboard cues (UIS_INITIALIZE) -> WM_INITDIALOG -> first focus -> ShowWindow when the template says WS_VISIBLE.
#include "dialogs/dialogs_internal.h"

#include <algorithm>

namespace platform::dialogs {

namespace {

constexpr WORD messageBoxPointSize = 0x7FFF; // DS_SETFONT with this size: the message font

HFONT makeTemplateFont(const DialogTemplateContents& contents)
{
    LOGFONTW font{};
    if (contents.pointSize == messageBoxPointSize) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
            return CreateFontIndirectW(&metrics.lfMessageFont);
        return nullptr;
    }
    font.lfHeight = -MulDiv(contents.pointSize, 96, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::size_t length = std::min<std::size_t>(contents.typeface.size(), LF_FACESIZE - 1);
    for (std::size_t i = 0; i < length; ++i)
        font.lfFaceName[i] = contents.typeface[i];
    return CreateFontIndirectW(&font);
}

void chooseFont(const DialogTemplateContents& contents, DialogData& data)
{
    if (contents.hasFont) {
        data.font = makeTemplateFont(contents);
        data.ownsFont = data.font != nullptr;
    }
    HGDIOBJ measured = data.font;
    if (measured == nullptr)
        measured = GetStockObject((contents.style & DS_FIXEDSYS) ? SYSTEM_FIXED_FONT : SYSTEM_FONT);
    data.baseUnits = baseUnitsOf(static_cast<HFONT>(measured));
}

std::u16string predefinedClassName(WORD atom)
{
    switch (atom) {
    case dialogButtonAtom: return u"Button";
    case dialogEditAtom: return u"Edit";
    case dialogStaticAtom: return u"Static";
    case dialogListBoxAtom: return u"ListBox";
    case dialogScrollBarAtom: return u"ScrollBar";
    case dialogComboBoxAtom: return u"ComboBox";
    default: return std::u16string();
    }
}

// The dialog's rectangle: template units to pixels, placed relative to the owner's
// client area (screen with DS_ABSALIGN), grown by the frame the style asks for.
RECT dialogRectangle(const DialogTemplateContents& contents, const DialogData& data, HWND parent, DWORD style,
                     DWORD exStyle)
{
    RECT rect = dialogUnitsToPixels(
        RECT{contents.x, contents.y, contents.x + contents.width, contents.y + contents.height}, data.baseUnits);
    if (!(style & WS_CHILD) && !(style & DS_ABSALIGN) && parent != nullptr) {
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        OffsetRect(&rect, origin.x, origin.y);
    }
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return rect;
}

// Creates the controls in template order; false when the dialog went or a control
// failed without DS_NOFAILCREATE.
bool createControls(HWND dialog, HINSTANCE instance, const DialogTemplateContents& contents, DialogData& data)
{
    for (const DialogTemplateControl& control : contents.controls) {
        std::u16string className = control.classAtom != 0 ? predefinedClassName(control.classAtom) : control.className;
        RECT rect = dialogUnitsToPixels(
            RECT{control.x, control.y, control.x + control.width, control.y + control.height}, data.baseUnits);
        LPVOID creation = control.creationData.empty() ? nullptr : const_cast<BYTE*>(control.creationData.data());
        HWND child = CreateWindowExW(control.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), control.text.c_str(),
                                     control.style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                                     rect.bottom - rect.top, dialog,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control.id)), instance, creation);
        if (!IsWindow(dialog))
            return false;
        if (child == nullptr) {
            if (contents.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        if (control.textOrdinal != 0 && (control.style & SS_TYPEMASK) == SS_ICON && className == u"Static")
            SendMessageW(child, STM_SETICON,
                         reinterpret_cast<WPARAM>(LoadIconW(instance, MAKEINTRESOURCEW(control.textOrdinal))), 0);
        if (data.font != nullptr && IsWindow(child))
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(data.font), FALSE);
        if (!IsWindow(dialog))
            return false;
        if (!data.hasDefaultId && IsWindow(child) && (dialogCodeOf(child) & DLGC_DEFPUSHBUTTON)) {
            data.defaultId = control.id;
            data.hasDefaultId = true;
        }
    }
    return true;
}

// WM_INITDIALOG, then the focus: TRUE gives it to the first tab stop (once the dialog
// shows, if it is hidden now); FALSE leaves what the procedure did.
bool initialise(HWND dialog, LPARAM parameter, DialogData& data)
{
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT giveFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), parameter);
    if (!IsWindow(dialog))
        return false;
    if (giveFocus) {
        if (first == nullptr || !IsChild(dialog, first))
            first = GetNextDlgTabItem(dialog, nullptr, FALSE);
        data.savedFocus = first;
        if (first != nullptr && IsWindowVisible(dialog))
            focusDialogControl(dialog, first);
    } else if (HWND focus = GetFocus(); focus != nullptr && IsChild(dialog, focus)) {
        data.savedFocus = focus;
    }
    return IsWindow(dialog) != FALSE;
}

HWND failCreation(HWND dialog)
{
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

} // namespace

HWND createDialogFromTemplate(HINSTANCE instance, const BYTE* bytes, std::size_t size, HWND parent, DLGPROC procedure,
                              LPARAM parameter, bool modal)
{
    registerDialogClasses();
    std::optional<DialogTemplateContents> contents =
        bytes != nullptr ? readDialogTemplate(bytes, size) : std::nullopt;
    if (!contents) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto data = std::make_shared<DialogData>();
    data->modal = modal;
    chooseFont(*contents, *data);

    DWORD style = contents->style;
    DWORD exStyle = contents->exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD;
        exStyle |= WS_EX_CONTROLPARENT;
    }
    RECT rect = dialogRectangle(*contents, *data, parent, style, exStyle);
    std::u16string className = contents->classAtom != 0 || contents->className.empty() ? WC_DIALOG
                                                                                      : contents->className;
    DialogsState& state = dialogsState();
    state.pendingProcedure = procedure;
    state.pendingData = data;
    HWND dialog = CreateWindowExW(exStyle, className.c_str(), contents->caption.c_str(), style & ~WS_VISIBLE,
                                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                  instance, reinterpret_cast<LPVOID>(parameter));
    // A class that never passed WM_NCCREATE to DefDlgProcW still gets its data.
    if (dialog != nullptr && data->window == nullptr) {
        data->window = dialog;
        state.dialogs[dialog] = data;
        SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    }
    state.pendingProcedure = nullptr;
    state.pendingData = nullptr;
    if (dialog == nullptr) {
        if (data->ownsFont)
            DeleteObject(data->font);
        return nullptr;
    }
    if (contents->hasFont && data->font != nullptr)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(data->font), FALSE);
    if (!IsWindow(dialog) || !createControls(dialog, instance, *contents, *data))
        return failCreation(dialog);
    // The keyboard cues start shown when the dialog was opened from the keyboard, hidden
    // after the mouse.
    SendMessageW(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    if (!IsWindow(dialog))
        return nullptr;
    if (style & DS_CENTER)
        centreWindow(dialog, nullptr);
    if (!initialise(dialog, parameter, *data))
        return nullptr;
    if ((contents->style & WS_VISIBLE) && !data->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (!IsWindow(dialog))
            return nullptr;
    }
    return dialog;
}

void centreWindow(HWND window, HWND centreOn)
{
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return;
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT centre = work;
    if (centreOn != nullptr) {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(centreOn, GWL_STYLE));
        if ((style & WS_VISIBLE) && !(style & WS_MINIMIZE))
            GetWindowRect(centreOn, &centre);
    }
    LONG left = (centre.left + centre.right) / 2 - width / 2;
    LONG top = (centre.top + centre.bottom) / 2 - height / 2;
    if (left < work.left)
        left = work.left;
    else if (left + width > work.right)
        left = work.right - width;
    if (top < work.top)
        top = work.top;
    else if (top + height > work.bottom)
        top = work.bottom - height;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND dialogOwnerOf(HWND parent)
{
    if (parent == nullptr || !IsWindow(parent))
        return nullptr;
    return GetAncestor(parent, GA_ROOT);
}

} // namespace platform::dialogs

using namespace platform;
using namespace platform::dialogs;

namespace {

// The bytes of a dialog resource; null (with the last error set) when there is none.
const BYTE* findDialogResource(HINSTANCE instance, LPCWSTR name, std::size_t& size)
{
    HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    if (resource == nullptr)
        return nullptr;
    size = SizeofResource(instance, resource);
    return static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
}

// An indirect template has no size: it is read as far as it says.
constexpr std::size_t indirectTemplateLimit = static_cast<std::size_t>(1) << 20;

} // namespace

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter)
{
    std::size_t size = 0;
    const BYTE* bytes = findDialogResource(instance, templateName, size);
    if (bytes == nullptr)
        return nullptr;
    return createDialogFromTemplate(instance, bytes, size, parent, procedure, parameter, false);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC procedure,
                                LPARAM parameter)
{
    return createDialogFromTemplate(instance, reinterpret_cast<const BYTE*>(dialogTemplate), indirectTemplateLimit,
                                    parent, procedure, parameter, false);
}
