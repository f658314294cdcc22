// The screen and work area as the installed source reports them, or the fallback.
#include "base/display.h"

namespace platform {

namespace {

constexpr RECT fallbackScreen{0, 0, 1280, 1024};
constexpr RECT fallbackWorkArea{0, 0, 1280, 1024 - 40};

struct DisplaySource {
    RectSource screen = nullptr;
    RectSource workArea = nullptr;
};

DisplaySource& source()
{
    static DisplaySource installed;
    return installed;
}

} // namespace

void setDisplaySource(RectSource screen, RectSource workArea)
{
    source() = DisplaySource{screen, workArea};
}

RECT screenRect() { return source().screen != nullptr ? source().screen() : fallbackScreen; }
RECT workAreaRect() { return source().workArea != nullptr ? source().workArea() : fallbackWorkArea; }

} // namespace platform
