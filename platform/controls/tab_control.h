// The tab control's state and geometry, shared by tab_control.cpp (tabs, messages,
// input) and tab_control_paint.cpp.
// What must hold: `selected` is -1 or a valid index; `firstVisible` is the first tab
// of the strip, 0 whenever every tab fits, and never past the last position at which
// the strip is filled (`lastFirstVisible`).
#pragma once

#include "commctrl.h"

#include <string>
#include <vector>

namespace platform::controls::tab {

struct Tab {
    std::u16string text;
    int image = -1;
    LPARAM lParam = 0;
    DWORD state = 0;
    int width = 0; // measured by `measureTabs`
};

struct TabControl {
    HWND window = nullptr;
    bool destroyed = false;
    std::vector<Tab> tabs;
    int selected = -1;
    int hot = -1;                     // the tab under the pointer
    HIMAGELIST images = nullptr;      // not owned
    HFONT font = nullptr;             // not owned
    int fontHeight = 0;
    int paddingX = 6;
    int paddingY = 3;
    int fixedWidth = 0;               // TCM_SETITEMSIZE, used with TCS_FIXEDWIDTH
    int fixedHeight = 0;              // TCM_SETITEMSIZE: 0 keeps the computed height
    int minimumWidth = -1;            // TCM_SETMINTABWIDTH; -1 the default
    int firstVisible = 0;
    bool focused = false;
    bool redraw = true;
    bool tracking = false;            // TrackMouseEvent asked for WM_MOUSELEAVE
    int pressedTab = -1;
    int pressedArrow = -1;            // 0 left, 1 right, while the button is held
};

// The strip edge: unselected tabs stand this far inside the control's edge; the
// selected tab grows by it over its neighbours and the body's border.
constexpr int stripEdge = 2;
constexpr int arrowWidth = 17; // each of the two scroll arrows at the strip's end
constexpr UINT_PTR arrowRepeatTimerId = 1;

struct Layout {
    RECT client{};
    RECT body{};        // the page area with its border
    int tabTop = 0;     // the row of unselected tabs
    int tabBottom = 0;
    bool arrows = false;
    RECT leftArrow{};
    RECT rightArrow{};
    int stripRight = 0; // tabs are clipped here (before the arrows)
};

bool isBottom(const TabControl& control);
int itemHeight(const TabControl& control);
void measureTabs(TabControl& control);
Layout layoutOf(const TabControl& control);
RECT tabRect(const TabControl& control, const Layout& layout, int index); // the unselected form
RECT selectedTabRect(const TabControl& control, const Layout& layout, int index);
int lastFirstVisible(const TabControl& control, const Layout& layout);

void paint(TabControl& control, HDC dc, const RECT& area);

} // namespace platform::controls::tab
