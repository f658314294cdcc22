// How the GTK host turns keyboard, wheel and cursor requests into the platform's
// terms: X keysyms to virtual-key codes, keys to the character they type, wheel
// steps to WHEEL_DELTA units, IDC_* ids to cursor names. Pure functions, no GTK.
#pragma once

#include "win_types.h"

namespace platform::gtk {

// The virtual-key code of a key given by its unshifted X keysym (level 0 of the
// key's first usable group): 'A'..'Z' for letters, '0'..'9' for digits, VK_* for
// the rest; the left/right codes (VK_LSHIFT, VK_RCONTROL, VK_LMENU ...) for the
// modifier keys. 0 for keys the platform has no code for (dead keys, AltGr).
UINT virtualKeyForKeysym(unsigned keysym);

// The generic code WM_KEYDOWN carries for a side-specific modifier code
// (VK_LSHIFT -> VK_SHIFT ...); other codes are returned unchanged.
UINT genericVirtualKey(UINT virtualKey);

// The character a key press types, for WM_CHAR: `unicode` is the code point of
// the key's symbol with the current Shift and AltGr state (0 for none); Return,
// Backspace, Tab and Escape type their control characters. Control is left to
// the core, which makes Ctrl+letter a control character. Characters outside
// the 16-bit range give 0.
char16_t typedCharacter(UINT virtualKey, std::uint32_t unicode);

// The modifier bits (platform::ModifierBits) in force after a key event:
// pressing Shift, Control or Alt sets its bit, releasing clears it.
unsigned modifiersAfterKey(unsigned modifiersBefore, UINT virtualKey, bool down);

// Turns scroll steps (GDK's: +1 is one notch towards the user, fractions from
// smooth scrolling) into wheel deltas in whole WHEEL_DELTA notches, positive
// away from the user. Fractions are kept until they add up to a notch; turning
// the other way drops what was kept.
class WheelAccumulator {
public:
    int add(double steps);

private:
    double pending = 0; // in WHEEL_DELTA units, positive away from the user
};

// The CSS cursor name for a standard cursor id (IDC_ARROW ...); "none" for null
// (SetCursor(NULL) hides the cursor) and "default" for ids without a shape of
// their own.
const char* cursorName(LPCWSTR standardCursorId);

} // namespace platform::gtk
