/*
 * Puts an active owner window and a popup menu on a headless host, records the menu-related
 * messages the owner receives, and answers questions about that record. The window procedure is a
 * static function, so it reaches the running fixture through one shared pointer, which the
 * constructor sets first and the destructor clears. A test queues keys and characters before it
 * opens the menu, because opening it runs a loop that uses up the queued steps before returning.
 * Afterwards the test filters the notes, turns them into names, or looks for popup windows still
 * shown.
 */
#include "popup_menu_fixture.h"

#include <algorithm>

namespace menutest {

// Null outside a fixture's lifetime; ownerProcedure then neither records nor asks for an answer.
PopupMenuTest* PopupMenuTest::current = nullptr;

namespace {

constexpr const char16_t* ownerClass = u"QbMenuOwner";

bool recorded(UINT message)
{
    // A message added here needs a case in menuMessageName too, or trace() shows it as a bare
    // number.
    switch (message) {
    case WM_ENTERMENULOOP: case WM_EXITMENULOOP: case WM_INITMENU: case WM_INITMENUPOPUP:
    case WM_UNINITMENUPOPUP: case WM_MENUSELECT: case WM_MENUCHAR: case WM_COMMAND: case WM_SYSCOMMAND:
    case WM_MEASUREITEM: case WM_DRAWITEM: case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_KEYDOWN: case WM_CHAR:
        return true;
    default: return false;
    }
}

} // namespace

std::string menuMessageName(UINT message)
{
    switch (message) {
    case WM_ENTERMENULOOP: return "WM_ENTERMENULOOP";
    case WM_EXITMENULOOP: return "WM_EXITMENULOOP";
    case WM_INITMENU: return "WM_INITMENU";
    case WM_INITMENUPOPUP: return "WM_INITMENUPOPUP";
    case WM_UNINITMENUPOPUP: return "WM_UNINITMENUPOPUP";
    case WM_MENUSELECT: return "WM_MENUSELECT";
    case WM_MENUCHAR: return "WM_MENUCHAR";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_MEASUREITEM: return "WM_MEASUREITEM";
    case WM_DRAWITEM: return "WM_DRAWITEM";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_CHAR: return "WM_CHAR";
    default: return std::to_string(message);
    }
}

std::vector<WORD> highlightedIds(const std::vector<Note>& selects)
{
    std::vector<WORD> ids;
    // A high word of 0xFFFF marks the menu closing, so its low word names no item. The message
    // itself is not checked: pass only WM_MENUSELECT notes, as notesOf(WM_MENUSELECT) returns.
    for (const Note& note : selects)
        if (HIWORD(note.wParam) != 0xFFFF)
            ids.push_back(LOWORD(note.wParam));
    return ids;
}

LRESULT CALLBACK PopupMenuTest::ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PopupMenuTest* test = current;
    // Noted before the answer callback runs, so a message is on record even when that callback
    // answers it or destroys the window.
    if (test != nullptr && recorded(message))
        test->notes.push_back(Note{message, wParam, lParam});
    // An optional holding 0 still counts as an answer; only an empty one falls through to
    // DefWindowProcW.
    if (test != nullptr && test->answer)
        if (std::optional<LRESULT> result = test->answer(window, message, wParam, lParam))
            return *result;
    return DefWindowProcW(window, message, wParam, lParam);
}

PopupMenuTest::PopupMenuTest()
{
    // Must precede CreateWindowExW, which already sends messages to ownerProcedure while it runs.
    current = this;
    host.onIdleWaitFailure([this](const std::string& reason) {
        idleFailure = true;
        ADD_FAILURE() << "the menu loop waited with nothing scripted: " << reason;
    });
    WNDCLASSEXW ownerWindowClass{};
    ownerWindowClass.cbSize = sizeof(ownerWindowClass);
    ownerWindowClass.lpfnWndProc = ownerProcedure;
    // A system colour index plus one stands in for a brush handle, so that index 0 is not mistaken
    // for no brush.
    ownerWindowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    ownerWindowClass.lpszClassName = ownerClass;
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // The destructor leaves the class registered, so later fixtures in the same process find it
    // and skip this step.
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), ownerClass, &existing))
        RegisterClassExW(&ownerWindowClass);
    owner = CreateWindowExW(0, ownerClass, u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    SetActiveWindow(owner);

    menu = CreatePopupMenu();
    recent = CreatePopupMenu();
    AppendMenuW(recent, MF_STRING, idOne, u"&One");
    AppendMenuW(recent, MF_STRING, idTwo, u"&Two");
    AppendMenuW(menu, MF_STRING, idNew, u"&New\tCtrl+N");
    AppendMenuW(menu, MF_STRING, idOpen, u"&Open...\tCtrl+O");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // With MF_POPUP the id parameter carries the submenu's handle. From here on destroying menu
    // destroys recent as well.
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"&Recent");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, idExit, u"E&xit");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, idDisabled, u"&Disabled");
    // Handles what creation and activation left queued, then drops those notes, so a test sees
    // only what it causes itself.
    host.runUntilIdle();
    notes.clear();
}

PopupMenuTest::~PopupMenuTest()
{
    DestroyMenu(menu);
    current = nullptr;
}

std::vector<Note> PopupMenuTest::notesOf(UINT message) const
{
    std::vector<Note> found;
    std::copy_if(notes.begin(), notes.end(), std::back_inserter(found), [message](const Note& note) {
        return note.message == message;
    });
    return found;
}

std::vector<std::string> PopupMenuTest::trace() const
{
    std::vector<std::string> names;
    for (const Note& note : notes)
        names.push_back(menuMessageName(note.message));
    return names;
}

void PopupMenuTest::key(UINT virtualKey, unsigned modifiers)
{
    // Captured by value, because the step runs later, inside the menu loop, when this call has
    // long returned.
    step([virtualKey, modifiers](platform::headless::HeadlessHost& h) { h.pressKey(virtualKey, modifiers); });
}

void PopupMenuTest::type(char16_t character)
{
    step([character](platform::headless::HeadlessHost& h) { h.typeText(std::u16string(1, character)); });
}

BOOL PopupMenuTest::track(UINT flags, int x, int y, TPMPARAMS* params)
{
    // Does not return until the menu has ended, so its input must be queued beforehand. With
    // TPM_RETURNCMD the result is the chosen id, or 0 if nothing was chosen.
    return TrackPopupMenuEx(menu, flags, x, y, owner, params);
}

std::vector<HWND> PopupMenuTest::popupWindows()
{
    std::vector<HWND> found;
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
        // Room for the six characters of "#32768" and the terminator; a longer name is cut at 15
        // characters and cannot match.
        WCHAR name[16] = {};
        GetClassNameW(top, name, 16);
        if (std::u16string(name) == u"#32768" && IsWindowVisible(top))
            found.push_back(top);
    }
    return found;
}

POINT PopupMenuTest::centreOf(HMENU shown, UINT position)
{
    RECT rect{0, 0, 0, 0};
    // A null window makes the call find the popup showing this menu by itself.
    EXPECT_TRUE(GetMenuItemRect(nullptr, shown, position, &rect)) << "item " << position << " is not shown";
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

} // namespace menutest
