// Window classes: registration, lookup by name (case-insensitive) or atom, class
// information for superclassing, and the class words of a window.
// A class with live windows cannot be unregistered; its record lives on (shared by
// its windows) even after it is.
#include "base/text_conversion.h"
#include "core/core_internal.h"
#include "core/system_classes.h"

#include <cstring>

namespace platform::core {

namespace {

// Keeps the registered window classes in one list and serves registration, lookup and class data
// from it. Names are compared with ASCII case folding and share one space across modules. Calls
// that take a class name go through findClass, while those that take a window use the record the
// window holds, so they do not depend on the list. That record is shared, so a class word set
// through one window is seen through the others of its class. The exported calls work on the UI
// thread only and otherwise fail.
bool sameName(const std::u16string& a, LPCWSTR b)
{
    std::size_t i = 0;
    for (; i < a.size(); ++i)
        if (b[i] == 0 || lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return b[i] == 0;
}

} // namespace

// Returns null without setting an error; callers choose their own. The shared pointer keeps the
// record alive even if the class leaves the list meanwhile.
std::shared_ptr<WindowClass> findClass(LPCWSTR name)
{
    if (name == nullptr)
        return nullptr;
    for (const auto& windowClass : state().classes) {
        // A name whose value fits in 16 bits is an atom, not an address, so it must not be read as
        // text.
        if (IS_INTRESOURCE(name)) {
            if (windowClass->atom == reinterpret_cast<ULONG_PTR>(name))
                return windowClass;
        } else if (sameName(windowClass->name, name)) {
            return windowClass;
        }
    }
    return nullptr;
}

} // namespace platform::core

using namespace platform;
using namespace platform::core;

ATOM RegisterClassExW(const WNDCLASSEXW* info)
{
    if (!onUiThread())
        return 0;
    // The order matters: null is ruled out before any field is read, and an atom in place of the
    // name before its first character is read. Each extra size may be 0 to 40000 bytes.
    if (info == nullptr || info->cbSize != sizeof(WNDCLASSEXW) || info->lpszClassName == nullptr ||
        IS_INTRESOURCE(info->lpszClassName) || info->lpszClassName[0] == 0 || info->lpfnWndProc == nullptr ||
        info->cbClsExtra < 0 || info->cbWndExtra < 0 || info->cbClsExtra > 40000 || info->cbWndExtra > 40000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The instance plays no part here: once "Panel" is registered, "PANEL" is refused even from
    // another module.
    if (findClass(info->lpszClassName) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    State& windowing = state();
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = info->lpszClassName;
    // Taken only after all the checks, so a refused registration uses up no atom.
    windowClass->atom = windowing.nextAtom++;
    windowClass->style = info->style;
    windowClass->procedure = info->lpfnWndProc;
    windowClass->classExtra = info->cbClsExtra;
    windowClass->windowExtra = info->cbWndExtra;
    // A class registered without an instance belongs to the program's own module.
    windowClass->instance = info->hInstance != nullptr ? info->hInstance : GetModuleHandleW(nullptr);
    windowClass->icon = info->hIcon;
    windowClass->iconSmall = info->hIconSm;
    windowClass->cursor = info->hCursor;
    windowClass->background = info->hbrBackground;
    // A menu name given as text is copied, so the caller's buffer need not outlive the call.
    // `menuName` then points into the record's own string, which must not change without it. An
    // integer id is stored as it is.
    if (info->lpszMenuName != nullptr && !IS_INTRESOURCE(info->lpszMenuName)) {
        windowClass->menuNameText = info->lpszMenuName;
        windowClass->menuName = windowClass->menuNameText.c_str();
    } else {
        windowClass->menuName = info->lpszMenuName;
    }
    // Zero-filled. The class-word calls check offsets against this vector's size, so it must match
    // `classExtra`.
    windowClass->classBytes.assign(static_cast<std::size_t>(info->cbClsExtra), 0);
    windowing.classes.push_back(windowClass);
    return windowClass->atom;
}

namespace platform {

// Uses the ordinary registration with its checks, then marks the record. The instance has to be
// cleared afterwards, because RegisterClassExW replaces a null one with the program's module. On
// failure it returns 0 and marks nothing.
ATOM registerSystemClass(const WNDCLASSEXW& info)
{
    WNDCLASSEXW system = info;
    system.hInstance = nullptr;
    ATOM atom = RegisterClassExW(&system);
    if (atom != 0)
        if (auto windowClass = findClass(system.lpszClassName)) {
            windowClass->system = true;
            windowClass->instance = nullptr;
        }
    return atom;
}

} // namespace platform

ATOM RegisterClassW(const WNDCLASSW* info)
{
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The values are matched by position, so they must follow the field order of WNDCLASSEXW. The
    // size is filled in here and the small icon is null; the other checks are left to
    // RegisterClassExW.
    WNDCLASSEXW extended{sizeof(WNDCLASSEXW), info->style, info->lpfnWndProc, info->cbClsExtra, info->cbWndExtra,
                         info->hInstance, info->hIcon, info->hCursor, info->hbrBackground, info->lpszMenuName,
                         info->lpszClassName, nullptr};
    return RegisterClassExW(&extended);
}

// The class is found by name or atom alone; the instance argument is ignored.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    if (!onUiThread())
        return FALSE;
    auto windowClass = findClass(className);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (windowClass->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& classes = state().classes;
    // The local shared pointer keeps the record alive past the erase, so the flag below can still
    // be written. The loop must stop at once, since erasing invalidates its iterator.
    for (auto it = classes.begin(); it != classes.end(); ++it)
        if (*it == windowClass) {
            classes.erase(it);
            break;
        }
    windowClass->registered = false;
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* info)
{
    if (!onUiThread())
        return FALSE;
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null instance asks for the system's classes; a module finds its own classes, the
    // global ones and the system's.
    auto windowClass = findClass(className);
    // For example, a class of module A without CS_GLOBALCLASS is found when A asks, but not for
    // module B or a null instance. A system class passes whatever the instance.
    if (windowClass != nullptr && !windowClass->system &&
        (instance == nullptr || (windowClass->instance != instance && !(windowClass->style & CS_GLOBALCLASS))))
        windowClass = nullptr;
    if (windowClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The size is written, not checked, so the caller need not set it.
    info->cbSize = sizeof(WNDCLASSEXW);
    info->style = windowClass->style;
    info->lpfnWndProc = windowClass->procedure;
    info->cbClsExtra = windowClass->classExtra;
    info->cbWndExtra = windowClass->windowExtra;
    info->hInstance = windowClass->instance;
    info->hIcon = windowClass->icon;
    info->hCursor = windowClass->cursor;
    info->hbrBackground = windowClass->background;
    // This pointer and the class name below refer to the record's own strings, not copies, and
    // hold only as long as the record does.
    info->lpszMenuName = windowClass->menuName;
    info->lpszClassName = windowClass->name.c_str();
    info->hIconSm = windowClass->iconSmall;
    // Win32 answers the class atom.
    return windowClass->atom;
}

// Asks the extended call and drops the small icon and the size. On failure the caller's structure
// stays untouched; on success the result is the class atom, as there.
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* info)
{
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WNDCLASSEXW extended{};
    BOOL found = GetClassInfoExW(instance, className, &extended);
    if (!found)
        return FALSE;
    *info = WNDCLASSW{extended.style, extended.lpfnWndProc, extended.cbClsExtra, extended.cbWndExtra,
                      extended.hInstance, extended.hIcon, extended.hCursor, extended.hbrBackground,
                      extended.lpszMenuName, extended.lpszClassName};
    return found;
}

int GetClassNameW(HWND handle, LPWSTR buffer, int bufferLength)
{
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr || window->windowClass == nullptr)
        return 0;
    if (buffer == nullptr || bufferLength <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string& name = window->windowClass->name;
    // One place is kept for the terminator: "Button" in a buffer of 4 gives "But" and returns 3.
    // Cutting the name short is not an error.
    int count = static_cast<int>(name.size()) < bufferLength - 1 ? static_cast<int>(name.size()) : bufferLength - 1;
    name.copy(buffer, static_cast<std::size_t>(count));
    buffer[count] = 0;
    return count;
}

// An index of 0 or more is a byte offset into the class's extra bytes; a negative one names a
// field. A result of 0 can be a stored value as well as a failure.
ULONG_PTR GetClassLongPtrW(HWND handle, int index)
{
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr || window->windowClass == nullptr)
        return 0;
    WindowClass& c = *window->windowClass;
    if (index >= 0) {
        // The whole value must fit: with 16 extra bytes and 8-byte values, offset 8 passes (8 + 8
        // = 16) and offset 12 fails (20 > 16).
        if (static_cast<std::size_t>(index) + sizeof(ULONG_PTR) > c.classBytes.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        ULONG_PTR value = 0;
        // Copied bytewise because the offset need not be aligned for a ULONG_PTR.
        std::memcpy(&value, c.classBytes.data() + index, sizeof value);
        return value;
    }
    switch (index) {
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(c.menuName);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.iconSmall);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.windowExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.classExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.procedure);
    case GCL_STYLE: return c.style;
    case GCW_ATOM: return c.atom;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

// Keeps the low 32 bits, which is enough for the style, the extra sizes and the atom.
DWORD GetClassLongW(HWND handle, int index) { return static_cast<DWORD>(GetClassLongPtrW(handle, index)); }

ULONG_PTR SetClassLongPtrW(HWND handle, int index, LONG_PTR value)
{
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr || window->windowClass == nullptr)
        return 0;
    WindowClass& c = *window->windowClass;
    // Read before the write, through the getter, so that both calls take an index the same way.
    ULONG_PTR previous = GetClassLongPtrW(handle, index);
    if (index >= 0) {
        if (static_cast<std::size_t>(index) + sizeof(ULONG_PTR) > c.classBytes.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        std::memcpy(c.classBytes.data() + index, &value, sizeof value);
        return previous;
    }
    // The menu name, module, extra sizes and atom can be read but not set; they end in the default
    // case with ERROR_INVALID_INDEX. A replaced handle is not freed here but goes back to the
    // caller as the previous value.
    switch (index) {
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c.iconSmall = reinterpret_cast<HICON>(value); break;
    // Changes the class record only. Each window has a procedure field of its own, which this
    // leaves alone.
    case GCLP_WNDPROC: c.procedure = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
    return previous;
}
