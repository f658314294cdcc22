// The entry points of accessible.h: each finds the class's describer, after checking
// that asking cannot re-enter a running procedure; and the generic window describer
// that every class starts from (role by kind of window, text, states, child windows).
#include "accessibility/describer.h"

#include "core/host.h"
#include "core/procedure_watch.h"
#include "windows.h"

#include <array>
#include <cstring>

namespace platform::accessibility {

namespace {

// Routes each question about a node to the describer of its window's class and gives a fixed
// answer when the question cannot be put. Nearly every entry point first checks that the window
// exists, then asks safeToAsk, then looks up the describer by class name in classTable and hands
// it the window and item. A describer overrides what its class does differently and inherits the
// rest from Describer, whose defaults treat child windows as children and refuse items and
// actions. Nothing is cached, so two calls in a row may see different windows.
constexpr int classNameCapacity = 64;

bool isTopLevelWindow(HWND window) { return GetAncestor(window, GA_ROOT) == window; }

// Declared ahead of its definition because safeToAsk needs the describer, while the class table it
// searches stands further down.
const Describer& describerOfClass(HWND window);

// A window may be asked when neither its procedure nor those that get its notifications
// (its parent, LVN_GETDISPINFOW among them, and the top-level window that forwarded ones
// reach) is running.
bool safeToAsk(HWND window)
{
    if (core::isProcedureRunning(window))
        return false;
    // A describer whose answers involve no other window needs no look at the parent or root, so
    // such a window can be read even while its parent's procedure is running.
    if (describerOfClass(window).asksOnlyItself())
        return true;
    HWND parent = GetAncestor(window, GA_PARENT);
    HWND root = GetAncestor(window, GA_ROOT);
    return (parent == nullptr || !core::isProcedureRunning(parent)) && (root == nullptr || !core::isProcedureRunning(root));
}

// What is known of a window without a message: its role by kind, its bounds and states.
void describeBare(HWND window, Description& out)
{
    // Reads only what the system keeps about the window, which is why describe can use it while
    // the window's procedure is running. WS_CAPTION is made of two style bits, WS_BORDER and
    // WS_DLGFRAME, so the whole mask is compared; a plain bordered popup would otherwise pass as a
    // frame.
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (isTopLevelWindow(window))
        out.role = (style & WS_CAPTION) == WS_CAPTION ? Role::frame : Role::window;
    else
        out.role = Role::panel;
    out.bounds = windowScreenRect(window);
    out.states = windowStates(window);
}

} // namespace

const char* actionName(Action action)
{
    switch (action) {
    case Action::click: return "click";
    case Action::activate: return "activate";
    case Action::expand: return "expand";
    case Action::collapse: return "collapse";
    }
    return "";
}

// --- helpers ---

std::u16string windowText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    // One character more than the length, for the terminator GetWindowTextW writes. The text may
    // change between the two calls, so the string is cut to what was really copied, and a failed
    // copy gives an empty name.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

std::u16string className(HWND window)
{
    std::array<WCHAR, classNameCapacity> name{};
    // RealGetWindowClassW names the base control for a superclassed standard control, where
    // GetClassNameW would give the new name. A failure returns length 0, and the empty name
    // matches no table entry, so the generic describer answers.
    UINT length = RealGetWindowClassW(window, name.data(), classNameCapacity);
    return std::u16string(name.data(), length);
}

// Turns menu or button text into a readable name: a tab ends it, a single & is dropped and a
// doubled one becomes a literal &. "Save && E&xit\tCtrl+Q" gives "Save & Exit"; an & at the very
// end is dropped too.
std::u16string withoutMnemonic(std::u16string_view text)
{
    std::u16string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == u'\t')
            break;
        if (text[at] == u'&') {
            if (at + 1 < text.size() && text[at + 1] == u'&')
                out += u'&', ++at;
            continue;
        }
        out += text[at];
    }
    return out;
}

RECT windowScreenRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT clientToScreen(HWND window, RECT rect)
{
    // A null target window means screen coordinates; the rectangle is passed as its two corner
    // points.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

unsigned windowStates(HWND window)
{
    unsigned states = 0;
    if (IsWindowEnabled(window))
        states |= stateEnabled;
    // The style bit tells only of the window itself, while IsWindowVisible also needs its
    // ancestors visible. A child with WS_VISIBLE inside a hidden parent is therefore visible but
    // not showing.
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE)
        states |= stateVisible;
    if (IsWindowVisible(window))
        states |= stateShowing;
    if (GetFocus() == window)
        states |= stateFocused | stateFocusable;
    return states;
}

bool clickAt(HWND window, const RECT& screen, bool twice)
{
    // An empty rectangle has no point to click; buttonRect returns one when the toolbar gives no
    // rectangle, so such clicks end here.
    if (screen.right <= screen.left || screen.bottom <= screen.top)
        return false;
    HWND topLevel = GetAncestor(window, GA_ROOT);
    // Half the width is added to the left edge: 10 to 30 gives 20. The pointer is moved there
    // before the first press, and a double click is two full press and release pairs at the same
    // point.
    POINT centre{screen.left + (screen.right - screen.left) / 2, screen.top + (screen.bottom - screen.top) / 2};
    HostEvents::mouseMove(topLevel, centre, 0);
    for (int click = 0; click < (twice ? 2 : 1); ++click) {
        HostEvents::mouseButton(topLevel, centre, MouseButton::left, true, 0);
        HostEvents::mouseButton(topLevel, centre, MouseButton::left, false, 0);
    }
    return true;
}

// --- the generic describer ---

void Describer::describeWindow(HWND window, Description& out) const
{
    // A child window without a describer of its own keeps an empty name; only top-level windows
    // use their text.
    if (isTopLevelWindow(window))
        out.name = windowText(window);
}

bool Describer::describeItem(HWND, std::uint64_t, Description&) const { return false; }

int Describer::childCount(HWND window, std::uint64_t item) const
{
    if (item != 0)
        return 0;
    int count = 0;
    // Counts direct child windows, hidden ones included, in sibling order. childAt walks the same
    // order, so an index holds only while no child is added, removed or restacked.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        ++count;
    return count;
}

Node Describer::childAt(HWND window, std::uint64_t item, int index) const
{
    if (item != 0 || index < 0)
        return {};
    HWND child = GetWindow(window, GW_CHILD);
    for (int at = 0; child != nullptr && at < index; ++at)
        child = GetWindow(child, GW_HWNDNEXT);
    // When the walk runs past the last sibling, child is null and the result is the null node
    // callers expect.
    return Node{child, 0};
}

Node Describer::parentOfItem(HWND window, std::uint64_t) const { return Node{window, 0}; }

bool Describer::perform(HWND, std::uint64_t, Action) const { return false; }

namespace {

// Adds nothing to the defaults, so a window of an unlisted class shows its child windows and has
// no items or actions.
class GenericDescriber final : public Describer {};

struct ClassEntry {
    const char16_t* name;
    // A function rather than an object, so that each describer is built on first use and the table
    // does not depend on initialisation order between source files.
    const Describer& (*describer)();
};

const Describer& genericDescriber()
{
    static const GenericDescriber generic;
    return generic;
}

constexpr ClassEntry classTable[] = {
    {u"#32770", dialogDescriber},
    {u"Button", buttonDescriber},
    {u"Static", staticDescriber},
    {u"ToolbarWindow32", toolbarDescriber},
    {u"ReBarWindow32", rebarDescriber},
    {u"msctls_statusbar32", statusBarDescriber},
    {u"#32768", popupMenuDescriber},
    {u"SysTreeView32", treeDescriber},
    {u"SysTabControl32", tabDescriber},
    {u"SysListView32", listDescriber},
    {u"SysHeader32", headerDescriber},
    {u"tooltips_class32", tooltipDescriber},
};

} // namespace

// A superclass (GetClassInfoExW copy under a new name) answers as its base does when its
// name is the base's; the program's own classes answer generically.
const Describer& describerOf(HWND window) { return describerOfClass(window); }

namespace {

const Describer& describerOfClass(HWND window)
{
    std::u16string name = className(window);
    // The comparison is exact and case-sensitive; a new control class needs its row here or it
    // answers generically.
    for (const ClassEntry& entry : classTable)
        if (name == entry.name)
            return entry.describer();
    return genericDescriber();
}

} // namespace

// --- entry points ---

bool describe(const Node& node, Description& out)
{
    out = Description{};
    if (!IsWindow(node.window))
        return false;
    // Filled before the safety check, so a busy window still gets role, bounds and states. An item
    // of a busy window gets false instead, since only its class could describe it.
    describeBare(node.window, out);
    if (!safeToAsk(node.window))
        return node.isWindow();
    const Describer& describer = describerOf(node.window);
    if (node.isWindow()) {
        describer.describeWindow(node.window, out);
        return true;
    }
    // Clears the window's own role, bounds and states, which would otherwise show through in any
    // field the item's describer leaves unset.
    out = Description{};
    return describer.describeItem(node.window, node.item, out);
}

int childCount(const Node& node)
{
    if (!IsWindow(node.window) || !safeToAsk(node.window))
        return 0;
    return describerOf(node.window).childCount(node.window, node.item);
}

Node childAt(const Node& node, int index)
{
    if (!IsWindow(node.window) || !safeToAsk(node.window) || index < 0)
        return {};
    return describerOf(node.window).childAt(node.window, node.item, index);
}

Node parentOf(const Node& node)
{
    if (!IsWindow(node.window))
        return {};
    if (node.isWindow()) {
        // A top-level window ends the chain here, before GA_PARENT could name the desktop as its
        // parent.
        HWND parent = isTopLevelWindow(node.window) ? nullptr : GetAncestor(node.window, GA_PARENT);
        if (parent == nullptr)
            return {};
        // A window that its parent's class shows as items of its own (the list view's
        // header) stands for its parent.
        return Node{parent, 0};
    }
    // The class cannot be asked which item holds this one, so the window itself stands in, even
    // for a nested item.
    if (!safeToAsk(node.window))
        return Node{node.window, 0};
    return describerOf(node.window).parentOfItem(node.window, node.item);
}

int indexInParent(const Node& node)
{
    Node parent = parentOf(node);
    if (parent.window == nullptr)
        return -1;
    int count = childCount(parent);
    if (const Describer& describer = describerOf(parent.window); parent.isWindow() && !node.isWindow()) {
        int row = 0, column = 0;
        TableShape table;
        // Cells are numbered row by row with the header first, so the index is computed without
        // walking a large table. With 4 columns, row 2 column 1 is (2 + 1) * 4 + 1 = 13, and
        // header column 1, in row -1, is 1.
        if (describer.cellOf(parent.window, node.item, row, column) && describer.shape(parent.window, table))
            return (row + 1) * table.columns + column;
    }
    // Other nodes are found by comparing each child in turn, which asks the window again for every
    // index.
    for (int index = 0; index < count; ++index)
        if (childAt(parent, index) == node)
            return index;
    return -1;
}

bool perform(const Node& node, Action action)
{
    if (!IsWindow(node.window) || !safeToAsk(node.window))
        return false;
    return describerOf(node.window).perform(node.window, node.item, action);
}

bool tableShape(HWND table, TableShape& out)
{
    out = TableShape{};
    return IsWindow(table) && safeToAsk(table) && describerOf(table).shape(table, out);
}

Node tableCell(HWND table, int row, int column)
{
    if (!IsWindow(table) || !safeToAsk(table))
        return {};
    std::uint64_t item = describerOf(table).cell(table, row, column);
    // Item 0 denotes the window itself, so a describer returning 0 means no such cell and must not
    // become a node.
    return item == 0 ? Node{} : Node{table, item};
}

bool cellPosition(const Node& cell, int& row, int& column)
{
    return IsWindow(cell.window) && !cell.isWindow() && describerOf(cell.window).cellOf(cell.window, cell.item, row, column);
}

bool hasSelection(HWND window) { return IsWindow(window) && describerOf(window).selects(); }

int selectionCount(HWND window)
{
    if (!IsWindow(window) || !safeToAsk(window))
        return 0;
    return describerOf(window).selectionCount(window);
}

Node selectionAt(HWND window, int index)
{
    if (!IsWindow(window) || !safeToAsk(window) || index < 0)
        return {};
    return describerOf(window).selectionAt(window, index);
}

bool select(const Node& node)
{
    // A window node is refused because selection applies to items inside a window.
    if (!IsWindow(node.window) || node.isWindow() || !safeToAsk(node.window))
        return false;
    return describerOf(node.window).select(node.window, node.item);
}

bool selectedRows(HWND table, std::vector<int>& out)
{
    // Cleared first so that a refused question does not leave rows from an earlier call.
    out.clear();
    return IsWindow(table) && safeToAsk(table) && describerOf(table).selectedRows(table, out);
}

Node focusedNodeOf(HWND window)
{
    // With nothing to ask, the handle comes back unchanged as a window node, so callers cannot
    // take the result as proof that the window exists.
    if (!IsWindow(window) || !safeToAsk(window))
        return Node{window, 0};
    return describerOf(window).focused(window);
}

Node selectedNodeOf(HWND window)
{
    if (!IsWindow(window) || !safeToAsk(window))
        return Node{window, 0};
    return describerOf(window).selected(window);
}

} // namespace platform::accessibility
