// The dialog layer's state and the registration of its three classes.
#include "dialogs/dialogs_internal.h"

namespace platform::dialogs {

DialogsState& dialogsState()
{
    static DialogsState state;
    return state;
}

std::shared_ptr<DialogData> dialogDataOf(HWND dialog)
{
    if (dialog == nullptr || !IsWindow(dialog))
        return nullptr;
    auto& dialogs = dialogsState().dialogs;
    auto found = dialogs.find(dialog);
    return found != dialogs.end() ? found->second : nullptr;
}

void registerDialogClasses()
{
    registerButtonClass();
    registerStaticClass();
    registerDialogClass();
}

} // namespace platform::dialogs
