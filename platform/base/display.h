// Where every layer learns the screen: the core installs functions that ask the
// current host for the screen and work-area rectangles. Until it does (and after it
// removes them) the screen is the fallback: 1280 by 1024, the work area above a
// 40-pixel strip, as the headless host's virtual screen.
#pragma once

#include "win_types.h"

namespace platform {

using RectSource = RECT (*)();

// Either may be null to return to the fallback.
void setDisplaySource(RectSource screen, RectSource workArea);

RECT screenRect();
RECT workAreaRect();

} // namespace platform
