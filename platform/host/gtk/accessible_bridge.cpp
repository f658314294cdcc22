// The ATK objects of the platform's accessible nodes (accessible_bridge.h).
//
// Sections: node data and the describe cache; the objects' ATK answers (AtkObject,
// AtkComponent, AtkAction, AtkSelection, AtkTable, AtkText); the area's accessible; the bridge (objects by
// node, events, actions); the area widget.
//
// Call flow:
//   AT-SPI call -> GLib main loop -> ATK vfunc (getName, refChild, tableRefAt ...)
//     -> platform::accessibility::describe / childAt / tableCell
//   first refChild of an area -> Bridge::startListening -> accessibility::listen
//   procedure observer -> Bridge::queue -> idle -> Bridge::flush -> ATK signals
//   doAction -> idle -> accessibility::perform -> input queued to the core
//   addSelection -> idle -> accessibility::select -> input queued to the core
#include "host/gtk/accessible_bridge.h"

#include "accessibility/accessible.h"
#include "accessibility/events.h"
#include "host/gtk/callback_barrier.h"
#include "host/gtk/text_conversion.h"
#include "windows.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::gtk {

namespace {

namespace a11y = platform::accessibility;

// --- node data and the describe cache ---

struct NodeData {
    // Default until objectFor or initializeArea fills it in; every later question about the object
    // goes to this node.
    a11y::Node node;
    a11y::Description last; // the last answer, kept while the node cannot be asked
    bool described = false; // `last` holds an answer
    // Set when describe fails or when dropObjects retires the object. Nothing sets it back, so a
    // retired object stays defunct even if a new item later takes the same window and item number.
    bool gone = false;
    // These own the characters behind the pointers that getName, getDescription, actionKeybinding
    // and textOf hand out. A pointer holds until the same question is asked of the object again or
    // the object is finalized.
    std::string name, description, keybinding, text;
};

// Asks the platform for the node's present description. On failure `last` keeps the previous
// answer, so callers that ignore the result still have something to return.
bool refresh(NodeData& data)
{
    // Filled apart from `last`, so a describe that fails part way cannot spoil the kept answer.
    a11y::Description fresh;
    if (!a11y::describe(data.node, fresh)) {
        data.gone = true;
        return false;
    }
    data.last = std::move(fresh);
    data.described = true;
    return true;
}

// The switch has no default, so a compiler that checks enum switches can point out a role added
// without a case here.
AtkRole atkRole(a11y::Role role)
{
    using a11y::Role;
    switch (role) {
    case Role::frame: return ATK_ROLE_FRAME;
    case Role::dialog: return ATK_ROLE_DIALOG;
    case Role::window: return ATK_ROLE_WINDOW;
    case Role::panel: return ATK_ROLE_PANEL;
    case Role::menuBar: return ATK_ROLE_MENU_BAR;
    case Role::menu: return ATK_ROLE_MENU;
    case Role::menuItem: return ATK_ROLE_MENU_ITEM;
    case Role::separator: return ATK_ROLE_SEPARATOR;
    case Role::toolBar: return ATK_ROLE_TOOL_BAR;
    case Role::toolBarGroup: return ATK_ROLE_GROUPING;
    case Role::pushButton: return ATK_ROLE_PUSH_BUTTON;
    case Role::toggleButton: return ATK_ROLE_TOGGLE_BUTTON;
    case Role::checkBox: return ATK_ROLE_CHECK_BOX;
    // ATK has no separate group box role here, so it shares the panel's.
    case Role::groupBox: return ATK_ROLE_PANEL;
    case Role::label: return ATK_ROLE_LABEL;
    case Role::statusBar: return ATK_ROLE_STATUSBAR;
    case Role::tree: return ATK_ROLE_TREE;
    case Role::treeItem: return ATK_ROLE_TREE_ITEM;
    case Role::pageTabList: return ATK_ROLE_PAGE_TAB_LIST;
    case Role::pageTab: return ATK_ROLE_PAGE_TAB;
    case Role::table: return ATK_ROLE_TABLE;
    case Role::columnHeader: return ATK_ROLE_COLUMN_HEADER;
    case Role::tableCell: return ATK_ROLE_TABLE_CELL;
    case Role::toolTip: return ATK_ROLE_TOOL_TIP;
    }
    // Reached only by a value that matches none of the cases above.
    return ATK_ROLE_UNKNOWN;
}

// The platform's state bits and the ATK states they stand for.
constexpr std::pair<unsigned, AtkStateType> stateMap[] = {
        {a11y::stateFocused, ATK_STATE_FOCUSED},     {a11y::stateFocusable, ATK_STATE_FOCUSABLE},
        {a11y::stateSelected, ATK_STATE_SELECTED},   {a11y::stateSelectable, ATK_STATE_SELECTABLE},
        {a11y::stateChecked, ATK_STATE_CHECKED},     {a11y::stateExpanded, ATK_STATE_EXPANDED},
        {a11y::stateExpandable, ATK_STATE_EXPANDABLE}, {a11y::stateEnabled, ATK_STATE_ENABLED},
        {a11y::stateEnabled, ATK_STATE_SENSITIVE},   {a11y::stateVisible, ATK_STATE_VISIBLE},
        {a11y::stateShowing, ATK_STATE_SHOWING},     {a11y::stateDefault, ATK_STATE_DEFAULT},
        {a11y::statePressed, ATK_STATE_PRESSED},     {a11y::stateCheckable, ATK_STATE_CHECKABLE},
};

// Only adds: states already in the set stay, which refAreaStateSet relies on to keep GTK's own.
// Enabled is listed twice in the map, so that one bit gives both ENABLED and SENSITIVE.
void addStates(AtkStateSet* set, unsigned states)
{
    for (const auto& [bit, state] : stateMap)
        if (states & bit)
            atk_state_set_add_state(set, state);
}

// "Ctrl+O" as ATK writes a key binding ("<Control>o").
std::string atkShortcut(const std::u16string& shortcut)
{
    std::string text = utf8FromUtf16(shortcut), out;
    const std::pair<const char*, const char*> modifiers[] = {{"Ctrl+", "<Control>"}, {"Shift+", "<Shift>"}, {"Alt+", "<Alt>"}};
    // Strips modifier prefixes until a whole pass finds none, so their order does not matter.
    // "Shift+Ctrl+S" loses "Shift+" in the first pass and "Ctrl+" in the second, giving
    // "<Shift><Control>" with "S" left over.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [written, atk] : modifiers)
            if (text.rfind(written, 0) == 0) {
                out += atk;
                text.erase(0, std::char_traits<char>::length(written));
                found = true;
            }
    }
    // Lowers only what is left after the modifiers, which keep their capitals in `out`. The ASCII
    // version leaves the bytes of multi-byte UTF-8 characters as they are.
    for (char& letter : text)
        letter = static_cast<char>(g_ascii_tolower(letter));
    return out + text;
}

} // namespace

// --- the GObject types (C linkage names, as GObject's macros make them) ---

struct QuorbelixAccessible {
    // Must stay the first member: GObject casts the same pointer between this struct and
    // AtkObject.
    AtkObject parent;
    // Owned: allocated in quorbelix_accessible_init, deleted in finalizeNode.
    NodeData* data;
};
struct QuorbelixAccessibleClass {
    AtkObjectClass parentClass;
};
// Adds no data of its own; the type exists so that AtkSelection is present only on objects whose
// window has a selection. Clients find out what an object can do from its interfaces.
struct QuorbelixSelectionAccessible {
    QuorbelixAccessible parent;
};
struct QuorbelixSelectionAccessibleClass {
    QuorbelixAccessibleClass parentClass;
};
struct QuorbelixTextAccessible {
    QuorbelixAccessible parent;
};
struct QuorbelixTextAccessibleClass {
    QuorbelixAccessibleClass parentClass;
};
// Derives from the selection type, so a table answers AtkSelection as well as AtkTable.
struct QuorbelixTableAccessible {
    QuorbelixSelectionAccessible parent;
};
struct QuorbelixTableAccessibleClass {
    QuorbelixSelectionAccessibleClass parentClass;
};
// Derives from GTK's widget accessible and not from QuorbelixAccessible, so it carries its own
// NodeData pointer at another offset; dataOf tells the two layouts apart.
struct QuorbelixAreaAccessible {
    GtkWidgetAccessible parent;
    NodeData* data;
};
struct QuorbelixAreaAccessibleClass {
    GtkWidgetAccessibleClass parentClass;
};
// A plain drawing area whose one difference is the accessible type set in its class init.
struct QuorbelixArea {
    GtkDrawingArea parent;
};
struct QuorbelixAreaClass {
    GtkDrawingAreaClass parentClass;
};

namespace {

// Declared ahead because the type macros below name these functions, while their bodies need the
// Bridge and the answer functions that come later.
void componentInit(AtkComponentIface* iface);
void actionInit(AtkActionIface* iface);
void selectionInit(AtkSelectionIface* iface);
void tableInit(AtkTableIface* iface);
void textInit(AtkTextIface* iface);

} // namespace

// Each macro defines the type's get_type function and the parent_class pointer that the finalizers
// chain up through. The selection, text and table types inherit the component and action
// interfaces from this base.
G_DEFINE_TYPE_WITH_CODE(QuorbelixAccessible, quorbelix_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, componentInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, actionInit))
G_DEFINE_TYPE_WITH_CODE(QuorbelixSelectionAccessible, quorbelix_selection_accessible, quorbelix_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, selectionInit))
G_DEFINE_TYPE_WITH_CODE(QuorbelixTextAccessible, quorbelix_text_accessible, quorbelix_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, textInit))
G_DEFINE_TYPE_WITH_CODE(QuorbelixTableAccessible, quorbelix_table_accessible, quorbelix_selection_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE, tableInit))
G_DEFINE_TYPE(QuorbelixAreaAccessible, quorbelix_area_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)
G_DEFINE_TYPE(QuorbelixArea, quorbelix_area, GTK_TYPE_DRAWING_AREA)

namespace {

// Takes an untyped pointer because callers hold the same object as AtkObject, AtkAction, AtkTable
// and so on. The runtime type check picks the struct to read `data` from.
NodeData* dataOf(gpointer object)
{
    if (G_TYPE_CHECK_INSTANCE_TYPE(object, quorbelix_accessible_get_type()))
        return reinterpret_cast<QuorbelixAccessible*>(object)->data;
    if (G_TYPE_CHECK_INSTANCE_TYPE(object, quorbelix_area_accessible_get_type()))
        return reinterpret_cast<QuorbelixAreaAccessible*>(object)->data;
    // An object of neither type has no node data; callers that use the result unchecked must pass
    // one of the two types.
    return nullptr;
}

// --- the bridge: objects by node, events, actions ---

class Bridge {
public:
    static Bridge& instance()
    {
        static Bridge* bridge = new Bridge; // lives as long as the program's GTK objects
        return *bridge;
    }

    // The object of a node (not a new reference); null when its parent has none.
    AtkObject* objectFor(const a11y::Node& node)
    {
        // Also ends the recursion below: a parent chain that runs out of windows without meeting
        // an area or a known object yields null at every level.
        if (node.window == nullptr)
            return nullptr;
        // A top-level window is represented by its widget's own accessible. Its items fail the
        // isWindow test and go on to get objects of their own.
        if (auto area = areas.find(node.window); area != areas.end() && node.isWindow())
            return area->second;
        auto key = std::make_pair(node.window, node.item);
        if (auto found = objects.find(key); found != objects.end())
            return found->second;
        // Parents are made before children. For an item in a child window, the call recurses to
        // the child window and from there to the area, then creates the objects on the way back.
        a11y::Node parentNode = a11y::parentOf(node);
        AtkObject* parent = objectFor(parentNode);
        if (parent == nullptr)
            return nullptr;
        a11y::TableShape shape;
        // Only a window node can be a table; the shape itself is not used here, just whether there
        // is one.
        bool table = node.isWindow() && a11y::tableShape(node.window, shape);
        auto* object = ATK_OBJECT(g_object_new(typeFor(node, table), nullptr));
        // The init function has left an empty node, so it must be filled in before the object is
        // given to anyone who may query it.
        reinterpret_cast<QuorbelixAccessible*>(object)->data->node = node;
        atk_object_set_parent(object, parent);
        // The map takes over the reference from g_object_new, and dropObjects releases it. Callers
        // get a borrowed pointer and must add a reference if they pass it on as owned.
        objects.emplace(key, object);
        return object;
    }

    // The interfaces a node's object has: a table's, a selection's for the windows whose
    // children are selectable, a text's for the status bar and the labels.
    static GType typeFor(const a11y::Node& node, bool table)
    {
        // Tested first because the table type already includes selection; the selection test
        // further down would otherwise give such a window an object without AtkTable.
        if (table)
            return quorbelix_table_accessible_get_type();
        if (!node.isWindow())
            return quorbelix_accessible_get_type();
        if (a11y::hasSelection(node.window))
            return quorbelix_selection_accessible_get_type();
        a11y::Description window;
        // A window that cannot be described falls through to the plain type. The choice is fixed
        // for the object's life, since a GObject's type does not follow later role changes.
        if (a11y::describe(node, window) && (window.role == a11y::Role::statusBar || window.role == a11y::Role::label))
            return quorbelix_text_accessible_get_type();
        return quorbelix_accessible_get_type();
    }

    // Stores the pointer without a reference, so finalizeArea must remove the entry before the
    // accessible goes away.
    void addArea(HWND window, AtkObject* area) { areas[window] = area; }
    void removeArea(HWND window)
    {
        // Erased first, so lookups made while dropObjects emits its signals no longer find this
        // area.
        areas.erase(window);
        dropObjects(window, true);
    }

    void startListening()
    {
        // Called on every child count and child query; the flag lets only the first one register.
        // Until a client looks at children, no events reach the bridge.
        if (listening)
            return;
        listening = true;
        a11y::listen(&Bridge::heard, this);
    }

    // One callback serves the whole bridge, so a later call replaces the earlier pair.
    // performPending calls it after input was accepted.
    void setDelivered(void (*delivered)(void*), void* context)
    {
        deliveredCall = delivered;
        deliveredContext = context;
    }

    // Runs from the main loop's idle step, so the ATK call that asked for it returns first. The
    // node and action are copied into a PendingAct, which performPending deletes.
    void actLater(const a11y::Node& node, a11y::Action action)
    {
        g_idle_add(guarded<"accessible action", &Bridge::performPending>, new PendingAct{node, action, false});
    }
    void selectLater(const a11y::Node& node)
    {
        // The empty action is a filler; with `select` true performPending does not read it.
        g_idle_add(guarded<"accessible selection", &Bridge::performPending>, new PendingAct{node, {}, true});
    }

private:
    struct PendingAct {
        a11y::Node node;
        a11y::Action action;
        bool select; // selects the node instead of performing `action`
    };

    // Plain function for accessibility::listen; the context is the Bridge that startListening
    // passed.
    static void heard(void* context, const a11y::Event& event) { static_cast<Bridge*>(context)->queue(event); }

    void queue(const a11y::Event& event)
    {
        // Drops an event only when it equals the one queued just before it. A, A, B becomes A, B,
        // while A, B, A stays three events, so the order of changes is kept.
        if (!pending.empty() && pending.back() == event)
            return;
        pending.push_back(event);
        // A nonzero id means a flush is already due, so a burst of events shares one idle call.
        if (flushSource == 0)
            flushSource = g_idle_add(guarded<"accessible events", &Bridge::flushPending>, this);
    }

    static gboolean flushPending(gpointer context)
    {
        auto* bridge = static_cast<Bridge*>(context);
        // Cleared before any event is told, so an event that arrives during the telling schedules
        // a new flush.
        bridge->flushSource = 0;
        std::vector<a11y::Event> events;
        // Works on a swapped-out list: telling may queue more events, and pushing onto the vector
        // being walked could invalidate the loop.
        events.swap(bridge->pending);
        for (const a11y::Event& event : events)
            bridge->tell(event);
        return G_SOURCE_REMOVE;
    }

    static gboolean performPending(gpointer context)
    {
        auto* pending = static_cast<PendingAct*>(context);
        // Both calls report whether they went through, and the delivered callback runs only on
        // success.
        bool done = pending->select ? a11y::select(pending->node) : a11y::perform(pending->node, pending->action);
        // Freed before the callback, which needs nothing from it.
        delete pending;
        Bridge& bridge = instance();
        if (done && bridge.deliveredCall != nullptr)
            bridge.deliveredCall(bridge.deliveredContext);
        return G_SOURCE_REMOVE;
    }

    // Looks up without creating, unlike objectFor. An event about a window no client has asked for
    // finds null and is mostly dropped without building objects.
    AtkObject* existing(HWND window, std::uint64_t item = 0)
    {
        if (item == 0)
            if (auto area = areas.find(window); area != areas.end())
                return area->second;
        auto found = objects.find(std::make_pair(window, item));
        return found != objects.end() ? found->second : nullptr;
    }

    // Only objects with AtkSelection have the signal.
    static void selectionChanged(AtkObject* object)
    {
        // Accepts null, so callers can pass the result of existing or objectFor directly.
        if (object != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(object, ATK_TYPE_SELECTION))
            g_signal_emit_by_name(object, "selection-changed");
    }

    // A text object's whole text replaced: the old text's removal, the new one's insertion.
    static void textChanged(AtkObject* object)
    {
        if (!G_TYPE_CHECK_INSTANCE_TYPE(object, ATK_TYPE_TEXT))
            return;
        NodeData* data = dataOf(object);
        // Copied before refresh overwrites it. If the object was never read, the old text counts
        // as empty and only an insertion is told.
        std::string before = data->described ? utf8FromUtf16(data->last.name) : std::string();
        if (!refresh(*data))
            return;
        std::string after = utf8FromUtf16(data->last.name);
        if (before == after)
            return;
        // Position and length count characters, not bytes. "Ready" replaced by "Done" emits a
        // delete of 5 at 0, then an insert of 4 at 0.
        if (!before.empty())
            g_signal_emit_by_name(object, "text-changed::delete", 0, static_cast<gint>(g_utf8_strlen(before.c_str(), -1)));
        if (!after.empty())
            g_signal_emit_by_name(object, "text-changed::insert", 0, static_cast<gint>(g_utf8_strlen(after.c_str(), -1)));
    }

    void moveFocus(const a11y::Node& node)
    {
        // Creates the object if needed, since a client has to be given something that holds the
        // focus. With no object, the recorded focus stays as it was.
        AtkObject* object = objectFor(node);
        if (object == nullptr)
            return;
        // The old holder is told only if its object still exists; refocusing the same node skips
        // the loss.
        if (focused.window != nullptr && !(focused == node))
            if (AtkObject* before = existing(focused.window, focused.item))
                atk_object_notify_state_change(before, ATK_STATE_FOCUSED, FALSE);
        focused = node;
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
        // ATK has deprecated the focus tracker call, so the macros silence the warning around it.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        atk_focus_tracker_notify(object);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }

    // Tells of every state that changed on the window's objects since they were last
    // read (a toolbar button checked, a tree item expanded or selected).
    void statesChanged(HWND window)
    {
        for (const auto& [key, object] : objects)
            if (key.first == window)
                tellStateChanges(object);
        // For a window without an area this finds the same object the loop just handled. Its cache
        // is fresh by then, so an unchanged state is not told twice.
        if (AtkObject* area = existing(window))
            tellStateChanges(area);
    }

    static void tellStateChanges(AtkObject* object)
    {
        NodeData* data = dataOf(object);
        // Both values must be taken before refresh. An object that was not read earlier has
        // nothing to compare with, so its first reading only fills the cache.
        bool told = data->described;
        unsigned before = data->last.states;
        if (!refresh(*data) || !told)
            return;
        // Exclusive or leaves the bits that differ: 0101 before and 0110 now give 0011, one state
        // lost and one gained.
        unsigned changed = before ^ data->last.states;
        // Focus is left to moveFocus, which tells the loss and the gain in order. A change of the
        // enabled bit is told as both ENABLED and SENSITIVE.
        for (const auto& [bit, state] : stateMap)
            if ((changed & bit) && bit != a11y::stateFocused)
                atk_object_notify_state_change(object, state, (data->last.states & bit) != 0);
    }

    // Forgets the objects of a window's items (and of the window itself), which stop
    // answering; their parents hear of each removal.
    void dropObjects(HWND window, bool withWindow)
    {
        for (auto at = objects.begin(); at != objects.end();) {
            // Item 0 is the window itself, kept unless withWindow is set.
            if (at->first.first != window || (!withWindow && at->first.second == 0)) {
                ++at;
                continue;
            }
            AtkObject* object = at->second;
            // Taken out of the map before the signals, so a lookup from a handler cannot return
            // the retiring object; erase also gives the next position to continue from.
            at = objects.erase(at);
            dataOf(object)->gone = true;
            atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
            // The index is -1 because the item may no longer have a place among its siblings; the
            // object itself says which child left.
            if (AtkObject* parent = atk_object_get_parent(object))
                g_signal_emit_by_name(parent, "children-changed::remove", -1, object);
            // Gives up the map's reference, last because the signals above still use the object. A
            // client holding its own reference keeps a defunct object.
            g_object_unref(object);
        }
        // Forgets a focus that was on a dropped node. When only items go, a focus on the window
        // itself stays.
        if (focused.window == window && (withWindow || !focused.isWindow()))
            focused = a11y::Node{};
    }

    void tell(const a11y::Event& event)
    {
        using a11y::EventKind;
        switch (event.kind) {
        case EventKind::focus: moveFocus(a11y::eventNode(event)); break;
        case EventKind::menuHighlight:
            // A highlight event without a node, whose window is null, tells nothing. Otherwise the
            // menu's selection change comes before the focus moves to the item.
            if (a11y::Node item = a11y::eventNode(event); item.window != nullptr) {
                selectionChanged(objectFor(a11y::Node{item.window, 0}));
                moveFocus(item);
            }
            break;
        case EventKind::selection:
            // Goes first so that the items' selected states are told before the container's
            // selection-changed.
            statesChanged(event.window);
            selectionChanged(existing(event.window));
            // A selection can change in a window without the keyboard focus; the reported focus
            // then stays where it is.
            if (GetFocus() == event.window)
                moveFocus(a11y::eventNode(event));
            break;
        case EventKind::childrenChanged:
        case EventKind::dataChanged:
            // Old item objects may now stand for different content, so all are dropped while the
            // window's own object remains. New ones are made as clients ask.
            dropObjects(event.window, false);
            if (AtkObject* object = existing(event.window)) {
                a11y::Node window{event.window, 0};
                // Announces only the first child, enough to send a client back for the rest
                // without building an object for every row of a long list.
                if (a11y::childCount(window) > 0)
                    if (AtkObject* first = objectFor(a11y::childAt(window, 0)))
                        g_signal_emit_by_name(object, "children-changed::add", 0, first);
                g_signal_emit_by_name(object, "visible-data-changed");
            }
            break;
        case EventKind::nameChanged:
            if (AtkObject* object = existing(event.window)) {
                // Must run before the name notification: it compares with the cached name, and a
                // client reacting to the notification would refresh that cache through getName.
                textChanged(object);
                g_object_notify(G_OBJECT(object), "accessible-name");
            }
            break;
        case EventKind::stateChanged: statesChanged(event.window); break;
        case EventKind::shown:
        case EventKind::hidden:
            if (AtkObject* object = existing(event.window)) {
                atk_object_notify_state_change(object, ATK_STATE_VISIBLE, event.kind == EventKind::shown);
                atk_object_notify_state_change(object, ATK_STATE_SHOWING, event.kind == EventKind::shown);
            }
            break;
        case EventKind::created:
            // Told only when the parent already has an object; otherwise no client has seen that
            // part of the tree, and refChild will make the new window's object on demand.
            if (AtkObject* parent = existing(GetAncestor(event.window, GA_PARENT)))
                if (AtkObject* object = objectFor(a11y::Node{event.window, 0}))
                    g_signal_emit_by_name(parent, "children-changed::add", a11y::indexInParent(a11y::Node{event.window, 0}),
                                          object);
            break;
        case EventKind::destroyed: dropObjects(event.window, true); break;
        case EventKind::menuClosed: break;
        }
    }

    // Keyed by window and item number, with item 0 for the window itself. An ordered map lets
    // dropObjects erase while walking.
    std::map<std::pair<HWND, std::uint64_t>, AtkObject*> objects; // a reference each
    std::unordered_map<HWND, AtkObject*> areas;                    // the widgets' own
    std::vector<a11y::Event> pending;
    guint flushSource = 0;
    bool listening = false;
    // The node last reported as focused; its window is null when there is none.
    a11y::Node focused;
    void (*deliveredCall)(void*) = nullptr;
    void* deliveredContext = nullptr;
};

// --- the objects' ATK answers ---

NodeData& known(AtkObject* object)
{
    // Ignores a failed refresh on purpose of the getters: they then answer from the last
    // description, or from an empty one if the node never answered.
    NodeData* data = dataOf(object);
    refresh(*data);
    return *data;
}

const gchar* getName(AtkObject* object)
{
    NodeData& data = known(object);
    // Kept in the node data because ATK expects a string it does not free.
    data.name = utf8FromUtf16(data.last.name);
    return data.name.c_str();
}

const gchar* getDescription(AtkObject* object)
{
    NodeData& data = known(object);
    data.description = utf8FromUtf16(data.last.description);
    return data.description.c_str();
}

AtkRole getRole(AtkObject* object) { return atkRole(known(object).last.role); }

gint getChildCount(AtkObject* object)
{
    Bridge::instance().startListening();
    // Asks the platform directly, so the count does not depend on the cached description.
    return a11y::childCount(dataOf(object)->node);
}

AtkObject* refChild(AtkObject* object, gint index)
{
    Bridge::instance().startListening();
    AtkObject* child = Bridge::instance().objectFor(a11y::childAt(dataOf(object)->node, index));
    // ref_child hands its caller a reference of its own, while objectFor lends the map's.
    return child != nullptr ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint getIndexInParent(AtkObject* object) { return a11y::indexInParent(dataOf(object)->node); }

AtkStateSet* refStateSet(AtkObject* object)
{
    NodeData* data = dataOf(object);
    AtkStateSet* set = atk_state_set_new();
    // The second test catches an object retired by dropObjects whose node number answers again for
    // a newer item. DEFUNCT is then the only state given.
    if (!refresh(*data) || data->gone) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    addStates(set, data->last.states);
    return set;
}

AtkAttributeSet* getAttributes(AtkObject* object)
{
    NodeData& data = known(object);
    // A negative level means the node has none, so there is no attribute to give.
    if (data.last.level < 0)
        return nullptr;
    // The caller frees the set with ATK's function, which uses g_free on the struct and both
    // strings, hence the GLib allocations.
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup("level");
    // The platform counts levels from 0 and the attribute from 1, so a top-level tree item reports
    // "1".
    attribute->value = g_strdup_printf("%d", data.last.level + 1);
    return g_slist_append(nullptr, attribute);
}

void getExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates)
{
    NodeData& data = known(ATK_OBJECT(component));
    RECT bounds = data.last.bounds;
    // The bounds are moved to be relative to the top-level window. Bounds starting at 130,250 in a
    // window at 100,200 become 30,50; width and height do not change.
    if (coordinates == ATK_XY_WINDOW) {
        RECT top{};
        GetWindowRect(GetAncestor(data.node.window, GA_ROOT), &top);
        OffsetRect(&bounds, -top.left, -top.top);
    }
    *x = bounds.left;
    *y = bounds.top;
    *width = bounds.right - bounds.left;
    *height = bounds.bottom - bounds.top;
}

gint actionCount(AtkAction* action) { return static_cast<gint>(known(ATK_OBJECT(action)).last.actions.size()); }

const gchar* actionName(AtkAction* action, gint index)
{
    // Reads the cached list without a refresh, so the index is matched against the actions last
    // read, for example by actionCount.
    const auto& actions = dataOf(action)->last.actions;
    return index >= 0 && index < static_cast<gint>(actions.size()) ? a11y::actionName(actions[static_cast<std::size_t>(index)])
                                                                   : nullptr;
}

gboolean doAction(AtkAction* action, gint index)
{
    NodeData& data = known(ATK_OBJECT(action));
    // The index is checked against the list known() has just refreshed, which may be shorter than
    // the one the client counted.
    if (data.gone || index < 0 || index >= static_cast<gint>(data.last.actions.size()))
        return FALSE;
    Bridge::instance().actLater(data.node, data.last.actions[static_cast<std::size_t>(index)]);
    // TRUE says the action was queued, not that it has been carried out.
    return TRUE;
}

const gchar* actionKeybinding(AtkAction* action, gint index)
{
    NodeData& data = known(ATK_OBJECT(action));
    // The shortcut is given for the first action only.
    if (index != 0 || data.last.shortcut.empty())
        return nullptr;
    // ATK's format has three parts split by semicolons: mnemonic, full key sequence and shortcut.
    // The first two stay empty, so "Ctrl+O" gives ";;<Control>o".
    data.keybinding = ";;" + atkShortcut(data.last.shortcut);
    return data.keybinding.c_str();
}

// --- AtkSelection, for the windows whose children are selectable ---

a11y::Node selectionWindow(AtkSelection* selection) { return dataOf(selection)->node; }

gboolean selectionAdd(AtkSelection* selection, gint index)
{
    a11y::Node child = a11y::childAt(selectionWindow(selection), index);
    a11y::Description item;
    // Refuses a child that cannot be described or selected, so TRUE means a selection was queued
    // for a selectable child.
    if (!a11y::describe(child, item) || !(item.states & a11y::stateSelectable))
        return FALSE;
    Bridge::instance().selectLater(child);
    return TRUE;
}

// A click cannot take a selection away in these controls; the viewer changes nothing else.
gboolean selectionRefuse(AtkSelection*) { return FALSE; }
gboolean selectionRemove(AtkSelection*, gint) { return FALSE; }

AtkObject* selectionRef(AtkSelection* selection, gint index)
{
    // This index counts among the selected children, whereas selectionAdd and selectionHas count
    // among all children.
    AtkObject* object = Bridge::instance().objectFor(a11y::selectionAt(selectionWindow(selection).window, index));
    return object != nullptr ? ATK_OBJECT(g_object_ref(object)) : nullptr;
}

gint selectionCount(AtkSelection* selection) { return a11y::selectionCount(selectionWindow(selection).window); }

gboolean selectionHas(AtkSelection* selection, gint index)
{
    a11y::Description item;
    return a11y::describe(a11y::childAt(selectionWindow(selection), index), item) && (item.states & a11y::stateSelected);
}

void selectionInit(AtkSelectionIface* iface)
{
    iface->add_selection = guarded<"accessible select", selectionAdd>;
    // Clearing and selecting all have the same signature, so one refusing function serves both
    // slots.
    iface->clear_selection = guarded<"accessible clear selection", selectionRefuse>;
    iface->ref_selection = guarded<"accessible selected child", selectionRef>;
    iface->get_selection_count = guarded<"accessible selection count", selectionCount>;
    iface->is_child_selected = guarded<"accessible child selected", selectionHas>;
    iface->remove_selection = guarded<"accessible deselect", selectionRemove>;
    iface->select_all_selection = guarded<"accessible select all", selectionRefuse>;
}

// --- AtkTable, for the table nodes ---

HWND tableOf(AtkTable* table) { return dataOf(table)->node.window; }

a11y::TableShape shapeOf(AtkTable* table)
{
    a11y::TableShape shape;
    a11y::tableShape(tableOf(table), shape);
    return shape;
}

AtkObject* cellObject(AtkTable* table, gint row, gint column)
{
    // Row -1 names the header row, which is how the column header functions reach their cells.
    return Bridge::instance().objectFor(a11y::tableCell(tableOf(table), row, column));
}

AtkObject* tableRefAt(AtkTable* table, gint row, gint column)
{
    AtkObject* cell = cellObject(table, row, column);
    return cell != nullptr ? ATK_OBJECT(g_object_ref(cell)) : nullptr;
}

gint tableRows(AtkTable* table) { return shapeOf(table).rows; }
gint tableColumns(AtkTable* table) { return shapeOf(table).columns; }

// The header cells come first in the child order, so data row 0 starts at index `columns`. With 4
// columns, row 0, column 2 is (0 + 1) * 4 + 2 = 6, and the header of column 2 is index 2.
gint tableIndexAt(AtkTable* table, gint row, gint column) { return (row + 1) * shapeOf(table).columns + column; }
gint tableColumnAtIndex(AtkTable* table, gint index)
{
    gint columns = shapeOf(table).columns;
    // Index 6 with 4 columns gives column 2. A table without columns gives -1, which also avoids a
    // division by zero.
    return columns > 0 ? index % columns : -1;
}
gint tableRowAtIndex(AtkTable* table, gint index)
{
    gint columns = shapeOf(table).columns;
    // Undoes tableIndexAt: 6 / 4 - 1 is row 0, and a header index such as 2 gives -1.
    return columns > 0 ? index / columns - 1 : -1;
}

gboolean tableCellSelected(AtkTable* table, gint row, gint column)
{
    a11y::Description cell;
    // Header cells, at row -1, count as not selected without being asked.
    return row >= 0 && a11y::describe(a11y::tableCell(tableOf(table), row, column), cell) && (cell.states & a11y::stateSelected);
}
// A row counts as selected when its first cell does.
gboolean tableRowSelected(AtkTable* table, gint row) { return tableCellSelected(table, row, 0); }

gint tableSelectedRows(AtkTable* table, gint** rows)
{
    std::vector<int> selected;
    a11y::selectedRows(tableOf(table), selected);
    *rows = selected.empty() ? nullptr : static_cast<gint*>(g_memdup2(selected.data(), selected.size() * sizeof(gint)));
    // The copied array belongs to the caller, who frees it with g_free; with no rows selected it
    // is null and the count is 0.
    return static_cast<gint>(selected.size());
}

AtkObject* tableColumnHeader(AtkTable* table, gint column) { return cellObject(table, -1, column); }

const gchar* tableColumnDescription(AtkTable* table, gint column)
{
    AtkObject* header = cellObject(table, -1, column);
    // The string belongs to the header's object, so the caller must not free it.
    return header != nullptr ? atk_object_get_name(header) : nullptr;
}

// --- AtkText, for the status bar and the labels: their text, read only ---

const std::string& textOf(AtkText* text)
{
    NodeData& data = known(ATK_OBJECT(text));
    // The returned reference is to this field, so the next call for the same object overwrites it.
    data.text = utf8FromUtf16(data.last.name);
    return data.text;
}

// Offsets count characters; an end of -1 (or past the text) is the text's end.
gchar* textBetween(AtkText* text, gint start, gint end)
{
    const std::string& all = textOf(text);
    auto count = static_cast<gint>(g_utf8_strlen(all.c_str(), -1));
    if (end < 0 || end > count)
        end = count;
    // Done after `end` is settled, because clamp needs its upper bound to be at least the lower.
    // In "Ready", 2 to -1 gives "ady", and a start of 9 becomes 5 and gives an empty string.
    start = std::clamp(start, 0, end);
    return g_utf8_substring(all.c_str(), start, end);
}

gint textCharacterCount(AtkText* text) { return static_cast<gint>(g_utf8_strlen(textOf(text).c_str(), -1)); }

gunichar textCharacterAt(AtkText* text, gint offset)
{
    const std::string& all = textOf(text);
    if (offset < 0 || offset >= static_cast<gint>(g_utf8_strlen(all.c_str(), -1)))
        return 0;
    // A character may take several bytes, so the offset is walked to a pointer rather than used as
    // an index.
    return g_utf8_get_char(g_utf8_offset_to_pointer(all.c_str(), offset));
}

gint textCaretOffset(AtkText*) { return -1; } // no caret: the text is only read

void textInit(AtkTextIface* iface)
{
    iface->get_text = guarded<"accessible text", textBetween>;
    iface->get_character_count = guarded<"accessible character count", textCharacterCount>;
    iface->get_character_at_offset = guarded<"accessible character", textCharacterAt>;
    iface->get_caret_offset = guarded<"accessible caret", textCaretOffset>;
}

void componentInit(AtkComponentIface* iface) { iface->get_extents = guarded<"accessible extents", getExtents>; }

void actionInit(AtkActionIface* iface)
{
    iface->get_n_actions = guarded<"accessible action count", actionCount>;
    iface->get_name = guarded<"accessible action name", actionName>;
    iface->do_action = guarded<"accessible action", doAction>;
    iface->get_keybinding = guarded<"accessible key binding", actionKeybinding>;
}

void tableInit(AtkTableIface* iface)
{
    iface->ref_at = guarded<"accessible table cell", tableRefAt>;
    iface->get_n_rows = guarded<"accessible table rows", tableRows>;
    iface->get_n_columns = guarded<"accessible table columns", tableColumns>;
    iface->get_index_at = guarded<"accessible table index", tableIndexAt>;
    iface->get_column_at_index = guarded<"accessible table column", tableColumnAtIndex>;
    iface->get_row_at_index = guarded<"accessible table row", tableRowAtIndex>;
    iface->get_column_header = guarded<"accessible column header", tableColumnHeader>;
    iface->get_column_description = guarded<"accessible column description", tableColumnDescription>;
    iface->is_row_selected = guarded<"accessible row selected", tableRowSelected>;
    iface->is_selected = guarded<"accessible cell selected", tableCellSelected>;
    iface->get_selected_rows = guarded<"accessible selected rows", tableSelectedRows>;
}

// Set on the base class only; the selection, text and table classes start as copies of it and so
// inherit these answers.
void setNodeAnswers(AtkObjectClass* klass)
{
    klass->get_name = guarded<"accessible name", getName>;
    klass->get_description = guarded<"accessible description", getDescription>;
    klass->get_role = guarded<"accessible role", getRole>;
    klass->get_n_children = guarded<"accessible child count", getChildCount>;
    klass->ref_child = guarded<"accessible child", refChild>;
    klass->get_index_in_parent = guarded<"accessible index", getIndexInParent>;
    klass->ref_state_set = guarded<"accessible states", refStateSet>;
    klass->get_attributes = guarded<"accessible attributes", getAttributes>;
}

void finalizeNode(GObject* object)
{
    // The node data goes first, then the parent class finalizes its part of the object.
    delete dataOf(object);
    G_OBJECT_CLASS(quorbelix_accessible_parent_class)->finalize(object);
}

// The area's accessible is the top-level window: GTK's own answers for the widget
// (extents, focus) with the platform's role, name, states and children.
AtkStateSet* refAreaStateSet(AtkObject* object)
{
    // Starts from the states GTK reports for the widget; if the platform's window cannot be
    // described, these remain the answer.
    AtkStateSet* set = ATK_OBJECT_CLASS(quorbelix_area_accessible_parent_class)->ref_state_set(object);
    NodeData* data = dataOf(object);
    // The platform's focus bit is masked out, leaving GTK's own FOCUSED to be kept or removed by
    // the check below.
    if (refresh(*data))
        addStates(set, data->last.states & ~static_cast<unsigned>(a11y::stateFocused));
    // The keyboard focus is the platform's: on the window's item that holds it, not on
    // the drawing area that receives GTK's keys.
    if (GetFocus() != data->node.window)
        atk_state_set_remove_state(set, ATK_STATE_FOCUSED);
    return set;
}

void initializeArea(AtkObject* object, gpointer widget)
{
    ATK_OBJECT_CLASS(quorbelix_area_accessible_parent_class)->initialize(object, widget);
    // Reads the window that newAccessibleArea stored on the widget, so that must have happened
    // before the accessible is first asked for.
    auto window = static_cast<HWND>(g_object_get_data(G_OBJECT(widget), "quorbelix-window"));
    dataOf(object)->node = a11y::Node{window, 0};
    Bridge::instance().addArea(window, object);
}

void finalizeArea(GObject* object)
{
    NodeData* data = dataOf(object);
    // Needs the window from the node data, so it comes before the delete.
    Bridge::instance().removeArea(data->node.window);
    delete data;
    G_OBJECT_CLASS(quorbelix_area_accessible_parent_class)->finalize(object);
}

} // namespace

// Runs for the derived types as well, since GObject calls each parent's init; they must not
// allocate data again.
void quorbelix_accessible_init(QuorbelixAccessible* self) { self->data = new NodeData; }
void quorbelix_accessible_class_init(QuorbelixAccessibleClass* klass)
{
    setNodeAnswers(ATK_OBJECT_CLASS(klass));
    G_OBJECT_CLASS(klass)->finalize = finalizeNode;
}
void quorbelix_selection_accessible_init(QuorbelixSelectionAccessible*) {}
void quorbelix_selection_accessible_class_init(QuorbelixSelectionAccessibleClass*) {}
void quorbelix_text_accessible_init(QuorbelixTextAccessible*) {}
void quorbelix_text_accessible_class_init(QuorbelixTextAccessibleClass*) {}
void quorbelix_table_accessible_init(QuorbelixTableAccessible*) {}
void quorbelix_table_accessible_class_init(QuorbelixTableAccessibleClass*) {}

void quorbelix_area_accessible_init(QuorbelixAreaAccessible* self) { self->data = new NodeData; }
// Replaces only some of the answers; description, index in parent and attributes stay with GTK's
// widget accessible.
void quorbelix_area_accessible_class_init(QuorbelixAreaAccessibleClass* klass)
{
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->initialize = guarded<"accessible area", initializeArea>;
    object->get_name = guarded<"accessible name", getName>;
    object->get_role = guarded<"accessible role", getRole>;
    object->get_n_children = guarded<"accessible child count", getChildCount>;
    object->ref_child = guarded<"accessible child", refChild>;
    object->ref_state_set = guarded<"accessible states", refAreaStateSet>;
    G_OBJECT_CLASS(klass)->finalize = finalizeArea;
}

void quorbelix_area_init(QuorbelixArea*) {}
void quorbelix_area_class_init(QuorbelixAreaClass* klass)
{
    // GTK then creates this type of accessible when one is requested for the widget.
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), quorbelix_area_accessible_get_type());
}

GtkWidget* newAccessibleArea(HWND window, void (*delivered)(void* context), void* context)
{
    Bridge::instance().setDelivered(delivered, context);
    // A new widget carries a floating reference, which the container it is added to takes over.
    GtkWidget* area = GTK_WIDGET(g_object_new(quorbelix_area_get_type(), nullptr));
    // Stored before the widget is handed out, so initializeArea finds the window whenever the
    // accessible is created.
    g_object_set_data(G_OBJECT(area), "quorbelix-window", window);
    return area;
}

} // namespace platform::gtk
