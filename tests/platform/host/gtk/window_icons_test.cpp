// Window icons: transparency recovered from an icon drawn over black and over white.
#include "host/gtk/window_icons.h"

#include <gtest/gtest.h>

namespace {

TEST(GtkWindowIcons, TransparencyComesFromTheTwoBackgrounds)
{
    // Alpha is 255 minus the difference between the two drawings, and the colour is the black
    // drawing scaled up by 255/alpha. Half-transparent red: green differs by 0x7F, so alpha is
    // 128, and red is 128 * 255 / 128 = 255.
    struct Case {
        DWORD overBlack, overWhite;
        unsigned char rgba[4];
        const char* name;
    };
    const Case cases[] = {
        {0xFF0000, 0xFF0000, {255, 0, 0, 255}, "opaque red"},
        {0x000000, 0xFFFFFF, {0, 0, 0, 0}, "fully transparent"},
        {0x000000, 0x000000, {0, 0, 0, 255}, "opaque black"},
        {0x800000, 0xFF7F7F, {255, 0, 0, 128}, "half-transparent red"},
        {0x404040, 0xFFFFFF, {255, 255, 255, 64}, "a quarter of white"},
    };
    for (const Case& c : cases) {
        // No expected byte is 1, so a byte left unwritten shows up.
        unsigned char rgba[4] = {1, 1, 1, 1};
        platform::gtk::alphaFromTwoBackgrounds(&c.overBlack, &c.overWhite, 1, rgba);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rgba[i], c.rgba[i]) << c.name << ", byte " << i;
    }
}

} // namespace
