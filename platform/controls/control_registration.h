// The common control classes in one table: each row names a class, the ICC_* flags of
// InitCommonControlsEx that register it, and the control's own registration function.
// A new control defines its function in its own file and adds its declaration and row
// here; nothing else changes. What must hold: InitCommonControlsEx registers exactly
// the rows whose flags meet the ones it is given; a function registers its class once.
#pragma once

#include "commctrl.h"

namespace platform::controls {

void registerHeaderClass();
void registerListViewClass(); // the header too: every list view makes one
void registerTreeViewClass();
void registerTabControlClass();
void registerStatusBarClass();
void registerToolbarClass();
void registerTooltipClass();
void registerRebarClass();

struct ControlClass {
    LPCWSTR name;
    DWORD initFlags;         // any of these ICC_* bits registers the class
    void (*registerClass)(); // registers it unless it is registered already
};

inline constexpr ControlClass controlClasses[] = {
    {WC_HEADERW, ICC_LISTVIEW_CLASSES, registerHeaderClass},
    {WC_LISTVIEWW, ICC_LISTVIEW_CLASSES, registerListViewClass},
    {WC_TREEVIEWW, ICC_TREEVIEW_CLASSES, registerTreeViewClass},
    {WC_TABCONTROLW, ICC_TAB_CLASSES, registerTabControlClass},
    {STATUSCLASSNAMEW, ICC_BAR_CLASSES, registerStatusBarClass},
    {TOOLBARCLASSNAMEW, ICC_BAR_CLASSES, registerToolbarClass},
    {TOOLTIPS_CLASSW, ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES, registerTooltipClass},
    {REBARCLASSNAMEW, ICC_COOL_CLASSES, registerRebarClass},
};

// Registers the classes of every row whose flags meet `flags`.
void registerControlClasses(DWORD flags);

} // namespace platform::controls
