// The recording test parent.
#include "test_parent.h"

#include <cstring>

namespace {

// Creates the window that sits above a control under test and turns what its children send into
// records a test can read. The constructor hands `this` to CreateWindowExW, the window procedure
// stores it in the user data on WM_NCCREATE, and later messages go from there to onMessage. The
// test's answerMessage goes first, then notifications and commands are recorded, and the rest
// takes the default path. The lists grow until clear() empties them.
constexpr WCHAR className[] = u"QuorbelixTestParent";

void registerTestParentClass(WNDPROC procedure)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // A class name can be registered only once per module, so each later TestParent reuses the
    // first registration.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &existing))
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The plus one is how Windows tells a system colour index from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

} // namespace

TestParent::TestParent(int clientWidth, int clientHeight)
{
    registerTestParentClass(&TestParent::procedure);
    handle = CreateWindowExW(0, className, u"Test parent", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                             clientWidth, clientHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    ShowWindow(handle, SW_SHOW);
}

TestParent::~TestParent()
{
    // A test may already have destroyed the window, so the handle is checked first.
    if (IsWindow(handle))
        DestroyWindow(handle);
}

std::vector<RecordedNotification> TestParent::withCode(int code) const
{
    std::vector<RecordedNotification> found;
    for (const RecordedNotification& notification : notifications)
        if (notification.code == code)
            found.push_back(notification);
    return found;
}

int TestParent::count(int code) const
{
    int total = 0;
    for (const RecordedNotification& notification : notifications)
        total += notification.code == code ? 1 : 0;
    return total;
}

void TestParent::clear()
{
    // Only the records go; the sizes from recordSize and both answer functions stay in force.
    notifications.clear();
    commands.clear();
}

LRESULT CALLBACK TestParent::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* parent = reinterpret_cast<TestParent*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The pointer is null for messages sent before WM_NCCREATE.
    if (parent == nullptr || message == WM_NCDESTROY)
        return DefWindowProcW(window, message, wParam, lParam);
    return parent->onMessage(window, message, wParam, lParam);
}

LRESULT TestParent::onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A message taken here is not recorded, even a WM_NOTIFY or WM_COMMAND.
    if (answerMessage && answerMessage(message, wParam, lParam, result))
        return result;
    if (message == WM_NOTIFY) {
        NMHDR& header = *reinterpret_cast<NMHDR*>(lParam);
        LRESULT answer = answerNotify ? answerNotify(header) : 0;
        // Recorded after the answer so the copy shows what the parent filled in.
        RecordedNotification record{header.hwndFrom, header.idFrom, static_cast<int>(header.code), {}};
        auto size = recordSizes.find(record.code);
        // The size must not exceed the structure really sent, since that many bytes are read from
        // it.
        record.bytes.resize(size == recordSizes.end() ? sizeof(NMHDR) : size->second);
        std::memcpy(record.bytes.data(), &header, record.bytes.size());
        notifications.push_back(std::move(record));
        return answer;
    }
    if (message == WM_COMMAND) {
        commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
