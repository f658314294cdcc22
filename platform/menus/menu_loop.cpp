// The menu loop: TrackPopupMenuEx opens the first level, runs a nested message loop
// (runModalLoop with MSGF_MENU, so message-filter hooks see every message first) that
// takes all keyboard and mouse input for the menu, and closes every level when an item
// is chosen or the menu is cancelled; the chosen command reaches the owner afterwards.
//
// Call flow:
//   TrackPopupMenuEx -> trackMenu -> startTracking (WM_ENTERMENULOOP, WM_INITMENU)
//     -> openLevel (WM_INITMENUPOPUP, layout, placement, window shown without activation)
//     -> runModalLoop(preview = onMenuMessage)
//          keys  -> onKeyDown (move, open, close, choose) / onCharacter (mnemonics, WM_MENUCHAR)
//          mouse -> onMouseMove (hover, hover timer) / onButtonDown (outside: cancel) / onButtonUp (choose)
//          setHot -> WM_MENUSELECT
//     -> finishTracking (WM_UNINITMENUPOPUP per level, WM_MENUSELECT 0xFFFF, WM_EXITMENULOOP)
//     -> WM_COMMAND / WM_SYSCOMMAND posted, or the id returned (TPM_RETURNCMD)
// What must hold: after every message sent to the owner the loop checks that the owner
// and the menus still exist and ends the menu when they do not; levels are addressed by
// index, never by a reference held across a send; the click that closes the menu from
// outside is not passed on.
#include "menus/menu_tracker.h"

#include "core/modal_loop.h"
#include "menus/menu_objects.h"
#include "menus/menu_placement.h"

#include <cwctype>

namespace platform::menus {

// Allocated at the first call and never freed, so code that runs during exit can still ask for the
// state.
MenusState& menusState()
{
    static MenusState* menus = new MenusState;
    return *menus;
}

// Serves both as a lookup and as the test for whether a window belongs to the menu. The pointer
// leads into the tracker's levels, so don't keep it past anything that opens or closes a level.
PopupLevel* levelOfWindow(HWND window)
{
    MenuTracker* tracker = menusState().tracker;
    if (tracker == nullptr || window == nullptr)
        return nullptr;
    for (PopupLevel& level : tracker->levels)
        if (level.window == window)
            return &level;
    return nullptr;
}

namespace {

// ---------------------------------------------------------------------------
// Notifications
// ---------------------------------------------------------------------------

WORD systemFlag(const MenuTracker& tracker) { return tracker.systemMenu ? static_cast<WORD>(MF_SYSMENU) : 0; }

// Sends a notification to the owner; a destroyed owner ends the menu.
LRESULT notifyOwner(MenuTracker& tracker, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stays 0 when TPM_NONOTIFY silences the owner; onCharacter then takes that 0 as no answer and
    // beeps.
    LRESULT result = 0;
    if (tracker.notify && IsWindow(tracker.owner))
        result = SendMessageW(tracker.owner, message, wParam, lParam);
    // Checked even when nothing was sent, so a silenced owner that is destroyed ends the menu too.
    if (!IsWindow(tracker.owner))
        tracker.ended = true;
    return result;
}

// Looks the menu up anew at each call, because an owner's handler may have changed or destroyed
// it. Null covers a dead menu, the -1 of "nothing highlighted" and a position past the end. The
// pointer leads into the menu's items and must not be held across a send.
const MenuItem* itemOf(const PopupLevel& level, int index)
{
    Menu* menu = findMenu(level.menu);
    if (menu == nullptr || index < 0 || static_cast<std::size_t>(index) >= menu->items.size())
        return nullptr;
    return &menu->items[static_cast<std::size_t>(index)];
}

// A submenu handle that no longer names a menu counts as no submenu, so such an item is treated as
// a plain command.
bool itemHasSubmenu(const PopupLevel& level, int index)
{
    const MenuItem* item = itemOf(level, index);
    return item != nullptr && findMenu(item->submenu) != nullptr;
}

bool itemEnabled(const MenuItem& item) { return (item.state & MFS_GRAYED) == 0; }

// Tells the owner what is highlighted. The low word is a position for an item with a submenu and
// an id for the rest: a submenu at position 2 sends 2 with MF_POPUP, a command with id 300 sends
// 300 without it. The send comes last, since the references taken here may be stale after it.
void sendMenuSelect(MenuTracker& tracker, std::size_t levelIndex, bool byMouse)
{
    const PopupLevel& level = tracker.levels[levelIndex];
    const MenuItem* item = itemOf(level, level.hot);
    if (item == nullptr)
        return;
    UINT flags = (item->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | (item->type & (MF_BITMAP | MF_OWNERDRAW)) |
                 MF_HILITE | systemFlag(tracker);
    if (byMouse)
        flags |= MF_MOUSESELECT;
    const bool popup = findMenu(item->submenu) != nullptr;
    if (popup)
        flags |= MF_POPUP;
    const WORD low = popup ? static_cast<WORD>(level.hot) : static_cast<WORD>(item->id);
    HMENU menu = level.menu;
    notifyOwner(tracker, WM_MENUSELECT, MAKEWPARAM(low, static_cast<WORD>(flags)), reinterpret_cast<LPARAM>(menu));
}

// ---------------------------------------------------------------------------
// Levels
// ---------------------------------------------------------------------------

RECT workAreaNear()
{
    RECT work{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Can be called whether or not a timer runs. Only the flag is cleared: timerLevel keeps its value,
// which onHoverTimer reads after disarming.
void disarmTimer(MenuTracker& tracker)
{
    if (!tracker.timerArmed)
        return;
    tracker.timerArmed = false;
    // The level may already be closed, and then there is no window left to kill the timer on.
    if (tracker.timerLevel < tracker.levels.size())
        KillTimer(tracker.levels[tracker.timerLevel].window, hoverTimerId);
}

// At most one hover timer runs for the whole menu, so arming a level first drops the timer of
// another. It belongs to the level's own window, which is how onMenuMessage tells it from a timer
// with the same id elsewhere.
void armTimer(MenuTracker& tracker, std::size_t levelIndex)
{
    disarmTimer(tracker);
    // Stands as the delay in milliseconds if the system setting can't be read.
    UINT delay = 400;
    SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
    if (SetTimer(tracker.levels[levelIndex].window, hoverTimerId, delay == 0 ? 1 : delay, nullptr) != 0) {
        tracker.timerArmed = true;
        tracker.timerLevel = levelIndex;
    }
}

// Moves the highlight within one level. An unchanged item returns early, so the owner gets no
// repeated WM_MENUSELECT, and -1 clears the highlight without telling the owner. The send can end
// the menu or remove levels, so callers test both before they touch the level again.
void setHot(MenuTracker& tracker, std::size_t levelIndex, int item, bool byMouse)
{
    if (levelIndex >= tracker.levels.size())
        return;
    PopupLevel& level = tracker.levels[levelIndex];
    if (level.hot == item)
        return;
    invalidateItem(level, level.hot);
    level.hot = item;
    invalidateItem(level, item);
    if (item >= 0)
        sendMenuSelect(tracker, levelIndex, byMouse);
}

// Closes the levels after `keep` (all of them when keep is -1), deepest first.
void closeLevelsAfter(MenuTracker& tracker, int keep)
{
    // The timer is killed while its window still exists; after the loop below its level would be
    // gone.
    if (tracker.timerArmed && static_cast<int>(tracker.timerLevel) > keep)
        disarmTimer(tracker);
    // Compared as signed numbers so that keep = -1 works. With three levels and keep = 0, levels 2
    // and 1 close and level 0 stays; with -1 the count must fall to 0.
    while (static_cast<int>(tracker.levels.size()) > keep + 1) {
        // The level is copied and taken off the list before its window goes and the owner is told,
        // so code run by either call sees only the levels that remain.
        PopupLevel closing = tracker.levels.back();
        tracker.levels.pop_back();
        if (GetCapture() == closing.window)
            ReleaseCapture();
        DestroyWindow(closing.window);
        notifyOwner(tracker, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(closing.menu),
                    MAKELPARAM(0, systemFlag(tracker)));
    }
}

// Gives a level that is already in the list its window. Failure is reported through tracker.ended,
// which openLevel turns into its result.
void showLevelWindow(MenuTracker& tracker, std::size_t levelIndex, POINT at)
{
    const SIZE size = tracker.levels[levelIndex].layout.size;
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, popupMenuClassName, nullptr,
                                  WS_POPUP | WS_CLIPSIBLINGS, at.x, at.y, size.cx, size.cy, nullptr, nullptr, nullptr,
                                  nullptr);
    // Creating a window can run other code, so the level may have gone meanwhile; the new window
    // then belongs to nothing and is destroyed.
    if (window == nullptr || levelIndex >= tracker.levels.size()) {
        DestroyWindow(window);
        tracker.ended = true;
        return;
    }
    // Recorded before the window is shown and painted, since levelOfWindow can't find the level
    // until then.
    tracker.levels[levelIndex].window = window;
    // SWP_NOACTIVATE matters beyond looks: runLoop ends the menu when the active window changes,
    // so a popup that took activation would close itself.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(window);
}

// Skips separators only, so a grayed item can be highlighted, though choose refuses it. Returns -1
// for a level that is empty or all separators, which setHot takes as no highlight.
int firstSelectable(const PopupLevel& level)
{
    for (std::size_t i = 0; i < level.layout.items.size(); ++i)
        if (!level.layout.items[i].separator)
            return static_cast<int>(i);
    return -1;
}

// Opens `menu` as a new level: WM_INITMENUPOPUP first, then layout and window.
// `place` decides where the level goes once its size is known.
template <class Placement>
bool openLevel(MenuTracker& tracker, HMENU menu, int openedFrom, Placement place)
{
    // Sent before the layout because the owner often fills or updates the menu in this handler;
    // sizes taken earlier would be out of date.
    notifyOwner(tracker, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                MAKELPARAM(static_cast<WORD>(openedFrom), tracker.systemMenu ? 1 : 0));
    if (tracker.ended || findMenu(menu) == nullptr) {
        tracker.ended = true;
        return false;
    }
    PopupLevel level;
    level.menu = menu;
    level.openedFrom = openedFrom;
    level.layout = layoutPopup(menu, tracker.owner, tracker.fonts);
    // The layout is given the owner as well, so both are checked again before the level is kept.
    if (!IsWindow(tracker.owner) || findMenu(menu) == nullptr) {
        tracker.ended = true;
        return false;
    }
    POINT at = place(level.layout.size);
    tracker.levels.push_back(std::move(level));
    showLevelWindow(tracker, tracker.levels.size() - 1, at);
    return !tracker.ended;
}

// Opens the submenu of the hot item of `levelIndex` (closing deeper levels first).
void openSubmenu(MenuTracker& tracker, std::size_t levelIndex, bool selectFirst)
{
    if (levelIndex >= tracker.levels.size())
        return;
    const PopupLevel& level = tracker.levels[levelIndex];
    // Copied because closing deeper levels below notifies the owner, after which the reference may
    // be stale.
    const int hot = level.hot;
    if (!itemHasSubmenu(level, hot))
        return;
    if (levelIndex + 1 < tracker.levels.size() && tracker.levels[levelIndex + 1].openedFrom == hot)
        return; // already open
    closeLevelsAfter(tracker, static_cast<int>(levelIndex));
    if (tracker.ended || levelIndex >= tracker.levels.size())
        return;
    // Fetched again after the notifications: the owner may have changed the menu in the meantime.
    const PopupLevel& parent = tracker.levels[levelIndex];
    const MenuItem* item = itemOf(parent, hot);
    // The menu can have more items than were laid out if some were added since, and those have no
    // rectangle to place a submenu beside.
    if (item == nullptr || static_cast<std::size_t>(hot) >= parent.layout.items.size())
        return;
    HMENU submenu = item->submenu;
    RECT parentRect{0, 0, 0, 0};
    GetWindowRect(parent.window, &parentRect);
    RECT itemRect = parent.layout.items[static_cast<std::size_t>(hot)].rect;
    // Item rectangles count from the popup's corner, placement works in screen coordinates. With
    // the parent at (100, 200), an item from y 40 to 60 becomes 240 to 260.
    OffsetRect(&itemRect, parentRect.left, parentRect.top);
    const RECT work = workAreaNear();
    bool opened = openLevel(tracker, submenu, hot, [&](SIZE size) {
        return placeSubmenu(itemRect, parentRect, size, work);
    });
    // Keyboard opening highlights the first item so the arrows can go on from it; hovering and
    // clicking pass false and leave the new level without a highlight.
    if (opened && selectFirst) {
        std::size_t added = tracker.levels.size() - 1;
        setHot(tracker, added, firstSelectable(tracker.levels[added]), false);
    }
}

// Only records the choice and ends the loop; deliverChoice hands it over once all levels are
// closed. Separators, disabled items and items with a submenu are refused, and the menu then stays
// open.
void choose(MenuTracker& tracker, const PopupLevel& level, int index, POINT at)
{
    const MenuItem* item = itemOf(level, index);
    if (item == nullptr || !itemEnabled(*item) || findMenu(item->submenu) != nullptr ||
        (item->type & MFT_SEPARATOR))
        return;
    tracker.chose = true;
    tracker.chosenId = item->id;
    tracker.chosenAt = at;
    tracker.ended = true;
}

// Highlights an item and carries it out: opens its submenu, or chooses it.
void activateItem(MenuTracker& tracker, std::size_t levelIndex, int index)
{
    // The highlight must move first, because openSubmenu works from the level's hot item and takes
    // no index.
    setHot(tracker, levelIndex, index, false);
    if (tracker.ended || levelIndex >= tracker.levels.size())
        return;
    if (itemHasSubmenu(tracker.levels[levelIndex], index))
        openSubmenu(tracker, levelIndex, true);
    else
        choose(tracker, tracker.levels[levelIndex], index, POINT{0, 0});
}

// ---------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------

int nextSelectable(const PopupLevel& level, int from, int step)
{
    // Steps round the level and past separators. With five items, from 4 by +1 gives (4 + 1 + 5) %
    // 5 = 0, and from 0 by -1 gives 4. Each item is tried once at most, so a level of separators
    // ends with -1.
    const int count = static_cast<int>(level.layout.items.size());
    if (count == 0)
        return -1;
    int index = from;
    // With nothing highlighted the walk starts just outside the level: -1 leads to the first item
    // going down, count leads to the last going up. Home and End pass -1 to use this.
    if (index < 0)
        index = step > 0 ? -1 : count;
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (!level.layout.items[static_cast<std::size_t>(index)].separator)
            return index;
    }
    return -1;
}

// The first key pressed turns the mnemonic cues on for the rest of the menu; repainting every open
// level once is enough.
void showCues(MenuTracker& tracker)
{
    if (tracker.showCues)
        return;
    tracker.showCues = true;
    for (const PopupLevel& level : tracker.levels)
        InvalidateRect(level.window, nullptr, FALSE);
}

void onKeyDown(MenuTracker& tracker, UINT key)
{
    // Keys go to the deepest level. onMenuMessage has made sure that there is one, or this would
    // wrap round.
    const std::size_t deepest = tracker.levels.size() - 1;
    const PopupLevel& level = tracker.levels[deepest];
    switch (key) {
    case VK_DOWN: setHot(tracker, deepest, nextSelectable(level, level.hot, 1), false); break;
    case VK_UP: setHot(tracker, deepest, nextSelectable(level, level.hot, -1), false); break;
    case VK_HOME: setHot(tracker, deepest, nextSelectable(level, -1, 1), false); break;
    case VK_END: setHot(tracker, deepest, nextSelectable(level, -1, -1), false); break;
    case VK_RIGHT:
        if (itemHasSubmenu(level, level.hot))
            openSubmenu(tracker, deepest, true);
        break;
    // Closes one level and leaves the parent's highlight on the item that opened it. On the first
    // level the key does nothing.
    case VK_LEFT:
        if (deepest > 0)
            closeLevelsAfter(tracker, static_cast<int>(deepest) - 1);
        break;
    case VK_RETURN:
        if (level.hot >= 0)
            activateItem(tracker, deepest, level.hot);
        break;
    case VK_ESCAPE:
        if (deepest > 0)
            closeLevelsAfter(tracker, static_cast<int>(deepest) - 1);
        else
            tracker.ended = true;
        break;
    case VK_F10: tracker.ended = true; break;
    default: break;
    }
}

// Alt pressed and released with no other key between closes the menu; Alt held for
// a mnemonic (Alt+X) does not.
void trackAltKey(MenuTracker& tracker, const MSG& message)
{
    const bool alt = message.wParam == VK_MENU;
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        // Bit 30 is set when the key was already down. Without this test, Alt repeating after
        // Alt+X would count as a fresh press, and its release would close the menu.
        const bool repeat = (message.lParam & (1 << 30)) != 0;
        if (!alt)
            tracker.altAlone = false;
        else if (!repeat)
            tracker.altAlone = true;
    } else if ((message.message == WM_KEYUP || message.message == WM_SYSKEYUP) && alt && tracker.altAlone) {
        tracker.ended = true;
    }
}

void onCharacter(MenuTracker& tracker, char16_t typed)
{
    if (typed < u' ')
        return; // Enter, Esc, Tab... were keys
    const std::size_t deepest = tracker.levels.size() - 1;
    const PopupLevel& level = tracker.levels[deepest];
    Menu* menu = findMenu(level.menu);
    if (menu == nullptr)
        return;
    // Lowering the typed character makes Shift and Caps Lock irrelevant.
    const char16_t wanted = static_cast<char16_t>(std::towlower(static_cast<wint_t>(typed)));
    std::vector<int> matches;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        // These kinds have no text label to take a mnemonic from; a key meant for one reaches the
        // owner through WM_MENUCHAR below.
        if (!(item.type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)) &&
            mnemonicOf(splitItemText(item.text).label) == wanted)
            matches.push_back(static_cast<int>(i));
    }
    if (matches.size() == 1) {
        activateItem(tracker, deepest, matches.front());
        return;
    }
    if (matches.size() > 1) {
        // Several items share the letter, so it only moves the highlight and Enter has to choose.
        // With matches 1, 4 and 6, a highlight on 4 moves to 6, and from 6 it returns to 1.
        int next = matches.front();
        for (int match : matches)
            if (match > level.hot) {
                next = match;
                break;
            }
        setHot(tracker, deepest, next, false);
        return;
    }
    HMENU handle = level.menu;
    LRESULT answer = notifyOwner(tracker, WM_MENUCHAR, MAKEWPARAM(typed, static_cast<WORD>(MF_POPUP | systemFlag(tracker))),
                                 reinterpret_cast<LPARAM>(handle));
    if (tracker.ended || deepest >= tracker.levels.size())
        return;
    // The owner answers with a position in the low word and an action in the high word. A position
    // outside the layout or on a separator is ignored.
    const int index = LOWORD(answer);
    const auto& boxes = tracker.levels[deepest].layout.items;
    const bool valid = index < static_cast<int>(boxes.size()) && !boxes[static_cast<std::size_t>(index)].separator;
    switch (HIWORD(answer)) {
    case MNC_CLOSE: tracker.ended = true; break;
    case MNC_EXECUTE:
        if (valid)
            activateItem(tracker, deepest, index);
        break;
    case MNC_SELECT:
        if (valid)
            setHot(tracker, deepest, index, false);
        break;
    default: MessageBeep(0); break;
    }
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

struct MouseSpot {
    // A level of 0 or more with item -1 means the pointer is over a popup but on no item; the
    // mouse handlers then leave the menu as it is.
    int level = -1; // -1: outside every popup
    int item = -1;
};

MouseSpot spotAt(const MenuTracker& tracker, POINT screen)
{
    // Deepest first, because a submenu may overlap its parent and lies on top of it.
    for (int i = static_cast<int>(tracker.levels.size()) - 1; i >= 0; --i) {
        const PopupLevel& level = tracker.levels[static_cast<std::size_t>(i)];
        RECT rect;
        if (!GetWindowRect(level.window, &rect) || !PtInRect(&rect, screen))
            continue;
        POINT client{screen.x - rect.left, screen.y - rect.top};
        return MouseSpot{i, itemAtPoint(level.layout, client)};
    }
    return {};
}

void onMouseMove(MenuTracker& tracker, POINT screen)
{
    // A move message can arrive without movement, for instance when a popup appears under the
    // pointer. Acting on it would take the highlight from an item picked with the keyboard.
    if (screen.x == tracker.lastMouse.x && screen.y == tracker.lastMouse.y)
        return;
    tracker.lastMouse = screen;
    MouseSpot spot = spotAt(tracker, screen);
    if (spot.level < 0) {
        const std::size_t deepest = tracker.levels.size() - 1;
        // Outside the menu only the deepest level loses its highlight, and not while its hover
        // timer runs, so a submenu about to open still has its item.
        if (!tracker.timerArmed || tracker.timerLevel != deepest)
            setHot(tracker, deepest, -1, true);
        return;
    }
    if (spot.item < 0)
        return;
    const auto levelIndex = static_cast<std::size_t>(spot.level);
    // Over a submenu: its parents keep the items that opened it highlighted.
    for (std::size_t k = levelIndex; k > 0 && !tracker.ended; --k)
        if (k < tracker.levels.size())
            setHot(tracker, k - 1, tracker.levels[k].openedFrom, true);
    // The pointer has reached a submenu; a timer still running for a parent could close that
    // submenu under it.
    if (tracker.timerArmed && tracker.timerLevel < levelIndex)
        disarmTimer(tracker);
    if (tracker.ended || levelIndex >= tracker.levels.size())
        return;
    // A new item is highlighted at once, but opening its submenu or closing another's waits for
    // the timer, so a pointer crossing items diagonally doesn't make popups flicker.
    if (tracker.levels[levelIndex].hot != spot.item) {
        setHot(tracker, levelIndex, spot.item, true);
        if (!tracker.ended && levelIndex < tracker.levels.size())
            armTimer(tracker, levelIndex);
        return;
    }
    const bool childOpen = levelIndex + 1 < tracker.levels.size();
    // The pointer is back on the item whose submenu is already open, so there is nothing to wait
    // for.
    if (childOpen && tracker.levels[levelIndex + 1].openedFrom == spot.item)
        disarmTimer(tracker);
}

void onHoverTimer(MenuTracker& tracker)
{
    // A window timer repeats until killed, and this one is meant to fire once.
    disarmTimer(tracker);
    const std::size_t levelIndex = tracker.timerLevel;
    if (levelIndex >= tracker.levels.size())
        return;
    const int hot = tracker.levels[levelIndex].hot;
    const bool childOpenFromHot =
        levelIndex + 1 < tracker.levels.size() && tracker.levels[levelIndex + 1].openedFrom == hot;
    if (childOpenFromHot)
        return;
    // Runs for plain items too: resting on one closes the submenu that another item had opened.
    // openSubmenu then does nothing if the item has none.
    closeLevelsAfter(tracker, static_cast<int>(levelIndex));
    if (!tracker.ended)
        openSubmenu(tracker, levelIndex, false);
}

void onButtonDown(MenuTracker& tracker, POINT screen)
{
    MouseSpot spot = spotAt(tracker, screen);
    if (spot.level < 0) {
        tracker.ended = true; // a click outside closes the menu and goes nowhere
        return;
    }
    if (spot.item < 0)
        return;
    const auto levelIndex = static_cast<std::size_t>(spot.level);
    // The press does now what the timer would have done later.
    disarmTimer(tracker);
    setHot(tracker, levelIndex, spot.item, true);
    if (tracker.ended || levelIndex >= tracker.levels.size())
        return;
    // A press never chooses a command; the release does, so the button can be held and dragged to
    // another item.
    if (itemHasSubmenu(tracker.levels[levelIndex], spot.item))
        openSubmenu(tracker, levelIndex, false);
    else
        closeLevelsAfter(tracker, static_cast<int>(levelIndex));
}

void onButtonUp(MenuTracker& tracker, POINT screen)
{
    MouseSpot spot = spotAt(tracker, screen);
    // A release off the items is ignored, so letting go of the button that opened the menu doesn't
    // close it.
    if (spot.level < 0 || spot.item < 0)
        return;
    const auto levelIndex = static_cast<std::size_t>(spot.level);
    if (itemHasSubmenu(tracker.levels[levelIndex], spot.item))
        return; // opened at the press
    choose(tracker, tracker.levels[levelIndex], spot.item, screen);
}

// Double clicks count as presses, since the second of two quick clicks arrives as one. The
// non-client messages catch clicks on title bars and frames.
bool isButtonDown(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
        return true;
    default: return false;
    }
}

// The right button chooses only when the caller passed TPM_RIGHTBUTTON, though its press still
// highlights and opens submenus.
bool isChoosingButtonUp(const MenuTracker& tracker, UINT message)
{
    if (message == WM_LBUTTONUP || message == WM_NCLBUTTONUP)
        return true;
    return (tracker.flags & TPM_RIGHTBUTTON) && (message == WM_RBUTTONUP || message == WM_NCRBUTTONUP);
}

bool isMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

bool isKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// The loop's preview: true when the message was the menu's (it is then not dispatched).
bool onMenuMessage(MenuTracker& tracker, MSG& message)
{
    // The handlers below rely on this for a deepest level to work on.
    if (tracker.ended || tracker.levels.empty())
        return false;
    if (message.message == WM_TIMER && message.wParam == hoverTimerId && levelOfWindow(message.hwnd) != nullptr) {
        onHoverTimer(tracker);
        return true;
    }
    if (isKeyMessage(message.message)) {
        trackAltKey(tracker, message);
        if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
            // Posts the WM_CHAR or WM_SYSCHAR that comes back through the loop to onCharacter;
            // mnemonics depend on it, as this message isn't dispatched.
            TranslateMessage(&message);
            showCues(tracker);
            onKeyDown(tracker, static_cast<UINT>(message.wParam));
        } else if (message.message == WM_CHAR || message.message == WM_SYSCHAR) {
            onCharacter(tracker, static_cast<char16_t>(message.wParam));
        }
        return true;
    }
    if (isMouseMessage(message.message)) {
        // The handlers use message.pt, which is in screen coordinates, so it makes no difference
        // which window a message was for or whether it was a non-client one.
        if (message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE)
            onMouseMove(tracker, message.pt);
        else if (isButtonDown(message.message))
            onButtonDown(tracker, message.pt);
        else if (isChoosingButtonUp(tracker, message.message))
            onButtonUp(tracker, message.pt);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Start and end
// ---------------------------------------------------------------------------

bool initialCues(const MenuTracker& tracker, bool fromKeyboard)
{
    // The cues show if the system setting asks for them, if the keyboard opened the menu, or if
    // the owner isn't hiding its own.
    BOOL cues = FALSE;
    SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
    if (cues || fromKeyboard)
        return true;
    LRESULT state = IsWindow(tracker.owner) ? SendMessageW(tracker.owner, WM_QUERYUISTATE, 0, 0) : 0;
    return (state & UISF_HIDEACCEL) == 0;
}

void finishTracking(MenuTracker& tracker, bool fromTrackPopup)
{
    disarmTimer(tracker);
    // The capture is on the first level, which closes last; releasing it here frees the mouse
    // before the owner hears of the first closed level.
    for (const PopupLevel& level : tracker.levels)
        if (GetCapture() == level.window)
            ReleaseCapture();
    closeLevelsAfter(tracker, -1);
    notifyOwner(tracker, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    notifyOwner(tracker, WM_EXITMENULOOP, fromTrackPopup ? TRUE : FALSE, 0);
}

void deliverChoice(const MenuTracker& tracker)
{
    if (!tracker.chose || (tracker.flags & TPM_RETURNCMD) || !IsWindow(tracker.owner))
        return;
    // WM_SYSCOMMAND carries the point of the click, which is (0, 0) for a keyboard choice.
    // WM_COMMAND carries only the low 16 bits of the id.
    if (tracker.systemMenu)
        PostMessageW(tracker.owner, WM_SYSCOMMAND, tracker.chosenId,
                     MAKELPARAM(static_cast<WORD>(tracker.chosenAt.x), static_cast<WORD>(tracker.chosenAt.y)));
    else
        PostMessageW(tracker.owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(tracker.chosenId), 0), 0);
}

void runLoop(MenuTracker& tracker)
{
    ModalLoop loop;
    loop.filterCode = MSGF_MENU;
    // Catches what can end the menu without a message passing through onMenuMessage.
    loop.done = [&tracker] {
        if (!IsWindow(tracker.owner) || tracker.levels.empty())
            tracker.ended = true;
        for (const PopupLevel& level : tracker.levels)
            if (findMenu(level.menu) == nullptr)
                tracker.ended = true; // a menu shown was destroyed meanwhile
        // Switching to another window cancels the menu. If no window was active at the start,
        // there is nothing to compare with.
        if (tracker.activeAtStart != nullptr && GetActiveWindow() != tracker.activeAtStart)
            tracker.ended = true;
        return tracker.ended;
    };
    loop.preview = [&tracker](MSG& message) { return onMenuMessage(tracker, message); };
    if (!runModalLoop(loop))
        tracker.ended = true; // WM_QUIT: it is queued again for the outer loop
}

} // namespace

// Runs one menu from start to end and returns only when it is closed. Each step is skipped once
// tracker.ended is set, but finishTracking always follows, so an owner told of the start is also
// told of the end.
BOOL trackMenu(HMENU menu, UINT flags, POINT anchor, HWND owner, const RECT* exclude, const TrackOptions& options)
{
    MenusState& menus = menusState();
    if (menus.tracker != nullptr) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return FALSE;
    }
    if (!registerPopupMenuClass())
        return FALSE;
    MenuTracker tracker;
    tracker.owner = owner;
    tracker.flags = flags;
    tracker.notify = (flags & TPM_NONOTIFY) == 0;
    tracker.systemMenu = options.systemMenu || isSystemMenu(menu);
    tracker.activeAtStart = GetActiveWindow();
    tracker.showCues = initialCues(tracker, options.selectFirst);
    // Registered before the first notification, so a handler can already call EndMenu, and one
    // that tries to open a second menu is refused.
    menus.tracker = &tracker;
    tracker.fonts = createMenuFonts();
    // The tracker lives on this stack frame, so the shared pointer must be cleared however the
    // function is left. The fonts have to last until finishTracking has closed the levels.
    struct Release {
        MenusState& menus;
        MenuTracker& tracker;
        ~Release()
        {
            menus.tracker = nullptr;
            deleteMenuFonts(tracker.fonts);
        }
    } release{menus, tracker};

    // Looks at the option alone: a system menu passed to TrackPopupMenuEx still counts as a
    // tracked popup here, even though its choice goes out as WM_SYSCOMMAND.
    const bool fromTrackPopup = !options.systemMenu;
    notifyOwner(tracker, WM_ENTERMENULOOP, fromTrackPopup ? TRUE : FALSE, 0);
    if (!tracker.ended)
        notifyOwner(tracker, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    if (!tracker.ended && tracker.systemMenu)
        refreshSystemMenu(owner, menu);
    const RECT work = workAreaNear();
    if (!tracker.ended)
        openLevel(tracker, menu, 0, [&](SIZE size) { return placeTopLevel(anchor, size, flags, exclude, work); });
    if (!tracker.ended) {
        // Brings mouse input from outside the popups to the menu, which is how a click elsewhere
        // is noticed.
        SetCapture(tracker.levels.front().window);
        if (options.selectFirst)
            setHot(tracker, 0, firstSelectable(tracker.levels.front()), false);
    }
    if (!tracker.ended)
        runLoop(tracker);
    // Read before finishTracking, whose notifications may lead the owner to destroy itself.
    const bool ownerLived = IsWindow(owner) != FALSE;
    finishTracking(tracker, fromTrackPopup);
    menus.tracker = nullptr;
    deliverChoice(tracker);
    // A cancelled menu returns 0, so a caller can't tell it from an item whose id is 0.
    if (flags & TPM_RETURNCMD)
        return tracker.chose ? static_cast<BOOL>(tracker.chosenId) : 0;
    return ownerLived ? TRUE : FALSE;
}

// Only asks for the end; the levels are closed by trackMenu when control returns to it. Before the
// first level opens no wake-up is needed, as trackMenu tests the flag after each step.
void endFromOutside(MenuTracker& tracker)
{
    tracker.ended = true;
    // The loop may be waiting for input: a message wakes it to see that it is done.
    if (!tracker.levels.empty())
        PostMessageW(tracker.levels.front().window, WM_NULL, 0, 0);
}

// Does nothing for a window that is neither the owner nor one of the popups, so callers needn't
// know whether a menu is open.
void cancelMenuFor(HWND window)
{
    MenuTracker* tracker = menusState().tracker;
    if (tracker != nullptr && (window == tracker->owner || levelOfWindow(window) != nullptr))
        endFromOutside(*tracker);
}

} // namespace platform::menus

BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    if (platform::findMenu(menu) == nullptr) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (params != nullptr && params->cbSize != sizeof(TPMPARAMS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return platform::menus::trackMenu(menu, flags, POINT{x, y}, owner, params != nullptr ? &params->rcExclude : nullptr,
                                      {});
}

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Answers only for a menu now on screen, because positions exist only in the open levels. The item
// is given by position, the result is in screen coordinates, and the rectangle is left untouched
// on failure.
BOOL WINAPI GetMenuItemRect(HWND, HMENU menu, UINT item, LPRECT rect)
{
    platform::menus::MenuTracker* tracker = platform::menus::menusState().tracker;
    if (tracker == nullptr || rect == nullptr)
        return FALSE;
    for (const platform::menus::PopupLevel& level : tracker->levels) {
        RECT window;
        if (level.menu != menu || item >= level.layout.items.size() || !GetWindowRect(level.window, &window))
            continue;
        *rect = level.layout.items[item].rect;
        OffsetRect(rect, window.left, window.top);
        return TRUE;
    }
    return FALSE;
}

// Returns before the menu has closed; TRUE means only that one was being tracked.
BOOL WINAPI EndMenu()
{
    platform::menus::MenuTracker* tracker = platform::menus::menusState().tracker;
    if (tracker == nullptr)
        return FALSE;
    platform::menus::endFromOutside(*tracker);
    return TRUE;
}
