// What the platform does before a program's wWinMain; see program_start.h.
#include "host/entry/program_start.h"

#include "dialogs/dialog_classes.h"

#include "commctrl.h"

namespace platform {

void loadProgramLibraries()
{
    dialogs::registerDialogClasses();
    INITCOMMONCONTROLSEX everything{sizeof everything, ICC_WIN95_CLASSES | ICC_COOL_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&everything);
}

} // namespace platform
