// Input: the host's events enter the queue raw and are routed when retrieved —
// mouse by capture or by hit-testing the tree (WM_NCHITTEST, WM_SETCURSOR,
// WM_MOUSEACTIVATE, double clicks), wheel and keys to the focus window — plus key
// state, focus, activation, capture, cursor and mouse tracking.
//
// Sections: key-state and mouse helpers; hit-testing and routing (routeMouse, routeKey,
// routeInput, applyRetrievedInput); focus and activation (setFocusTo, activateWindow);
// the host's inward events (HostEvents::*); the API (key state, focus, activation,
// capture, cursor, mouse tracking, window from point).
//
// Call flow:
//   HostEvents::mouseButton -> queue -> takeMessage -> routeInput -> routeMouse
//     -> hitTest (WM_NCHITTEST) -> WM_SETCURSOR -> WM_MOUSEACTIVATE -> WM_xBUTTONDOWN/DBLCLK
//   SetFocus -> activateWindow (WM_NCACTIVATE, WM_ACTIVATE) -> setFocusTo (WM_KILLFOCUS, WM_SETFOCUS)
// Invariant: disabled windows (or windows of a disabled top-level window) get no
// mouse or key messages; the key state read by GetKeyState is that of the last
// retrieved message.
#include "core/core_internal.h"

#include "gdi/surface_dc.h"
#include "win_resources.h"
#include "win_system.h"

#include <cstdlib>

namespace platform::core {

namespace {

// Button flags come from the key table, but Shift and Control come from the host's modifiers, so
// the caller must first bring the button entries up to date. Left held with Shift gives MK_LBUTTON
// | MK_SHIFT, that is 1 | 4 = 5. Alt is not reported, as the MK_ set has no bit for it.
WPARAM mouseKeysFrom(const BYTE* keys, unsigned modifiers)
{
    WPARAM flags = 0;
    if (keys[VK_LBUTTON] & 0x80)
        flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80)
        flags |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80)
        flags |= MK_MBUTTON;
    if (modifiers & modifierShift)
        flags |= MK_SHIFT;
    if (modifiers & modifierControl)
        flags |= MK_CONTROL;
    return flags;
}

UINT buttonKey(MouseButton button)
{
    switch (button) {
    case MouseButton::left: return VK_LBUTTON;
    case MouseButton::right: return VK_RBUTTON;
    default: return VK_MBUTTON;
    }
}

UINT clientButtonMessage(MouseButton button, bool down)
{
    switch (button) {
    case MouseButton::left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
}

// The non-client message of a client mouse message: WM_NCxxx = WM_xxx - 0x160 for buttons.
UINT nonClientMessage(UINT clientMessage)
{
    if (clientMessage == WM_MOUSEMOVE)
        return WM_NCMOUSEMOVE;
    // The same distance holds for every button: WM_RBUTTONUP 0x205 becomes WM_NCRBUTTONUP 0xA5.
    return clientMessage - (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN);
}

// Brings the table into line with the modifiers the host reports. Only the down bit 0x80 changes
// in the generic entry, so its toggle bit survives; the left entry copies the generic one, and the
// right entry is always marked up. The key named by `except` is left for setKeyDown, which has to
// see the old down bit to tell a fresh press from a held key.
void setModifierState(BYTE* keys, unsigned modifiers, UINT except)
{
    auto set = [&](UINT key, UINT left, UINT right, bool down) {
        // Naming any one of the three codes skips the whole group. Zero is no virtual key, so
        // passing 0 skips nothing.
        if (key == except || left == except || right == except)
            return;
        BYTE value = down ? static_cast<BYTE>(keys[key] | 0x80) : static_cast<BYTE>(keys[key] & ~0x80);
        keys[key] = value;
        keys[left] = value;
        keys[right] = static_cast<BYTE>(keys[right] & ~0x80);
    };
    set(VK_SHIFT, VK_LSHIFT, VK_RSHIFT, (modifiers & modifierShift) != 0);
    set(VK_CONTROL, VK_LCONTROL, VK_RCONTROL, (modifiers & modifierControl) != 0);
    set(VK_MENU, VK_LMENU, VK_RMENU, (modifiers & modifierAlt) != 0);
}

// Bit 0x80 says the key is down and bit 0x01 toggles on each fresh press. Starting from 0x00,
// press, release, press, release gives 0x81, 0x01, 0x80, 0x00. An auto-repeat, or a press of a key
// already down, leaves the toggle alone.
void setKeyDown(BYTE* keys, UINT key, bool down, bool repeat)
{
    // The tables have 256 entries, so a larger code would write past their end.
    if (key > 0xFF)
        return;
    if (down) {
        if (!repeat && !(keys[key] & 0x80))
            keys[key] ^= 0x01;
        keys[key] |= 0x80;
    } else {
        keys[key] &= static_cast<BYTE>(~0x80);
    }
    // A generic modifier code also marks its left-hand key, so that a query for VK_LSHIFT agrees
    // with one for VK_SHIFT.
    UINT side = 0;
    if (key == VK_SHIFT)
        side = VK_LSHIFT;
    else if (key == VK_CONTROL)
        side = VK_LCONTROL;
    else if (key == VK_MENU)
        side = VK_LMENU;
    if (side != 0)
        keys[side] = down ? static_cast<BYTE>(keys[side] | 0x80) : static_cast<BYTE>(keys[side] & ~0x80);
}

// Finds the deepest window that accepts the point, children first and the window itself last. The
// caller has already checked that the point is inside the window's rectangle. Null means the
// window let the point through or was destroyed while being asked, and `hit` is then left
// untouched. WM_NCHITTEST runs program code that may destroy windows, so handles are kept across
// each call and pointers are looked up again.
Window* hitTestIn(Window* window, POINT screen, LRESULT* hit)
{
    HWND handle = window->handle;
    // A child's rectangle is relative to its parent's client area, so this origin is added before
    // it is compared with the screen point. Children are tried only when the point is in the
    // client area, so they never take a point on the frame.
    POINT clientOrigin = clientOriginOnScreen(window);
    RECT clientOnScreen{clientOrigin.x, clientOrigin.y, clientOrigin.x + clientWidth(window),
                        clientOrigin.y + clientHeight(window)};
    if (containsPoint(clientOnScreen, screen)) {
        // A child that answers HTTRANSPARENT lets the siblings below have the point.
        Window* child = window->firstChild;
        while (child != nullptr) {
            // The next sibling is remembered by handle before the child is asked, because the
            // child's handler may destroy either of them.
            HWND nextHandle = child->next != nullptr ? child->next->handle : nullptr;
            if ((child->style & WS_VISIBLE) &&
                containsPoint(offsetBy(child->windowRect, clientOrigin.x, clientOrigin.y), screen))
                if (Window* found = hitTestIn(child, screen, hit))
                    return found;
            child = lookupWindow(nextHandle);
        }
        if ((window = lookupWindow(handle)) == nullptr)
            return nullptr;
    }
    // A disabled window is not asked, yet it still covers what lies behind it: it is returned with
    // HTERROR, and routeMouse then drops the event.
    if (window->style & WS_DISABLED) {
        *hit = HTERROR;
        return window;
    }
    // Each coordinate is cut to its low 16 bits, so a negative one travels as two's complement: -5
    // becomes 0xFFFB, and the receiver must read the word as signed.
    LRESULT result = sendMessage(handle, WM_NCHITTEST, 0,
                                 MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    if (lookupWindow(handle) == nullptr || result == HTTRANSPARENT)
        return nullptr;
    *hit = result;
    return window;
}

// Tries the top-level windows in list order and stops at the first that accepts the point, so a
// window earlier in the list covers the later ones. When a window answers HTTRANSPARENT
// throughout, the search moves on to the next window under the point.
Window* hitTestScreen(POINT screen, LRESULT* hit)
{
    State& windowing = state();
    Window* top = windowing.desktop->firstChild;
    while (top != nullptr) {
        HWND nextHandle = top->next != nullptr ? top->next->handle : nullptr;
        if ((top->style & WS_VISIBLE) && containsPoint(top->windowRect, screen))
            if (Window* found = hitTestIn(top, screen, hit))
                return found;
        top = lookupWindow(nextHandle);
    }
    return nullptr;
}

// Ends the current tracking request and posts its leave message. A request serves for one leave
// only, so the program must call TrackMouseEvent again to hear of the next.
void postMouseLeave()
{
    State& windowing = state();
    if (windowing.mouseTracking.window == nullptr)
        return;
    // The window and message are read before the request is cleared, since clearing wipes both.
    HWND window = windowing.mouseTracking.window;
    UINT message = (windowing.mouseTracking.flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE;
    windowing.mouseTracking = {};
    if (lookupWindow(window) != nullptr)
        PostMessageW(window, message, 0, 0);
}

// A press asks its window whether to activate (WM_MOUSEACTIVATE, passed up the parents by
// DefWindowProcW) unless it lands on the active top-level window itself, so a child of the
// active window is asked too. False when the answer eats the press.
bool askMouseActivate(HWND handle, LRESULT hit, UINT clientMessage)
{
    State& windowing = state();
    Window* top = topLevelOf(lookupWindow(handle));
    if (top == nullptr || handle == windowing.active)
        return true;
    const HWND topHandle = top->handle;
    const bool activatable = hostKindOf(top) == HostWindowKind::topLevel && !(top->exStyle & WS_EX_NOACTIVATE);
    // A press on an inactive window that cannot be activated is let through without a question.
    if (topHandle != windowing.active && !activatable)
        return true;
    LRESULT answer = sendMessage(handle, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle),
                                 MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(clientMessage)));
    // Any answer but the two MA_NOACTIVATE ones activates the window, MA_ACTIVATEANDEAT included.
    // The top-level window is looked up again because the handler may have destroyed it.
    if (topHandle != windowing.active && answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT)
        if (Window* stillTop = lookupWindow(topHandle))
            activateWindow(stillTop, WA_CLICKACTIVE, false);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// Turns a raw mouse event into the message for one window. False means no message comes of it: no
// window is under the point, the target is disabled, the press was eaten, or the target was
// destroyed on the way. Every message sent here can run code that destroys the target, so after
// each group of sends it is looked up again by its handle.
bool routeMouse(InputEntry& entry)
{
    State& windowing = state();
    const InputEvent& event = entry.event;
    UINT clientMessage = WM_MOUSEMOVE;
    if (event.kind == InputEvent::Kind::mouseButton)
        clientMessage = clientButtonMessage(event.button, event.down);

    // With a capture this value stands: there is no hit test, no WM_SETCURSOR and no activation
    // question, and the event counts as a client one wherever the point lies.
    LRESULT hit = HTCLIENT;
    Window* target = lookupWindow(windowing.capture);
    const bool captured = target != nullptr;
    if (!captured) {
        target = hitTestScreen(event.screen, &hit);
        if (target == nullptr) {
            // A move that reaches no window at all has left the tracked one.
            if (event.kind == InputEvent::Kind::mouseMove)
                postMouseLeave();
            return false;
        }
    }
    HWND handle = target->handle;
    if (!captured) {
        // Sent before the enabled check, so a disabled window is still asked for a cursor, with
        // HTERROR as the hit code.
        sendMessage(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle),
                    MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(clientMessage)));
        if ((target = lookupWindow(handle)) == nullptr)
            return false;
    }
    // A captured event never carries HTERROR, so the second test is the one that stops a capture
    // window that has been disabled.
    if (hit == HTERROR || !isEnabledChain(target))
        return false;

    if (event.kind == InputEvent::Kind::mouseButton && event.down && !captured) {
        if (!askMouseActivate(handle, hit, clientMessage))
            return false;
        if ((target = lookupWindow(handle)) == nullptr)
            return false;
    }

    const bool client = captured || hit == HTCLIENT;
    UINT message = client ? clientMessage : nonClientMessage(clientMessage);
    // A second press makes a double click when the window, the button and the client or non-client
    // part are the same, it comes within GetDoubleClickTime, and it lies within half the system's
    // double-click size on each axis. With a limit of 500, presses at times 1000 and 1400 on one
    // spot pair up; presses at 1000 and 1600 do not, and the second starts a new pair.
    if (event.kind == InputEvent::Kind::mouseButton && event.down) {
        LastClick& last = windowing.lastClick;
        const int halfWidth = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        const int halfHeight = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        bool isDouble = last.valid && last.window == handle && last.button == event.button && last.client == client &&
                        event.time - last.time <= GetDoubleClickTime() &&
                        std::abs(event.screen.x - last.screen.x) <= halfWidth &&
                        std::abs(event.screen.y - last.screen.y) <= halfHeight;
        // In the client area the window class must ask for double clicks with CS_DBLCLKS;
        // otherwise the press stays a plain one and is remembered as such. Non-client double
        // clicks need no such style.
        if (isDouble && client && !(target->windowClass != nullptr && (target->windowClass->style & CS_DBLCLKS)))
            isDouble = false;
        if (isDouble) {
            message += 2; // WM_xBUTTONDBLCLK follows WM_xBUTTONDOWN by two
            // A used pair is forgotten, so three quick presses give down, double click, down
            // rather than two double clicks.
            last.valid = false;
        } else {
            last = LastClick{handle, event.button, client, event.screen, event.time, true};
        }
    }

    if (event.kind == InputEvent::Kind::mouseMove) {
        const MouseTracking& tracking = windowing.mouseTracking;
        // The tracked area is left when the pointer is over another window, or over the same
        // window's other part. The flag and `client` are equal exactly in the mismatched cases:
        // non-client tracking with the pointer in the client area, or client tracking with it on
        // the frame.
        if (tracking.window != nullptr &&
            (tracking.window != handle || ((tracking.flags & TME_NONCLIENT) != 0) == client))
            postMouseLeave();
    }

    // A press over a child tells its ancestors (WM_PARENTNOTIFY), each at its own coordinates.
    if (event.kind == InputEvent::Kind::mouseButton && event.down) {
        // Climbs until it meets a window that is not a child, is top-level, or has
        // WS_EX_NOPARENTNOTIFY. The notice names the plain client button-down message even when
        // the press itself became a double click or a non-client message.
        Window* walker = target;
        while (walker != nullptr && (walker->style & WS_CHILD) && !(walker->exStyle & WS_EX_NOPARENTNOTIFY) &&
               !isTopLevel(walker)) {
            Window* parent = walker->parent;
            POINT origin = clientOriginOnScreen(parent);
            // Kept as a handle so that the climb can go on, or end, correctly if the parent's
            // handler destroys the parent.
            HWND parentHandle = parent->handle;
            sendMessage(parentHandle, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(clientMessage), 0),
                        MAKELPARAM(static_cast<WORD>(event.screen.x - origin.x),
                                   static_cast<WORD>(event.screen.y - origin.y)));
            walker = lookupWindow(parentHandle);
        }
        if ((target = lookupWindow(handle)) == nullptr)
            return false;
    }

    entry.message.hwnd = handle;
    entry.message.message = message;
    // The origin is taken only now, after all the handlers have run, because any of them may have
    // moved the window. The button flags are those stored when the event arrived, not the present
    // ones. A captured point outside the window gives negative or overlarge coordinates, which is
    // normal in a drag.
    if (client) {
        POINT origin = clientOriginOnScreen(target);
        entry.message.wParam = event.mouseKeys;
        entry.message.lParam = MAKELPARAM(static_cast<WORD>(event.screen.x - origin.x),
                                          static_cast<WORD>(event.screen.y - origin.y));
    } else {
        // A non-client message carries the hit code in place of button flags, and screen
        // coordinates in place of client ones.
        entry.message.wParam = static_cast<WPARAM>(hit);
        entry.message.lParam = MAKELPARAM(static_cast<WORD>(event.screen.x), static_cast<WORD>(event.screen.y));
    }
    return true;
}

// The modifier bit a modifier key stands for; 0 for other keys.
unsigned modifierOfKey(UINT key)
{
    switch (key) {
    case VK_SHIFT: return modifierShift;
    case VK_CONTROL: return modifierControl;
    case VK_MENU: return modifierAlt;
    default: return 0;
    }
}

// Builds the key message for the focus window, or for the active window when nothing has focus. It
// returns false, and the key produces no message, when neither exists or the target is not
// enabled. The typed character is kept beside the message in the entry, since the message itself
// has no room for it.
bool routeKey(InputEntry& entry)
{
    State& windowing = state();
    const InputEvent& event = entry.event;
    // The host reports the modifiers after the event, so Alt's own release comes with Alt
    // clear. A key message is a system one when Alt is held without Control over the
    // key's transition, and a modifier key is held over both of its own: Alt's release is
    // WM_SYSKEYUP (Alt alone reaches the menu), and of Control+Alt, Control's release
    // while Alt stays down is WM_KEYUP.
    const unsigned held = event.modifiers | modifierOfKey(event.virtualKey);
    // Control and Alt held together, as with AltGr, cancel each other here, so a letter typed that
    // way arrives as WM_KEYDOWN. F10 is a system key under any modifiers.
    bool system = ((held & modifierAlt) && !(held & modifierControl)) || event.virtualKey == VK_F10;
    // The context code: Alt down once the event has happened.
    const bool altDown = (event.modifiers & modifierAlt) != 0 || (event.virtualKey == VK_MENU && event.down);
    Window* target = lookupWindow(windowing.focus);
    // Without a focus window every key becomes a system key, as in Win32, so the active window can
    // still act on menu keys and does not mistake them for typing.
    if (target == nullptr) {
        target = lookupWindow(windowing.active);
        system = true;
    }
    if (target == nullptr || !isEnabledChain(target))
        return false;
    UINT message = event.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // The low word is a repeat count of 1, bit 29 is the context code, bit 30 says the key was
    // down before and bit 31 marks a release. A first press gives 0x00000001, an auto-repeat
    // 0x40000001 and a release 0xC0000001, all without Alt.
    LPARAM bits = 1;
    if (altDown)
        bits |= 1 << 29;
    if (!event.down || event.repeat)
        bits |= 1 << 30;
    if (!event.down)
        bits |= static_cast<LPARAM>(static_cast<DWORD>(1u << 31));
    entry.message.hwnd = target->handle;
    entry.message.message = message;
    entry.message.wParam = event.virtualKey;
    // Passing through DWORD keeps the upper half zero where LPARAM is 64 bits wide, so a release
    // does not turn into a negative value.
    entry.message.lParam = static_cast<LPARAM>(static_cast<DWORD>(bits));
    char16_t character = 0;
    // Only a press carries a character; a release leaves it zero. Control alone turns it into a
    // control character, while Control with Alt keeps it, since AltGr types ordinary symbols.
    if (event.down) {
        character = event.character;
        if ((event.modifiers & modifierControl) && !(event.modifiers & modifierAlt))
            character = controlCharacter(character);
    }
    entry.character = character;
    return true;
}

// Stamps the event with the current time and appends it unrouted, with a rising sequence number.
// The target is chosen later, so focus or capture changes made before retrieval still count.
void enqueue(InputEvent event)
{
    State& windowing = state();
    event.time = currentTime();
    // Moves still waiting are merged, as Win32 does, but not while a button is held:
    // a drag keeps every step (thumb tracking, splitters follow each one).
    constexpr WPARAM buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
    if (event.kind == InputEvent::Kind::mouseMove && !windowing.input.empty() && !(event.mouseKeys & buttons)) {
        InputEntry& last = windowing.input.back();
        // Only the very last entry can absorb a move, so a press or key in between keeps its place
        // in the order. A routed entry is left alone because its message was already built from
        // the old event. Moves to x = 10, 20 and 30 with no button held leave one entry at 30.
        if (!last.routed && last.event.kind == InputEvent::Kind::mouseMove && last.event.modifiers == event.modifiers &&
            !(last.event.mouseKeys & buttons)) {
            // The entry keeps its sequence number but takes the newer position and time.
            last.event = event;
            return;
        }
    }
    InputEntry entry;
    entry.event = event;
    entry.sequence = windowing.nextInputSequence++;
    windowing.input.push_back(entry);
}

// The visible, enabled window owned by `owner` (or by a disabled window it owns, and so
// on down the chain) that a modal state left in charge; null when there is none.
Window* enabledPopupOf(Window* owner, int depth = 0)
{
    constexpr int depthLimit = 32; // owners are a tree, but nothing here relies on it
    if (depth > depthLimit)
        return nullptr;
    // No message is sent during this walk, so plain pointers stay good throughout.
    for (Window* top = state().desktop->firstChild; top != nullptr; top = top->next) {
        if (top->owner != owner || !(top->style & WS_VISIBLE) || top->destroying)
            continue;
        if (!(top->style & WS_DISABLED))
            return top;
        // A disabled popup may itself have opened a modal window. If a main window owns disabled
        // dialog A and A owns enabled dialog B, the search passes through A and returns B.
        if (Window* deeper = enabledPopupOf(top, depth + 1))
            return deeper;
    }
    return nullptr;
}

// Hands activation on from a window that is going away. Its owner comes first if visible and
// enabled, so closing a dialog returns to the window behind it; otherwise the first usable
// top-level window in list order is taken. With no candidate, null is passed and nothing stays
// active.
void activateNextAfter(Window* leaving)
{
    State& windowing = state();
    Window* candidate = nullptr;
    if (leaving->owner != nullptr && (leaving->owner->style & WS_VISIBLE) && !(leaving->owner->style & WS_DISABLED))
        candidate = leaving->owner;
    for (Window* top = windowing.desktop->firstChild; candidate == nullptr && top != nullptr; top = top->next)
        if (top != leaving && !top->destroying && (top->style & WS_VISIBLE) && !(top->style & WS_DISABLED) &&
            hostKindOf(top) == HostWindowKind::topLevel)
            candidate = top;
    activateWindow(candidate, WA_ACTIVE, false);
}

} // namespace

// Fills in the entry's message and returns whether there is one. Keys and mouse events go to their
// own routers and wheel turns are handled here; time and point are then set for all kinds, even
// when no message was produced.
bool routeInput(InputEntry& entry)
{
    bool produced = entry.event.kind == InputEvent::Kind::key ? routeKey(entry) : false;
    if (entry.event.kind == InputEvent::Kind::mouseWheel) {
        State& windowing = state();
        // The wheel ignores both the capture and the window under the pointer: it follows the
        // focus, or the active window when there is none.
        Window* target = lookupWindow(windowing.focus);
        if (target == nullptr)
            target = lookupWindow(windowing.active);
        if (target != nullptr && isEnabledChain(target)) {
            entry.message.hwnd = target->handle;
            entry.message.message = WM_MOUSEWHEEL;
            // The delta is narrowed to a signed 16-bit value in the high word, so -120 travels as
            // 0xFF88. The point stays in screen coordinates, unlike that of client button
            // messages.
            entry.message.wParam = MAKEWPARAM(static_cast<WORD>(entry.event.mouseKeys),
                                              static_cast<WORD>(static_cast<SHORT>(entry.event.wheelDelta)));
            entry.message.lParam = MAKELPARAM(static_cast<WORD>(entry.event.screen.x),
                                              static_cast<WORD>(entry.event.screen.y));
            produced = true;
        }
    } else if (entry.event.kind != InputEvent::Kind::key) {
        produced = routeMouse(entry);
    }
    entry.message.time = entry.event.time;
    entry.message.pt = entry.event.screen;
    // A key event brings no point of its own, so it takes the last known cursor position.
    if (entry.event.kind == InputEvent::Kind::key)
        entry.message.pt = state().cursorPosition;
    // From here on enqueue no longer merges a later move into this entry.
    entry.routed = produced;
    return produced;
}

namespace {

// Watches for Alt or F10 being pressed and released with nothing in between, which is what opens
// the menu. Alt down then Alt up sets menuKeyReleasedAlone; with an F pressed and released in
// between, the F press clears the candidate and Alt's release sets nothing. The result describes
// only the event just judged, as it is cleared at the start of every call.
void judgeMenuKey(State& windowing, const InputEvent& event)
{
    const bool menuKey = event.virtualKey == VK_MENU || event.virtualKey == VK_F10;
    windowing.menuKeyReleasedAlone = false;
    // A button press spoils the candidate, while moves, wheel turns and button releases leave it
    // alone.
    if (event.kind != InputEvent::Kind::key) {
        if (event.kind == InputEvent::Kind::mouseButton && event.down)
            windowing.menuKeyCandidate = 0;
        return;
    }
    // Alt pressed while Control is held (AltGr, as Control+Alt) is no system key and no
    // way into the menu; neither is F10 with Shift or Control (Shift+F10 is the context
    // menu's key).
    const bool systemPress =
        event.virtualKey == VK_MENU ? !(event.modifiers & modifierControl)
                                    : !(event.modifiers & (modifierShift | modifierControl));
    if (event.down) {
        // Auto-repeat of the candidate itself changes nothing, so holding Alt down does not lose
        // it. Any other press either becomes the new candidate or clears it.
        if (!(event.repeat && event.virtualKey == windowing.menuKeyCandidate))
            windowing.menuKeyCandidate = menuKey && systemPress ? event.virtualKey : 0;
    } else if (event.virtualKey == windowing.menuKeyCandidate) {
        windowing.menuKeyReleasedAlone = menuKey;
        windowing.menuKeyCandidate = 0;
    }
}

} // namespace

// Advances the state that belongs to retrieved input, so GetKeyState matches the message the
// program is handling while GetAsyncKeyState may already be ahead of it. The entry must have been
// routed first, because its message and character are remembered here.
void applyRetrievedInput(const InputEntry& entry)
{
    State& windowing = state();
    const InputEvent& event = entry.event;
    judgeMenuKey(windowing, event);
    // Only keys and button presses decide which device was used last; moves, wheel turns and
    // button releases do not.
    if (event.kind == InputEvent::Kind::key || (event.kind == InputEvent::Kind::mouseButton && event.down))
        windowing.lastInputKeyboard = event.kind == InputEvent::Kind::key;
    if (event.kind == InputEvent::Kind::key) {
        // The other modifiers are set first, then the event's own key, which is excluded from the
        // first step so that its toggle bit can flip on a fresh press.
        setModifierState(windowing.keyState, event.modifiers, event.virtualKey);
        setKeyDown(windowing.keyState, event.virtualKey, event.down, event.repeat);
        windowing.lastKeyMessage = entry.message;
        windowing.lastKeyCharacter = entry.character;
    } else {
        setModifierState(windowing.keyState, event.modifiers, 0);
        // Buttons are taken from the flags stored in the event, so the table shows them as they
        // were then. Passing repeat as true keeps setKeyDown from flipping their toggle bits.
        for (UINT key : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
            WPARAM flag = key == VK_LBUTTON ? MK_LBUTTON : key == VK_RBUTTON ? MK_RBUTTON : MK_MBUTTON;
            setKeyDown(windowing.keyState, key, (event.mouseKeys & flag) != 0, true);
        }
    }
}

// Moves the focus without judging whether the window is enabled or its top-level window active;
// SetFocus does that first. WM_KILLFOCUS goes out while GetFocus still gives the old window, and
// WM_SETFOCUS once it gives the new one.
void setFocusTo(HWND newFocus)
{
    State& windowing = state();
    HWND old = windowing.focus;
    if (old == newFocus)
        return;
    if (old != nullptr && lookupWindow(old) != nullptr) {
        sendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus), 0);
        if (windowing.focus != old)
            return; // the handler moved the focus itself
    }
    // The WM_KILLFOCUS handler may have destroyed the window that was to receive the focus; then
    // nothing has it.
    windowing.focus = lookupWindow(newFocus) != nullptr ? newFocus : nullptr;
    if (windowing.focus != nullptr)
        sendMessage(windowing.focus, WM_SETFOCUS, reinterpret_cast<WPARAM>(lookupWindow(old) != nullptr ? old : nullptr), 0);
}

// Makes `top` the active window, or none when it is null. The old window is told first, then the
// state changes, then the new window is told. Each handler may activate or destroy windows, so the
// code works from handles and stops when the state is no longer its own. `fromHost` is true when
// the display reported the change, which then is not sent back to it.
void activateWindow(Window* top, WORD how, bool fromHost)
{
    State& windowing = state();
    HWND newHandle = top != nullptr ? top->handle : nullptr;
    HWND oldHandle = windowing.active;
    if (newHandle == oldHandle)
        return;
    if (Window* old = lookupWindow(oldHandle)) {
        sendMessage(oldHandle, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(newHandle));
        if ((old = lookupWindow(oldHandle)) != nullptr)
            sendMessage(oldHandle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->style & WS_MINIMIZE) ? 1 : 0),
                        reinterpret_cast<LPARAM>(newHandle));
        if (windowing.active != oldHandle)
            return; // the handler activated some other window
    }
    // True only when going from no active window to some window or the reverse, that is, when the
    // whole program gains or loses activation. Switching between two of its own windows sends no
    // WM_ACTIVATEAPP.
    if ((oldHandle == nullptr) != (newHandle == nullptr)) {
        // The handles are copied first, as a handler may destroy windows or reorder the list while
        // it would be walked.
        std::vector<HWND> tops;
        for (Window* w = windowing.desktop->firstChild; w != nullptr; w = w->next)
            tops.push_back(w->handle);
        for (HWND each : tops)
            if (lookupWindow(each) != nullptr)
                sendMessage(each, WM_ACTIVATEAPP, newHandle != nullptr ? TRUE : FALSE, 0);
    }
    top = lookupWindow(newHandle);
    // Stored before the new window is told, so GetActiveWindow inside its handlers already returns
    // it. If the window was destroyed meanwhile, nothing is active and the focus is dropped as
    // well.
    windowing.active = top != nullptr ? newHandle : nullptr;
    if (top == nullptr) {
        setFocusTo(nullptr);
        return;
    }
    if (top->parent == windowing.desktop && top->previous != topOfBand(top))
        placeBelow(top, topOfBand(top)); // raised to the top of its band
    if (!fromHost)
        if (Host* host = currentHost())
            host->activateWindow(newHandle);
    sendMessage(newHandle, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(oldHandle));
    if ((top = lookupWindow(newHandle)) == nullptr)
        return;
    sendMessage(newHandle, WM_ACTIVATE, MAKEWPARAM(how, (top->style & WS_MINIMIZE) ? 1 : 0),
                reinterpret_cast<LPARAM>(lookupWindow(oldHandle) != nullptr ? oldHandle : nullptr));
    // If the focus is still outside the new window after its WM_ACTIVATE handler had the chance to
    // move it, it is cleared, so keys do not go on to an inactive window. The check on the active
    // window skips this when a handler has activated another one.
    Window* focusWindow = lookupWindow(windowing.focus);
    if (windowing.active == newHandle && focusWindow != nullptr && lookupWindow(newHandle) != nullptr &&
        !isDescendant(lookupWindow(newHandle), focusWindow))
        setFocusTo(nullptr);
}

// Clears the capture here and at the host but sends no WM_CAPTURECHANGED; ReleaseCapture adds
// that.
void releaseCaptureInternal()
{
    State& windowing = state();
    windowing.capture = nullptr;
    if (Host* host = currentHost())
        host->setCapture(nullptr);
}

void onWindowHiding(Window* window)
{
    State& windowing = state();
    if (windowing.active == window->handle)
        activateNextAfter(window);
}

// Takes focus, capture and activation away, in that order, from a window about to go. Focus and
// capture are released for its descendants too. It runs while the handle can still be looked up,
// and looks it up again after each step, because a handler may finish the destruction early.
void onWindowDestroying(Window* window)
{
    State& windowing = state();
    HWND handle = window->handle;
    if (Window* focus = lookupWindow(windowing.focus); focus != nullptr && isDescendant(window, focus))
        setFocusTo(nullptr);
    if ((window = lookupWindow(handle)) == nullptr)
        return;
    if (Window* capture = lookupWindow(windowing.capture); capture != nullptr && isDescendant(window, capture))
        ReleaseCapture();
    if ((window = lookupWindow(handle)) == nullptr)
        return;
    if (windowing.active == handle)
        activateNextAfter(window);
}

// Maps a cursor handle back to a standard id, which is what the host is given. It compares against
// the handles LoadCursorW returns, so it relies on getting the same handle for an id each time. A
// cursor that is not standard is shown as the arrow; null stays null.
LPCWSTR standardCursorOf(HCURSOR cursor)
{
    static LPCWSTR const standard[] = {IDC_ARROW,  IDC_IBEAM,    IDC_WAIT,   IDC_CROSS,  IDC_UPARROW,
                                       IDC_SIZE,   IDC_ICON,     IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,
                                       IDC_SIZENS, IDC_SIZEALL,  IDC_NO,     IDC_HAND,   IDC_APPSTARTING,
                                       IDC_HELP};
    if (cursor == nullptr)
        return nullptr;
    for (LPCWSTR id : standard)
        if (LoadCursorW(nullptr, id) == cursor)
            return id;
    return IDC_ARROW;
}

} // namespace platform::core

// ---------------------------------------------------------------------------
// The host's inward events
// ---------------------------------------------------------------------------
namespace platform::HostEvents {

using namespace platform;
using namespace platform::core;

// The top-level window an event arrived on is not kept: a mouse event is routed by its
// point and the capture, a key by the focus, when it is retrieved.
void mouseMove(HWND /*topLevel*/, POINT screen, unsigned modifiers)
{
    // The shared state has no lock, so an event reported from another thread is dropped.
    if (!onUiThread())
        return;
    // Limited before it is stored, since routing later packs each coordinate into a 16-bit word.
    screen = POINT{clampCoordinate(screen.x), clampCoordinate(screen.y)};
    State& windowing = state();
    // The position follows the host at once, so GetCursorPos can be ahead of the mouse message
    // being handled.
    windowing.cursorPosition = screen;
    InputEvent event;
    event.kind = InputEvent::Kind::mouseMove;
    event.screen = screen;
    event.modifiers = modifiers;
    event.mouseKeys = mouseKeysFrom(windowing.asyncKeyState, modifiers);
    enqueue(event);
}

void mouseButton(HWND /*topLevel*/, POINT screen, MouseButton button, bool down, unsigned modifiers)
{
    if (!onUiThread())
        return;
    screen = POINT{clampCoordinate(screen.x), clampCoordinate(screen.y)};
    State& windowing = state();
    windowing.cursorPosition = screen;
    // Must come before the flags are collected: a press then includes its own button in mouseKeys
    // and a release no longer does.
    setKeyDown(windowing.asyncKeyState, buttonKey(button), down, false);
    InputEvent event;
    event.kind = InputEvent::Kind::mouseButton;
    event.screen = screen;
    event.button = button;
    event.down = down;
    event.modifiers = modifiers;
    event.mouseKeys = mouseKeysFrom(windowing.asyncKeyState, modifiers);
    enqueue(event);
}

void mouseWheel(HWND /*topLevel*/, POINT screen, int delta, unsigned modifiers)
{
    if (!onUiThread())
        return;
    screen = POINT{clampCoordinate(screen.x), clampCoordinate(screen.y)};
    State& windowing = state();
    windowing.cursorPosition = screen;
    InputEvent event;
    event.kind = InputEvent::Kind::mouseWheel;
    event.screen = screen;
    event.wheelDelta = delta;
    event.modifiers = modifiers;
    event.mouseKeys = mouseKeysFrom(windowing.asyncKeyState, modifiers);
    enqueue(event);
}

// Acts at once instead of going through the input queue, and only if the tracked window belongs to
// the top-level window the pointer left.
void mouseLeave(HWND topLevel)
{
    if (!onUiThread())
        return;
    State& windowing = state();
    Window* top = lookupWindow(topLevel);
    Window* tracked = lookupWindow(windowing.mouseTracking.window);
    if (top != nullptr && tracked != nullptr && isDescendant(top, tracked))
        postMouseLeave();
}

void key(HWND /*topLevel*/, UINT virtualKey, bool down, bool repeat, char16_t character, unsigned modifiers)
{
    if (!onUiThread())
        return;
    State& windowing = state();
    // The same two steps in the same order as in applyRetrievedInput, here on the table that
    // follows the host directly.
    setModifierState(windowing.asyncKeyState, modifiers, virtualKey);
    setKeyDown(windowing.asyncKeyState, virtualKey, down, repeat);
    InputEvent event;
    event.kind = InputEvent::Kind::key;
    event.virtualKey = virtualKey;
    event.down = down;
    event.repeat = repeat;
    event.character = character;
    event.modifiers = modifiers;
    enqueue(event);
}

void resized(HWND topLevel, const RECT& screenRect, int sizeKind)
{
    if (!onUiThread())
        return;
    ApiScope scope;
    Window* window = lookupWindow(topLevel);
    if (window == nullptr || !isTopLevel(window))
        return;
    const Placement target = sizeKind == static_cast<int>(SIZE_MINIMIZED)   ? Placement::minimized
                             : sizeKind == static_cast<int>(SIZE_MAXIMIZED) ? Placement::maximized
                                                                            : Placement::normal;
    placeWindow(window, target, true, &screenRect);
}

void moved(HWND topLevel, POINT screenTopLeft)
{
    if (!onUiThread())
        return;
    ApiScope scope;
    Window* window = lookupWindow(topLevel);
    if (window == nullptr || !isTopLevel(window))
        return;
    // The two zeros for the size are ignored because of SWP_NOSIZE; stacking order and activation
    // also stay as they are.
    setWindowPosition(window, nullptr, screenTopLeft.x, screenTopLeft.y, 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, true);
}

// A disabled window takes no input from the display: its close box does nothing.
void closeRequested(HWND topLevel)
{
    if (!onUiThread())
        return;
    Window* window = lookupWindow(topLevel);
    if (window == nullptr || (window->style & WS_DISABLED))
        return;
    // Posted as the system menu's Close command, so the program meets it in its message loop and
    // can refuse or ask first.
    PostMessageW(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void activated(HWND topLevel, bool active)
{
    if (!onUiThread())
        return;
    ApiScope scope;
    State& windowing = state();
    Window* window = lookupWindow(topLevel);
    if (window == nullptr)
        return;
    if (active && (window->style & WS_DISABLED)) {
        // The display activated an owner a modal window disabled: the modal window takes the
        // activation (and the display is told to raise it), so it keeps focus, Enter and Esc.
        if (Window* popup = enabledPopupOf(window))
            activateWindow(popup, WA_ACTIVE, false);
        // With no enabled popup to take over, the activation is ignored and the active window
        // stays as it was.
        return;
    }
    if (active)
        activateWindow(window, WA_ACTIVE, true);
    else if (windowing.active == topLevel)
        activateWindow(nullptr, WA_INACTIVE, true);
}

void exposed(HWND topLevel, const RECT& dirty)
{
    if (!onUiThread())
        return;
    Window* window = lookupWindow(topLevel);
    if (window != nullptr && window->surface != nullptr)
        markPresent(window, dirty);
}

void scaleChanged(HWND topLevel, int)
{
    if (!onUiThread())
        return;
    ApiScope scope;
    Window* window = lookupWindow(topLevel);
    if (window == nullptr || window->surface == nullptr)
        return;
    // The surface is made anew before the subtree is invalidated, so the repainting that follows
    // draws on the new one.
    createSurface(window);
    invalidateSubtree(window);
}

} // namespace platform::HostEvents

using namespace platform;
using namespace platform::core;

// Moves the table's down bit to the sign bit, so a held key reads as negative, and keeps the
// toggle in bit 0: 0x81 gives 0x8001. Codes outside 0 to 255 read as up.
SHORT GetKeyState(int virtualKey)
{
    if (!onUiThread() || virtualKey < 0 || virtualKey > 0xFF)
        return 0;
    BYTE value = state().keyState[virtualKey];
    return static_cast<SHORT>(((value & 0x80) ? 0x8000 : 0) | (value & 0x01));
}

// Reads the table updated when events arrive, before they are retrieved. Only the down state is
// reported; the low bit is always zero.
SHORT GetAsyncKeyState(int virtualKey)
{
    if (!onUiThread() || virtualKey < 0 || virtualKey > 0xFF)
        return 0;
    return static_cast<SHORT>((state().asyncKeyState[virtualKey] & 0x80) ? 0x8000 : 0);
}

// Copies the state as of the last retrieved input. The caller's buffer must hold 256 bytes.
BOOL GetKeyboardState(BYTE* keys)
{
    if (!onUiThread() || keys == nullptr)
        return FALSE;
    for (int i = 0; i < 256; ++i)
        keys[i] = state().keyState[i];
    return TRUE;
}

// Returns the window that had the focus before the call. Null can mean failure as well as no
// earlier focus.
HWND SetFocus(HWND handle)
{
    if (!onUiThread())
        return nullptr;
    ApiScope scope;
    State& windowing = state();
    HWND old = windowing.focus;
    if (handle == nullptr) {
        setFocusTo(nullptr);
        return old;
    }
    Window* window = findWindow(handle);
    if (window == nullptr || window == windowing.desktop)
        return nullptr;
    if (!isEnabledChain(window) && (window->style & WS_DISABLED)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    Window* top = topLevelOf(window);
    // The top-level window is activated before the focus is set. In the other order the activation
    // handlers could move the focus again, and the requested window would not end up with it.
    if (top != nullptr && windowing.active != top->handle && hostKindOf(top) == HostWindowKind::topLevel) {
        activateWindow(top, WA_ACTIVE, false);
        if (lookupWindow(handle) == nullptr)
            return nullptr;
        // The earlier focus window may have been destroyed during activation, and a dead handle is
        // not handed back.
        old = lookupWindow(old) != nullptr ? old : nullptr;
    }
    setFocusTo(handle);
    return old;
}

HWND GetFocus() { return onUiThread() ? state().focus : nullptr; }

// A child handle stands for its top-level window. Null deactivates, which also clears the focus.
HWND SetActiveWindow(HWND handle)
{
    if (!onUiThread())
        return nullptr;
    ApiScope scope;
    State& windowing = state();
    HWND old = windowing.active;
    if (handle == nullptr) {
        activateWindow(nullptr, WA_INACTIVE, false);
        return old;
    }
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    Window* top = topLevelOf(window);
    if (top == nullptr)
        return nullptr;
    activateWindow(top, WA_ACTIVE, false);
    return old;
}

HWND GetActiveWindow() { return onUiThread() ? state().active : nullptr; }

BOOL SetForegroundWindow(HWND handle)
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return FALSE;
    Window* top = topLevelOf(window);
    if (top == nullptr)
        return FALSE;
    activateWindow(top, WA_ACTIVE, false);
    return TRUE;
}

// Foreground and active window are one and the same here, so this gives null while no window of
// this program is active.
HWND GetForegroundWindow() { return onUiThread() ? state().active : nullptr; }

HWND SetCapture(HWND handle)
{
    if (!onUiThread())
        return nullptr;
    ApiScope scope;
    State& windowing = state();
    Window* window = findWindow(handle);
    if (window == nullptr)
        return nullptr;
    HWND old = windowing.capture;
    // Changed before the old window hears of it, so GetCapture inside its WM_CAPTURECHANGED
    // handler returns the new owner. Taking the capture again for the same window sends nothing.
    windowing.capture = handle;
    if (Host* host = currentHost())
        host->setCapture(handle);
    if (old != nullptr && old != handle && lookupWindow(old) != nullptr)
        sendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    return old;
}

BOOL ReleaseCapture()
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    State& windowing = state();
    HWND old = windowing.capture;
    if (old == nullptr)
        return TRUE;
    // Cleared before the message goes out, so a handler that calls ReleaseCapture again finds no
    // capture and returns at once.
    releaseCaptureInternal();
    if (lookupWindow(old) != nullptr)
        sendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return onUiThread() ? state().capture : nullptr; }

HCURSOR SetCursor(HCURSOR cursor)
{
    if (!onUiThread())
        return nullptr;
    State& windowing = state();
    HCURSOR old = windowing.cursor;
    // The host is called only when the cursor really changes, which spares it a call for each
    // WM_SETCURSOR during mouse movement.
    if (cursor != old) {
        windowing.cursor = cursor;
        if (Host* host = currentHost())
            host->setCursor(standardCursorOf(cursor));
    }
    return old;
}

HCURSOR GetCursor() { return onUiThread() ? state().cursor : nullptr; }

int ShowCursor(BOOL show)
{
    if (!onUiThread())
        return 0;
    int& count = state().cursorShowCount;
    count += show ? 1 : -1;
    return count;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!onUiThread() || point == nullptr)
        return FALSE;
    *point = state().cursorPosition;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    if (!onUiThread())
        return FALSE;
    state().cursorPosition = POINT{x, y};
    return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

// There is a single tracking request for the whole program, so a new one replaces the last, even
// one made for another window.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!onUiThread())
        return FALSE;
    if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    State& windowing = state();
    // Answered before the window is checked, because in a query hwndTrack is filled in for the
    // caller rather than read.
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags = windowing.mouseTracking.flags;
        track->hwndTrack = windowing.mouseTracking.window;
        track->dwHoverTime = HOVER_DEFAULT;
        return TRUE;
    }
    Window* window = findWindow(track->hwndTrack);
    if (window == nullptr)
        return FALSE;
    if (track->dwFlags & TME_CANCEL) {
        // Cancelling for a window that is not the tracked one leaves the request in place and
        // still succeeds.
        if (windowing.mouseTracking.window == track->hwndTrack)
            windowing.mouseTracking = {};
        return TRUE;
    }
    if (!(track->dwFlags & TME_LEAVE))
        return TRUE; // hover tracking is not offered: no WM_MOUSEHOVER is generated
    // Stored before the check below, because postMouseLeave works from the stored request.
    windowing.mouseTracking = MouseTracking{track->hwndTrack, track->dwFlags & (TME_LEAVE | TME_NONCLIENT)};
    // Already outside: the leave comes at once.
    LRESULT hit = HTNOWHERE;
    Window* under = hitTestScreen(windowing.cursorPosition, &hit);
    const bool nonClient = (track->dwFlags & TME_NONCLIENT) != 0;
    // The last test catches the wrong part of the right window: client tracking with the pointer
    // on the frame, or non-client tracking with it in the client area.
    if (under == nullptr || under->handle != track->hwndTrack || (hit == HTCLIENT) == nonClient)
        postMouseLeave();
    return TRUE;
}

// Decides from the queue alone, without waiting or removing anything, so it returns FALSE when
// neither a far enough move nor a release is queued yet. It sees every step of the drag, because
// enqueue does not merge moves while a button is held.
BOOL DragDetect(HWND handle, POINT screen)
{
    if (!onUiThread() || findWindow(handle) == nullptr)
        return FALSE;
    // Looks at the input already queued: a move beyond the drag rectangle before the release.
    const int halfWidth = GetSystemMetrics(SM_CXDRAG);
    const int halfHeight = GetSystemMetrics(SM_CYDRAG);
    for (const InputEntry& entry : state().input) {
        const InputEvent& event = entry.event;
        if (event.kind == InputEvent::Kind::mouseButton && !event.down)
            return FALSE;
        // The distance must exceed the metric on at least one axis. With a metric of 4 and a start
        // at x = 100, a move to 104 is not yet a drag and one to 105 is.
        if (event.kind == InputEvent::Kind::mouseMove &&
            (std::abs(event.screen.x - screen.x) > halfWidth || std::abs(event.screen.y - screen.y) > halfHeight))
            return TRUE;
    }
    return FALSE;
}

// Uses the same search as mouse routing, so it sends WM_NCHITTEST and passes over windows that
// answer HTTRANSPARENT. A disabled window is returned like any other.
HWND WindowFromPoint(POINT screen)
{
    if (!onUiThread())
        return nullptr;
    ApiScope scope;
    LRESULT hit = HTNOWHERE;
    Window* window = hitTestScreen(screen, &hit);
    return window != nullptr ? window->handle : nullptr;
}

// Looks only at direct children and sends no messages. The point is in the parent's client
// coordinates, the same space as the children's rectangles, so no conversion is needed. The first
// match in list order wins.
HWND ChildWindowFromPointEx(HWND parentHandle, POINT client, UINT flags)
{
    if (!onUiThread())
        return nullptr;
    Window* parent = findWindow(parentHandle);
    if (parent == nullptr)
        return nullptr;
    // Outside the client area the answer is null; inside it but over no accepted child, it is the
    // parent itself.
    if (!containsPoint(RECT{0, 0, clientWidth(parent), clientHeight(parent)}, client))
        return nullptr;
    for (Window* child = parent->firstChild; child != nullptr; child = child->next) {
        if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (child->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (containsPoint(child->windowRect, client))
            return child->handle;
    }
    return parentHandle;
}

// CWP_ALL sets no skip flag, so hidden, disabled and transparent children are found too.
HWND ChildWindowFromPoint(HWND parent, POINT client) { return ChildWindowFromPointEx(parent, client, CWP_ALL); }
