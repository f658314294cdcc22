// InitCommonControlsEx: registers the control classes its ICC_* flags name, read from
// the one table of control classes.
#include "commctrl.h"
#include "controls/control_registration.h"

namespace platform::controls {

void registerControlClasses(DWORD flags)
{
    for (const ControlClass& entry : controlClasses)
        if (entry.initFlags & flags)
            entry.registerClass();
}

} // namespace platform::controls

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::controls::registerControlClasses(init->dwICC);
    return TRUE;
}
