// tooltips_class32: a popup beside the pointer that shows a tool's text after the pointer
// has rested on the tool for the initial delay, hides after the autopop delay, when the
// pointer leaves the tool or a button is pressed, and moves at once to another tool while
// it shows. Tools are areas of a window (or whole windows, TTF_IDISHWND); the tooltip
// learns of the pointer through TTM_RELAYEVENT or by subclassing the tool's window
// (TTF_SUBCLASS). Texts are stored, string resources, or asked of the tool's window
// (LPSTR_TEXTCALLBACKW: TTN_GETDISPINFOW; narrow tools TTN_GETDISPINFOA).
// Serves TTM_ADDTOOLW/A, TTM_DELTOOLW, TTM_NEWTOOLRECTW, TTM_GETTOOLINFOW, TTM_SETTOOLINFOW,
// TTM_GETTEXTW, TTM_UPDATETIPTEXTW, TTM_ENUMTOOLSW, TTM_GETCURRENTTOOLW, TTM_GETTOOLCOUNT,
// TTM_HITTESTW, TTM_RELAYEVENT, TTM_ACTIVATE, TTM_SETDELAYTIME/TTM_GETDELAYTIME, TTM_POP,
// TTM_POPUP, TTM_UPDATE, TTM_WINDOWFROMPOINT, colours, margins, maximum width, fonts.
// What must hold: the tooltip never takes activation or the focus (WS_EX_NOACTIVATE,
// MA_NOACTIVATE, shown with SWP_NOACTIVATE, HTTRANSPARENT to the pointer); tools are found
// again by (window, id) after every notification, which may delete tools or destroy the
// tooltip; an empty text shows no tip.
// Call flow: TTM_RELAYEVENT / subclass -> onRelay -> toolAt -> (initial timer) -> showTip
// -> textOf (TTN_GETDISPINFOW) -> TTN_SHOW -> SetWindowPos(HWND_TOPMOST, SWP_NOACTIVATE)
// -> (autopop timer | pointer leaves | button) -> popTip -> TTN_POP.
#include "commctrl.h"

#include "controls/control_kit.h"
#include "controls/control_registration.h"
#include "controls/control_state.h"
#include "windowsx.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace platform::controls::tooltip {

namespace {

constexpr UINT_PTR initialTimer = 1;
constexpr UINT_PTR autopopTimer = 2;
constexpr UINT_PTR checkTimer = 3; // while a tip shows or waits: is the pointer still on its tool?
// In milliseconds. A tip can stay up for about this long after the pointer has left without a
// mouse message reaching the tooltip.
constexpr UINT checkInterval = 100;
constexpr int pointerGap = 20; // from the pointer's hot spot down to the tip's top edge
constexpr COLORREF tipBackground = RGB(255, 255, 255);
constexpr COLORREF tipBorder = RGB(118, 118, 118);
constexpr COLORREF tipText = RGB(87, 87, 87);
constexpr int defaultInitialDelay = 500;
constexpr LONG maximumMargin = 0x7FFF; // TTM_SETMARGIN's sides, so that sizes summed with them fit an int
// Two window properties hold all that subclassProcedure needs: the tooltip to relay to and the
// procedure to call next. The second also marks a window as subclassed, so a window serves one
// tooltip at a time.
inline constexpr WCHAR subclassTooltipProperty[] = u"QuorbelixTooltipOfTool";
inline constexpr WCHAR subclassProcedureProperty[] = u"QuorbelixTooltipToolProcedure";

enum class TextKind { stored, resource, callback };

// One registered tool, with its own copy of a stored text. `hwnd` receives the notifications; with
// TTF_IDISHWND `id` is itself the handle of the window that the pointer must be over, and `rect`
// is not used.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE instance = nullptr;
    TextKind kind = TextKind::stored;
    std::u16string text;  // TextKind::stored
    UINT resourceId = 0;  // TextKind::resource
    bool narrow = false;  // added with TTM_ADDTOOLA: asks with TTN_GETDISPINFOA
    LPARAM lParam = 0;
};

// A tool is named by (window, id), and every pair names one, (null, 0) too: "no tool"
// is a key of its own, never a pair a caller can give.
struct ToolKey {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    bool present = false;
    bool operator==(const ToolKey&) const = default;
};
// The key of no tool. findTool refuses it, so a tool registered with a null window and id 0 cannot
// be looked up.
constexpr ToolKey noTool{};

// The state of one tooltip window. `pending`, `shown` and `suppressed` drive the behaviour: a tool
// is waited for, then shown, and after a click or the autopop delay it is held back until the
// pointer has been elsewhere.
struct Tooltip {
    HWND window = nullptr;
    bool destroyed = false;
    std::vector<Tool> tools;
    bool active = true;
    ToolKey pending;    // the tool the pointer rests on, waiting for the initial delay
    ToolKey shown;      // the tool whose tip shows
    ToolKey suppressed; // popped by a button or the autopop delay: no tip until the pointer leaves it
    std::u16string shownText;
    // The defaults keep fixed ratios to the initial delay: 500 ms to wait, 5000 ms to stay.
    // onSetDelay uses the same factors.
    int initialDelay = defaultInitialDelay;
    int autopopDelay = defaultInitialDelay * 10;
    int reshowDelay = defaultInitialDelay / 5;
    HFONT font = nullptr; // not owned
    COLORREF background = tipBackground;
    COLORREF textColour = tipText;
    RECT margin{};
    int maximumWidth = -1;
};

// A text pointer that is an integer id (a string resource) rather than an address.
bool isIntegerId(const void* text) { return reinterpret_cast<UINT_PTR>(text) <= 0xFFFF; }

// --- tools --------------------------------------------------------------------------

ToolKey keyOf(const Tool& tool) { return ToolKey{tool.hwnd, tool.id, true}; }

// The pointer is good until tip.tools next changes, so it must be fetched again after anything
// that sends a message. Where two tools share a key, the one added first is found.
Tool* findTool(Tooltip& tip, ToolKey key)
{
    if (key == noTool)
        return nullptr;
    for (Tool& tool : tip.tools)
        if (keyOf(tool) == key)
            return &tool;
    return nullptr;
}

template <class Info>
ToolKey keyFrom(const Info* info)
{
    if (info == nullptr)
        return noTool;
    return ToolKey{info->hwnd, info->uId, true};
}

// The window whose mouse messages belong to the tool.
HWND toolWindow(const Tool& tool)
{
    return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

// `client` is in the coordinates of `window`. The window has to match exactly, and PtInRect leaves
// out the right and bottom edges, so adjoining rectangles do not both claim a point.
bool toolContains(const Tool& tool, HWND window, POINT client)
{
    if (tool.flags & TTF_IDISHWND)
        return window == reinterpret_cast<HWND>(tool.id);
    return window == tool.hwnd && PtInRect(&tool.rect, client);
}

// Where tools overlap, the one added first wins.
ToolKey toolAt(const Tooltip& tip, HWND window, POINT client)
{
    for (const Tool& tool : tip.tools)
        if (toolContains(tool, window, client))
            return keyOf(tool);
    return noTool;
}

// Whether the pointer, where the core last saw it, is still on the tool.
bool pointerOnTool(const Tool& tool)
{
    // Asks for the pointer's present position and trusts no earlier message, so it also notices
    // that another window now covers the tool.
    POINT screen{};
    GetCursorPos(&screen);
    HWND under = WindowFromPoint(screen);
    HWND window = toolWindow(tool);
    // A child window inside the tool's window counts as part of it. Without that, a tool that
    // contains controls would lose its tip as soon as the pointer crossed one of them.
    if (under == nullptr || (under != window && !IsChild(window, under)))
        return false;
    if (tool.flags & TTF_IDISHWND)
        return true;
    POINT client = screen;
    // The tool's rectangle is in client coordinates while the pointer is on the screen, so the
    // point has to be converted before the test.
    ScreenToClient(tool.hwnd, &client);
    return PtInRect(&tool.rect, client) != FALSE;
}

// --- texts --------------------------------------------------------------------------

std::u16string resourceText(HINSTANCE instance, UINT id)
{
    const WCHAR* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself and returns its
    // length. That text is not terminated, so the string is built from the length; no limit on the
    // text is needed.
    int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text != nullptr ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}

// At most `capacity` units of a buffer that need not be terminated.
template <class Unit>
std::basic_string<Unit> boundedText(const Unit* text, std::size_t capacity)
{
    std::size_t length = 0;
    // The capacity is tested before the unit is read, so a completely filled buffer without a
    // terminator is not read past its end.
    while (length < capacity && text[length] != 0)
        ++length;
    return std::basic_string<Unit>(text, length);
}

// The text the owner gave in a TTN_GETDISPINFO answer: its own pointer, a string
// resource, or szText.
template <class Info, class Unit>
std::u16string answeredText(const Info& info, const Unit* callbackMark, std::u16string (*widen)(std::basic_string<Unit>))
{
    // The callback mark is a special value, not an address. An owner that hands it back has given
    // no text, and following it as a pointer would crash.
    if (info.lpszText == nullptr || info.lpszText == callbackMark)
        return {};
    // The tests run from special values to real addresses. A small integer is a resource id if
    // there is a module to load from, and no text otherwise; what passes both is taken as a
    // pointer to a string.
    if (info.hinst != nullptr && isIntegerId(info.lpszText))
        return resourceText(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)));
    if (isIntegerId(info.lpszText))
        return {};
    // szText is read with its size as the limit. A pointer of the owner's own has no known size
    // and must be terminated; its text is copied here, before the owner can reuse the buffer.
    if (info.lpszText == info.szText)
        return widen(boundedText(info.szText, sizeof(info.szText) / sizeof(info.szText[0])));
    return widen(std::basic_string<Unit>(info.lpszText));
}

// Narrow text is one byte per unit (Latin-1), as LoadStringA and the toolkit write it.
std::u16string widenNarrow(std::string text)
{
    std::u16string wide;
    wide.reserve(text.size());
    // The step through unsigned char keeps bytes above 127 from being sign-extended: E9 becomes
    // 00E9 and not FFE9 where char is signed.
    for (char byte : text)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    return wide;
}
// The wide counterpart of widenNarrow, which does nothing, so that answeredText can treat both
// kinds alike.
std::u16string keepWide(std::u16string text) { return text; }

// Sends TTN_GETDISPINFO for a callback tool. After it the tooltip may be destroyed and
// the tool deleted: the caller finds both again.
template <class Info>
std::u16string askOwner(Tooltip& tip, const Tool& tool, UINT code, bool& keep)
{
    // Info is the narrow or the wide structure. `tool` must be a copy outside tip.tools, as the
    // owner may change that vector while it answers.
    Info info{};
    info.hdr.hwndFrom = tip.window;
    info.hdr.idFrom = tool.id;
    info.hdr.code = code;
    // Pointing at szText beforehand lets an owner merely fill that buffer. As the structure starts
    // zeroed, an owner that ignores the request gives an empty text.
    info.lpszText = info.szText;
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    keep = (info.uFlags & TTF_DI_SETITEM) != 0;
    if constexpr (sizeof(info.szText[0]) == 1)
        return answeredText(info, LPSTR_TEXTCALLBACKA, widenNarrow);
    else
        return answeredText(info, LPSTR_TEXTCALLBACKW, keepWide);
}

// The text of a tool; a callback tool asks its window. Empty when the tooltip or the
// tool went away during the request.
std::u16string textOf(Tooltip& tip, ToolKey key)
{
    // Stored texts and resources are answered on the spot. Just the callback case sends a message,
    // but callers have to check for destruction and find their tool again in any case.
    Tool* tool = findTool(tip, key);
    if (tool == nullptr)
        return {};
    switch (tool->kind) {
    case TextKind::stored: return tool->text;
    case TextKind::resource: return resourceText(tool->instance, tool->resourceId);
    case TextKind::callback: break;
    }
    bool keep = false;
    // The request works on this copy; `tool` may point to freed memory once the owner has
    // answered.
    Tool asked = *tool;
    std::u16string text = asked.narrow ? askOwner<NMTTDISPINFOA>(tip, asked, TTN_GETDISPINFOA, keep)
                                       : askOwner<NMTTDISPINFOW>(tip, asked, TTN_GETDISPINFOW, keep);
    if (tip.destroyed)
        return {};
    tool = findTool(tip, key);
    if (tool == nullptr)
        return {};
    // The owner asked with TTF_DI_SETITEM to have its answer kept: the tool turns into one with a
    // stored text and the owner is not asked again. An empty answer is not kept, so the next
    // showing asks once more.
    if (keep && !text.empty()) {
        tool->kind = TextKind::stored;
        tool->text = text;
    }
    return text;
}

// What the tip shows: without TTS_NOPREFIX a lone '&' goes, "&&" shows one, and a tab
// ends the text.
std::u16string shownForm(const Tooltip& tip, const std::u16string& text)
{
    if (GetWindowLongW(tip.window, GWL_STYLE) & TTS_NOPREFIX)
        return text;
    std::u16string shown;
    // "R&D" becomes "RD", "R&&D" becomes "R&D", and "Open\tCtrl+O" becomes "Open". An '&' as the
    // last character is dropped.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\t')
            break;
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                shown.push_back(u'&');
            if (i + 1 < text.size())
                ++i;
            if (text[i] == u'&' || text[i] == u'\t')
                continue;
        }
        shown.push_back(text[i]);
    }
    return shown;
}

// --- showing and hiding -------------------------------------------------------------

HFONT fontOf(const Tooltip& tip) { return controlFont(tip.font); }

constexpr int borderWidth = 1;
constexpr int paddingX = 4;
constexpr int paddingY = 2;

// The outer size of the tip: the text on one line plus border, padding and margins. A text of 60
// by 15 without margins gives 60 + 2 + 8 = 70 by 15 + 2 + 4 = 21. The font and DT_NOPREFIX must
// match what paint uses, or the text will not fit its window.
SIZE tipSize(const Tooltip& tip, const std::u16string& text)
{
    MeasuringDC measuring(tip.window, tip.font);
    RECT bounds{0, 0, 0, 0};
    DrawTextW(measuring.dc(), text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    int extra = 2 * borderWidth;
    return SIZE{bounds.right - bounds.left + extra + 2 * paddingX + tip.margin.left + tip.margin.right,
                bounds.bottom - bounds.top + extra + 2 * paddingY + tip.margin.top + tip.margin.bottom};
}

// Below and right of the pointer, moved onto the work area; above the pointer when
// there is no room below.
POINT tipPosition(SIZE size)
{
    POINT pointer{};
    GetCursorPos(&pointer);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    POINT at{pointer.x, pointer.y + pointerGap};
    // With the work area ending at 1040, the pointer at 1030 and a tip 21 high, the tip would
    // reach 1050 + 21 = 1071; it goes to 1030 - 21 - 2 = 1007 instead, just above the pointer.
    if (at.y + size.cy > work.bottom)
        at.y = pointer.y - size.cy - 2;
    at.x = std::min<LONG>(at.x, work.right - size.cx);
    // The left and top limits come last and so win: of a tip larger than the work area, the
    // beginning stays visible.
    at.x = std::max<LONG>(at.x, work.left);
    at.y = std::max<LONG>(at.y, work.top);
    return at;
}

// Sends a plain notification about the tool to the tool's window.
void notifyTool(Tooltip& tip, const Tool& tool, UINT code)
{
    // The tool passed in must be a copy, because its window may delete the original while handling
    // the message. The caller checks tip.destroyed afterwards.
    NMHDR header{tip.window, tool.id, code};
    SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

void stopTimers(Tooltip& tip)
{
    KillTimer(tip.window, initialTimer);
    KillTimer(tip.window, autopopTimer);
    KillTimer(tip.window, checkTimer);
}

// Ends whatever is going on, a waiting tool as well as a visible tip. TTN_POP is sent just for a
// tip that was shown, and the tooltip may be destroyed when this returns.
void popTip(Tooltip& tip)
{
    KillTimer(tip.window, initialTimer);
    KillTimer(tip.window, autopopTimer);
    KillTimer(tip.window, checkTimer);
    tip.pending = noTool;
    if (tip.shown == noTool)
        return;
    ToolKey was = tip.shown;
    // Cleared before the notification, so that a handler that pops the tip again finds nothing
    // shown and TTN_POP is not sent twice.
    tip.shown = noTool;
    // A tool deleted in the meantime gets no TTN_POP, but the window is still hidden below.
    if (Tool* tool = findTool(tip, was)) {
        Tool told = *tool;
        notifyTool(tip, told, TTN_POP);
        if (tip.destroyed)
            return;
    }
    ShowWindow(tip.window, SW_HIDE);
}

// Without TTS_ALWAYSTIP, tips appear just for tools whose top-level window is the active one.
bool ownerActive(const Tooltip& tip, const Tool& tool)
{
    if (GetWindowLongW(tip.window, GWL_STYLE) & TTS_ALWAYSTIP)
        return true;
    HWND top = GetAncestor(tool.hwnd, GA_ROOT);
    return top != nullptr && top == GetActiveWindow();
}

// Shows the tip of one tool, or does nothing if the tool is gone, the tooltip is inactive, the
// owner's window is not active or the text is empty. Up to three notifications are sent on the
// way, and after each the tooltip and the tool are checked anew.
void showTip(Tooltip& tip, ToolKey key)
{
    Tool* tool = findTool(tip, key);
    if (tool == nullptr || !tip.active || !ownerActive(tip, *tool))
        return;
    std::u16string text = textOf(tip, key);
    if (tip.destroyed || (tool = findTool(tip, key)) == nullptr)
        return;
    text = shownForm(tip, text);
    if (text.empty())
        return; // an empty text shows no tip
    // The old tip is popped once the new one is known to have a text, so the old tool's TTN_POP
    // comes before the new tool's TTN_SHOW. If the same tool is shown again, there is no pop.
    if (tip.shown != noTool && tip.shown != key) {
        popTip(tip);
        if (tip.destroyed || (tool = findTool(tip, key)) == nullptr)
            return;
    }
    // Text and key are set before TTN_SHOW, so an owner that asks for the current tool in its
    // handler gets this one.
    tip.shownText = text;
    tip.shown = key;
    SIZE size = tipSize(tip, text);
    POINT at = tipPosition(size);
    // Size and place are settled before the notification so that the owner finds the final
    // rectangle in TTN_SHOW and can move the window from there.
    SetWindowPos(tip.window, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    Tool told = *tool;
    notifyTool(tip, told, TTN_SHOW);
    // The handler may have popped this tip or caused another to show. Going on would bring up a
    // window whose state says otherwise.
    if (tip.destroyed || tip.shown != key)
        return;
    // Shown where it stands, which is where the owner put it if its TTN_SHOW answer moved it.
    UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(tip.window, HWND_TOPMOST, 0, 0, 0, 0, flags);
    // A window that was already visible keeps its old pixels when neither its size nor its place
    // changes, so the new text has to be painted explicitly.
    InvalidateRect(tip.window, nullptr, TRUE);
    // An autopop delay of 0 starts no timer: the tip then stays until the pointer leaves, a button
    // is pressed or it is popped by message.
    if (tip.autopopDelay > 0)
        SetTimer(tip.window, autopopTimer, static_cast<UINT>(tip.autopopDelay), nullptr);
    // The pointer can jump to another window without a last mouse message for this one, so leaving
    // is also checked by time.
    SetTimer(tip.window, checkTimer, checkInterval, nullptr);
}

// --- the pointer --------------------------------------------------------------------

bool isButtonMessage(UINT message)
{
    // Releases count as well as presses, and so do presses on the window's frame and caption. The
    // wheel is not in the list, so turning it leaves a tip alone.
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

// Decides what a move means from the tool now under the pointer, if there is one. The suppression
// ends once the pointer is over nothing or over a different tool.
void onPointerMove(Tooltip& tip, ToolKey under)
{
    if (under == noTool) {
        tip.suppressed = noTool;
        popTip(tip);
        return;
    }
    // Moves within the same tool change nothing. In particular they do not restart the initial
    // delay, which therefore counts from entering the tool and not from the last movement.
    if (under == tip.suppressed || under == tip.shown || under == tip.pending)
        return;
    tip.suppressed = noTool;
    if (tip.shown != noTool) {
        showTip(tip, under); // another tool while one shows: at once
        return;
    }
    tip.pending = under;
    // Setting a timer that already runs restarts it, so passing from one waiting tool to another
    // begins the full delay again for the second.
    SetTimer(tip.window, initialTimer, static_cast<UINT>(std::max(tip.initialDelay, 0)), nullptr);
    SetTimer(tip.window, checkTimer, checkInterval, nullptr);
}

void onRelay(Tooltip& tip, const MSG& message)
{
    if (!tip.active)
        return;
    if (isButtonMessage(message.message)) {
        ToolKey current = tip.shown != noTool ? tip.shown : tip.pending;
        if (current == noTool) {
            POINT client = pointOf(message.lParam);
            current = toolAt(tip, message.hwnd, client);
        }
        tip.suppressed = current;
        popTip(tip);
        return;
    }
    if (message.message != WM_MOUSEMOVE)
        return;
    POINT client = pointOf(message.lParam);
    onPointerMove(tip, toolAt(tip, message.hwnd, client));
}

void onTimer(Tooltip& tip, UINT_PTR id)
{
    if (id == initialTimer) {
        // Windows timers repeat until they are killed; this one is meant to fire once.
        KillTimer(tip.window, initialTimer);
        ToolKey key = tip.pending;
        tip.pending = noTool;
        Tool* tool = findTool(tip, key);
        // The pointer may have gone elsewhere during the delay without a relayed message, so the
        // tool is tested again before its tip is shown.
        if (tool != nullptr && pointerOnTool(*tool))
            showTip(tip, key);
    } else if (id == autopopTimer) {
        // popTip clears tip.shown, so the key is taken first. Marking it as suppressed afterwards
        // keeps the tip from returning while the pointer stays on the tool.
        ToolKey key = tip.shown;
        popTip(tip);
        if (!tip.destroyed)
            tip.suppressed = key;
    } else if (id == checkTimer) {
        ToolKey key = tip.shown != noTool ? tip.shown : tip.pending;
        Tool* tool = findTool(tip, key);
        // This also covers the case that nothing is shown or waiting any more: no tool is found,
        // and popTip then stops the timer.
        if (tool == nullptr || !pointerOnTool(*tool)) {
            tip.suppressed = noTool;
            popTip(tip);
        }
    }
}

// --- subclassed tool windows ------------------------------------------------------------

LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, subclassProcedureProperty));
    HWND tooltip = static_cast<HWND>(GetPropW(window, subclassTooltipProperty));
    if ((message == WM_MOUSEMOVE || isButtonMessage(message)) && IsWindow(tooltip)) {
        MSG relayed{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        DWORD position = GetMessagePos();
        relayed.pt = pointOf(position);
        SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    if (previous == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(window, subclassProcedureProperty);
        RemovePropW(window, subclassTooltipProperty);
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

void subclass(Tooltip& tip, HWND window)
{
    // A window is subclassed once, however many tools lie in it. A second subclass would store
    // subclassProcedure as its own predecessor, and the procedure would call itself without end.
    if (!IsWindow(window) || GetPropW(window, subclassProcedureProperty) != nullptr)
        return;
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    // The properties go in before the procedure is exchanged, so the first message that reaches
    // subclassProcedure already finds them.
    SetPropW(window, subclassProcedureProperty, reinterpret_cast<HANDLE>(previous));
    SetPropW(window, subclassTooltipProperty, tip.window);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProcedure));
}

// Takes the subclass off when no other tool of this tooltip needs it and nobody has
// subclassed the window after us (then our procedure stays and relays to nobody).
void unsubclass(Tooltip& tip, HWND window)
{
    if (!IsWindow(window) || GetPropW(window, subclassTooltipProperty) != tip.window)
        return;
    // The tool being removed must already be out of tip.tools, or it would itself count as one
    // that still needs the subclass.
    for (const Tool& tool : tip.tools)
        if ((tool.flags & TTF_SUBCLASS) && toolWindow(tool) == window)
            return;
    RemovePropW(window, subclassTooltipProperty);
    // Another procedure now sits on top of ours and probably calls it. Putting back the previous
    // one would cut that procedure out, so ours stays, and so does the property it needs to pass
    // messages on.
    if (GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(subclassProcedure))
        return;
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, subclassProcedureProperty));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropW(window, subclassProcedureProperty);
}

// --- tool messages ------------------------------------------------------------------

template <class Info>
bool readableInfo(const Info* info)
{
    // Callers may use the older, shorter structure that ends before lParam. Anything shorter lacks
    // fields that are read here and is refused.
    return info != nullptr && info->cbSize >= offsetof(Info, lParam);
}

template <class Info>
LPARAM lParamOf(const Info& info)
{
    // lParam is read only if the caller's structure reaches to its end; for the short form the
    // tool gets 0.
    return info.cbSize >= offsetof(Info, lpReserved) ? info.lParam : 0;
}

// Sorts the caller's text into one of the three kinds. The kind alone decides which field counts
// later, so a text left over from an earlier kind is harmless.
void setText(Tool& tool, const TOOLINFOW& info)
{
    tool.narrow = false;
    tool.instance = info.hinst;
    if (info.lpszText == LPSTR_TEXTCALLBACKW) {
        tool.kind = TextKind::callback;
    } else if (info.hinst != nullptr && info.lpszText != nullptr && isIntegerId(info.lpszText)) {
        tool.kind = TextKind::resource;
        tool.resourceId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText));
    } else {
        tool.kind = TextKind::stored;
        // An integer id without a module to load it from cannot be a string address and leaves an
        // empty text, which shows no tip.
        tool.text = info.lpszText != nullptr && !isIntegerId(info.lpszText) ? info.lpszText : u"";
    }
}

void setText(Tool& tool, const TOOLINFOA& info)
{
    tool.instance = info.hinst;
    if (info.lpszText == LPSTR_TEXTCALLBACKA) {
        tool.kind = TextKind::callback;
        // Just a callback tool has to remember that it is narrow, since its questions must go out
        // in that form. Narrow stored texts are widened here once and for all.
        tool.narrow = true;
    } else if (info.hinst != nullptr && info.lpszText != nullptr && isIntegerId(info.lpszText)) {
        tool.kind = TextKind::resource;
        tool.resourceId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText));
    } else {
        tool.kind = TextKind::stored;
        tool.text = info.lpszText != nullptr && !isIntegerId(info.lpszText) ? widenNarrow(info.lpszText)
                                                                             : std::u16string();
    }
}

// Registers a copy of the caller's description, so the structure and its text need not outlive the
// message. Keys are not checked for duplicates; a second tool with the same key is added behind
// the first.
template <class Info>
LRESULT onAddTool(Tooltip& tip, const Info* info)
{
    if (!readableInfo(info))
        return FALSE;
    Tool tool;
    tool.flags = info->uFlags;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    tool.lParam = lParamOf(*info);
    setText(tool, *info);
    tip.tools.push_back(std::move(tool));
    // `tool` has been moved from by now, so the window is taken from the element in the list.
    if (info->uFlags & TTF_SUBCLASS)
        subclass(tip, toolWindow(tip.tools.back()));
    return TRUE;
}

LRESULT onDeleteTool(Tooltip& tip, const TOOLINFOW* info)
{
    ToolKey key = keyFrom(info);
    if (!readableInfo(info) || findTool(tip, key) == nullptr)
        return 0;
    // The tip is popped while the tool is still listed, because popTip looks it up to send TTN_POP
    // to its window.
    if (tip.shown == key || tip.pending == key) {
        popTip(tip);
        if (tip.destroyed)
            return 0;
    }
    // Searched for anew, since the handler of TTN_POP may itself have changed the list or deleted
    // this tool.
    auto found = std::find_if(tip.tools.begin(), tip.tools.end(), [&](const Tool& tool) { return keyOf(tool) == key; });
    if (found == tip.tools.end())
        return 0;
    // The copy outlives the erased element, and unsubclass needs both: the tool's window and a
    // list that no longer holds the tool.
    Tool removed = *found;
    tip.tools.erase(found);
    if (removed.flags & TTF_SUBCLASS)
        unsubclass(tip, toolWindow(removed));
    if (tip.suppressed == key)
        tip.suppressed = noTool;
    return 0;
}

// Fills what TOOLINFOW holds; a stored text is copied into the caller's lpszText, at
// most 79 units and the terminator (the documented room of that buffer).
void fillInfo(const Tool& tool, TOOLINFOW& info)
{
    info.uFlags = tool.flags;
    info.hwnd = tool.hwnd;
    info.uId = tool.id;
    info.rect = tool.rect;
    info.hinst = tool.instance;
    // A caller with the short structure has no room for lParam; writing it would overwrite
    // whatever follows.
    if (info.cbSize >= offsetof(TOOLINFOW, lpReserved))
        info.lParam = tool.lParam;
    switch (tool.kind) {
    case TextKind::callback: info.lpszText = LPSTR_TEXTCALLBACKW; break;
    case TextKind::resource: info.lpszText = MAKEINTRESOURCEW(tool.resourceId); break;
    case TextKind::stored:
        // On entry lpszText has to point to a buffer of the caller's. Null, a resource id or the
        // callback mark is no such place, and the text is then left out while the other fields are
        // still filled.
        if (info.lpszText != nullptr && !isIntegerId(info.lpszText) && info.lpszText != LPSTR_TEXTCALLBACKW) {
            // A text of 200 units is cut to 79 at indexes 0 to 78, with the terminator at 79.
            std::size_t count = std::min<std::size_t>(tool.text.size(), 79);
            std::memcpy(info.lpszText, tool.text.data(), count * sizeof(WCHAR));
            info.lpszText[count] = 0;
        }
        break;
    }
}

// The structure works both ways: its window and id select the tool, and the rest is filled in. An
// unknown tool gives FALSE and leaves the structure untouched.
LRESULT onGetToolInfo(Tooltip& tip, TOOLINFOW* info)
{
    if (!readableInfo(info))
        return FALSE;
    Tool* tool = findTool(tip, keyFrom(info));
    if (tool == nullptr)
        return FALSE;
    fillInfo(*tool, *info);
    return TRUE;
}

// Replaces all but the key of an existing tool. A tip that is already showing keeps its text,
// unlike with onUpdateText.
LRESULT onSetToolInfo(Tooltip& tip, const TOOLINFOW* info)
{
    if (!readableInfo(info))
        return 0;
    Tool* tool = findTool(tip, keyFrom(info));
    if (tool == nullptr)
        return 0;
    tool->flags = info->uFlags;
    tool->rect = info->rect;
    tool->lParam = lParamOf(*info);
    setText(*tool, *info);
    return 0;
}

// TTM_GETTEXTW: wParam is the buffer's size in units.
LRESULT onGetText(Tooltip& tip, WPARAM size, TOOLINFOW* info)
{
    // A size of 0 must stop here, because size - 1 below would wrap to a huge number and the copy
    // would have no limit.
    if (!readableInfo(info) || info->lpszText == nullptr || isIntegerId(info->lpszText) || size == 0)
        return 0;
    Tool* tool = findTool(tip, keyFrom(info));
    std::u16string text;
    // A callback tool is not asked, so it gives an empty string, as an unknown tool does. In both
    // cases the buffer is still terminated.
    if (tool != nullptr && tool->kind != TextKind::callback)
        text = tool->kind == TextKind::stored ? tool->text : resourceText(tool->instance, tool->resourceId);
    // One unit is kept for the terminator: a buffer of 10 takes at most 9 units, and the result
    // counts those without the terminator.
    std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(info->lpszText, text.data(), count * sizeof(WCHAR));
    info->lpszText[count] = 0;
    return static_cast<LRESULT>(count);
}

// Changes the text and, if this tool's tip is showing, runs showTip again. For a new text that is
// not empty, the window is thus measured and placed afresh and the autopop delay starts over.
LRESULT onUpdateText(Tooltip& tip, const TOOLINFOW* info)
{
    if (!readableInfo(info))
        return 0;
    ToolKey key = keyFrom(info);
    Tool* tool = findTool(tip, key);
    if (tool == nullptr)
        return 0;
    setText(*tool, *info);
    if (tip.shown == key) {
        tip.shown = noTool;
        showTip(tip, key);
    }
    return 0;
}

LRESULT onSetDelay(Tooltip& tip, WPARAM which, LPARAM lParam)
{
    // Only the low 16 bits count, read as a signed number, so a delay is at most 32767 ms. A
    // passed 60000 becomes -5536 and, being negative, resets the delay to its default.
    const int given = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    const bool reset = given < 0;
    switch (which) {
    case TTDT_AUTOMATIC: {
        // One value sets all three: 800 gives 800 to wait, 8000 to stay and 160 for the reshow
        // delay.
        int initial = reset ? defaultInitialDelay : given;
        tip.initialDelay = initial;
        tip.autopopDelay = initial * 10;
        tip.reshowDelay = initial / 5;
        break;
    }
    case TTDT_INITIAL: tip.initialDelay = reset ? defaultInitialDelay : given; break;
    // The default is worked out from the initial delay in force now, so it depends on what was set
    // before; with an initial delay of 200 it is 2000.
    case TTDT_AUTOPOP: tip.autopopDelay = reset ? tip.initialDelay * 10 : given; break;
    case TTDT_RESHOW: tip.reshowDelay = reset ? tip.initialDelay / 5 : given; break;
    default: break;
    }
    return 0;
}

// TTDT_AUTOMATIC is no delay of its own and gives 0 like an unknown value.
LRESULT onGetDelay(const Tooltip& tip, WPARAM which)
{
    switch (which) {
    case TTDT_INITIAL: return tip.initialDelay;
    case TTDT_AUTOPOP: return tip.autopopDelay;
    case TTDT_RESHOW: return tip.reshowDelay;
    default: return 0;
    }
}

// --- painting -------------------------------------------------------------------------

void paint(Tooltip& tip, HDC dc)
{
    // Draws from tip.shownText, the text that was measured, and does not ask the tool again;
    // painting therefore sends no notification to the owner.
    RECT client{};
    GetClientRect(tip.window, &client);
    DcState saved(dc, fontOf(tip));
    fillSolid(dc, client, tip.background);
    frameSolid(dc, client, tipBorder);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, tip.textColour);
    // The sides follow tipSize. The vertical padding is not taken off because DT_VCENTER spreads
    // it evenly above and below the text.
    RECT text{client.left + borderWidth + paddingX + tip.margin.left, client.top + borderWidth + tip.margin.top,
              client.right - borderWidth - paddingX - tip.margin.right,
              client.bottom - borderWidth - tip.margin.bottom};
    // DT_NOPREFIX is needed because shownForm has already dealt with the ampersands; an '&' that
    // is left is meant to be seen.
    DrawTextW(dc, tip.shownText.c_str(), static_cast<int>(tip.shownText.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT onPaintMessage(Tooltip& tip, HDC given)
{
    // A null DC stands for WM_PAINT; WM_PRINTCLIENT brings its own. The area passed to the
    // callback is ignored, and the whole tip is drawn.
    return paintOrPrint(tip.window, given, [&](HDC dc, const RECT&) { paint(tip, dc); });
}

// --- messages -------------------------------------------------------------------------

LRESULT onCreate(Tooltip& tip)
{
    // Whatever its creator asked: a popup of its own that never activates.
    LONG style = GetWindowLongW(tip.window, GWL_STYLE);
    // WS_CHILD and WS_POPUP exclude each other, so the one is removed as the other is set. The
    // remaining style bits, the TTS_ ones among them, are kept.
    SetWindowLongW(tip.window, GWL_STYLE, (style & ~static_cast<LONG>(WS_CHILD)) | static_cast<LONG>(WS_POPUP));
    LONG exStyle = GetWindowLongW(tip.window, GWL_EXSTYLE);
    SetWindowLongW(tip.window, GWL_EXSTYLE,
                   exStyle | static_cast<LONG>(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE));
    return 0;
}

LRESULT onNewToolRect(Tooltip& tip, const TOOLINFOW* info)
{
    if (Tool* tool = readableInfo(info) ? findTool(tip, keyFrom(info)) : nullptr)
        tool->rect = info->rect;
    return 0;
}

LRESULT onEnumTools(Tooltip& tip, WPARAM index, TOOLINFOW* info)
{
    if (index >= tip.tools.size() || !readableInfo(info))
        return FALSE;
    fillInfo(tip.tools[index], *info);
    return TRUE;
}

LRESULT onGetCurrentTool(Tooltip& tip, TOOLINFOW* info)
{
    Tool* tool = findTool(tip, tip.shown);
    if (tool != nullptr && readableInfo(info))
        fillInfo(*tool, *info);
    return tool != nullptr ? TRUE : FALSE;
}

LRESULT onHitTestMessage(Tooltip& tip, TTHITTESTINFOW* test)
{
    if (test == nullptr)
        return FALSE;
    Tool* tool = findTool(tip, toolAt(tip, test->hwnd, test->pt));
    if (tool == nullptr)
        return FALSE;
    if (test->ti.cbSize >= offsetof(TOOLINFOW, lParam))
        fillInfo(*tool, test->ti);
    return TRUE;
}

LRESULT onActivate(Tooltip& tip, bool active)
{
    tip.active = active;
    if (!tip.active)
        popTip(tip);
    return 0;
}

// TTM_POPUP: the tip of the tool under the pointer, at once.
LRESULT onPopup(Tooltip& tip)
{
    for (const Tool& tool : tip.tools)
        if (pointerOnTool(tool)) {
            showTip(tip, keyOf(tool));
            break;
        }
    return 0;
}

LRESULT onSetMargin(Tooltip& tip, const RECT* margin)
{
    if (margin != nullptr)
        tip.margin = RECT{std::clamp<LONG>(margin->left, 0, maximumMargin), std::clamp<LONG>(margin->top, 0, maximumMargin),
                          std::clamp<LONG>(margin->right, 0, maximumMargin),
                          std::clamp<LONG>(margin->bottom, 0, maximumMargin)};
    return 0;
}

LRESULT onSetMaximumWidth(Tooltip& tip, int width)
{
    int previous = tip.maximumWidth;
    tip.maximumWidth = width;
    return previous;
}

// WM_DESTROY: timers stopped, the tools dropped and their windows' subclassing undone.
void onDestroy(Tooltip& tip)
{
    stopTimers(tip);
    std::vector<Tool> tools = std::move(tip.tools);
    tip.tools.clear();
    for (const Tool& tool : tools)
        if (tool.flags & TTF_SUBCLASS)
            unsubclass(tip, toolWindow(tool));
}

LRESULT dispatch(Tooltip& tip, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = tip.window;
    switch (message) {
    case WM_CREATE: return onCreate(tip);
    case TTM_ADDTOOLW: return onAddTool(tip, reinterpret_cast<const TOOLINFOW*>(lParam));
    case TTM_ADDTOOLA: return onAddTool(tip, reinterpret_cast<const TOOLINFOA*>(lParam));
    case TTM_DELTOOLW: return onDeleteTool(tip, reinterpret_cast<const TOOLINFOW*>(lParam));
    case TTM_NEWTOOLRECTW: return onNewToolRect(tip, reinterpret_cast<const TOOLINFOW*>(lParam));
    case TTM_GETTOOLINFOW: return onGetToolInfo(tip, reinterpret_cast<TOOLINFOW*>(lParam));
    case TTM_SETTOOLINFOW: return onSetToolInfo(tip, reinterpret_cast<const TOOLINFOW*>(lParam));
    case TTM_GETTEXTW: return onGetText(tip, wParam, reinterpret_cast<TOOLINFOW*>(lParam));
    case TTM_UPDATETIPTEXTW: return onUpdateText(tip, reinterpret_cast<const TOOLINFOW*>(lParam));
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(tip.tools.size());
    case TTM_ENUMTOOLSW: return onEnumTools(tip, wParam, reinterpret_cast<TOOLINFOW*>(lParam));
    case TTM_GETCURRENTTOOLW: return onGetCurrentTool(tip, reinterpret_cast<TOOLINFOW*>(lParam));
    case TTM_HITTESTW: return onHitTestMessage(tip, reinterpret_cast<TTHITTESTINFOW*>(lParam));
    case TTM_RELAYEVENT:
        if (auto* relayed = reinterpret_cast<const MSG*>(lParam))
            onRelay(tip, *relayed);
        return 0;
    case TTM_ACTIVATE: return onActivate(tip, wParam != 0);
    case TTM_SETDELAYTIME: return onSetDelay(tip, wParam, lParam);
    case TTM_GETDELAYTIME: return onGetDelay(tip, wParam);
    case TTM_POP: popTip(tip); return 0;
    case TTM_POPUP: return onPopup(tip);
    case TTM_UPDATE: InvalidateRect(window, nullptr, TRUE); return 0;
    case TTM_WINDOWFROMPOINT: {
        auto* point = reinterpret_cast<const POINT*>(lParam);
        return point != nullptr ? reinterpret_cast<LRESULT>(WindowFromPoint(*point)) : 0;
    }
    case TTM_SETTIPBKCOLOR: tip.background = static_cast<COLORREF>(wParam); return 0;
    case TTM_GETTIPBKCOLOR: return static_cast<LRESULT>(tip.background);
    case TTM_SETTIPTEXTCOLOR: tip.textColour = static_cast<COLORREF>(wParam); return 0;
    case TTM_GETTIPTEXTCOLOR: return static_cast<LRESULT>(tip.textColour);
    case TTM_SETMARGIN: return onSetMargin(tip, reinterpret_cast<const RECT*>(lParam));
    case TTM_GETMARGIN:
        if (auto* margin = reinterpret_cast<RECT*>(lParam))
            *margin = tip.margin;
        return 0;
    case TTM_SETMAXTIPWIDTH: return onSetMaximumWidth(tip, static_cast<int>(lParam));
    case TTM_GETMAXTIPWIDTH: return tip.maximumWidth;
    case WM_TIMER: onTimer(tip, wParam); return 0;
    case WM_SETFONT:
        tip.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tip.font);
    case WM_PAINT: return onPaintMessage(tip, nullptr);
    case WM_PRINTCLIENT: return onPaintMessage(tip, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_DESTROY: onDestroy(tip); break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK tooltipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Finds the Tooltip that belongs to the window and hands the message to dispatch with it.
    return stateProcedure<Tooltip>(window, message, wParam, lParam, dispatch);
}

} // namespace

} // namespace platform::controls::tooltip

namespace platform::controls {

void registerTooltipClass()
{
    // CS_SAVEBITS suits a small window that shows briefly: the system may keep the pixels beneath
    // it and put them back without having the windows below repaint.
    registerControlClass({TOOLTIPS_CLASSW, tooltip::tooltipProcedure, CS_SAVEBITS});
}

} // namespace platform::controls
