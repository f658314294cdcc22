// The dialog manager's classes: the dialog box (#32770: a dialog named by its title, the
// message box and the About box among them), Button (push, default push, check box,
// group box) and Static (its text as a label; icons are not read).
#include "accessibility/describer.h"

#include "windows.h"

namespace platform::accessibility {

namespace {

class DialogDescriber final : public Describer {
public:
    void describeWindow(HWND window, Description& out) const override
    {
        // A dialog that is its own root stands alone as a window; one placed inside another window
        // is a part of that window, so it is given the panel role instead.
        out.role = GetAncestor(window, GA_ROOT) == window ? Role::dialog : Role::panel;
        out.name = windowText(window);
    }
};

class ButtonDescriber final : public Describer {
public:
    void describeWindow(HWND window, Description& out) const override
    {
        // The button type is a number held in the style's low bits, not a set of flags, so it is
        // masked out and compared as a whole.
        auto type = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & BS_TYPEMASK;
        out.name = withoutMnemonic(windowText(window));
        // A group box is a frame around other controls: it leaves here with neither the focusable
        // state nor a click action.
        if (type == BS_GROUPBOX) {
            out.role = Role::groupBox;
            return;
        }
        // One answer carries both the check state and the pressed state: 5, for example, is
        // BST_CHECKED (1) together with BST_PUSHED (4).
        LRESULT state = SendMessageW(window, BM_GETSTATE, 0, 0);
        out.states |= stateFocusable;
        out.actions = {Action::click};
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
            out.role = Role::checkBox;
            out.states |= stateCheckable | ((state & BST_CHECKED) ? stateChecked : 0u);
            return;
        }
        out.role = Role::pushButton;
        if (type == BS_DEFPUSHBUTTON)
            out.states |= stateDefault;
        if (state & BST_PUSHED)
            out.states |= statePressed;
    }
    bool perform(HWND window, std::uint64_t item, Action action) const override
    {
        if (item != 0 || action != Action::click || !IsWindowEnabled(window) || !IsWindowVisible(window))
            return false;
        // True means that the click was queued as input, not that the button has already acted on
        // it.
        return clickAt(window, windowScreenRect(window));
    }
};

class StaticDescriber final : public Describer {
public:
    void describeWindow(HWND window, Description& out) const override
    {
        auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        out.role = Role::label;
        if ((style & SS_TYPEMASK) == SS_ICON)
            return;
        std::u16string text = windowText(window);
        // With SS_NOPREFIX the control draws "&" literally, so "R&D" must stay whole; without the
        // style the "&" marks a mnemonic and the name becomes "RD".
        out.name = (style & SS_NOPREFIX) ? text : withoutMnemonic(text);
    }
};

} // namespace

const Describer& dialogDescriber()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The describer has no fields, so one object serves every dialog window.
    static const DialogDescriber describer;
    return describer;
}

const Describer& buttonDescriber()
{
    static const ButtonDescriber describer;
    return describer;
}

const Describer& staticDescriber()
{
    static const StaticDescriber describer;
    return describer;
}

} // namespace platform::accessibility
