// Events from the messages procedures handled (events.h).
#include "accessibility/events.h"

#include "accessibility/describer.h"
#include "core/procedure_watch.h"

#include "commctrl.h"
#include "windows.h"

namespace platform::accessibility {

namespace {

// What observe needs to reach the listener; the core hands it back as an untyped context pointer.
struct Listener {
    EventSink sink;
    void* context;
};

// Runs for each message the core reports and passes on those that eventOf recognises. The event
// lives on this call's stack, so a sink that wants it later has to copy it.
void observe(void* context, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT)
{
    Event event;
    if (eventOf(window, message, wParam, lParam, event)) {
        const auto* listener = static_cast<const Listener*>(context);
        listener->sink(listener->context, event);
    }
}

// A row's state change: a selection event when rows were selected or deselected, a
// focus event when only the focus moved among the rows of the focused list.
bool rowChangeEvent(const NMLISTVIEW& change, Event& out)
{
    if (!(change.uChanged & LVIF_STATE))
        return false;
    // XOR leaves the bits that differ: from LVIS_FOCUSED (1) to LVIS_FOCUSED | LVIS_SELECTED (3)
    // gives 2, a selection change. Selection is tested first, so a change that moves both
    // selection and focus yields one selection event.
    UINT changed = change.uOldState ^ change.uNewState;
    if (changed & LVIS_SELECTED) {
        out.kind = EventKind::selection;
        return true;
    }
    // A list can move its focused row while another window has the keyboard focus; that is not a
    // focus event.
    if ((changed & LVIS_FOCUSED) && GetFocus() == change.hdr.hwndFrom) {
        out.kind = EventKind::focus;
        return true;
    }
    return false;
}

bool notificationEvent(const NMHDR* header, Event& out)
{
    if (header == nullptr)
        return false;
    // WM_NOTIFY is handled by the control's parent, but the event is about the control that sent
    // it, so the sender replaces the window set by eventOf.
    out.window = header->hwndFrom;
    switch (header->code) {
    case TVN_SELCHANGEDW:
    case TCN_SELCHANGE: out.kind = EventKind::selection; return true;
    case LVN_ITEMCHANGED: return rowChangeEvent(*reinterpret_cast<const NMLISTVIEW*>(header), out);
    // An owner-data list reports a state change for a whole range of rows with this one
    // notification; it counts when the selected bit differs between the old and new state.
    case LVN_ODSTATECHANGED: {
        const auto* range = reinterpret_cast<const NMLVODSTATECHANGE*>(header);
        out.kind = EventKind::selection;
        return ((range->uOldState ^ range->uNewState) & LVIS_SELECTED) != 0;
    }
    case TVN_ITEMEXPANDEDW: out.kind = EventKind::stateChanged; return true;
    case LVN_COLUMNCLICK: out.kind = EventKind::dataChanged; return true;
    default: return false;
    }
}

// The popup menu window that shows `menu`, or null.
HWND popupShowing(HMENU menu)
{
    // Popup menus are top-level windows, so the desktop's children are walked. The running check
    // comes before SendMessageW so that a popup busy in its own procedure is passed over and not
    // re-entered.
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr; window = GetWindow(window, GW_HWNDNEXT))
        if (IsWindowVisible(window) && !core::isProcedureRunning(window) && className(window) == u"#32768" &&
            reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)) == menu)
            return window;
    return nullptr;
}

int positionOf(HMENU menu, UINT item, UINT flags)
{
    // WM_MENUSELECT gives a position for an item that opens a submenu and a command id for the
    // others, so an id has to be looked up. When an id occurs twice, the first position is
    // returned.
    if (flags & MF_POPUP)
        return static_cast<int>(item);
    int count = GetMenuItemCount(menu);
    for (int at = 0; at < count; ++at)
        if (GetMenuItemID(menu, at) == item)
            return at;
    return -1;
}

} // namespace

void listen(EventSink sink, void* context)
{
    // The core keeps a pointer to this object, so it must outlive the call. There is a single one:
    // listening again replaces the earlier sink.
    static Listener listener{};
    if (sink == nullptr) {
        core::setProcedureObserver(nullptr, nullptr);
        return;
    }
    listener = Listener{sink, context};
    core::setProcedureObserver(observe, &listener);
}

bool eventOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Event& out)
{
    // Cleared before the message is looked at, so nothing from an earlier event remains, even when
    // the answer is false.
    out = Event{};
    out.window = window;
    switch (message) {
    case WM_SETFOCUS: out.kind = EventKind::focus; return true;
    case WM_SETTEXT:
    case SB_SETTEXTW:
    case SB_SIMPLE: out.kind = EventKind::nameChanged; return true;
    case WM_CREATE: out.kind = EventKind::created; return true;
    case WM_DESTROY: out.kind = EventKind::destroyed; return true;
    case WM_SHOWWINDOW: out.kind = wParam ? EventKind::shown : EventKind::hidden; return true;
    case TVM_INSERTITEMW:
    case TVM_DELETEITEM:
    case TCM_INSERTITEMW:
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
    case LVM_SETITEMCOUNT:
    case LVM_INSERTCOLUMNW:
    case LVM_DELETECOLUMN: out.kind = EventKind::childrenChanged; return true;
    case TCM_SETCURSEL:
    case TVM_SELECTITEM:
    case LVM_SETITEMSTATE: out.kind = EventKind::selection; return true;
    case LVM_REDRAWITEMS: out.kind = EventKind::dataChanged; return true;
    case TVM_EXPAND:
    case TB_CHECKBUTTON:
    case TB_ENABLEBUTTON:
    case TB_SETSTATE:
    case TB_HIDEBUTTON: out.kind = EventKind::stateChanged; return true;
    case WM_NOTIFY: return notificationEvent(reinterpret_cast<const NMHDR*>(lParam), out);
    case WM_MENUSELECT:
        out.menu = reinterpret_cast<HMENU>(lParam);
        out.menuItem = LOWORD(wParam);
        out.menuFlags = HIWORD(wParam);
        // A null menu together with flags of 0xFFFF is how WM_MENUSELECT says that the menu was
        // closed; either one alone is still a highlight.
        out.kind = out.menu == nullptr && out.menuFlags == 0xFFFF ? EventKind::menuClosed : EventKind::menuHighlight;
        return true;
    default: return false;
    }
}

Node eventNode(const Event& event)
{
    switch (event.kind) {
    // The event does not record an item, so this gives the item focused at the time of asking,
    // which may differ from the one at the time of the event. The same holds for selection.
    case EventKind::focus: return focusedNodeOf(event.window);
    case EventKind::selection: return selectedNodeOf(event.window);
    case EventKind::menuHighlight: {
        HWND popup = popupShowing(event.menu);
        int position = popup != nullptr ? positionOf(event.menu, event.menuItem, event.menuFlags) : -1;
        // Items count from 1 because item 0 is the window: position 2 becomes item 3. An empty
        // node results when no popup shows the menu or the id is not found in it.
        return position >= 0 ? Node{popup, static_cast<std::uint64_t>(position) + 1} : Node{};
    }
    default: return Node{event.window, 0};
    }
}

} // namespace platform::accessibility
