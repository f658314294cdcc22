// The message queue of the one UI thread: sending and posting, retrieval in the
// order posted > input > WM_PAINT > WM_TIMER > WM_QUIT, translation and dispatch,
// timers on the host's clock, and waiting on the host when the queue is empty.
// What must hold: WM_PAINT and WM_TIMER are never stored; they are synthesised from
// the paint list and the timer table when nothing ranks above them.
#include "core/core_internal.h"
#include "core/procedure_barrier.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace platform::core {

namespace {

IdleWaitFailureHandler& idleWaitFailureHandler() { return state().idleWaitFailureHandler; }

// Both bounds are inclusive. The pair 0, 0 means no limit, while a minimum above the maximum
// matches nothing.
bool inRange(UINT message, UINT minimum, UINT maximum)
{
    if (minimum == 0 && maximum == 0)
        return true;
    return message >= minimum && message <= maximum;
}

// The hwnd filter of GetMessageW/PeekMessageW: null takes all, -1 thread messages only,
// a window takes its own messages and its children's.
bool matchesWindow(HWND target, HWND filter)
{
    if (filter == nullptr)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return target == nullptr;
    if (target == filter)
        return true;
    // Both handles must resolve to a window here, so a filter on a window does not pass messages
    // that belong to the thread.
    Window* filterWindow = lookupWindow(filter);
    Window* targetWindow = lookupWindow(target);
    return filterWindow != nullptr && targetWindow != nullptr && isDescendant(filterWindow, targetWindow);
}

// The high word of the peek flags can name the QS_ categories to look in. Plain PM_REMOVE is 1,
// which shifts to 0 and so means all of them.
UINT categoriesOf(UINT flags)
{
    UINT categories = flags >> 16;
    return categories == 0 ? QS_ALLINPUT : categories;
}

// Gives the earliest due time among the timers the filter lets through, or UINT64_MAX when there
// is none, which leaves the host without a deadline.
std::uint64_t nextTimerDue(HWND filter)
{
    std::uint64_t due = UINT64_MAX;
    for (const Timer& timer : state().timers)
        if (matchesWindow(timer.window, filter) && timer.due < due)
            due = timer.due;
    return due;
}

// Tries each source in rank order and returns at the first match, so a lower source is reached
// only when those above it yield nothing. When it returns false, `out` has not been written.
// Without PM_REMOVE the message stays where it was, but input may still be routed on the way.
bool takeMessage(MSG* out, HWND filter, UINT minimum, UINT maximum, UINT flags)
{
    State& windowing = state();
    const bool remove = (flags & PM_REMOVE) != 0;
    const UINT categories = categoriesOf(flags);

    if (categories & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) {
        for (auto it = windowing.posted.begin(); it != windowing.posted.end(); ++it) {
            if (!matchesWindow(it->hwnd, filter) || !inRange(it->message, minimum, maximum))
                continue;
            *out = *it;
            if (remove)
                windowing.posted.erase(it);
            return true;
        }
    }

    if (categories & QS_INPUT) {
        std::size_t index = 0;
        while (index < windowing.input.size()) {
            if (!windowing.input[index].routed) {
                std::uint64_t sequence = windowing.input[index].sequence;
                // Routing works on a copy, because the messages it sends can add or remove input
                // entries and leave an index or reference stale. The sequence number finds the
                // entry again afterwards.
                InputEntry entry = windowing.input[index];
                bool produced = routeInput(entry);
                // Routing sends messages; the queue may have changed meanwhile.
                std::size_t found = windowing.input.size();
                for (std::size_t i = 0; i < windowing.input.size(); ++i)
                    if (windowing.input[i].sequence == sequence) {
                        found = i;
                        break;
                    }
                // The entry vanished while it was being routed, so positions can no longer be
                // relied on and the scan starts again from the front.
                if (found == windowing.input.size()) {
                    index = 0;
                    continue;
                }
                // Routing made no message of this event, so it is dropped and the caller never
                // sees it.
                if (!produced) {
                    windowing.input.erase(windowing.input.begin() + static_cast<std::ptrdiff_t>(found));
                    continue;
                }
                // Stores the routed copy even if the filter then rejects it, so that what routing
                // worked out stays with the entry for a later call.
                windowing.input[found] = entry;
                index = found;
            }
            InputEntry& entry = windowing.input[index];
            if (matchesWindow(entry.message.hwnd, filter) && inRange(entry.message.message, minimum, maximum)) {
                *out = entry.message;
                if (remove) {
                    // `entry` refers into the container and dies with the erase, hence the copy.
                    // The effects of the input are applied only on removal, so a peek with
                    // PM_NOREMOVE does not trigger them.
                    InputEntry taken = entry;
                    windowing.input.erase(windowing.input.begin() + static_cast<std::ptrdiff_t>(index));
                    applyRetrievedInput(taken);
                }
                return true;
            }
            ++index;
        }
    }

    // PM_REMOVE makes no difference here: nothing is taken off, and WM_PAINT comes back for as
    // long as nextWindowToPaint still returns a window.
    if ((categories & QS_PAINT) && inRange(WM_PAINT, minimum, maximum)) {
        if (Window* window = nextWindowToPaint(filter)) {
            *out = MSG{window->handle, WM_PAINT, 0, 0, currentTime(), windowing.cursorPosition};
            return true;
        }
    }

    if (categories & QS_TIMER) {
        std::uint64_t now = currentTime64();
        Timer* best = nullptr;
        // The timer that has been due longest wins. The comparison is strict, so of two with the
        // same due time the earlier one in the table is taken.
        for (Timer& timer : windowing.timers) {
            UINT message = timer.system ? WM_SYSTIMER : WM_TIMER;
            if (timer.due <= now && matchesWindow(timer.window, filter) && inRange(message, minimum, maximum) &&
                (best == nullptr || timer.due < best->due))
                best = &timer;
        }
        if (best != nullptr) {
            *out = MSG{best->window, best->system ? WM_SYSTIMER : WM_TIMER, best->id,
                       reinterpret_cast<LPARAM>(best->procedure), static_cast<DWORD>(now), windowing.cursorPosition};
            // The next tick counts from now, not from the old due time, so missed ticks are not
            // made up. A 100 ms timer due at 1000 but retrieved at 1250 is next due at 1350, with
            // one message for the whole delay.
            if (remove)
                best->due = now + best->elapse;
            return true;
        }
    }

    // The message range and the categories do not hold WM_QUIT back; only a filter on a particular
    // window does. A peek without PM_REMOVE leaves it pending.
    if (windowing.quitPending && (filter == nullptr || filter == reinterpret_cast<HWND>(-1))) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(windowing.quitCode), 0, currentTime(), windowing.cursorPosition};
        if (remove)
            windowing.quitPending = false;
        return true;
    }
    return false;
}

void pollHost()
{
    if (Host* host = currentHost())
        host->pollEvents();
}

// Waits on the host for anything that could fill the queue; false when nothing can.
bool waitOnHost(HWND filter)
{
    // Done before the thread may block, since nothing else would flush them during the wait.
    flushPresents();
    Host* host = currentHost();
    if (host == nullptr) {
        failIdleWait("GetMessageW: the message queue is empty and no host is installed to deliver events");
        return false;
    }
    // The wait is bounded by the next timer that passes the filter. Success does not promise a
    // message, only that it is worth looking again.
    if (!host->waitForEvents(nextTimerDue(filter))) {
        failIdleWait("GetMessageW: the message queue is empty and the host has nothing left to deliver "
                     "(script used up?)");
        return false;
    }
    return true;
}

// Returns 0 when the key types nothing. In the key state, bit 0x80 means held down and bit 0x01
// means toggled on, which is why Caps Lock is tested differently from Shift and Ctrl.
char16_t characterForKey(UINT virtualKey, const BYTE* keyState)
{
    const bool shift = (keyState[VK_SHIFT] & 0x80) != 0;
    const bool control = (keyState[VK_CONTROL] & 0x80) != 0;
    const bool caps = (keyState[VK_CAPITAL] & 0x01) != 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        if (control)
            return controlCharacter(static_cast<char16_t>(virtualKey));
        // Shift and Caps Lock cancel each other out. With neither or both, 'A' (0x41) becomes 'a'
        // (0x61) by adding 32.
        bool upper = shift != caps;
        return static_cast<char16_t>(upper ? virtualKey : virtualKey + 32);
    }
    // Digits with Shift or Ctrl fall through to the switch, match no case there and give 0.
    if (virtualKey >= '0' && virtualKey <= '9' && !shift && !control)
        return static_cast<char16_t>(virtualKey);
    char16_t character = 0;
    switch (virtualKey) {
    case VK_SPACE: character = u' '; break;
    case VK_RETURN: character = u'\r'; break;
    case VK_BACK: character = 0x08; break;
    case VK_TAB: character = u'\t'; break;
    case VK_ESCAPE: character = 0x1B; break;
    // Brackets and backslash are typed only here with Ctrl: without it their
    // characters depend on Shift in ways this table does not follow.
    case VK_OEM_4: character = control ? u'[' : 0; break;
    case VK_OEM_5: character = control ? u'\\' : 0; break;
    case VK_OEM_6: character = control ? u']' : 0; break;
    default: break;
    }
    // With Ctrl held, Return becomes line feed, Backspace becomes 0x7F and Escape stays as it is,
    // while Space and Tab give 0 and so type nothing.
    return control ? controlCharacter(character) : character;
}

} // namespace

// Ctrl types what a Windows US layout makes of it, the layout editors are written
// against: C0 codes for letters and [ \ ], line feed for Return, DEL for Backspace.
char16_t controlCharacter(char16_t typed)
{
    // Keeping the low five bits maps both cases of a letter to the same code: 'c' (0x63) and 'C'
    // (0x43) both give 3, and '[' (0x5B) gives 0x1B.
    if ((typed >= u'a' && typed <= u'z') || (typed >= u'A' && typed <= u'Z') || typed == u'[' || typed == u'\\' ||
        typed == u']')
        return static_cast<char16_t>(typed & 0x1F);
    switch (typed) {
    case u'\r': return u'\n';
    case 0x08: return 0x7F;
    case 0x1B: return 0x1B;
    default: return 0;
    }
}

// Returns only if a handler is installed and itself returns, so callers must still give a sensible
// result afterwards. Without a handler the process prints the reason and aborts.
void failIdleWait(const char* reason)
{
    IdleWaitFailureHandler& handler = idleWaitFailureHandler();
    if (handler) {
        handler(reason);
        return;
    }
    std::fprintf(stderr, "quorbelix: %s\n", reason);
    std::fflush(stderr);
    std::abort();
}

std::uint64_t currentTime64()
{
    if (Host* host = currentHost())
        return host->now();
    // Without a host, time is counted in milliseconds from the first call that gets here, so it
    // starts near 0 and never runs backwards.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// The 32-bit value wraps after about 49.7 days. Timer due times are kept in 64 bits and compared
// with currentTime64 for that reason.
DWORD currentTime() { return static_cast<DWORD>(currentTime64()); }

void removeTimersOf(HWND window)
{
    auto& timers = state().timers;
    // The index moves on only when nothing was erased, because an erase shifts the next timer into
    // the current place.
    for (std::size_t i = 0; i < timers.size();)
        if (timers[i].window == window)
            timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
}

void removeMessagesOf(HWND window)
{
    State& windowing = state();
    for (auto it = windowing.posted.begin(); it != windowing.posted.end();)
        it = it->hwnd == window ? windowing.posted.erase(it) : it + 1;
    // Input that has not been routed has no settled target window yet, so it is kept and can still
    // go to another window.
    for (auto it = windowing.input.begin(); it != windowing.input.end();)
        it = (it->routed && it->message.hwnd == window) ? windowing.input.erase(it) : it + 1;
}

// Creates a timer or restarts a matching one. A timer is identified by window, id and the system
// flag together, so a program's timer and a system timer may share an id on one window without
// disturbing each other.
UINT_PTR setTimerInternal(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure, bool system)
{
    State& windowing = state();
    if (elapse < USER_TIMER_MINIMUM)
        elapse = USER_TIMER_MINIMUM;
    if (elapse > USER_TIMER_MAXIMUM)
        elapse = USER_TIMER_MAXIMUM;
    std::uint64_t due = currentTime64() + elapse;
    if (window == nullptr) {
        Timer* existing = nullptr;
        // For a timer without a window, the id counts only if it names an existing one, which is
        // then restarted. Otherwise the caller's id is ignored and a fresh one is returned, which
        // is the one to pass to KillTimer.
        if (id != 0)
            for (Timer& timer : windowing.timers)
                if (timer.window == nullptr && timer.id == id && timer.system == system)
                    existing = &timer;
        if (existing == nullptr) {
            UINT_PTR newId = windowing.nextThreadTimerId++;
            // The counter skips 0 when it wraps, since a result of 0 means failure.
            if (windowing.nextThreadTimerId == 0)
                windowing.nextThreadTimerId = 1;
            windowing.timers.push_back(Timer{nullptr, newId, elapse, procedure, due, system});
            return newId;
        }
        existing->elapse = elapse;
        existing->procedure = procedure;
        existing->due = due;
        return existing->id;
    }
    for (Timer& timer : windowing.timers)
        if (timer.window == window && timer.id == id && timer.system == system) {
            timer.elapse = elapse;
            timer.procedure = procedure;
            timer.due = due;
            // Id 0 is allowed on a window, but returning 0 would read as failure, so 1 is
            // returned. The timer is still stored under 0.
            return id != 0 ? id : 1;
        }
    windowing.timers.push_back(Timer{window, id, elapse, procedure, due, system});
    return id != 0 ? id : 1;
}

// The queue needs no cleaning, because timer messages are made from this table on demand and stop
// once the entry is gone.
bool killTimerInternal(HWND window, UINT_PTR id, bool system)
{
    auto& timers = state().timers;
    for (auto it = timers.begin(); it != timers.end(); ++it)
        if (it->window == window && it->id == id && it->system == system) {
            timers.erase(it);
            return true;
        }
    return false;
}

} // namespace platform::core

namespace platform {

using namespace core;

// An empty handler brings back the default of printing the reason and aborting.
void setIdleWaitFailureHandler(IdleWaitFailureHandler handler) { idleWaitFailureHandler() = std::move(handler); }

// GetStartupInfoW reports this value; a negative one makes it leave STARTF_USESHOWWINDOW unset.
void setStartupShowCommand(int showCommand) { state().startupShowCommand = showCommand; }

void reportIdleWaitFailure(const std::string& reason) { failIdleWait(reason.c_str()); }

// Returns true when WM_QUIT is reached, which is left for the caller to retrieve, and false when
// the queue is empty, the thread is wrong or the round limit is hit. It never waits, so timers not
// yet due are not run.
bool runMessagesUntilIdle()
{
    if (!onUiThread())
        return false;
    // A window that never validates its update region would keep this loop busy for
    // ever; such a program is broken, and the test must say so rather than hang.
    constexpr int limit = 1000000;
    MSG message{};
    for (int round = 0; round < limit; ++round) {
        // Looks before removing, so that a pending WM_QUIT is seen without being used up.
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
            return false;
        if (message.message == WM_QUIT)
            return true;
        // This call polls the host again, so it can bring a different message from the one just
        // seen. WM_QUIT therefore has to be checked a second time.
        PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        if (message.message == WM_QUIT) {
            // A WM_QUIT posted meanwhile: keep it for the caller.
            state().posted.push_front(message);
            return true;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    failIdleWait("runMessagesUntilIdle: the queue never drained (a WM_PAINT that does not validate?)");
    return false;
}

} // namespace platform

using namespace platform;
using namespace platform::core;

// Calls the window procedure directly and returns its result, without passing through the queue. A
// wrong thread or an unknown window gives 0, which a caller cannot tell from a procedure that
// returned 0.
LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!onUiThread())
        return 0;
    Window* window = findWindow(handle);
    if (window == nullptr)
        return 0;
    return callProcedure(window, message, wParam, lParam);
}

BOOL SendNotifyMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!onUiThread())
        return FALSE;
    if (findWindow(handle) == nullptr)
        return FALSE;
    // Delivery is finished before this returns. The result says only that the window existed, not
    // what its procedure answered.
    SendMessageW(handle, message, wParam, lParam);
    return TRUE;
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!onUiThread() || procedure == nullptr)
        return 0;
    ApiScope scope;
    noteRealClass(handle, procedure);
    return behindBarrier("window procedure", message, [&] { return procedure(handle, message, wParam, lParam); });
}

BOOL PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!onUiThread())
        return FALSE;
    State& windowing = state();
    // Checked before the window lookup, as HWND_BROADCAST is not a real window and would otherwise
    // be treated as an unknown handle.
    if (handle == HWND_BROADCAST) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (handle != nullptr && findWindow(handle) == nullptr)
        return FALSE;
    // Time and cursor position are those of posting, not of retrieval. A null handle is accepted
    // and makes a thread message, which DispatchMessageW later drops.
    windowing.posted.push_back(MSG{handle, message, wParam, lParam, currentTime(), windowing.cursorPosition});
    return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!onUiThread())
        return FALSE;
    if (threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return PostMessageW(nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    if (!onUiThread())
        return;
    State& windowing = state();
    // Only a flag is set, so messages already queued are still delivered before WM_QUIT. A second
    // call before then replaces the exit code.
    windowing.quitPending = true;
    windowing.quitCode = exitCode;
}

BOOL GetMessageW(LPMSG message, HWND filter, UINT minimum, UINT maximum)
{
    if (!onUiThread())
        return -1;
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (filter != nullptr && filter != reinterpret_cast<HWND>(-1) && findWindow(filter) == nullptr)
        return -1;
    ApiScope scope;
    State& windowing = state();
    for (;;) {
        pollHost();
        if (takeMessage(message, filter, minimum, maximum, PM_REMOVE)) {
            // The hook gets the caller's own structure and runs before the copy to `current` and
            // the WM_QUIT test, so any change it makes counts in both.
            callHooks(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(message));
            windowing.current = *message;
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        // Reached only if the failure handler returned. A made-up WM_QUIT with code 0 ends the
        // caller's loop instead of letting it spin on an empty queue.
        if (!waitOnHost(filter)) {
            *message = MSG{nullptr, WM_QUIT, 0, 0, currentTime(), windowing.cursorPosition};
            windowing.current = *message;
            return FALSE;
        }
    }
}

BOOL PeekMessageW(LPMSG message, HWND filter, UINT minimum, UINT maximum, UINT removeFlags)
{
    if (!onUiThread())
        return FALSE;
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (filter != nullptr && filter != reinterpret_cast<HWND>(-1) && findWindow(filter) == nullptr)
        return FALSE;
    ApiScope scope;
    pollHost();
    if (takeMessage(message, filter, minimum, maximum, removeFlags)) {
        // A message that was only looked at does not reach the hooks and does not become the
        // current one, so GetMessageTime and GetMessagePos keep describing the last message
        // removed.
        if (removeFlags & PM_REMOVE) {
            callHooks(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(message));
            state().current = *message;
        }
        return TRUE;
    }
    flushPresents();
    return FALSE;
}

BOOL WaitMessage()
{
    if (!onUiThread())
        return FALSE;
    ApiScope scope;
    MSG message{};
    pollHost();
    // The message goes into a local and stays queued; this only tests whether waiting is needed at
    // all.
    if (takeMessage(&message, nullptr, 0, 0, PM_NOREMOVE))
        return TRUE;
    return waitOnHost(nullptr) ? TRUE : FALSE;
}

// Reports what is there without polling the host or removing anything. A pending quit counts as a
// posted message, and both words of the result hold the same bits: a lone key event gives QS_KEY
// in each.
DWORD GetQueueStatus(UINT flags)
{
    if (!onUiThread())
        return 0;
    State& windowing = state();
    UINT present = 0;
    if (!windowing.posted.empty() || windowing.quitPending)
        present |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    for (const InputEntry& entry : windowing.input)
        present |= entry.event.kind == InputEvent::Kind::key         ? QS_KEY
                   : entry.event.kind == InputEvent::Kind::mouseMove ? QS_MOUSEMOVE
                                                                     : QS_MOUSEBUTTON;
    if (windowing.paintFirst != nullptr)
        present |= QS_PAINT;
    std::uint64_t now = currentTime64();
    for (const Timer& timer : windowing.timers)
        if (timer.due <= now)
            present |= QS_TIMER;
    present &= flags;
    return MAKELONG(static_cast<WORD>(present), static_cast<WORD>(present));
}

BOOL TranslateMessage(const MSG* message)
{
    if (!onUiThread() || message == nullptr)
        return FALSE;
    State& windowing = state();
    switch (message->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const MSG& last = windowing.lastKeyMessage;
        char16_t character = 0;
        // When this is the very key message recorded last, the character stored with it is used
        // rather than the key table. All four fields must agree, so a message the program built or
        // altered falls back to the table.
        if (last.hwnd == message->hwnd && last.message == message->message && last.wParam == message->wParam &&
            last.lParam == message->lParam)
            character = windowing.lastKeyCharacter;
        else
            character = characterForKey(static_cast<UINT>(message->wParam), windowing.keyState);
        // The character is posted, and posted messages rank above input, so it is retrieved before
        // the next key event. The result is TRUE even for a key that types nothing.
        if (character != 0)
            PostMessageW(message->hwnd, message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, character,
                         message->lParam);
        return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: return TRUE;
    default: return FALSE;
    }
}

LRESULT DispatchMessageW(const MSG* message)
{
    if (!onUiThread() || message == nullptr)
        return 0;
    ApiScope scope;
    State& windowing = state();
    if ((message->message == WM_TIMER || message->message == WM_SYSTIMER) && message->lParam != 0) {
        // Only a procedure some live timer was given is called, never a forged pointer.
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        for (const Timer& timer : windowing.timers)
            if (timer.window == message->hwnd && timer.id == message->wParam && timer.procedure == procedure) {
                behindBarrier("timer procedure", message->message, [&] {
                    procedure(message->hwnd, message->message, message->wParam, currentTime());
                });
                // Returns without touching the loop again, because the procedure may have set or
                // killed timers and left the iterator invalid.
                return 0;
            }
        return 0;
    }
    if (message->hwnd == nullptr)
        return 0;
    Window* window = findWindow(message->hwnd);
    if (window == nullptr)
        return 0;
    return callProcedure(window, message->message, message->wParam, message->lParam);
}

LONG GetMessageTime()
{
    if (!onUiThread())
        return 0;
    return static_cast<LONG>(state().current.time);
}

DWORD GetMessagePos()
{
    if (!onUiThread())
        return 0;
    const POINT& point = state().current.pt;
    // x goes in the low word and y in the high word, cut to 16 bits each. Negative positions must
    // be read back as signed: -5 is stored as 0xFFFB.
    return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// Sending works only on the UI thread here, so a procedure never handles a message sent from
// another thread.
BOOL InSendMessage() { return FALSE; }

UINT RegisterWindowMessageW(LPCWSTR name)
{
    if (!onUiThread())
        return 0;
    if (name == nullptr || name[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    State& windowing = state();
    // emplace leaves an existing entry alone, so a name registered before gets its old number
    // back. The counter moves on only for a new name, which keeps the numbers distinct.
    auto [it, inserted] = windowing.windowMessages.emplace(std::u16string(name), windowing.nextWindowMessage);
    if (inserted)
        ++windowing.nextWindowMessage;
    return it->second;
}

BOOL MessageBeep(UINT) { return TRUE; }

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    if (!onUiThread())
        return 0;
    if (handle != nullptr && findWindow(handle) == nullptr)
        return 0;
    // Passing false keeps programs to their own timers; KillTimer does the same, so neither can
    // change or remove a system timer.
    return setTimerInternal(handle, id, elapse, procedure, false);
}

BOOL KillTimer(HWND handle, UINT_PTR id)
{
    if (!onUiThread())
        return FALSE;
    if (handle != nullptr && findWindow(handle) == nullptr)
        return FALSE;
    if (!killTimerInternal(handle, id, false)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
