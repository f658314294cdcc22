// The process entry and runApplication; see application.h.
#include "app/application.h"

#include "frame/main_frame.h"
#include "toolkit/app_module.h"
#include "toolkit/message_loop.h"

#include "windows.h"
#include "commctrl.h"
// Our platform's extension for a thread busy in a long call; the real Win32 has none.
#if __has_include("busy_thread.h")
#include "busy_thread.h"
#define QUORBELIX_BUSY_THREAD_EXTENSION 1
#endif

#include <cassert>
#include <memory>

namespace {

// Left, top, right, bottom: a window 600 wide and 400 high.
constexpr RECT mainWindowRect{100, 100, 700, 500};

// Every statement the program runs keeps its windows alive while it works long, and
// ends when the user presses Esc meanwhile.
bool keepWindowsAlive()
{
#ifdef QUORBELIX_BUSY_THREAD_EXTENSION
    return KeepWindowsAliveWhileBusy() != FALSE;
#else
    // Windows' desktop keeps a busy thread's windows drawn by itself; Esc is read from the
    // keyboard while a window of this thread is in front.
    HWND front = GetForegroundWindow();
    return front != nullptr && GetWindowThreadProcessId(front, nullptr) == GetCurrentThreadId() &&
           (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
#endif
}

} // namespace

int runApplication(LPWSTR, int showCommand)
{
    assert(appModule.initialised()); // start-up order: the module before the main window
    auto loop = std::make_unique<MessageLoop>();
    appModule.registerLoop(loop.get());
    auto frame = std::make_unique<MainFrame>();
    frame->databaseTree.database.setProgressWatcher(keepWindowsAlive);
    int result = 0;
    if (frame->createFrame(nullptr, mainWindowRect) != nullptr) {
        ShowWindow(frame->window, showCommand);
        result = loop->run();
        // A quit that did not come from the frame's own end leaves it standing: it goes
        // now, while its object lives, so that its parts close the database and free
        // what they hold.
        if (frame->window != nullptr && IsWindow(frame->window))
            DestroyWindow(frame->window);
    }
    appModule.unregisterLoop();
    frame.reset();
    loop.reset();
    return result;
}

int runProgram(HINSTANCE instance, LPWSTR commandLine, int showCommand)
{
    // Paired with CoUninitialize below, which runs after all windows are gone.
    CoInitialize(nullptr);
    DefWindowProcW(nullptr, WM_NULL, 0, 0);
    INITCOMMONCONTROLSEX controls{8, ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    appModule.init(instance);
    int result = runApplication(commandLine, showCommand);
    appModule.term();
    CoUninitialize();
    return result;
}
