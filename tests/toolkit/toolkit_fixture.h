// What every toolkit test starts from: a headless host, the module initialised with
// the program's instance, and a visible top-level window to parent children on.
#pragma once

#include "host/headless/headless_host.h"
#include "toolkit/app_module.h"
#include "toolkit/window_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ToolkitTest : public ::testing::Test {
protected:
    ToolkitTest();
    ~ToolkitTest() override;

    // A plain visible top-level window of a test class, 800 by 600 at (0, 0).
    HWND makeTopLevel(int width = 800, int height = 600);

    std::unique_ptr<platform::headless::HeadlessHost> host;
};

// A window object whose map a test writes: `onMessage` sees each message first and
// may take it; every message number is recorded in order.
class ScriptedWindow : public WindowObject {
public:
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> onMessage;
    std::function<void(HWND)> onFinal;
    std::vector<UINT> received;
    int finalMessages = 0;
    HWND windowAtFirstMessage = nullptr;

    bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    WindowClass& windowClass() override;
    void onFinalMessage(HWND window) override;
    LRESULT callDefault(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return defaultWindowProcedure(message, wParam, lParam);
    }
};
