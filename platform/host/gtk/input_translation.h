// How the GTK host turns keyboard, wheel and cursor requests into the platform's
// terms: X keysyms to virtual-key codes, keys to the character they type, wheel
// steps to WHEEL_DELTA units, IDC_* ids to cursor names, and whole GDK input events
// (copied into GdkInput) to what the core hears. No display is needed: the keyboard
// map comes through KeyboardMap, so recorded events replay without one.
#pragma once

#include "core/host.h"
#include "win_types.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

union _GdkEvent;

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

// The fields of a GDK input event that the translation reads; GDK's own values
// (GdkModifierType bits, GdkScrollDirection, GdkCrossingMode, GdkNotifyType).
struct GdkInput {
    enum class Kind {
        motion,
        buttonPress,
        doubleButtonPress,
        tripleButtonPress,
        buttonRelease,
        scroll,
        enter,
        leave,
        keyPress,
        keyRelease,
        other,
    };
    Kind kind = Kind::other;
    std::uint32_t time = 0; // the X server's milliseconds
    double xRoot = 0;
    double yRoot = 0;
    unsigned state = 0;
    unsigned button = 0;
    int scrollDirection = 0;
    double deltaY = 0;
    int crossingMode = 0;
    int crossingDetail = 0;
    unsigned keyval = 0;
    unsigned keycode = 0; // the hardware keycode
    unsigned group = 0;
    const void* window = nullptr; // which window got the event: compared, never read
};

// Copies the fields of a pointer, scroll, crossing or key event (Kind::other for others).
GdkInput gdkInputOf(const _GdkEvent& event);

// What the core hears of one event: one HostEvents call.
struct CoreInput {
    enum class Kind { mouseMove, mouseButton, mouseWheel, mouseLeave, key };
    Kind kind = Kind::mouseMove;
    POINT screen{0, 0};
    MouseButton button = MouseButton::left;
    bool down = false;
    int wheelDelta = 0;
    UINT virtualKey = 0;
    bool repeat = false;
    char16_t character = 0;
    unsigned modifiers = 0; // ModifierBits once the event has happened
};

// Makes the HostEvents call for `input` to the top-level window `topLevel`.
void deliverToCore(HWND topLevel, const CoreInput& input);

// The ModifierBits of a GDK state (Shift, Control, Mod1 as Alt).
unsigned modifiersOfState(unsigned gdkState);

// What the keyboard map says of a key: the display's (GdkKeymap) in the host, a
// recorded one in tests.
class KeyboardMap {
public:
    virtual ~KeyboardMap() = default;
    // The keysym of `keycode` in `group` with no modifier but Num Lock; 0 for none.
    virtual unsigned unshiftedKeysym(unsigned keycode, unsigned group, bool numLock) const = 0;
    // The keysyms at level 0 of the key, in the map's order.
    virtual std::vector<unsigned> levelZeroKeysyms(unsigned keycode) const = 0;
};

// Turns GDK input events into core input, keeping what spans events: which keys are
// down (a press of a key already down is an auto-repeat), and where the core last heard
// the pointer, so that an entry and the motion X sends with it, or GDK's crossings
// around the end of a grab, make no move the pointer did not make. An entry into
// another window where the pointer stands (a window mapped under it) is still a move.
class InputTranslator {
public:
    explicit InputTranslator(const KeyboardMap& keyboard) : keyboard(keyboard) {}
    // Nothing for events the core has no use for (double-click presses, which the core
    // makes itself; keys without a code; horizontal scrolling; grab crossings).
    // `wheel` is the window's own accumulator of smooth scrolling.
    std::optional<CoreInput> translate(const GdkInput& event, WheelAccumulator& wheel);
    // Releases outside our windows never arrive: called when the keyboard focus leaves.
    void forgetKeys() { keysDown.clear(); }

private:
    UINT virtualKeyOf(const GdkInput& event) const;
    std::optional<CoreInput> translatePointer(const GdkInput& event, WheelAccumulator& wheel);
    bool repeatsLastPointer(const CoreInput& move, unsigned buttons, bool anyWindow, const void* window) const;

    const KeyboardMap& keyboard;
    std::set<unsigned> keysDown;
    // The pointer as the core last heard of it: where, the buttons (GDK masks) then down,
    // and the window it was in.
    struct LastPointer {
        POINT screen;
        unsigned modifiers;
        unsigned buttons;
        const void* window;
    };
    std::optional<LastPointer> lastPointer; // none after a leave, or before the first event
    std::optional<std::uint32_t> ungrabEntryTime; // the time of the last entry that ended a grab
};

} // namespace platform::gtk
