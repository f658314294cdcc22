// Menu objects: creation and destruction, items added, found, queried and changed.
// What must hold: a search by command looks through submenus depth first and stops
// at a depth limit, so a menu that (wrongly) contains itself cannot loop; a
// destroyed menu's handle is dead before its submenus are destroyed.
#include "menu_objects.h"

#include "base/handle_table.h"
#include "menus/menu_tracker.h"

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// The walks start at depth 0 and give up when depth exceeds this, so levels 0 to 32 are visited,
// 33 in all. Search, destruction and the default-item lookup share it.
constexpr int searchDepthLimit = 32;
// Doubles as an argument: SetMenuDefaultItem takes this value as the request to have no default
// item.
constexpr UINT notFound = 0xFFFFFFFFu;

// Never destroyed, so that menus still alive at exit stay reachable (a program may
// end with its menus alive, as on Win32) instead of being cut loose by static
// destruction.
HandleTable<Menu>& menuTable()
{
    // Built on the first call, so a static initialiser in another file can create menus whatever
    // the order of initialisation.
    static auto* table = new HandleTable<Menu>(HandleKind::menu);
    return *table;
}

// Whoever uses menus links this file, and with it the menu loop and the system menu
// that the core's DefWindowProcW reaches through its menu services.
[[maybe_unused]] const bool servicesInstalled = (menus::installMenuServices(), true);

// The table is given a bare pointer; the menu is freed in destroyMenuTree, which takes it off the
// table and into a unique_ptr.
HMENU newMenu(bool popup)
{
    auto* menu = new Menu;
    menu->popup = popup;
    return reinterpret_cast<HMENU>(menuTable().add(menu));
}

// Where a search ended: the menu that directly holds the item, which may be a submenu of the one
// asked about, and the position there. A null menu means not found. Adding or removing items in
// that menu makes the place stale.
struct ItemPlace {
    Menu* menu = nullptr;
    std::size_t index = 0;
    MenuItem* item() const { return menu == nullptr ? nullptr : &menu->items[index]; }
};

// Items are tried in order and the first match wins. A popup's contents come before the popup's
// own id: if a popup with id 5 holds a command with id 5, the command is returned.
ItemPlace findByCommand(Menu* menu, UINT id, int depth)
{
    if (menu == nullptr || depth > searchDepthLimit)
        return {};
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        // Tests the stored handle, not whether it is live. An item whose submenu was destroyed
        // still counts as a popup here; the lookup below gives null and the inner search comes
        // back empty.
        if (item.submenu == nullptr) {
            if (item.id == id)
                return {menu, i};
            continue;
        }
        ItemPlace inner = findByCommand(findMenu(item.submenu), id, depth + 1);
        if (inner.menu != nullptr)
            return inner;
        // Popups appended by AppendMenuW keep id 0, so without the zero test a search for command
        // 0 would stop at the first of them. A plain item may still match 0.
        if (item.id != 0 && item.id == id)
            return {menu, i};
    }
    return {};
}

// A position refers to this menu alone, while a command id is also looked for in its submenus, so
// the resulting place may lie in another menu.
ItemPlace findItem(HMENU handle, UINT item, bool byPosition)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr)
        return {};
    if (byPosition)
        return item < menu->items.size() ? ItemPlace{menu, item} : ItemPlace{};
    return findByCommand(menu, item, 0);
}

void destroyMenuTree(HMENU handle, int depth)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr || depth > searchDepthLimit)
        return;
    // Taking the handle off first ends cycles: if A holds B and B holds A, the lookup of A from
    // inside B finds nothing, and A is not freed twice. The object itself lives until `owned`
    // leaves scope, so the loop can still read its items.
    menuTable().remove(handle);
    std::unique_ptr<Menu> owned(menu);
    for (const MenuItem& item : owned->items)
        if (item.submenu != nullptr)
            destroyMenuTree(item.submenu, depth + 1);
}

// The MF_* flags of an item as GetMenuState and the flag-style calls see them.
UINT itemFlags(const MenuItem& item)
{
    // MF_POPUP is not kept in the item; it is derived from the submenu handle, so the two cannot
    // disagree.
    UINT flags = item.type | item.state;
    if (item.submenu != nullptr)
        flags |= MF_POPUP;
    return flags;
}

// Null passes because it means "no submenu", which is how SetMenuItemInfoW detaches one without
// destroying it.
bool validSubmenu(HMENU submenu) { return submenu == nullptr || findMenu(submenu) != nullptr; }

// Fills an item from flag-style arguments (AppendMenuW).
bool itemFromFlags(MenuItem& item, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem)
{
    // State and type bits arrive in one word and are separated by mask; bits outside both masks,
    // such as MF_BYPOSITION, are dropped. The content kinds are set further down, where one wins.
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    item.type = flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    // One argument carries either a menu handle or a command id, so a popup made here has no id of
    // its own.
    if (flags & MF_POPUP) {
        item.submenu = reinterpret_cast<HMENU>(idNewItem);
        if (findMenu(item.submenu) == nullptr)
            return false;
    } else {
        item.id = static_cast<UINT>(idNewItem);
    }
    // The kind decides how `newItem` is read: ignored for a separator, a bitmap handle, the
    // owner's data, or text. If several kinds are given, the separator wins, then the bitmap, then
    // owner-draw.
    if (flags & MF_SEPARATOR) {
        item.type |= MFT_SEPARATOR;
    } else if (flags & MF_BITMAP) {
        item.type |= MFT_BITMAP;
        item.typeBitmap = reinterpret_cast<HBITMAP>(const_cast<LPWSTR>(newItem));
    } else if (flags & MF_OWNERDRAW) {
        item.type |= MFT_OWNERDRAW;
        item.data = reinterpret_cast<ULONG_PTR>(newItem);
    } else if (newItem != nullptr) {
        item.text = newItem;
    }
    return true;
}

// Applies the fields of a MENUITEMINFOW that its mask names.
bool applyInfo(MenuItem& item, const MENUITEMINFOW& info)
{
    // Comes before the first write, so a refused submenu leaves the item untouched.
    if ((info.fMask & MIIM_SUBMENU) && !validSubmenu(info.hSubMenu))
        return false;
    // MIIM_TYPE replaces kind and content together, so the old picture and text are dropped first.
    // The narrower MIIM_FTYPE and MIIM_STRING are applied afterwards and override it when the mask
    // names them too.
    if (info.fMask & MIIM_TYPE) {
        item.type = info.fType;
        item.typeBitmap = nullptr;
        item.text.clear();
        if (info.fType & MFT_BITMAP)
            item.typeBitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
        else if (!(info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) && info.dwTypeData != nullptr)
            item.text = info.dwTypeData;
    }
    // Changes the kind alone: text and picture stay, so an item turned into a separator and back
    // still has its label.
    if (info.fMask & MIIM_FTYPE)
        item.type = info.fType;
    if (info.fMask & MIIM_STRING)
        item.text = info.dwTypeData == nullptr ? std::u16string() : std::u16string(info.dwTypeData);
    // Replaces the whole state, so a caller who wants to change one bit must pass the others as
    // well.
    if (info.fMask & MIIM_STATE)
        item.state = info.fState;
    if (info.fMask & MIIM_ID)
        item.id = info.wID;
    if (info.fMask & MIIM_SUBMENU)
        item.submenu = info.hSubMenu;
    if (info.fMask & MIIM_CHECKMARKS) {
        item.checkedBitmap = info.hbmpChecked;
        item.uncheckedBitmap = info.hbmpUnchecked;
    }
    if (info.fMask & MIIM_DATA)
        item.data = info.dwItemData;
    if (info.fMask & MIIM_BITMAP)
        item.itemBitmap = info.hbmpItem;
    return true;
}

// Copies text as GetMenuItemInfoW does: with no buffer (or cch 0) only the length,
// otherwise at most cch - 1 units and a terminator, cch then the units copied.
void copyText(const std::u16string& text, MENUITEMINFOW& info)
{
    // Handling cch 0 here also keeps `cch - 1` below from wrapping round. With the text "Open" and
    // cch 3, two units and a terminator are written and cch becomes 2; with cch 10 it becomes 4.
    if (info.dwTypeData == nullptr || info.cch == 0) {
        info.cch = static_cast<UINT>(text.size());
        return;
    }
    std::size_t count = std::min<std::size_t>(text.size(), info.cch - 1);
    std::copy_n(text.begin(), count, info.dwTypeData);
    info.dwTypeData[count] = 0;
    info.cch = static_cast<UINT>(count);
}

} // namespace

// The pointer is good only until the menu is destroyed, so code that lets the owner run in between
// must keep the handle and look it up again.
Menu* findMenu(HMENU menu) { return menuTable().find(menu); }

} // namespace platform

using platform::findMenu;
using platform::Menu;
using platform::MenuItem;

HMENU WINAPI CreateMenu() { return platform::newMenu(false); }

HMENU WINAPI CreatePopupMenu() { return platform::newMenu(true); }

BOOL WINAPI DestroyMenu(HMENU menu)
{
    // Checked here because destroyMenuTree reports nothing. Items elsewhere that hold this handle
    // are not updated; their next lookup simply fails.
    if (findMenu(menu) == nullptr)
        return FALSE;
    platform::destroyMenuTree(menu, 0);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) { return findMenu(menu) != nullptr ? TRUE : FALSE; }

BOOL WINAPI AppendMenuW(HMENU handle, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem)
{
    Menu* menu = findMenu(handle);
    MenuItem item;
    // The item is completed before the menu is touched, so a failed append changes nothing.
    if (menu == nullptr || !platform::itemFromFlags(item, flags, idNewItem, newItem))
        return FALSE;
    menu->items.push_back(std::move(item));
    return TRUE;
}

BOOL WINAPI InsertMenuItemW(HMENU handle, UINT position, BOOL byPosition, LPCMENUITEMINFOW info)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr || info == nullptr)
        return FALSE;
    MenuItem item;
    if (!platform::applyInfo(item, *info))
        return FALSE;
    if (byPosition) {
        // Positions past the end append: with 3 items, position 7 becomes index 3.
        std::size_t index = std::min<std::size_t>(position, menu->items.size());
        menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        return TRUE;
    }
    // By command, the new item goes in front of the one found, in whichever submenu that is. An
    // unknown id fails instead of appending.
    platform::ItemPlace place = platform::findByCommand(menu, position, 0);
    if (place.menu == nullptr)
        return FALSE;
    place.menu->items.insert(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index), std::move(item));
    return TRUE;
}

// Takes out the item but leaves its submenu alive, so the caller can attach it again or must
// destroy it. DeleteMenu destroys it too.
BOOL WINAPI RemoveMenu(HMENU handle, UINT position, UINT flags)
{
    platform::ItemPlace place = platform::findItem(handle, position, (flags & MF_BYPOSITION) != 0);
    if (place.menu == nullptr)
        return FALSE;
    place.menu->items.erase(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index));
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU handle, UINT position, UINT flags)
{
    platform::ItemPlace place = platform::findItem(handle, position, (flags & MF_BYPOSITION) != 0);
    if (place.menu == nullptr)
        return FALSE;
    // The handle is copied because the erase invalidates the item. Erasing before destroying also
    // means `place.menu` is no longer needed should the destruction reach it.
    HMENU submenu = place.item()->submenu;
    place.menu->items.erase(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index));
    if (submenu != nullptr)
        DestroyMenu(submenu);
    return TRUE;
}

int WINAPI GetMenuItemCount(HMENU handle)
{
    Menu* menu = findMenu(handle);
    return menu == nullptr ? -1 : static_cast<int>(menu->items.size());
}

UINT WINAPI GetMenuItemID(HMENU handle, int position)
{
    Menu* menu = findMenu(handle);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (menu == nullptr || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return platform::notFound;
    const MenuItem& item = menu->items[static_cast<std::size_t>(position)];
    // A popup reports no id even when one was set through MIIM_ID.
    return item.submenu != nullptr ? platform::notFound : item.id;
}

HMENU WINAPI GetSubMenu(HMENU handle, int position)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return nullptr;
    HMENU submenu = menu->items[static_cast<std::size_t>(position)].submenu;
    // The stored handle may belong to a menu destroyed since, so only a live one is given out.
    return findMenu(submenu) != nullptr ? submenu : nullptr;
}

BOOL WINAPI GetMenuItemInfoW(HMENU handle, UINT position, BOOL byPosition, LPMENUITEMINFOW info)
{
    platform::ItemPlace place = platform::findItem(handle, position, byPosition != FALSE);
    if (place.menu == nullptr || info == nullptr)
        return FALSE;
    const MenuItem& item = *place.item();
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = item.type;
    if (info->fMask & MIIM_TYPE) {
        // For a bitmap item dwTypeData is overwritten with the handle and cch is left alone;
        // separators and owner-drawn items leave both as the caller set them.
        if (item.type & MFT_BITMAP)
            info->dwTypeData = reinterpret_cast<LPWSTR>(item.typeBitmap);
        else if (!(item.type & (MFT_SEPARATOR | MFT_OWNERDRAW)))
            platform::copyText(item.text, *info);
    }
    if (info->fMask & MIIM_STRING)
        platform::copyText(item.text, *info);
    if (info->fMask & MIIM_STATE)
        info->fState = item.state;
    if (info->fMask & MIIM_ID)
        info->wID = item.id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = findMenu(item.submenu) != nullptr ? item.submenu : nullptr;
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = item.checkedBitmap;
        info->hbmpUnchecked = item.uncheckedBitmap;
    }
    if (info->fMask & MIIM_DATA)
        info->dwItemData = item.data;
    if (info->fMask & MIIM_BITMAP)
        info->hbmpItem = item.itemBitmap;
    return TRUE;
}

BOOL WINAPI SetMenuItemInfoW(HMENU handle, UINT position, BOOL byPosition, LPCMENUITEMINFOW info)
{
    platform::ItemPlace place = platform::findItem(handle, position, byPosition != FALSE);
    if (place.menu == nullptr || info == nullptr)
        return FALSE;
    // Validate on a copy so that a rejected change leaves the item as it was.
    MenuItem changed = *place.item();
    if (!platform::applyInfo(changed, *info))
        return FALSE;
    // Keeps one default per menu when an item newly becomes it. The siblings are cleared before
    // the copy is stored; the other way round, the loop would wipe the bit just set.
    if ((changed.state & MFS_DEFAULT) && !(place.item()->state & MFS_DEFAULT))
        for (MenuItem& other : place.menu->items)
            other.state &= ~MFS_DEFAULT;
    *place.item() = std::move(changed);
    return TRUE;
}

UINT WINAPI GetMenuState(HMENU handle, UINT id, UINT flags)
{
    platform::ItemPlace place = platform::findItem(handle, id, (flags & MF_BYPOSITION) != 0);
    if (place.menu == nullptr)
        return platform::notFound;
    const MenuItem& item = *place.item();
    UINT state = platform::itemFlags(item);
    // A live popup packs its item count above the low byte of flags: 3 items and MF_POPUP (0x10)
    // give 0x310. The mask keeps higher flags such as MFS_DEFAULT out of the count. If the submenu
    // is dead, the plain flags are returned, MF_POPUP included.
    if (Menu* submenu = findMenu(item.submenu))
        return (static_cast<UINT>(submenu->items.size()) << 8) | (state & 0xFF);
    return state;
}

DWORD WINAPI CheckMenuItem(HMENU handle, UINT id, UINT check)
{
    platform::ItemPlace place = platform::findItem(handle, id, (check & MF_BYPOSITION) != 0);
    if (place.menu == nullptr)
        return platform::notFound;
    MenuItem& item = *place.item();
    DWORD previous = item.state & MF_CHECKED;
    // MF_UNCHECKED is zero, so passing it clears the mark.
    item.state = (item.state & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL WINAPI EnableMenuItem(HMENU handle, UINT id, UINT enable)
{
    platform::ItemPlace place = platform::findItem(handle, id, (enable & MF_BYPOSITION) != 0);
    // The result is not a plain truth value: -1 means no such item, 0 that it was enabled, and
    // otherwise the earlier MF_GRAYED and MF_DISABLED bits.
    if (place.menu == nullptr)
        return -1;
    MenuItem& item = *place.item();
    BOOL previous = static_cast<BOOL>(item.state & (MF_GRAYED | MF_DISABLED));
    item.state = (item.state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL WINAPI SetMenuDefaultItem(HMENU handle, UINT position, UINT byPosition)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr)
        return FALSE;
    if (position == platform::notFound) {
        for (MenuItem& item : menu->items)
            item.state &= ~MFS_DEFAULT;
        return TRUE;
    }
    // The new default is found before the old one is cleared, so a failed call keeps the existing
    // default.
    MenuItem* chosen = nullptr;
    if (byPosition) {
        if (position < menu->items.size())
            chosen = &menu->items[position];
    } else {
        // Unlike the other calls by command, this looks at this menu's own items only and passes
        // over popups.
        for (MenuItem& item : menu->items)
            if (item.submenu == nullptr && item.id == position) {
                chosen = &item;
                break;
            }
    }
    if (chosen == nullptr)
        return FALSE;
    for (MenuItem& item : menu->items)
        item.state &= ~MFS_DEFAULT;
    chosen->state |= MFS_DEFAULT;
    return TRUE;
}

namespace {

UINT defaultItemOf(HMENU handle, UINT byPosition, UINT flags, int depth)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr || depth > platform::searchDepthLimit)
        return platform::notFound;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (!(item.state & MFS_DEFAULT))
            continue;
        // A disabled default ends the search; later items are not considered.
        if ((item.state & MFS_DISABLED) && !(flags & GMDI_USEDISABLED))
            return platform::notFound;
        if (item.submenu != nullptr && (flags & GMDI_GOINTOPOPUPS)) {
            // The answer from inside replaces the popup's own: if item 2 is the default and its
            // submenu's default is at position 1, the result by position is 1, counted in the
            // submenu. If the submenu yields nothing, the popup itself is the answer.
            UINT inner = defaultItemOf(item.submenu, byPosition, flags, depth + 1);
            if (inner != platform::notFound)
                return inner;
        }
        return byPosition ? static_cast<UINT>(i) : item.id;
    }
    return platform::notFound;
}

} // namespace

UINT WINAPI GetMenuDefaultItem(HMENU handle, UINT byPosition, UINT flags)
{
    return defaultItemOf(handle, byPosition, flags, 0);
}
