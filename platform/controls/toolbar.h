// The toolbar's state and geometry, shared by toolbar.cpp (buttons, messages),
// toolbar_layout.cpp (button rectangles), toolbar_paint.cpp and toolbar_input.cpp
// (mouse, hot item, tooltip tools).
// What must hold: `hot` and `pressed` are -1 or the index of a visible, non-separator
// button; button rectangles are those of the last `layout`, which runs after every change
// of buttons, sizes, texts, styles or font.
#pragma once

#include "commctrl.h"

#include <string>
#include <vector>

namespace platform::controls::toolbar {

struct Button {
    int image = 0;
    int command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = BTNS_BUTTON;
    DWORD_PTR data = 0;
    INT_PTR stringIndex = -1; // into Toolbar::strings; -1 when the button has its own text or none
    std::u16string text;      // a text given by pointer (iString or TBBUTTONINFOW)
    int fixedWidth = 0;       // TBIF_SIZE; 0: the layout decides
    RECT rect{};              // from `layout`; empty when hidden
};

struct Toolbar {
    HWND window = nullptr;
    bool destroyed = false;
    std::vector<Button> buttons;
    std::vector<std::u16string> strings; // TB_ADDSTRINGW
    SIZE bitmapSize{16, 15};
    SIZE requestedButtonSize{0, 0}; // TB_SETBUTTONSIZE; 0 takes the size the images need
    SIZE padding{8, 7};             // around the image inside a button
    SIZE buttonSize{0, 0};          // the uniform button size of the last layout
    int indent = 0;
    HIMAGELIST ownedImages = nullptr; // TB_ADDBITMAP's images, owned
    HIMAGELIST images = nullptr;      // TB_SETIMAGELIST; not owned
    HIMAGELIST disabledImages = nullptr;
    HIMAGELIST hotImages = nullptr;
    HWND tooltip = nullptr;
    bool ownsTooltip = false;
    std::vector<int> toolIds;       // the command ids registered with `tooltip`
    HWND notifyTarget = nullptr;    // TB_SETPARENT; null: the parent window
    DWORD extendedStyle = 0;
    UINT drawTextMask = 0;
    UINT drawTextFlags = 0;
    HFONT font = nullptr; // not owned
    int textHeight = 0;
    int hot = -1;
    int pressed = -1;           // the button the left button went down on
    bool pressedInside = false; // the pointer is still on it
    bool tracking = false;      // TrackMouseEvent asked for WM_MOUSELEAVE
    bool fitting = false;
};

// --- toolbar.cpp ---
DWORD styleOf(const Toolbar& bar);
bool validIndex(const Toolbar& bar, int index);
int indexOfCommand(const Toolbar& bar, int command);
const std::u16string* textOf(const Toolbar& bar, const Button& button);
HIMAGELIST imageListOf(const Toolbar& bar);
HWND notifyWindow(const Toolbar& bar);
void invalidate(Toolbar& bar);
void invalidateButton(Toolbar& bar, int index);
// Fills the header and sends WM_NOTIFY to the notification window (TB_SETPARENT's or the parent).
LRESULT notify(Toolbar& bar, NMHDR& header, UINT code);

// --- toolbar_layout.cpp ---
void updateTextHeight(Toolbar& bar);
void layout(Toolbar& bar);
bool isSeparator(const Button& button);
bool isVisible(const Button& button);
// The index of the visible button under the point, -1 if none (separators included).
int buttonAt(const Toolbar& bar, POINT client);
int hitTestResult(const Toolbar& bar, POINT client);
SIZE maximumSize(const Toolbar& bar);
int rowHeight(const Toolbar& bar);
RECT dropArrowRect(const Toolbar& bar, const Button& button);
bool hasSeparateArrow(const Toolbar& bar, const Button& button);
void fitToParent(Toolbar& bar);

// --- toolbar_paint.cpp ---
void paint(Toolbar& bar, HDC dc, const RECT& area);

// --- toolbar_input.cpp ---
void relayToTooltip(Toolbar& bar, UINT message, WPARAM wParam, LPARAM lParam);
void syncTools(Toolbar& bar);
LRESULT setHotItem(Toolbar& bar, int index, DWORD reason);
void onMouseMove(Toolbar& bar, POINT client);
void onMouseLeave(Toolbar& bar);
void onButtonDown(Toolbar& bar, POINT client);
void onButtonUp(Toolbar& bar, POINT client);
void onCaptureChanged(Toolbar& bar);

} // namespace platform::controls::toolbar
