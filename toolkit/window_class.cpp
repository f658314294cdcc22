// Registration of the toolkit's window classes; see window_class.h.
#include "toolkit/window_class.h"

#include "toolkit/app_module.h"

#include <cstdint>
#include <cstdio>

namespace {

// Registers a window class on first demand and remembers its atom in the record. registerOnce
// settles the name, lets describe fill the WNDCLASSEXW from a base class or from the record's own
// fields, and then registers it. The name has to exist before describe runs, because className()
// returns a pointer to it. A failure leaves atom at 0, so a later call tries again.
void generateName(WindowClass& windowClass)
{
    char narrow[16];
    auto address = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&windowClass) & 0xFFFFFFFFu);
    std::snprintf(narrow, sizeof narrow, "ATL:%8.8X", address);
    for (std::size_t index = 0; index < windowClass.generatedName.size(); ++index) {
        windowClass.generatedName[index] = static_cast<WCHAR>(narrow[index]);
        if (narrow[index] == '\0')
            break;
    }
}

bool describe(WindowClass& windowClass, HINSTANCE instance, WNDPROC startProcedure, WNDCLASSEXW& description)
{
    description = WNDCLASSEXW{};
    description.cbSize = sizeof description;
    if (windowClass.baseName != nullptr) {
        // A null instance finds the system's classes, such as EDIT; a class registered under the
        // program's own instance needs the second lookup.
        if (!GetClassInfoExW(nullptr, windowClass.baseName, &description) &&
            !GetClassInfoExW(instance, windowClass.baseName, &description))
            return false;
        // Saved before lpfnWndProc is replaced below, or the base class's procedure would be lost.
        windowClass.baseProcedure = description.lpfnWndProc;
        description.style &= ~CS_GLOBALCLASS;
    } else {
        description.style = windowClass.style;
        description.hCursor = LoadCursorW(nullptr, windowClass.cursor);
        description.hbrBackground = windowClass.background;
        description.hIcon = windowClass.largeIcon;
        description.hIconSm = windowClass.smallIcon;
        windowClass.baseProcedure = DefWindowProcW;
    }
    description.cbSize = sizeof description;
    description.lpfnWndProc = startProcedure;
    description.hInstance = instance;
    description.lpszMenuName = nullptr;
    description.lpszClassName = windowClass.className();
    return true;
}

} // namespace

ATOM WindowClass::registerOnce(HINSTANCE instance, WNDPROC startProcedure)
{
    CriticalSectionLock lock(appModule.windowCreationLock());
    // Tested under the lock, so two threads cannot both find 0 and register.
    if (atom != 0)
        return atom;
    if (name == nullptr && generatedName[0] == 0)
        generateName(*this);
    WNDCLASSEXW description;
    if (!describe(*this, instance, startProcedure, description))
        return 0;
    atom = RegisterClassExW(&description);
    return atom;
}
