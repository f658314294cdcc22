// The headless host: windows without a display, for tests and screenshots. A
// virtual screen of 1280 by 1024 (work area above a 40-pixel strip), a virtual clock
// that only moves when told, input injected at screen or window coordinates, a
// script of steps that a real GetMessageW loop consumes whenever its queue drains,
// the scripted answers of the Open dialog, and PNGs of top-level windows.
// Constructing one installs it; destroying it destroys every window left and
// empties the queue, so that one test leaves nothing to the next.
#pragma once

#include "core/host.h"
#include "core/test_host.h"
#include "windows.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::headless {

class HeadlessHost final : public Host {
public:
    HeadlessHost();
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // --- the clock ---
    // Moves the virtual clock on; timers that fall due fire at the next retrieval.
    void advanceClock(std::uint64_t milliseconds);

    // --- mouse, at screen coordinates or at a window's client coordinates; as X reports
    // it, a move out of a top-level window tells that window the pointer left ---
    void moveMouse(POINT screen, unsigned modifiers = 0);
    void pressButton(POINT screen, MouseButton button = MouseButton::left, unsigned modifiers = 0);
    void releaseButton(POINT screen, MouseButton button = MouseButton::left, unsigned modifiers = 0);
    // Move there, press, release.
    void click(POINT screen, MouseButton button = MouseButton::left, unsigned modifiers = 0);
    // Two clicks at one point with no time between them.
    void doubleClick(POINT screen, MouseButton button = MouseButton::left, unsigned modifiers = 0);
    // Press at `from`, move in `steps` even steps to `to`, release there.
    void drag(POINT from, POINT to, MouseButton button = MouseButton::left, int steps = 4, unsigned modifiers = 0);
    void wheel(POINT screen, int delta, unsigned modifiers = 0); // WHEEL_DELTA units

    POINT toScreen(HWND window, POINT client) const;
    void moveMouse(HWND window, POINT client, unsigned modifiers = 0) { moveMouse(toScreen(window, client), modifiers); }
    void click(HWND window, POINT client, MouseButton button = MouseButton::left, unsigned modifiers = 0)
    {
        click(toScreen(window, client), button, modifiers);
    }
    void doubleClick(HWND window, POINT client, MouseButton button = MouseButton::left, unsigned modifiers = 0)
    {
        doubleClick(toScreen(window, client), button, modifiers);
    }
    void drag(HWND window, POINT from, POINT to, MouseButton button = MouseButton::left, int steps = 4,
              unsigned modifiers = 0)
    {
        drag(toScreen(window, from), toScreen(window, to), button, steps, modifiers);
    }
    void wheel(HWND window, POINT client, int delta, unsigned modifiers = 0)
    {
        wheel(toScreen(window, client), delta, modifiers);
    }

    // --- keyboard (to the active window's focus, as a display would; a key pressed
    // again before its release is an auto-repeat) ---
    // `modifiers` is the state held before the event (ModifierBits), as X reports it;
    // the core hears what the GTK host makes of it (a modifier key's own bit set on its
    // press and clear on its release). `character` is what the key types.
    void keyDown(UINT virtualKey, unsigned modifiers = 0, char16_t character = 0);
    void keyUp(UINT virtualKey, unsigned modifiers = 0);
    // The modifier keys down, the key down and up, the modifier keys up.
    void pressKey(UINT virtualKey, unsigned modifiers = 0);
    // One key press per character (capitals with Shift pressed and released around them;
    // VK_PACKET for what has no key).
    void typeText(std::u16string_view text);

    // --- the window manager, used as a user would: the core hears of it as from a display ---
    void minimize(HWND topLevel);
    void maximize(HWND topLevel); // fills the work area
    void restore(HWND topLevel);  // from minimised to what it was; from maximised to its rectangle before

    // --- running ---
    // Dispatches everything queued, paints and due timers included, and presents.
    // True when a WM_QUIT is waiting (it stays queued).
    bool runUntilIdle();

    // --- the script a real message loop consumes, one step each time its queue drains ---
    using Step = std::function<void(HeadlessHost&)>;
    void addStep(Step step);
    std::size_t stepsLeft() const { return script.size(); }
    // What happens when GetMessageW waits with the script used up (default: one line on
    // standard error and abort()).
    void onIdleWaitFailure(IdleWaitFailureHandler handler);

    // --- busy time: the program's thread inside a long call (a database statement) ---
    // Steps that model what happens while it runs: each call of serviceBusyTime (every
    // millisecond or so of the call) runs the next one first. A step moves the clock (the
    // time the call has taken) and injects input, exposes, window-manager changes and
    // Esc; what it injects waits, as on a display, until the host next reads the display
    // (a service due in busy time, or the next pollEvents or waitForEvents).
    void addBusyStep(Step step);
    std::size_t busyStepsLeft() const { return busySteps.size(); }
    // From the first service read in busy time to the next pollEvents or waitForEvents.
    bool inBusyTime() const { return busy; }
    // The display asks again for the picture of a top-level window (another window moved
    // off it): answered from what was last presented, as the GTK host draws its backing,
    // or reported to the core for a window never presented.
    void expose(HWND topLevel, const RECT& area);

    // --- the Open dialog: answers in order, each given before the dialog returns;
    // nullopt cancels. `filterIndex` is the filter the answer reports as in use. ---
    struct OpenDialogRequest {
        HWND owner;
        bool ownerEnabled; // as the dialog was shown
        OpenFileRequest request;
    };
    void answerOpenDialog(std::optional<std::u16string> path, int filterIndex = -1);
    const std::vector<OpenDialogRequest>& openDialogRequests() const { return dialogRequests; }

    // --- pictures ---
    // Writes the backing image of a top-level window; false when that fails.
    bool savePng(HWND topLevel, const std::string& path) const;
    // Writes what the virtual screen shows over `area`: every visible top-level window's
    // backing image, the bottom of the z-order first, so popups (tooltips, menus) stand
    // over their owners (headless_screen_picture.cpp).
    bool saveScreenPng(const RECT& area, const std::string& path) const;
    // A pixel of the backing image of `window`'s top-level window, at `window`'s client
    // coordinates; CLR_INVALID (0xFFFFFFFF) outside the image.
    COLORREF pixel(HWND window, POINT client) const;
    // The scale of the virtual display (device pixels per logical pixel) for windows made from now on.
    void setScale(int scale) { displayScale = scale < 1 ? 1 : scale; }

    // --- what the core asked of the display ---
    struct WindowRecord {
        HostWindowKind kind = HostWindowKind::topLevel;
        RECT rect{0, 0, 0, 0};
        bool shown = false;
        bool minimized = false;
        bool maximized = false;
        RECT normalRect{0, 0, 0, 0}; // the rectangle before it was maximised
        std::u16string title;
        int presents = 0;
        RECT lastPresented{0, 0, 0, 0};
        int exposesAnswered = 0; // from the picture, by the host alone
    };
    const WindowRecord* record(HWND window) const;
    // The cursor the display shows: the wait cursor in busy time, else the core's.
    LPCWSTR cursorShape() const { return busy ? IDC_WAIT : cursor; }
    HWND capturedWindow() const { return capture; }
    HWND activatedWindow() const { return activated; }
    struct MoveOrSizeRequest {
        HWND window;
        bool size;
    };
    // The keyboard move and size loops asked for (the headless display has none).
    const std::vector<MoveOrSizeRequest>& moveOrSizeRequests() const { return moveOrSize; }

    // --- Host ---
    void createWindow(HWND window, HostWindowKind kind, const RECT& screenRect) override;
    void destroyWindow(HWND window) override;
    void showWindow(HWND window, int showCommand) override;
    void moveWindow(HWND window, const RECT& screenRect) override;
    void setTitle(HWND window, const std::u16string& title) override;
    void setIcons(HWND window, HICON large, HICON small) override;
    void present(HWND window, BackingImage* backing, const RECT& dirty) override;
    void activateWindow(HWND window) override;
    bool beginKeyboardMoveOrSize(HWND window, bool size) override;
    int scaleFactor(HWND window) override;
    void setCursor(LPCWSTR standardCursorId) override;
    void setCapture(HWND window) override;
    POINT cursorPosition() override { return pointer; }
    RECT screenRect() override { return RECT{0, 0, 1280, 1024}; }
    RECT workArea() override { return RECT{0, 0, 1280, 1024 - 40}; }
    std::uint64_t now() override { return clock; }
    bool waitForEvents(std::uint64_t deadline) override;
    void pollEvents() override;
    bool serviceBusyTime() override;
    void showOpenDialog(HWND owner, const OpenFileRequest& request, OpenFileAnswered answered) override;
    void closeOpenDialog() override {}

private:
    // What the virtual display reports, in the order it happens: input, an Esc press, an
    // expose, or any other change (the window manager's).
    enum class Report { input, escape, expose, change };
    struct Pending {
        Report kind;
        std::function<void()> deliver;
    };
    // Delivers now, or keeps for the next read when a busy step reports it.
    void report(Report kind, std::function<void()> deliver);
    void readDisplayInBusyTime();
    void endBusyTime();

    HWND topLevelAt(POINT screen) const;
    static void leaveNormal(WindowRecord& entry);
    HWND keyboardWindow() const;

    std::uint64_t clock = 1000;
    POINT pointer{0, 0};
    std::set<UINT> keysDown;
    std::deque<Step> script;
    std::deque<std::pair<std::optional<std::u16string>, int>> dialogAnswers;
    std::vector<OpenDialogRequest> dialogRequests;
    std::map<HWND, WindowRecord> windows;
    LPCWSTR cursor = nullptr;
    HWND capture = nullptr;
    HWND activated = nullptr;
    std::vector<MoveOrSizeRequest> moveOrSize;
    int displayScale = 1;
    std::deque<Step> busySteps;
    bool insideBusyStep = false;
    std::deque<Pending> unread;                // reported, not yet read by the display
    std::deque<std::function<void()>> held;    // read in busy time, for the next poll or wait
    bool busy = false;
    bool escapeTaken = false;
    std::uint64_t lastPoll = 0;    // the clock at the end of the last poll or wait
    std::uint64_t lastService = 0; // the clock at the last read in busy time
};

} // namespace platform::headless
