// InitCommonControlsEx: registers the common control classes.
#include "commctrl.h"
#include "controls/control_registration.h"

namespace platform::controls {

void registerCommonControlClasses()
{
    registerHeaderClass();
    registerListViewClass();
    registerTreeViewClass();
    registerTabControlClass();
    registerStatusBarClass();
}

} // namespace platform::controls

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    platform::controls::registerCommonControlClasses();
    return TRUE;
}
