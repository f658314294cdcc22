// The screen every layer reads: the fallback until a source is installed, the
// source's rectangles while it is, the fallback again once it is removed.
#include "base/display.h"

#include <gtest/gtest.h>

namespace {

bool same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT wideScreen() { return RECT{0, 0, 1920, 1080}; }
RECT wideWorkArea() { return RECT{0, 30, 1920, 1080}; }

TEST(Display, FallbackUntilASourceIsInstalledAndAfterItIsRemoved)
{
    EXPECT_TRUE(same(platform::screenRect(), RECT{0, 0, 1280, 1024}));
    EXPECT_TRUE(same(platform::workAreaRect(), RECT{0, 0, 1280, 984})) << "above a 40-pixel strip";
    platform::setDisplaySource(wideScreen, wideWorkArea);
    EXPECT_TRUE(same(platform::screenRect(), wideScreen()));
    EXPECT_TRUE(same(platform::workAreaRect(), wideWorkArea()));
    platform::setDisplaySource(wideScreen, nullptr);
    EXPECT_TRUE(same(platform::workAreaRect(), RECT{0, 0, 1280, 984})) << "each rectangle falls back alone";
    platform::setDisplaySource(nullptr, nullptr);
    EXPECT_TRUE(same(platform::screenRect(), RECT{0, 0, 1280, 1024}));
}

} // namespace
