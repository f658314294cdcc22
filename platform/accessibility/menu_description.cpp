// Menu items (menu_description.h) and the popup menu window (#32768): a menu whose
// children are the items of the menu it shows (MN_GETHMENU), each readable and clickable
// while the popup shows.
#include "accessibility/menu_description.h"

#include "menus/menu_highlight.h"
#include "windows.h"

#include <array>

namespace platform::accessibility {

// Counts the bytes up to the highest non-zero one. This works because each level stores position +
// 1, so a level in use is not zero: 0x0203 has depth 2.
int pathDepth(std::uint64_t path)
{
    int depth = 0;
    for (; path != 0; path >>= 8)
        ++depth;
    return depth;
}

// Puts the child's byte above those in use: position 1 under path 0x03 gives 0x0203. Positions
// stop at 254 so that position + 1 fits in a byte, and a path of full depth has no byte left.
std::uint64_t childPath(std::uint64_t path, int position)
{
    int depth = pathDepth(path);
    if (depth >= menuPathLevels || position < 0 || position >= 255)
        return 0;
    return path | (static_cast<std::uint64_t>(position + 1) << (8 * depth));
}

// Clears the highest byte in use, so 0x0203 becomes 0x03. Depths 0 and 1 are answered with 0
// first, which also keeps the shift count from going negative.
std::uint64_t parentPath(std::uint64_t path)
{
    int depth = pathDepth(path);
    return depth <= 1 ? 0 : path & ~(std::uint64_t{0xFF} << (8 * (depth - 1)));
}

HMENU menuHolding(HMENU root, std::uint64_t path, UINT& position)
{
    HMENU menu = root;
    // Takes one level per round from the lowest byte. For 0x0203 it enters the submenu at position
    // 2, then returns that submenu with position 1. A zero byte below a used one gives -1 and ends
    // the search; position is written only on success.
    while (menu != nullptr && path != 0) {
        auto at = static_cast<int>(path & 0xFF) - 1;
        path >>= 8;
        if (at < 0 || at >= GetMenuItemCount(menu))
            return nullptr;
        if (path == 0) {
            position = static_cast<UINT>(at);
            return menu;
        }
        menu = GetSubMenu(menu, at);
    }
    return nullptr;
}

int menuItemCount(HMENU menu)
{
    // GetMenuItemCount answers -1 on failure; callers use the count as a limit, so that becomes 0.
    int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
    return count > 0 ? count : 0;
}

bool describeMenuItem(HMENU menu, UINT position, Description& out)
{
    std::array<WCHAR, 256> text{};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size());
    // TRUE makes the second argument a position and not a command id. Until this succeeds the
    // caller's description is left untouched.
    if (!GetMenuItemInfoW(menu, position, TRUE, &info))
        return false;
    out = Description{};
    // A separator leaves early: it has no name and can be neither selected nor clicked.
    if (info.fType & MFT_SEPARATOR) {
        out.role = Role::separator;
        out.states = stateEnabled | stateVisible;
        return true;
    }
    std::u16string_view label(text.data());
    out.name = withoutMnemonic(label);
    // The part after the tab is the accelerator: "&Open\tCtrl+O" gives the name "Open" and the
    // shortcut "Ctrl+O".
    if (auto tab = label.find(u'\t'); tab != std::u16string_view::npos)
        out.shortcut = std::u16string(label.substr(tab + 1));
    // As on Win32, a checked item is a menu item with the checked state, not a role of its own.
    out.role = info.hSubMenu != nullptr ? Role::menu : Role::menuItem;
    out.states = stateVisible | stateSelectable;
    if (!(info.fState & (MFS_DISABLED | MFS_GRAYED)))
        out.states |= stateEnabled;
    if (info.fState & MFS_CHECKED)
        out.states |= stateChecked | stateCheckable;
    // The highlight may be recorded in the item's own state or by the menu code, so either one
    // counts.
    if ((info.fState & MFS_HILITE) || menus::highlightedPosition(menu) == static_cast<int>(position))
        out.states |= stateSelected;
    if (RECT shown{}; GetMenuItemRect(nullptr, menu, position, &shown)) {
        out.bounds = shown;
        out.states |= stateShowing;
    }
    out.actions = {Action::click};
    return true;
}

bool clickMenuItem(HWND window, HMENU menu, UINT position)
{
    RECT shown{};
    // The rectangle is asked for at the moment of the click, so an item that has none on screen is
    // refused.
    return GetMenuItemRect(nullptr, menu, position, &shown) && clickAt(window, shown);
}

namespace {

HMENU shownMenu(HWND popup) { return reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)); }

// Items here are plain positions + 1 in the shown menu, not paths, and have no children: a
// submenu's items belong to the popup window that shows them.
class PopupMenuDescriber final : public Describer {
public:
    void describeWindow(HWND, Description& out) const override { out.role = Role::menu; }
    bool describeItem(HWND window, std::uint64_t item, Description& out) const override
    {
        HMENU menu = shownMenu(window);
        if (item == 0 || item > static_cast<std::uint64_t>(menuItemCount(menu)))
            return false;
        if (!describeMenuItem(menu, static_cast<UINT>(item - 1), out))
            return false;
        // The highlighted item is where the keyboard acts in a menu, so it is reported as focused
        // without asking GetFocus.
        if (out.states & stateSelected)
            out.states |= stateFocused;
        return true;
    }
    int childCount(HWND window, std::uint64_t item) const override
    {
        return item == 0 ? menuItemCount(shownMenu(window)) : 0;
    }
    Node childAt(HWND window, std::uint64_t item, int index) const override
    {
        if (item != 0 || index < 0 || index >= menuItemCount(shownMenu(window)))
            return {};
        return Node{window, static_cast<std::uint64_t>(index) + 1};
    }
    bool perform(HWND window, std::uint64_t item, Action action) const override
    {
        // Item 0 is ruled out first because item - 1 would wrap around.
        return item != 0 && action == Action::click && clickMenuItem(window, shownMenu(window), static_cast<UINT>(item - 1));
    }
    Node focused(HWND window) const override
    {
        int position = menus::highlightedPosition(shownMenu(window));
        // With nothing highlighted the popup itself, item 0, is the answer.
        return Node{window, position >= 0 ? static_cast<std::uint64_t>(position) + 1 : 0};
    }
};

} // namespace

const Describer& popupMenuDescriber()
{
    static const PopupMenuDescriber describer;
    return describer;
}

} // namespace platform::accessibility
