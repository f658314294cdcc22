// The update-UI state; see update_ui.h.
#include "toolkit/update_ui.h"

#include "windows.h"
#include "commctrl.h"

#include <cassert>

namespace {

std::size_t entryCount(const UpdateUIEntry* table)
{
    assert(table != nullptr); // a table ends with updateUITableEnd
    std::size_t count = 0;
    while (table[count].id != updateUITableEnd)
        ++count;
    return count;
}

UINT menuItemState(WORD state)
{
    // Both starting flags are zero, so the tests below only add bits. updateUIChecked2 and
    // updateUIPressed have no effect on a menu item.
    UINT menuState = MFS_ENABLED | MFS_UNCHECKED;
    if ((state & updateUIDisabled) != 0)
        menuState |= MFS_GRAYED | MFS_DISABLED;
    if ((state & updateUIChecked) != 0)
        menuState |= MFS_CHECKED;
    if ((state & updateUIDefault) != 0)
        menuState |= MFS_DEFAULT;
    return menuState;
}

} // namespace

UpdateUIState::UpdateUIState(const UpdateUIEntry* table) : uiTable(table), states(entryCount(table) + 1) {}

void UpdateUIState::addElement(HWND window, WORD type) { elements.emplace_back(window, type); }

int UpdateUIState::entryOf(int id) const
{
    for (std::size_t index = 0; uiTable[index].id != updateUITableEnd; ++index) {
        if (uiTable[index].id == id)
            return static_cast<int>(index);
    }
    return -1;
}

void UpdateUIState::setCheck(int id, int check, bool force)
{
    int index = entryOf(id);
    if (index < 0)
        return;
    WORD type = uiTable[index].type;
    WORD& state = states[static_cast<std::size_t>(index)].state;
    if (check == 0) {
        if ((state & (updateUIChecked | updateUIChecked2)) != 0) {
            state &= ~(updateUIChecked | updateUIChecked2);
            state |= type;
        }
    } else if (check == 1) {
        if ((state & updateUIChecked) == 0) {
            state &= ~updateUIChecked2;
            // The two check states exclude each other, and adding the type marks the change: with
            // type 0x0009, state 0x0400 becomes 0x0209.
            state |= updateUIChecked | type;
        }
    } else if (check == 2) {
        if ((state & updateUIChecked2) == 0) {
            state &= ~updateUIChecked;
            state |= updateUIChecked2 | type;
        }
    }
    if (force)
        state |= type;
    // An unchanged state whose toolbar bit was already pushed fails this test (0x0201 against type
    // 0x0009), so it causes no new push.
    if (type != 0 && (state & type) == type)
        pendingTypes |= type;
}

void UpdateUIState::applyToMenuPopup(HMENU popup)
{
    for (std::size_t index = 0; uiTable[index].id != updateUITableEnd; ++index) {
        if ((uiTable[index].type & updateUIMenuPopup) == 0)
            continue;
        WORD& state = states[index].state;
        if ((state & updateUIClearDefault) != 0) {
            // Item -1 leaves the popup without a default; dropping the request bit makes this
            // happen once per request.
            SetMenuDefaultItem(popup, static_cast<UINT>(-1), FALSE);
            state &= ~updateUIClearDefault;
        }
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STATE;
        item.fState = menuItemState(state);
        SetMenuItemInfoW(popup, uiTable[index].id, FALSE, &item);
    }
}

bool UpdateUIState::filterAcceleratorCommand(WPARAM wParam) const
{
    // A high word of 1 marks a command that came from an accelerator; menu commands carry 0.
    if (HIWORD(wParam) != 1 || !blockAccelerators)
        return false;
    int index = entryOf(LOWORD(wParam));
    return index >= 0 && (states[static_cast<std::size_t>(index)].state & updateUIDisabled) != 0;
}

void UpdateUIState::pushToToolbars()
{
    if ((pendingTypes & updateUIToolbar) == 0)
        return;
    for (std::size_t index = 0; uiTable[index].id != updateUITableEnd; ++index) {
        WORD& state = states[index].state;
        for (const auto& [toolbar, type] : elements) {
            if (type != updateUIToolbar || (state & updateUIToolbar) == 0 || (uiTable[index].type & updateUIToolbar) == 0)
                continue;
            WPARAM id = uiTable[index].id;
            SendMessageW(toolbar, TB_ENABLEBUTTON, id, MAKELPARAM((state & updateUIDisabled) == 0, 0));
            SendMessageW(toolbar, TB_CHECKBUTTON, id, MAKELPARAM((state & updateUIChecked) != 0, 0));
            SendMessageW(toolbar, TB_INDETERMINATE, id, MAKELPARAM((state & updateUIChecked2) != 0, 0));
            SendMessageW(toolbar, TB_PRESSBUTTON, id, MAKELPARAM((state & updateUIPressed) != 0, 0));
        }
        // Cleared after the inner loop, so that every registered toolbar gets the state and not
        // just the first.
        state &= static_cast<WORD>(~updateUIToolbar);
    }
    pendingTypes &= static_cast<WORD>(~updateUIToolbar);
}
