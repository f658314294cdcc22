// The tab control as a page tab list (item = tab index + 1): each tab's text, selected
// state and bounds; "click" selects it as the pointer does.
#include "accessibility/describer.h"

#include "commctrl.h"
#include "windows.h"

#include <array>

namespace platform::accessibility {

namespace {

int tabCount(HWND tabs) { return static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)); }

class TabDescriber final : public Describer {
public:
    void describeWindow(HWND, Description& out) const override
    {
        out.role = Role::pageTabList;
        out.states |= stateFocusable;
    }

    bool describeItem(HWND tabs, std::uint64_t item, Description& out) const override
    {
        // Items run from 1 to the number of tabs. Checking this first keeps item - 1 from wrapping
        // and refuses an item whose tab has since gone.
        if (item == 0 || item > static_cast<std::uint64_t>(tabCount(tabs)))
            return false;
        auto index = static_cast<WPARAM>(item - 1);
        std::array<WCHAR, 260> text{};
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = text.data();
        tab.cchTextMax = static_cast<int>(text.size());
        // The control writes the text into the buffer lent through pszText, so a name is limited
        // to what fits in its 260 characters.
        if (!SendMessageW(tabs, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&tab)))
            return false;
        out.role = Role::pageTab;
        out.name = withoutMnemonic(text.data());
        out.states = stateSelectable | stateVisible | (IsWindowEnabled(tabs) ? stateEnabled : 0u);
        // Keyboard focus belongs to the control as a whole; within it the current tab is the one
        // that counts as focused.
        if (SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == static_cast<LRESULT>(index))
            out.states |= stateSelected | (GetFocus() == tabs ? stateFocused : 0u);
        RECT rect{};
        // The rectangle comes in the control's client coordinates. For a hidden control the bounds
        // are left as they were and the showing state is not set.
        if (IsWindowVisible(tabs) && SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect))) {
            out.bounds = clientToScreen(tabs, rect);
            out.states |= stateShowing;
        }
        out.actions = {Action::click};
        return true;
    }

    // The tabs, then the windows inside the control (the pages of a tab window).
    int childCount(HWND tabs, std::uint64_t item) const override
    {
        // With 3 tabs and 2 child windows this is 5: indexes 0 to 2 are tabs, 3 and 4 the windows.
        // childAt relies on the same order.
        return item == 0 ? tabCount(tabs) + Describer::childCount(tabs, 0) : 0;
    }

    Node childAt(HWND tabs, std::uint64_t item, int index) const override
    {
        int count = tabCount(tabs);
        if (item != 0 || index < 0)
            return {};
        // Past the tabs the index is shifted back to count the child windows from 0: with 3 tabs,
        // index 4 is child window 1.
        if (index >= count)
            return Describer::childAt(tabs, 0, index - count);
        return Node{tabs, static_cast<std::uint64_t>(index) + 1};
    }

    bool perform(HWND tabs, std::uint64_t item, Action action) const override
    {
        Description tab;
        // Describing the tab first both checks that it exists and finds where to click; a tab
        // without bounds is refused by clickAt.
        return action == Action::click && describeItem(tabs, item, tab) && clickAt(tabs, tab.bounds);
    }

    bool selects() const override { return true; }
    // With no current tab, selected() answers with the control itself, which counts as nothing
    // selected.
    int selectionCount(HWND tabs) const override { return selected(tabs).isWindow() ? 0 : 1; }
    Node selectionAt(HWND tabs, int index) const override { return index == 0 ? selected(tabs) : Node{}; }
    // A click lets the control change the tab itself and notify its parent with TCN_SELCHANGE,
    // which TCM_SETCURSEL would not send.
    bool select(HWND tabs, std::uint64_t item) const override { return perform(tabs, item, Action::click); }

    Node focused(HWND tabs) const override { return selected(tabs); }
    Node selected(HWND tabs) const override
    {
        LRESULT current = SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
        // TCM_GETCURSEL answers -1 when no tab is current, which becomes item 0, the control.
        return Node{tabs, current >= 0 ? static_cast<std::uint64_t>(current) + 1 : 0};
    }
};

} // namespace

const Describer& tabDescriber()
{
    static const TabDescriber describer;
    return describer;
}

} // namespace platform::accessibility
