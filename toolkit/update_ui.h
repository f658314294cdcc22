// The update-UI state of a frame: one state word per command of a constant table,
// put on menu items when their popup opens and on registered toolbars when the
// frame is idle. A state word's low byte holds the element types still to receive
// the state; the bits above it are the state itself.
// What must hold: setting a state a command already has leaves pendingTypes alone
// (unless forced); commands outside the table change nothing.
#pragma once

#include "windows.h"

#include <utility>
#include <vector>

// Element types (bits).
inline constexpr WORD updateUIMenuPopup = 0x0001;
inline constexpr WORD updateUIToolbar = 0x0008;

// State bits above the low byte.
inline constexpr WORD updateUIDisabled = 0x0100;
inline constexpr WORD updateUIChecked = 0x0200;
inline constexpr WORD updateUIChecked2 = 0x0400; // the second check state: indeterminate on a toolbar
inline constexpr WORD updateUIPressed = 0x0800;
inline constexpr WORD updateUIDefault = 0x1000;
inline constexpr WORD updateUIClearDefault = 0x4000;

struct UpdateUIEntry {
    WORD id;
    WORD type;
};
// The id that ends a table.
inline constexpr WORD updateUITableEnd = 0xFFFF;

struct UpdateUIData {
    WORD state = 0;
    void* data = nullptr; // item data, never used
};

class UpdateUIState {
public:
    // `table` ends with updateUITableEnd and outlives the state.
    explicit UpdateUIState(const UpdateUIEntry* table);

    void addElement(HWND window, WORD type);
    // check: 0 unchecked, 1 checked, 2 the second check state.
    void setCheck(int id, int check, bool force = false);
    // For WM_INITMENUPOPUP: every menu-popup entry's state onto the popup's items.
    void applyToMenuPopup(HMENU popup);
    // For every WM_COMMAND: true when an accelerator's command is to be eaten.
    bool filterAcceleratorCommand(WPARAM wParam) const;
    // For idle time: pending states onto the registered toolbars.
    void pushToToolbars();

    std::vector<std::pair<HWND, WORD>> elements;
    const UpdateUIEntry* uiTable;
    std::vector<UpdateUIData> states; // one per table entry plus one for the end mark
    WORD pendingTypes = 0;
    bool blockAccelerators = false;

private:
    // The index of the entry for `id`, or -1.
    int entryOf(int id) const;
};
