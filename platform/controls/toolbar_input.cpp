// The toolbar's mouse: hot tracking (TBN_HOTITEMCHANGE, which may refuse), press and
// release on one button as a click (WM_COMMAND BN_CLICKED to the notification window;
// BTNS_CHECK toggles, BTNS_CHECKGROUP checks one of its group), BTNS_DROPDOWN's
// TBN_DROPDOWN on the press; and the tooltip: one tool per button (id = command id,
// LPSTR_TEXTCALLBACKW), kept in step with the layout, fed every mouse message.
// What must hold: after each notification the handler stops when the toolbar is gone and
// finds its button again by index bounds, as the parent may change or destroy the toolbar.
#include "controls/toolbar.h"

#include "controls/control_kit.h"

#include <algorithm>

namespace platform::controls::toolbar {

namespace {

// Takes buttonAt's result as it comes: the bounds test runs before the array access, so -1 ends
// there, and the separators that buttonAt may return are dropped here.
bool enabledButton(const Toolbar& bar, int index)
{
    if (!validIndex(bar, index))
        return false;
    const Button& button = bar.buttons[static_cast<std::size_t>(index)];
    return !isSeparator(button) && isVisible(button) && (button.state & TBSTATE_ENABLED);
}

// A TrackMouseEvent request is used up by the one WM_MOUSELEAVE it yields. onMouseLeave therefore
// clears `tracking` and the next move asks again; a failed request leaves it false, so the next
// move retries.
void trackLeave(Toolbar& bar)
{
    if (bar.tracking)
        return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = bar.window;
    bar.tracking = TrackMouseEvent(&track) != FALSE;
}

TOOLINFOW toolFor(const Toolbar& bar, int command)
{
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = bar.window;
    // The tooltip finds a tool by window and id together, so adding, moving and deleting must all
    // build the id here. Going through unsigned stops sign extension in 64-bit builds: -1 becomes
    // 0xFFFFFFFF.
    tool.uId = static_cast<UINT_PTR>(static_cast<unsigned>(command));
    return tool;
}

// A click ends on the button it began on: BTNS_CHECK toggles, a check group keeps one.
void applyCheck(Toolbar& bar, int index)
{
    Button& button = bar.buttons[static_cast<std::size_t>(index)];
    if (!(button.style & BTNS_CHECK))
        return;
    if ((button.style & BTNS_GROUP) == 0) {
        button.state ^= TBSTATE_CHECKED;
        return;
    }
    // The group: the run of BTNS_CHECKGROUP buttons around this one.
    int first = index;
    // BTNS_CHECKGROUP is two bits, check and group, so the masked value is compared with the whole
    // constant; one bit alone ends the run. With group buttons at 2, 3 and 4 and a click on 3,
    // `first` stops at 2 and the loop below clears 2 to 4.
    while (first > 0 && (bar.buttons[static_cast<std::size_t>(first - 1)].style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP)
        --first;
    for (int i = first; validIndex(bar, i) && (bar.buttons[static_cast<std::size_t>(i)].style & BTNS_CHECKGROUP) ==
                                                  BTNS_CHECKGROUP;
         ++i)
        bar.buttons[static_cast<std::size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
    // Set after the loop, which cleared this button too; clicking the checked member thus leaves
    // it checked.
    button.state |= TBSTATE_CHECKED;
    invalidate(bar);
}

// TBN_DROPDOWN; true when the press goes on as a plain press (TBDDRET_TREATPRESSED).
bool dropDown(Toolbar& bar, int index)
{
    Button& button = bar.buttons[static_cast<std::size_t>(index)];
    NMTOOLBARW info{};
    info.iItem = button.command;
    info.tbButton.iBitmap = button.image;
    info.tbButton.idCommand = button.command;
    info.tbButton.fsState = button.state;
    info.tbButton.fsStyle = button.style;
    info.tbButton.dwData = button.data;
    info.tbButton.iString = button.stringIndex;
    info.rcButton = button.rect;
    // Kept by value because the parent may rebuild `buttons` during the notification, which would
    // leave the `button` reference dangling.
    const int command = button.command;
    button.state |= TBSTATE_PRESSED;
    invalidateButton(bar, index);
    // Paints the pressed look at once, since a parent commonly runs a menu inside TBN_DROPDOWN and
    // returns only when it closes.
    UpdateWindow(bar.window);
    if (bar.destroyed)
        return false;
    LRESULT answer = notify(bar, info.hdr, TBN_DROPDOWN);
    if (bar.destroyed)
        return false;
    index = indexOfCommand(bar, command);
    if (!validIndex(bar, index))
        return false;
    // TBSTATE_PRESSED stays set on this path; onButtonDown goes on to take the capture and
    // onButtonUp clears the bit.
    if (answer == TBDDRET_TREATPRESSED)
        return true;
    bar.buttons[static_cast<std::size_t>(index)].state &= static_cast<BYTE>(~TBSTATE_PRESSED);
    invalidateButton(bar, index);
    return false;
}

} // namespace

void relayToTooltip(Toolbar& bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (bar.tooltip == nullptr || !IsWindow(bar.tooltip))
        return;
    // Rebuilds the message as the queue delivered it: lParam keeps its client coordinates, while
    // `pt` holds the screen position.
    MSG relayed{bar.window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    DWORD position = GetMessagePos();
    relayed.pt = pointOf(position);
    SendMessageW(bar.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

// Brings the tooltip from `toolIds` to the present buttons, using the rectangles of the last
// layout. With ids {1, 2} registered and buttons 2 and 3 visible, 1 is deleted, 2 gets its new
// rectangle, 3 is added and `toolIds` becomes {2, 3}.
void syncTools(Toolbar& bar)
{
    if (bar.tooltip == nullptr || !IsWindow(bar.tooltip))
        return;
    std::vector<int> wanted;
    for (const Button& button : bar.buttons)
        if (!isSeparator(button) && isVisible(button) && button.command != 0)
            wanted.push_back(button.command);
    for (int command : bar.toolIds)
        if (std::find(wanted.begin(), wanted.end(), command) == wanted.end()) {
            TOOLINFOW tool = toolFor(bar, command);
            SendMessageW(bar.tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    for (const Button& button : bar.buttons) {
        if (isSeparator(button) || !isVisible(button) || button.command == 0)
            continue;
        TOOLINFOW tool = toolFor(bar, button.command);
        tool.rect = button.rect;
        // The tooltip asks for the text when it needs it, so a changed text needs no update here.
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        const bool known = std::find(bar.toolIds.begin(), bar.toolIds.end(), button.command) != bar.toolIds.end();
        SendMessageW(bar.tooltip, known ? TTM_NEWTOOLRECTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    bar.toolIds = std::move(wanted);
}

// Returns the former hot index whether the change happened, was refused or was not needed. An
// index that cannot be hot counts as -1.
LRESULT setHotItem(Toolbar& bar, int index, DWORD reason)
{
    const int previous = bar.hot;
    if (!enabledButton(bar, index))
        index = -1;
    if (index == previous)
        return previous;
    NMTBHOTITEM change{};
    change.idOld = validIndex(bar, previous) ? bar.buttons[static_cast<std::size_t>(previous)].command : 0;
    change.idNew = validIndex(bar, index) ? bar.buttons[static_cast<std::size_t>(index)].command : 0;
    // The flags mark which id means nothing: going from no hot item to command 5 sends idOld 0,
    // idNew 5 and HICF_ENTERING.
    change.dwFlags = reason | (previous < 0 ? HICF_ENTERING : 0) | (index < 0 ? HICF_LEAVING : 0);
    LRESULT refused = notify(bar, change.hdr, TBN_HOTITEMCHANGE);
    if (bar.destroyed || refused != 0)
        return previous;
    if (!validIndex(bar, index))
        index = -1;
    // Reads `bar.hot` afresh instead of `previous`, as the notification's handler may have changed
    // it.
    if (bar.hot >= 0)
        invalidateButton(bar, bar.hot);
    bar.hot = index;
    if (index >= 0)
        invalidateButton(bar, index);
    return previous;
}

void onMouseMove(Toolbar& bar, POINT client)
{
    trackLeave(bar);
    const int under = buttonAt(bar, client);
    // During a press the hot item stays frozen; moves only switch the pressed look as the pointer
    // leaves and re-enters the button.
    if (bar.pressed >= 0) {
        const bool inside = under == bar.pressed;
        if (inside != bar.pressedInside) {
            bar.pressedInside = inside;
            invalidateButton(bar, bar.pressed);
        }
        return;
    }
    if (styleOf(bar) & (TBSTYLE_FLAT | TBSTYLE_LIST))
        setHotItem(bar, under, HICF_MOUSE);
}

void onMouseLeave(Toolbar& bar)
{
    bar.tracking = false;
    if (bar.pressed < 0)
        setHotItem(bar, -1, HICF_MOUSE);
}

void onButtonDown(Toolbar& bar, POINT client)
{
    const int index = buttonAt(bar, client);
    if (!enabledButton(bar, index))
        return;
    const Button& button = bar.buttons[static_cast<std::size_t>(index)];
    if (button.style & BTNS_DROPDOWN) {
        const bool arrowOnly = hasSeparateArrow(bar, button);
        RECT arrow = dropArrowRect(bar, button);
        // Without a separate arrow the whole button drops down; with one, a press beside the arrow
        // is a plain press.
        if (!arrowOnly || PtInRect(&arrow, client)) {
            if (!dropDown(bar, index))
                return;
        }
    }
    if (!validIndex(bar, index))
        return;
    bar.pressed = index;
    bar.pressedInside = true;
    // The capture brings the release here even when it happens outside the window.
    SetCapture(bar.window);
    invalidateButton(bar, index);
}

void onButtonUp(Toolbar& bar, POINT client)
{
    const int index = bar.pressed;
    if (index < 0)
        return;
    const bool inside = buttonAt(bar, client) == index;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; onCaptureChanged then
    // finds no press and returns.
    bar.pressed = -1;
    bar.pressedInside = false;
    if (GetCapture() == bar.window)
        ReleaseCapture();
    if (bar.destroyed || !validIndex(bar, index))
        return;
    Button& button = bar.buttons[static_cast<std::size_t>(index)];
    button.state &= static_cast<BYTE>(~TBSTATE_PRESSED);
    invalidateButton(bar, index);
    if (!inside || !(button.state & TBSTATE_ENABLED))
        return;
    // Runs before WM_COMMAND so that the parent reads the new check state.
    applyCheck(bar, index);
    const WORD command = static_cast<WORD>(button.command);
    // Comes last because the parent may destroy the toolbar in its handler; nothing touches `bar`
    // afterwards. The id travels in the low 16 bits, so 0x12345 arrives as 0x2345.
    SendMessageW(notifyWindow(bar), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(bar.window));
}

// Losing the capture in mid-press cancels it without a click: a later onButtonUp finds `pressed`
// at -1 and returns.
void onCaptureChanged(Toolbar& bar)
{
    if (bar.pressed < 0)
        return;
    if (validIndex(bar, bar.pressed))
        invalidateButton(bar, bar.pressed);
    bar.pressed = -1;
    bar.pressedInside = false;
}

} // namespace platform::controls::toolbar
