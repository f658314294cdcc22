// The one interface between the platform core and the outside world. A host shows
// top-level and popup windows, presents their backing images, tells the time and
// waits for events; inwards it reports input and window changes through the
// HostEvents functions, which the core turns into messages.
// Coordinates are logical pixels (96 DPI) in screen space; a host with a scale
// factor maps them to device pixels itself. Everything runs on the UI thread.
#pragma once

#include "win_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// A top-level window's picture: opaque here; gdi makes it, and gdi/backing_image.h
// shows the hosts the cairo image surface it is.
struct BackingImage;

enum class MouseButton { left, right, middle };

// Modifier state a host reports with every input event.
enum ModifierBits : unsigned {
    modifierShift = 1,
    modifierControl = 2,
    modifierAlt = 4,
};

// What GetOpenFileNameW asks of the host's Open dialog, and the answer.
struct FileTypeFilter {
    std::u16string name;                  // e.g. "db files (*.db)"
    std::vector<std::u16string> patterns; // e.g. "*.db", matched without regard to case
};
struct OpenFileRequest {
    std::u16string title;                // empty: the host's own title
    std::vector<FileTypeFilter> filters; // in order; the host adds one "All files" entry after them
    std::size_t selectedFilter = 0;      // the filter in use at first (an index into filters)
    std::u16string initialDirectory;     // empty: the host's choice
};
struct OpenFileAnswer {
    bool chosen = false;  // false: cancelled
    std::u16string path;  // the chosen file, absolute
    int filterIndex = -1; // the filter in use when it was chosen; -1 for "All files" or not known
};
using OpenFileAnswered = std::function<void(const OpenFileAnswer&)>;

// Busy time: the UI thread is inside one long call of its own (a database statement)
// and takes no messages. Once it has taken none for busyTimeDelay milliseconds the host
// keeps its windows alive, reading the display at most every busyServiceInterval.
constexpr std::uint64_t busyTimeDelay = 100;
constexpr std::uint64_t busyServiceInterval = 10;

enum class HostWindowKind {
    topLevel, // a frame or dialog: a window of its own on the desktop
    popup,    // a menu, tooltip or drop-down: no decoration, placed at screen coordinates
};

class Host {
public:
    virtual ~Host() = default;

    // --- windows (called by the core) ---
    virtual void createWindow(HWND window, HostWindowKind kind, const RECT& screenRect) = 0;
    virtual void destroyWindow(HWND window) = 0;
    virtual void showWindow(HWND window, int showCommand) = 0; // SW_* values
    virtual void moveWindow(HWND window, const RECT& screenRect) = 0;
    virtual void setTitle(HWND window, const std::u16string& title) = 0;
    virtual void setIcons(HWND window, HICON large, HICON small) = 0;
    // Shows the part `dirty` (window coordinates) of the window's backing image.
    // The image holds logicalSize x scaleFactor device pixels.
    virtual void present(HWND window, BackingImage* backing, const RECT& dirty) = 0;
    virtual void activateWindow(HWND window) = 0;
    // The device pixels per logical pixel of the display the window is on (1 or 2 ...).
    virtual int scaleFactor(HWND window) = 0;

    // --- pointer ---
    virtual void setCursor(LPCWSTR standardCursorId) = 0; // IDC_* values
    virtual void setCapture(HWND window) = 0;            // null releases
    virtual POINT cursorPosition() = 0;

    // --- screen ---
    virtual RECT screenRect() = 0;
    virtual RECT workArea() = 0;

    // --- time and waiting ---
    // Milliseconds of a monotonic clock (a virtual one on the headless host).
    virtual std::uint64_t now() = 0;
    // Blocks until an event has been delivered through HostEvents or `deadline`
    // (a now() value; UINT64_MAX for none) has passed. Returns false when nothing
    // can ever arrive (a headless host with its script used up and no deadline):
    // the caller must then fail instead of waiting for ever.
    virtual bool waitForEvents(std::uint64_t deadline) = 0;
    // Delivers what has already arrived without blocking.
    virtual void pollEvents() = 0;

    // --- busy time (KeepWindowsAliveWhileBusy, which the core calls for a thread inside
    // a long call every millisecond or so) ---
    // Counted from the end of the last pollEvents or waitForEvents. From busyTimeDelay on,
    // at most every busyServiceInterval, the host reads the display: exposes are answered
    // from the backing images as they were last painted, the window manager's ping is
    // answered, the wait cursor shows, and input goes into the core's queue as it arrives
    // (HostEvents' input functions run no window procedure), merged as the core merges
    // moves; every other change (moves, sizes, activation, close requests, a window's first
    // expose) and the input of windows not the core's are held for the next pollEvents or
    // waitForEvents, which delivers them first, in order, and gives the cursor back to the
    // core. No window procedure runs meanwhile. An Esc pressed meanwhile is taken instead of
    // queued (its release is queued); from then until that next poll or wait this answers
    // true, so that the caller ends its call and any other it starts meanwhile.
    virtual bool serviceBusyTime() = 0;

    // --- the display's own move and size loops (the system menu's Move and Size) ---
    // Starts moving, or sizing, a top-level window from the keyboard, as the window
    // manager does it; false when the display has no such loop.
    virtual bool beginKeyboardMoveOrSize(HWND window, bool size) = 0;

    // --- the Open dialog (GetOpenFileNameW, which disables the owner and runs a modal
    // loop meanwhile, so the program keeps painting and its timers run) ---
    // Shows the dialog over `owner` (may be null) and returns at once. `answered` is
    // called once: before this returns, or from inside waitForEvents/pollEvents (which
    // then count it as an event delivered), unless closeOpenDialog comes first. A dialog
    // asked for while one shows is answered at once as cancelled.
    virtual void showOpenDialog(HWND owner, const OpenFileRequest& request, OpenFileAnswered answered) = 0;
    // Closes a dialog still showing without calling its `answered` (a WM_QUIT ended the wait).
    virtual void closeOpenDialog() = 0;
};

// Installs the host the core uses from now on (not owned); null removes it.
void setHost(Host* host);
Host* currentHost();

// A top-level window's backing image (null for other windows), for hosts to present
// or save. Valid until the window is resized or destroyed.
BackingImage* backingImageOf(HWND topLevel);

// The show command given to the process at start (GetStartupInfoW's wShowWindow with
// STARTF_USESHOWWINDOW); the first ShowWindow(SW_SHOWDEFAULT) of a top-level window uses it.
void setStartupShowCommand(int showCommand);

// Inward: what a host reports. Each function queues the matching messages.
namespace HostEvents {
void mouseMove(HWND topLevel, POINT screen, unsigned modifiers);
void mouseButton(HWND topLevel, POINT screen, MouseButton button, bool down, unsigned modifiers);
void mouseWheel(HWND topLevel, POINT screen, int delta, unsigned modifiers); // WHEEL_DELTA units
void mouseLeave(HWND topLevel);
// A key press or release as a virtual-key code; `character` is the text the key
// types with the current modifiers (0 for none), used by TranslateMessage;
// `modifiers` is the state once the event has happened (a modifier key's release
// comes without its own bit).
void key(HWND topLevel, UINT virtualKey, bool down, bool repeat, char16_t character, unsigned modifiers);
void resized(HWND topLevel, const RECT& screenRect, int sizeType); // SIZE_* values
void moved(HWND topLevel, POINT screenTopLeft);
void closeRequested(HWND topLevel);
void activated(HWND topLevel, bool active);
void exposed(HWND topLevel, const RECT& dirty);
void scaleChanged(HWND topLevel, int scaleFactor);
} // namespace HostEvents

} // namespace platform
