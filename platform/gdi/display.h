// Where GDI learns the screen: the core installs functions that ask the current
// host for the screen and work-area rectangles. Until it does, the screen is the
// headless one: 1280 by 1024 with the work area above a 40-pixel strip.
#pragma once

#include "win_types.h"

namespace platform::gdi {

using RectSource = RECT (*)();

// Either may be null to return to the default.
void setDisplaySource(RectSource screen, RectSource workArea);

RECT screenRect();
RECT workAreaRect();

} // namespace platform::gdi
