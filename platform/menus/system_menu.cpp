// The system menu: each window with WS_SYSMENU gets its own copy at the first
// GetSystemMenu (Restore, Move, Size, Minimize, Maximize, a separator and Close, with
// SC_* ids and Close the default item); Alt+Space opens it at the window's top-left
// corner, and the chosen command is posted as WM_SYSCOMMAND.
// What must hold: copies of windows that no longer exist are destroyed whenever the
// list is looked at, so a dead window's menu never answers for a new one.
#include "menus/menu_tracker.h"

#include "core/menu_services.h"
#include "menus/menu_objects.h"

#include <algorithm>

namespace platform::menus {

namespace {

struct SystemItem {
    UINT id;
    const char16_t* text;
};

constexpr SystemItem systemItems[] = {
    {SC_RESTORE, u"&Restore"}, {SC_MOVE, u"&Move"},         {SC_SIZE, u"&Size"}, {SC_MINIMIZE, u"Mi&nimize"},
    {SC_MAXIMIZE, u"Ma&ximize"}, {0, nullptr},              {SC_CLOSE, u"&Close\tAlt+F4"},
};

HMENU makeSystemMenu()
{
    HMENU menu = CreatePopupMenu();
    for (const SystemItem& item : systemItems) {
        if (item.text == nullptr)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING, item.id, item.text);
    }
    SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
    return menu;
}

void forgetDeadWindows(MenusState& menus)
{
    auto& list = menus.systemMenus;
    for (auto it = list.begin(); it != list.end();) {
        if (IsWindow(it->first)) {
            ++it;
            continue;
        }
        DestroyMenu(it->second);
        it = list.erase(it);
    }
}

void enable(HMENU menu, UINT id, bool enabled) { EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)); }

void keyMenuService(HWND topLevel, LPARAM key) { openSystemMenuFromKeyboard(topLevel, key); }

void cancelModeService(HWND window) { cancelMenuFor(window); }

} // namespace

bool isSystemMenu(HMENU menu)
{
    const auto& list = menusState().systemMenus;
    return menu != nullptr &&
           std::any_of(list.begin(), list.end(), [menu](const auto& entry) { return entry.second == menu; });
}

void refreshSystemMenu(HWND window, HMENU menu)
{
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const bool minimized = IsIconic(window) != FALSE;
    const bool maximized = IsZoomed(window) != FALSE;
    const bool normal = !minimized && !maximized;
    enable(menu, SC_RESTORE, !normal);
    enable(menu, SC_MOVE, !maximized);
    enable(menu, SC_SIZE, normal && (style & WS_THICKFRAME));
    enable(menu, SC_MINIMIZE, !minimized && (style & WS_MINIMIZEBOX));
    enable(menu, SC_MAXIMIZE, !maximized && (style & WS_MAXIMIZEBOX));
}

void openSystemMenuFromKeyboard(HWND topLevel, LPARAM key)
{
    if (key != u' ')
        return;
    HMENU menu = GetSystemMenu(topLevel, FALSE);
    RECT rect;
    if (menu == nullptr || !GetWindowRect(topLevel, &rect))
        return;
    TrackOptions options;
    options.systemMenu = true;
    options.selectFirst = true;
    trackMenu(menu, TPM_LEFTBUTTON, POINT{rect.left, rect.top}, topLevel, nullptr, options);
}

void installMenuServices()
{
    MenuServices services;
    services.keyMenu = keyMenuService;
    services.cancelMode = cancelModeService;
    services.destroyMenu = &DestroyMenu;
    services.isMenu = &IsMenu;
    setMenuServices(services);
    registerPopupMenuClass();
}

} // namespace platform::menus

HMENU WINAPI GetSystemMenu(HWND window, BOOL revert)
{
    using namespace platform::menus;
    MenusState& menus = menusState();
    forgetDeadWindows(menus);
    if (!IsWindow(window))
        return nullptr;
    auto& list = menus.systemMenus;
    auto found = std::find_if(list.begin(), list.end(), [window](const auto& entry) { return entry.first == window; });
    if (revert) {
        if (found != list.end()) {
            DestroyMenu(found->second);
            list.erase(found);
        }
        return nullptr;
    }
    if (found != list.end())
        return found->second;
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    if (!(style & WS_SYSMENU) || (style & WS_CHILD))
        return nullptr;
    HMENU menu = makeSystemMenu();
    list.emplace_back(window, menu);
    return menu;
}
