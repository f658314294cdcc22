// Sequences of window operations on the headless host: windows of every class in the
// table (window_classes.cpp) created under the parent or under each other, their
// messages sent with arguments of the right sizes, destroyed, used again through
// their stale handles and through forged ones, moved, restyled, given input by the
// host and painted. The parent destroys chosen windows inside their notifications.
// Modal paths too: dialogs from templates (modal and modeless), message boxes and
// tracked popup menus, whose loops run further operations each time their queue drains
// (timers armed and fired inside them, windows re-parented and destroyed under them);
// hooks of every kind the platform has; and callbacks (notifications, commands, menu
// messages, timer, hook and dialog procedures) that re-parent, destroy, end a modal loop
// or run operations of their own.
// No loop waits for ever: when the input or the step budget is used up, a waiting loop
// gets what a user ends it with (buttons up, Escape, Return, EndMenu, EndDialog), and
// after a few of those nothing more, which makes GetMessageW answer WM_QUIT and every
// loop end as Win32's do.
//
// Call flow: LLVMFuzzerTestOneInput -> a fresh HeadlessHost and top-level parent ->
//   step() per operation byte -> create / sendFromTable / destroy / input / paint ...
//   / modal operations -> waiting() in their loops -> step() ...
//   notifications, callbacks -> windowProcedure, dialogProcedure, hook and timer
//   procedures -> callback(): destroy in notify, SetParent, end a modal, nested steps
#include "window_fuzz.h"

#include "dialogs/dialog_classes.h"
#include "host/headless/headless_host.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace fuzz {

namespace {

using platform::headless::HeadlessHost;

constexpr int stepsPerInput = 200;
constexpr std::size_t windowsPerInput = 24;
constexpr int modalDepthLimit = 3;
constexpr int callbackDepthLimit = 2;
constexpr int stepsPerWait = 4;
constexpr int wayOutAttempts = 6;
constexpr std::size_t hookSlots = 4;
// The parameter of the dialogs run modally, so that WM_INITDIALOG knows which they are.
constexpr LPARAM modalDialogMarker = 0x6D6F64;

WindowRun* currentRun = nullptr;
class WindowFuzz;
WindowFuzz* currentFuzz = nullptr;
void callbackFromWindow();

void answerDisplayInfo(WindowRun& run, NMHDR& header)
{
    if (header.code != LVN_GETDISPINFOW)
        return;
    auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
    if ((info.item.mask & LVIF_TEXT) == 0 || info.item.pszText == nullptr || info.item.cchTextMax <= 0)
        return;
    const std::u16string text = run.input.text(40);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(info.item.cchTextMax - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), info.item.pszText);
    info.item.pszText[length] = 0;
}

LRESULT onNotify(WindowRun& run, NMHDR& header)
{
    for (auto it = run.destroyInNotify.begin(); it != run.destroyInNotify.end(); ++it)
        if (*it == header.hwndFrom) {
            run.destroyInNotify.erase(it);
            DestroyWindow(header.hwndFrom);
            return run.input.flag();
        }
    answerDisplayInfo(run, header);
    return run.input.byte() % 4 == 0; // vetoes a changing notification now and then
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && currentRun && lParam)
        return onNotify(*currentRun, *reinterpret_cast<NMHDR*>(lParam));
    switch (message) {
    case WM_COMMAND:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_PARENTNOTIFY:
    case WM_CAPTURECHANGED:
    case WM_TIMER: callbackFromWindow(); break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void registerClasses()
{
    static const bool registered = [] {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES | ICC_COOL_CLASSES}; // the rebar too
        InitCommonControlsEx(&init);
        platform::dialogs::registerDialogClasses(); // user32's own, as at a program's start
        WNDCLASSEXW plain{};
        plain.cbSize = sizeof plain;
        plain.style = CS_DBLCLKS;
        plain.lpfnWndProc = windowProcedure;
        plain.hInstance = GetModuleHandleW(nullptr);
        plain.lpszClassName = plainClassName;
        return RegisterClassExW(&plain) != 0;
    }();
    static_cast<void>(registered);
}

// Every call reads at most one of its arguments from the input, the others from named
// locals read before it: the order in which a call's arguments are evaluated differs
// between compilers, and an input must mean the same operations in the GCC replay as in
// the clang fuzzer that found it.
class WindowFuzz {
public:
    WindowFuzz(HeadlessHost& host, FuzzInput& input) : host(host), run{input, {}, {}, {}, {}, {}}
    {
        currentRun = &run;
        currentFuzz = this;
        HWND parent = CreateWindowExW(0, plainClassName, u"fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        run.windows.push_back({parent, -1});
        addWaitingStep();
    }
    ~WindowFuzz()
    {
        // Hooks and thread timers outlive windows: none may reach the next run.
        for (HHOOK& hook : hooks)
            if (hook)
                UnhookWindowsHookEx(std::exchange(hook, nullptr));
        for (UINT_PTR timer : threadTimers)
            KillTimer(nullptr, timer);
        for (HMENU menu : run.menus)
            DestroyMenu(menu);
        for (HIMAGELIST list : run.imageLists)
            ImageList_Destroy(list);
        currentRun = nullptr;
        currentFuzz = nullptr;
    }

    bool exhausted() const { return run.input.empty() || stepsTaken >= stepsPerInput; }
    void step();
    void callback();
    LRESULT hook(std::size_t slot, int code, WPARAM wParam, LPARAM lParam);
    INT_PTR dialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    FuzzInput& input() { return run.input; }
    HWND anyWindow();
    POINT anyPoint();
    void create();
    void sendFromTable();
    void inject();
    void changeWindow();
    void modalOrCallbackOperation();
    void createOwned();
    void reparent();
    void addMade(HWND window);
    void runDialog();
    void createModeless();
    void showMessageBox();
    void trackMenu();
    void installHook();
    void setTimer();
    void followOwnerLinks();
    void endModal();
    void emptyTooltip();
    void addWaitingStep();
    void waiting();
    void wayOut();

    HeadlessHost& host;
    WindowRun run;
    int stepsTaken = 0;
    int modalDepth = 0;
    int callbackDepth = 0;
    int wayOutsLeft = wayOutAttempts;
    std::vector<HWND> modalDialogs; // innermost last
    std::array<HHOOK, hookSlots> hooks{};
    std::array<int, hookSlots> hookKinds{};
    std::vector<UINT_PTR> threadTimers;
};

void callbackFromWindow()
{
    if (currentFuzz)
        currentFuzz->callback();
}

void CALLBACK timerProcedure(HWND, UINT, UINT_PTR, DWORD)
{
    callbackFromWindow();
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return currentFuzz ? currentFuzz->dialogMessage(dialog, message, wParam, lParam) : FALSE;
}

template <std::size_t slot>
LRESULT CALLBACK hookProcedure(int code, WPARAM wParam, LPARAM lParam)
{
    return currentFuzz ? currentFuzz->hook(slot, code, wParam, lParam) : 0;
}

constexpr HOOKPROC hookProcedures[hookSlots] = {hookProcedure<0>, hookProcedure<1>, hookProcedure<2>,
                                                hookProcedure<3>};

HWND WindowFuzz::anyWindow()
{
    if (input().byte() % 32 == 0)
        return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(input().dword())); // forged
    return run.windows[input().below(run.windows.size())].handle;
}

POINT WindowFuzz::anyPoint()
{
    if (input().byte() % 8 == 0)
        return POINT{input().anyInt(), input().anyInt()};
    return POINT{static_cast<LONG>(input().below(660)) - 10, static_cast<LONG>(input().below(500)) - 10};
}

void WindowFuzz::create()
{
    if (run.windows.size() >= windowsPerInput)
        return;
    const auto classes = fuzzedWindowClasses();
    const int classIndex = static_cast<int>(input().below(classes.size()));
    const FuzzedWindowClass& windowClass = classes[static_cast<std::size_t>(classIndex)];
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (!windowClass.styles.empty())
        style |= windowClass.styles[input().below(windowClass.styles.size())];
    if (input().byte() % 8 == 0)
        style |= input().dword() & 0x0000FFFF; // any of the class's own style bits
    const HWND parent = input().byte() % 4 == 0 ? anyWindow() : run.windows.front().handle;
    const std::u16string text = input().text(20);
    const int x = static_cast<int>(input().below(600));
    const int y = static_cast<int>(input().below(440));
    const int width = input().byte() % 8 == 0 ? input().anyInt() : static_cast<int>(input().below(640));
    const int height = input().byte() % 8 == 0 ? input().anyInt() : static_cast<int>(input().below(480));
    const DWORD exStyle = input().flag() ? WS_EX_CLIENTEDGE : 0;
    const auto id = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(input().byte()));
    HWND made = CreateWindowExW(exStyle, windowClass.name, text.c_str(), style, x, y, width, height, parent, id,
                                GetModuleHandleW(nullptr), nullptr);
    if (made)
        run.windows.push_back({made, classIndex});
}

void WindowFuzz::sendFromTable()
{
    const MadeWindow& target = run.windows[input().below(run.windows.size())];
    const auto classes = fuzzedWindowClasses();
    std::span<const FuzzedMessage> messages = commonMessages();
    if (input().byte() % 4 != 0) {
        // A control gets its own class's messages only: the control messages of
        // different classes share numbers (WM_USER + n), so a status bar's message is a
        // toolbar message with other arguments. Windows of no control class get any.
        const bool anyClass =
            target.classIndex < 0 || classes[static_cast<std::size_t>(target.classIndex)].messages.empty();
        const std::size_t classIndex = anyClass ? input().below(classes.size()) : static_cast<std::size_t>(target.classIndex);
        if (!classes[classIndex].messages.empty())
            messages = classes[classIndex].messages;
    }
    const FuzzedMessage& chosen = messages[input().below(messages.size())];
    // Now and then to a forged handle instead (the target's own may be stale already).
    const HWND window = input().byte() % 32 == 0 ? reinterpret_cast<HWND>(static_cast<std::uintptr_t>(input().dword()))
                                                 : target.handle;
    chosen.generate(run, window, chosen.message);
}

void WindowFuzz::inject()
{
    const unsigned modifiers = input().byte() % 8;
    const auto button = static_cast<platform::MouseButton>(input().below(3));
    switch (input().byte() % 8) {
    case 0: host.click(anyPoint(), button, modifiers); break;
    case 1: host.doubleClick(anyPoint(), button, modifiers); break;
    case 2: {
        const POINT from = anyPoint();
        const POINT to = anyPoint();
        host.drag(from, to, button, 1 + static_cast<int>(input().below(6)), modifiers);
        break;
    }
    case 3: {
        const POINT at = anyPoint();
        host.wheel(at, input().anyInt() % 1200, modifiers);
        break;
    }
    case 4: host.moveMouse(anyPoint(), modifiers); break;
    case 5: host.pressKey(input().byte(), modifiers); break;
    case 6: host.typeText(input().text(8)); break;
    default:
        const UINT key = input().byte();
        host.keyDown(key, modifiers, static_cast<char16_t>(input().word()));
        host.keyUp(input().byte(), modifiers);
        break;
    }
}

void WindowFuzz::changeWindow()
{
    const HWND window = anyWindow();
    switch (input().byte() % 10) {
    case 0: {
        const WINDOWPOS to{nullptr, nullptr, input().anyInt() % 2000, input().anyInt() % 2000, input().anyInt(),
                           input().anyInt(), SWP_NOZORDER | (input().flag() ? SWP_NOACTIVATE : 0u)};
        SetWindowPos(window, nullptr, to.x, to.y, to.cx, to.cy, to.flags);
        break;
    }
    case 1: {
        const RECT to{static_cast<LONG>(input().below(600)), static_cast<LONG>(input().below(400)),
                      static_cast<LONG>(input().below(700)), static_cast<LONG>(input().below(500))};
        MoveWindow(window, to.left, to.top, to.right, to.bottom, input().flag());
        break;
    }
    case 2: ShowWindow(window, input().flag() ? SW_HIDE : SW_SHOW); break;
    case 3: EnableWindow(window, input().flag()); break;
    case 4: SetFocus(window); break;
    case 5: input().flag() ? static_cast<void>(SetCapture(window)) : static_cast<void>(ReleaseCapture()); break;
    case 6: {
        RECT rect = input().plain<RECT>();
        const RECT* area = input().flag() ? &rect : nullptr;
        InvalidateRect(window, area, input().flag());
        break;
    }
    case 7: UpdateWindow(window); break;
    case 8: SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(input().dword())); break;
    default: SetWindowTextW(window, input().text(40).c_str()); break;
    }
}

void WindowFuzz::step()
{
    if (exhausted())
        return;
    ++stepsTaken;
    const std::uint8_t operation = input().byte();
    if (operation >= 240) {
        modalOrCallbackOperation();
        return;
    }
    switch (operation % 12) {
    case 0: case 1: create(); break;
    case 2: case 3: case 4: case 5: sendFromTable(); break;
    case 6: DestroyWindow(anyWindow()); break;
    case 7: inject(); break;
    case 8: host.runUntilIdle(); break;
    case 9: host.advanceClock(input().below(2000)); host.runUntilIdle(); break;
    case 10: changeWindow(); break;
    default:
        if (run.destroyInNotify.size() < 8)
            run.destroyInNotify.push_back(anyWindow());
        break;
    }
}

} // namespace

int classIndexOf(HWND window);

namespace {

int classIndexOfName(const std::u16string& name)
{
    const auto classes = fuzzedWindowClasses();
    for (std::size_t i = 0; i < classes.size(); ++i)
        if (name == classes[i].name)
            return static_cast<int>(i);
    return -1;
}

void WindowFuzz::modalOrCallbackOperation()
{
    switch (input().byte() % 16) {
    case 0: createOwned(); break;
    case 1: case 2: reparent(); break;
    case 3: runDialog(); break;
    case 4: createModeless(); break;
    case 5: showMessageBox(); break;
    case 6: trackMenu(); break;
    case 7: installHook(); break;
    case 8: {
        const std::size_t slot = input().below(hookSlots);
        if (hooks[slot])
            UnhookWindowsHookEx(std::exchange(hooks[slot], nullptr));
        break;
    }
    case 9: setTimer(); break;
    case 10: KillTimer(anyWindow(), input().below(4)); break;
    case 11: followOwnerLinks(); break;
    case 12: endModal(); break;
    case 13: emptyTooltip(); break;
    case 14:
        if (!run.menus.empty())
            DestroyMenu(run.menus[input().below(run.menus.size())]); // the tracked one too
        break;
    default: callback(); break;
    }
}

// A window the platform made (a dialog and its items), so that operations reach it.
void WindowFuzz::addMade(HWND window)
{
    if (window == nullptr || run.windows.size() >= 2 * windowsPerInput)
        return;
    run.windows.push_back({window, classIndexOf(window)});
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (run.windows.size() < 2 * windowsPerInput)
            run.windows.push_back({child, classIndexOf(child)});
}

// A popup or overlapped window owned by any window: owner links are what SetParent and
// DestroyWindow must keep sound wherever the owned window sits.
void WindowFuzz::createOwned()
{
    if (run.windows.size() >= windowsPerInput)
        return;
    static constexpr DWORD styles[] = {WS_POPUP | WS_VISIBLE, WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                       WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_POPUP};
    const DWORD style = styles[input().below(std::size(styles))];
    const HWND owner = anyWindow();
    const int x = static_cast<int>(input().below(600));
    const int y = static_cast<int>(input().below(440));
    const int width = static_cast<int>(input().below(400));
    const int height = static_cast<int>(input().below(300));
    addMade(CreateWindowExW(0, plainClassName, u"owned", style, x, y, width, height, owner, nullptr,
                            GetModuleHandleW(nullptr), nullptr));
}

void WindowFuzz::reparent()
{
    const HWND child = anyWindow();
    const HWND parent = input().byte() % 4 == 0 ? nullptr : anyWindow();
    SetParent(child, parent);
}

void WindowFuzz::runDialog()
{
    if (modalDepth >= modalDepthLimit)
        return;
    const std::vector<DWORD> dialog = dialogTemplate(input());
    const HWND owner = input().byte() % 4 == 0 ? nullptr : anyWindow();
    addWaitingStep();
    ++modalDepth;
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(dialog.data()), owner,
                            dialogProcedure, modalDialogMarker);
    --modalDepth;
}

void WindowFuzz::createModeless()
{
    if (run.windows.size() >= windowsPerInput)
        return;
    const std::vector<DWORD> dialog = dialogTemplate(input());
    const HWND parent = input().byte() % 4 == 0 ? nullptr : anyWindow();
    const HWND made = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                                 reinterpret_cast<LPCDLGTEMPLATEW>(dialog.data()), parent,
                                                 dialogProcedure, 0);
    addMade(made);
}

void WindowFuzz::showMessageBox()
{
    if (modalDepth >= modalDepthLimit)
        return;
    const HWND owner = input().byte() % 4 == 0 ? nullptr : anyWindow();
    const std::u16string text = input().text(80);
    const std::u16string caption = input().text(20);
    UINT type = input().byte() % 8 == 0 ? input().dword() : static_cast<UINT>(input().below(7)); // buttons
    type |= input().byte() & MB_ICONMASK;
    type |= static_cast<UINT>(input().below(4)) << 8; // the default button
    addWaitingStep();
    ++modalDepth;
    MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    --modalDepth;
}

void WindowFuzz::trackMenu()
{
    if (modalDepth >= modalDepthLimit)
        return;
    HMENU menu = popupMenu(run);
    static constexpr UINT flagChoices[] = {TPM_LEFTALIGN | TPM_RIGHTBUTTON, TPM_RETURNCMD, TPM_NONOTIFY | TPM_RETURNCMD,
                                           TPM_CENTERALIGN | TPM_VCENTERALIGN, TPM_RIGHTALIGN | TPM_BOTTOMALIGN};
    UINT flags = flagChoices[input().below(std::size(flagChoices))];
    if (input().byte() % 8 == 0)
        flags = input().dword() & ~TPM_RECURSE;
    const POINT at = anyPoint();
    const HWND owner = anyWindow();
    TPMPARAMS params{sizeof params, input().plain<RECT>()};
    const bool exclude = input().flag();
    addWaitingStep();
    ++modalDepth;
    TrackPopupMenuEx(menu, flags, at.x, at.y, owner, exclude ? &params : nullptr);
    --modalDepth;
}

void WindowFuzz::installHook()
{
    const std::size_t slot = input().below(hookSlots);
    static constexpr int kinds[] = {WH_MSGFILTER, WH_GETMESSAGE, WH_CBT};
    const int kind = kinds[input().below(std::size(kinds))];
    if (hooks[slot])
        UnhookWindowsHookEx(std::exchange(hooks[slot], nullptr));
    hookKinds[slot] = kind;
    hooks[slot] = SetWindowsHookExW(kind, hookProcedures[slot], nullptr, 0);
}

LRESULT WindowFuzz::hook(std::size_t slot, int code, WPARAM wParam, LPARAM lParam)
{
    const HHOOK self = hooks[slot];
    if (code >= 0 && !exhausted()) {
        const std::uint8_t choice = input().byte() % 16;
        if (choice == 15)
            return 1; // the message filtered out, the window's creation refused
        if (choice == 14 && hookKinds[slot] == WH_GETMESSAGE && lParam)
            reinterpret_cast<MSG*>(lParam)->message = WM_NULL;
        if (choice == 13)
            callback();
    }
    return CallNextHookEx(self, code, wParam, lParam);
}

void WindowFuzz::setTimer()
{
    const bool thread = input().byte() % 4 == 0;
    const HWND window = thread ? nullptr : anyWindow();
    const UINT_PTR id = input().below(4);
    const UINT elapse = input().byte() % 8 == 0 ? static_cast<UINT>(input().anyInt()) : static_cast<UINT>(input().below(500));
    const TIMERPROC procedure = input().flag() ? timerProcedure : nullptr;
    const UINT_PTR made = SetTimer(window, id, elapse, procedure);
    if (thread && made && threadTimers.size() < 16)
        threadTimers.push_back(made);
}

// The owner and parent links of any window, followed and used: stale links read freed
// windows here.
void WindowFuzz::followOwnerLinks()
{
    const HWND window = anyWindow();
    switch (input().byte() % 6) {
    case 0: static_cast<void>(GetWindow(window, GW_OWNER)); break;
    case 1: static_cast<void>(GetParent(window)); break;
    case 2: static_cast<void>(GetAncestor(window, GA_ROOTOWNER)); break;
    case 3: static_cast<void>(GetAncestor(window, input().below(4))); break;
    case 4: SetActiveWindow(window); break;
    default: SetForegroundWindow(window); break;
    }
}

void WindowFuzz::endModal()
{
    switch (input().byte() % 4) {
    case 0: EndMenu(); break;
    case 1:
        if (!modalDialogs.empty())
            EndDialog(modalDialogs.back(), input().anyInt());
        break;
    case 2: host.pressKey(VK_ESCAPE); break;
    default: EndDialog(anyWindow(), input().anyInt()); break;
    }
}

// What a caller emptying a tooltip does: enumerate tool 0 and delete it until none is
// left. Every tool the tooltip enumerates must be one it can delete, or that loop never ends.
void WindowFuzz::emptyTooltip()
{
    std::vector<HWND> tooltips;
    for (const MadeWindow& made : run.windows)
        if (made.classIndex >= 0 && made.classIndex == classIndexOfName(TOOLTIPS_CLASSW))
            tooltips.push_back(made.handle);
    if (tooltips.empty())
        return;
    const HWND tooltip = tooltips[input().below(tooltips.size())];
    for (LRESULT count = SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0); count > 0;) {
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        if (!SendMessageW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)))
            break;
        SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        const LRESULT left = SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0);
        if (left >= count) {
            std::fprintf(stderr, "fuzz_windows: the tool a tooltip enumerates first cannot be deleted\n");
            std::abort();
        }
        count = left;
    }
}

void WindowFuzz::callback()
{
    if (callbackDepth >= callbackDepthLimit || exhausted())
        return;
    ++callbackDepth;
    switch (input().byte() % 8) {
    case 1: reparent(); break;
    case 2: DestroyWindow(anyWindow()); break;
    case 3:
        for (int i = 0; i < 2; ++i)
            step();
        break;
    case 4: endModal(); break;
    case 5: setTimer(); break;
    case 6: host.advanceClock(input().below(1000)); break;
    default: break; // zeros do nothing
    }
    --callbackDepth;
}

INT_PTR WindowFuzz::dialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        if (lParam == modalDialogMarker) {
            modalDialogs.push_back(dialog);
            addMade(dialog);
        }
        callback();
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam)); // as a dialog's own procedure does
        callback();
        return TRUE;
    case WM_NOTIFY: return lParam ? onNotify(run, *reinterpret_cast<NMHDR*>(lParam)) != 0 : FALSE;
    case WM_TIMER: callback(); return TRUE;
    case WM_DESTROY:
        std::erase(modalDialogs, dialog);
        return FALSE;
    default: return FALSE;
    }
}

// Run each time a loop's queue drains (a modal loop or the scroll bar's tracking): a
// few operations inside the loop, then the same again at its next wait, until the input
// or the budget ends; then the way out.
void WindowFuzz::addWaitingStep()
{
    host.addStep([](HeadlessHost&) {
        if (currentFuzz)
            currentFuzz->waiting();
    });
}

void WindowFuzz::waiting()
{
    if (exhausted()) {
        wayOut();
        return;
    }
    for (int i = 0; i < stepsPerWait && !exhausted(); ++i)
        step();
    addWaitingStep();
}

void WindowFuzz::wayOut()
{
    host.releaseButton(host.cursorPosition());
    host.pressKey(VK_ESCAPE);
    EndMenu();
    if (!modalDialogs.empty())
        EndDialog(modalDialogs.back(), IDCANCEL);
    host.pressKey(VK_RETURN); // the message box's default button
    if (--wayOutsLeft > 0)
        addWaitingStep();
}

} // namespace

int classIndexOf(HWND window)
{
    if (window == nullptr || !IsWindow(window))
        return -1;
    WCHAR name[64] = {};
    GetClassNameW(window, name, 64);
    return classIndexOfName(name);
}

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::registerClasses();
    FuzzInput input(data, size);
    platform::headless::HeadlessHost host;
    host.onIdleWaitFailure([](const std::string&) {}); // GetMessageW answers WM_QUIT
    {
        fuzz::WindowFuzz fuzz(host, input);
        while (!fuzz.exhausted())
            fuzz.step();
        host.runUntilIdle();
    }
    return 0;
}
