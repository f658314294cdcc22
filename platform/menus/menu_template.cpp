// LoadMenuW: menu objects built from a plain MENU template in the module's resources.
// What must hold: the parser never reads past the resource's size, rejects the
// extended form and cut-short data, and leaves no menu behind when it fails.
#include "menu_objects.h"

#include "resource_script_ui.h"
#include "resources/resource_script_ui_bytes.h"
#include "win_resources.h"

namespace platform {

namespace {

constexpr int templateDepthLimit = 16;

// Reads one level (items up to the one with MF_END) into `menu`.
bool readLevel(ResourceReader& in, HMENU menu, int depth)
{
    if (depth > templateDepthLimit)
        return false;
    for (;;) {
        WORD flags = in.word();
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_ID | MIIM_SUBMENU;
        info.fState = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        info.fType = flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW | MF_HELP | MF_SEPARATOR);
        HMENU submenu = nullptr;
        std::u16string text;
        if (flags & MF_POPUP) {
            text = in.text();
            submenu = CreatePopupMenu();
            info.hSubMenu = submenu;
            if (!in.ok() || !readLevel(in, submenu, depth + 1)) {
                DestroyMenu(submenu);
                return false;
            }
        } else {
            info.wID = in.word();
            text = in.text();
            if (!in.ok())
                return false;
            if (info.wID == 0 && text.empty())
                info.fType |= MFT_SEPARATOR;
        }
        info.dwTypeData = text.data();
        if (!InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info)) {
            DestroyMenu(submenu);
            return false;
        }
        if (flags & MF_END)
            return true;
    }
}

} // namespace

HMENU loadMenuTemplate(const BYTE* bytes, std::size_t size)
{
    ResourceReader in(bytes, size);
    WORD version = in.word();
    WORD headerSize = in.word();
    if (!in.ok() || version != 0)
        return nullptr;
    in.skip(headerSize);
    HMENU menu = CreateMenu();
    if (!in.ok() || !readLevel(in, menu, 0)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

} // namespace platform

HMENU WINAPI LoadMenuW(HINSTANCE module, LPCWSTR name)
{
    HRSRC resource = FindResourceW(module, name, MAKEINTRESOURCEW(platform::menuResourceType));
    if (resource == nullptr)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, resource);
    const auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
    if (bytes == nullptr)
        return nullptr;
    return platform::loadMenuTemplate(bytes, SizeofResource(module, resource));
}
