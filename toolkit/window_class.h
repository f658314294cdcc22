// A window class of the toolkit: a new class or a superclass of an existing one
// (copied with GetClassInfoExW, keeping its own name and procedure, calling the base
// procedure for what its objects leave). Registered once, at the first creation of a
// window of the class, under the module's window-creation lock, never CS_GLOBALCLASS.
// An unnamed class is named "ATL:%8.8X" of its record's address.
#pragma once

#include "windows.h"

#include <array>

struct WindowClass {
    // The class's own name; null for a generated one.
    LPCWSTR name = nullptr;
    // The class it extends, or null for a new class.
    LPCWSTR baseName = nullptr;
    // For a new class: its styles, cursor (a standard IDC_* id), brush and icons.
    UINT style = 0;
    LPCWSTR cursor = IDC_ARROW;
    HBRUSH background = nullptr;
    HICON largeIcon = nullptr;
    HICON smallIcon = nullptr;
    // The styles a window of the class gets when created with style 0 and extended style 0.
    DWORD defaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD defaultExStyle = 0;

    // Filled in by registration.
    ATOM atom = 0;
    // The procedure unhandled messages go to: the base class's, or DefWindowProcW.
    WNDPROC baseProcedure = DefWindowProcW;
    std::array<WCHAR, 16> generatedName{};

    // Registers the class unless done already; the class's atom, 0 on failure.
    ATOM registerOnce(HINSTANCE instance, WNDPROC startProcedure);
    // The name windows of the class are created with.
    LPCWSTR className() const { return name != nullptr ? name : generatedName.data(); }
};
