// Window data: the window longs and extra bytes, text, the menu value and properties.
// What must hold: an extra-bytes access reads or writes only inside the class's cbWndExtra.
#include "base/display.h"
#include "base/saturating.h"
#include "core/core_internal.h"
#include "core/menu_services.h"

#include <algorithm>
#include <cstring>

using namespace platform;
using namespace platform::core;

namespace {

// The `size` extra bytes of a window at `index`, or null (ERROR_INVALID_INDEX)
// when they do not all lie inside the class's cbWndExtra.
BYTE* extraBytesAt(Window& window, int index, std::size_t size)
{
    // The index must not be negative, which the callers check first. With cbWndExtra 8, an 8-byte
    // access fits at 0 only: at 4 it would end at 12 and is refused, while a 4-byte access at 4
    // still fits.
    if (static_cast<std::size_t>(index) + size > window.extraBytes.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return nullptr;
    }
    return window.extraBytes.data() + index;
}

} // namespace

// Indexes from 0 up address the extra bytes, negative ones the named fields. A 0 can be a stored
// value as well as a failure, so only the last error tells them apart.
LONG_PTR GetWindowLongPtrW(HWND handle, int index)
{
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return 0;
    if (index >= 0) {
        BYTE* slot = extraBytesAt(*window, index, sizeof(LONG_PTR));
        LONG_PTR value = 0;
        // Copied byte by byte because an index need not be aligned for a LONG_PTR.
        if (slot != nullptr)
            std::memcpy(&value, slot, sizeof value);
        return value;
    }
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(handle));
    // One index serves two fields: a child window has an id, any other window a menu.
    // SetWindowLongPtrW makes the same split.
    case GWLP_ID: return (window->style & WS_CHILD) ? static_cast<LONG_PTR>(window->id)
                                                     : reinterpret_cast<LONG_PTR>(window->menu);
    case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value)
{
    if (!onUiThread())
        return 0;
    // WM_STYLECHANGING and WM_STYLECHANGED run the window's procedure, which may destroy the
    // window; the scope keeps its memory until this call returns.
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return 0;
    if (index >= 0) {
        BYTE* slot = extraBytesAt(*window, index, sizeof(LONG_PTR));
        if (slot == nullptr)
            return 0;
        LONG_PTR previous = 0;
        std::memcpy(&previous, slot, sizeof previous);
        std::memcpy(slot, &value, sizeof value);
        SetLastError(ERROR_SUCCESS);
        return previous;
    }
    // Read before anything changes. The styles do not return this value but the one read again
    // after WM_STYLECHANGING.
    LONG_PTR previous = GetWindowLongPtrW(handle, index);
    // Cleared so that a previous value of 0 can be told from a failure; the cases below set an
    // error again when they refuse. An unknown index, already reported by the read above, is
    // reported anew by the default case.
    SetLastError(ERROR_SUCCESS);
    switch (index) {
    case GWLP_WNDPROC:
        if (value == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        window->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_ID:
        if (window->style & WS_CHILD)
            window->id = static_cast<UINT_PTR>(value);
        else
            window->menu = reinterpret_cast<HMENU>(value);
        break;
    case GWLP_USERDATA: window->userData = value; break;
    case GWLP_HWNDPARENT: {
        if (window->style & WS_CHILD) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // A value of 0 finds no window and so clears the owner. A child given as owner stands for
        // its top-level window.
        Window* owner = lookupWindow(reinterpret_cast<HWND>(value));
        owner = owner != nullptr ? topLevelOf(owner) : nullptr;
        // Owners form chains that end: an owner owned, at any remove, by the window is refused.
        for (Window* link = owner; link != nullptr; link = link->owner)
            if (link == window) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
        // Reached only when the chain ends without meeting the window. If A is owned by B, making
        // A the owner of B walks A, then B, and is refused; naming the window itself is refused at
        // the first step.
        window->owner = owner;
        break;
    }
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        WPARAM which = static_cast<WPARAM>(index);
        STYLESTRUCT change{index == GWL_STYLE ? window->style : window->exStyle, static_cast<DWORD>(value)};
        // The procedure gets a pointer to `change` and may edit styleNew; what it leaves there is
        // what gets stored.
        sendMessage(handle, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&change));
        if ((window = lookupWindow(handle)) == nullptr)
            return 0;
        // Read again because the procedure may have changed the style while handling the message;
        // WM_STYLECHANGED and the return value then report the style really replaced.
        DWORD oldStyle = index == GWL_STYLE ? window->style : window->exStyle;
        change.styleOld = oldStyle;
        if (index == GWL_STYLE) {
            // Visibility changes through ShowWindow only in the sense that painting follows it.
            window->style = change.styleNew;
            // The exclusive or leaves WS_VISIBLE set only when that bit flips. A window that
            // appears repaints its own subtree; a child that disappears repaints the area it
            // covered in its parent.
            if ((oldStyle ^ change.styleNew) & WS_VISIBLE) {
                if (change.styleNew & WS_VISIBLE)
                    invalidateSubtree(window);
                else if (window->parent != nullptr && !isTopLevel(window))
                    invalidateInParent(window->parent, window->windowRect);
            }
        } else {
            window->exStyle = change.styleNew;
        }
        // The window may be gone after this message, so only the local oldStyle is used from here
        // on.
        sendMessage(handle, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&change));
        return static_cast<LONG_PTR>(oldStyle);
    }
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
    return previous;
}

// Negative indexes share the pointer-sized path and keep just the low 32 bits of its answer. Extra
// bytes need a path of their own: with cbWndExtra 4, a 4-byte read at 0 fits where an 8-byte one
// would be refused.
LONG GetWindowLongW(HWND handle, int index)
{
    if (index < 0)
        return static_cast<LONG>(GetWindowLongPtrW(handle, index));
    // A 32-bit slot of the extra bytes, as SetWindowLongW writes it.
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return 0;
    BYTE* slot = extraBytesAt(*window, index, sizeof(LONG));
    LONG value = 0;
    if (slot != nullptr)
        std::memcpy(&value, slot, sizeof value);
    return value;
}

LONG SetWindowLongW(HWND handle, int index, LONG value)
{
    if (index >= 0) {
        // A 32-bit slot of the extra bytes.
        if (!onUiThread())
            return 0;
        Window* window = findWindow(handle);
        if (window == nullptr)
            return 0;
        BYTE* slot = extraBytesAt(*window, index, sizeof(LONG));
        if (slot == nullptr)
            return 0;
        LONG previous = 0;
        std::memcpy(&previous, slot, sizeof previous);
        std::memcpy(slot, &value, sizeof value);
        return previous;
    }
    // Styles are widened without sign: WS_POPUP, 0x80000000, stays 0x80000000 in a 64-bit value,
    // the form in which GetWindowLongPtrW reports it. Other values keep their sign, so -1 stays
    // -1.
    LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                                  : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrW(handle, index, wide));
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    // Checked here for the last error, since sendMessage answers 0 for a dead handle without
    // setting one.
    if (findWindow(handle) == nullptr)
        return FALSE;
    return sendMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND handle, LPWSTR buffer, int bufferLength)
{
    if (!onUiThread())
        return 0;
    ApiScope scope;
    if (findWindow(handle) == nullptr || buffer == nullptr || bufferLength <= 0)
        return 0;
    // Leaves an empty string in the buffer when the procedure does not fill it.
    buffer[0] = 0;
    return static_cast<int>(
        sendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(bufferLength), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND handle)
{
    if (!onUiThread())
        return 0;
    ApiScope scope;
    if (findWindow(handle) == nullptr)
        return 0;
    return static_cast<int>(sendMessage(handle, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferLength)
{
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        // A missing control still gives the caller a terminated, empty string, provided the buffer
        // has room for one character.
        if (buffer != nullptr && bufferLength > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, bufferLength));
}

HMENU GetMenu(HWND handle)
{
    if (!onUiThread())
        return nullptr;
    Window* window = findWindow(handle);
    // A child window has no menu; its number is the id, read through GWLP_ID.
    if (window == nullptr || (window->style & WS_CHILD))
        return nullptr;
    return window->menu;
}

// Attaches the menu without destroying the one it replaces, which stays with the caller. The menu
// attached when the window is destroyed goes with it, in destroyWindow.
BOOL SetMenu(HWND handle, HMENU menu)
{
    if (!onUiThread())
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    if (window->style & WS_CHILD) {
        SetLastError(ERROR_CHILD_WINDOW_MENU);
        return FALSE;
    }
    // A handle that is no menu is refused and the window keeps the menu it has.
    if (menu != nullptr && menuServices().isMenu != nullptr && !menuServices().isMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    window->menu = menu;
    return TRUE;
}

BOOL DrawMenuBar(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    // Checks the handle and draws nothing.
    return findWindow(handle) != nullptr ? TRUE : FALSE;
}

namespace {

// A name is either a string or an atom carried in the pointer's value, so the test must come
// before the pointer is read. Atom 0x41 becomes the two characters "#A": the atom is one
// character, not decimal digits. Null would pass as an atom, so the callers refuse it first.
std::u16string propertyKey(LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return std::u16string(u"#") + static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

// Returns the end of the list when no key matches. SetPropW replaces the value of a key already
// present, so a key occurs at most once.
auto findProperty(Window* window, const std::u16string& key)
{
    return std::find_if(window->properties.begin(), window->properties.end(),
                        [&key](const auto& property) { return property.first == key; });
}

} // namespace

BOOL SetPropW(HWND handle, LPCWSTR name, HANDLE data)
{
    if (!onUiThread() || name == nullptr)
        return FALSE;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    std::u16string key = propertyKey(name);
    if (auto property = findProperty(window, key); property != window->properties.end())
        property->second = data;
    else
        window->properties.emplace_back(key, data);
    return TRUE;
}

HANDLE GetPropW(HWND handle, LPCWSTR name)
{
    if (!onUiThread() || name == nullptr)
        return nullptr;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    auto property = findProperty(window, propertyKey(name));
    // A property stored with null data reads the same as one that is absent.
    return property != window->properties.end() ? property->second : nullptr;
}

HANDLE RemovePropW(HWND handle, LPCWSTR name)
{
    if (!onUiThread() || name == nullptr)
        return nullptr;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    auto property = findProperty(window, propertyKey(name));
    if (property == window->properties.end())
        return nullptr;
    // Taken out before the erase, which ends the iterator's validity. The handle itself is not
    // closed but goes back to the caller.
    HANDLE data = property->second;
    window->properties.erase(property);
    return data;
}
