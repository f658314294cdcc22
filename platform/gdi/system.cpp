// System colours, metrics and parameters of a default Windows 10 desktop at 96 DPI,
// and the screen as the host reports it.
#include "base/display.h"
#include "gdi/gdi_internal.h"
#include "win_system.h"

#include <cstring>

namespace platform::gdi {

namespace {

// The known flag separates a real black from a slot without a colour: both hold colour 0, so the
// colour alone could not tell them apart.
struct ColourEntry {
    bool known;
    COLORREF colour;
};

// Entries are found by position, so the order must follow the COLOR_ index values and a gap needs
// a placeholder. Leaving out the entry at 25 would shift COLOR_HOTLIGHT and those after it down by
// one. The size 31 is repeated in the range check of systemColour.
constexpr ColourEntry systemColours[31] = {
    {true, RGB(200, 200, 200)}, // COLOR_SCROLLBAR
    {true, RGB(0, 0, 0)},       // COLOR_BACKGROUND
    {true, RGB(153, 180, 209)}, // COLOR_ACTIVECAPTION
    {true, RGB(191, 205, 219)}, // COLOR_INACTIVECAPTION
    {true, RGB(240, 240, 240)}, // COLOR_MENU
    {true, RGB(255, 255, 255)}, // COLOR_WINDOW
    {true, RGB(100, 100, 100)}, // COLOR_WINDOWFRAME
    {true, RGB(0, 0, 0)},       // COLOR_MENUTEXT
    {true, RGB(0, 0, 0)},       // COLOR_WINDOWTEXT
    {true, RGB(0, 0, 0)},       // COLOR_CAPTIONTEXT
    {true, RGB(180, 180, 180)}, // COLOR_ACTIVEBORDER
    {true, RGB(244, 247, 252)}, // COLOR_INACTIVEBORDER
    {true, RGB(171, 171, 171)}, // COLOR_APPWORKSPACE
    {true, RGB(0, 120, 215)},   // COLOR_HIGHLIGHT
    {true, RGB(255, 255, 255)}, // COLOR_HIGHLIGHTTEXT
    {true, RGB(240, 240, 240)}, // COLOR_BTNFACE
    {true, RGB(160, 160, 160)}, // COLOR_BTNSHADOW
    {true, RGB(109, 109, 109)}, // COLOR_GRAYTEXT
    {true, RGB(0, 0, 0)},       // COLOR_BTNTEXT
    {true, RGB(0, 0, 0)},       // COLOR_INACTIVECAPTIONTEXT
    {true, RGB(255, 255, 255)}, // COLOR_BTNHIGHLIGHT
    {true, RGB(105, 105, 105)}, // COLOR_3DDKSHADOW
    {true, RGB(227, 227, 227)}, // COLOR_3DLIGHT
    {true, RGB(0, 0, 0)},       // COLOR_INFOTEXT
    {true, RGB(255, 255, 225)}, // COLOR_INFOBK
    {false, 0},                 // 25 names no colour
    {true, RGB(0, 102, 204)},   // COLOR_HOTLIGHT
    {true, RGB(185, 209, 234)}, // COLOR_GRADIENTACTIVECAPTION
    {true, RGB(215, 228, 242)}, // COLOR_GRADIENTINACTIVECAPTION
    {true, RGB(0, 120, 215)},   // COLOR_MENUHILIGHT
    {true, RGB(240, 240, 240)}, // COLOR_MENUBAR
};

// Fills one LOGFONTW for the fonts that SystemParametersInfoW reports. The negative height asks
// for an em of 12 pixels, which is 9 points at 96 DPI, and the fields not set here stay zero.
LOGFONTW userInterfaceFont(LONG weight = FW_NORMAL)
{
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    const char16_t face[] = u"Segoe UI";
    // The size counts the terminating zero: eight characters and the zero make 9 units, or 18
    // bytes. This relies on WCHAR being 16 bits wide, like char16_t.
    std::memcpy(font.lfFaceName, face, sizeof(face));
    return font;
}

} // namespace

// Reports through known whether the index has a colour, because the returned 0 is also a valid
// black. The range test comes first in the condition, so the table is not read for a negative
// index or for 31 and above.
COLORREF systemColour(int index, bool& known)
{
    if (index < 0 || index >= 31 || !systemColours[index].known) {
        known = false;
        return 0;
    }
    known = true;
    return systemColours[index].colour;
}

} // namespace platform::gdi

using namespace platform::gdi;

// Folds the unknown case into 0, so a caller here cannot tell index 25 or 31 from a black such as
// COLOR_WINDOWTEXT. Code that needs the difference has to call systemColour.
DWORD WINAPI GetSysColor(int index)
{
    bool known = false;
    COLORREF colour = systemColour(index, known);
    return known ? colour : 0;
}

// Gives null off the UI thread, before any brush is looked up, and also when systemColourBrush has
// none for the index.
HBRUSH WINAPI GetSysColorBrush(int index)
{
    if (!onUiThread())
        return nullptr;
    GdiObject* brush = systemColourBrush(index);
    return brush != nullptr ? static_cast<HBRUSH>(brush->handle) : nullptr;
}

// Both rectangles are asked for on each call and nothing is kept here, so the sizes follow what
// the host reports at that moment. The other answers are constants. Some of them are repeated in
// SPI_GETNONCLIENTMETRICS below, so change them together.
int WINAPI GetSystemMetrics(int index)
{
    RECT screen = platform::screenRect();
    RECT work = platform::workAreaRect();
    int screenWidth = screen.right - screen.left;
    int screenHeight = screen.bottom - screen.top;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screenWidth;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screenHeight;
    // The virtual screen starts at 0, 0 and has the same size as the screen, which agrees with the
    // single monitor reported for SM_CMONITORS.
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CYCAPTION:
    case SM_CYSMCAPTION:
        return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXPADDEDBORDER:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 20;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 19;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 15;
    case SM_CXSIZE:
        return 36;
    case SM_CYSIZE:
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 22;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 136;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 39;
    case SM_CXFULLSCREEN:
        return work.right - work.left;
    // Takes off the same 23 that SM_CYCAPTION returns: a work area 1040 pixels high gives 1017.
    // The width above needs no such deduction.
    case SM_CYFULLSCREEN:
        return work.bottom - work.top - 23;
    // The maximized size is built on the work area, while the track size below is built on the
    // whole screen. With both 1920 wide, this gives 1936 and SM_CXMAXTRACK gives 1932.
    case SM_CXMAXIMIZED:
        return work.right - work.left + 16;
    case SM_CYMAXIMIZED:
        return work.bottom - work.top + 16;
    case SM_CXMAXTRACK:
        return screenWidth + 12;
    case SM_CYMAXTRACK:
        return screenHeight + 12;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXMINSPACING:
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINSPACING:
    case SM_CYMINIMIZED:
        return 28;
    case SM_ARRANGE:
        return 8;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    // An index not listed gives 0, which looks the same as a metric whose value is 0.
    default:
        return 0;
    }
}

// Answers queries by writing through value, whose real type depends on the action: RECT,
// NONCLIENTMETRICSW, UINT or BOOL. The caller must pass a buffer of that type. A null value fails
// for every action, and the last argument is ignored.
BOOL WINAPI SystemParametersInfoW(UINT action, UINT parameter, PVOID value, UINT)
{
    if (value == nullptr)
        return FALSE;
    auto setUint = [&](UINT answer) {
        *static_cast<UINT*>(value) = answer;
        return TRUE;
    };
    auto setBool = [&](BOOL answer) {
        *static_cast<BOOL*>(value) = answer;
        return TRUE;
    };
    switch (action) {
    case SPI_GETWORKAREA:
        *static_cast<RECT*>(value) = platform::workAreaRect();
        return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
        auto* metrics = static_cast<NONCLIENTMETRICSW*>(value);
        // Both sizes must match before anything is written, so a caller with a differently sized
        // structure gets FALSE and its buffer stays as it was. The parameter is compared first,
        // and cbSize is read only if that matches.
        if (parameter != sizeof(NONCLIENTMETRICSW) || metrics->cbSize != sizeof(NONCLIENTMETRICSW))
            return FALSE;
        metrics->iBorderWidth = 1;
        metrics->iScrollWidth = 17;
        metrics->iScrollHeight = 17;
        // These numbers repeat GetSystemMetrics: 36 is SM_CXSIZE, 22 is SM_CYSIZE, and the 17
        // above is the scroll bar size. The caption height is one less than the 23 of
        // SM_CYCAPTION.
        metrics->iCaptionWidth = 36;
        metrics->iCaptionHeight = 22;
        metrics->lfCaptionFont = userInterfaceFont();
        metrics->iSmCaptionWidth = 22;
        metrics->iSmCaptionHeight = 22;
        metrics->lfSmCaptionFont = userInterfaceFont();
        metrics->iMenuWidth = 19;
        metrics->iMenuHeight = 19;
        metrics->lfMenuFont = userInterfaceFont();
        metrics->lfStatusFont = userInterfaceFont();
        metrics->lfMessageFont = userInterfaceFont();
        metrics->iPaddedBorderWidth = 4;
        return TRUE;
    }
    case SPI_GETWHEELSCROLLLINES:
        return setUint(3);
    case SPI_GETMENUSHOWDELAY:
        return setUint(400);
    case SPI_GETMOUSEHOVERTIME:
        return setUint(400);
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
        return setUint(4);
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT:
        return setUint(1);
    case SPI_GETKEYBOARDCUES:
        return setBool(FALSE);
    case SPI_GETFLATMENU:
    case SPI_GETDRAGFULLWINDOWS:
        return setBool(TRUE);
    default:
        return FALSE;
    }
}
