// The bars: the toolbar (a tool bar of push and toggle buttons named by their tooltip
// texts, separators and hidden buttons skipped; a menu bar of menus when the bar answers
// MN_GETHMENU, as the command bar does), the rebar (its bands' windows as a tool bar
// group), the status bar (its shown text as its name) and the tooltip (its text).
#include "accessibility/menu_description.h"

#include "commctrl.h"
#include "windows.h"

#include <array>

namespace platform::accessibility {

namespace {

// --- the toolbar's buttons; item = button index + 1 ---

bool buttonAt(HWND bar, int index, TBBUTTON& button)
{
    // Cleared first so that a failed request leaves no values from the button read before.
    button = TBBUTTON{};
    return SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)) != 0;
}

int buttonCount(HWND bar) { return static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0)); }

bool listedButton(const TBBUTTON& button)
{
    // Every walk over the buttons must use this same test, or child counts and child indexes would
    // disagree.
    return !(button.fsStyle & BTNS_SEP) && !(button.fsState & TBSTATE_HIDDEN);
}

// The tooltip text the bar's owner gives for a command, asked as the bar's tooltip asks.
std::u16string tooltipText(HWND bar, int command)
{
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0));
    // Going through unsigned keeps a negative command from being sign-extended in a 64-bit id: -1
    // becomes 0xFFFFFFFF.
    info.hdr.idFrom = static_cast<UINT_PTR>(static_cast<unsigned>(command));
    info.hdr.code = TTN_GETDISPINFOW;
    // Pointing at the built-in buffer lets an owner answer by filling szText alone; if nobody
    // answers, the zeroed buffer reads as an empty text.
    info.lpszText = info.szText;
    SendMessageW(bar, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // The callback marker is the pointer value -1, not an address, so it must be ruled out before
    // the pointer is read below.
    if (info.lpszText == nullptr || info.lpszText == LPSTR_TEXTCALLBACKW)
        return {};
    // A pointer value below 65536 is a string resource id, not an address: 105 >> 16 is 0, so
    // string 105 is loaded from hinst.
    if (reinterpret_cast<ULONG_PTR>(info.lpszText) >> 16 == 0) {
        if (info.hinst == nullptr)
            return {};
        const WCHAR* text = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself. That
        // text need not end in a null, so the returned length sets its end.
        int length = LoadStringW(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)),
                                 reinterpret_cast<LPWSTR>(&text), 0);
        return length > 0 && text != nullptr ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string{};
    }
    if (info.lpszText == info.szText) {
        // The search stays within the array, so a text that fills szText without a terminator is
        // taken whole.
        std::u16string_view field(info.szText, std::size(info.szText));
        return std::u16string(field.substr(0, field.find(u'\0')));
    }
    return std::u16string(info.lpszText);
}

std::u16string buttonText(HWND bar, int command)
{
    std::array<WCHAR, 256> text{};
    LRESULT length = SendMessageW(bar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(text.data()));
    // Covers both an empty text and the -1 the toolbar returns for a button it cannot find.
    return length > 0 ? std::u16string(text.data()) : std::u16string{};
}

RECT buttonRect(HWND bar, int index)
{
    RECT rect{};
    if (!SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
        return RECT{};
    return clientToScreen(bar, rect);
}

HMENU barMenu(HWND bar)
{
    // A toolbar that does not know this message returns 0; IsMenu also rejects a handle that is no
    // longer a menu. A null result selects the plain toolbar behaviour throughout
    // ToolbarDescriber.
    auto menu = reinterpret_cast<HMENU>(SendMessageW(bar, MN_GETHMENU, 0, 0));
    return menu != nullptr && IsMenu(menu) ? menu : nullptr;
}

// Maps a child index to the real button index, as skipped buttons still take up positions. For
// button, separator, button, child 1 is button 2. The counter advances only for listed buttons,
// since && stops before it otherwise.
int listedIndex(HWND bar, int childIndex)
{
    int count = buttonCount(bar), listed = 0;
    for (int index = 0; index < count; ++index) {
        TBBUTTON button;
        if (buttonAt(bar, index, button) && listedButton(button) && listed++ == childIndex)
            return index;
    }
    return -1;
}

class ToolbarDescriber final : public Describer {
public:
    void describeWindow(HWND bar, Description& out) const override
    {
        out.role = barMenu(bar) != nullptr ? Role::menuBar : Role::toolBar;
    }

    bool describeItem(HWND bar, std::uint64_t item, Description& out) const override
    {
        // In a menu bar the item is a path through nested menus, not a button index plus one, so
        // it must be decoded by the menu functions.
        if (HMENU menu = barMenu(bar))
            return describeMenuBarItem(bar, menu, item, out);
        TBBUTTON button;
        int index = static_cast<int>(item) - 1;
        // The full 64-bit item is compared with the count, because the cast to int may have cut a
        // large value down to a valid-looking index.
        if (item > static_cast<std::uint64_t>(buttonCount(bar)) || !buttonAt(bar, index, button) || !listedButton(button))
            return false;
        bool toggle = (button.fsStyle & BTNS_CHECK) != 0;
        out.role = toggle ? Role::toggleButton : Role::pushButton;
        out.name = withoutMnemonic(tooltipText(bar, button.idCommand));
        // The tooltip text comes first, as many buttons show only an image; the button's own text
        // is the fallback.
        if (out.name.empty())
            out.name = withoutMnemonic(buttonText(bar, button.idCommand));
        out.bounds = buttonRect(bar, index);
        out.states = stateVisible | (IsWindowVisible(bar) ? stateShowing : 0u);
        if ((button.fsState & TBSTATE_ENABLED) && IsWindowEnabled(bar))
            out.states |= stateEnabled;
        // A checked button stays down, so it reports pressed as well as checked.
        if (button.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED))
            out.states |= statePressed;
        if (toggle)
            out.states |= stateCheckable | ((button.fsState & TBSTATE_CHECKED) ? stateChecked : 0u);
        out.actions = {Action::click};
        return true;
    }

    int childCount(HWND bar, std::uint64_t item) const override
    {
        if (HMENU menu = barMenu(bar)) {
            if (item == 0)
                return menuItemCount(menu);
            UINT position = 0;
            // Finds the menu that contains the item and its position there; the item's children
            // are those of the submenu at that position.
            HMENU holder = menuHolding(menu, item, position);
            return holder != nullptr ? menuItemCount(GetSubMenu(holder, static_cast<int>(position))) : 0;
        }
        if (item != 0)
            return 0;
        int count = buttonCount(bar), listed = 0;
        for (int index = 0; index < count; ++index) {
            TBBUTTON button;
            if (buttonAt(bar, index, button) && listedButton(button))
                ++listed;
        }
        return listed;
    }

    Node childAt(HWND bar, std::uint64_t item, int index) const override
    {
        if (barMenu(bar) != nullptr) {
            if (index < 0 || index >= childCount(bar, item))
                return {};
            // A path of 0 would denote the bar itself, so it is turned into a null node.
            std::uint64_t path = childPath(item, index);
            return path != 0 ? Node{bar, path} : Node{};
        }
        int button = item == 0 ? listedIndex(bar, index) : -1;
        // The item keeps the real button index, not the child index: child 1 standing at button 2
        // becomes item 3.
        return button >= 0 ? Node{bar, static_cast<std::uint64_t>(button) + 1} : Node{};
    }

    Node parentOfItem(HWND bar, std::uint64_t item) const override
    {
        return barMenu(bar) != nullptr ? Node{bar, parentPath(item)} : Node{bar, 0};
    }

    bool perform(HWND bar, std::uint64_t item, Action action) const override
    {
        if (action != Action::click || item == 0)
            return false;
        if (HMENU menu = barMenu(bar)) {
            // At depth 1 the path is the menu's position plus one, so item 3 is clicked at button
            // 2. Deeper items have no toolbar button and go through clickMenuItem.
            if (pathDepth(item) == 1)
                return clickAt(bar, buttonRect(bar, static_cast<int>(item) - 1));
            UINT position = 0;
            HMENU holder = menuHolding(menu, item, position);
            return holder != nullptr && clickMenuItem(bar, holder, position);
        }
        Description button;
        // Describing the button afresh refuses one that has since been removed, hidden or
        // disabled, and supplies its current bounds for the click.
        return describeItem(bar, item, button) && (button.states & stateEnabled) && clickAt(bar, button.bounds);
    }

private:
    // A menu of the menu bar (depth 1: its button) or an item of one of its menus.
    static bool describeMenuBarItem(HWND bar, HMENU menu, std::uint64_t item, Description& out)
    {
        UINT position = 0;
        HMENU holder = menuHolding(menu, item, position);
        if (holder == nullptr || !describeMenuItem(holder, position, out))
            return false;
        if (pathDepth(item) == 1) {
            out.role = Role::menu;
            // A top-level menu is drawn as a toolbar button, so its place comes from the button
            // with the same position.
            out.bounds = buttonRect(bar, static_cast<int>(position));
            out.states |= IsWindowVisible(bar) ? stateShowing : 0u;
            // The hot item is the highlighted button; with none the bar returns -1, which equals
            // no position.
            if (SendMessageW(bar, TB_GETHOTITEM, 0, 0) == static_cast<LRESULT>(position))
                out.states |= stateSelected;
        }
        return true;
    }
};

class RebarDescriber final : public Describer {
public:
    // Children are not overridden: the band windows are child windows of the rebar, so the
    // defaults list them.
    void describeWindow(HWND, Description& out) const override { out.role = Role::toolBarGroup; }
};

class StatusBarDescriber final : public Describer {
public:
    void describeWindow(HWND bar, Description& out) const override
    {
        out.role = Role::statusBar;
        // In simple mode the bar shows one separate text under SB_SIMPLEID; otherwise only the
        // first part is read.
        WPARAM part = SendMessageW(bar, SB_ISSIMPLE, 0, 0) ? SB_SIMPLEID : 0;
        // The low word holds the length and the high word the drawing style, so the result must be
        // split before it sizes the buffer.
        auto length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0));
        std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
        SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::char_traits<WCHAR>::length(text.c_str()));
        out.name = text;
    }
    // Lets safeToAsk skip the parent and root, so the status text can be read while the frame's
    // procedure is running.
    bool asksOnlyItself() const override { return true; }
};

class TooltipDescriber final : public Describer {
public:
    void describeWindow(HWND tip, Description& out) const override
    {
        out.role = Role::toolTip;
        out.name = windowText(tip);
    }
    bool asksOnlyItself() const override { return true; }
};

} // namespace

const Describer& toolbarDescriber()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid;
    // the describer holds no state and serves every toolbar.
    static const ToolbarDescriber describer;
    return describer;
}

const Describer& rebarDescriber()
{
    static const RebarDescriber describer;
    return describer;
}

const Describer& statusBarDescriber()
{
    static const StatusBarDescriber describer;
    return describer;
}

const Describer& tooltipDescriber()
{
    static const TooltipDescriber describer;
    return describer;
}

} // namespace platform::accessibility
