// What changed, as assistive technology wants to hear it: focus, selection, children,
// names, states, windows shown, hidden and destroyed, the menu item highlighted. Events
// come from watching the messages window procedures have handled (the core's procedure
// observer), only while someone listens.
// What must hold: the observer only records (it sends nothing, so it cannot re-enter a
// procedure); the node an event is about is found later, by eventNode, at a point where
// asking is safe.
#pragma once

#include "accessibility/accessible.h"

namespace platform::accessibility {

enum class EventKind {
    focus,          // the window got the focus (the node: its focused item)
    selection,      // a tree's, tab control's or list's selection changed
    childrenChanged, // items added or removed, rows counted anew
    nameChanged,    // window title, status bar text
    stateChanged,   // toolbar buttons checked, enabled, hidden; tree items expanded
    dataChanged,    // a list shows other data in its rows (sorted)
    created,
    shown,
    hidden,
    destroyed,
    menuHighlight,  // a menu item highlighted (menu, item and flags of WM_MENUSELECT)
    menuClosed,
};

struct Event {
    EventKind kind = EventKind::focus;
    HWND window = nullptr;
    HMENU menu = nullptr;
    UINT menuItem = 0;
    UINT menuFlags = 0;
    bool operator==(const Event&) const = default;
};

using EventSink = void (*)(void* context, const Event& event);

// Starts telling `sink` of events (null stops, and removes the core's observer).
void listen(EventSink sink, void* context);

// The event for a message a procedure has handled, if it is one; false otherwise.
bool eventOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Event& out);

// The node the event is about: the focused or selected item, the highlighted menu item
// in the popup that shows it, or the window.
Node eventNode(const Event& event);

} // namespace platform::accessibility
