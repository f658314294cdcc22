// Modal dialogs: DialogBoxParamW and DialogBoxIndirectParamW create the dialog, disable
// its top-level owner, show it and run a loop of its own on the core's modal-loop
// helper until EndDialog; then the owner is enabled again before the dialog goes, so
// that activation returns to the owner.
// What must hold: the application's own message filters run in its outer loop, never
// here, so accelerator keys act normally inside a dialog; a WM_QUIT ends the dialog and
// is handed on to the outer loop; an owner that was disabled before stays disabled.
#include "dialogs/dialogs_internal.h"

#include "core/modal_loop.h"

namespace platform::dialogs {

INT_PTR runModalDialog(HWND dialog, HWND owner, int filterCode)
{
    std::shared_ptr<DialogData> data = dialogDataOf(dialog);
    if (data == nullptr)
        return -1;
    const bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);
    if (IsWindow(dialog) && !data->ended && !IsWindowVisible(dialog)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (IsWindow(dialog) && GetActiveWindow() == dialog && data->savedFocus != nullptr &&
            !IsChild(dialog, GetFocus()))
            focusDialogControl(dialog, data->savedFocus);
    }
    ModalLoop loop;
    loop.filterCode = filterCode;
    loop.done = [&] { return data->ended || !IsWindow(dialog); };
    loop.preview = [&](MSG& message) { return IsWindow(dialog) && IsDialogMessageW(dialog, &message); };
    runModalLoop(loop);
    const INT_PTR result = data->ended ? data->result : 0;
    if (disableOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    else if (owner != nullptr && IsWindow(owner) && GetActiveWindow() == nullptr)
        SetActiveWindow(owner); // the dialog went while its owner could not take activation
    return result;
}

} // namespace platform::dialogs

using namespace platform::dialogs;

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter)
{
    HRSRC resource = FindResourceW(instance, templateName, RT_DIALOG);
    if (resource == nullptr)
        return -1;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    HWND owner = dialogOwnerOf(parent);
    HWND dialog = createDialogFromTemplate(instance, bytes, SizeofResource(instance, resource), owner, procedure,
                                           parameter, true);
    if (dialog == nullptr)
        return -1;
    return runModalDialog(dialog, owner, MSGF_DIALOGBOX);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC procedure,
                                LPARAM parameter)
{
    constexpr std::size_t indirectTemplateLimit = static_cast<std::size_t>(1) << 20;
    HWND owner = dialogOwnerOf(parent);
    HWND dialog = createDialogFromTemplate(instance, reinterpret_cast<const BYTE*>(dialogTemplate),
                                           indirectTemplateLimit, owner, procedure, parameter, true);
    if (dialog == nullptr)
        return -1;
    return runModalDialog(dialog, owner, MSGF_DIALOGBOX);
}
