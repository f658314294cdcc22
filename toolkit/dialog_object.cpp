// Dialog objects; see dialog_object.h.
#include "toolkit/dialog_object.h"

#include "toolkit/app_module.h"

namespace {

// Messages whose answer a dialog procedure returns itself instead of through DWLP_MSGRESULT.
bool answersDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return true;
    default:
        // The WM_CTLCOLOR messages have consecutive numbers, so one range test covers them. Their
        // answer is a brush handle, which the dialog manager reads from the return value itself.
        return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

} // namespace

WindowClass& DialogObject::windowClass()
{
    static WindowClass none;
    return none;
}

INT_PTR DialogObject::doModal(HWND owner, WORD templateId)
{
    // A non-null window means this object is already bound, and one object can stand for one
    // window at a time. The -1 is also what DialogBoxParamW returns on failure, so callers need a
    // single check.
    if (window != nullptr || !appModule.initialised())
        return -1;
    INT_PTR result;
    {
        // The lock ends with this block. DialogBoxParamW returns only when the dialog closes, so
        // holding the lock across it would block other threads that want it for all that time.
        CriticalSectionLock lock(appModule.windowCreationLock());
        offerForBinding(this);
    }
    result = DialogBoxParamW(appModule.instance(), MAKEINTRESOURCEW(templateId), owner, dialogProcedure, 0);
    // If creation fails before a message reaches dialogProcedure, nothing has taken the offer, and
    // it would outlast this call.
    withdrawOffer();
    return result;
}

BOOL DialogObject::endDialog(INT_PTR result) { return EndDialog(window, result); }

INT_PTR CALLBACK DialogObject::dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowObject* object = fromWindow(dialog);
    if (object == nullptr) {
        object = takeOffer();
        if (object == nullptr)
            return FALSE;
        object->bindTo(dialog, nullptr);
    }
    bool handled = false;
    LRESULT result = object->dispatch(dialog, message, wParam, lParam, false, handled);
    if (!handled)
        return FALSE;
    if (answersDirectly(message))
        return static_cast<INT_PTR>(result);
    // Other answers travel through this slot, and TRUE only says that it is filled. It is set last
    // because messages handled during dispatch can overwrite it.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

void DialogObject::centreOnOwner()
{
    HWND owner = GetParent(window);
    LONG ownerStyle = owner != nullptr ? GetWindowLongW(owner, GWL_STYLE) : 0;
    if ((ownerStyle & WS_VISIBLE) == 0 || (ownerStyle & WS_MINIMIZE) != 0)
        owner = nullptr;
    RECT box{};
    GetWindowRect(window, &box);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT centre = work;
    if (owner != nullptr)
        GetWindowRect(owner, &centre);
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    int left = (centre.left + centre.right) / 2 - width / 2;
    int top = (centre.top + centre.bottom) / 2 - height / 2;
    // With a work area from 0 to 1920, a dialog 400 wide centred at 1900 starts at 1700 and would
    // end at 2100, so it moves to 1520.
    if (left < work.left)
        left = work.left;
    else if (left + width > work.right)
        left = work.right - width;
    if (top < work.top)
        top = work.top;
    else if (top + height > work.bottom)
        top = work.bottom - height;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
