// The process entry and runApplication; see application.h.
#include "app/application.h"

#include "frame/main_frame.h"
#include "toolkit/app_module.h"
#include "toolkit/message_loop.h"

#include "windows.h"
#include "busy_thread.h"
#include "commctrl.h"

#include <cassert>
#include <memory>

namespace {

constexpr RECT mainWindowRect{100, 100, 700, 500};

// Every statement the program runs keeps its windows alive while it works long, and
// ends when the user presses Esc meanwhile.
bool keepWindowsAlive() { return KeepWindowsAliveWhileBusy() != FALSE; }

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
    }
    appModule.unregisterLoop();
    frame.reset();
    loop.reset();
    return result;
}

int runProgram(HINSTANCE instance, LPWSTR commandLine, int showCommand)
{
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
