// The headless host. Input goes straight into the core's queue through HostEvents
// (in busy time when the modelled display is next read);
// the clock moves only when a test (or a script step) moves it; GetMessageW's waits
// run the next script step, and fail loudly when none is left.
#include "host/headless/headless_host.h"

#include "gdi/backing_image.h"

#include <algorithm>

namespace platform::headless {

namespace {

// Stands in for a display under the windowing core, with injected events going in one side and the
// core's requests recorded on the other. Mouse, keyboard and window-manager calls work out their
// target window at once and hand a closure to report, which runs it immediately, or queues it in
// unread while a busy step is running. serviceBusyTime later reads that queue and sorts it, and
// endBusyTime, run first by every poll or wait, delivers what remains. The window records are
// updated by the core's calls as well as by minimize, maximize and restore, so both sides share
// one state per window.
UINT modifierKey(unsigned bit)
{
    switch (bit) {
    case modifierShift: return VK_SHIFT;
    case modifierControl: return VK_CONTROL;
    default: return VK_MENU;
    }
}

// What the GTK host reports to the core for a key event whose X state (the modifiers
// held before it) is `before`: a modifier key's press adds its own bit, its release
// takes it away.
unsigned modifiersOnceHappened(unsigned before, UINT virtualKey, bool down)
{
    // Stays 0 for a key that is no modifier, so `before` then passes through unchanged on press
    // and release alike.
    unsigned own = 0;
    switch (virtualKey) {
    case VK_SHIFT: own = modifierShift; break;
    case VK_CONTROL: own = modifierControl; break;
    case VK_MENU: own = modifierAlt; break;
    default: break;
    }
    return down ? (before | own) : (before & ~own);
}

// The character a key press carries, or 0 for none. Only Shift is looked at: with Control held,
// the C key still gives 'c'.
char16_t characterOf(UINT virtualKey, unsigned modifiers)
{
    const bool shift = (modifiers & modifierShift) != 0;
    // Letter key codes equal the ASCII capitals, so adding 32 gives the small letter: 'A' is 65
    // and 'a' is 97.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<char16_t>(shift ? virtualKey : virtualKey + 32);
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? 0 : static_cast<char16_t>(virtualKey);
    switch (virtualKey) {
    case VK_SPACE: return u' ';
    case VK_RETURN: return u'\r';
    case VK_TAB: return u'\t';
    case VK_BACK: return 0x08;
    case VK_ESCAPE: return 0x1B;
    case VK_OEM_4: return shift ? u'{' : u'[';
    case VK_OEM_5: return shift ? u'|' : u'\\';
    case VK_OEM_6: return shift ? u'}' : u']';
    default: return 0;
    }
}

} // namespace

HeadlessHost::HeadlessHost() { setHost(this); }

HeadlessHost::~HeadlessHost()
{
    // Runs while this object is still the installed host and its members are alive; uninstalling
    // comes last.
    resetWindowingState();
    // The handler may refer to objects of the test that set it, so it must not outlive this host.
    setIdleWaitFailureHandler(nullptr);
    // If another host has been installed since, it stays in place.
    if (currentHost() == this)
        setHost(nullptr);
}

void HeadlessHost::advanceClock(std::uint64_t milliseconds) { clock += milliseconds; }

// Walks the z-order from the top, so where windows overlap the uppermost visible one wins.
// PtInRect leaves out the right and bottom edges, so windows side by side never both claim a
// point. Returns null over the bare desktop.
HWND HeadlessHost::topLevelAt(POINT screen) const
{
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
        RECT rect;
        if (IsWindowVisible(top) && GetWindowRect(top, &rect) && PtInRect(&rect, screen))
            return top;
    }
    return nullptr;
}

HWND HeadlessHost::keyboardWindow() const { return GetActiveWindow(); }

void HeadlessHost::moveMouse(POINT screen, unsigned modifiers)
{
    // As X reports a crossing: the window left hears of it before the move.
    HWND left = topLevelAt(pointer);
    // Both windows are looked up before any report: delivering the leave may run code that changes
    // the windows. `left` also has to be found before `pointer` is overwritten.
    HWND under = topLevelAt(screen);
    pointer = screen;
    if (left != nullptr && left != under)
        report(Report::input, [left] { HostEvents::mouseLeave(left); });
    report(Report::input, [under, screen, modifiers] { HostEvents::mouseMove(under, screen, modifiers); });
}

void HeadlessHost::pressButton(POINT screen, MouseButton button, unsigned modifiers)
{
    // The pointer jumps here with no move or leave reported; click and drag call moveMouse first
    // for that. The target window is fixed now, not when a queued report is delivered.
    pointer = screen;
    report(Report::input, [top = topLevelAt(screen), screen, button, modifiers] {
        HostEvents::mouseButton(top, screen, button, true, modifiers);
    });
}

void HeadlessHost::releaseButton(POINT screen, MouseButton button, unsigned modifiers)
{
    pointer = screen;
    report(Report::input, [top = topLevelAt(screen), screen, button, modifiers] {
        HostEvents::mouseButton(top, screen, button, false, modifiers);
    });
}

void HeadlessHost::click(POINT screen, MouseButton button, unsigned modifiers)
{
    moveMouse(screen, modifiers);
    pressButton(screen, button, modifiers);
    releaseButton(screen, button, modifiers);
}

void HeadlessHost::doubleClick(POINT screen, MouseButton button, unsigned modifiers)
{
    click(screen, button, modifiers);
    pressButton(screen, button, modifiers);
    releaseButton(screen, button, modifiers);
}

void HeadlessHost::drag(POINT from, POINT to, MouseButton button, int steps, unsigned modifiers)
{
    // Guards the division by `steps` below, and still gives one move to the end point.
    if (steps < 1)
        steps = 1;
    moveMouse(from, modifiers);
    pressButton(from, button, modifiers);
    for (int i = 1; i <= steps; ++i) {
        // In 64 bits: the points may lie anywhere in the 32-bit range.
        const auto along = [&](LONG start, LONG end) {
            // Multiplies before dividing, so rounding never adds up and the last step lands
            // exactly on the end. From 10 to 20 in 4 steps gives 12, 15, 17 and 20.
            return static_cast<LONG>(start + (std::int64_t{end} - start) * i / steps);
        };
        POINT at{along(from.x, to.x), along(from.y, to.y)};
        moveMouse(at, modifiers);
    }
    releaseButton(to, button, modifiers);
}

void HeadlessHost::wheel(POINT screen, int delta, unsigned modifiers)
{
    pointer = screen;
    report(Report::input, [top = topLevelAt(screen), screen, delta, modifiers] {
        HostEvents::mouseWheel(top, screen, delta, modifiers);
    });
}

POINT HeadlessHost::toScreen(HWND window, POINT client) const
{
    ClientToScreen(window, &client);
    return client;
}

void HeadlessHost::keyDown(UINT virtualKey, unsigned modifiers, char16_t character)
{
    // A press of a key already down is the display's auto-repeat.
    const bool repeat = !keysDown.insert(virtualKey).second;
    // An Esc press gets its own kind because a read in busy time takes it instead of queueing it.
    // Outside a busy step the kind makes no difference and the key is delivered at once.
    report(virtualKey == VK_ESCAPE ? Report::escape : Report::input,
           [top = keyboardWindow(), virtualKey, repeat, character,
            held = modifiersOnceHappened(modifiers, virtualKey, true)] {
               HostEvents::key(top, virtualKey, true, repeat, character, held);
           });
}

void HeadlessHost::keyUp(UINT virtualKey, unsigned modifiers)
{
    // The set follows the order of injection, even while reports wait in `unread`, so a press
    // after this release is not counted as a repeat.
    keysDown.erase(virtualKey);
    report(Report::input, [top = keyboardWindow(), virtualKey, held = modifiersOnceHappened(modifiers, virtualKey, false)] {
        HostEvents::key(top, virtualKey, false, false, 0, held);
    });
}

// Presses Control, Alt, Shift in that order and releases them in reverse. For C with
// modifierControl the core is sent: Control down, C down carrying 'c' with Control held, C up,
// then Control up with nothing held.
void HeadlessHost::pressKey(UINT virtualKey, unsigned modifiers)
{
    // As a display reports them: each event carries the modifiers held before it.
    unsigned held = 0;
    for (unsigned bit : {unsigned(modifierControl), unsigned(modifierAlt), unsigned(modifierShift)})
        if (modifiers & bit) {
            keyDown(modifierKey(bit), held);
            // Added only after the press is reported, since keyDown expects the state before the
            // event and adds the key's own bit itself.
            held |= bit;
        }
    char16_t character = characterOf(virtualKey, modifiers);
    keyDown(virtualKey, held, character);
    keyUp(virtualKey, held);
    for (unsigned bit : {unsigned(modifierShift), unsigned(modifierAlt), unsigned(modifierControl)})
        if (modifiers & bit) {
            keyUp(modifierKey(bit), held);
            held &= ~bit;
        }
}

void HeadlessHost::typeText(std::u16string_view text)
{
    for (char16_t c : text) {
        // Kept for whatever the branches below don't match, such as '!' or an accented letter; the
        // character itself still travels in `c`. The loop goes by UTF-16 unit, so a surrogate pair
        // makes two presses.
        UINT virtualKey = VK_PACKET;
        unsigned modifiers = 0;
        if (c >= u'a' && c <= u'z')
            virtualKey = static_cast<UINT>(c - 32);
        else if (c >= u'A' && c <= u'Z') {
            virtualKey = c;
            modifiers = modifierShift;
        } else if ((c >= u'0' && c <= u'9') || c == u' ')
            virtualKey = c;
        else if (c == u'\r' || c == u'\n') {
            virtualKey = VK_RETURN;
            // The Return key types a carriage return, so a line feed is turned into one. A CR LF
            // pair therefore presses Return twice.
            c = u'\r';
        } else if (c == u'\t')
            virtualKey = VK_TAB;
        // A capital is typed with Shift held, as on a display: Shift's own press and release too.
        if (modifiers & modifierShift)
            keyDown(VK_SHIFT);
        keyDown(virtualKey, modifiers, c);
        keyUp(virtualKey, modifiers);
        if (modifiers & modifierShift)
            keyUp(VK_SHIFT, modifierShift);
    }
}

bool HeadlessHost::runUntilIdle() { return runMessagesUntilIdle(); }

void HeadlessHost::addStep(Step step) { script.push_back(std::move(step)); }

void HeadlessHost::onIdleWaitFailure(IdleWaitFailureHandler handler) { setIdleWaitFailureHandler(std::move(handler)); }

void HeadlessHost::answerOpenDialog(std::optional<std::u16string> path, int filterIndex)
{
    dialogAnswers.emplace_back(std::move(path), filterIndex);
}

bool HeadlessHost::savePng(HWND topLevel, const std::string& path) const
{
    cairo_surface_t* backing = gdi::cairoSurfaceOf(backingImageOf(topLevel));
    if (backing == nullptr)
        return false;
    return cairo_surface_write_to_png(backing, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

COLORREF HeadlessHost::pixel(HWND window, POINT client) const
{
    // Returned when there is no backing image or the point falls outside it, so a caller can tell
    // this from a real colour, whose top byte is 0.
    constexpr COLORREF invalid = CLR_INVALID;
    HWND top = GetAncestor(window, GA_ROOT);
    cairo_surface_t* backing = gdi::cairoSurfaceOf(backingImageOf(top));
    if (backing == nullptr)
        return invalid;
    RECT topRect;
    GetWindowRect(top, &topRect);
    POINT screen = client;
    ClientToScreen(window, &screen);
    int width = cairo_image_surface_get_width(backing);
    int height = cairo_image_surface_get_height(backing);
    // Device pixels per logical pixel, taken from the image itself, because setScale may have
    // changed since the window was made. An image 1600 wide for a window 800 wide gives 2, so a
    // point 10 from the left edge is read at column 20.
    int scale = width / std::max<LONG>(1, topRect.right - topRect.left);
    if (scale < 1)
        scale = 1;
    int x = (screen.x - topRect.left) * scale;
    int y = (screen.y - topRect.top) * scale;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return invalid;
    const unsigned char* data = cairo_image_surface_get_data(backing);
    int stride = cairo_image_surface_get_stride(backing);
    // Cairo keeps a 32-bit pixel as one native-endian word with red in bits 16 to 23, while
    // COLORREF has red in the low byte: 0x336699 comes back as 0x996633.
    std::uint32_t value = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return RGB(static_cast<BYTE>((value >> 16) & 0xFF), static_cast<BYTE>((value >> 8) & 0xFF),
               static_cast<BYTE>(value & 0xFF));
}

// The pointer stays good while other windows come and go, as std::map doesn't move its entries,
// but dies with the window's own record.
const HeadlessHost::WindowRecord* HeadlessHost::record(HWND window) const
{
    auto it = windows.find(window);
    return it != windows.end() ? &it->second : nullptr;
}

void HeadlessHost::createWindow(HWND window, HostWindowKind kind, const RECT& screenRect)
{
    WindowRecord& entry = windows[window];
    // Starts afresh if the handle already has a record, so no title, state or present count
    // carries over.
    entry = WindowRecord{};
    entry.kind = kind;
    entry.rect = screenRect;
}

void HeadlessHost::destroyWindow(HWND window)
{
    windows.erase(window);
    // Neither handle may go on naming a window that is gone.
    if (capture == window)
        capture = nullptr;
    if (activated == window)
        activated = nullptr;
}

void HeadlessHost::leaveNormal(WindowRecord& entry)
{
    // Saves the rectangle only on the way out of the normal state. Maximising and then minimising
    // must not replace the saved rectangle with the work area, or restore could not get back to
    // it.
    if (!entry.minimized && !entry.maximized)
        entry.normalRect = entry.rect;
}

void HeadlessHost::showWindow(HWND window, int showCommand)
{
    auto it = windows.find(window);
    if (it == windows.end())
        return;
    WindowRecord& entry = it->second;
    // The core places with SW_MINIMIZE, SW_MAXIMIZE and SW_RESTORE and shows with SW_SHOW,
    // SW_SHOWNA: a placement alone leaves a hidden window off screen, as a display does.
    const bool placesOnly = showCommand == SW_MINIMIZE || showCommand == SW_MAXIMIZE || showCommand == SW_RESTORE;
    if (!placesOnly)
        entry.shown = showCommand != SW_HIDE;
    switch (showCommand) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        leaveNormal(entry);
        // `maximized` is left as it was, so a later restore can return to the maximised state.
        entry.minimized = true;
        break;
    case SW_MAXIMIZE:
        leaveNormal(entry);
        entry.maximized = true;
        entry.minimized = false;
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: entry.minimized = entry.maximized = false; break;
    default: break;
    }
}

void HeadlessHost::minimize(HWND topLevel)
{
    auto it = windows.find(topLevel);
    if (it == windows.end())
        return;
    leaveNormal(it->second);
    it->second.minimized = true;
    // The record changes at once, but the core's notice may wait if a busy step is running; the
    // rectangle is copied into the closure for that reason.
    report(Report::change, [topLevel, rect = it->second.rect] {
        HostEvents::resized(topLevel, rect, static_cast<int>(SIZE_MINIMIZED));
    });
}

void HeadlessHost::maximize(HWND topLevel)
{
    auto it = windows.find(topLevel);
    if (it == windows.end())
        return;
    leaveNormal(it->second);
    it->second.minimized = false;
    it->second.maximized = true;
    it->second.rect = workArea();
    report(Report::change, [topLevel, rect = it->second.rect] {
        HostEvents::resized(topLevel, rect, static_cast<int>(SIZE_MAXIMIZED));
    });
}

void HeadlessHost::restore(HWND topLevel)
{
    auto it = windows.find(topLevel);
    if (it == windows.end())
        return;
    WindowRecord& entry = it->second;
    // Undoes one level at a time. A window maximised and then minimised comes back maximised with
    // the work area's rectangle; a second restore brings back normalRect.
    if (entry.minimized) {
        entry.minimized = false;
    } else if (entry.maximized) {
        entry.maximized = false;
        entry.rect = entry.normalRect;
    }
    report(Report::change, [topLevel, rect = entry.rect, maximized = entry.maximized] {
        HostEvents::resized(topLevel, rect, static_cast<int>(maximized ? SIZE_MAXIMIZED : SIZE_RESTORED));
    });
}

void HeadlessHost::moveWindow(HWND window, const RECT& screenRect)
{
    auto it = windows.find(window);
    if (it != windows.end())
        it->second.rect = screenRect;
}

void HeadlessHost::setTitle(HWND window, const std::u16string& title)
{
    auto it = windows.find(window);
    if (it != windows.end())
        it->second.title = title;
}

void HeadlessHost::setIcons(HWND, HICON, HICON) {}

void HeadlessHost::present(HWND window, BackingImage*, const RECT& dirty)
{
    auto it = windows.find(window);
    if (it == windows.end())
        return;
    // A count above 0 is what lets expose answer for this window without asking the core.
    ++it->second.presents;
    it->second.lastPresented = dirty;
}

void HeadlessHost::activateWindow(HWND window) { activated = window; }

bool HeadlessHost::beginKeyboardMoveOrSize(HWND window, bool size)
{
    // Recorded for the test to inspect; false tells the core that the host runs no such loop.
    moveOrSize.push_back(MoveOrSizeRequest{window, size});
    return false;
}

int HeadlessHost::scaleFactor(HWND) { return displayScale; }

void HeadlessHost::setCursor(LPCWSTR standardCursorId) { cursor = standardCursorId; }

void HeadlessHost::setCapture(HWND window) { capture = window; }

bool HeadlessHost::waitForEvents(std::uint64_t)
{
    // Comes before the script check, so events held over from busy time are delivered even when no
    // step is left. The deadline is ignored, as only steps move the clock.
    endBusyTime();
    if (script.empty())
        return false;
    Step step = std::move(script.front());
    // Taken off the script before it runs, so a step may add further steps or cause another wait
    // without being run twice.
    script.pop_front();
    step(*this);
    // The step may have moved the clock; without this its time would count towards busyTimeDelay.
    lastPoll = clock;
    return true;
}

// --- busy time: a model of the GTK host's service ---

void HeadlessHost::report(Report kind, std::function<void()> deliver)
{
    if (insideBusyStep)
        unread.push_back(Pending{kind, std::move(deliver)});
    else
        deliver();
}

void HeadlessHost::addBusyStep(Step step) { busySteps.push_back(std::move(step)); }

void HeadlessHost::expose(HWND topLevel, const RECT& area)
{
    report(Report::expose, [this, topLevel, area] {
        // Decided when the report is read, not when it was made, so a present in between counts.
        // In busy time an unpresented window's expose goes to `held`, since the core must not be
        // called for it yet.
        auto it = windows.find(topLevel);
        if (it != windows.end() && it->second.presents > 0)
            ++it->second.exposesAnswered;
        else if (busy)
            held.push_back([topLevel, area] { HostEvents::exposed(topLevel, area); });
        else
            HostEvents::exposed(topLevel, area);
    });
}

bool HeadlessHost::serviceBusyTime()
{
    if (!busySteps.empty()) {
        Step step = std::move(busySteps.front());
        busySteps.pop_front();
        insideBusyStep = true;
        step(*this);
        insideBusyStep = false;
    }
    // The first read waits until busyTimeDelay has passed since the last poll; later ones are
    // spaced by busyServiceInterval. lastService means something only once `busy` is set. An Esc
    // taken earlier is still returned when no read is due.
    if (clock - lastPoll < busyTimeDelay || (busy && clock - lastService < busyServiceInterval))
        return escapeTaken;
    busy = true;
    lastService = clock;
    readDisplayInBusyTime();
    return escapeTaken;
}

// Input into the core's queue now, an expose of a presented window answered from its
// picture, an Esc press taken, every other change held.
void HeadlessHost::readDisplayInBusyTime()
{
    // Moved out first, so the loop walks a queue of its own; clear() then makes the moved-from
    // member surely empty.
    std::deque<Pending> reading = std::move(unread);
    unread.clear();
    for (Pending& event : reading) {
        switch (event.kind) {
        case Report::input:
        case Report::expose: event.deliver(); break;
        case Report::escape: escapeTaken = true; break;
        case Report::change: held.push_back(std::move(event.deliver)); break;
        }
    }
}

void HeadlessHost::endBusyTime()
{
    // Cleared before anything is delivered: an expose delivered below would otherwise put itself
    // back into `held`.
    busy = false;
    escapeTaken = false;
    lastPoll = clock;
    if (held.empty() && unread.empty())
        return;
    std::deque<std::function<void()>> changes = std::move(held);
    held.clear();
    std::deque<Pending> reading = std::move(unread);
    unread.clear();
    // Held changes were read earlier than anything in `unread`, so they go first. The kinds no
    // longer matter here: an Esc press not yet read reaches the core as an ordinary key.
    for (auto& deliver : changes)
        deliver();
    for (Pending& event : reading)
        event.deliver();
    lastPoll = clock;
}

void HeadlessHost::pollEvents() { endBusyTime(); }

void HeadlessHost::showOpenDialog(HWND owner, const OpenFileRequest& request, OpenFileAnswered answered)
{
    // The owner's enabled state is noted before `answered` runs, as that callback may change it.
    dialogRequests.push_back(OpenDialogRequest{owner, owner != nullptr && IsWindowEnabled(owner) != FALSE, request});
    OpenFileAnswer answer;
    if (dialogAnswers.empty()) {
        // If the handler returns, `answered` still gets a default-constructed answer, so the
        // caller is called back on this path too.
        reportIdleWaitFailure("the Open dialog was shown but the test scripted no answer");
    } else {
        auto [path, filterIndex] = std::move(dialogAnswers.front());
        dialogAnswers.pop_front();
        // Tells a cancel (nullopt) from a chosen path; the path text alone is not meant to.
        answer.chosen = path.has_value();
        answer.path = path.value_or(u"");
        answer.filterIndex = filterIndex;
    }
    answered(answer);
}

} // namespace platform::headless
