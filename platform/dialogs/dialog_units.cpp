// Dialog units: a horizontal unit is a quarter of the dialog font's average width of
// the Latin letters, a vertical unit an eighth of its line height. MapDialogRect and
// GetDialogBaseUnits (the system font's units).
#include "dialogs/dialogs_internal.h"

namespace platform::dialogs {

SIZE baseUnitsOf(HFONT font)
{
    static const WCHAR letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr)
        return SIZE{8, 16};
    HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    SIZE extent{};
    GetTextExtentPoint32W(dc, letters, 52, &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The average over the alphabet, rounded.
    SIZE units{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
    if (units.cx <= 0 || units.cy <= 0)
        return SIZE{8, 16};
    return units;
}

RECT dialogUnitsToPixels(const RECT& units, SIZE baseUnits)
{
    return RECT{MulDiv(units.left, baseUnits.cx, 4), MulDiv(units.top, baseUnits.cy, 8),
                MulDiv(units.right, baseUnits.cx, 4), MulDiv(units.bottom, baseUnits.cy, 8)};
}

} // namespace platform::dialogs

using namespace platform::dialogs;

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    auto data = dialogDataOf(dialog);
    if (data == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = dialogUnitsToPixels(*rect, data->baseUnits);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    SIZE units = baseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy)));
}
