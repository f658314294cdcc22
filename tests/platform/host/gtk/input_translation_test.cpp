// The GTK host's translation of keys, typed characters, modifiers, wheel steps
// and cursor ids. Keysyms are the X11 values GDK reports.
#include "core/host.h"
#include "host/gtk/input_translation.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;
using namespace platform::gtk;

struct KeysymCase {
    unsigned keysym;
    UINT virtualKey;
    const char* name;
};

TEST(GtkKeyTranslation, MapsUnshiftedKeysymsToVirtualKeys)
{
    // Letters map to their uppercase ASCII code, so 0x61 and 0x41 would name the same key; digits
    // keep their own code. Both Return keys give VK_RETURN, and Tab has a second keysym when Shift
    // is held. An expected 0 means that the keysym stands for no virtual key.
    const KeysymCase cases[] = {
        {0x0061, 'A', "a"},
        {0x007a, 'Z', "z"},
        {0x0051, 'Q', "Q (Caps Lock)"},
        {0x0030, '0', "0"},
        {0x0039, '9', "9"},
        {0x0020, VK_SPACE, "space"},
        {0xffbe, VK_F1, "F1"},
        {0xffc7, VK_F10, "F10"},
        {0xffc9, VK_F12, "F12"},
        {0xff51, VK_LEFT, "Left"},
        {0xff52, VK_UP, "Up"},
        {0xff53, VK_RIGHT, "Right"},
        {0xff54, VK_DOWN, "Down"},
        {0xff50, VK_HOME, "Home"},
        {0xff57, VK_END, "End"},
        {0xff55, VK_PRIOR, "Page_Up"},
        {0xff56, VK_NEXT, "Page_Down"},
        {0xff63, VK_INSERT, "Insert"},
        {0xffff, VK_DELETE, "Delete"},
        {0xff08, VK_BACK, "BackSpace"},
        {0xff09, VK_TAB, "Tab"},
        {0xfe20, VK_TAB, "ISO_Left_Tab (Shift+Tab)"},
        {0xff0d, VK_RETURN, "Return"},
        {0xff8d, VK_RETURN, "KP_Enter"},
        {0xff1b, VK_ESCAPE, "Escape"},
        {0xffe1, VK_LSHIFT, "Shift_L"},
        {0xffe2, VK_RSHIFT, "Shift_R"},
        {0xffe3, VK_LCONTROL, "Control_L"},
        {0xffe4, VK_RCONTROL, "Control_R"},
        {0xffe9, VK_LMENU, "Alt_L"},
        {0xffea, VK_RMENU, "Alt_R"},
        {0xffb1, VK_NUMPAD0 + 1, "KP_1 (Num Lock on)"},
        {0xff9c, VK_END, "KP_End (Num Lock off)"},
        {0xffab, VK_ADD, "KP_Add"},
        {0x003b, VK_OEM_1, "semicolon"},
        {0x003d, VK_OEM_PLUS, "equal"},
        {0x002c, VK_OEM_COMMA, "comma"},
        {0x002d, VK_OEM_MINUS, "minus"},
        {0x002e, VK_OEM_PERIOD, "period"},
        {0x002f, VK_OEM_2, "slash"},
        {0x0060, VK_OEM_3, "grave"},
        {0x005b, VK_OEM_4, "bracketleft"},
        {0x005c, VK_OEM_5, "backslash"},
        {0x005d, VK_OEM_6, "bracketright"},
        {0x0027, VK_OEM_7, "apostrophe"},
        {0xfe51, 0, "dead_acute: composes, no key of its own"},
        {0xfe03, 0, "ISO_Level3_Shift (AltGr)"},
        {0x0021, 0, "exclam: a shifted symbol is never a key's code"},
    };
    for (const KeysymCase& c : cases)
        EXPECT_EQ(virtualKeyForKeysym(c.keysym), c.virtualKey) << c.name;
}

// The left and right codes collapse into one, while a key without sides, such as F10 or A, comes
// back unchanged.
TEST(GtkKeyTranslation, SideSpecificModifiersReachMessagesAsTheGenericKey)
{
    EXPECT_EQ(genericVirtualKey(VK_LSHIFT), VK_SHIFT);
    EXPECT_EQ(genericVirtualKey(VK_RSHIFT), VK_SHIFT);
    EXPECT_EQ(genericVirtualKey(VK_LCONTROL), VK_CONTROL);
    EXPECT_EQ(genericVirtualKey(VK_RCONTROL), VK_CONTROL);
    EXPECT_EQ(genericVirtualKey(VK_LMENU), VK_MENU);
    EXPECT_EQ(genericVirtualKey(VK_RMENU), VK_MENU);
    EXPECT_EQ(genericVirtualKey(VK_F10), VK_F10);
    EXPECT_EQ(genericVirtualKey('A'), UINT('A'));
}

struct CharacterCase {
    UINT virtualKey;
    std::uint32_t unicode;
    char16_t character;
    const char* name;
};

TEST(GtkKeyTranslation, TypedCharacterIsTheKeysSymbol)
{
    // The virtual key can overrule the symbol: Return and Tab yield their control character even
    // when the symbol is 0, and Delete yields nothing although it comes with 0x7F. VK_PACKET
    // passes a character through, but 0x1F600 does not fit one char16_t and gives 0 instead of a
    // truncated value.
    const CharacterCase cases[] = {
        {'A', 'a', u'a', "a"},
        {'A', 'A', u'A', "Shift+a"},
        {'1', '!', u'!', "Shift+1"},
        {VK_OEM_4, '[', u'[', "["},
        {VK_RETURN, '\r', u'\r', "Return"},
        {VK_RETURN, 0, u'\r', "KP_Enter, whatever GDK says"},
        {VK_BACK, 0x08, 0x08, "BackSpace"},
        {VK_TAB, 0, u'\t', "ISO_Left_Tab (Shift+Tab) has no symbol of its own"},
        {VK_ESCAPE, 0x1B, 0x1B, "Escape"},
        {VK_DELETE, 0x7F, 0, "Delete types nothing"},
        {VK_HOME, 0, 0, "Home"},
        {VK_PACKET, 0xE9, u'\u00e9', "e acute"},
        {VK_PACKET, 0x1F600, 0, "outside 16 bits"},
    };
    for (const CharacterCase& c : cases)
        EXPECT_EQ(typedCharacter(c.virtualKey, c.unicode), c.character) << c.name;
}

// The first argument is the state before the key. A press adds the key's own modifier to it and a
// release takes it away, leaving the others alone. Left and right share one bit, so releasing
// VK_RSHIFT clears modifierShift. An ordinary key such as F returns the state as it was.
TEST(GtkKeyTranslation, ModifierKeysChangeTheStateTheyReportWith)
{
    EXPECT_EQ(modifiersAfterKey(0, VK_LSHIFT, true), unsigned(modifierShift));
    EXPECT_EQ(modifiersAfterKey(modifierShift, VK_RSHIFT, false), 0u);
    EXPECT_EQ(modifiersAfterKey(modifierShift, VK_LCONTROL, true), unsigned(modifierShift | modifierControl));
    EXPECT_EQ(modifiersAfterKey(modifierControl | modifierAlt, VK_LMENU, false), unsigned(modifierControl));
    EXPECT_EQ(modifiersAfterKey(modifierAlt, 'F', true), unsigned(modifierAlt));
    EXPECT_EQ(modifiersAfterKey(modifierAlt, 'F', false), unsigned(modifierAlt));
}

// The sign flips between the two systems: GDK counts scrolling towards the user as positive,
// Windows counts it as negative. With WHEEL_DELTA at 120, a step of 3 becomes -360.
TEST(GtkWheel, DiscreteStepsAreWholeNotchesAwayFromTheUserPositive)
{
    WheelAccumulator wheel;
    EXPECT_EQ(wheel.add(-1), WHEEL_DELTA);
    EXPECT_EQ(wheel.add(1), -WHEEL_DELTA);
    EXPECT_EQ(wheel.add(3), -3 * WHEEL_DELTA);
}

TEST(GtkWheel, SmoothStepsAddUpToNotchesAndKeepTheRest)
{
    WheelAccumulator wheel;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(wheel.add(-0.1), 0) << i;
    // The tenth step must complete the notch, although ten additions of 0.1 in double arithmetic
    // end at 0.9999999999999999. A bare comparison of such a sum with 1 would miss it.
    EXPECT_EQ(wheel.add(-0.1), WHEEL_DELTA);
    // Two whole notches come out and half a notch stays, which the next -0.5 completes.
    EXPECT_EQ(wheel.add(-2.5), 2 * WHEEL_DELTA);
    EXPECT_EQ(wheel.add(-0.5), WHEEL_DELTA);
    // Turning back drops the half notch kept so far.
    EXPECT_EQ(wheel.add(-0.5), 0);
    // The count restarts from zero here, so 0.6 and 0.4 make one notch the other way. Had the old
    // half been kept, they would reach only 0.5 and the last check would get 0.
    EXPECT_EQ(wheel.add(0.6), 0);
    EXPECT_EQ(wheel.add(0.4), -WHEEL_DELTA);
}

// Which pointer events reach the core as moves: GDK values (GdkCrossingMode 0 normal,
// 2 ungrab; GDK_BUTTON1_MASK 0x100), the windows told apart by identity alone.
class NoKeys final : public KeyboardMap {
public:
    // The translator needs a keyboard map to be built, but the pointer cases send no key events,
    // so empty answers are enough.
    unsigned unshiftedKeysym(unsigned, unsigned, bool) const override { return 0; }
    std::vector<unsigned> levelZeroKeysyms(unsigned) const override { return {}; }
};

// events go through one translator in order. heard lists only what came out, so an event that must
// be swallowed shows up as a missing entry.
struct PointerCase {
    const char* name;
    std::vector<GdkInput> events;
    std::vector<std::string> heard; // "move x,y", "button x,y", "leave"
};

TEST(GtkPointerTranslation, MovesReachTheCoreOnlyWhereThePointerMovedOrCameIntoAnotherWindow)
{
    using Kind = GdkInput::Kind;
    // Only the addresses matter: two distinct objects stand for two windows, and the characters in
    // them are not read.
    static const char windowA = 'A', windowB = 'B';
    // Builds an event at a fixed height of 160, so x alone tells points apart. Button 1 is filled
    // in for every kind.
    auto at = [](Kind kind, double x, const void* window, unsigned state = 0, int mode = 0, std::uint32_t time = 0) {
        GdkInput input;
        input.kind = kind;
        input.xRoot = x;
        input.yRoot = 160;
        input.state = state;
        input.button = 1;
        input.crossingMode = mode;
        input.time = time;
        input.window = window;
        return input;
    };
    // In the first case the entry at 150 gives the move, the motion at 150 in the same window
    // gives nothing, and 151 is a new point. Entering the other window counts as news even at the
    // same point. After a press, a motion at the press's point stays silent although its state now
    // has 0x100. In the last case the ungrab entry, the leave and the second entry share time 786
    // and the point of the release, so not even "leave" is heard.
    const PointerCase cases[] = {
        {"an entry and its motion are one move",
         {at(Kind::enter, 150, &windowA), at(Kind::motion, 150, &windowA), at(Kind::motion, 151, &windowA)},
         {"move 150,160", "move 151,160"}},
        {"a window mapped under the pointer hears it enter",
         {at(Kind::motion, 150, &windowA), at(Kind::enter, 150, &windowB)},
         {"move 150,160", "move 150,160"}},
        {"after a leave the same point is news again",
         {at(Kind::motion, 150, &windowA), at(Kind::leave, 150, &windowA), at(Kind::enter, 150, &windowA)},
         {"move 150,160", "leave", "move 150,160"}},
        {"a press changes what a move at its point means",
         {at(Kind::motion, 150, &windowA), at(Kind::buttonPress, 150, &windowA),
          at(Kind::motion, 150, &windowA, 0x100)},
         {"move 150,160", "button 150,160"}},
        {"a grab's end crosses nothing where the pointer stayed",
         {at(Kind::buttonPress, 600, &windowA), at(Kind::buttonRelease, 600, &windowA, 0x100),
          at(Kind::enter, 600, &windowB, 0, 2, 786), at(Kind::leave, 600, &windowB, 0, 0, 786),
          at(Kind::enter, 600, &windowB, 0, 0, 786)},
         {"button 600,160", "button 600,160"}},
    };
    for (const PointerCase& c : cases) {
        NoKeys keys;
        // A fresh translator for each case, because it remembers earlier events. The second case
        // ends at 150 in window B; a shared translator would carry that into the next one.
        InputTranslator translator(keys);
        WheelAccumulator wheel;
        std::vector<std::string> heard;
        for (const GdkInput& event : c.events)
            if (auto input = translator.translate(event, wheel)) {
                const std::string point = std::to_string(input->screen.x) + "," + std::to_string(input->screen.y);
                // Press and release both read "button", and whatever is neither a leave nor a
                // button is listed as a move, so an unexpected kind makes the comparison fail.
                heard.push_back(input->kind == CoreInput::Kind::mouseLeave    ? "leave"
                                : input->kind == CoreInput::Kind::mouseButton ? "button " + point
                                                                              : "move " + point);
            }
        EXPECT_EQ(heard, c.heard) << c.name;
    }
}

TEST(GtkCursor, StandardIdsHaveTheirShapes)
{
    EXPECT_STREQ(cursorName(IDC_ARROW), "default");
    EXPECT_STREQ(cursorName(IDC_IBEAM), "text");
    EXPECT_STREQ(cursorName(IDC_WAIT), "wait");
    EXPECT_STREQ(cursorName(IDC_SIZEWE), "ew-resize");
    EXPECT_STREQ(cursorName(IDC_SIZENS), "ns-resize");
    EXPECT_STREQ(cursorName(IDC_HAND), "pointer");
    EXPECT_STREQ(cursorName(IDC_NO), "not-allowed");
    // A null cursor means a hidden pointer on Win32, which differs from an id without a known
    // shape: that one falls back to the arrow, as 1234 does below.
    EXPECT_STREQ(cursorName(nullptr), "none");
    EXPECT_STREQ(cursorName(MAKEINTRESOURCEW(1234)), "default");
}

} // namespace
