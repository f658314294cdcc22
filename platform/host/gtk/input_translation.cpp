// Keysyms to virtual keys, keys to typed characters, wheel steps to notches and
// cursor ids to names. Tables follow the US keyboard's Win32 codes: a key's code
// depends on its unshifted symbol, never on Shift.
#include "host/gtk/input_translation.h"

#include "core/host.h"
#include "windows.h"

#include <cmath>
#include <gdk/gdkkeysyms.h>

namespace platform::gtk {

namespace {

// The key between left Shift and Z on 102-key keyboards.
constexpr UINT VK_OEM_102 = 0xE2;

// One row of the lookup table below, pairing an X keysym with the virtual-key code it is reported
// as.
struct KeysymCode {
    unsigned keysym;
    UINT virtualKey;
};

// Holds only the keys that virtualKeyForKeysym does not handle by range, so letters, top-row
// digits, F1 to F12 and keypad digits have no row. Several keysyms may share one code, as Return
// and KP_Enter do, so the table cannot be read backwards to recover a keysym. A keysym should
// appear once, because the search stops at the first match.
constexpr KeysymCode keysymCodes[] = {
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_End, VK_END},
    {GDK_KEY_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},
    {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_Pause, VK_PAUSE},
    {GDK_KEY_Print, VK_SNAPSHOT},
    {GDK_KEY_Scroll_Lock, VK_SCROLL},
    {GDK_KEY_Num_Lock, VK_NUMLOCK},
    {GDK_KEY_Caps_Lock, VK_CAPITAL},
    {GDK_KEY_Menu, VK_APPS},
    {GDK_KEY_Shift_L, VK_LSHIFT},
    {GDK_KEY_Shift_R, VK_RSHIFT},
    {GDK_KEY_Control_L, VK_LCONTROL},
    {GDK_KEY_Control_R, VK_RCONTROL},
    {GDK_KEY_Alt_L, VK_LMENU},
    {GDK_KEY_Alt_R, VK_RMENU},
    {GDK_KEY_Meta_L, VK_LMENU},
    {GDK_KEY_Meta_R, VK_RMENU},
    {GDK_KEY_Super_L, VK_LWIN},
    {GDK_KEY_Super_R, VK_RWIN},
    // The keypad: digits with Num Lock on, navigation with it off.
    {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_KP_Space, VK_SPACE},
    {GDK_KEY_KP_Tab, VK_TAB},
    {GDK_KEY_KP_Multiply, VK_MULTIPLY},
    {GDK_KEY_KP_Add, VK_ADD},
    {GDK_KEY_KP_Separator, VK_SEPARATOR},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT},
    {GDK_KEY_KP_Decimal, VK_DECIMAL},
    {GDK_KEY_KP_Divide, VK_DIVIDE},
    {GDK_KEY_KP_Home, VK_HOME},
    {GDK_KEY_KP_End, VK_END},
    {GDK_KEY_KP_Page_Up, VK_PRIOR},
    {GDK_KEY_KP_Page_Down, VK_NEXT},
    {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_KP_Begin, VK_CLEAR},
    {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_KP_Delete, VK_DELETE},
    // Punctuation keys, by their unshifted symbol on the US layout.
    {GDK_KEY_semicolon, VK_OEM_1},
    {GDK_KEY_equal, VK_OEM_PLUS},
    {GDK_KEY_comma, VK_OEM_COMMA},
    {GDK_KEY_minus, VK_OEM_MINUS},
    {GDK_KEY_period, VK_OEM_PERIOD},
    {GDK_KEY_slash, VK_OEM_2},
    {GDK_KEY_grave, VK_OEM_3},
    {GDK_KEY_bracketleft, VK_OEM_4},
    {GDK_KEY_backslash, VK_OEM_5},
    {GDK_KEY_bracketright, VK_OEM_6},
    {GDK_KEY_apostrophe, VK_OEM_7},
    {GDK_KEY_less, VK_OEM_102},
};

// These three tests accept the generic code as well as both side-specific ones, so their callers
// work with a code before or after genericVirtualKey has been applied.
bool isShiftKey(UINT key) { return key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT; }
bool isControlKey(UINT key) { return key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL; }
bool isAltKey(UINT key) { return key == VK_MENU || key == VK_LMENU || key == VK_RMENU; }

} // namespace

UINT virtualKeyForKeysym(unsigned keysym)
{
    // Lower-case letters are shifted onto the capitals, since a letter's virtual-key code is its
    // upper-case ASCII value: GDK_KEY_c is 2 past GDK_KEY_a and gives 'A' + 2, which is 'C'.
    if (keysym >= GDK_KEY_a && keysym <= GDK_KEY_z)
        return keysym - GDK_KEY_a + 'A';
    // These keysyms equal their ASCII values, which are also the virtual-key codes, so no
    // conversion is needed.
    if ((keysym >= GDK_KEY_A && keysym <= GDK_KEY_Z) || (keysym >= GDK_KEY_0 && keysym <= GDK_KEY_9))
        return keysym;
    // Both ranges are consecutive, so the offset carries over: F5 gives VK_F1 + 4. Function keys
    // above F12 fall through to the table, find no row and give 0.
    if (keysym >= GDK_KEY_F1 && keysym <= GDK_KEY_F12)
        return VK_F1 + (keysym - GDK_KEY_F1);
    // Keypad digits keep codes distinct from the top row, so KP_7 gives VK_NUMPAD0 + 7 and not
    // '7'.
    if (keysym >= GDK_KEY_KP_0 && keysym <= GDK_KEY_KP_9)
        return VK_NUMPAD0 + (keysym - GDK_KEY_KP_0);
    for (const KeysymCode& entry : keysymCodes)
        if (entry.keysym == keysym)
            return entry.virtualKey;
    return 0;
}

UINT genericVirtualKey(UINT virtualKey)
{
    if (isShiftKey(virtualKey))
        return VK_SHIFT;
    if (isControlKey(virtualKey))
        return VK_CONTROL;
    if (isAltKey(virtualKey))
        return VK_MENU;
    return virtualKey;
}

char16_t typedCharacter(UINT virtualKey, std::uint32_t unicode)
{
    // Decided by key before the range check below, which would reject these control characters for
    // being under 0x20.
    switch (virtualKey) {
    case VK_RETURN: return u'\r';
    case VK_BACK: return 0x08;
    case VK_TAB: return u'\t';
    case VK_ESCAPE: return 0x1B;
    default: break;
    }
    // Drops "no symbol" (0), other control characters, DEL, and whatever a single UTF-16 unit
    // cannot hold: code points above 0xFFFF and lone surrogates.
    if (unicode < 0x20 || unicode == 0x7F || unicode > 0xFFFF || (unicode >= 0xD800 && unicode <= 0xDFFF))
        return 0;
    return static_cast<char16_t>(unicode);
}

unsigned modifiersAfterKey(unsigned modifiersBefore, UINT virtualKey, bool down)
{
    // Stays 0 for a key that is not a modifier, which makes both results below equal
    // modifiersBefore.
    unsigned bit = 0;
    if (isShiftKey(virtualKey))
        bit = modifierShift;
    else if (isControlKey(virtualKey))
        bit = modifierControl;
    else if (isAltKey(virtualKey))
        bit = modifierAlt;
    return down ? (modifiersBefore | bit) : (modifiersBefore & ~bit);
}

int WheelAccumulator::add(double steps)
{
    // The sign flips here because GDK counts towards the user as positive, while wheel deltas
    // count away from the user.
    double units = -steps * WHEEL_DELTA;
    // A leftover from the opposite direction would otherwise have to be cancelled first, delaying
    // the response to a reversal.
    if ((units > 0 && pending < 0) || (units < 0 && pending > 0))
        pending = 0;
    pending += units;
    // A tiny tolerance so that steps of 0.1 ten times make a notch despite rounding.
    double notches = std::trunc(pending / WHEEL_DELTA + (pending > 0 ? 1e-9 : -1e-9));
    // Only whole notches are taken out and the remainder waits for the next call. With WHEEL_DELTA
    // at 120, 2.5 steps make pending -300, which truncates to -2 notches: -240 is returned and -60
    // is kept.
    pending -= notches * WHEEL_DELTA;
    return static_cast<int>(notches) * WHEEL_DELTA;
}

const char* cursorName(LPCWSTR standardCursorId)
{
    // Must come before the next test, because null also counts as an integer resource and would
    // end up as "default".
    if (standardCursorId == nullptr)
        return "none";
    // A real pointer here names a cursor by string; it is never dereferenced.
    if (!IS_INTRESOURCE(standardCursorId))
        return "default";
    struct IdName {
        LPCWSTR id;
        const char* name;
    };
    static const IdName names[] = {
        {IDC_ARROW, "default"},    {IDC_IBEAM, "text"},          {IDC_WAIT, "wait"},
        {IDC_CROSS, "crosshair"},  {IDC_SIZENWSE, "nwse-resize"}, {IDC_SIZENESW, "nesw-resize"},
        {IDC_SIZEWE, "ew-resize"}, {IDC_SIZENS, "ns-resize"},     {IDC_SIZEALL, "move"},
        {IDC_NO, "not-allowed"},   {IDC_HAND, "pointer"},         {IDC_APPSTARTING, "progress"},
        {IDC_HELP, "help"},
    };
    // Standard ids are small integers carried in pointers, so comparing the pointers compares the
    // ids.
    for (const IdName& entry : names)
        if (entry.id == standardCursorId)
            return entry.name;
    return "default";
}

} // namespace platform::gtk
