// The state of the menu being tracked: its owner, its options, and the stack of open
// popup levels (the first is the menu given to TrackPopupMenuEx, each further one a
// submenu opened from the level before it). Shared by the menu loop, the popup menu
// window and its painting.
// What must hold: at most one menu is tracked at a time (MenusState::tracker); a level's
// window and menu are handles, found again after every message sent to the owner,
// since the owner may destroy either (or itself) inside any notification.
#pragma once

#include "menus/popup_menu_layout.h"

#include <utility>
#include <vector>

namespace platform::menus {

struct PopupLevel {
    HMENU menu = nullptr;
    HWND window = nullptr;
    PopupLayout layout;
    int hot = -1;        // the highlighted item, -1 for none
    int openedFrom = 0;  // the item of the level before that opened this one (0 for the first)
};

struct MenuTracker {
    HWND owner = nullptr;
    UINT flags = 0;             // TPM_* of the call
    bool systemMenu = false;    // WM_MENUSELECT and the rest carry MF_SYSMENU; WM_SYSCOMMAND is posted
    bool notify = true;         // false with TPM_NONOTIFY
    bool showCues = false;      // mnemonics underlined
    RECT exclude{0, 0, 0, 0};
    bool hasExclude = false;
    std::vector<PopupLevel> levels;
    MenuFonts fonts;

    bool ended = false;
    bool chose = false;
    UINT chosenId = 0;
    POINT chosenAt{0, 0};
    HWND activeAtStart = nullptr;
    POINT lastMouse{-1000000, -1000000};
    bool altAlone = false; // Alt went down in the menu and no other key since

    // The hover timer: after the menu show delay, close the levels after `timerLevel`
    // and open the submenu of its hot item, if it has one.
    bool timerArmed = false;
    std::size_t timerLevel = 0;
};

// The layer's menu-tracking state.
struct MenusState {
    MenuTracker* tracker = nullptr;
    std::vector<std::pair<HWND, HMENU>> systemMenus; // each window's own copy
};
MenusState& menusState();

// The level whose popup window is `window`, or null.
PopupLevel* levelOfWindow(HWND window);

// --- the popup menu window (popup_menu_window.cpp) ---
extern const char16_t* const popupMenuClassName; // u"#32768"
bool registerPopupMenuClass();
constexpr UINT_PTR hoverTimerId = 1;

// --- painting (menu_paint.cpp) ---
void paintPopup(HDC dc, const MenuTracker& tracker, const PopupLevel& level);
// Repaints one item of a level (after its highlight changed).
void invalidateItem(const PopupLevel& level, int item);

// --- the loop (menu_loop.cpp) ---
// Ends the tracked menu as if cancelled, waking its loop.
void endFromOutside(MenuTracker& tracker);
// Ends the tracked menu as if cancelled when `window` is its owner or one of its popups.
void cancelMenuFor(HWND window);
struct TrackOptions {
    bool systemMenu = false;
    bool selectFirst = false; // opened from the keyboard: the first item starts highlighted
};
BOOL trackMenu(HMENU menu, UINT flags, POINT anchor, HWND owner, const RECT* exclude, const TrackOptions& options);

// --- the system menu (system_menu.cpp) ---
// Whether `menu` is some window's system menu.
bool isSystemMenu(HMENU menu);
// Brings the enabled states of the system menu's items in line with the window's state.
void refreshSystemMenu(HWND window, HMENU menu);
void openSystemMenuFromKeyboard(HWND topLevel, LPARAM key);
// Installs the layer's services into the core (see core/menu_services.h).
void installMenuServices();

} // namespace platform::menus
