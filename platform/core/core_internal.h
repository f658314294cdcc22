// The core's own state: window classes, the window tree, the message queue, focus,
// capture, timers and paint bookkeeping, shared by the files of platform/core.
// What must hold: a Window is reached from outside only through the handle table;
// a destroyed window leaves the table at once and its memory is freed only when the
// outermost API call returns (ApiScope), so no frame up the stack touches freed memory.
#pragma once

#include "base/handle_table.h"
#include "base/ui_thread.h"
#include "core/host.h"
#include "core/procedure_watch.h"
#include "core/test_host.h"
#include "gdi/region.h"
#include "win_kernel.h"
#include "win_user.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A deferred batch of BeginDeferWindowPos: positions applied in order at the end.
struct HDWP__ {
    struct Entry {
        HWND window;
        HWND insertAfter;
        int x, y, width, height;
        UINT flags;
    };
    std::vector<Entry> entries;
};

namespace platform::core {

using gdi::Region;

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCWSTR menuName = nullptr; // an integer resource id or `menuNameText`
    std::u16string menuNameText;
    std::vector<BYTE> classBytes;
    int windowCount = 0;
    bool registered = true;
    bool system = false; // the platform's own (registerSystemClass)
};

struct ScrollBar {
    int minimum = 0;
    int maximum = 100;
    UINT page = 0;
    int position = 0;
    int trackPosition = 0;
    UINT disabledArrows = 0; // ESB_* bits
};

// What DefWindowProcW's scroll bar tracking is doing (one at a time, with capture).
struct ScrollTracking {
    HWND window = nullptr;
    int bar = SB_VERT;
    int part = 0;          // ScrollPart
    bool pressedInside = false;
    int thumbOffset = 0;   // pointer position minus thumb start when dragging
    int dragStartPosition = 0;
    bool repeating = false;
};

// A top-level window's picture: the backing image and what of it awaits presenting.
struct Surface {
    BackingImage* backing = nullptr; // made by gdi, opaque here
    int scale = 1;
    RECT pendingPresent{0, 0, 0, 0}; // window coordinates
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    std::shared_ptr<WindowClass> realClass; // the superclass's base (RealGetWindowClassW), once known
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0; // the child id; for other windows the menu value lives in `menu`
    HMENU menu = nullptr;
    LONG_PTR userData = 0;
    std::u16string text;
    std::vector<BYTE> extraBytes;
    std::vector<std::pair<std::u16string, HANDLE>> properties;

    // Tree and z-order: `firstChild` is the topmost child; `next` is the sibling below.
    Window* parent = nullptr; // the desktop for top-level windows; null for the desktop
    Window* owner = nullptr;
    Window* firstChild = nullptr;
    Window* lastChild = nullptr;
    Window* next = nullptr;
    Window* previous = nullptr;

    RECT windowRect{0, 0, 0, 0}; // parent-client coordinates (screen for top-level windows)
    RECT clientRect{0, 0, 0, 0}; // relative to the window's top-left corner

    // Painting: the client update region, and whether the frame needs WM_NCPAINT.
    Region update;
    bool erasePending = false;
    bool framePending = false;
    bool internalPaint = false;
    bool inPaintList = false;
    Window* paintNext = nullptr;
    Window* paintPrevious = nullptr;
    bool redrawDisabled = false; // WM_SETREDRAW FALSE

    ScrollBar horizontal;
    ScrollBar vertical;

    HICON iconBig = nullptr;   // WM_SETICON
    HICON iconSmall = nullptr;
    bool messageOnly = false;
    bool destroying = false;
    bool announced = false; // its parent was told of its creation (WM_PARENTNOTIFY)
    // Minimised and maximised are the WS_MINIMIZE / WS_MAXIMIZE style bits; the rectangle
    // to restore to is kept while the window is in either state.
    RECT normalRect{0, 0, 0, 0};
    bool restoreToMaximized = false; // minimised from maximised (WPF_RESTORETOMAXIMIZED)
    bool hiddenWithOwner = false;    // hidden as its owner was minimised; shown again as it is restored
    WORD uiState = 0; // UISF_HIDEFOCUS | UISF_HIDEACCEL (WM_QUERYUISTATE)
    std::unique_ptr<Surface> surface; // top-level and popup windows only
};

// A hardware event waiting in the queue; routed to a window when it is retrieved,
// so that capture and focus are those of that moment.
struct InputEvent {
    enum class Kind { mouseMove, mouseButton, mouseWheel, key } kind = Kind::mouseMove;
    POINT screen{0, 0};
    MouseButton button = MouseButton::left;
    bool down = false;
    int wheelDelta = 0;
    UINT virtualKey = 0;
    bool repeat = false;
    char16_t character = 0;
    unsigned modifiers = 0;
    WPARAM mouseKeys = 0; // MK_* state right after the event
    DWORD time = 0;
};

// A queue entry of the input queue: raw until routed, then a message.
struct InputEntry {
    InputEvent event;
    std::uint64_t sequence = 0;
    bool routed = false;
    MSG message{};
    char16_t character = 0; // what TranslateMessage makes of a key message
};

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC procedure = nullptr;
    std::uint64_t due = 0;
    bool system = false; // WM_SYSTIMER (0x0118)
};

struct LastClick {
    HWND window = nullptr;
    MouseButton button = MouseButton::left;
    bool client = true;
    POINT screen{0, 0};
    DWORD time = 0;
    bool valid = false;
};

struct MouseTracking {
    HWND window = nullptr;
    DWORD flags = 0;
};

// An installed hook. Its id is its HHOOK value and grows with every installation, so
// the chain of a type runs from the highest id down.
struct Hook {
    std::uint64_t id = 0;
    int type = 0;
    HOOKPROC procedure = nullptr;
};

// A hook procedure running now (innermost last): CallNextHookEx continues below it even
// after it has unhooked itself.
struct HookCall {
    std::uint64_t id = 0;
    int type = 0;
};

// The caret: one per thread; its state is kept, drawing belongs to the control that owns it.
struct Caret {
    HWND window = nullptr;
    int width = 0;
    int height = 0;
    POINT position{0, 0};
    int hideCount = 1;
};

// What one session of windowing holds: the queue, input and focus, timers, hooks, paint
// bookkeeping. A test's reset (resetWindowingState) destroys every window and then assigns
// a fresh SessionState: one assignment, nothing left over.
struct SessionState {
    std::deque<MSG> posted;
    std::deque<InputEntry> input;
    std::uint64_t nextInputSequence = 1;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 1;
    bool quitPending = false;
    int quitCode = 0;

    Window* paintFirst = nullptr;
    Window* paintLast = nullptr;
    std::vector<HWND> presentPending; // top-level windows with pendingPresent

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0; // ShowCursor
    POINT cursorPosition{0, 0};
    LastClick lastClick;
    MouseTracking mouseTracking;
    ScrollTracking scrollTracking;
    Caret caret;

    std::vector<Hook> hooks;
    std::uint64_t nextHookId = 1;
    std::vector<HookCall> hookCalls;

    BYTE keyState[256]{};      // as of the last retrieved message
    BYTE asyncKeyState[256]{}; // as of the last host event
    MSG lastKeyMessage{};
    char16_t lastKeyCharacter = 0;
    // Alt or F10 pressed alone is judged as input is retrieved: the key pressed with no
    // other key or button retrieved since, and whether the key-up just retrieved ends it.
    UINT menuKeyCandidate = 0;
    bool menuKeyReleasedAlone = false;
    bool lastInputKeyboard = false; // UIS_INITIALIZE shows keyboard cues after keyboard input

    MSG current{}; // the message most recently retrieved (GetMessageTime, GetMessagePos)
    std::vector<std::unique_ptr<HDWP__>> deferredBatches; // BeginDeferWindowPos
    int cascadeIndex = 0;
    int startupShowCommand = -1; // -1: none given
};

// The core's state: the session above, and what lives as long as the program — the
// handle table with its two roots, registered classes and window messages, the host's
// idle-wait handler and the bookkeeping of calls in progress (depths, graveyard).
struct State : SessionState {
    HandleTable<Window> windows{HandleKind::window};
    Window* desktop = nullptr;
    Window* messageRoot = nullptr; // parent of HWND_MESSAGE windows
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    std::map<std::u16string, UINT> windowMessages; // RegisterWindowMessageW
    UINT nextWindowMessage = 0xC100;
    IdleWaitFailureHandler idleWaitFailureHandler;

    int sendDepth = 0;
    int apiDepth = 0;
    std::vector<std::unique_ptr<Window>> graveyard;
    ProcedureWatchState procedureWatch;
};

State& state();

// Opens and closes an API call; freed windows are collected when the outermost closes.
class ApiScope {
public:
    ApiScope() { ++state().apiDepth; }
    ~ApiScope();
    ApiScope(const ApiScope&) = delete;
    ApiScope& operator=(const ApiScope&) = delete;
};

using platform::onUiThread;

// The live window of a handle, or null (with ERROR_INVALID_WINDOW_HANDLE set).
Window* findWindow(HWND handle);
// The same without touching the last error.
Window* lookupWindow(HWND handle);

// Calls the window's procedure (checked: the window must still be live).
LRESULT callProcedure(Window* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT sendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
void noteRealClass(HWND handle, WNDPROC procedure); // real_class.cpp

std::shared_ptr<WindowClass> findClass(LPCWSTR name);

// --- the tree (window_tree.cpp) ---
void linkChild(Window* parent, Window* child, bool atTop);
void unlinkChild(Window* child);
void placeBelow(Window* child, Window* above); // null: topmost
HostWindowKind hostKindOf(const Window* window);
bool hasHostWindow(const Window* window); // a top-level window that is not message-only
void collectPreorder(Window* window, std::vector<HWND>& out);
void collectPostorder(Window* window, std::vector<HWND>& out);
// --- tree queries and geometry (window_tree.cpp, window_position.cpp) ---
bool isTopLevel(const Window* window); // a child of the desktop
Window* topLevelOf(Window* window);    // itself for a top-level window; null for the desktop
bool isVisibleChain(const Window* window);
bool isEnabledChain(const Window* window);
bool isDescendant(const Window* ancestor, const Window* window); // true for the window itself
POINT windowOriginOnScreen(const Window* window);
POINT clientOriginOnScreen(const Window* window);
POINT windowOriginInTop(const Window* window); // in the top-level window's coordinates
POINT clientOriginInTop(const Window* window);
int clientWidth(const Window* window);
int clientHeight(const Window* window);
bool setWindowPosition(Window* window, HWND insertAfter, int x, int y, int width, int height, UINT flags,
                       bool fromHost);
void recalculateFrame(Window* window); // SWP_FRAMECHANGED

// --- the two bands of top-level windows (top_level_order.cpp) ---
// The window a top-level window goes just below to stand at the top of its band: null
// for a WS_EX_TOPMOST window (the very top), else the last window of the topmost band.
Window* topOfBand(const Window* window);
void setTopmost(Window* window, bool on); // HWND_TOPMOST / HWND_NOTOPMOST

// --- minimised, maximised, normal (show_window.cpp) ---
enum class Placement { normal, minimized, maximized };
Placement placementOf(const Window* window);
DWORD sizeType(const Window* window); // SIZE_RESTORED, SIZE_MINIMIZED, SIZE_MAXIMIZED
void sendSize(Window* window);        // WM_SIZE with the type and the client size
// Puts a top-level window in `target`: style bits, the host told (unless it asked), the
// rectangle (the work area when maximised, the normal one when restored; `hostRect` when
// the host reports it) and WM_SIZE with the new type even when the size stays.
void placeWindow(Window* window, Placement target, bool fromHost, const RECT* hostRect = nullptr);
// DefWindowProcW's WM_SHOWWINDOW: an owned window follows its owner's minimise and restore.
LRESULT defShowWindow(HWND window, WPARAM show, LPARAM status);

// --- painting (painting.cpp) ---
enum class ChildMode { byStyle, all, none };
void invalidate(Window* window, const RECT* clientRect, bool erase, ChildMode children);
void invalidateFrame(Window* window);
void invalidateSubtree(Window* window); // whole windows, frames included
void invalidateInParent(Window* window, const RECT& parentRect);
void validate(Window* window, const RECT* clientRect, ChildMode children);
void addToPaintList(Window* window);
void removeFromPaintList(Window* window);
bool needsPaint(const Window* window);
// The window to get WM_PAINT next (parents before their children), or null; windows
// whose only need is their frame get WM_NCPAINT here and are passed over.
Window* nextWindowToPaint(HWND filter);
void markPresent(Window* top, const RECT& windowRectInTop);
void flushPresents();
void createSurface(Window* top);
void releaseSurface(Window* top);
void forgetWindowDCs(Window* window);
void updateWindowNow(Window* window, bool children);

// --- queue and input (messages.cpp, input.cpp) ---
DWORD currentTime();
std::uint64_t currentTime64();
void failIdleWait(const char* reason);
void removeTimersOf(HWND window);
void removeMessagesOf(HWND window);
// Routes a raw input entry; false when it produced no message (dropped).
bool routeInput(InputEntry& entry);
void applyRetrievedInput(const InputEntry& entry);
void activateWindow(Window* top, WORD how, bool fromHost);
void setFocusTo(HWND window);
void releaseCaptureInternal();
void onWindowHiding(Window* window);
void onWindowDestroying(Window* window);
UINT_PTR setTimerInternal(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure, bool system);
bool killTimerInternal(HWND window, UINT_PTR id, bool system);
LPCWSTR standardCursorOf(HCURSOR cursor);
// What Ctrl makes of a typed character on a US layout, 0 when it types nothing.
char16_t controlCharacter(char16_t typed);

// --- keyboard cues (ui_state.cpp) ---
WORD initialUiState(const Window* parent);
void onChangeUiState(Window* window, WPARAM wParam);
void onUpdateUiState(Window* window, WPARAM wParam);

// --- hooks (hooks.cpp) ---
// Calls the chain of `type` from its newest hook; 0 when the chain is empty.
LRESULT callHooks(int type, int code, WPARAM wParam, LPARAM lParam);

// --- non-client area and scroll bars (nonclient.cpp) ---
RECT calculateClient(const Window* window, const RECT& windowRectInParent);
LRESULT nonClientHitTest(Window* window, POINT screen);
void paintNonClient(Window* window);
bool hasBorder(const Window* window);
int edgeWidth(const Window* window); // border plus client edge, each side
bool scrollBarVisible(const Window* window, int bar);
void redrawScrollBar(Window* window, int bar);
LRESULT onNonClientButtonDown(Window* window, WPARAM hit, POINT screen);
void cancelScrollTracking(HWND window);
constexpr UINT WM_SYSTIMER = 0x0118;

// Internal SetWindowPos flags (WM_WINDOWPOSCHANGED): the client did not change size / move.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// Window geometry is held to +-coordinateLimit: every coordinate of a window rectangle, a
// client rectangle and an origin lies in that range, so a sum or difference of any three
// of them fits an int. Arguments from outside are clamped into it where they enter
// (creation, SetWindowPos and its WM_WINDOWPOSCHANGING, WM_NCCALCSIZE answers).
constexpr std::int64_t coordinateLimit = std::int64_t{1} << 29;
inline LONG clampCoordinate(std::int64_t value)
{
    return static_cast<LONG>(value < -coordinateLimit ? -coordinateLimit
                                                      : (value > coordinateLimit ? coordinateLimit : value));
}
inline RECT clampRect(const RECT& rect)
{
    return RECT{clampCoordinate(rect.left), clampCoordinate(rect.top), clampCoordinate(rect.right),
                clampCoordinate(rect.bottom)};
}
inline bool withinLimit(const RECT& rect)
{
    const RECT clamped = clampRect(rect);
    return clamped.left == rect.left && clamped.top == rect.top && clamped.right == rect.right &&
           clamped.bottom == rect.bottom;
}
// A window the host shows (top-level or popup) is kept within the maximum tracking
// size, as Win32 keeps overlapped windows: its backing image is as large as the window.
void limitHostWindowSize(int& width, int& height);
// The rectangle at (x, y) of the given size, its far edges clamped.
inline RECT placedRect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height)
{
    return RECT{clampCoordinate(x), clampCoordinate(y), clampCoordinate(clampCoordinate(x) + width),
                clampCoordinate(clampCoordinate(y) + height)};
}

// Rectangle helpers.
inline bool emptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }
inline RECT intersectRects(const RECT& a, const RECT& b) { return gdi::intersection(a, b); }
inline RECT offsetBy(RECT rect, LONG dx, LONG dy) { return gdi::offsetRect(rect, dx, dy); }
inline bool containsPoint(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}
inline RECT unionRects(const RECT& a, const RECT& b)
{
    if (emptyRect(a))
        return b;
    if (emptyRect(b))
        return a;
    return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

} // namespace platform::core
